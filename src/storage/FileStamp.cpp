#include "storage/FileStamp.h"

#include "storage/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// Whether a file changed in between, not a defence against forgery: the library's fast hash
// (hardware CRC-32C where the processor has it), with the size beside it. A save of a large
// index pays microseconds for it, not the milliseconds of a cryptographic hash.
QByteArray hashOf(const QByteArray& bytes)
{
    const uint hash = qHashBits(bytes.constData(), size_t(bytes.size()), 0x5bd1e995u);
    QByteArray text(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        text[i] = char((hash >> (8 * i)) & 0xff);
    return text;
}

} // namespace

TFileStamp TFileStamp::Missing()
{
    return TFileStamp();
}

TFileStamp TFileStamp::Of(const QByteArray& bytes, const QDateTime& modified)
{
    TFileStamp stamp;
    stamp.Exists = true;
    stamp.Size = bytes.size();
    stamp.Modified = modified;
    stamp.Hash = hashOf(bytes);
    return stamp;
}

TFileStamp TFileStamp::OfFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Missing();
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                             .arg(path, info.isFile() ? file.errorString() : QStringLiteral("kein Dateiinhalt lesbar")),
                         path);
    }
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(path, file.errorString()),
                         path);
    }
    return Of(bytes, modified);
}

TFileStamp TFileStamp::OfMetadata(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Missing();
    TFileStamp stamp;
    stamp.Exists = true;
    stamp.Size = info.size();
    stamp.Modified = info.lastModified();
    return stamp;
}

bool TFileStamp::SameMetadata(const TFileStamp& other) const
{
    return Exists == other.Exists && (!Exists || (Size == other.Size && Modified == other.Modified));
}

bool TFileStamp::SameContent(const TFileStamp& other) const
{
    if (Exists != other.Exists)
        return false;
    return !Exists || (Size == other.Size && Hash == other.Hash);
}
