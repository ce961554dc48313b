/*
 * Connects activity commands to the main window through two routes. A click on the page command
 * runs onNew; an edit request travels as a TSession signal carrying side and number, and runs
 * onEdit if the side fits. Both end in RunEditor(), which shows a modal editor or gives up when no
 * client is open.
 */
#include "activities/UnActivityCommands.h"

#include "activities/UnRespProcAdd.h"
#include "activities/UnRespProcEdit.h"
#include "ui/CommandHost.h"
#include "ui/Guard.h"

void InstallActivityCommands(ICommandHost& host, TSession& session)
{
    ActivityCommands::InstallSideCommands(host, session, sideResp, QStringLiteral("toolbtnRespAdd"),
                                          ActivityCommands::NewRespActivity, ActivityCommands::EditRespActivity);
}

namespace ActivityCommands {

// The lambdas copy onNew and onEdit but hold the session by reference, so the session must outlive
// the command and the window.
void InstallSideCommands(ICommandHost& host, TSession& session, TActivitySide side, const QString& actionName,
                         const TNewCommand& onNew, const TEditCommand& onEdit)
{
    QWidget* window = host.Window();
    ui::AddPageCommand(host, side == sideResp ? ICommandHost::TPage::Resp : ICommandHost::TPage::Processor,
                       actionName, QStringLiteral("Neu"), QStringLiteral(":/icons/document-new-22.png"),
                       [window, &session, onNew] { onNew(window, session); }, false, ICommandHost::TRole::New);
    QObject::connect(&session, &TSession::editActivityRequested, window,
                     ui::Guarded(window, [window, &session, side, onEdit](TActivitySide edited, int number) {
                         // The signal carries requests of either side, so without this test a
                         // request would also open this side's editor for a foreign number.
                         if (edited == side)
                             onEdit(window, session, number);
                     }));
}

void NewRespActivity(QWidget* parent, TSession& session)
{
    RunEditor<TfrmRespProcAdd>(parent, session);
}

bool EditRespActivity(QWidget* parent, TSession& session, int number)
{
    // Without a client RunEditor() returns Rejected, so that case reads as false, just like a
    // cancelled edit.
    return RunEditor<TfrmRespProcEdit>(parent, session, number) == QDialog::Accepted;
}

} // namespace ActivityCommands
