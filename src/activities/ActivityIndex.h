#pragma once

#include "storage/ClientFolder.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The activity index files ("vaindex.ini", "avindex.ini") as the main window's grids show them.
namespace ActivityIndex {

constexpr int ColumnCount = 10;
// The grid column "Empfänger", which for a processor activity shows its subcontractors' names.
constexpr int ReciColumn = 6;
// Grid headers, column 0 to 9.
const QStringList& Headers();

// The rows of the listed entries (the grid rows of the activity files' index walk); a missing
// file gives no rows.
QVector<QStringList> LoadShedule(const TClientFolder& client, TActivitySide side);

// Marks entry `number` deleted: stamps the index, sets "state" to "del" and notes the moment and
// the user in "date_deleted" and "author_deleted". The activity's own file stays as it is.
inline const QString DeletedDateKey = QStringLiteral("date_deleted");
inline const QString DeletedAuthorKey = QStringLiteral("author_deleted");
void MarkDeleted(const TClientFolder& client, TActivitySide side, int number);

QString DeleteQuestion(const QString& activityName);
QString MissingFileMessage(const QString& path);

// In a ", "-separated list, every entry that equals `oldName` exactly becomes `newName`.
// `changed` tells whether any entry did.
QString ReplaceListEntries(const QString& list, const QString& oldName, const QString& newName, bool* changed);

// Renames a subcontractor in the key "reci" of the index entries "1" to "ids" of "avindex.ini".
// The index is saved only when an entry changed; returns whether it did. No index: nothing
// happens. Throws EVelloxError when the index cannot be read or written.
bool RenameSubcontractor(const TClientFolder& client, const QString& oldName, const QString& newName);

} // namespace ActivityIndex
