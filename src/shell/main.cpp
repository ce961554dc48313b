#include "platform/SingleInstance.h"
#include "shell/UnMain.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Norvane"));
    QApplication::setApplicationName(QStringLiteral("Vellox"));

    SingleInstance instance;
    if (!instance.Acquire())
        return 0;

    Gui::InstallPendingEventsHook();

    TfrmMain window;
    QObject::connect(&instance, &SingleInstance::RaiseRequested, &window, &TfrmMain::BringToFront);
    window.show();
    return app.exec();
}
