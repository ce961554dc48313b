/*
 * Turns a CSV or XLSX file into sheets, each a name with rows of text cells. Read() checks the
 * file and chooses the way by its extension. CSV bytes are decoded and split in one pass; XLSX
 * goes through TPackage, which unpacks parts within limits, and TXml, which walks their XML. The
 * shared strings are read before the sheets, because cells refer to them by index. A broken limit
 * ends in an EVelloxError through refuse(), so a caller gets complete sheets or an exception.
 */
#include "exchange/SheetReader.h"

#include "platform/PendingEvents.h"
#include "storage/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace SheetReader {

namespace {

// Callers go on after a check as if it had passed, so this must keep throwing.
[[noreturn]] void refuse(const QString& fileName, const QString& reason)
{
    throw EVelloxError(QStringLiteral("Die Tabelle \"%1\" kann nicht gelesen werden: %2")
                           .arg(QDir::toNativeSeparators(fileName), reason));
}

// ---- CSV ----

QChar separatorOf(const QString& text)
{
    // Counts in the first line alone and outside quotes: in "a;b",c,d there are two commas and no
    // semicolon, so the comma wins. A tie, or a line with neither, gives the semicolon.
    int semicolons = 0;
    int commas = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
    }
    return commas > semicolons ? QLatin1Char(',') : QLatin1Char(';');
}

// The export writes an apostrophe before a value that a spreadsheet would take as a formula.
QString withoutFormulaGuard(const QString& cell)
{
    static const QString starts = QStringLiteral("=+-@\t\r");
    // '=A1 becomes =A1, while 'abc and a lone apostrophe stay as they are.
    if (cell.size() >= 2 && cell.at(0) == QLatin1Char('\'') && starts.contains(cell.at(1)))
        return cell.mid(1);
    return cell;
}

// ---- XLSX ----

struct TZipClose {
    // zip_discard() closes without writing, which suits an archive opened read-only.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct TFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Owns the open archive and keeps a running total of the bytes unpacked from it, so that many
// parts of modest size cannot exceed the limit together. A part read twice counts twice.
class TPackage
{
public:
    explicit TPackage(const QString& fileName)
        : FFileName(fileName)
    {
        int code = 0;
        FZip.reset(zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &code));
        if (!FZip)
            refuse(fileName, QStringLiteral("Die Datei ist keine XLSX-Datei (kein Zip-Archiv)."));
        if (zip_get_num_entries(FZip.get(), 0) > 10000)
            refuse(fileName, QStringLiteral("Die Datei enthält zu viele Teile."));
    }

    bool Has(const QString& name) const { return zip_name_locate(FZip.get(), name.toUtf8().constData(), 0) >= 0; }

    // The unpacked part, within the limits of size and compression ratio.
    QByteArray Part(const QString& name)
    {
        const zip_int64_t index = zip_name_locate(FZip.get(), name.toUtf8().constData(), 0);
        if (index < 0)
            refuse(FFileName, QStringLiteral("Der Teil \"%1\" fehlt; die Datei ist keine XLSX-Datei.").arg(name));
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(FZip.get(), zip_uint64_t(index), 0, &stat) != 0)
            refuse(FFileName, QStringLiteral("Der Teil \"%1\" kann nicht gelesen werden.").arg(name));
        const qint64 size = qint64(stat.size);
        const qint64 packed = qint64(stat.comp_size);
        // These checks use the sizes the archive states, before anything is unpacked. The ratio
        // counts for parts over 1 MiB; 3 MiB packed into 2 KiB would be 1536. qMax() avoids a
        // division by zero when the packed size is given as 0.
        if (size > MaxPartBytes || FUnpacked + size > MaxUnpackedBytes
            || (size > (qint64(1) << 20) && size / qMax<qint64>(packed, 1) > MaxCompressionRatio)) {
            refuse(FFileName, QStringLiteral("Der Teil \"%1\" wäre entpackt zu groß (%2 MB); die Datei wird nicht "
                                             "gelesen.")
                                  .arg(name)
                                  .arg(size >> 20));
        }
        std::unique_ptr<zip_file_t, TFileClose> file(zip_fopen_index(FZip.get(), zip_uint64_t(index), 0));
        if (!file)
            refuse(FFileName, QStringLiteral("Der Teil \"%1\" kann nicht entpackt werden (verschlüsselt oder "
                                             "beschädigt).")
                                  .arg(name));
        QByteArray bytes;
        bytes.reserve(int(size));
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
            if (n < 0)
                refuse(FFileName, QStringLiteral("Der Teil \"%1\" ist beschädigt.").arg(name));
            if (n == 0)
                break;
            // The header's size is not trusted: reading stops at the limit whatever it said.
            if (bytes.size() + n > size || bytes.size() + n > MaxPartBytes)
                refuse(FFileName, QStringLiteral("Der Teil \"%1\" ist größer als angegeben.").arg(name));
            bytes.append(buffer, int(n));
        }
        FUnpacked += bytes.size();
        return bytes;
    }

    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
    std::unique_ptr<zip_t, TZipClose> FZip;
    qint64 FUnpacked = 0;
};

