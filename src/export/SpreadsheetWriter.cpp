/*
 * Turns activity tables into the bytes of an XLSX workbook or of a CSV text separated by
 * semicolons. Xlsx has libxlsxwriter write a file in a temporary folder through TWorkbook, closes
 * the book and then reads the file back, because the file is not complete before that. Within the
 * book the properties are set first and each table becomes a worksheet; the sheets share two cell
 * formats that belong to the open book. Errors found on the way leave as EVelloxError. Csv handles
 * a single table and works in memory only.
 */
#include "export/SpreadsheetWriter.h"

#include "storage/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>

namespace SpreadsheetWriter {

namespace {

// Column widths are in characters. The two row limits together cap a row at 15 * 15 = 225 points,
// so one very long text cannot fill the screen.
constexpr int MinWidth = 8;
constexpr int MaxWidth = 50;
constexpr int MaxRowLines = 15;
constexpr double LineHeight = 15.0;

// Never returns, so callers need no further branch after it. The library's own error text goes
// into the message beside the step that failed.
[[noreturn]] void fail(const QString& what, lxw_error error)
{
    throw EVelloxError(QStringLiteral("Die Tabelle kann nicht erstellt werden (%1: %2).")
                           .arg(what, QString::fromUtf8(lxw_strerror(error))));
}

// The widths of the columns in characters: the longest line of the header and the values.
QVector<int> columnWidths(const ActivityTable::TTable& table)
{
    QVector<int> widths;
    for (const QString& header : table.Headers)
        widths << qBound(MinWidth, int(header.size()) + 3, MaxWidth);
    for (const QStringList& row : table.Rows) {
        // Cells beyond the last header have no width to update and are passed over. The current
        // width is the lower bound, so a column only grows: a header of 10 characters gives 13, a
        // value of 20 raises it to 22, and one of 80 stops at 50.
        for (int c = 0; c < row.size() && c < widths.size(); ++c) {
            for (const QStringRef& line : row[c].splitRef(QLatin1Char('\n')))
                widths[c] = qBound(widths[c], int(line.size()) + 2, MaxWidth);
        }
    }
    return widths;
}

// The lines a row needs when its cells wrap at their column's width.
int rowLines(const QStringList& row, const QVector<int>& widths)
{
    int most = 1;
    for (int c = 0; c < row.size() && c < widths.size(); ++c) {
        int lines = 0;
        for (const QStringRef& line : row[c].splitRef(QLatin1Char('\n')))
            lines += qMax(1, int((line.size() + widths[c] - 1) / widths[c]));
        most = qMax(most, lines);
    }
    return qMin(most, MaxRowLines);
}

// Owns the libxlsxwriter book from the constructor to Close. The formats are freed together with
// the book, so nothing may be written after Close.
class TWorkbook
{
public:
    TWorkbook(const QString& fileName, const QString& tempFolder)
        : FTempFolder(QFile::encodeName(tempFolder))
    {
        lxw_workbook_options options{};
        // The library gets a bare pointer here, which is why the encoded path is a member and not
        // a temporary.
        options.tmpdir = FTempFolder.data();
        FBook = workbook_new_opt(QFile::encodeName(fileName).constData(), &options);
        if (!FBook)
            throw EVelloxError(QStringLiteral("Die Tabelle kann nicht erstellt werden."));
    }
    // Reached with an open book only when an exception skipped Close. Closing frees the library's
    // memory; its result is ignored, since a destructor must not throw.
    ~TWorkbook()
    {
        if (FBook)
            workbook_close(FBook);
    }
    // A copy would hold the same pointer and close the book a second time.
    TWorkbook(const TWorkbook&) = delete;
    TWorkbook& operator=(const TWorkbook&) = delete;

    void Properties(const TWorkbookInfo& info)
    {
        // The byte arrays are named so that they outlive the call below; the properties hold only
        // pointers into them.
        const QByteArray title = info.Title.toUtf8();
        const QByteArray author = info.Author.toUtf8();
        lxw_doc_properties properties{};
        properties.title = const_cast<char*>(title.constData());
        properties.author = const_cast<char*>(author.constData());
        // With 0 the library enters the current time as the creation date.
        properties.created = info.Created.isValid() ? time_t(info.Created.toSecsSinceEpoch()) : time_t(0);
        const lxw_error error = workbook_set_properties(FBook, &properties);
        if (error != LXW_NO_ERROR)
            fail(QStringLiteral("Eigenschaften"), error);
    }

