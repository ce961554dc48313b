#pragma once

#include <QString>
#include <QVector>

#include <ctime>

// Folder operations of the restore that never follow a symbolic link.
namespace FileTree {

// Deletes a file, a link (the link itself) or a folder with everything in it; read-only files
// and folders go too. Returns false when something was left.
bool RemoveTree(const QString& path);

// True when both paths lie on the same file system, so that a rename between them moves
// without copying.
bool SameFileSystem(const QString& first, const QString& second);

// One entry of a folder as the folder lists it, without following a link (lstat).
struct TEntry {
    enum TKind { kFile, kFolder, kLink, kOther };
    QString Name;
    TKind Kind = kOther;
    bool LeadsToFolder = false; // a link whose target is a folder
    qint64 Size = 0;
    time_t Modified = 0;
    quint32 Mode = 0; // permission bits
};

// The entries of `folder` but "." and "..", sorted by name ignoring case as the folder views
// sort them; one system call per entry. False when the folder cannot be read.
bool List(const QString& folder, QVector<TEntry>* entries);

} // namespace FileTree
