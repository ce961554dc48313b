#pragma once

#include <QByteArray>
#include <QList>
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
// drive letter ("C:x"), or with a ".." step; "\" counts as a delimiter like "/". Refuses names
// with control characters (a NUL included), which no file of the program has and which make a
// name look other than it is. Empty and "." steps are dropped. `rawName` is the name's bytes as
// the archive stores them, where known (RawNames): libzip shows a NUL byte as a blank and other
// control bytes as the glyphs of code page 437, so only they tell.
TEntryPath Resolve(const QString& name, const QByteArray& rawName = QByteArray());

// The entry names as the archive's central directory stores them, in its order (libzip's
// indexes); empty when the directory cannot be found that way, then the decoded names decide.
QList<QByteArray> RawNames(const QString& archivePath);

} // namespace EntryNames
