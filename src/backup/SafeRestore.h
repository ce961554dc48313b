#pragma once

#include "backup/BackupFiles.h"
#include "storage/AtomicFile.h"

#include <QString>

#include <functional>

// Restores the data folder from a backup archive without ever emptying it for an archive that
// cannot be restored: every entry is checked (names, kinds, sizes, the free space) and extracted
// into a working folder on the same file system first, and only then does the extracted content
// take the place of the old one, entry by entry with renames that a journal records, so that a
// restore killed half-way is finished or undone at the next start (RecoverInterrupted). The
// top-level folder "Backup" is never touched.
namespace SafeRestore {

struct TRestoreResult {
    bool Success = false;
    // The data folder is no longer as it was and could not be put back by the restore itself;
    // the old content is then kept in OldDataFolder.
    bool Changed = false;
    // Why the restore failed; empty when the archive was refused before it was opened (missing,
    // not ".zrk").
    QString Error;
    QString OldDataFolder;
};

TRestoreResult RestoreArchive(const QString& dataFolder, const QString& archivePath, const QString& password,
                              const BackupFiles::TProgress& progress = BackupFiles::TProgress());
// The same with the data folder given as the guard of its writes (its folder is the data folder).
TRestoreResult RestoreArchive(const TWriteGuard& dataFolder, const QString& archivePath, const QString& password,
                              const BackupFiles::TProgress& progress = BackupFiles::TProgress());

// Deletes the previous content that a failed restore kept (OldDataFolder), once it is no longer
// needed because the data folder has been restored from elsewhere.
void DiscardOldData(const TRestoreResult& result);

// What the start found of a restore that an earlier run did not end.
struct TRecovery {
    enum TOutcome {
        roNothing,    // no restore was interrupted (leftovers of one cut short before it changed
                      // anything are removed silently)
        roCompleted,  // the data folder now holds the backup that was being restored
        roRolledBack, // the data folder holds its content of before the restore again
        roFailed,     // neither: the working folder is kept (WorkingFolder)
    };
    TOutcome Outcome = roNothing;
    QString Archive;
    QString WorkingFolder;
};

// Run at start, before anything reads the data folder: finishes a replace whose new content is
// complete, undoes any other, and removes the working folders and journals of interrupted
// restores.
TRecovery RecoverInterrupted(const QString& dataFolder);
// What the user is told about it; empty for roNothing.
QString RecoveryMessage(const TRecovery& recovery, const QString& dataFolder);

// Tests: replaces the rename of one entry (from, to); an empty function returns to the rename.
void SetMoveForTests(std::function<bool(const QString& from, const QString& to)> move);

} // namespace SafeRestore
