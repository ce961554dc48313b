/*
 * Checks a single config file of the data folder, from its bytes up to its values. CheckConfigFile
 * first lets MayOpen refuse links, special files and oversized ones, then tests the raw bytes for
 * their encoding, has TConfigFile read the text, splits it into sections and keys with parseLines
 * and compares the values with the schema in checkValues. Problems go to the findings with their
 * line. The returned lines have Read set only if the file could be read, and callers use them for
 * comparisons with other files.
 */
#include "cli/ConfigFileCheck.h"

#include "storage/Common.h"
#include "storage/Errors.h"
#include "storage/ZelClasses.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace FolderCheck {

namespace {

// The stored forms of CR and LF. checkValue looks for them in the raw value, before Unescape turns
// them into line breaks.
const QString EscapedCR = QStringLiteral("|chr:#13|");
const QString EscapedLF = QStringLiteral("|chr:#10|");

QString quoted(const QString& text)
{
    // A damaged file may hold anything: the message shows a short, one-line piece of it.
    QString shown = text.left(60);
    // Up to 60 characters are shown whole; from 61 on, the first 60 are followed by "...".
    for (QChar& c : shown) {
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    }
    return QLatin1Char('"') + shown + (text.size() > 60 ? QStringLiteral("...\"") : QStringLiteral("\""));
}

// Counts lines as the store does: CR, LF and CR LF each end one.
class TLineCounter
{
public:
    // To be called for the units in file order; Line() is then the line of the next unit. In CR LF
    // the CR counts and the LF does not: "a", CR, LF, "b", LF leaves FLine at 3.
    void Take(uint unit)
    {
        if (unit == '\n') {
            if (!FAfterCR)
                ++FLine;
            FAfterCR = false;
        } else if (unit == '\r') {
            ++FLine;
            FAfterCR = true;
        } else {
            FAfterCR = false;
        }
    }
    int Line() const { return FLine; }

private:
    int FLine = 1;
    bool FAfterCR = false;
};

struct TRawText {
    int BadLine = 0; // the first line with bytes that are no text; 0: none
    QString Why;
    bool Ended = true; // the last line ends with a line break
};

bool isLineBreak(uint unit)
{
    return unit == '\r' || unit == '\n';
}

// Standard UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
TRawText checkUtf8(const QByteArray& bytes, int start)
{
    TRawText result;
    TLineCounter lines;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const int size = bytes.size();
    for (int i = start; i < size;) {
        const uchar b = data[i];
        int extra = 0;
        // code collects the bits, min is the smallest value that needs this many bytes. E2 82 AC
        // gives 2, then 0x82, then 0x20AC, which is not below 0x800 and passes; C0 80 gives 0,
        // below 0x80, and is refused as overlong.
        uint code = 0;
        uint min = 0;
        if (b < 0x80) {
            lines.Take(b);
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0) {
            extra = 1, code = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, code = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, code = b & 0x07, min = 0x10000;
        } else {
            result.BadLine = lines.Line();
            break;
        }
        // A character cut off by the end of the file fails here, before the loop could read past
        // the bytes.
        bool ok = i + extra < size;
        for (int k = 1; ok && k <= extra; ++k) {
            ok = (data[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        // The lead bytes F5 to F7 pass the mask above, but their codes exceed 0x10FFFF and are
        // refused here.
        if (!ok || code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            result.BadLine = lines.Line();
            break;
        }
        i += extra + 1;
    }
    if (result.BadLine)
        result.Why = QStringLiteral("Bytes, die kein UTF-8 sind (die Datei beginnt mit der Kennung von UTF-8)");
    // A line break is one byte in UTF-8, whatever came before it.
    result.Ended = size == start || isLineBreak(data[size - 1]);
    return result;
}

TRawText checkUtf16(const QByteArray& bytes, bool bigEndian)
{
    TRawText result;
    TLineCounter lines;
    const int size = bytes.size();
    bool highPending = false;
    // Starts behind the two bytes of the mark. A high surrogate must be followed directly by a low
    // one, and a low one must not stand alone; highPending carries this from one unit to the next.
    for (int i = 2; i + 1 < size; i += 2) {
        const uchar a = uchar(bytes[i]);
        const uchar b = uchar(bytes[i + 1]);
        const uint unit = bigEndian ? (uint(a) << 8 | b) : (uint(b) << 8 | a);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if ((highPending && !low) || (!highPending && low)) {
            result.BadLine = lines.Line();
            break;
        }
        highPending = high;
        lines.Take(unit);
    }
    // A high surrogate at the very end and a single byte left over are damage too, and the loop
    // does not see them.
    if (!result.BadLine && (highPending || size % 2 != 0))
        result.BadLine = lines.Line();
    if (result.BadLine)
        result.Why = QStringLiteral("Bytes, die kein UTF-16 sind (die Datei beginnt mit der Kennung von UTF-16)");
    const auto unitAt = [&bytes, bigEndian](int i) {
        const uchar a = uchar(bytes[i]);
        const uchar b = uchar(bytes[i + 1]);
        return bigEndian ? (uint(a) << 8 | b) : (uint(b) << 8 | a);
    };
    // The size must be even before unitAt is asked, since it reads two bytes. A file of nothing
    // but the mark counts as ended.
    result.Ended = size <= 2 || (size % 2 == 0 && isLineBreak(unitAt(size - 2)));
    return result;
}

// Windows-1252 leaves five bytes undefined; no text of the program holds them.
TRawText checkAnsi(const QByteArray& bytes)
{
    TRawText result;
    TLineCounter lines;
    for (const char c : bytes) {
        const uchar b = uchar(c);
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
            result.BadLine = lines.Line();
            result.Why = QStringLiteral("Bytes, die im Zeichensatz Windows-1252 kein Zeichen sind");
            break;
        }
        lines.Take(b);
    }
    result.Ended = bytes.isEmpty() || isLineBreak(uchar(bytes.back()));
    return result;
}

// The mark at the start decides the encoding; without one the file is taken as Windows-1252. UTF-8
// without its mark is therefore tested byte by byte: "ä" (C3 A4) passes, "Á" (C3 81) is reported
// because 81 is undefined.
TRawText checkRaw(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return checkUtf8(bytes, 3);
    if (bytes.startsWith("\xFF\xFE"))
        return checkUtf16(bytes, false);
    if (bytes.startsWith("\xFE\xFF"))
        return checkUtf16(bytes, true);
    return checkAnsi(bytes);
}

// Controls but the tab (and the C1 block): no text typed into the program holds them.
bool isControl(QChar c)
{
    const ushort code = c.unicode();
    return (code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F);
}

// "[]" is a header with an empty name. A blank after the closing bracket makes the line something
// else.
bool isHeader(const QString& line)
{
    return line.size() >= 2 && line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'));
}

// ---- values ----

QStringList listEntries(const QString& stored)
{
    // Splits the raw value with the escapes still in it, so that an escape word shows up as an
    // entry of its own: "A|chr:#13|B|" gives "A", "chr:#13" and "B".
    QStringList parts = stored.split(QLatin1Char('|'));
    parts.removeLast(); // text after the last separator is no entry
    return parts;
}

// Adds at most one finding per value; a list stops at its first bad entry.
void checkValue(const ExchangeFields::TField& field, const TKeyLine& key, const QString& relative, TFindings& findings)
{
    using K = ExchangeFields::TKind;
    const QString name = QLatin1Char('"') + key.Key + QLatin1Char('"');
    switch (field.Kind) {
    case K::Integer:
    case K::Bool: {
        int value = 0;
        try {
            value = TConfigFile::TextToInteger(TConfigFile::Unescape(key.Value));
        } catch (const EConvertError&) {
            findings.Add(relative, key.Line, TKind::Value,
                         QStringLiteral("Der Wert %1 von %2 ist keine ganze Zahl; das Programm kann ihn nicht lesen.")
                             .arg(quoted(key.Value), name));
            return;
        }
        // A Bool only has to be an integer; Min and Max apply to Integer alone.
        if (field.Kind == K::Integer && (value < field.Min || value > field.Max))
            findings.Add(relative, key.Line, TKind::Value,
                         QStringLiteral("Der Wert %1 von %2 liegt nicht zwischen %3 und %4.")
                             .arg(value)
                             .arg(name)
                             .arg(field.Min)
                             .arg(field.Max));
        return;
    }
    case K::Date: {
        const QString text = TConfigFile::Unescape(key.Value);
        // An empty date is accepted. For other texts it only matters whether TextToDate throws;
        // the date itself is not used.
        if (text.isEmpty())
            return;
        try {
            TConfigFile::TextToDate(text);
        } catch (const EConvertError&) {
            findings.Add(relative, key.Line, TKind::Value,
                         QStringLiteral("Der Wert %1 von %2 ist kein Datum; das Programm kann ihn nicht lesen.")
                             .arg(quoted(key.Value), name));
        }
        return;
    }
    case K::List:
    case K::Flags3:
    case K::Flags6:
    case K::Ids: {
        const bool flagged = field.Kind == K::Flags3 || field.Kind == K::Flags6;
        for (const QString& entry : listEntries(key.Value)) {
            // In lists with flags the caption ends at the first semicolon, and only the caption is
            // tested as an escape word.
            const QString caption = flagged ? entry.section(QLatin1Char(';'), 0, 0) : entry;
            if (TConfigFile::IsEscapeWord(caption)) {
                findings.Add(relative, key.Line, TKind::EscapeWord,
                             QStringLiteral("Die Liste %1 enthält den Eintrag \"%2\": diese Zeichenfolge steht in den "
                                            "Dateien für einen Zeilenumbruch, und so liest das Programm sie auch; die "
                                            "Einträge um ihn verschmelzen.")
                                 .arg(name, caption));
                return;
            }
            bool number = true;
            if (field.Kind == K::Ids)
                entry.toInt(&number);
            if (!number) {
                findings.Add(relative, key.Line, TKind::Value,
                             QStringLiteral("Die Liste %1 enthält %2, das keine Nummer ist.").arg(name, quoted(entry)));
                return;
            }
        }
        return;
    }
    case K::Text:
        if (key.Value.contains(EscapedCR) || key.Value.contains(EscapedLF))
            findings.Add(relative, key.Line, TKind::EscapeWord,
                         QStringLiteral(
                             "Der einzeilige Wert %1 enthält die Zeichenfolge eines Zeilenumbruchs "
                             "(\"|chr:#13|\" oder \"|chr:#10|\"); das Programm liest dort einen Zeilenumbruch.")
                             .arg(name));
        return;
    // A Memo may hold the escaped line breaks that are reported for Text.
    case K::Memo:
        return;
    }
}

// Goes through Sections only, as the program does not read repeated ones, and passes over sections
// and keys the schema does not know. The keys in the tables must be in lower case, because only
// the key from the file is folded.
void checkValues(const TConfigLines& lines, const TConfigCheck& check, TFindings& findings)
{
    if (!check.Schema)
        return;
    for (const TSectionLines& section : lines.Sections) {
        const ExchangeFields::TTable* table = check.Schema(section.Name);
        if (!table)
            continue;
        for (const TKeyLine& key : section.Keys) {
            const QString folded = LowerAZ(key.Key);
            for (const ExchangeFields::TField& field : *table) {
                if (folded == QLatin1String(field.Key)) {
                    checkValue(field, key, check.Relative, findings);
                    break;
                }
            }
        }
    }
}

// ---- lines ----

// A file of another kind would give a finding for nearly every line; the first ones say enough,
// and for binary data (control characters) fewer still.
constexpr int MaxStructureFindings = 20;
constexpr int MaxBinaryStructureFindings = 3;

// Splits the lines as the program reads them and reports those it would not read. A header opens a
// section, an empty line closes it, a key counts only inside a section, and of repeated sections
// or keys the first one counts. Read is true from the start, because the file could be read,
// whatever its lines look like.
TConfigLines parseLines(const QStringList& items, const TConfigCheck& check, TFindings& findings)
{
    TConfigLines lines;
    lines.Read = true;
    const QString& relative = check.Relative;
    const bool binary = std::any_of(items.cbegin(), items.cend(), [](const QString& line) {
        return std::any_of(line.cbegin(), line.cend(), isControl);
    });
    const int maxStructure = binary ? MaxBinaryStructureFindings : MaxStructureFindings;
    int structure = 0;
    // Counts on past the limit without adding a finding. With the limit 20, 25 such lines give 20
    // findings and a last one that speaks of 5 more.
    const auto structural = [&](int line, const QString& text) {
        if (++structure <= maxStructure)
            findings.Add(relative, line, TKind::Structure, text);
    };
    // If the marker is missing, the first line is parsed like the others. A file without lines
    // gets no finding about the marker.
    int start = 0;
    if (!items.isEmpty()) {
        if (items.first() == TConfigFile::Marker)
            start = 1;
        else
            findings.Add(relative, 1, TKind::Marker,
                         QStringLiteral("Die erste Zeile ist nicht die Kennung der Dateien des Programms: die Datei "
                                        "wurde nicht von ihm geschrieben, ist beschädigt oder mit einem anderen "
                                        "Schlüssel verschlüsselt."));
    }
    bool controlSeen = false;
    QHash<QString, int> headers; // folded name -> line of its first header
    // Null outside a section. It points into Sections or Repeated, where an append may move the
    // elements, so it is set anew after each append.
    TSectionLines* current = nullptr;
    QHash<QString, int> keysOfCurrent;
    for (int i = start; i < items.size(); ++i) {
        const QString& text = items.at(i);
        const int line = i + 1;
        if (!controlSeen && std::any_of(text.cbegin(), text.cend(), isControl)) {
            controlSeen = true;
            findings.Add(relative, line, TKind::Encoding,
                         QStringLiteral("Die Zeile enthält Steuerzeichen, die in keinem Text des Programms stehen "
                                        "(Binärdaten?)."));
        }
        if (text.isEmpty()) {
            current = nullptr;
            continue;
        }
        if (isHeader(text)) {
            const QString name = text.mid(1, text.size() - 2);
            // The new section is opened all the same, so the keys that follow are checked under
            // their own header.
            if (current)
                structural(line,
                           QStringLiteral("Vor dem Abschnitt %1 fehlt die Leerzeile: bis zur nächsten Leerzeile liest "
                                          "das Programm seine Schlüssel auch als die des Abschnitts %2.")
                               .arg(quoted(text), quoted(QLatin1Char('[') + current->Name + QLatin1Char(']'))));
            const QString folded = LowerAZ(name);
            TSectionLines section{name, line, {}};
            // A repeated section is kept with its line and keys in Repeated. In a file with
            // NumberedSections, one whose name starts with a digit gives no finding here, since
            // the caller reports repeated numbers itself.
            if (headers.contains(folded)) {
                lines.Repeated.append(section);
                current = &lines.Repeated.last();
                if (!check.NumberedSections || name.isEmpty() || !name.at(0).isDigit())
                    structural(line,
                               QStringLiteral("Den Abschnitt %1 gibt es schon in Zeile %2; das Programm liest nur den "
                                              "ersten.")
                                   .arg(quoted(text))
                                   .arg(headers.value(folded)));
            } else {
                headers.insert(folded, line);
                lines.Sections.append(section);
                current = &lines.Sections.last();
            }
            keysOfCurrent.clear();
            continue;
        }
        const int equals = text.indexOf(QLatin1Char('='));
        // indexOf gives 0 for a line that starts with "=" and -1 for one without it. Neither
        // closes the current section.
        if (equals <= 0) {
            structural(line, equals == 0
                                 ? QStringLiteral("Der Zeile fehlt der Schlüssel vor dem \"=\"; das Programm liest "
                                                  "sie nicht.")
                                 : QStringLiteral("Die Zeile ist weder Abschnitt noch Schlüssel; das Programm "
                                                  "liest sie nicht."));
            continue;
        }
        const QString key = text.left(equals);
        if (!current) {
            structural(line, QStringLiteral("Der Schlüssel %1 steht in keinem Abschnitt (nach einer Leerzeile); das "
                                            "Programm liest ihn nicht.")
                                 .arg(quoted(key)));
            continue;
        }
        const QString folded = LowerAZ(key);
        // The later key is not stored, so Key() returns the one the program reads.
        if (keysOfCurrent.contains(folded)) {
            structural(line, QStringLiteral("Den Schlüssel %1 gibt es in diesem Abschnitt schon in Zeile %2; das "
                                            "Programm liest nur den ersten.")
                                 .arg(quoted(key))
                                 .arg(keysOfCurrent.value(folded)));
            continue;
        }
        keysOfCurrent.insert(folded, line);
        // The first "=" divides the line: "a=b=c" has the key "a" and the value "b=c". Blanks on
        // either side are kept.
        current->Keys.append({key, text.mid(equals + 1), line});
    }
    if (structure > maxStructure)
        findings.Add(relative, 0, TKind::Structure,
                     QStringLiteral("Dazu %1 weitere Zeilen, die das Programm so nicht liest; die Datei ist wohl keine "
                                    "seiner Dateien.")
                         .arg(structure - maxStructure));
    return lines;
}

} // namespace

// Null if the section has no such key. The pointer leads into Keys and lasts only as long as the
// section stays unchanged.
const TKeyLine* TSectionLines::Key(const QString& key) const
{
    const QString folded = LowerAZ(key);
    for (const TKeyLine& k : Keys) {
        if (LowerAZ(k.Key) == folded)
            return &k;
    }
    return nullptr;
}

// Searches Sections and not Repeated, so the result is the section the program reads, or null.
const TSectionLines* TConfigLines::Section(const QString& name) const
{
    const QString folded = LowerAZ(name);
    for (const TSectionLines& s : Sections) {
        if (LowerAZ(s.Name) == folded)
            return &s;
    }
    return nullptr;
}

// Each refusal adds one finding. The caller has to rule out a missing path first, as it would be
// reported here as no ordinary file.
bool MayOpen(const QString& path, const QString& relative, TFindings& findings)
{
    const QFileInfo info(path);
    // The link comes first, because isFile and size describe its target.
    if (info.isSymLink()) {
        findings.Add(relative, 0, TKind::Link,
                     QStringLiteral("Die Datei ist eine Verknüpfung nach \"%1\"; die Prüfung folgt ihr nicht.")
                         .arg(info.symLinkTarget()));
        return false;
    }
    // Opening a pipe could block until something writes to it, so only ordinary files go on.
    if (!info.isFile()) {
        findings.Add(relative, 0, TKind::Unreadable,
                     info.isDir() ? QStringLiteral("An der Stelle der Datei steht ein Ordner.")
                                  : QStringLiteral("Das ist keine gewöhnliche Datei (Gerät, Pipe oder Socket)."));
        return false;
    }
    if (info.size() > MaxCheckedSize) {
        findings.Add(relative, 0, TKind::Unreadable,
                     QStringLiteral("Die Datei ist %1 MB groß, mehr als jede Datei eines Datenordners; sie wird nicht "
                                    "geprüft.")
                         .arg(info.size() / (qint64(1024) * 1024)));
        return false;
    }
    return true;
}

TConfigLines CheckConfigFile(const TConfigCheck& check, TFindings& findings)
{
    const QFileInfo info(check.Path);
    // A missing file gives no finding and leaves Read false; the caller decides whether that
    // matters. A link without a target goes on to MayOpen, which reports it.
    if (!info.exists() && !info.isSymLink())
        return TConfigLines();
    if (!MayOpen(check.Path, check.Relative, findings))
        return TConfigLines();
    {
        // This pass looks at the bytes on disk, which are no longer visible in the text from the
        // store. The block closes the file before TConfigFile opens it.
        QFile file(check.Path);
        if (!file.open(QIODevice::ReadOnly)) {
            findings.Add(check.Relative, 0, TKind::Unreadable,
                         QStringLiteral("Die Datei kann nicht gelesen werden: %1").arg(file.errorString()));
            return TConfigLines();
        }
        // Bounds this read even if the file has grown since MayOpen took its size.
        const QByteArray bytes = file.read(MaxCheckedSize + 1);
        const TRawText raw = checkRaw(bytes);
        // Bad bytes do not end the check: the lines are still parsed, with replacement characters
        // in their place.
        if (raw.BadLine)
            findings.Add(check.Relative, raw.BadLine, TKind::Encoding,
                         QStringLiteral("Die Zeile enthält %1; das Programm liest dort Ersatzzeichen.").arg(raw.Why));
        if (!raw.Ended)
            findings.Add(check.Relative, 0, TKind::Structure,
                         QStringLiteral("Die letzte Zeile endet ohne Zeilenumbruch: die Datei ist vielleicht "
                                        "abgeschnitten."));
    }
    QStringList items;
    try {
        items = TConfigFile::ForReading(check.Path, check.Mode).Items();
    } catch (const EVelloxError& e) {
        findings.Add(check.Relative, 0, TKind::Unreadable, e.Message());
        // The findings about the bytes remain, and Read stays false to show that there are no
        // lines to compare.
        return TConfigLines();
    }
    TConfigLines lines = parseLines(items, check, findings);
    checkValues(lines, check, findings);
    return lines;
}

} // namespace FolderCheck
