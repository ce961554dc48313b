/*
 * Deletes folder trees and compares file systems, which a restore needs to clean up its working
 * folder and to know beforehand that its renames can work.
 */
#include "backup/FileTree.h"

#include "platform/PendingEvents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace FileTree {

bool RemoveTree(const QString& path)
{
    PendingEvents::Process();
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) {
        if (QFile::remove(path))
            return true;
        // A path that is already gone counts as removed. The link test is needed because exists()
        // follows a link and reports a dangling one as absent.
        return !info.isSymLink() && !info.exists();
    }
    // A folder without write permission keeps its entries; the folder is ours to delete.
    QFile::setPermissions(path, info.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                    | QFileDevice::ExeOwner);
    bool ok = true;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // The recursive call stands before "&& ok", so the other entries are still deleted after one
    // has failed.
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

} // namespace FileTree
