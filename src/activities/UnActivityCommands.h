#pragma once

#include "activities/ActivityRecord.h"
#include "session/Session.h"

#include <QDialog>

#include <functional>

class ICommandHost;

// The commands of the responsible party's activities: "Neu" on the page "Verantwortlicher"
// (toolbar, pop-up menu, Insert in the grid, "Verarbeitungstätigkeit" > "Neu" while the page
// shows), and the revision editor the session opens for one of its activities.
void InstallActivityCommands(ICommandHost& host, TSession& session);

namespace ActivityCommands {

using TNewCommand = std::function<void(QWidget* parent, TSession& session)>;
using TEditCommand = std::function<bool(QWidget* parent, TSession& session, int number)>;

// "Neu" on the page of `side` (toolbar action named `actionName`) and the revision editor of
// that side's activities (TSession::SetActivityEditor).
void InstallSideCommands(ICommandHost& host, TSession& session, TActivitySide side, const QString& actionName,
                         const TNewCommand& onNew, const TEditCommand& onEdit);

// Shows an editor of the session's current client modally; it frees itself when closed.
// Nothing opens without a client (Rejected).
template <class TEditor, class... TArgs>
int RunEditor(QWidget* parent, TSession& session, TArgs... args)
{
    if (!session.HasClient())
        return QDialog::Rejected;
    auto* editor = new TEditor(parent, session, args...);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    return editor->exec();
}

// Opens the new-activity editor for the current client (nothing without a client).
void NewRespActivity(QWidget* parent, TSession& session);
// Opens the revision editor of an activity; true when it was saved.
bool EditRespActivity(QWidget* parent, TSession& session, int number);

} // namespace ActivityCommands
