/*
 * Finds the folder that holds the program's data, builds the paths of client folders below it, and
 * moves the stored location to another folder. Client paths go through ClientFolder, which joins
 * only names that pass IsSafeName; EnumerateClients applies the same test to what it finds on
 * disk. A change of location runs from ChangeDataFolder through CopyFolderContent to the recursive
 * copyTree, which hands files to CopyFileOver and counts failed copies instead of stopping. No
 * location is cached: Location asks the settings store again at each call.
 */
#include "storage/DataFolder.h"

#include "platform/Desktop.h"
#include "platform/PendingEvents.h"
#include "platform/SettingsStore.h"
#include "storage/AtomicFile.h"
#include "storage/Common.h"
#include "storage/Errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace DataFolder {

const QString CopyQuestion = QStringLiteral(
    "Möchten Sie die alten Dateien in den neuen Speicherort kopieren?\rDieser Vorgang kann ein paar "
    "Minuten dauern!\r\rDie alten Dateien bleiben erhalten. Sie können jedoch nicht mehr darauf "
    "zugreifen, wenn sie nicht in den neuen Speicherort kopiert werden. Alle vorhandene Dateien im "
    "neuen Speicherort werden überschrieben!");

QString Location()
{
    QString stored = SettingsStore::Read(SettingsStore::Store::Vellox, SaveDirValue).toString();
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    // A stored folder that is gone, say on an unplugged drive, leaves the setting untouched. The
    // fallback path is returned without a check that it exists.
    return Join(Desktop::DocumentsFolder(), DefaultFolderName);
}

bool IsLockFileName(const QString& name)
{
    // The dot belongs to the test: ".vellox.lock.x" counts as a lock file, ".vellox.lockers" does
    // not.
    return name == LockFile || name.startsWith(LockFile + QLatin1Char('.'));
}

