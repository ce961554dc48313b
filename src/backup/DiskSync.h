#pragma once

#include <QString>

// Makes written bytes durable before the program reports success or deletes the old copy.
namespace DiskSync {

// Flushes one file, or the entries of one folder (renames and new names in it), to the disk.
bool SyncPath(const QString& path);
// Flushes every file system buffer of the file system that holds `path`.
bool SyncFileSystem(const QString& path);

} // namespace DiskSync
