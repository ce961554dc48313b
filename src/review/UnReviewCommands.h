#pragma once

#include "shell/ShellRules.h"

#include <functional>

class ICommandHost;
class QWidget;
class TSession;

// The review tools on both activity pages: "Assistent" (the responsible party's page only),
// "Evaluieren" and "Suchen" in the page toolbars and pop-up menus and in the menu
// "Verarbeitungstätigkeit" (F11, Ctrl+E, Ctrl+F). The search window closes when a client is
// loaded and when the common-data page shows.
void InstallReviewCommands(ICommandHost& host, TSession& session);

namespace ReviewCommands {

// The evaluation of the side whose page shows; nothing while its grid holds no activity.
void OpenEvaluation(ICommandHost& host, TSession& session);
// The assistant for the current client (nothing without one).
void OpenAssistant(ICommandHost& host, TSession& session);

// What the main window opens after a client was loaded (its start-up and client-switch hook):
// the assistant or the evaluation.
std::function<void(ShellRules::TStartupDialog)> ClientDialogs(ICommandHost& host, TSession& session);

} // namespace ReviewCommands
