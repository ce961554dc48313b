/*
 * Judges whether the name of an archive entry stays below the folder it is extracted to, and reads
 * the stored name bytes that help to judge it. Resolve works on text alone; RawNames finds the
 * central directory from the end of the file and walks it header by header. No state is shared,
 * and whatever does not fit gives a default result: a path not marked safe, or an empty list.
 */
#include "backup/EntryNames.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace EntryNames {
namespace {

bool hasDriveLetter(const QString& step)
{
    // The limit to ASCII matters because QChar::isLetter also accepts letters such as "ä".
    return step.size() >= 2 && step.at(1) == QLatin1Char(':') && step.at(0).unicode() < 128 && step.at(0).isLetter();
}

bool isControl(uint code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// Little-endian numbers of the zip format.
quint64 number(const QByteArray& bytes, int at, int size)
{
    quint64 value = 0;
    // From the highest byte down: the bytes 34 12 give 0x12 first, then 0x1234. Callers check
    // beforehand that the bytes are there.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | uchar(bytes.at(at + i));
    return value;
}

QByteArray readAt(QFile& file, qint64 offset, qint64 size)
{
    if (offset < 0 || size < 0 || offset + size > file.size() || !file.seek(offset))
        return QByteArray();
    return file.read(size);
}

// A directory larger than this is no backup of ours; libzip decides alone then.
constexpr qint64 MaxDirectoryBytes = qint64(256) * 1024 * 1024;

} // namespace

TEntryPath Resolve(const QString& name, const QByteArray& rawName)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return {};
    // In the raw bytes only values below 0x80 count: "Ä" is C3 84 in UTF-8, and its second byte
    // would pass for a control character.
    if (std::any_of(path.cbegin(), path.cend(), [](QChar c) { return isControl(c.unicode()); })
        || std::any_of(rawName.cbegin(), rawName.cend(), [](char c) { return isControl(uchar(c)) && uchar(c) < 0x80; }))
        return {};
    QStringList kept;
    for (const QString& step : path.split(QLatin1Char('/'))) {
        if (step.isEmpty() || step == QLatin1String("."))
            continue;
        // Refused even where the path would stay inside, as in "a/../b"; a drive letter is refused
        // in later steps too.
        if (step == QLatin1String("..") || hasDriveLetter(step))
            return {};
        kept.append(step);
    }
    return {true, kept.join(QLatin1Char('/'))};
}

QList<QByteArray> RawNames(const QString& archivePath)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 22)
        return {};
    // The end record lies within the last 64 KiB (its comment) and 22 bytes.
    const qint64 tailSize = qMin<qint64>(file.size(), 65535 + 22);
    const QByteArray tail = readAt(file, file.size() - tailSize, tailSize);
    const int end = tail.lastIndexOf("PK\x05\x06");
    if (end < 0 || end + 22 > tail.size())
        return {};
    quint64 count = number(tail, end + 10, 2);
    quint64 size = number(tail, end + 12, 4);
    quint64 offset = number(tail, end + 16, 4);
    if (count == 0xFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF) {
        // Zip64: the locator stands right before the end record and points at the larger one.
        if (end < 20 || tail.mid(end - 20, 4) != "PK\x06\x07")
            return {};
        const QByteArray record = readAt(file, qint64(number(tail, end - 20 + 8, 8)), 56);
        if (record.size() != 56 || !record.startsWith("PK\x06\x06"))
            return {};
        count = number(record, 32, 8);
        size = number(record, 40, 8);
        offset = number(record, 48, 8);
    }
    // A directory header takes at least 46 bytes, so 100 bytes hold two entries at most. The size
    // limit also keeps the conversions to int below exact.
    if (size > quint64(MaxDirectoryBytes) || count > size / 46)
        return {};
    const QByteArray directory = readAt(file, qint64(offset), qint64(size));
    if (directory.size() != int(size))
        return {};
    QList<QByteArray> names;
    int at = 0;
    for (quint64 i = 0; i < count; ++i) {
        if (at + 46 > directory.size() || directory.mid(at, 4) != "PK\x01\x02")
            return {};
        const int nameLength = int(number(directory, at + 28, 2));
        const int extraLength = int(number(directory, at + 30, 2));
        const int commentLength = int(number(directory, at + 32, 2));
        if (at + 46 + nameLength > directory.size())
            return {};
        names.append(directory.mid(at + 46, nameLength));
        // A name of 5 bytes without extra field or comment puts the next header 51 bytes on.
        at += 46 + nameLength + extraLength + commentLength;
    }
    return names;
}

} // namespace EntryNames
