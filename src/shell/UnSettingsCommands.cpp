/*
 * Puts two entries, each in the Extras menu and on the toolbar, in front of one settings dialog
 * that opens on a different page for each. A click runs OpenSettings, which shows the dialog
 * through RunSettingsDialog and acts on the folder it returns. Accepted settings go into the
 * session first, a new data folder afterwards.
 */
#include "shell/UnSettingsCommands.h"

#include "session/Session.h"
#include "ui/CommandHost.h"

#include <QAction>

void InstallSettingsCommands(ICommandHost& host, TSession& session)
{
    using TMenu = ICommandHost::TMenu;
    QWidget* window = host.Window();
    // The session is captured by reference and the window as a plain pointer, so both must outlive
    // the installed commands.
    const auto settings = [window, &session] {
        SettingsCommands::OpenSettings(window, session, TfrmSettings::TPage::Storage);
    };
    const auto security = [window, &session] {
        SettingsCommands::OpenSettings(window, session, TfrmSettings::TPage::Security);
    };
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

QString RunSettingsDialog(QWidget* parent, TSession& session, TfrmSettings::TPage page)
{
    TfrmSettings dialog(parent, session.DataFolder(), session.Settings(), page);
    if (dialog.exec() == QDialog::Accepted)
        session.SetSettings(dialog.Settings());
    return dialog.DataFolderChanged() ? dialog.DataFolder() : QString();
}

void OpenSettings(QWidget* parent, TSession& session, TfrmSettings::TPage page)
{
    const QString folder = RunSettingsDialog(parent, session, page);
    if (!folder.isEmpty()) {
        // The folder must be set before the reload is requested, or the reload could still read
        // the old one.
        session.SetDataFolder(folder);
        session.RequestReload();
    }
}

} // namespace SettingsCommands