    void Sheet(const ActivityTable::TTable& table)
    {
        // The formats are made with the first sheet and reused for the following ones.
        if (!FHeader) {
            FHeader = workbook_add_format(FBook);
            format_set_bold(FHeader);
            format_set_text_wrap(FHeader);
            format_set_align(FHeader, LXW_ALIGN_VERTICAL_TOP);
            format_set_bg_color(FHeader, 0xF2F2F2);
            format_set_num_format(FHeader, "@");
            FCell = workbook_add_format(FBook);
            format_set_text_wrap(FCell);
            format_set_align(FCell, LXW_ALIGN_VERTICAL_TOP);
            // The cells stay text also when someone types a number or a date into them.
            format_set_num_format(FCell, "@");
        }
        const QByteArray name = table.Name.toUtf8();
        lxw_worksheet* sheet = workbook_add_worksheet(FBook, name.constData());
        // The library refuses a name that is already taken, is longer than 31 characters or
        // contains characters Excel forbids in sheet names.
        if (!sheet)
            throw EVelloxError(QStringLiteral("Die Tabelle \"%1\" kann nicht angelegt werden.").arg(table.Name));
        const QVector<int> widths = columnWidths(table);
        // The format given to the column also applies to cells that are never written, so the
        // empty ones skipped below still wrap and stay text.
        for (int c = 0; c < widths.size(); ++c)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], FCell);
        for (int c = 0; c < table.Headers.size(); ++c)
            write(sheet, 0, c, table.Headers[c], FHeader);
        for (int r = 0; r < table.Rows.size(); ++r) {
            const QStringList& row = table.Rows[r];
            // Row 0 holds the headers, so record r goes to row r + 1.
            worksheet_set_row(sheet, lxw_row_t(r + 1), LineHeight * rowLines(row, widths), nullptr);
            for (int c = 0; c < row.size(); ++c) {
                if (!row[c].isEmpty())
                    write(sheet, r + 1, c, row[c], FCell);
            }
        }
        worksheet_freeze_panes(sheet, 1, lxw_col_t(table.FrozenColumns));
        // Without headers the last column would be -1. The last row equals the number of records
        // because of the header row: 10 records end at row 10.
        if (!table.Headers.isEmpty()) {
            worksheet_autofilter(sheet, 0, 0, lxw_row_t(table.Rows.size()), lxw_col_t(table.Headers.size() - 1));
        }
    }

    void Close()
    {
        lxw_workbook* book = FBook;
        // workbook_close frees the book even when it fails, so the pointer is cleared first;
        // otherwise the destructor would close it again after the exception.
        FBook = nullptr;
        const lxw_error error = workbook_close(book);
        if (error != LXW_NO_ERROR)
            fail(QStringLiteral("Schreiben"), error);
    }

private:
    void write(lxw_worksheet* sheet, int row, int column, const QString& value, lxw_format* format)
    {
        // Checked before the library is called, so that the message can name the cell, counted
        // from 1 as the user sees it.
        if (value.size() > MaxCellLength) {
            throw EVelloxError(QStringLiteral("Ein Wert in Zeile %1, Spalte %2 ist mit %3 Zeichen länger, als eine "
                                              "Zelle fassen kann (%4 Zeichen).")
                                   .arg(row + 1)
                                   .arg(column + 1)
                                   .arg(value.size())
                                   .arg(MaxCellLength));
        }
        const QByteArray text = value.toUtf8();
        const lxw_error error = worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), text.constData(),
                                                       format);
        if (error != LXW_NO_ERROR)
            fail(QStringLiteral("Zelle"), error);
    }

    QByteArray FTempFolder;
    lxw_workbook* FBook = nullptr;
    lxw_format* FHeader = nullptr;
    lxw_format* FCell = nullptr;
};

} // namespace

QByteArray Xlsx(const QVector<ActivityTable::TTable>& tables, const TWorkbookInfo& info)
{
    // libxlsxwriter writes to a file of its own: a private folder holds it until the bytes go
    // to the target through the atomic writer.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw EVelloxError(QStringLiteral("Für die Tabelle kann kein temporärer Ordner angelegt werden (%1).")
                               .arg(folder.errorString()));
    const QString fileName = folder.filePath(QStringLiteral("export.xlsx"));
    {
        // The block ends the book's life before the file is opened for reading. The folder lives
        // until the function returns, after readAll has fetched the bytes.
        TWorkbook book(fileName, folder.path());
        book.Properties(info);
        for (const ActivityTable::TTable& table : tables)
            book.Sheet(table);
        book.Close();
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EVelloxError(QStringLiteral("Die Tabelle kann nicht gelesen werden (%1).").arg(file.errorString()));
    return file.readAll();
}

// Spreadsheet programs may take a value that begins with one of these characters for a formula.
// The apostrophe makes it text: "-5" becomes "'-5".
QString CsvValue(const QString& value)
{
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    if (!value.isEmpty() && formulaStart.contains(value[0]))
        return QLatin1Char('\'') + value;
    return value;
}

QByteArray Csv(const ActivityTable::TTable& table)
{
    const auto line = [](const QStringList& values) {
        QStringList fields;
        for (const QString& value : values) {
            QString field = CsvValue(value);
            if (field.contains(QLatin1Char(';')) || field.contains(QLatin1Char('"'))
                || field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))) {
                // Inner quotes are doubled before the outer ones are added, or those would be
                // doubled too: a;"b" becomes "a;""b""". A line break inside a quoted field does
                // not end the record.
                field.replace(QLatin1String("\""), QLatin1String("\"\""));
                field = QLatin1Char('"') + field + QLatin1Char('"');
            }
            fields << field;
        }
        return fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    };
    // The UTF-8 byte order mark lets Excel recognise the encoding; without it umlauts may be read
    // wrongly.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += line(table.Headers).toUtf8();
    for (const QStringList& row : table.Rows)
        bytes += line(row).toUtf8();
    return bytes;
}

} // namespace SpreadsheetWriter