// A reader that refuses document type declarations, whose entities could grow without end.
class TXml
{
public:
    TXml(const QByteArray& bytes, const QString& fileName, const QString& part)
        : FReader(bytes)
        , FFileName(fileName)
        , FPart(part)
    {
    }

    // Returns false at the end of the document. Broken or truncated XML throws instead, so a loop
    // that ends on false has seen a complete document. Built-in entities, such as the one for an
    // ampersand, arrive as characters and are not refused.
    bool Next()
    {
        if (FReader.atEnd())
            return false;
        const QXmlStreamReader::TokenType token = FReader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            refuse(FFileName, QStringLiteral("Der Teil \"%1\" enthält eine Dokumenttypdeklaration.").arg(FPart));
        if (token == QXmlStreamReader::Invalid)
            refuse(FFileName,
                   QStringLiteral("Der Teil \"%1\" ist kein gültiges XML (%2).").arg(FPart, FReader.errorString()));
        return token != QXmlStreamReader::EndDocument;
    }

    bool IsStart(const char* name) const { return FReader.isStartElement() && FReader.name() == QLatin1String(name); }
    bool IsEnd(const char* name) const { return FReader.isEndElement() && FReader.name() == QLatin1String(name); }
    // By its local name: "r:id" is "id" whatever prefix the writer chose.
    QString Attribute(const char* name) const
    {
        for (const QXmlStreamAttribute& attribute : FReader.attributes()) {
            if (attribute.name() == QLatin1String(name))
                return attribute.value().toString();
        }
        return QString();
    }
    QString Text() const { return FReader.text().toString(); }
    bool IsCharacters() const { return FReader.isCharacters(); }

    // The text of every <t> below the current element up to its end, phonetic runs left out.
    QString Texts(const char* end)
    {
        // Starts at an opened element and consumes its end tag too. Pieces are joined: a text
        // formatted in two runs, "Ab" and "c", comes out as "Abc". The phonetic counter is a
        // depth, and text is taken while it is 0.
        QString text;
        bool inText = false;
        int phonetic = 0;
        while (Next()) {
            if (IsEnd(end))
                break;
            if (IsStart("rPh"))
                ++phonetic;
            else if (IsEnd("rPh"))
                --phonetic;
            else if (IsStart("t"))
                inText = true;
            else if (IsEnd("t"))
                inText = false;
            else if (inText && phonetic == 0 && IsCharacters()) {
                text += Text();
                if (text.size() > MaxCellLength)
                    refuse(FFileName, QStringLiteral("Eine Zelle enthält mehr als %1 Zeichen.").arg(MaxCellLength));
            }
        }
        return text;
    }

private:
    QXmlStreamReader FReader;
    QString FFileName;
    QString FPart;
};

// "AB12" -> 27 (0-based column); -1 when the reference has no letters.
int columnOf(const QString& reference)
{
    // Base 26 with digits from 1 to 26: A gives 1, B then 1 * 26 + 2 = 28, and minus 1 that is 27.
    // Reading stops at the first character that is no capital letter.
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
        // With a fourth letter the result is over the limit, so readSheet() refuses the cell;
        // stopping here also keeps a long run of letters from overflowing the int.
        if (++letters > 3)
            return MaxColumns + 1;
    }
    return letters == 0 ? -1 : column - 1;
}

QStringList sharedStrings(TPackage& package)
{
    // Cells refer to these by position, so an empty item must keep its place. A workbook without
    // this part gives an empty list.
    QStringList strings;
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    if (!package.Has(part))
        return strings;
    TXml xml(package.Part(part), package.FileName(), part);
    while (xml.Next()) {
        if (xml.IsStart("si"))
            strings << xml.Texts("si");
    }
    return strings;
}

