#include "pdf/WkHtmlToXCore.h"

#include "pdf/WkHtmlToXBindings.h"
#include "pdf/WkHtmlToXClasses.h"
#include "pdf/WkHtmlToXSearch.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Never destroyed with the process's static objects: the library must be de-initialised while
// the application object still exists, which FinalizeWkHtmlToX does.
std::shared_ptr<IWkHtmlToPdf>& sharedFactory()
{
    static auto* factory = new std::shared_ptr<IWkHtmlToPdf>();
    return *factory;
}

bool gFinalizing = false;

void loadLibrary()
{
    const QString libPath = WkLibPathSetting();
    bool loaded = false;
    if (!libPath.isEmpty()) {
        loaded = LoadWkHtmlToX(libPath);
    } else {
        // The loader's search, then the working directory, where the installation check
        // also looks.
        const QString& name = WkHtmlToXConsts::LibraryFileName;
        loaded = LoadWkHtmlToX(name) || LoadWkHtmlToX(QDir::current().absoluteFilePath(name));
    }
    if (!loaded)
        throw EWkHtmlToXError(WkHtmlToXConsts::ErrLibraryNotFound);
}

void finalizeAtExit()
{
    try {
        FinalizeWkHtmlToX();
    } catch (const EVelloxError& e) {
        qWarning("%s", qPrintable(e.Message()));
    }
}

} // namespace

std::shared_ptr<IWkHtmlToPdf> WkHtmlToPdf()
{
    std::shared_ptr<IWkHtmlToPdf>& factory = sharedFactory();
    if (!factory) {
        loadLibrary();
        auto created = std::make_shared<TWkHtmlToXFactory>();
        created->Init();
        factory = created;
        static bool atExitRegistered = false;
        if (!atExitRegistered && QCoreApplication::instance()) {
            qAddPostRoutine(finalizeAtExit);
            atExitRegistered = true;
        }
    }
    return factory;
}

void FinalizeWkHtmlToX()
{
    // De-initialising may delete the application object, which calls this again.
    if (gFinalizing)
        return;
    gFinalizing = true;
    std::shared_ptr<IWkHtmlToPdf>& factory = sharedFactory();
    try {
        if (factory)
            factory->DeInit();
    } catch (...) {
        gFinalizing = false;
        throw;
    }
    factory.reset();
    UnLoadWkHtmlToX();
    gFinalizing = false;
}
