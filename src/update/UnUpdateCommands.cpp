/*
 * Connects the update and info dialogs to the menus and the toolbar. Menu entry and toolbar button
 * share one handler, which opens its dialog modally with settings loaded afresh each time.
 */
#include "update/UnUpdateCommands.h"

#include "ui/CommandHost.h"
#include "update/UnInfo.h"
#include "update/UnUpdate.h"
#include "update/UpdateSettings.h"

#include <QAction>

void InstallUpdateCommands(ICommandHost& host, TSession&)
{
    using TMenu = ICommandHost::TMenu;
    QWidget* window = host.Window();
    // The handlers keep the window pointer and not the host, so the window has to outlive the
    // commands.
    const auto update = [window] { UpdateCommands::OpenUpdate(window); };
    const auto info = [window] { UpdateCommands::OpenInfo(window); };
    // "%1" is the pixel size: 16 for the menus, 22 for the toolbar.
    const QString updateIcon = QStringLiteral(":/icons/system-software-update-%1.png");
    const QString infoIcon = QStringLiteral(":/icons/dialog-information-%1.png");
    ui::AddCommand(host, TMenu::Extras, QStringLiteral("mnuExtrasUpdate"), QStringLiteral("Update"), updateIcon.arg(16),
                   update);
    ui::AddCommand(host, TMenu::Help, QStringLiteral("mnuHelpInfo"), QStringLiteral("Info"), infoIcon.arg(16), info);
    ui::AddCommand(host, TMenu::ToolBar, QStringLiteral("toolbtnUpdate"), QStringLiteral("Update"), updateIcon.arg(22),
                   update);
    ui::AddCommand(host, TMenu::ToolBar, QStringLiteral("toolbtnInfo"), QStringLiteral("Info"), infoIcon.arg(22), info);
}

namespace UpdateCommands {

void OpenUpdate(QWidget* window)
{
    TfrmUpdate dialog(window, UpdateSettings::Load());
    // close() sends a close event, which the window can still refuse.
    if (dialog.exec() == QDialog::Accepted)
        window->close();
}

void OpenInfo(QWidget* parent)
{
    TfrmInfo dialog(parent, UpdateSettings::LoadInfo());
    dialog.exec();
}

} // namespace UpdateCommands
