#include "backup/FileTree.h"

#include "backup/ZipThreads.h"
#include "platform/PendingEvents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

namespace FileTree {

namespace {

constexpr std::size_t ParallelRemoveFrom = 256;

// Gives the owner all rights on the folder `name` of `parent` (a folder without write permission
// keeps its entries; the folder is ours to delete) and opens it, never through a link.
int openFolderToEmpty(int parent, const char* name)
{
    struct stat st {};
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
        return -1;
    if ((st.st_mode & S_IRWXU) != S_IRWXU)
        ::fchmodat(parent, name, (st.st_mode & 07777) | S_IRWXU, 0);
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Lists what is in the folder open as `fd` (which it closes), below `path`: its files (and links)
// into `files`, its folders, each before what it holds, into `folders`. False when a folder
// cannot be read.
bool collect(int fd, const std::string& path, std::vector<std::string>* files, std::vector<std::string>* folders)
{
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    std::vector<std::string> subfolders;
    while (const dirent* item = ::readdir(dir)) {
        const char* name = item->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        bool isFolder = item->d_type == DT_DIR;
        if (item->d_type == DT_UNKNOWN) {
            struct stat st {};
            isFolder = ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (isFolder)
            subfolders.emplace_back(name);
        else
            files->push_back(path + '/' + name);
    }
    for (const std::string& name : subfolders) {
        PendingEvents::Process();
        std::string folder = path + '/'; // not a reference into `folders`, which grows
        folder += name;
        folders->push_back(folder);
        const int sub = openFolderToEmpty(::dirfd(dir), name.c_str());
        ok = (sub >= 0 && collect(sub, folder, files, folders)) && ok;
    }
    ::closedir(dir);
    return ok;
}

} // namespace

bool RemoveTree(const QString& path)
{
    PendingEvents::Process();
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(name.constData()) == 0 || errno == ENOENT;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    const int fd = openFolderToEmpty(AT_FDCWD, name.constData());
    bool ok = fd >= 0 && collect(fd, name.toStdString(), &files, &folders);
    // Removing a file waits for the file system most of the time; the old content of a restored
    // data folder has thousands, and threads wait together.
    std::atomic<bool> left{false};
    const auto remove = [&](int i, int) {
        if (::unlink(files[std::size_t(i)].c_str()) != 0 && errno != ENOENT)
            left = true;
    };
    if (files.size() >= ParallelRemoveFrom) {
        ZipThreads::ForEach(int(files.size()), ZipThreads::Available(), remove, [] { PendingEvents::Process(); });
    } else {
        for (std::size_t i = 0; i < files.size(); ++i) {
            PendingEvents::Process();
            remove(int(i), 0);
        }
    }
    ok = ok && !left;
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        ok = (::rmdir(folder->c_str()) == 0 || errno == ENOENT) && ok;
    return ::rmdir(name.constData()) == 0 && ok;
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
