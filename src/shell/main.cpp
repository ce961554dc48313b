#include "activities/UnActivityCommands.h"
#include "commondata/UnCommonDataCommands.h"
#include "commondata/UnTomCommands.h"
#include "platform/SingleInstance.h"
#include "platform/VersionInfo.h"
#include "processor/UnProcessorCommands.h"
#include "shell/UnDebugger.h"
#include "shell/UnMain.h"
#include "shell/UnSplashScreen.h"
#include "ui/Gui.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace {

// Errors that no dialog caught are shown in the error report, and the program goes on.
class TApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            Debugger::ShowErrorReport(activeWindow(), Debugger::MessageOf(error), error);
        }
        return false;
    }
};

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    TApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Norvane"));
    QApplication::setApplicationName(QStringLiteral("Vellox"));
    QApplication::setApplicationVersion(VersionInfo::FileVersion());
    QGuiApplication::setDesktopFileName(QStringLiteral("vellox"));

    SingleInstance instance;
    if (!instance.Acquire())
        return 0;

    Gui::InitResources();
    QApplication::setWindowIcon(Gui::ApplicationIcon());
    Gui::InstallGermanTranslation();
    Gui::InstallPendingEventsHook();

    // A crash of the last run is reported now, once; this run gets its own crash handler.
    Debugger::ShowCrashReport(nullptr);
    Debugger::InstallCrashHandler();

    QPointer<TfrmSplashScreen> splash = new TfrmSplashScreen;
    QCoreApplication::processEvents();
    splash->show();
    QCoreApplication::processEvents();
    wait(500);

    TfrmMain window;
    InstallActivityCommands(&window);
    InstallProcessorCommands(&window);
    InstallCommonDataCommands(&window);
    InstallTomCommands(&window);
    window.SetSplashScreen(splash);
    try {
        if (!window.Initialize())
            return 0;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        Debugger::ShowErrorReport(nullptr, Debugger::MessageOf(error), error);
    }
    QObject::connect(&instance, &SingleInstance::RaiseRequested, &window, &TfrmMain::BringToFront);
    window.show();
    if (splash)
        splash->raise();
    return app.exec();
}
