#include "storage/ZelClasses.h"

#include "platform/PendingEvents.h"
#include "storage/AtomicFile.h"
#include "storage/Common.h"
#include "storage/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QVarLengthArray>

#include <algorithm>
#include <exception>
#include <optional>

const QString TConfigFile::Marker = QStringLiteral("{1BD8BB2F-3A47-4B3C-8D7E-5DF04D8B17E8}");

namespace {

constexpr int EventsEveryLines = 25;
constexpr int EventsEveryChars = 100;
const QString EscapedCR = QStringLiteral("|chr:#13|");
const QString EscapedLF = QStringLiteral("|chr:#10|");

// Folds the letters A to Z only, independent of the locale: "Key" equals "KEY", but "ä" and "Ä"
// stay different. Section lookups fold with LowerAZ instead, as the index needs a folded string as
// its key.
bool equalsAZ(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        ushort x = a[i].unicode();
        ushort y = b[i].unicode();
        if (x >= 'A' && x <= 'Z')
            x += 32;
        if (y >= 'A' && y <= 'Z')
            y += 32;
        if (x != y)
            return false;
    }
    return true;
}

// Nothing is trimmed: "[A] " with a trailing space is no header, while "[]" is one with an empty
// name.
bool isHeader(QStringView line)
{
    return line.size() >= 2 && line.front() == QLatin1Char('[') && line.back() == QLatin1Char(']');
}

// Whether `escaped`, the stored form of `value`, reads back as `value`: not so when the value
// itself holds one of the file's line-break escapes.
bool storableAs(const QString& value, const QString& escaped)
{
    // Both escapes share the prefix tested first, so a text without it skips the conversion back.
    return !escaped.contains(QLatin1String("|chr:#1")) || TConfigFile::Unescape(escaped) == value;
}

// The key of a line is the text before its first "="; a line without "=" has none.
bool keyMatches(QStringView line, const QString& key)
{
    // A line starting with "=" has an empty key and matches nothing. Spaces count as part of the
    // key, so "a =1" does not match "a".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq > 0 && equalsAZ(line.left(eq), key);
}

// Keeps the application responsive during long walks by handling pending events at every 25th
// line.
void eventsAt(int walked)
{
    if (walked % EventsEveryLines == 0)
        PendingEvents::Process();
}

// Breaks the Base64 text of the UTF-8 bytes after every 76 characters, without a break at the end.
// 60 bytes give 80 characters, so lines of 76 and 4. writeValue() later escapes these breaks,
// which keeps the value on one line of the file.
QString base64Lines(const QString& value)
{
    const QByteArray encoded = value.toUtf8().toBase64();
    QString text;
    for (int i = 0; i < encoded.size(); i += 76) {
        if (i > 0)
            text += QLatin1String("\r\n");
        text += QString::fromLatin1(encoded.mid(i, 76));
    }
    return text;
}

} // namespace

TConfigFile::TConfigFile(const QString& fileName, const TFileMode& mode)
    : TConfigFile(fileName, mode, false)
{
}

TConfigFile::TConfigFile(const QString& fileName, const TFileMode& mode, bool reader)
    : FFileName(fileName)
    , FMode(mode)
    , FAutoSave(!reader)
    , FReader(reader)
    , FUncaughtAtCreate(std::uncaught_exceptions())
{
    load();
}

TConfigFile TConfigFile::ForReading(const QString& fileName, const TFileMode& mode)
{
    return TConfigFile(fileName, mode, true);
}

TConfigFile::~TConfigFile() noexcept(false) // NOLINT(bugprone-exception-escape): a failed save must reach the caller
{
    // An exception on its way through the caller means the operation failed: keep the old file.
    if (FAutoSave && std::uncaught_exceptions() == FUncaughtAtCreate)
        Save();
}

// ---- reading the file ----

