/*
 * Puts the settings dialog into the menu and the toolbar and carries out what its OK asks for. A
 * command runs OpenSettings, which shows the dialog through RunSettingsDialog; the dialog calls
 * back into Apply while it is still open. The data folder in force travels back through
 * TSettingsApplied and the dialog, and OpenSettings moves the session to it once the dialog has
 * closed.
 */
#include "shell/UnSettingsCommands.h"

#include "session/Session.h"
#include "shell/UnDebugger.h"
#include "storage/Errors.h"
#include "storage/UnDataFolderChange.h"
#include "ui/CommandHost.h"
#include "ui/MsgBox.h"

#include <QAction>

void InstallSettingsCommands(ICommandHost& host, TSession& session)
{
    using TMenu = ICommandHost::TMenu;
    QWidget* window = host.Window();
    // Both lambdas are handed to the host and run after this function has returned. They hold the
    // window pointer and a reference to the session, so both objects must live as long as a
    // command can be triggered.
    const auto settings = [window, &session] {
        SettingsCommands::OpenSettings(window, session, TfrmSettings::TPage::Storage);
    };
    const auto security = [window, &session] {
        SettingsCommands::OpenSettings(window, session, TfrmSettings::TPage::Security);
    };
    // arg() returns a new string and leaves the pattern as it is, so one pattern gives the menu
    // its 16 and the toolbar its 22 icon.
    const QString settingsIcon = QStringLiteral(":/icons/preferences-system-%1.png");
    const QString securityIcon = QStringLiteral(":/icons/system-lock-screen-%1.png");
    ui::AddCommand(host, TMenu::Extras, QStringLiteral("mnuExtrasSettings"), QStringLiteral("Einstellungen"),
                   settingsIcon.arg(16), settings);
    ui::AddCommand(host, TMenu::Extras, QStringLiteral("mnuExtrasSecurity"), QStringLiteral("Sicherheit"),
                   securityIcon.arg(16), security);
    ui::AddCommand(host, TMenu::ToolBar, QStringLiteral("toolbtnSettings"), QStringLiteral("Einstellungen"),
                   settingsIcon.arg(22), settings);
    ui::AddCommand(host, TMenu::ToolBar, QStringLiteral("toolbtnSecurity"), QStringLiteral("Sicherheit"),
                   securityIcon.arg(22), security);
}

namespace SettingsCommands {

TSettingsApplied Apply(QWidget* dialog, TSession& session, const TSettingsEdit& edit)
{
    // Starts as not done, with the old folder, so that each early return below tells how far the
    // edit got.
    TSettingsApplied result{false, edit.DataFolder};
    // 1. The data folder. An unchanged path needs no check: a first start's folder does not exist
    // before something is saved in it.
    if (edit.ChosenFolder != edit.DataFolder) {
        try {
            const DataFolder::TChangeResult change = ChangeDataFolderInteractive(dialog, edit.DataFolder,
                                                                                 edit.ChosenFolder);
            if (change == DataFolder::TChangeResult::Missing)
                return result;
            // A result that is neither Missing nor Changed goes on with the old folder, and the
            // settings are saved there.
            if (change == DataFolder::TChangeResult::Changed)
                result.DataFolder = edit.ChosenFolder;
        } catch (const EVelloxError& e) {
            MsgBox::Error(dialog, e.Message());
            return result;
        }
    }
    // 2. to 4. Backup copy, the settings file, the helper program.
    TCommonSettings settings;
    try {
        // Saved into the folder now in force: after a change from /a to /b the settings go to /b.
        // If this throws, Done stays false but the result still names /b, because the folder
        // change is not undone.
        settings = session.SaveSettings(result.DataFolder, edit.Settings);
    } catch (const EVelloxError& e) {
        MsgBox::Error(dialog, e.Message());
        return result;
    }
    // 5. Error reporting for the rest of this run; never stored.
    if (edit.EveryError && !Debugger::HookDebuggerEnabled())
        Debugger::EnableHookDebugger();
    else if (!edit.EveryError && Debugger::HookDebuggerEnabled())
        Debugger::DisableHoookDebugger();
    // Read back from the debugger, not taken from the edit, so the session gets the state that is
    // really in force. This has to stand before SetSettings, which passes the settings on.
    settings.DebugHook = Debugger::HookDebuggerEnabled();
    session.SetSettings(settings);
    result.Done = true;
    return result;
}

QString RunSettingsDialog(QWidget* parent, TSession& session, TfrmSettings::TPage page)
{
    // The callback holds the session by reference; that works because exec() returns only after
    // the dialog has closed.
    TfrmSettings dialog(
        parent, session.DataFolder(), session.Settings(), session.Store(),
        [&session](QWidget* shown, const TSettingsEdit& edit) { return Apply(shown, session, edit); }, page);
    dialog.exec();
    return dialog.DataFolderChanged() ? dialog.DataFolder() : QString();
}

void OpenSettings(QWidget* parent, TSession& session, TfrmSettings::TPage page)
{
    const QString folder = RunSettingsDialog(parent, session, page);
    if (!folder.isEmpty()) {
        // The session needs the new folder before the reload is requested, or the reload would
        // find the old one.
        session.SetDataFolder(folder);
        session.RequestReload();
    }
}

} // namespace SettingsCommands
