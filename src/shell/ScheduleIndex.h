#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The activity index files ("vaindex.ini", "avindex.ini") as the main window's grids show them.
namespace ScheduleIndex {

constexpr int ColumnCount = 10;
// Grid headers, column 0 to 9.
const QStringList& Headers();

// The rows of the listed entries (the grid rows of the activity files' index walk); a missing
// file gives no rows.
QVector<QStringList> LoadShedule(const QString& indexFile, bool encrypted);

// Marks an entry deleted: stamps the index and sets "state" to "del". The activity's own file
// stays as it is.
void MarkDeleted(const QString& indexFile, bool encrypted, const QString& section);

QString DeleteQuestion(const QString& activityName);
QString MissingFileMessage(const QString& path);

} // namespace ScheduleIndex
