#pragma once

#include "storage/Errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

// A seam for the tests of failed writes (tests/support/FullDisk.h); the program itself has none.
class IWriteFaults
{
public:
    virtual ~IWriteFaults() = default;
    // A config file is about to be written (TConfigFile::Save).
    virtual void ConfigSaveStarting() = 0;
    // A write starts: the number of bytes after which it is to fail as on a full disk; -1 when
    // it is not to fail.
    virtual qint64 WriteStarting() = 0;
};

// What every write respects: the folder whose content no write may leave through a link (the
// data folder; empty for none) and, in tests, faults. The session holds the guard of its data
// folder and hands it to the writers with the paths (TStoreContext, TClientFolder).
struct TWriteGuard {
    QString Folder; // absolute
    std::shared_ptr<IWriteFaults> Faults;

    static TWriteGuard Inside(const QString& folder);
};

// A write that did not reach the disk. Message() names the file and says why in German;
// Reason() is the why alone (with the system's own text), for callers that word the rest
// themselves.
class EWriteError : public EFileError
{
public:
    EWriteError(const QString& message, const QString& fileName, const QString& reason)
        : EFileError(message, fileName)
        , FReason(reason)
    {
    }
    const QString& Reason() const { return FReason; }

private:
    QString FReason;
};

// Every file the program writes goes through here: the bytes go into a temporary file beside
// the target (the target's name + "." + six letters or digits), every write and the flush to
// disk are checked, and only then is the temporary file renamed over the target. A full disk,
// a read-only folder or a killed process therefore never leaves half a file: a write either
// reports success with the bytes on disk, or the old file stays byte for byte as it was.
namespace AtomicFile {

// Replaces the content of `fileName` by `bytes`. The folder must exist. An existing target
// keeps its permissions; a target that is a link is written where the link leads (see
// ResolveTarget). Throws EWriteError; the temporary file is gone then.
void Write(const QString& fileName, const QByteArray& bytes, const TWriteGuard& guard);
// The same; `beforeReplace` runs when the new content is on disk beside the target, right before
// it takes the target's place, and may refuse by throwing (the target then stays as it was).
void Write(const QString& fileName, const QByteArray& bytes, const TWriteGuard& guard,
           const std::function<void()>& beforeReplace);

// A write in pieces (a report built block by block, a download): Append() as often as needed,
// then Commit(). The target stays untouched until Commit() has succeeded; released without it,
// the temporary file is removed. Throws EWriteError like Write().
class TWriter
{
public:
    TWriter(const QString& fileName, const TWriteGuard& guard);
    ~TWriter();
    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;

    void Append(const QByteArray& bytes);
    void Commit();

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

// Copies `source` over `target` the same way, in pieces, so that large files need no memory.
void Copy(const QString& source, const QString& target, const TWriteGuard& guard);

// Where a write of `fileName` lands: the file itself, or where it leads when it is a link.
// Throws EWriteError when `fileName` lies in the guarded folder but the place it resolves to
// (through a linked folder or a linked file) does not.
QString ResolveTarget(const QString& fileName, const TWriteGuard& guard);
// Whether `fileName` lies in the guarded folder but resolves to a place outside it.
bool LeadsOutside(const QString& fileName, const TWriteGuard& guard);

// True when `name` is the name of a temporary file of this helper (also of an interrupted
// write of earlier versions, and libzip's "<name>.XXXXXX.part" of an archive) for a file of the
// program's own kinds (.ini, .rtf, .jpg, reports, exports, archives and the client locks);
// then `targetName` is the name of the file it was meant to replace.
bool IsTemporaryName(const QString& name, QString* targetName = nullptr);

// Removes what interrupted writes left in `folder` and its subfolders (links are not
// followed): temporary files whose target exists beside them, and those of a PDF in a folder
// "REPORTS" also without it (an unfinished conversion), that were last changed before `before`;
// an unfinished backup archive also without its file, once unchanged for ten minutes before it.
// Returns the paths removed.
QStringList RemoveLeftovers(const QString& folder, const QDateTime& before);

// German texts of the failures, also for callers that check before writing.
QString DiskFullReason(const QString& systemText);
QString ReadOnlyFolderReason(const QString& folder, const QString& systemText);
QString OutsideReason(const QString& resolved, const QString& folder);
QString SaveFailedMessage(const QString& fileName, const QString& reason);

} // namespace AtomicFile
