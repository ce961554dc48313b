#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The tables the import of activities reads: CSV (UTF-8 or Windows-1252, told apart by the
// bytes; ";" or ",", whichever the first line uses) and XLSX (the smallest reader: libzip and
// QXmlStreamReader, shared and inline strings, numbers as written, the stored result of a
// formula, never a formula evaluated). Every cell is text. Errors are EVelloxError with a German
// text naming the file.
struct TSheet {
    QString Name;
    QVector<QStringList> Rows; // as in the file, empty rows included
};

namespace SheetReader {

// Beyond these a table is refused: no register of activities comes near them.
inline constexpr qint64 MaxFileBytes = qint64(32) << 20;
inline constexpr qint64 MaxPartBytes = qint64(64) << 20; // one unpacked part of an XLSX file
inline constexpr qint64 MaxUnpackedBytes = qint64(128) << 20;
inline constexpr int MaxCompressionRatio = 100; // unpacked per packed byte, above 1 MB
inline constexpr int MaxRows = 100000;
inline constexpr int MaxColumns = 500;
inline constexpr qint64 MaxCells = 5000000;
inline constexpr int MaxCellLength = 32767; // what a spreadsheet cell holds

// By the extension: ".csv" gives one sheet named after the file, ".xlsx" every worksheet.
QVector<TSheet> Read(const QString& fileName);

TSheet ReadCsv(const QByteArray& bytes, const QString& name);
QVector<TSheet> ReadXlsx(const QString& fileName);

// The text of a CSV file's bytes: UTF-8 (with or without byte-order mark) when the bytes are
// UTF-8, else Windows-1252.
QString DecodeCsv(const QByteArray& bytes);

} // namespace SheetReader
