#pragma once

#include <QByteArray>
#include <QString>

#include <deque>

// A picture of a Word or OpenDocument package: the JPEG file it was read from and its part.
struct TPackagePicture {
    int Number = 0;
    QString Path;
    QString Part; // "word/media/image1.jpeg", "Pictures/image1.jpg"
    QString Name; // the file's own name
    QByteArray Bytes;
};

// The pictures a package embeds, each file read once.
class TPackagePictures final
{
public:
    // Larger files are no risk picture of this program and stay out.
    static constexpr qint64 MaxBytes = qint64(16) * 1024 * 1024;

    // The picture of `path` as the part `pattern` ("%1" its number); null when the file cannot be
    // read, is too large or is no JPEG: the document then goes without it.
    const TPackagePicture* Add(const QString& path, const QString& pattern);
    const std::deque<TPackagePicture>& All() const { return FPictures; }

private:
    std::deque<TPackagePicture> FPictures;
};
