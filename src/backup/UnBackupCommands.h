#pragma once

class ICommandHost;
class QWidget;
class TSession;

// "Datensicherung" of the menu "Extras" and the toolbar.
void InstallBackupCommands(ICommandHost& host, TSession& session);

namespace BackupCommands {

// The backup dialog on the session's data folder. Whenever the folder's content changed (a
// restore, or a failed one that could not put the old content back) the main window reloads
// with the first client.
void OpenBackup(QWidget* parent, TSession& session);

} // namespace BackupCommands
