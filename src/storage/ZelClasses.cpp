#include "storage/ZelClasses.h"

#include "platform/PendingEvents.h"
#include "platform/SettingsStore.h"
#include "storage/AtomicFile.h"
#include "storage/Common.h"
#include "storage/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <exception>
#include <optional>

const QString TConfigFile::Marker = QStringLiteral("{1BD8BB2F-3A47-4B3C-8D7E-5DF04D8B17E8}");
// The pause belongs to the Windows step of resetting a file's attributes before it is replaced;
// here that step is a change of its mode, which takes effect at once.
#ifdef Q_OS_WIN
int TConfigFile::OverwritePauseMs = 250;
#else
int TConfigFile::OverwritePauseMs = 0;
#endif

namespace {

constexpr int EventsEveryLines = 25;
constexpr int EventsEveryChars = 100;
const QString EscapedCR = QStringLiteral("|chr:#13|");
const QString EscapedLF = QStringLiteral("|chr:#10|");

qint64 gSaveFaultAfterBytes = -1;
int gSaveFaultSkip = 0;
std::optional<quint16> gScrambleKey;
// A configured key that was refused: files scrambled with it are still read.
std::optional<quint16> gRefusedKey;
QString gScrambleKeyProblem;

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

bool isHeader(QStringView line)
{
    return line.size() >= 2 && line.front() == QLatin1Char('[') && line.back() == QLatin1Char(']');
}

// Whether `escaped`, the stored form of `value`, reads back as `value`: not so when the value
// itself holds one of the file's line-break escapes.
bool storableAs(const QString& value, const QString& escaped)
{
    return !escaped.contains(QLatin1String("|chr:#1")) || TConfigFile::Unescape(escaped) == value;
}

// The key of a line is the text before its first "="; a line without "=" has none.
bool keyMatches(QStringView line, const QString& key)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq > 0 && equalsAZ(line.left(eq), key);
}

void eventsAt(int walked)
{
    if (walked % EventsEveryLines == 0)
        PendingEvents::Process();
}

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

TConfigFile::TConfigFile(const QString& fileName, bool encrypted)
    : FFileName(fileName)
    , FEncrypted(encrypted)
    , FUncaughtAtCreate(std::uncaught_exceptions())
{
    load();
}

TConfigFile::TConfigFile(const QString& fileName, bool encrypted, TReader)
    : TConfigFile(fileName, encrypted)
{
    FReader = true;
    FAutoSave = false;
}

TConfigFile TConfigFile::ForReading(const QString& fileName, bool encrypted)
{
    return TConfigFile(fileName, encrypted, TReader{});
}

TConfigFile::~TConfigFile() noexcept(false)
{
    // An exception on its way through the caller means the operation failed: keep the old file.
    if (FAutoSave && std::uncaught_exceptions() == FUncaughtAtCreate)
        Save();
}

// ---- reading the file ----

void TConfigFile::load()
{
    const QFileInfo info(FFileName);
    if (!info.exists()) {
        FEncoding = TEncoding::Utf8; // new files keep every character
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
        throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                             .arg(FFileName, file.errorString()),
                         FFileName);
    }

    FLines.Read(data);
    FEncoding = FLines.Encoding();

    if (!FLines.IsEmpty()) {
        const QString first = lineAt(0).toString();
        std::optional<quint16> key = ScrambleKey();
        if (EnDecodeStrEx(first, *key) != Marker)
            key = gRefusedKey && EnDecodeStrEx(first, *gRefusedKey) == Marker ? gRefusedKey : std::nullopt;
        if (key)
            FLines.Unscramble(*key);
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
        *value = Unescape(text.mid(text.indexOf(QLatin1Char('=')) + 1).toString());
    }
    return true;
}

QString TConfigFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    QString value;
    return lookup(section, key, &value) ? value : def;
}

int TConfigFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    QString value;
    if (!lookup(section, key, &value))
        return def;
    bool ok = false;
    const int result = value.toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(value));
    return result;
}

bool TConfigFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

QDateTime TConfigFile::ReadDate(const QString& section, const QString& key, const QDateTime& def) const
{
    QString value;
    return lookup(section, key, &value) ? TextToDate(value) : def;
}

QString TConfigFile::ReadBase64(const QString& section, const QString& key, const QString& def) const
{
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
                values[k] = Unescape(line.mid(line.indexOf(QLatin1Char('=')) + 1).toString());
            }
        }
    }
    return values;
}

