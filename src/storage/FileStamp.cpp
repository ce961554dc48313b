#include "storage/FileStamp.h"

#include "storage/Errors.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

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
    stamp.Hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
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
    TFileStamp stamp;
    stamp.Exists = true;
    stamp.Modified = file.fileTime(QFileDevice::FileModificationTime);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError) {
        throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(path, file.errorString()),
                         path);
    }
    stamp.Size = file.pos();
    stamp.Hash = hash.result();
    return stamp;
}

bool TFileStamp::SameContent(const TFileStamp& other) const
{
    if (Exists != other.Exists)
        return false;
    return !Exists || (Size == other.Size && Hash == other.Hash);
}
