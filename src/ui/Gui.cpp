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

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const char* size : {"48", "128", "256"})
        icon.addFile(QStringLiteral(":/icons/vellox-%1.png").arg(QLatin1String(size)));
    return icon;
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
