#pragma once

class ICommandHost;
class TSession;

// The commands on clients as a whole: "Neuer Mandant", "Mandant bearbeiten" and "Mandant löschen"
// in the menu "Mandant" and the client pop-up menu, and the toolbar button "Neuer Mandant",
// whose arrow opens the client pop-up menu. A client saved or deleted is loaded into the views.
void InstallClientCommands(ICommandHost& host, TSession& session);

namespace ClientCommands {

// "Neuer Mandant": the dialog; a new client is loaded with its dialogs (the assistant).
void NewClient(ICommandHost& host, TSession& session);
// "Mandant bearbeiten" of the current client (a beep without one); a name that could not go to
// the folder is raised as the error report's error once the client is loaded again.
void EditClient(ICommandHost& host, TSession& session);
// "Mandant löschen" of the current client (a beep without one): asks, moves the folder to the
// recycle bin and loads the first client.
void DeleteClient(ICommandHost& host, TSession& session);

} // namespace ClientCommands
