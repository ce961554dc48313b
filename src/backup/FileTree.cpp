#include "backup/FileTree.h"

#include "platform/PendingEvents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace FileTree {

bool RemoveTree(const QString& path)
{
    PendingEvents::Process();
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) {
        if (QFile::remove(path))
            return true;
        return !info.isSymLink() && !info.exists();
    }
    // A folder without write permission keeps its entries; the folder is ours to delete.
    QFile::setPermissions(path, info.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                    | QFileDevice::ExeOwner);
    bool ok = true;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries)
        ok = RemoveTree(entry.filePath()) && ok;
    return QDir().rmdir(path) && ok;
}

bool SameFileSystem(const QString& first, const QString& second)
{
    struct stat a {};
    struct stat b {};
    return ::stat(QFile::encodeName(first).constData(), &a) == 0
        && ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev;
}

bool List(const QString& folder, QVector<TEntry>* entries)
{
    entries->clear();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent* item = ::readdir(dir)) {
        const char* name = item->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        struct stat st {};
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since the folder was read
        TEntry entry;
        entry.Name = QFile::decodeName(name);
        entry.Size = qint64(st.st_size);
        entry.Modified = st.st_mtime;
        entry.Mode = quint32(st.st_mode & 07777);
        if (S_ISREG(st.st_mode)) {
            entry.Kind = TEntry::kFile;
        } else if (S_ISDIR(st.st_mode)) {
            entry.Kind = TEntry::kFolder;
        } else if (S_ISLNK(st.st_mode)) {
            entry.Kind = TEntry::kLink;
            struct stat target {};
            entry.LeadsToFolder = ::fstatat(fd, name, &target, 0) == 0 && S_ISDIR(target.st_mode);
        }
        entries->append(entry);
    }
    ::closedir(dir);
    // As QDir::Name | QDir::IgnoreCase sorts; the exact name decides between names that differ in
    // case only, so that the order does not depend on the order of the folder.
    std::sort(entries->begin(), entries->end(), [](const TEntry& a, const TEntry& b) {
        const int folded = a.Name.compare(b.Name, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.Name < b.Name;
    });
    return true;
}

} // namespace FileTree
