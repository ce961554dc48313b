#pragma once

#include "backup/BackupFiles.h"

#include <QString>

#include <functional>

// Restores the data folder from a backup archive without ever emptying it for an archive that
// cannot be restored: every entry is checked and extracted into a new folder beside the data
// folder first, and only then does the extracted content take the place of the old one, entry by
// entry with renames. The top-level folder "Backup" is never touched.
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

// Deletes the previous content that a failed restore kept (OldDataFolder), once it is no longer
// needed because the data folder has been restored from elsewhere.
void DiscardOldData(const TRestoreResult& result);

// Tests: replaces the rename of one entry (from, to); an empty function returns to the rename.
void SetMoveForTests(std::function<bool(const QString& from, const QString& to)> move);

} // namespace SafeRestore
