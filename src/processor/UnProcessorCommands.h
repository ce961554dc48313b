#pragma once

#include <QString>

class ICommandHost;
class QWidget;
class TSession;

// The commands of the processor's activities on the page "Auftragsverarbeitung": "Neu"
// (toolbar, pop-up menu, Insert in the grid, the menu's "Neu" while the page shows) and the
// revision editor when the session asks to edit one of its activities.
void InstallProcessorCommands(ICommandHost& host, TSession& session);

namespace ProcessorCommands {

// Opens "Neue Auftragsverarbeitung" for the current client (nothing without a client).
void NewProcessorActivity(QWidget* parent, TSession& session);
// Opens "Auftragsverarbeitung ändern" on activity `number`; true when it was saved.
bool EditProcessorActivity(QWidget* parent, TSession& session, int number);

} // namespace ProcessorCommands
