#include "shell/UnSettingsCommands.h"

#include "session/Session.h"
#include "shell/UnSettings.h"
#include "ui/CommandHost.h"

#include <QAction>

void InstallSettingsCommands(ICommandHost& host, TSession& session)
{
    using TMenu = ICommandHost::TMenu;
    QWidget* window = host.Window();
    const auto settings = [window, &session] { SettingsCommands::OpenSettings(window, session, false); };
    const auto security = [window, &session] { SettingsCommands::OpenSettings(window, session, true); };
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

void OpenSettings(QWidget* parent, TSession& session, bool security)
{
    TfrmSettings dialog(parent, session.DataFolder(), session.Settings(),
                        security ? TfrmSettings::TPage::Security : TfrmSettings::TPage::Storage);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted)
        session.SetSettings(dialog.Settings());
    // A folder changed on OK stays changed even when a later step failed and the user cancelled.
    if (dialog.DataFolderChanged()) {
        session.SetDataFolder(dialog.DataFolder());
        session.RequestReload();
    }
}

} // namespace SettingsCommands
