/*
 * Wraps the library's C handles in classes that own them and turns its failures into exceptions.
 * The factory initialises the library and creates settings and converters; a converter takes over
 * the global settings, then the object settings of each document, runs Convert and hands out the
 * PDF through GetOutput. The C callbacks carry only a handle, so they find their object in the
 * shared list gConverters, which a mutex guards. The flags for initialising and converting have no
 * lock of their own, so that work belongs on one thread.
 */
#include "pdf/WkHtmlToXClasses.h"

#include <QIODevice>
#include <QList>

#include <exception>
#include <mutex>
#include <thread>
#include <utility>

// Calls a library function, or throws when the loaded library lacks it.
#define WK(fn) WkNeed(Wk().fn, "wkhtmltopdf_" #fn)

namespace {

bool gInitialised = false;
// Meaningful only while gInitialised is true; the library has to be ended on the thread that
// started it.
std::thread::id gInitThread;

// Ends the library's use; the caller has made sure that this is the thread of Init.
void deinitLibrary()
{
    gInitialised = false;
    // Tested and not called through WK, because a destructor comes here too and must not throw;
    // after unloading, the pointer is null.
    if (Wk().deinit)
        Wk().deinit();
}

// Callbacks find their converter here.
std::mutex gConvertersLock;
// Holds plain pointers: a converter enters the list at the end of its constructor and leaves it
// first thing in its destructor.
QList<TWkConverter*> gConverters;

// The library runs the event loop inside its convert function and is not re-entrant.
bool gConverting = false;
// An exception must not unwind through the library: the first one raised inside a callback
// waits here until the library's convert function has returned.
std::exception_ptr gCallbackError;

// Names and values travel as single-byte strings in the system's code page, which here is
// UTF-8, the encoding the library reads them in.
template <typename Handle>
QString getText(int (*get)(Handle*, const char*, char*, int), Handle* handle, const QString& name)
{
    // Filled with zeros, so a call that writes nothing reads as an empty text. The bounded length
    // keeps a value that fills the buffer without a terminator from being read past its end.
    char buffer[1024] = {};
    get(handle, name.toUtf8().constData(), buffer, sizeof buffer);
    return QString::fromUtf8(buffer, static_cast<int>(qstrnlen(buffer, sizeof buffer)));
}

template <typename Fire>
void dispatch(wkhtmltopdf_converter* handle, Fire fire)
{
    // The lookup is inside the try as well, since Find throws for an unknown handle. Later errors
    // are dropped, as they often follow from the first.
    try {
        fire(*TWkConverter::Find(handle));
    } catch (...) {
        if (!gCallbackError)
            gCallbackError = std::current_exception();
    }
}

extern "C" {
static void onProgressChanged(wkhtmltopdf_converter* handle, int value)
{
    dispatch(handle, [value](TWkConverter& c) {
        if (c.OnProgressChanged)
            c.OnProgressChanged(&c, value);
    });
}

static void onWarning(wkhtmltopdf_converter* handle, const char* message)
{
    // Converted before the handler runs, so the handler gets a text of its own and not the
    // library's buffer.
    const QString text = QString::fromUtf8(message);
    dispatch(handle, [&text](TWkConverter& c) {
        if (c.OnWarning)
            c.OnWarning(&c, text);
    });
}

static void onError(wkhtmltopdf_converter* handle, const char* message)
{
    const QString text = QString::fromUtf8(message);
    dispatch(handle, [&text](TWkConverter& c) {
        if (c.OnError)
            c.OnError(&c, text);
    });
}

static void onFinished(wkhtmltopdf_converter* handle, int value)
{
    dispatch(handle, [value](TWkConverter& c) {
        if (c.OnFinished)
            c.OnFinished(&c, value == 1);
    });
}

static void onPhaseChanged(wkhtmltopdf_converter* handle)
{
    // WK may throw here; it is called within dispatch, which keeps the exception from the library.
    dispatch(handle, [handle](TWkConverter& c) {
        if (c.OnPhaseChanged)
            c.OnPhaseChanged(&c, WK(current_phase)(handle));
    });
}
}

} // namespace

// ---- settings ----

TWkGlobalSettings::TWkGlobalSettings()
    : FHandle(WK(create_global_settings)())
{
}

