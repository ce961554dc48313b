#pragma once

#include "storage/ClientFiles.h"

#include <QString>

// Creating, editing and renaming a client as a whole. Errors arrive as EVelloxError (EFileError
// for the files) with a German text for the user.
namespace ClientStore {

// The folder could not be created: "Ordner " + path + " kann nicht erstellt werden!"
QString CreateFolderMessage(const QString& path);
// The rename of a client folder failed.
QString RenameMessage(const QString& newName);
// The client's folder could not be moved to the trash, with the reason.
QString DeleteFailedMessage(const QString& name, const QString& reason);
// The text shown when creating or writing a client fails, with the error's own text.
QString WriteFailedMessage(const QString& systemMessage);

// A new client: its folder (with missing parents), client.ini and categories.ini, all stamped
// with one moment. When a step fails, a folder this call created is removed again, so that the
// user can simply try once more.
void CreateClient(const QString& dataFolder, const TClientData& data, const TFileMode& mode);

// A new version of the master data in `clientFolder` (created when missing). Returns the version.
int WriteClientEdit(const QString& clientFolder, const TClientData& data, const TFileMode& mode);

// Moves the folder of client `oldName` to `newName` in the data folder; throws EVelloxError with
// RenameMessage when that fails (also when the target exists).
void RenameClient(const QString& dataFolder, const QString& oldName, const QString& newName);

} // namespace ClientStore
