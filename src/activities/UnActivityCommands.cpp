/*
 * Connects the "Neu" command and the revision editor of one side to the host window and the
 * session; the responsible party's activities go through the same InstallSideCommands, with their
 * two editor functions passed in as callbacks.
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

void InstallSideCommands(ICommandHost& host, TSession& session, TActivitySide side, const QString& actionName,
                         const TNewCommand& onNew, const TEditCommand& onEdit)
{
    QWidget* window = host.Window();
    // The action outlives this call, so the lambda holds its own copy of `onNew`; the session is
    // held by reference and has to outlive the action.
    ui::AddPageCommand(
        host, side == sideResp ? ICommandHost::TPage::Resp : ICommandHost::TPage::Processor, actionName,
        QStringLiteral("Neu"), QStringLiteral(":/icons/document-new-22.png"),
        [window, &session, onNew] { onNew(window, session); }, false, ICommandHost::TRole::New);
    // The editor's own errors (a damaged file) stop here, where the edit starts.
    session.SetActivityEditor(side, [window, &session, onEdit](int number) {
        // Starts as false, so an edit that ends in an error inside the guard counts as not saved.
        bool saved = false;
        ui::RunGuarded(window, [&] { saved = onEdit(window, session, number); });
        return saved;
    });
}

void NewRespActivity(QWidget* parent, TSession& session)
{
    RunEditor<TfrmRespProcAdd>(parent, session);
}

bool EditRespActivity(QWidget* parent, TSession& session, int number)
{
    return RunEditor<TfrmRespProcEdit>(parent, session, number) == QDialog::Accepted;
}

} // namespace ActivityCommands