bool TConfigFile::SectionExists(const QString& section) const
{
    return findHeader(section) >= 0;
}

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
    if (FEncrypted)
        key = ScrambleKey();

    const auto fail = [this](const QString& reason) {
        throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2").arg(FFileName, reason),
                         FFileName);
    };

    // Refuses a file that leads out of the data folder through a link, before anything changes.
    const QString target = AtomicFile::ResolveTarget(FFileName);
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()))
        fail(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden").arg(info.absolutePath()));
    if (info.exists()) {
        if (!info.isFile())
            fail(QStringLiteral("Der Pfad ist keine Datei"));
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (OverwritePauseMs > 0)
            QThread::msleep(static_cast<unsigned long>(OverwritePauseMs));
    }

    if (gSaveFaultAfterBytes >= 0) {
        if (gSaveFaultSkip > 0) {
            --gSaveFaultSkip;
        } else {
            AtomicFile::InjectFault(gSaveFaultAfterBytes);
            gSaveFaultAfterBytes = -1;
        }
    }
    // The bytes go out in pieces as they are made: those of a large file that changed in a few
    // lines are mostly the bytes it was read with.
    AtomicFile::TWriter writer(FFileName);
    if (!FLines.IsEmpty()) {
        FLines.Write(&FEncoding, &key,
                     [&writer](const char* data, int size) { writer.Append(QByteArray::fromRawData(data, size)); });
    }
    writer.Commit();
}

void TConfigFile::SetSaveFaultAfterBytes(qint64 bytes, int savesToSkip)
{
    gSaveFaultAfterBytes = bytes;
    gSaveFaultSkip = savesToSkip;
}

// ---- text forms ----

QString TConfigFile::EnDecodeStrEx(const QString& text, quint16 key)
{
    QString result = text;
    QChar* data = result.data();
    for (int i = 0, n = result.size(); i < n; ++i) {
        if ((i + 1) % EventsEveryChars == 0)
            PendingEvents::Process();
        data[i] = QChar(ushort(data[i].unicode() ^ key));
    }
    return result;
}

quint16 TConfigFile::ScrambleKey()
{
    if (!gScrambleKey) {
        gScrambleKey = DefaultScrambleKey;
        gRefusedKey.reset();
        gScrambleKeyProblem.clear();
        const QVariant stored = SettingsStore::Read(SettingsStore::Store::Vellox, QStringLiteral("ScrambleKey"));
        if (stored.isValid()) {
            bool ok = false;
            const uint value = stored.toUInt(&ok);
            if (ok && IsValidScrambleKey(value)) {
                gScrambleKey = quint16(value);
            } else {
                if (ok && value > 0 && value <= 0xFFFF)
                    gRefusedKey = quint16(value);
                gScrambleKeyProblem =
                    QStringLiteral("Der Schlüssel \"ScrambleKey\" in den Einstellungen (%1) ist ungültig: mit ihm "
                                   "würden beim Verschlüsseln Zeichen verfälscht oder Zeilen getrennt. Es gilt der "
                                   "Standardwert %2. Dateien, die mit dem eingestellten Schlüssel verschlüsselt sind, "
                                   "werden weiterhin gelesen und beim nächsten Speichern mit dem Standardwert "
                                   "geschrieben.")
                        .arg(stored.toString())
                        .arg(DefaultScrambleKey);
            }
        }
    }
    return *gScrambleKey;
}

bool TConfigFile::IsValidScrambleKey(uint key)
{
    if (key == 0 || key > 0x03FF)
        return false; // higher bits turn characters into halves of surrogate pairs and back
    // No letter of the code page may turn into a line break; the few characters that still do
    // (control characters, or letters beyond U+00FF for keys above 0xFF) make their file be
    // written plain.
    for (const uint lineBreak : {0x0Au, 0x0Du}) {
        const uint source = lineBreak ^ key;
        if ((source >= 0x20 && source <= 0x7E) || (source >= 0xA0 && source <= 0xFF))
            return false;
    }
    return true;
}

QString TConfigFile::ScrambleKeyProblem()
{
    ScrambleKey();
    return gScrambleKeyProblem;
}

void TConfigFile::ResetScrambleKey()
{
    gScrambleKey.reset();
    gRefusedKey.reset();
    gScrambleKeyProblem.clear();
}

QString TConfigFile::Escape(const QString& value)
{
    QString text = value;
    text.replace(QLatin1Char('\r'), EscapedCR);
    text.replace(QLatin1Char('\n'), EscapedLF);
    return text;
}

QString TConfigFile::Unescape(const QString& stored)
{
    if (!stored.contains(QLatin1String("|chr:#1")))
        return stored;
    QString text = stored;
    text.replace(EscapedCR, QStringLiteral("\r"));
    text.replace(EscapedLF, QStringLiteral("\n"));
    return text;
}

bool TConfigFile::IsStorable(const QString& value)
{
    return storableAs(value, Escape(value));
}

bool TConfigFile::IsEscapeWord(const QString& text)
{
    return text == EscapedCR.mid(1, EscapedCR.size() - 2) || text == EscapedLF.mid(1, EscapedLF.size() - 2);
}

QString TConfigFile::EscapeWordRefusal()
{
    return QStringLiteral(" ist nicht zulässig! Diese Zeichenfolge steht in den Dateien des Programms für einen "
                          "Zeilenumbruch.");
}

QString TConfigFile::DateToText(const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    // German form whatever the machine's locale; the time is left out at exactly midnight.
    if (value.time() == QTime(0, 0))
        return value.toString(QStringLiteral("dd.MM.yyyy"));
    return value.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QDateTime TConfigFile::TextToDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(\d{1,2})\.(\d{1,2})\.(\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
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
