#include "activities/UnActivityCommands.h"

#include "activities/UnRespProcAdd.h"
#include "activities/UnRespProcEdit.h"
#include "ui/CommandHost.h"
#include "ui/Guard.h"

#include <QAction>
#include <QIcon>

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
    auto* add = new QAction(QIcon(QStringLiteral(":/icons/document-new-22.png")), QStringLiteral("Neu"), window);
    add->setObjectName(actionName);
    host.AddPageCommand(side == sideResp ? ICommandHost::TPage::Resp : ICommandHost::TPage::Processor, add, false,
                        ICommandHost::TRole::New);
    QObject::connect(add, &QAction::triggered, window,
                     ui::Guarded(window, [window, &session, onNew] { onNew(window, session); }));
    QObject::connect(&session, &TSession::editActivityRequested, window,
                     ui::Guarded(window, [window, &session, side, onEdit](TActivitySide edited, int number) {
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
    return RunEditor<TfrmRespProcEdit>(parent, session, number) == QDialog::Accepted;
}

} // namespace ActivityCommands
