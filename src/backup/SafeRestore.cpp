/*
 * Replaces a data folder's content with an archive's in two stages: RestoreArchive checks and
 * extracts into a working folder, then writes a journal and swaps the top-level entries by
 * renames. Until the journal is written, a failure just deletes the working folder; after that, a
 * failed move leads to the undo, and an undo that fails too leaves folder and journal in place.
 * RecoverInterrupted takes up such journals at the next start and drives the same Forward and Back
 * steps. The working folder's path ties it all together, as the journal's name and the "new" and
 * "old" folders derive from it.
 */
#include "backup/SafeRestore.h"

#include "backup/DiskSync.h"
#include "backup/EntryNames.h"
#include "backup/FileTree.h"
#include "backup/RestoreJournal.h"
#include "backup/RestoreLimits.h"
#include "backup/RestoreStaging.h"
#include "platform/PendingEvents.h"
#include "storage/Common.h"
#include "storage/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <cstdio>

namespace SafeRestore {
namespace {

using RestoreJournal::TJournal;
using RestoreJournal::TPhase;
using RestoreStaging::TStaging;

// The static lives inside the function, so it is built on first use and shared by moveEntry and
// SetMoveForTests. While it is empty, moveEntry does the real rename.
std::function<bool(const QString&, const QString&)>& moveOverride()
{
    static std::function<bool(const QString&, const QString&)> move;
    return move;
}

bool moveEntry(const QString& from, const QString& to)
{
    PendingEvents::Process();
    if (moveOverride())
        return moveOverride()(from, to);
    // rename() can replace an existing file at the target silently, so an occupied target counts
    // as a failed move. exists() follows links and is false for a dangling one, hence the extra
    // isSymLink().
    const QFileInfo target(to);
    if (target.exists() || target.isSymLink())
        return false;
    // A plain rename within one file system (never a copy): moves a link as the link, never
    // what it points to.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

RestoreJournal::TPlaces placesOf(const TStaging& staging, const QString& dataFolder)
{
    return {dataFolder, staging.New(), staging.Old()};
}

// An archive entry that will be extracted. Index is its position in the archive, not in the plan:
// when entry 0 is skipped, the plan's first item has Index 1.
struct TPlannedEntry {
    int Index;
    QString Path;
    bool IsFolder;
};

// Every entry is checked before the first one is written: its name, its kind, its size.
QVector<TPlannedEntry> plan(const TEncryptedZipFile& archive, const QString& archivePath, qint64* needed)
{
    // Raw names are paired with entries by index. When the counts differ the pairing means
    // nothing, so the list is emptied and value(i) hands Resolve an empty byte array instead.
    QList<QByteArray> rawNames = EntryNames::RawNames(archivePath);
    if (rawNames.size() != archive.Count())
        rawNames.clear();
    QVector<TPlannedEntry> entries;
    *needed = 0;
    for (int i = 0; i < archive.Count(); ++i) {
        const TZipEntry entry = archive.Entry(i);
        const EntryNames::TEntryPath path = EntryNames::Resolve(entry.Name, rawNames.value(i));
        // One unsafe name or one link refuses the whole archive, not just that entry.
        if (!path.Safe || entry.IsSymLink)
            throw EZipError(QStringLiteral("Unzulässiger Eintrag \"%1\" in der Sicherungsdatei").arg(entry.Name));
        if (path.Path.isEmpty() || BackupFiles::IsBackupFolderName(path.Path.section(QLatin1Char('/'), 0, 0)))
            continue;
        // A client's lock names who worked in it then, not now.
        if (!entry.IsFolder && DataFolder::IsLockFileName(path.Path.section(QLatin1Char('/'), -1)))
            continue;
        // Reached only by entries that will be extracted, so a skipped backup folder or lock file
        // neither fails the ratio check nor adds to the space needed. A folder counts as size 0,
        // which still costs one block.
        RestoreLimits::CheckEntry(entry);
        *needed += RestoreLimits::SpaceFor(entry.IsFolder ? 0 : entry.Size);
        entries.append({i, path.Path, entry.IsFolder});
    }
    return entries;
}

// Unpacks the archive into target. It throws on failure and leaves what it has written so far for
// the caller to delete.
void extractAll(const QString& archivePath, const QString& password, const BackupFiles::TProgress& progress,
                const QString& target, const QString& dataFolder)
{
    TEncryptedZipFile archive(password);
    archive.OnProgress = progress;
    archive.Open(archivePath, TZipMode::zmRead);
    qint64 needed = 0;
    const QVector<TPlannedEntry> entries = plan(archive, archivePath, &needed);
    // The old data stay until the new are complete: the new must fit beside them.
    RestoreLimits::CheckSpace(needed, dataFolder);
    // The folders first, each once; then the files, on several threads.
    QSet<QString> made;
    QVector<TZipExtraction> files;
    for (const TPlannedEntry& entry : entries) {
        const QString path = target + QLatin1Char('/') + entry.Path;
        // A file brings its parent folder along: "a/b.txt" makes target/a, so an archive without
        // entries for its folders still unpacks. The set spares a repeated mkpath for files that
        // share a folder.
        const QString folder = entry.IsFolder ? path : path.left(path.lastIndexOf(QLatin1Char('/')));
        if (!made.contains(folder)) {
            if (!QDir().mkpath(folder))
                throw EFileError(QStringLiteral("Der Eintrag \"%1\" kann nicht entpackt werden!").arg(entry.Path),
                                 folder);
            made.insert(folder);
        }
        if (!entry.IsFolder)
            files.append({entry.Index, path});
    }
    archive.ExtractEntries(files);
    archive.Close();
    // The journal written after this stands for complete new content, so the files have to reach
    // the disk before it does. Otherwise a power cut could leave a journal that points to
    // unwritten data.
    if (!DiskSync::SyncFileSystem(target))
        throw EFileError(QStringLiteral("Die wiederhergestellten Dateien können nicht gespeichert werden!"), target);
}

QStringList topLevelNames(const QString& folder)
{
    // Hidden and system entries are listed too: a name missed here would be in neither journal
    // list and would not be moved.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// The journal goes first: a working folder without one is a leftover that the next start
// removes, while a journal without its folder would stand for a replace that is not there.
void removeWorkingFolder(const QString& root)
{
    const QString journal = root + QStringLiteral(".journal");
    // Syncing the parent folder puts the deletion on disk before the tree is removed, which keeps
    // the order across a power cut as well.
    if (QFileInfo::exists(journal) && QFile::remove(journal))
        DiskSync::SyncPath(QFileInfo(journal).absolutePath());
    FileTree::RemoveTree(root);
}

void finish(const QString& dataFolder, const QString& root)
{
    // The renames must be on disk before the journal goes, because a later start would need the
    // journal to finish or undo them.
    DiskSync::SyncPath(dataFolder);
    removeWorkingFolder(root);
}

} // namespace

void DiscardOldData(const TRestoreResult& result)
{
    // OldDataFolder is the "old" folder inside the working folder, so its parent is removed,
    // together with "new" and the journal. A journal left behind would make the next start work on
    // a replace that is already settled.
    if (!result.OldDataFolder.isEmpty())
        removeWorkingFolder(QFileInfo(result.OldDataFolder).absolutePath());
}

void SetMoveForTests(std::function<bool(const QString& from, const QString& to)> move)
{
    moveOverride() = std::move(move);
}

TRestoreResult RestoreArchive(const QString& dataFolder, const QString& archivePath, const QString& password,
                              const BackupFiles::TProgress& progress)
{
    return RestoreArchive(TWriteGuard::Inside(dataFolder), archivePath, password, progress);
}

TRestoreResult RestoreArchive(const TWriteGuard& guard, const QString& archivePath, const QString& password,
                              const BackupFiles::TProgress& progress)
{
    const QString& dataFolder = guard.Folder;
    TRestoreResult result;
    const QFileInfo archiveInfo(archivePath);
    // Returns with Error empty and Changed false, which FailureMessages turns into the "unchanged"
    // message alone.
    if (!archiveInfo.isFile() || LowerAZ(QLatin1Char('.') + archiveInfo.suffix()) != BackupFiles::Extension)
        return result;
    const QString data = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath());

    TStaging staging;
    TJournal journal;
    try {
        if (!QDir().mkpath(data))
            throw EFileError(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden!").arg(native(data)), data);
        staging = RestoreStaging::Create(data);
        extractAll(archivePath, password, progress, staging.New(), data);
        journal.Archive = archiveInfo.absoluteFilePath();
        // The backup folder stays out of Out here, and plan() skips it in the archive, so neither
        // list holds it. This also matters when the working folder lies inside it: it would
        // otherwise have to be moved into its own "old".
        for (const QString& name : topLevelNames(data)) {
            if (!BackupFiles::IsBackupFolderName(name))
                journal.Out.append(name);
        }
        journal.In = topLevelNames(staging.New());
        // From the journal on, a killed restore is finished or undone at the next start.
        RestoreJournal::Write(staging.Journal(), journal, guard);
    } catch (const EVelloxError& e) {
        // Root is empty when Create itself threw, and there is then nothing to remove.
        if (!staging.Root.isEmpty())
            removeWorkingFolder(staging.Root);
        result.Error = e.Message();
        return result;
    }

    // From here on the data folder changes; every step is a rename that can be undone.
    const RestoreJournal::TPlaces places = placesOf(staging, data);
    QString failure;
    // Keeps the name of the entry that failed for the error text. Forward stops at its first
    // failure, so this is the entry that blocked the replace.
    const auto move = [&failure](const QString& from, const QString& to) {
        if (moveEntry(from, to))
            return true;
        failure = QFileInfo(from).fileName();
        return false;
    };
    if (RestoreJournal::Forward(journal, places, move)) {
        finish(data, staging.Root);
        result.Success = true;
        return result;
    }

    result.Error = QStringLiteral("\"%1\" kann im Datenordner nicht ersetzt werden!").arg(native(failure));
    // Recorded before the first undo step, so that after a kill during Back the next start goes on
    // undoing instead of going forward.
    journal.Phase = TPhase::phRollBack;
    try {
        RestoreJournal::Write(staging.Journal(), journal, guard);
    } catch (const EVelloxError&) {
        // The journal still says forward: a start after a kill now finishes the restore
        // instead, which leaves the folder whole as well.
    }
    // A restore that was undone returns Success and Changed both false with Error set, so
    // RestoreRun does not reach for the safety backup. Back gets moveEntry directly because Error
    // already names the entry that failed.
    if (RestoreJournal::Back(journal, places, moveEntry)) {
        finish(data, staging.Root);
        return result;
    }
    // The previous content stays where it is now, to be put back by hand or at the next start.
    result.Changed = true;
    result.OldDataFolder = staging.Old();
    result.Error += QStringLiteral(" Die bisherigen Daten liegen in \"%1\".").arg(native(staging.Old()));
    return result;
}

// Settles the journals first, and only then clears folders that have none, so that no folder a
// journal still needs is deleted. Several journals may be found; each is followed on its own, and
// one result is reported for all of them.
TRecovery RecoverInterrupted(const QString& dataFolder)
{
    TRecovery recovery;
    const QString data = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath());
    if (!QFileInfo(data).isDir())
        return recovery;
    const RestoreStaging::TLeftovers found = RestoreStaging::Find(data);
    QStringList kept;
    for (const QString& journalPath : found.Journals) {
        const TStaging staging{RestoreStaging::FolderOfJournal(journalPath)};
        TJournal journal;
        if (!RestoreJournal::Read(journalPath, &journal)) {
            // Not a journal that can be followed: nothing is moved on a guess.
            recovery.Outcome = TRecovery::roFailed;
            recovery.WorkingFolder = staging.Root;
            kept << staging.Root;
            continue;
        }
        // Without its working folder a journal has nothing left to move in either direction, so it
        // is dropped and does not count as an interrupted restore.
        if (!QFileInfo(staging.Root).isDir()) {
            QFile::remove(journalPath);
            continue;
        }
        const RestoreJournal::TPlaces places = placesOf(staging, data);
        TRecovery::TOutcome outcome = TRecovery::roCompleted;
        // The order of the conditions matters: Forward moves entries, so it runs only when the
        // journal still says forward and the new content is all there. If it stops part-way, whole
        // is false and the block below undoes its moves too.
        bool whole = journal.Phase == TPhase::phReplace && RestoreJournal::NewContentComplete(journal, places)
                     && RestoreJournal::Forward(journal, places, moveEntry);
        if (!whole) {
            outcome = TRecovery::roRolledBack;
            // A journal that already says back needs no second write. When the write fails, the
            // undo runs all the same.
            if (journal.Phase != TPhase::phRollBack) {
                journal.Phase = TPhase::phRollBack;
                try {
                    RestoreJournal::Write(journalPath, journal, TWriteGuard::Inside(data));
                } catch (const EVelloxError&) {
                }
            }
            whole = RestoreJournal::Back(journal, places, moveEntry);
        }
        if (!whole) {
            outcome = TRecovery::roFailed;
            kept << staging.Root;
            recovery.WorkingFolder = staging.Root;
        } else {
            finish(data, staging.Root);
        }
        recovery.Archive = journal.Archive;
        // The enum's order serves as a ranking, so the worst outcome wins: one restore completed
        // and one rolled back are reported as roRolledBack.
        if (outcome > recovery.Outcome)
            recovery.Outcome = outcome;
    }
    // Working folders without a journal were cut short before the data folder changed.
    for (const QString& folder : found.Folders) {
        // Folders in kept may hold the only copy of some old data. One whose journal is still
        // beside it also stays, for the next start.
        if (!kept.contains(folder) && !QFileInfo::exists(folder + QStringLiteral(".journal")))
            FileTree::RemoveTree(folder);
    }
    // For a link this deletes the link itself, not what it points to.
    for (const QString& other : found.Others)
        QFile::remove(other);
    return recovery;
}

QString RecoveryMessage(const TRecovery& recovery, const QString& dataFolder)
{
    const QString interrupted = QStringLiteral("Beim letzten Programmlauf wurde eine Wiederherstellung unterbrochen.");
    // roFailed leaves the switch for the return at the end. That text names the working folder but
    // no archive, since an unreadable journal does not give one.
    switch (recovery.Outcome) {
    case TRecovery::roNothing:
        return QString();
    case TRecovery::roCompleted:
        return interrupted
               + QStringLiteral(" Sie ist jetzt abgeschlossen: der Datenordner \"%1\" enthält die Daten der "
                                "Sicherungsdatei \"%2\".")
                     .arg(native(dataFolder), native(recovery.Archive));
    case TRecovery::roRolledBack:
        return interrupted
               + QStringLiteral(
                     " Sie ist jetzt rückgängig gemacht: der Datenordner \"%1\" enthält wieder die Daten, die er "
                     "vor der Wiederherstellung hatte.\r\rWiederholen Sie die Wiederherstellung, wenn Sie die "
                     "Sicherungsdatei \"%2\" wiederherstellen möchten.")
                     .arg(native(dataFolder), native(recovery.Archive));
    case TRecovery::roFailed:
        break;
    }
    return interrupted
           + QStringLiteral(
                 " Sie konnte weder abgeschlossen noch rückgängig gemacht werden!\rEin Teil der Daten liegt im "
                 "Arbeitsordner \"%1\": in \"old\" die bisherigen Daten, in \"new\" die der Sicherungsdatei. Der "
                 "Arbeitsordner bleibt erhalten; beim nächsten Start wird es erneut versucht.")
                 .arg(native(recovery.WorkingFolder));
}

} // namespace SafeRestore