void TConfigFile::load()
{
    const QFileInfo info(FFileName);
    // A writer asks the store's checks whether the file is still what the session read of it.
    const bool checked = !FReader && FMode.Store.Checks;
    if (!info.exists()) {
        FEncoding = TEncoding::Utf8; // new files keep every character
        if (checked)
            FMode.Store.Checks->Loaded(FFileName, FLoaded);
        return;
    }
    QFile file(FFileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        const QString reason = info.isFile() ? file.errorString() : QStringLiteral("kein Dateiinhalt lesbar");
        throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(FFileName, reason),
                         FFileName);
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw EFileError(
            QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(FFileName, file.errorString()),
            FFileName);
    }

    if (checked) {
        FLoaded = TFileStamp::Of(data, file.fileTime(QFileDevice::FileModificationTime));
        FMode.Store.Checks->Loaded(FFileName, FLoaded);
    }

    FLines.Read(data);
    FEncoding = FLines.Encoding();

    if (!FLines.IsEmpty()) {
        const QString first = lineAt(0).toString();
        // The key that turns the first line into the marker: the configured one, or a refused
        // one that older files may still be scrambled with; none for a plain file.
        const TScrambleKey& keys = FMode.Store.Key;
        quint16 key = 0;
        if (EnDecodeStrEx(first, keys.Key) == Marker)
            key = keys.Key;
        else if (keys.Refused && EnDecodeStrEx(first, *keys.Refused) == Marker)
            key = *keys.Refused;
        if (key != 0)
            FLines.Unscramble(key);
    }
    FIndexValid = false;
}

// ---- the lines ----

int TConfigFile::lineCount() const
{
    return FLines.Count();
}

QStringView TConfigFile::lineAt(int index) const
{
    return FLines.At(index);
}

const QStringList& TConfigFile::Items() const
{
    if (!FItemsValid) {
        FItems = FLines.ToList();
        FItemsValid = true;
    }
    return FItems;
}

// ---- the section index ----

void TConfigFile::rebuildIndex() const
{
    FHeaders.clear();
    for (int i = 0, n = lineCount(); i < n; ++i) {
        eventsAt(i);
        if (FLines.IsHeader(i)) {
            const QString folded = LowerAZ(FLines.Copy(i));
            if (!FHeaders.contains(folded))
                FHeaders.insert(folded, i);
        }
    }
    FIndexValid = true;
}

// Returns the line number of the header, or -1. The brackets are part of the index key, and the
// name is folded as in rebuildIndex().
int TConfigFile::findHeader(const QString& section) const
{
    PendingEvents::Process();
    if (!FIndexValid)
        rebuildIndex();
    QString header;
    header.reserve(section.size() + 2);
    header += QLatin1Char('[');
    header += section;
    header += QLatin1Char(']');
    return FHeaders.value(LowerAZ(std::move(header)), -1);
}

// A section ends at its first empty line or at the end of the file, not at the next header. Lines
// after an empty line are therefore out of reach for lookups. Of duplicate keys the first one is
// found.
int TConfigFile::findKey(int header, const QString& key) const
{
    for (int i = header + 1, walked = 1, n = lineCount(); i < n; ++i, ++walked) {
        eventsAt(walked);
        const QStringView line = lineAt(i);
        if (line.isEmpty())
            return -1;
        if (keyMatches(line, key))
            return i;
    }
    return -1;
}

void TConfigFile::appendLine(const QString& line)
{
    FLines.Append(line);
    FItemsValid = false;
    if (FIndexValid && isHeader(line)) {
        const QString folded = LowerAZ(line);
        if (!FHeaders.contains(folded))
            FHeaders.insert(folded, FLines.Count() - 1);
    }
}

void TConfigFile::insertLine(int index, const QString& line)
{
    if (index == lineCount()) {
        appendLine(line);
        return;
    }
    FLines.Insert(index, line);
    FItemsValid = false;
    if (!FIndexValid)
        return;
    if (isHeader(line)) {
        FIndexValid = false;
        return;
    }
    for (auto it = FHeaders.begin(); it != FHeaders.end(); ++it) {
        if (it.value() >= index)
            ++it.value();
    }
}

void TConfigFile::replaceLine(int index, const QString& line)
{
    if (FLines.IsHeader(index) || isHeader(line))
        FIndexValid = false;
    FLines.Replace(index, line);
    FItemsValid = false;
}

// ---- lookups ----

