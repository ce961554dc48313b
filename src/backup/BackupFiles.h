#pragma once

#include "backup/EncryptedZipFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// Backups of the data folder: where they go, how they are named, and how one is written.
namespace BackupFiles {

inline const QString Extension = QStringLiteral(".zrk");
// The pickers' filter.
inline const QString Filter = QStringLiteral("Vellox Backup (*.zrk)");
// Settings store value: "pkware" writes new password-protected backups with the traditional
// cipher; anything else (or nothing) with AES-256.
inline const QString CipherValue = QStringLiteral("BackupCipher");
// Passwords of backups have at least this many characters.
constexpr int MinPasswordLength = 12;
constexpr int MaxPasswordLength = 50;

using TProgress = std::function<void(const TZipProgress&)>;

// The folder "Backup" of the data folder.
QString DefaultFolder(const QString& dataFolder);
// "yyyy-mm-dd_hh-nn-ss.zrk" of the moment.
QString DefaultFileName(const QDateTime& moment);
QString DefaultPath(const QString& dataFolder, const QDateTime& moment);
// DefaultPath, or when that exists already the same name with "_2", "_3", ... before the
// extension: every safety backup gets a file of its own.
QString UnusedDefaultPath(const QString& dataFolder, const QDateTime& moment);
// True for the top-level name that backups leave out and restores leave alone ("backup" in
// any A-Z case).
bool IsBackupFolderName(const QString& name);
TZipCipher ConfiguredCipher();

// Texts of the backup dialog.
QString ExistsMessage(const QString& path);         // create, file exists
QString AlreadyPresentMessage(const QString& path); // write, file exists
QString NotSavedMessage(const QString& path);
extern const QString PasswordMismatchMessage;
extern const QString PasswordTooShortMessage;
extern const QString PasswordCharactersMessage;
extern const QString CreatedMessage;
// Added to CreatedMessage when the backup left out links or special files (relative paths).
QString LeftOutNote(const QStringList& leftOut);
QString CreateFailedMessage(const QString& error);
extern const QString ChooseFileMessage;
QString SafetyBackupFailedQuestion(const QString& error);
extern const QString RestoredMessage;
QString ExtractFailedMessage(const QString& error, const QString& archiveFolder, const QString& dataFolder);
// Failure after the data folder was changed, with or without the old data brought back.
QString RestoreFailedMessage(bool oldDataBack);
// Failure before anything was changed.
extern const QString RestoreFailedUnchangedMessage;

// Writes every file below the data folder, except the top-level folder "Backup", into a new
// archive at `archivePath`, encrypted with the configured cipher when `password` is not empty.
// Returns what was left out although it is in the data folder (links, which are never followed,
// and special files), relative to the data folder. Throws EVelloxError with the text to show; no
// archive is left behind then.
QStringList WriteBackup(const QString& dataFolder, const QString& archivePath, const QString& password,
                        const TProgress& progress = TProgress());

} // namespace BackupFiles
