#pragma once

#include <QString>

// What an archive entry's name may stand for when it is extracted below a folder.
namespace EntryNames {

struct TEntryPath {
    bool Safe = false;
    // Relative to the target folder, "/" between folders, without a trailing "/"; empty for an
    // entry that names the target folder itself ("./").
    QString Path;
};

// Refuses names that would leave the target folder: absolute ("/x", "\x", "\\server\x"), with a
// drive letter ("C:x"), or with a ".." step; "\" counts as a delimiter like "/". Empty and "."
// steps are dropped.
TEntryPath Resolve(const QString& name);

} // namespace EntryNames