bool TConfigFile::lookup(const QString& section, const QString& key, QString* value) const
{
    if (section.isEmpty() || key.isEmpty())
        return false;
    const int header = findHeader(section);
    if (header < 0)
        return false;
    const int line = findKey(header, key);
    if (line < 0)
        return false;
    if (value) {
        const QStringView text = lineAt(line);
        *value = Unescape(text.mid(text.indexOf(QLatin1Char('=')) + 1));
    }
    return true;
}

// The default stands in for a missing key only; a key with nothing after "=" returns an empty
// text.
QString TConfigFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    QString value;
    return lookup(section, key, &value) ? value : def;
}

int TConfigFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    QString value;
    return lookup(section, key, &value) ? TextToInteger(value) : def;
}

// Any number except 0 counts as true. A stored word such as "true" throws, as in ReadInteger().
bool TConfigFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

QDateTime TConfigFile::ReadDate(const QString& section, const QString& key, const QDateTime& def) const
{
    QString value;
    // A present text that is no date throws EConvertError; the default is for a missing key.
    return lookup(section, key, &value) ? TextToDate(value) : def;
}

QString TConfigFile::ReadBase64(const QString& section, const QString& key, const QString& def) const
{
    // The default is encoded as well, so stored and default text take the same way back. The line
    // breaks that base64Lines() put in are removed before decoding.
    const QString stored = ReadString(section, key, base64Lines(def));
    QByteArray bytes = stored.toLatin1();
    bytes.replace('\r', QByteArray()).replace('\n', QByteArray());
    return QString::fromUtf8(QByteArray::fromBase64(bytes));
}

QStringList TConfigFile::ReadStrings(const QString& section, const QStringList& keys, const QString& def) const
{
    QStringList values;
    values.reserve(keys.size());
    for (int k = 0; k < keys.size(); ++k)
        values.append(def);
    const int header = section.isEmpty() ? -1 : findHeader(section);
    if (header < 0)
        return values;
    QVector<bool> found(keys.size(), false);
    int missing = 0;
    for (const QString& key : keys)
        missing += key.isEmpty() ? 0 : 1;
    for (int i = header + 1, walked = 1, n = lineCount(); i < n && missing > 0; ++i, ++walked) {
        eventsAt(walked);
        const QStringView line = lineAt(i);
        if (line.isEmpty())
            break;
        for (int k = 0; k < keys.size(); ++k) {
            // The first line of a key counts, as in lookup.
            if (!found.at(k) && !keys.at(k).isEmpty() && keyMatches(line, keys.at(k))) {
                found[k] = true;
                --missing;
                values[k] = Unescape(line.mid(line.indexOf(QLatin1Char('=')) + 1));
            }
        }
    }
    return values;
}

void TConfigFile::ReadSections(const QStringList& keys, const TSectionId& idOf, const TSectionValues& found) const
{
    Q_ASSERT(keys.size() <= 32);
    struct TOpen {
        int Id = -1;
        TSectionViews Values;
        quint32 Present = 0;
    };
    // Sections whose header came since the last empty line: a line belongs to each of them.
    QVarLengthArray<TOpen, 2> open;
    // The numbers of the sections met: a number no file of this size reaches densely (a
    // damaged or hostile file) goes into a set rather than a vector of that size.
    QVector<bool> seen;
    QSet<int> seenFar;
    const int dense = 2 * lineCount() + 16;
    const auto close = [&] {
        for (const TOpen& section : open)
            found(section.Id, section.Values, section.Present);
        open.clear();
    };
    // A key line is told apart by its length and first letter before it is compared whole.
    const auto folded = [](QChar c) {
        return c.unicode() >= 'A' && c.unicode() <= 'Z' ? c.unicode() + 32 : c.unicode();
    };
    QVarLengthArray<int, 32> keyLength;
    QVarLengthArray<ushort, 32> keyFirst;
    for (const QString& key : keys) {
        keyLength.append(key.size());
        keyFirst.append(key.isEmpty() ? 0 : ushort(folded(key.at(0))));
    }
    for (int i = 0, n = lineCount(); i < n; ++i) {
        eventsAt(i);
        const QStringView line = lineAt(i);
        if (line.isEmpty()) {
            close();
            continue;
        }
        if (isHeader(line)) {
            const int id = idOf(line.mid(1, line.size() - 2));
            if (id < 0)
                continue;
            if (id < dense) {
                if (id >= seen.size())
                    seen.resize(qMin(dense, qMax(id + 1, seen.size() * 2)));
                if (seen.at(id))
                    continue; // the first section of a name counts
                seen[id] = true;
            } else {
                if (seenFar.contains(id))
                    continue;
                seenFar.insert(id);
            }
            open.resize(open.size() + 1);
            TOpen& section = open.last();
            section.Id = id;
            // A view is a plain value that resize() leaves as it finds it: empty them.
            section.Values.resize(keys.size());
            std::fill(section.Values.begin(), section.Values.end(), QStringView());
            continue;
        }
        if (open.isEmpty())
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QStringView name = line.left(eq);
        const ushort first = ushort(folded(name.front()));
        for (int k = 0; k < keys.size(); ++k) {
            if (keyLength[k] != eq || keyFirst[k] != first || !equalsAZ(name, keys.at(k)))
                continue;
            const QStringView value = line.mid(eq + 1);
            for (TOpen& section : open) {
                if (!(section.Present & (quint32(1) << k))) {
                    section.Values[k] = value;
                    section.Present |= quint32(1) << k;
                }
            }
            break;
        }
    }
    close();
}

