/*
 * Creates, names and finds the working folders of restores. Create tries the data folder's parent
 * first and its backup folder second; Find looks in both places, and in the data folder itself, by
 * the same name prefixes. Prefixes and journal suffix have to agree between the two: if one
 * changes, folders made under the old name are no longer found.
 */
#include "backup/RestoreStaging.h"

#include "backup/BackupFiles.h"
#include "backup/FileTree.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace RestoreStaging {
namespace {

const QString InsidePrefix = QStringLiteral(".vellox-restore-");
const QString JournalSuffix = QStringLiteral(".journal");

QString besidePrefix(const QString& dataFolder)
{
    // For "/srv/Data" this is ".Data.restore-". The name in it keeps apart the leftovers of data
    // folders that share a parent.
    return QStringLiteral(".") + QFileInfo(dataFolder).fileName() + QStringLiteral(".restore-");
}

// The data folder's top-level backup folder in whatever A-Z case it has; empty when it has none.
QString backupFolder(const QString& dataFolder)
{
    for (const QString& name : QDir(dataFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (BackupFiles::IsBackupFolderName(name))
            return dataFolder + QLatin1Char('/') + name;
    }
    return QString();
}

QString tryStaging(const QString& folder, const QString& prefix, const QString& dataFolder)
{
    // The same file system is required because the replace moves entries by rename, which cannot
    // cross to another one.
    if (!QFileInfo(folder).isDir() || !FileTree::SameFileSystem(folder, dataFolder))
        return QString();
    QTemporaryDir dir(folder + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
    if (!dir.isValid())
        return QString();
    // The folder has to outlive this object, and the process if that is killed. From here on a
    // failure must remove it by hand, as below.
    dir.setAutoRemove(false);
    if (!QDir().mkdir(dir.path() + QStringLiteral("/new")) || !QDir().mkdir(dir.path() + QStringLiteral("/old"))) {
        FileTree::RemoveTree(dir.path());
        return QString();
    }
    return dir.path();
}

// Entries of `folder` whose names start with `prefix`, sorted into the three kinds.
void collect(const QString& folder, const QString& prefix, bool journalsHere, TLeftovers* found)
{
    // backupFolder gives an empty path when there is no backup folder, and QDir would take that
    // for the current directory.
    if (folder.isEmpty())
        return;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!entry.fileName().startsWith(prefix))
            continue;
        // isDir() follows links, so a link to a folder needs the second test to end up in Others
        // instead of Folders.
        if (entry.isDir() && !entry.isSymLink())
            found->Folders.append(entry.absoluteFilePath());
        else if (journalsHere && entry.fileName().endsWith(JournalSuffix) && entry.isFile() && !entry.isSymLink())
            found->Journals.append(entry.absoluteFilePath());
        else
            found->Others.append(entry.absoluteFilePath());
    }
}

} // namespace

TStaging Create(const QString& dataFolder)
{
    const QFileInfo info(dataFolder);
    QString root = tryStaging(info.absolutePath(), besidePrefix(dataFolder), dataFolder);
    if (root.isEmpty()) {
        QString backup = backupFolder(dataFolder);
        if (backup.isEmpty()) {
            // The result of mkdir needs no check of its own: tryStaging gives an empty path when
            // the folder is missing, and that leads to the exception below.
            backup = DataFolder::Join(dataFolder, DataFolder::BackupFolder);
            QDir().mkdir(backup);
        }
        // Not through a link: the journal is written inside the data folder, where no write
        // may lead out of it.
        if (!QFileInfo(backup).isSymLink())
            root = tryStaging(backup, InsidePrefix, dataFolder);
    }
    if (root.isEmpty())
        throw EVelloxError(QStringLiteral("Neben dem Datenordner \"%1\" kann kein Arbeitsordner angelegt werden!")
                               .arg(QDir::toNativeSeparators(dataFolder)));
    return {root};
}

TLeftovers Find(const QString& dataFolder)
{
    TLeftovers found;
    collect(QFileInfo(dataFolder).absolutePath(), besidePrefix(dataFolder), true, &found);
    collect(backupFolder(dataFolder), InsidePrefix, true, &found);
    // Earlier versions worked inside the data folder itself, without a journal.
    collect(dataFolder, InsidePrefix, false, &found);
    return found;
}

QString FolderOfJournal(const QString& journal)
{
    // "/srv/.Data.restore-abc123.journal" gives "/srv/.Data.restore-abc123", the reverse of
    // TStaging::Journal().
    return journal.chopped(JournalSuffix.size());
}

bool IsWorkingFolderName(const QString& name)
{
    return name.startsWith(InsidePrefix);
}

} // namespace RestoreStaging
