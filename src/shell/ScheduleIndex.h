#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The activity index files ("vaindex.ini", "avindex.ini") as the main window's grids show them.
namespace ScheduleIndex {

enum class TSide { Resp, Processor };

constexpr int ColumnCount = 10;
// Grid headers, column 0 to 9.
const QStringList& Headers();
// Index keys of columns 1 to 9.
const QStringList& RowKeys();

QString IndexFileName(const QString& clientFolder, TSide side);
QString ActivityFileName(const QString& clientFolder, TSide side, int number);

// The rows of the active entries: walks the sections 1, 2, ... up to the first missing one and
// keeps those whose "state" is exactly "active". Each row holds the number and the nine keys,
// every text of columns 1 to 9 with one blank appended. A missing file gives no rows.
QVector<QStringList> LoadShedule(const QString& indexFile, bool encrypted);

// Marks an entry deleted: stamps the index and sets "state" to "del". The activity's own file
// stays as it is.
void MarkDeleted(const QString& indexFile, bool encrypted, const QString& section);

QString DeleteQuestion(const QString& activityName);
QString MissingFileMessage(const QString& path);

} // namespace ScheduleIndex
