/*
 * Reads the JPEG files a package embeds and numbers them from 1, answering a path asked for again
 * with the picture already held.
 */
#include "export/PackagePictures.h"

#include <QFile>
#include <QFileInfo>

const TPackagePicture* TPackagePictures::Add(const QString& path, const QString& pattern)
{
    for (const TPackagePicture& picture : FPictures) {
        if (picture.Path == path)
            return &picture;
    }
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > MaxBytes || !file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.read(MaxBytes + 1);
    if (bytes.size() > MaxBytes || !bytes.startsWith("\xFF\xD8"))
        return nullptr;
    TPackagePicture picture;
    picture.Number = int(FPictures.size()) + 1;
    picture.Path = path;
    picture.Part = pattern.arg(picture.Number);
    picture.Name = QFileInfo(path).fileName();
    picture.Bytes = bytes;
    // A deque leaves its elements in place when one is appended, so pointers returned earlier stay
    // valid.
    FPictures.push_back(picture);
    return &FPictures.back();
}
