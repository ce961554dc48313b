#pragma once

#include <QString>
#include <QStringList>

// Where the import of a whole client writes before the client exists: a folder of its own in
// the data folder (".vellox_import_XXXXXX", a name no client can have, since "_" is no letter
// of a client's name), renamed into place when every file is on disk. A killed import leaves
// only that folder, which the next start removes.
namespace ExchangeStaging {

// Makes a new working folder in `dataFolder`. Throws EVelloxError.
QString Create(const QString& dataFolder);

// Whether `name` (a name in the data folder) is such a working folder.
bool IsStagingName(const QString& name);

// Removes the working folders of interrupted imports (not links); returns their paths.
QStringList RemoveLeftovers(const QString& dataFolder);

// Moves the finished folder to `target`, which must not exist, and makes the rename durable.
// Throws EVelloxError; the working folder is left as it was then.
void MoveIntoPlace(const QString& staging, const QString& target);

} // namespace ExchangeStaging