bool TConfigFile::SectionExists(const QString& section) const
{
    return findHeader(section) >= 0;
}

// True also for a key with an empty value.
bool TConfigFile::KeyExists(const QString& section, const QString& key) const
{
    return lookup(section, key, nullptr);
}

void TConfigFile::GetSections(QStringList* list) const
{
    if (!list)
        return;
    list->clear();
    for (int i = 0, n = lineCount(); i < n; ++i) {
        eventsAt(i);
        if (FLines.IsHeader(i)) {
            const QStringView line = lineAt(i);
            list->append(line.mid(1, line.size() - 2).toString());
        }
    }
}

int TConfigFile::GetSectionsCount() const
{
    int count = 0;
    for (int i = 0, n = lineCount(); i < n; ++i) {
        eventsAt(i);
        if (FLines.IsHeader(i))
            ++count;
    }
    return count;
}

QString TConfigFile::GetFirstSection() const
{
    for (int i = 0, n = lineCount(); i < n; ++i) {
        if (FLines.IsHeader(i)) {
            const QStringView line = lineAt(i);
            return line.mid(1, line.size() - 2).toString();
        }
    }
    return QString();
}

// ---- writes ----

void TConfigFile::writeValue(const QString& section, const QString& key, const QString& value)
{
    if (section.isEmpty() || key.isEmpty())
        return;
    const QString escaped = Escape(value);
    // Written as it stands, such a value would come back with a line break nobody typed.
    if (!storableAs(value, escaped))
        throw EVelloxError(QStringLiteral("Der Text für \"%1\" kann nicht in der Datei \"%2\" gespeichert werden: "
                                          "Er enthält die Zeichenfolge \"|chr:#13|\" oder \"|chr:#10|\", mit der "
                                          "die Datei Zeilenumbrüche speichert. Bitte ändern Sie den Text.")
                               .arg(key, FFileName));
    const QString line = key + QLatin1Char('=') + escaped;
    const int header = findHeader(section);
    if (header >= 0) {
        for (int i = header + 1, walked = 1; i < lineCount(); ++i, ++walked) {
            eventsAt(walked);
            const QStringView current = lineAt(i);
            if (current.isEmpty()) {
                replaceLine(i, line);
                insertLine(i + 1, QString());
                return;
            }
            if (keyMatches(current, key)) {
                replaceLine(i, line);
                return;
            }
        }
    } else if (!FLines.IsEmpty() && !lineAt(lineCount() - 1).isEmpty()) {
        // The last section of the file lacks its closing empty line: close it first, or its
        // extent would run on into the new section and a later write of a key it lacks would
        // land in (and overwrite) the new section's key of the same name.
        appendLine(QString());
    }
    appendLine(QLatin1Char('[') + section + QLatin1Char(']'));
    appendLine(line);
    appendLine(QString());
}

void TConfigFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    writeValue(section, key, value);
}

void TConfigFile::WriteInteger(const QString& section, const QString& key, int value)
{
    writeValue(section, key, QString::number(value));
}

