#include "ui/Gui.h"

#include "platform/PendingEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace Gui {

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