TWkGlobalSettings::~TWkGlobalSettings()
{
    // After HandOver the handle belongs to the library, and destroying it here would free it
    // twice. With the library unloaded there is no function left to call.
    if (!FHandedOver && FHandle && Wk().destroy_global_settings)
        Wk().destroy_global_settings(FHandle);
}

void TWkGlobalSettings::SetValue(const QString& name, const QString& value)
{
    WK(set_global_setting)(FHandle, name.toUtf8().constData(), value.toUtf8().constData());
}

QString TWkGlobalSettings::GetValue(const QString& name)
{
    return getText(WK(get_global_setting), FHandle, name);
}

wkhtmltopdf_global_settings* TWkGlobalSettings::HandOver()
{
    // A handle can be given away only once, so one settings object serves a single converter.
    if (FHandedOver)
        throw EWkHtmlToXError(WkHtmlToXConsts::ErrInvalidGlobalSettings);
    FHandedOver = true;
    return FHandle;
}

TWkObjectSettings::TWkObjectSettings()
    : FHandle(WK(create_object_settings)())
{
}

TWkObjectSettings::~TWkObjectSettings()
{
    if (!FHandedOver && FHandle && Wk().destroy_object_settings)
        Wk().destroy_object_settings(FHandle);
}

void TWkObjectSettings::SetValue(const QString& name, const QString& value)
{
    WK(set_object_setting)(FHandle, name.toUtf8().constData(), value.toUtf8().constData());
}

QString TWkObjectSettings::GetValue(const QString& name)
{
    return getText(WK(get_object_setting), FHandle, name);
}

wkhtmltopdf_object_settings* TWkObjectSettings::HandOver()
{
    if (FHandedOver)
        throw EWkHtmlToXError(WkHtmlToXConsts::ErrInvalidObjectSettings);
    FHandedOver = true;
    return FHandle;
}

// ---- converter ----

TWkConverter::TWkConverter(std::shared_ptr<TWkGlobalSettings> settings)
    : FGlobalSettings(std::move(settings))
{
    // Fetched before HandOver: if the function is missing, this throws while the settings still
    // own their handle and will free it.
    auto create = WK(create_converter);
    FHandle = create(FGlobalSettings->HandOver());
    std::lock_guard<std::mutex> lock(gConvertersLock);
    gConverters.append(this);
}

TWkConverter::~TWkConverter()
{
    {
        // Taken off the list before the handle dies, so that Find cannot return a converter under
        // destruction. The lock ends before the library is called, because a callback from there
        // would need it in Find.
        std::lock_guard<std::mutex> lock(gConvertersLock);
        gConverters.removeOne(this);
    }
    if (FHandle && Wk().destroy_converter)
        Wk().destroy_converter(FHandle);
}

TWkConverter* TWkConverter::Find(wkhtmltopdf_converter* handle)
{
    std::lock_guard<std::mutex> lock(gConvertersLock);
    for (TWkConverter* converter : qAsConst(gConverters)) {
        if (converter->FHandle == handle)
            return converter;
    }
    throw EWkHtmlToXError(WkHtmlToXConsts::ErrConverterNotFound);
}

void TWkConverter::Convert()
{
    if (gConverting)
        throw EWkHtmlToXError(WkHtmlToXConsts::ErrBusy);
    // Looked up before gConverting is set; a missing function then throws without leaving the flag
    // stuck.
    auto convert = WK(convert);
    WK(set_progress_changed_callback)(FHandle, &onProgressChanged);
    WK(set_warning_callback)(FHandle, &onWarning);
    WK(set_error_callback)(FHandle, &onError);
    WK(set_finished_callback)(FHandle, &onFinished);
    WK(set_phase_changed_callback)(FHandle, &onPhaseChanged);

    gConverting = true;
    gCallbackError = nullptr;
    const int result = convert(FHandle);
    gConverting = false;
    // An exception from a handler goes before the library's own result, as it tells more. Emptying
    // the slot keeps it from showing up in a later conversion.
    if (std::exception_ptr error = std::exchange(gCallbackError, nullptr))
        std::rethrow_exception(error);
    if (result == 0)
        throw EWkHtmlConvertError(WkHtmlToXConsts::ErrConvertFailed);
}