void TConfigFile::WriteBool(const QString& section, const QString& key, bool value)
{
    writeValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TConfigFile::WriteDate(const QString& section, const QString& key, const QDateTime& value)
{
    writeValue(section, key, DateToText(value));
}

// The value is stored as wrapped Base64, so no character of it can collide with the line-break
// escapes.
void TConfigFile::WriteBase64(const QString& section, const QString& key, const QString& value)
{
    writeValue(section, key, base64Lines(value));
}

void TConfigFile::DeleteSection(const QString& section)
{
    const int header = findHeader(section);
    if (header < 0)
        return;
    int end = header + 1;
    for (int walked = 1; end < lineCount(); ++end, ++walked) {
        eventsAt(walked);
        if (lineAt(end).startsWith(QLatin1Char('[')))
            break;
    }
    FLines.Remove(header, end - header);
    FItemsValid = false;
    FIndexValid = false;
}

void TConfigFile::DeleteKey(const QString& section, const QString& key)
{
    if (section.isEmpty() || key.isEmpty())
        return;
    const int header = findHeader(section);
    if (header < 0)
        return;
    const int line = findKey(header, key);
    if (line < 0)
        return;
    const bool wasHeader = FLines.IsHeader(line);
    FLines.Remove(line, 1);
    FItemsValid = false;
    if (wasHeader || !FIndexValid) {
        FIndexValid = false;
        return;
    }
    for (auto it = FHeaders.begin(); it != FHeaders.end(); ++it) {
        if (it.value() > line)
            --it.value();
    }
}

// ---- saving ----

void TConfigFile::Save()
{
    if (!FLines.IsEmpty() && lineAt(0) != Marker) {
        insertLine(0, Marker);
        insertLine(1, QString());
    }
    // A character that scrambles to CR or LF would split its line when read back, and the rest
    // of the value and of the section would be lost. Such a file is written plain instead (the
    // lines' writer drops the key): the reader takes it as plain by its marker, and every
    // character stays.
    std::optional<quint16> key;
    if (FMode.Encrypted)
        key = FMode.Store.Key.Key;

    const auto fail = [this](const QString& reason) {
        throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2").arg(FFileName, reason),
                         FFileName);
    };

    // Refuses a file that leads out of the data folder through a link, before anything changes.
    const TWriteGuard& guard = FMode.Store.Guard;
    const QString target = AtomicFile::ResolveTarget(FFileName, guard);
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()))
        fail(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden").arg(info.absolutePath()));
    if (info.exists()) {
        if (!info.isFile())
            fail(QStringLiteral("Der Pfad ist keine Datei"));
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (FMode.Store.OverwritePauseMs > 0)
            QThread::msleep(static_cast<unsigned long>(FMode.Store.OverwritePauseMs));
    }

    if (guard.Faults)
        guard.Faults->ConfigSaveStarting();
    const std::shared_ptr<IFileChecks>& checks = FMode.Store.Checks;
    if (!checks) {
        // The bytes go out in pieces as they are made: those of a large file that changed in a
        // few lines are mostly the bytes it was read with.
        AtomicFile::TWriter writer(FFileName, guard);
        if (!FLines.IsEmpty()) {
            FLines.Write(&FEncoding, &key,
                         [&writer](const char* data, int size) { writer.Append(QByteArray::fromRawData(data, size)); });
        }
        writer.Commit();
        return;
    }
    // Nothing that another program wrote since this object read the file is replaced; the
    // stamp of what was written needs the bytes whole.
    const QByteArray bytes = FLines.IsEmpty() ? QByteArray() : FLines.Write(&FEncoding, &key);
    AtomicFile::Write(FFileName, bytes, guard, [&] { checks->Replacing(FFileName, FLoaded); });
    FLoaded = TFileStamp::Of(bytes, QFileInfo(target).lastModified());
    checks->Written(FFileName, FLoaded);
}

// ---- text forms ----

