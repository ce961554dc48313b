#include "ui/Gui.h"

#include "platform/PendingEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>

static void initVelloxResources()
{
    Q_INIT_RESOURCE(vellox);
}

namespace Gui {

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
