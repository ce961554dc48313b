#include "ui/Gui.h"

#include "platform/PendingEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

static void initVelloxResources()
{
    Q_INIT_RESOURCE(vellox);
}

namespace Gui {

void InstallGermanTranslation()
{
    static QTranslator translator;
    if (translator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

void InitResources()
{
    initVelloxResources();
}

void InstallPendingEventsHook()
{
    PendingEvents::SetHook([] {
        static QElapsedTimer since;
        if (since.isValid() && since.elapsed() < 15)
            return;
        since.start();
        QCoreApplication::processEvents();
    });
}

} // namespace Gui