QString TConfigFile::EnDecodeStrEx(const QString& text, quint16 key)
{
    // XOR with the same key is its own inverse, so this one method scrambles and unscrambles: 0x41
    // with key 0x05 gives 0x44, and 0x44 gives 0x41 again. The caller's text is unchanged, as
    // data() detaches the copy.
    QString result = text;
    QChar* data = result.data();
    for (int i = 0, n = result.size(); i < n; ++i) {
        if ((i + 1) % EventsEveryChars == 0)
            PendingEvents::Process();
        data[i] = QChar(ushort(data[i].unicode() ^ key));
    }
    return result;
}

bool TConfigFile::IsValidScrambleKey(uint key)
{
    // Key 0 would leave the text as it is. Up to 0x03FF the upper six bits of a unit stay
    // unchanged, so 0xD83D remains in the range 0xD800 to 0xDBFF and surrogate pairs stay whole.
    if (key == 0 || key > 0x03FF)
        return false; // higher bits turn characters into halves of surrogate pairs and back
    // No letter of the code page may turn into a line break; the few characters that still do
    // (control characters, or letters beyond U+00FF for keys above 0xFF) make their file be
    // written plain.
    for (const uint lineBreak : {0x0Au, 0x0Du}) {
        // XOR run backwards gives the one character that this key turns into the line break. Key
        // 0x20 gives 0x2A for LF, the "*", and is refused; key 0x05 gives the control characters
        // 0x0F and 0x08 and passes.
        const uint source = lineBreak ^ key;
        if ((source >= 0x20 && source <= 0x7E) || (source >= 0xA0 && source <= 0xFF))
            return false;
    }
    return true;
}

// CR and LF are replaced one by one, so "a\r\nb" becomes "a|chr:#13||chr:#10|b" and the kind of
// line break survives.
QString TConfigFile::Escape(const QString& value)
{
    QString text = value;
    text.replace(QLatin1Char('\r'), EscapedCR);
    text.replace(QLatin1Char('\n'), EscapedLF);
    return text;
}

QString TConfigFile::Unescape(QStringView stored)
{
    // Most values hold no "|" at all, which is quick to tell.
    if (stored.indexOf(QLatin1Char('|')) < 0 || !stored.contains(QLatin1String("|chr:#1")))
        return stored.toString();
    return Unescape(stored.toString());
}

QString TConfigFile::Unescape(const QString& stored)
{
    // Most values hold no escape; the shared prefix of both is enough to return them unchanged.
    if (!stored.contains(QLatin1String("|chr:#1")))
        return stored;
    QString text = stored;
    text.replace(EscapedCR, QStringLiteral("\r"));
    text.replace(EscapedLF, QStringLiteral("\n"));
    return text;
}

// The same test that makes writeValue() throw, for checking a text before it is written.
bool TConfigFile::IsStorable(const QString& value)
{
    return storableAs(value, Escape(value));
}

// Compares with the escapes without their bars, "chr:#13" and "chr:#10". The whole text must
// match, in the same case.
bool TConfigFile::IsEscapeWord(const QString& text)
{
    return text == EscapedCR.mid(1, EscapedCR.size() - 2) || text == EscapedLF.mid(1, EscapedLF.size() - 2);
}

// Starts with a space because the refused text is meant to stand in front of it.
QString TConfigFile::EscapeWordRefusal()
{
    return QStringLiteral(" ist nicht zulässig! Diese Zeichenfolge steht in den Dateien des Programms für einen "
                          "Zeilenumbruch.");
}

QString TConfigFile::DateToText(const QDateTime& value)
{
    // An invalid date is stored as an empty text. Fractions of a second are not written.
    if (!value.isValid())
        return QString();
    // German form whatever the machine's locale; the time is left out at exactly midnight.
    if (value.time() == QTime(0, 0))
        return value.toString(QStringLiteral("dd.MM.yyyy"));
    return value.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

int TConfigFile::TextToInteger(const QString& text)
{
    bool ok = false;
    const int result = text.toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    return result;
}

QDateTime TConfigFile::TextToDate(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,2})\.(\d{1,2})\.(\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (m.hasMatch()) {
        const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        QTime time(0, 0);
        if (m.capturedLength(4) > 0)
            time = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                         m.capturedLength(6) > 0 ? m.captured(6).toInt() : 0);
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    throw EConvertError(QStringLiteral("'%1' ist kein gültiger Wert für Datum und Uhrzeit").arg(text));
}
