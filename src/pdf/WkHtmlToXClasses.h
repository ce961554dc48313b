#pragma once

#include "pdf/WkHtmlToXBindings.h"
#include "pdf/WkHtmlToXCore.h"

#include <vector>

// The library's objects behind the interfaces of WkHtmlToXCore.h. A settings handle belongs to
// the library's converter once it has been handed over (the converter frees it); until then
// the wrapper frees it.

class TWkGlobalSettings final : public IWkGlobalSettings
{
public:
    TWkGlobalSettings();
    ~TWkGlobalSettings() override;
    TWkGlobalSettings(const TWkGlobalSettings&) = delete;
    TWkGlobalSettings& operator=(const TWkGlobalSettings&) = delete;

    void SetValue(const QString& name, const QString& value) override;
    QString GetValue(const QString& name) override;
    // For a new converter; a handle can be handed over once only.
    wkhtmltopdf_global_settings* HandOver();

private:
    wkhtmltopdf_global_settings* FHandle = nullptr;
    bool FHandedOver = false;
};

class TWkObjectSettings final : public IWkObjectSettings
{
public:
    TWkObjectSettings();
    ~TWkObjectSettings() override;
    TWkObjectSettings(const TWkObjectSettings&) = delete;
    TWkObjectSettings& operator=(const TWkObjectSettings&) = delete;

    void SetValue(const QString& name, const QString& value) override;
    QString GetValue(const QString& name) override;
    wkhtmltopdf_object_settings* HandOver();

private:
    wkhtmltopdf_object_settings* FHandle = nullptr;
    bool FHandedOver = false;
};

class TWkConverter final : public IWkConverter
{
public:
    explicit TWkConverter(std::shared_ptr<TWkGlobalSettings> settings);
    // Leaves the list of living converters and destroys the library's converter.
    ~TWkConverter() override;
    TWkConverter(const TWkConverter&) = delete;
    TWkConverter& operator=(const TWkConverter&) = delete;

    void Convert() override;
    void AddObject(const std::shared_ptr<IWkObjectSettings>& settings) override;
    void AddObject(const std::shared_ptr<IWkObjectSettings>& settings, const QString& html) override;
    void AddObject(const std::shared_ptr<IWkObjectSettings>& settings, const QByteArray& html) override;
    void AddObject(const std::shared_ptr<IWkObjectSettings>& settings, QIODevice& html) override;
    QString GetPhaseDescription(int phase) override;
    QByteArray GetOutput() override;
    void GetOutput(QIODevice& target) override;
    int CurrentPhase() override;

    // The living converter with that library handle; throws EWkHtmlToXError when none.
    static TWkConverter* Find(wkhtmltopdf_converter* handle);

private:
    void addObject(const std::shared_ptr<IWkObjectSettings>& settings, const char* data);

    std::shared_ptr<TWkGlobalSettings> FGlobalSettings;
    std::vector<std::shared_ptr<IWkObjectSettings>> FObjects;
    wkhtmltopdf_converter* FHandle = nullptr;
};

class TWkHtmlToXFactory final : public IWkHtmlToPdf
{
public:
    TWkHtmlToXFactory() = default;
    // De-initialises the library when it was initialised on this thread.
    ~TWkHtmlToXFactory() override;
    TWkHtmlToXFactory(const TWkHtmlToXFactory&) = delete;
    TWkHtmlToXFactory& operator=(const TWkHtmlToXFactory&) = delete;

    // Initialises the library once per process, remembering the thread.
    void Init() override;
    // Throws EWkHtmlToXError on another thread than Init's.
    void DeInit() override;
    std::shared_ptr<IWkGlobalSettings> CreateGlobalSettings() override;
    std::shared_ptr<IWkConverter> CreateConverter(const std::shared_ptr<IWkGlobalSettings>& settings) override;
    std::shared_ptr<IWkObjectSettings> CreateObjectSettings() override;
    QString GetVersion() override;
};
