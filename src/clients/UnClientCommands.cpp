/*
 * Connects the commands for creating, editing and deleting a client to the menus and the toolbar,
 * and runs them. InstallClientCommands gives the client menu and the pop-up menu the same three
 * handlers, so both behave alike. A command that succeeds ends by telling the main views which
 * client to load; one that is cancelled or refused leaves them as they are.
 */
#include "clients/UnClientCommands.h"

#include "clients/ClientStore.h"
#include "clients/UnAddClient.h"
#include "clients/UnEditClient.h"
#include "session/Session.h"
#include "team/UnTeamBar.h"
#include "ui/CommandHost.h"
#include "ui/Guard.h"
#include "ui/MainViews.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QApplication>

void InstallClientCommands(ICommandHost& host, TSession& session)
{
    using TMenu = ICommandHost::TMenu;
    using TState = ICommandHost::TState;
    // The handlers keep references to host and session, so both must outlive the actions created
    // here.
    const auto create = [&host, &session] { ClientCommands::NewClient(host, session); };
    const auto edit = [&host, &session] { ClientCommands::EditClient(host, session); };
    const auto remove = [&host, &session] { ClientCommands::DeleteClient(host, session); };
    const QString addIcon = QStringLiteral(":/icons/list-add-%1.png");

    ui::AddCommand(host, TMenu::Client, QStringLiteral("mnuClientNew"), QStringLiteral("Neuer Mandant"),
                   addIcon.arg(22), create);
    // Editing and deleting are tied to TState::Client, as they need an open client; creating one
    // is not.
    ui::AddCommand(host, TMenu::Client, QStringLiteral("mnuClientEdit"), QStringLiteral("Mandant bearbeiten"),
                   QString(), edit, TState::Client);
    ui::AddCommand(host, TMenu::Client, QStringLiteral("mnuClientDelete"), QStringLiteral("Mandant löschen"), QString(),
                   remove, TState::Client);

    QAction* popupNew = ui::AddCommand(host, TMenu::ClientPopup, QStringLiteral("popClientNew"),
                                       QStringLiteral("Neuer Mandant"), QString(), create);
    ui::AddCommand(host, TMenu::ClientPopup, QStringLiteral("popClientEdit"), QStringLiteral("Mandant bearbeiten"),
                   QString(), edit, TState::Client);
    ui::AddCommand(host, TMenu::ClientPopup, QStringLiteral("popClientDelete"), QStringLiteral("Mandant löschen"),
                   QString(), remove, TState::Client);

    // The toolbar button: with plain buttons that still open pop-ups, a click opens the client
    // pop-up menu, which then offers "Neuer Mandant" itself; otherwise it opens the dialog.
    auto* button = new QAction(QIcon(addIcon.arg(22)), QStringLiteral("Neuer Mandant"), host.Window());
    button->setObjectName(QStringLiteral("toolbtnNewClient"));
    // Evaluated at each call, so a click follows the current settings. Only FixItToolBarNoDropDown
    // set and FixItToolBarNoPopup not set gives true.
    const auto popsUp = [&session] {
        return session.Settings().FixItToolBarNoDropDown && !session.Settings().FixItToolBarNoPopup;
    };
    QObject::connect(button, &QAction::triggered, host.Window(),
                     ui::Guarded(host.Window(), [&host, button, popsUp, create] {
                         if (popsUp())
                             host.PopupMenu(TMenu::ClientPopup, button);
                         else
                             create();
                     }));
    host.AddMenuCommand(TMenu::ToolBar, button);
    host.SetDropDownMenu(button, TMenu::ClientPopup);
    // Run once for the initial state and again after each change of the settings. Otherwise the
    // entry would be missing from the menu, or stand there beside a button that opens the dialog
    // itself.
    const auto showPopupNew = [popupNew, popsUp] { popupNew->setVisible(popsUp()); };
    showPopupNew();
    QObject::connect(&session, &TSession::settingsChanged, popupNew, showPopupNew);
}

namespace ClientCommands {

void NewClient(ICommandHost& host, TSession& session)
{
    TfrmAddClient dialog(host.Window(), session);
    if (dialog.exec() == QDialog::Accepted)
        host.Views().LoadData(dialog.ClientName());
}

void EditClient(ICommandHost& host, TSession& session)
{
    // Must come before session.Client() is used below.
    if (!session.HasClient()) {
        QApplication::beep();
        return;
    }
    if (Team::RefusedWhileReadOnly(host.Window(), session))
        return;
    TfrmEditClient dialog(host.Window(), session, session.Client()->Name());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The views load first, so an error raised by the next call cannot keep the saved client from
    // being shown.
    host.Views().LoadData(dialog.ClientName());
    dialog.RaiseRenameError();
}

void DeleteClient(ICommandHost& host, TSession& session)
{
    if (!session.HasClient()) {
        QApplication::beep();
        return;
    }
    if (Team::RefusedWhileReadOnly(host.Window(), session))
        return;
    // Kept as a copy, because the failure message needs the name after the session has tried to
    // delete the client.
    const QString name = session.Client()->Name();
    // Anything but an explicit "Yes" ends the command without deleting.
    if (MsgBox::Show(host.Window(), MsgBox::AppTitle,
                     QStringLiteral("Sind Sie wirklich sicher, dass Sie den Mandant \"") + name
                         + QStringLiteral("\" löschen möchten?"),
                     MsgBox::Icon::Error, MsgBox::Yes | MsgBox::No, MsgBox::No)
        != MsgBox::Yes)
        return;
    QString reason;
    // The deleted client can no longer be shown, so the views are given an empty name. On failure
    // they stay untouched and the message gets the reason filled in by the session.
    if (session.DeleteClient(name, &reason))
        host.Views().LoadData(QString());
    else
        MsgBox::Error(host.Window(), ClientStore::DeleteFailedMessage(name, reason));
}

} // namespace ClientCommands
