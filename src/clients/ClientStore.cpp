/*
 * Creates, edits and renames client folders below the data folder and supplies the German texts
 * for failures. Creating and editing first make sure of the folder through forceFolder and leave
 * the files themselves to ClientFiles; renaming moves the folder as a whole. Errors are thrown, so
 * a normal return means that each step went through.
 */
#include "clients/ClientStore.h"

#include "platform/Clock.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"

#include <QDir>
#include <QFileInfo>

namespace ClientStore {
namespace {

void forceFolder(const QString& path)
{
    // mkpath also succeeds when the folder is already there, and it creates missing parents.
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        throw EVelloxError(CreateFolderMessage(path));
}

} // namespace

QString CreateFolderMessage(const QString& path)
{
    return QStringLiteral("Ordner ") + path + QStringLiteral(" kann nicht erstellt werden!");
}

QString RenameMessage(const QString& newName)
{
    return QStringLiteral("Ordner \"") + newName + QStringLiteral("\" kann nicht umbenannt werden!");
}

QString DeleteFailedMessage(const QString& name, const QString& reason)
{
    return QStringLiteral("Der Mandant \"") + name + QStringLiteral("\" kann nicht gelöscht werden!\r\rFehler: ")
           + reason;
}

QString WriteFailedMessage(const QString& systemMessage)
{
    return QStringLiteral("Mandant konnte nicht angelegt werden! Versuchen Sie es erneut und wenden "
                          "Sie sich an den Support, wenn das Problem weiterhin besteht!\r\r"
                          "Systemmeldung:\r")
           + systemMessage;
}

void CreateClient(const QString& dataFolder, const TClientData& data, const TFileMode& mode)
{
    const QString folder = DataFolder::ClientFolder(dataFolder, data.Client);
    // Has to be asked before forceFolder, after which the folder exists in either case.
    const bool existed = QFileInfo::exists(folder);
    try {
        forceFolder(folder);
        const QDateTime now = Clock::Now();
        ClientFiles::CreateClientFile(folder, data, mode, now);
        ClientFiles::CreateCategoriesFile(folder, mode, now);
    } catch (...) {
        // Only a folder made by this call is removed. One that was there before may hold the
        // user's data and stays, including what this call has already written into it.
        if (!existed)
            QDir(folder).removeRecursively();
        // Rethrows the same exception, so an EFileError keeps its type and text.
        throw;
    }
}

int WriteClientEdit(const QString& clientFolder, const TClientData& data, const TFileMode& mode)
{
    forceFolder(clientFolder);
    return ClientFiles::WriteClientVersion(clientFolder, data, mode, Clock::Now());
}

void RenameClient(const QString& dataFolder, const QString& oldName, const QString& newName)
{
    // Both names become parts of a path below, so they are checked before they are joined to the
    // data folder.
    if (!DataFolder::IsSafeName(oldName) || !DataFolder::IsSafeName(newName))
        throw EVelloxError(RenameMessage(newName));
    const QString from = DataFolder::Join(dataFolder, oldName);
    const QString to = DataFolder::Join(dataFolder, newName);
    // A rename onto an existing (empty) folder would succeed on some systems and swallow it.
    const bool onlyCase = from.compare(to, Qt::CaseInsensitive) == 0;
    // When only the case changes, as from "meier" to "Meier", a file system that ignores case
    // would report the client's own folder as an existing target, so the check is left out.
    if ((!onlyCase && QFileInfo::exists(to)) || !QDir().rename(from, to))
        throw EVelloxError(RenameMessage(newName));
}

} // namespace ClientStore
