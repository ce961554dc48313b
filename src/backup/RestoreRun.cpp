/*
 * Runs the chosen archive's restore and, when that fails and leaves the data folder changed, a
 * second one from the safety backup through the same SafeRestore function. The combined outcome
 * then decides which messages the user gets.
 */
#include "backup/RestoreRun.h"

#include <QFileInfo>

namespace RestoreRun {

TOutcome Restore(const QString& dataFolder, const QString& archivePath, const QString& password,
                 const TSafetyBackup& safety, const BackupFiles::TProgress& progress)
{
    TOutcome outcome;
    outcome.Restore = SafeRestore::RestoreArchive(dataFolder, archivePath, password, progress);
    // A failure without Changed left the old data in place, so there is nothing to put back.
    if (outcome.Restore.Success || !outcome.Restore.Changed || safety.Path.isEmpty())
        return outcome;
    const SafeRestore::TRestoreResult back = SafeRestore::RestoreArchive(dataFolder, safety.Path, safety.Password,
                                                                         progress);
    // Restore keeps the first attempt's result even when this one works: Success() stays false and
    // the first error is still reported.
    outcome.OldDataBack = back.Success;
    // The old content that the failed attempt kept aside is now in the data folder again.
    if (back.Success)
        SafeRestore::DiscardOldData(outcome.Restore);
    return outcome;
}

QStringList FailureMessages(const TOutcome& outcome, const QString& archivePath, const QString& dataFolder)
{
    QStringList messages;
    if (!outcome.Restore.Error.isEmpty())
        messages << BackupFiles::ExtractFailedMessage(outcome.Restore.Error, QFileInfo(archivePath).absolutePath(),
                                                      dataFolder);
    // An archive refused before it was opened has no Error, so this is then the one message.
    messages << (outcome.Restore.Changed ? BackupFiles::RestoreFailedMessage(outcome.OldDataBack)
                                         : BackupFiles::RestoreFailedUnchangedMessage);
    return messages;
}

} // namespace RestoreRun
