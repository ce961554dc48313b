#pragma once

#include "storage/AtomicFile.h"

#include <QString>
#include <QStringList>

#include <functional>

// The data folder: settings and accounts at its top, one subfolder per client.
namespace DataFolder {

// Layout, relative to the data folder or to a client folder.
inline const QString DefaultFolderName = QStringLiteral("DSGVO Verarbeitungverzeichnis");
inline const QString AccountsFile = QStringLiteral("system_0x01.ini");
inline const QString AccountsBackupFile = QStringLiteral("system_0x02.ini");
inline const QString SettingsFile = QStringLiteral("system_0x03.ini");
inline const QString SettingsBackupFile = QStringLiteral("system_0x04.ini");
inline const QString BackupFolder = QStringLiteral("Backup");
inline const QString ClientFile = QStringLiteral("client.ini");
inline const QString CategoriesFile = QStringLiteral("categories.ini");
inline const QString DepartmentsFile = QStringLiteral("departments.ini");
inline const QString SubcontractorsFile = QStringLiteral("subcontractors.ini");
inline const QString ToDoFile = QStringLiteral("todo.ini");
inline const QString ProcsFolder = QStringLiteral("PROCS");
inline const QString RespIndexFile = QStringLiteral("vaindex.ini");
inline const QString ProcessorIndexFile = QStringLiteral("avindex.ini");
inline const QString TomFolder = QStringLiteral("TOM");
inline const QString ImagesFolder = QStringLiteral("PROCS/IMG");
inline const QString ReportsFolder = QStringLiteral("REPORTS");
inline const QString SendFolder = QStringLiteral("SEND");
// The lock of a client folder (team/ClientLock): who works in the client now. Not data: no reader
// of the record looks at it, backups leave it out and restores do not bring it back.
inline const QString LockFile = QStringLiteral(".vellox.lock");

// True for the lock file of a client and for what its writes leave beside it (".vellox.lock.*").
bool IsLockFileName(const QString& name);

// The settings value that names the data folder.
inline const QString SaveDirValue = QStringLiteral("SaveDir");

// The data folder for this run: the stored "SaveDir" when that folder exists, else the
// documents folder + DefaultFolderName. Nothing is created or stored.
QString Location();

// Joins a folder and a name with "/", adding the delimiter only when missing.
QString Join(const QString& folder, const QString& name);

// True when `name` can stand for one folder below another: not empty, not "." or "..", and
// without path delimiters or NUL.
bool IsSafeName(const QString& name);

// The folder of a client below the data folder; throws EVelloxError for a name that would
// leave the data folder.
QString ClientFolder(const QString& dataFolder, const QString& clientName);

// The client folders in name order: not files, not links (they could lead anywhere), not
// "backup" in any A-Z case, and no folder whose name IsSafeName refuses (a "\" in it); the
// names of those are added to `refused`.
QStringList EnumerateClients(const QString& dataFolder, QStringList* refused = nullptr);
// The message naming the refused client folders.
QString RefusedClientsMessage(const QStringList& refused);

// ---- change of the data folder ----

enum class TChangeResult {
    Missing,   // the chosen folder does not exist; nothing changed
    Unchanged, // the same path as before
    Changed,   // stored, and copied when the question was answered Yes
};

QString MissingFolderMessage(const QString& path);
extern const QString CopyQuestion;

// Stores `newPath` as "SaveDir" and, when `askCopy` answers true, copies the old folder's
// content into it. The old folder stays as it is.
TChangeResult ChangeDataFolder(const QString& currentPath, const QString& newPath, const std::function<bool()>& askCopy,
                               int* skippedFiles = nullptr);

// Copies `source` over `target` through a temporary copy beside it; a read-only target is made
// writable first. False when it failed, with the German reason (a full disk, a read-only folder,
// an unreadable source) in `reason`; the old target then stays as it was.
bool CopyFileOver(const QString& source, const QString& target, const TWriteGuard& guard, QString* reason = nullptr);
// The error of a failed backup copy: "Die Datei "a" kann nicht nach "b" kopiert werden: " + reason.
QString CopyFailedMessage(const QString& source, const QString& target, const QString& reason);

// Copies every file and subfolder of `from` into `to`, overwriting files of the same name.
// Files that cannot be copied are skipped; returns how many were.
int CopyFolderContent(const QString& from, const QString& to, const TWriteGuard& guard);

} // namespace DataFolder

// The current client's folder: the data folder + the client's name; the data folder itself
// when no client is selected.
QString GetCurrSaveDir(const QString& dataFolder, const QString& clientName);
QString GetToDoListFileName(const QString& dataFolder, const QString& clientName);
