#pragma once

#include "backup/BackupFiles.h"
#include "backup/SafeRestore.h"

#include <QString>
#include <QStringList>

// A restore as the backup dialog and vellox-cli run it: the chosen archive takes the place of
// the data folder, and when that fails after the data folder changed, the safety backup taken
// before is put back. Taking the safety backup (BackupFiles::WriteBackup) and asking what to do
// when it fails stay with the caller.
namespace RestoreRun {

// The safety backup of this attempt; an empty path: none was taken.
struct TSafetyBackup {
    QString Path;
    QString Password;
};

struct TOutcome {
    // The chosen archive's restore.
    SafeRestore::TRestoreResult Restore;
    // The restore failed after the data folder changed, and the safety backup is back in place.
    bool OldDataBack = false;

    bool Success() const { return Restore.Success; }
    // The data folder holds other content than before: restored, or failed and not put back.
    bool DataFolderChanged() const { return Restore.Success || (Restore.Changed && !OldDataBack); }
};

TOutcome Restore(const QString& dataFolder, const QString& archivePath, const QString& password,
                 const TSafetyBackup& safety, const BackupFiles::TProgress& progress = BackupFiles::TProgress());

// What a failed restore says, in order: why the extraction failed (when it got that far), then
// whether the data are as before, back from the safety backup, or neither.
QStringList FailureMessages(const TOutcome& outcome, const QString& archivePath, const QString& dataFolder);

} // namespace RestoreRun
