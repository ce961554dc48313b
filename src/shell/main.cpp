#include "activities/UnActivityCommands.h"
#include "audit/UnAuditCommands.h"
#include "backup/UnBackupCommands.h"
#include "clients/UnClientCommands.h"
#include "commondata/UnCommonDataCommands.h"
#include "commondata/UnTomCommands.h"
#include "exchange/UnExchangeCommands.h"
#include "export/UnExportCommands.h"
#include "platform/SingleInstance.h"
#include "platform/VersionInfo.h"
#include "processor/UnProcessorCommands.h"
#include "reports/UnReportCommands.h"
#include "review/UnReviewCommands.h"
#include "session/Session.h"
#include "shell/UnDebugger.h"
#include "shell/UnMain.h"
#include "shell/UnSettingsCommands.h"
#include "shell/UnSplashScreen.h"
#include "ui/Guard.h"
#include "ui/Gui.h"
#include "ui/InputFilter.h"
#include "ui/ScreenFit.h"
#include "update/UnUpdateCommands.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace {

// The last net: commands catch their errors where they start (ui::RunGuarded); whatever still
// escapes an event handler is reported the same way, and the program goes on.
class TApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            ui::ReportError(activeWindow(), ui::CurrentError());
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
    Gui::InstallStyle();
    QApplication::setWindowIcon(Gui::ApplicationIcon());
    Gui::InstallGermanTranslation();
    Gui::InstallPendingEventsHook();
    InputFilter::KeepLineEditsOnOneLine();
    ScreenFit::KeepWindowsOnScreen();

    // A crash of the last run is reported now, once; this run gets its own crash handler.
    Debugger::ShowCrashReport(nullptr);
    Debugger::InstallCrashHandler();
    // Before anything reads the data folder: a restore that the last run did not end.
    BackupCommands::RecoverInterruptedRestore(nullptr);
    ExchangeCommands::RemoveInterruptedImports();
    // Every error a command did not handle itself ends in the error report.
    ui::SetErrorHandler([](QWidget* parent, const ui::TReportedError& error) {
        Debugger::ShowErrorReport(parent, error.Message, error.Error);
    });

    QPointer<TfrmSplashScreen> splash = new TfrmSplashScreen;
    QCoreApplication::processEvents();
    splash->show();
    QCoreApplication::processEvents();
    wait(500);

    // The composition root: one session, the main window, and the commands of each subsystem.
    TSession session;
    TfrmMain window(session);
    InstallClientCommands(window, session);
    InstallActivityCommands(window, session);
    InstallProcessorCommands(window, session);
    InstallCommonDataCommands(window, session);
    InstallTomCommands(window, session);
    InstallReportCommands(window, session);
    InstallExportCommands(window, session);
    InstallExchangeCommands(window, session);
    InstallSettingsCommands(window, session);
    InstallBackupCommands(window, session);
    InstallUpdateCommands(window, session);
    InstallReviewCommands(window, session);
    InstallAuditCommands(window, session);
    window.OnClientDialog = ReviewCommands::ClientDialogs(window, session);
    window.SetSplashScreen(splash);
    bool started = true;
    ui::RunGuarded(nullptr, [&] { started = window.Initialize(); });
    if (!started)
        return 0;
    QObject::connect(&instance, &SingleInstance::RaiseRequested, &window, &TfrmMain::BringToFront);
    window.show();
    if (splash)
        splash->raise();
    return app.exec();
}
