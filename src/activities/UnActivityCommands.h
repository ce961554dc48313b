#pragma once

#include "activities/ActivityFiles.h"
#include "shell/UnMain.h"

#include <QDialog>

#include <functional>

// The main window's commands for the responsible party's activities: "Neu" on the page
// "Verantwortlicher" (toolbar, pop-up menu, Insert in the grid) and in the menu
// "Verarbeitungstätigkeit" (Ctrl+N, for the page that shows), and "Bearbeiten" of a
// responsible party's activity.
void InstallActivityCommands(TfrmMain* main);

namespace ActivityCommands {

using TNewCommand = std::function<void(TfrmMain*)>;
using TEditCommand = std::function<bool(TfrmMain*, int number, const QString& fileName)>;

// "Neu" on the page of `side` (toolbar action named `actionName`, pop-up menu, Insert in the
// grid, the menu's "Neu" while the page shows) and "Bearbeiten" of that side's activities.
void InstallSideCommands(TfrmMain* main, TActivitySide side, const QString& actionName, const TNewCommand& onNew,
                         const TEditCommand& onEdit);

// Shows an editor of the current client modally; it frees itself when closed. Nothing opens
// without a client (Rejected).
template <class TEditor, class... TArgs>
int RunEditor(TfrmMain* main, TArgs... args)
{
    if (main->CurrentClient().isEmpty())
        return QDialog::Rejected;
    auto* editor = new TEditor(main, main, main->GetCurrSaveDir(), main->Settings.EncryptFiles, args...);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    return editor->exec();
}

// Opens the new-activity editor for the current client (nothing without a client).
void NewRespActivity(TfrmMain* main);
// Opens the revision editor of an activity; true when it was saved.
bool EditRespActivity(TfrmMain* main, int number, const QString& fileName);

// A saved activity's row in the grid of its side: a new one is added (or fills the emptied
// only row) and selected; an edited one overwrites the selected row.
void ShowProcessRow(TfrmMain* main, TActivitySide side, const ActivityFiles::TProcessRow& row, TSaveKind kind);

} // namespace ActivityCommands
