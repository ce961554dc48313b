#pragma once

#include "export/ActivityTable.h"

#include <QByteArray>
#include <QDateTime>
#include <QVector>

// The activity tables as a spreadsheet and as a CSV file. Both write every value as text.
namespace SpreadsheetWriter {

struct TWorkbookInfo {
    QString Title;
    QString Author;
    QDateTime Created;
};

// An .xlsx workbook with a sheet per table: bold header row that stays in view, an autofilter
// over the whole table, columns as wide as their content (within bounds), every cell text.
// Throws EVelloxError when libxlsxwriter fails (a value too long for a cell, no room for its
// temporary files).
QByteArray Xlsx(const QVector<ActivityTable::TTable>& tables, const TWorkbookInfo& info);

// A CSV file of one table as a German spreadsheet opens it directly: UTF-8 with byte-order mark,
// ";" between the values, CR LF after every row, quoting as RFC 4180 has it, and an apostrophe
// before a value that a spreadsheet would otherwise run as a formula.
QByteArray Csv(const ActivityTable::TTable& table);

// The value as the CSV file holds it before quoting: with the apostrophe when it begins with
// "=", "+", "-", "@", a tab or a carriage return.
QString CsvValue(const QString& value);

// The widest a cell can hold.
constexpr int MaxCellLength = 32767;

} // namespace SpreadsheetWriter
