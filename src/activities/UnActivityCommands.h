#pragma once

#include "activities/ActivityFiles.h"

class TfrmMain;

// The main window's commands for the responsible party's activities: "Neu" on the page
// "Verantwortlicher" (toolbar, pop-up menu, Insert in the grid) and in the menu
// "Verarbeitungstätigkeit" (Ctrl+N, for the page that shows), and "Bearbeiten" of a
// responsible party's activity.
void InstallActivityCommands(TfrmMain* main);

namespace ActivityCommands {

// Opens the new-activity editor for the current client (nothing without a client).
void NewRespActivity(TfrmMain* main);
// Opens the revision editor of an activity; true when it was saved.
bool EditRespActivity(TfrmMain* main, int number, const QString& fileName);

// A saved activity's row in the grid of its side: a new one is added (or fills the emptied
// only row) and selected; an edited one overwrites the selected row.
void ShowProcessRow(TfrmMain* main, TActivitySide side, const ActivityFiles::TProcessRow& row, TSaveKind kind);

} // namespace ActivityCommands