// Sheet names and their parts, in workbook order.
QVector<QPair<QString, QString>> sheetParts(TPackage& package)
{
    QHash<QString, QString> targets;
    {
        const QString part = QStringLiteral("xl/_rels/workbook.xml.rels");
        TXml xml(package.Part(part), package.FileName(), part);
        while (xml.Next()) {
            if (!xml.IsStart("Relationship"))
                continue;
            QString target = xml.Attribute("Target");
            // A target is relative to xl/ unless it starts with a slash: "worksheets/sheet1.xml"
            // and "/xl/worksheets/sheet1.xml" both give "xl/worksheets/sheet1.xml". cleanPath()
            // resolves the dots, so "../a.xml" becomes "a.xml" and fails the check below.
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            target = QDir::cleanPath(target);
            // A part outside the workbook's folder is no sheet of it.
            if (target.startsWith(QLatin1String("xl/")) && !target.contains(QLatin1String("..")))
                targets.insert(xml.Attribute("Id"), target);
        }
    }
    QVector<QPair<QString, QString>> sheets;
    const QString part = QStringLiteral("xl/workbook.xml");
    TXml xml(package.Part(part), package.FileName(), part);
    while (xml.Next()) {
        if (!xml.IsStart("sheet"))
            continue;
        // A sheet whose id has no accepted target is left out without an error.
        const QString target = targets.value(xml.Attribute("id"));
        if (!target.isEmpty())
            sheets.append({xml.Attribute("name"), target});
    }
    return sheets;
}

TSheet readSheet(TPackage& package, const QString& name, const QString& part, const QStringList& strings)
{
    TSheet sheet;
    sheet.Name = name;
    TXml xml(package.Part(part), package.FileName(), part);
    // Points into sheet.Rows; appending may move the rows, so it is set again after the appends.
    QStringList* row = nullptr;
    int nextColumn = 0;
    qint64 cells = 0;
    while (xml.Next()) {
        if (xml.IsStart("row")) {
            bool ok = false;
            const int number = xml.Attribute("r").toInt(&ok);
            // A row without a number follows the last one. Gaps are filled: number 5 after two
            // rows gives index 4, and two empty rows go in before it. An index below the current
            // size means a repeated or backward row; number 0 gives -1 and is refused the same
            // way.
            const int index = ok ? number - 1 : sheet.Rows.size();
            if (index < sheet.Rows.size() || index >= MaxRows)
                refuse(package.FileName(),
                       QStringLiteral("Das Blatt \"%1\" hat mehr als %2 Zeilen oder ungeordnete Zeilen.")
                           .arg(name)
                           .arg(MaxRows));
            while (sheet.Rows.size() <= index)
                sheet.Rows.append(QStringList());
            row = &sheet.Rows.last();
            nextColumn = 0;
            if (sheet.Rows.size() % 200 == 0)
                PendingEvents::Process();
            continue;
        }
        if (!xml.IsStart("c") || !row)
            continue;
        const int at = columnOf(xml.Attribute("r"));
        const int column = at < 0 ? nextColumn : at;
        if (column >= MaxColumns)
            refuse(package.FileName(),
                   QStringLiteral("Das Blatt \"%1\" hat mehr als %2 Spalten.").arg(name).arg(MaxColumns));
        nextColumn = column + 1;
        const QString type = xml.Attribute("t");
        QString value;
        if (type == QLatin1String("inlineStr")) {
            value = xml.Texts("c");
        } else {
            // <v> holds the value; a formula's <f> is skipped, its stored result is the value.
            bool inValue = false;
            // Runs through the cell's end tag, so the outer loop goes on behind it. The value is
            // gathered in pieces, as the reader may split it.
            while (xml.Next() && !xml.IsEnd("c")) {
                if (xml.IsStart("v"))
                    inValue = true;
                else if (xml.IsEnd("v"))
                    inValue = false;
                else if (inValue && xml.IsCharacters())
                    value += xml.Text();
                if (value.size() > MaxCellLength)
                    refuse(package.FileName(),
                           QStringLiteral("Eine Zelle enthält mehr als %1 Zeichen.").arg(MaxCellLength));
            }
            // Here the value is a position in the shared strings: "3" takes the fourth. One that
            // is no number or out of range gives an empty cell. Other types keep the stored text.
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.toInt(&ok);
                value = ok && index >= 0 && index < strings.size() ? strings.at(index) : QString();
            }
        }
        // Counts the cells about to be added, padding included: with 2 cells in the row and column
        // index 5 that is 6 - 2 = 4, for a column already there 0. The check precedes the padding,
        // so rows with one cell far to the right cannot grow the sheet past the limit.
        cells += column + 1 - qMin(column + 1, int(row->size()));
        if (cells > MaxCells)
            refuse(package.FileName(), QStringLiteral("Das Blatt \"%1\" hat zu viele Zellen.").arg(name));
        while (row->size() <= column)
            row->append(QString());
        (*row)[column] = value;
    }
    return sheet;
}

} // namespace

