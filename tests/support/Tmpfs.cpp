/*
 * Gives tests a small file system that they can fill up or turn read-only. The constructor mounts
 * a tmpfs over a temporary folder, the destructor detaches it, and fillUpTo leaves a chosen amount
 * of room in a folder's file system.
 */
#include "support/Tmpfs.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

TTmpfs::TTmpfs(const QString& options)
{
    if (::geteuid() != 0 || !FDir.isValid())
        return;
    FMounted = ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, options.toLatin1().constData())
               == 0;
}

TTmpfs::~TTmpfs()
{
    if (FMounted)
        ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
}

bool TTmpfs::RemountReadOnly()
{
    return ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool fillUpTo(const QString& folder, qint64 freeBytes)
{
    const QByteArray filler = QFile::encodeName(folder + QStringLiteral("/filler"));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const QByteArray page(4096, 'f');
    qint64 written = 0;
    for (;;) {
        const ssize_t n = ::write(fd, page.constData(), size_t(page.size()));
        if (n <= 0)
            break;
        written += n;
    }
    // Cutting the tail frees room: after 262144 written bytes, a freeBytes of 8192 leaves a filler
    // of 253952. Asking for more than was written empties it.
    const bool ok = ::ftruncate(fd, qMax<qint64>(0, written - freeBytes)) == 0;
    ::close(fd);
    return ok;
}