QString Join(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool IsSafeName(const QString& name)
{
    // The backslash is refused on every platform, also where the file system allows it in a name.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString ClientFolder(const QString& dataFolder, const QString& clientName)
{
    if (!IsSafeName(clientName))
        throw EVelloxError(QStringLiteral("Ungültiger Mandantenname: \"%1\"").arg(clientName));
    return Join(dataFolder, clientName);
}

QStringList EnumerateClients(const QString& dataFolder, QStringList* refused)
{
    QStringList clients;
    if (dataFolder.isEmpty())
        return clients;
    const QDir dir(dataFolder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden
                                                    | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (entry.isSymLink() || LowerAZ(name) == QLatin1String("backup"))
            continue;
        // Only names that ClientFolder accepts may enter the list, since it throws for the others.
        if (!IsSafeName(name)) {
            if (refused)
                refused->append(name);
            continue;
        }
        clients.append(name);
    }
    // Name order, as the file systems of the original platform deliver them.
    std::sort(clients.begin(), clients.end(), [](const QString& a, const QString& b) {
        // Exact order only breaks ties: "anna", "Bert", "ANNA" come out as "ANNA", "anna", "Bert".
        // Without it, names that differ only in case would have no fixed order.
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return clients;
}

QString RefusedClientsMessage(const QStringList& refused)
{
    return QStringLiteral("Diese Ordner im Datenordner werden nicht als Mandant geladen, weil ihr Name das Zeichen "
                          "\"\\\" enthält:")
           + QLatin1Char('\r') + QLatin1Char('\r') + refused.join(QLatin1Char('\r')) + QLatin1Char('\r')
           + QLatin1Char('\r') + QStringLiteral("Benennen Sie die Ordner um, damit sie wieder als Mandant erscheinen.");
}

QString MissingFolderMessage(const QString& path)
{
    return QStringLiteral("Ordner: \"") + path + QStringLiteral("\" existiert nicht!") + QLatin1Char('\r')
           + QStringLiteral("Geben Sie einen gültigen Speicherordner an");
}

bool CopyFileOver(const QString& source, const QString& target, const TWriteGuard& guard, QString* reason)
{
    // Copied beside the target, then swapped in: an interrupted copy never leaves half a file.
    try {
        AtomicFile::Copy(source, target, guard);
    } catch (const EWriteError& e) {
        if (reason)
            *reason = e.Reason();
        return false;
    } catch (const EVelloxError& e) {
        if (reason)
            *reason = e.Message();
        return false;
    }
    return true;
}

QString CopyFailedMessage(const QString& source, const QString& target, const QString& reason)
{
    // One arg() call fills all three places in a single pass, so a "%2" inside a path is not taken
    // for a placeholder.
    return QStringLiteral("Die Datei \"%1\" kann nicht nach \"%2\" kopiert werden: %3").arg(source, target, reason);
}

namespace {

int copyTree(const QString& from, const QString& to, const QString& skipCanonical, const TWriteGuard& guard)
{
    int skipped = 0;
    // A folder that cannot be created counts as one skipped entry, however many files lie below
    // it.
    if (!QDir().mkpath(to))
        return 1;
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                           | QDir::System);
    for (const QFileInfo& entry : entries) {
        // Links could lead anywhere; only what really lies in the data folder is copied.
        if (entry.isSymLink()) {
            ++skipped;
            continue;
        }
        // Who works in a client of the old folder does not work in the new one.
        if (!entry.isDir() && IsLockFileName(entry.fileName()))
            continue;
        const QString target = Join(to, entry.fileName());
        if (entry.isDir()) {
            // With D:/Data copied to D:/Data/New, the old folder's listing contains New itself.
            // Descending would create New/New before New is listed, and so go deeper without end.
            // Canonical paths are compared because one folder can be written in several ways.
            if (entry.canonicalFilePath() == skipCanonical)
                continue; // the new folder inside the old one
            PendingEvents::Process();
            skipped += copyTree(entry.filePath(), target, skipCanonical, guard);
        } else if (!CopyFileOver(entry.filePath(), target, guard)) {
            ++skipped;
        }
    }
    return skipped;
}

} // namespace

int CopyFolderContent(const QString& from, const QString& to, const TWriteGuard& guard)
{
    // A missing source is no failure: nothing is copied and nothing counts as skipped.
    if (!QFileInfo(from).isDir())
        return 0;
    return copyTree(from, to, QFileInfo(to).canonicalFilePath(), guard);
}

TChangeResult ChangeDataFolder(const QString& currentPath, const QString& newPath, const std::function<bool()>& askCopy,
                               int* skippedFiles)
{
    if (skippedFiles)
        *skippedFiles = 0;
    if (newPath.isEmpty() || !QFileInfo(newPath).isDir())
        return TChangeResult::Missing;
    if (newPath == currentPath)
        return TChangeResult::Unchanged;
    // The setting is stored before the question is asked, so a failed write throws while no file
    // has been copied yet. Files skipped later do not take the new location back; the result is
    // still Changed.
    if (!SettingsStore::Write(SettingsStore::Store::Vellox, SaveDirValue, newPath))
        throw EVelloxError(QStringLiteral("Der Speicherort \"%1\" kann nicht gespeichert werden.").arg(newPath));
    if (askCopy && askCopy()) {
        // Nothing copied leaves the new data folder through a link in it.
        const int skipped = CopyFolderContent(currentPath, newPath, TWriteGuard::Inside(newPath));
        if (skippedFiles)
            *skippedFiles = skipped;
    }
    return TChangeResult::Changed;
}

} // namespace DataFolder

QString GetCurrSaveDir(const QString& dataFolder, const QString& clientName)
{
    // The empty name has to be caught here, because ClientFolder would refuse it with an
    // exception.
    if (clientName.isEmpty())
        return dataFolder;
    return DataFolder::ClientFolder(dataFolder, clientName);
}

QString GetToDoListFileName(const QString& dataFolder, const QString& clientName)
{
    return DataFolder::Join(GetCurrSaveDir(dataFolder, clientName), DataFolder::ToDoFile);
}
