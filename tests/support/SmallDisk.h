#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

// A small tmpfs for the length of one test, for writes onto a full or read-only disk. Only root
// may mount one; Mounted() is false otherwise and the test skips.
class TSmallDisk
{
public:
    // `size` as mount takes it: "1m", "512k".
    explicit TSmallDisk(const QString& size)
    {
        if (::geteuid() != 0 || !FDir.isValid())
            return;
        const QByteArray options = "size=" + size.toLatin1() + ",mode=0755";
        FMounted = ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~TSmallDisk()
    {
        if (FMounted)
            ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool Mounted() const { return FMounted; }
    QString FilePath(const QString& name) const { return FDir.filePath(name); }
    bool RemountReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr)
               == 0;
    }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};
