#pragma once

#include <QString>

class TfrmMain;

// The main window's commands for the processor's activities on the page
// "Auftragsverarbeitung": "Neu" (toolbar, pop-up menu, Insert in the grid, the menu's "Neu"
// while the page shows) and "Bearbeiten" (toolbar, pop-up menu, double click, Enter).
void InstallProcessorCommands(TfrmMain* main);

namespace ProcessorCommands {

// Opens "Neue Auftragsverarbeitung" for the current client (nothing without a client).
void NewProcessorActivity(TfrmMain* main);
// Opens "Auftragsverarbeitung ändern" on an activity file; true when it was saved.
bool EditProcessorActivity(TfrmMain* main, int number, const QString& fileName);

} // namespace ProcessorCommands
