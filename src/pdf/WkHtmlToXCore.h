#pragma once

#include "pdf/WkHtmlToXErrors.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

// The conversion library seen as reference-counted objects: a factory, settings and converters.
// An object lives as long as a reference to it exists.

class IWkGlobalSettings
{
public:
    virtual ~IWkGlobalSettings() = default;
    virtual void SetValue(const QString& name, const QString& value) = 0;
    virtual QString GetValue(const QString& name) = 0;
};

class IWkObjectSettings
{
public:
    virtual ~IWkObjectSettings() = default;
    virtual void SetValue(const QString& name, const QString& value) = 0;
    virtual QString GetValue(const QString& name) = 0;
};

class IWkConverter
{
public:
    virtual ~IWkConverter() = default;

    // Raised while Convert runs; empty handlers are skipped.
    std::function<void(IWkConverter* sender, int progress)> OnProgressChanged;
    std::function<void(IWkConverter* sender, const QString& message)> OnError;
    std::function<void(IWkConverter* sender, const QString& message)> OnWarning;
    std::function<void(IWkConverter* sender, bool success)> OnFinished;
    std::function<void(IWkConverter* sender, int phase)> OnPhaseChanged;

    // Throws EWkHtmlConvertError when the library reports failure, EWkHtmlToXError when
    // another conversion is running, and whatever an event handler threw.
    virtual void Convert() = 0;
    // Without data the library reads the file named by the "page" setting. Object settings
    // belong to the converter once added.
    virtual void AddObject(const std::shared_ptr<IWkObjectSettings>& settings) = 0;
    virtual void AddObject(const std::shared_ptr<IWkObjectSettings>& settings, const QString& html) = 0;
    virtual void AddObject(const std::shared_ptr<IWkObjectSettings>& settings, const QByteArray& html) = 0;
    virtual void AddObject(const std::shared_ptr<IWkObjectSettings>& settings, QIODevice& html) = 0;
    virtual QString GetPhaseDescription(int phase) = 0;
    // The PDF of a conversion without "out" setting; written into `target`, a device that does not
    // take all of it raises EWkHtmlConvertError.
    virtual QByteArray GetOutput() = 0;
    virtual void GetOutput(QIODevice& target) = 0;
    virtual int CurrentPhase() = 0;
};

class IWkHtmlToPdf
{
public:
    virtual ~IWkHtmlToPdf() = default;
    virtual void Init() = 0;
    virtual void DeInit() = 0;
    virtual std::shared_ptr<IWkGlobalSettings> CreateGlobalSettings() = 0;
    // Global settings belong to the converter made from them.
    virtual std::shared_ptr<IWkConverter> CreateConverter(const std::shared_ptr<IWkGlobalSettings>& settings) = 0;
    virtual std::shared_ptr<IWkObjectSettings> CreateObjectSettings() = 0;
    virtual QString GetVersion() = 0;
};

// The shared factory. The first call loads the library ("LibPath" when it names an existing
// file, else the system's search) and initialises it on the calling thread; it throws
// EWkHtmlToXError when the library cannot be loaded.
std::shared_ptr<IWkHtmlToPdf> WkHtmlToPdf();

// Program end: releases the shared factory, de-initialising the library, then unloads it.
// Runs by itself when the application object goes; it must run on the initialising thread.
// This library build cannot be initialised again after that.
void FinalizeWkHtmlToX();