// Tries UTF-8 first, since Windows-1252 text with umlauts is rarely valid UTF-8: "ü" is the single
// byte FC, which UTF-8 does not allow. The converter state is passed for its count of invalid
// characters; if there are any, the bytes are decoded again as Windows-1252.
QString DecodeCsv(const QByteArray& bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QTextCodec::ConverterState state;
    QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(body.constData(), body.size(), &state);
    if (state.invalidChars == 0)
        return utf8;
    return QTextCodec::codecForName("Windows-1252")->toUnicode(body);
}

TSheet ReadCsv(const QByteArray& bytes, const QString& name)
{
    const QString text = DecodeCsv(bytes);
    const QChar separator = separatorOf(text);
    TSheet sheet;
    sheet.Name = name;
    QStringList row;
    QString cell;
    bool quoted = false;
    // Tells an empty quoted value from no value, so that a last line of just two quotes still
    // gives a row.
    bool wasQuoted = false;
    const auto endCell = [&] {
        if (cell.size() > MaxCellLength)
            refuse(name, QStringLiteral("Eine Zelle enthält mehr als %1 Zeichen.").arg(MaxCellLength));
        // The quotes are gone by now, so the apostrophe is found in quoted cells too.
        row << withoutFormulaGuard(cell);
        cell.clear();
        wasQuoted = false;
        if (row.size() > MaxColumns)
            refuse(name, QStringLiteral("Die Tabelle hat mehr als %1 Spalten.").arg(MaxColumns));
    };
    const auto endRow = [&] {
        // Adds the pending cell first; a blank line therefore gives a row with one empty cell.
        endCell();
        sheet.Rows << row;
        row.clear();
        if (sheet.Rows.size() > MaxRows)
            refuse(name, QStringLiteral("Die Tabelle hat mehr als %1 Zeilen.").arg(MaxRows));
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Two quotes inside a quoted value stand for one: "a""b" reads as a"b.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"') && cell.isEmpty()) {
            // A quote opens a quoted value while the cell is still empty; after other characters,
            // as in 12", it is plain text.
            quoted = true;
            wasQuoted = true;
        } else if (c == separator) {
            endCell();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF is one line break; without the skip it would end two rows.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
        } else {
            cell += c;
        }
    }
    if (quoted)
        refuse(name, QStringLiteral("Die Datei endet in einem Wert in Anführungszeichen; sie ist unvollständig."));
    // A file that ends in a line break has nothing pending here and gets no extra row.
    if (!cell.isEmpty() || !row.isEmpty() || wasQuoted)
        endRow();
    return sheet;
}

QVector<TSheet> ReadXlsx(const QString& fileName)
{
    TPackage package(fileName);
    const QStringList strings = sharedStrings(package);
    QVector<TSheet> sheets;
    for (const auto& [name, part] : sheetParts(package)) {
        // Part() would refuse the whole file over a listed sheet that the archive does not hold;
        // this skips the sheet.
        if (package.Has(part))
            sheets << readSheet(package, name, part, strings);
    }
    if (sheets.isEmpty())
        refuse(fileName, QStringLiteral("Die Datei enthält kein Tabellenblatt."));
    return sheets;
}

QVector<TSheet> Read(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        refuse(fileName, QStringLiteral("Die Datei gibt es nicht."));
    if (info.size() > MaxFileBytes)
        refuse(fileName, QStringLiteral("Die Datei ist mit %1 MB zu groß; gelesen werden Tabellen bis %2 MB.")
                             .arg(info.size() >> 20)
                             .arg(MaxFileBytes >> 20));
    if (info.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return ReadXlsx(fileName);
    if (info.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0)
        refuse(fileName, QStringLiteral("Gelesen werden Tabellen im Format CSV oder XLSX."));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        refuse(fileName, file.errorString());
    // Reads at most one byte past the limit, even if the file has grown since the check. The sheet
    // is named after the file: "a.b.csv" gives "a.b".
    return {ReadCsv(file.read(MaxFileBytes + 1), info.completeBaseName())};
}

} // namespace SheetReader
