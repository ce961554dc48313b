/*
 * Opens a path, flushes that item or its whole file system, and closes it again.
 */
#include "backup/DiskSync.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace DiskSync {
namespace {

int openForSync(const QString& path)
{
    // Reading rights are enough for fsync, and a folder cannot be opened for writing.
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

bool SyncPath(const QString& path)
{
    const int fd = openForSync(path);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool SyncFileSystem(const QString& path)
{
    const int fd = openForSync(path);
    if (fd < 0)
        return false;
#ifdef __linux__
    const bool ok = ::syncfs(fd) == 0;
#else
    ::sync();
    // sync() returns no result, so only a failed open gives false here.
    const bool ok = true;
#endif
    ::close(fd);
    return ok;
}

} // namespace DiskSync
