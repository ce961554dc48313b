#include "backup/SafeRestore.h"

#include "backup/DiskSync.h"
#include "backup/EntryNames.h"
#include "backup/FileTree.h"
#include "platform/PendingEvents.h"
#include "storage/Common.h"
#include "storage/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <cstdio>

namespace SafeRestore {
namespace {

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

// The working folder of one restore: "new" receives the extracted archive, "old" the data
// folder's previous content while it is being replaced.
struct TStaging {
    QString Root;
    QString New() const { return Root + QStringLiteral("/new"); }
    QString Old() const { return Root + QStringLiteral("/old"); }
};

QString tryStaging(const QString& pattern, const QString& dataFolder)
{
    QTemporaryDir dir(pattern);
    if (!dir.isValid())
        return QString();
    dir.setAutoRemove(false);
    if (!FileTree::SameFileSystem(dir.path(), dataFolder) || !QDir().mkdir(dir.path() + QStringLiteral("/new"))
        || !QDir().mkdir(dir.path() + QStringLiteral("/old"))) {
        FileTree::RemoveTree(dir.path());
        return QString();
    }
    return dir.path();
}

// Beside the data folder where that is possible; a data folder at the root of a drive or below
// a folder we may not write gets it inside, hidden, where the replace leaves it alone.
TStaging makeStaging(const QString& dataFolder, QString* insideName)
{
    const QFileInfo info(dataFolder);
    QString root = tryStaging(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                  + QStringLiteral(".restore-XXXXXX"),
                              dataFolder);
    if (root.isEmpty()) {
        root = tryStaging(dataFolder + QStringLiteral("/.vellox-restore-XXXXXX"), dataFolder);
        if (root.isEmpty())
            throw EVelloxError(QStringLiteral("Neben dem Datenordner \"%1\" kann kein Arbeitsordner angelegt werden!")
                                   .arg(native(dataFolder)));
        *insideName = QFileInfo(root).fileName();
    }
    return {root};
}

struct TPlannedEntry {
    int Index;
    QString Path;
    bool IsFolder;
};

// Every entry is checked before the first one is written.
QVector<TPlannedEntry> plan(const TEncryptedZipFile& archive, const QString& archivePath)
{
    QList<QByteArray> rawNames = EntryNames::RawNames(archivePath);
    if (rawNames.size() != archive.Count())
        rawNames.clear();
    QVector<TPlannedEntry> entries;
    for (int i = 0; i < archive.Count(); ++i) {
        const TZipEntry entry = archive.Entry(i);
        const EntryNames::TEntryPath path = EntryNames::Resolve(entry.Name, rawNames.value(i));
        if (!path.Safe || entry.IsSymLink)
            throw EZipError(QStringLiteral("Unzulässiger Eintrag \"%1\" in der Sicherungsdatei").arg(entry.Name));
        if (path.Path.isEmpty() || BackupFiles::IsBackupFolderName(path.Path.section(QLatin1Char('/'), 0, 0)))
            continue;
        entries.append({i, path.Path, entry.IsFolder});
    }
    return entries;
}

void extractAll(const QString& archivePath, const QString& password, const BackupFiles::TProgress& progress,
                const QString& target)
{
    TEncryptedZipFile archive(password);
    archive.OnProgress = progress;
    archive.Open(archivePath, TZipMode::zmRead);
    for (const TPlannedEntry& entry : plan(archive, archivePath)) {
        const QString path = target + QLatin1Char('/') + entry.Path;
        const QString folder = entry.IsFolder ? path : QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            throw EFileError(QStringLiteral("Der Eintrag \"%1\" kann nicht entpackt werden!").arg(entry.Path), folder);
        if (!entry.IsFolder)
            archive.Extract(entry.Index, path);
    }
    archive.Close();
    if (!DiskSync::SyncFileSystem(target))
        throw EFileError(QStringLiteral("Die wiederhergestellten Dateien können nicht gespeichert werden!"), target);
}

QStringList topLevelNames(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

} // namespace

void DiscardOldData(const TRestoreResult& result)
{
    if (!result.OldDataFolder.isEmpty())
        FileTree::RemoveTree(QFileInfo(result.OldDataFolder).absolutePath());
}

void SetMoveForTests(std::function<bool(const QString& from, const QString& to)> move)
{
    moveOverride() = std::move(move);
}

TRestoreResult RestoreArchive(const QString& dataFolder, const QString& archivePath, const QString& password,
                              const BackupFiles::TProgress& progress)
{
    TRestoreResult result;
    const QFileInfo archiveInfo(archivePath);
    if (!archiveInfo.isFile() || LowerAZ(QLatin1Char('.') + archiveInfo.suffix()) != BackupFiles::Extension)
        return result;
    const QString data = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath());

    QString insideName;
    TStaging staging;
    try {
        if (!QDir().mkpath(data))
            throw EFileError(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden!").arg(native(data)), data);
        staging = makeStaging(data, &insideName);
        extractAll(archivePath, password, progress, staging.New());
    } catch (const EVelloxError& e) {
        if (!staging.Root.isEmpty())
            FileTree::RemoveTree(staging.Root);
        result.Error = e.Message();
        return result;
    }

    // From here on the data folder changes; every step is a rename that can be undone.
    QStringList movedOut;
    QStringList movedIn;
    QString failure;
    for (const QString& name : topLevelNames(data)) {
        if (BackupFiles::IsBackupFolderName(name) || name == insideName)
            continue;
        if (!moveEntry(data + QLatin1Char('/') + name, staging.Old() + QLatin1Char('/') + name)) {
            failure = name;
            break;
        }
        movedOut.append(name);
    }
    if (failure.isEmpty()) {
        for (const QString& name : topLevelNames(staging.New())) {
            if (!moveEntry(staging.New() + QLatin1Char('/') + name, data + QLatin1Char('/') + name)) {
                failure = name;
                break;
            }
            movedIn.append(name);
        }
    }
    if (failure.isEmpty()) {
        DiskSync::SyncPath(data);
        FileTree::RemoveTree(staging.Root);
        result.Success = true;
        return result;
    }

    result.Error = QStringLiteral("\"%1\" kann im Datenordner nicht ersetzt werden!").arg(native(failure));
    for (auto it = movedIn.crbegin(); it != movedIn.crend(); ++it) {
        if (!moveEntry(data + QLatin1Char('/') + *it, staging.New() + QLatin1Char('/') + *it))
            result.Changed = true;
    }
    for (auto it = movedOut.crbegin(); it != movedOut.crend(); ++it) {
        if (!moveEntry(staging.Old() + QLatin1Char('/') + *it, data + QLatin1Char('/') + *it))
            result.Changed = true;
    }
    if (result.Changed) {
        // The previous content stays where it is now, to be put back by hand if all else fails.
        result.OldDataFolder = staging.Old();
        result.Error += QStringLiteral(" Die bisherigen Daten liegen in \"%1\".").arg(native(staging.Old()));
    } else {
        DiskSync::SyncPath(data);
        FileTree::RemoveTree(staging.Root);
    }
    return result;
}

} // namespace SafeRestore