void TWkConverter::addObject(const std::shared_ptr<IWkObjectSettings>& settings, const char* data)
{
    // Only this file's own class has a handle to give; null or another implementation is refused.
    auto* own = dynamic_cast<TWkObjectSettings*>(settings.get());
    if (!own)
        throw EWkHtmlToXError(WkHtmlToXConsts::ErrInvalidObjectSettings);
    // Looked up before HandOver for the same reason as in the constructor.
    auto add = WK(add_object);
    add(FHandle, own->HandOver(), data);
    // Keeps the settings object alive as long as the converter.
    FObjects.push_back(settings);
}

void TWkConverter::AddObject(const std::shared_ptr<IWkObjectSettings>& settings)
{
    // Without data the library loads the page that the settings name.
    addObject(settings, nullptr);
}

void TWkConverter::AddObject(const std::shared_ptr<IWkObjectSettings>& settings, const QString& html)
{
    // The temporary bytes live until addObject returns.
    addObject(settings, html.toUtf8().constData());
}

void TWkConverter::AddObject(const std::shared_ptr<IWkObjectSettings>& settings, const QByteArray& html)
{
    // Only a pointer is passed on, without a length, so the document ends at its first zero byte.
    addObject(settings, html.constData());
}

void TWkConverter::AddObject(const std::shared_ptr<IWkObjectSettings>& settings, QIODevice& html)
{
    // A device that can seek is read from its start wherever it stands; a sequential one gives
    // only what is still to come.
    if (!html.isSequential())
        html.seek(0);
    addObject(settings, html.readAll().constData());
}

QString TWkConverter::GetPhaseDescription(int phase)
{
    return QString::fromUtf8(WK(phase_description)(FHandle, phase));
}

QByteArray TWkConverter::GetOutput()
{
    const unsigned char* data = nullptr;
    const long count = WK(get_output)(FHandle, &data);
    if (count < 1 || !data)
        throw EWkHtmlConvertError(WkHtmlToXConsts::ErrConvertFailed);
    // Copies the bytes, so the result outlives the converter and its buffer.
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(count));
}

void TWkConverter::GetOutput(QIODevice& target)
{
    const QByteArray pdf = GetOutput();
    // A device that takes less (a full disk, one not open for writing) would hold half a PDF.
    if (target.write(pdf) != pdf.size())
        throw EWkHtmlConvertError(
            WkHtmlToXConsts::ErrConvertFailed
            + QStringLiteral(" (die PDF-Datei kann nicht geschrieben werden: %1)").arg(target.errorString()));
}

int TWkConverter::CurrentPhase()
{
    return WK(current_phase)(FHandle);
}

// ---- factory ----

TWkHtmlToXFactory::~TWkHtmlToXFactory()
{
    // On another thread this does nothing, where DeInit would throw. The state is shared by all
    // factories, so the end of one on the right thread ends the library's use for the others too.
    if (gInitialised && gInitThread == std::this_thread::get_id())
        deinitLibrary();
}

void TWkHtmlToXFactory::Init()
{
    // Later calls change nothing, even from another thread: the first caller's thread stays the
    // one that must end it.
    if (gInitialised)
        return;
    // 0 asks for no graphics. If the function is missing, this throws and the state stays
    // uninitialised.
    WK(init)(0);
    gInitialised = true;
    gInitThread = std::this_thread::get_id();
}

void TWkHtmlToXFactory::DeInit()
{
    if (!gInitialised)
        return;
    if (gInitThread != std::this_thread::get_id())
        throw EWkHtmlToXError(WkHtmlToXConsts::ErrInitThread);
    deinitLibrary();
}

std::shared_ptr<IWkGlobalSettings> TWkHtmlToXFactory::CreateGlobalSettings()
{
    return std::make_shared<TWkGlobalSettings>();
}

std::shared_ptr<IWkConverter> TWkHtmlToXFactory::CreateConverter(const std::shared_ptr<IWkGlobalSettings>& settings)
{
    // Null and settings of another implementation both fail the cast and are refused.
    auto own = std::dynamic_pointer_cast<TWkGlobalSettings>(settings);
    if (!own)
        throw EWkHtmlToXError(WkHtmlToXConsts::ErrInvalidGlobalSettings);
    return std::make_shared<TWkConverter>(std::move(own));
}

std::shared_ptr<IWkObjectSettings> TWkHtmlToXFactory::CreateObjectSettings()
{
    return std::make_shared<TWkObjectSettings>();
}

QString TWkHtmlToXFactory::GetVersion()
{
    return QString::fromUtf8(WK(version)());
}
