#pragma once

#include <QString>

// Folder operations of the restore that never follow a symbolic link.
namespace FileTree {

// Deletes a file, a link (the link itself) or a folder with everything in it; read-only files
// and folders go too. Returns false when something was left.
bool RemoveTree(const QString& path);

// True when both paths lie on the same file system, so that a rename between them moves
// without copying.
bool SameFileSystem(const QString& first, const QString& second);

} // namespace FileTree
