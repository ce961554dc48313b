#pragma once

#include <QString>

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

// At start, before anything reads the data folder (of `dataFolder`, by default the one of
// this run): finishes or undoes a restore that an earlier run did not end, and says which of
// the two the data folder now holds.
void RecoverInterruptedRestore(QWidget* parent, const QString& dataFolder = QString());

} // namespace BackupCommands
