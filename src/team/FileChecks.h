#pragma once

#include "storage/Errors.h"
#include "storage/FileStamp.h"
#include "storage/StoreContext.h"

#include <QHash>
#include <QString>

// No silent overwrite: what the session and its editors read of the files, and the checks every
// writer of a config file runs against it (IFileChecks, through the session's store).
namespace Team {

// A save found its file changed by another program since it was read; nothing was written.
class EFileChanged final : public EFileError
{
public:
    using EFileError::EFileError;
};

// The message of a refused save: the file, and who changed it when its stamp tells.
QString ChangedMessage(const QString& path, const QString& author, const QDateTime& edited);

// How a file noted as read is guarded.
enum class TReadUse {
    // An editor or dialog shows what it read: its save is refused when the file changed since.
    Refuse,
    // The views show it and the saves merge into it (the activity indexes): a save goes on, and
    // the session learns that it has to read the file anew. Told by size and modification time,
    // so that noting a large index costs no second reading of it.
    Watch,
};

class TReadRecord final : public IFileChecks
{
public:
    // `key`: the scrambling key, to read who changed a file for the message.
    explicit TReadRecord(const TScrambleKey& key = TScrambleKey());

    void SetScrambleKey(const TScrambleKey& key) { FKey = key; }

    // Takes the stamp of `path` as it is now, before the caller reads it. Noted twice, it needs
    // two Forget() calls to go.
    void Note(const QString& path, TReadUse use);
    void Forget(const QString& path);
    void Clear();
    bool IsNoted(const QString& path) const;

    // Whether a writer found the watched `path` changed by another program since it was noted
    // (or since the session last wrote it); the call resets it.
    bool TakeWatchedChange(const QString& path);
    // The file of the last refused save; empty when there was none. The call resets it.
    QString TakeConflict();

    // IFileChecks
    void Loaded(const QString& path, const TFileStamp& loaded) override;
    void Replacing(const QString& path, const TFileStamp& loaded) override;
    void Written(const QString& path, const TFileStamp& written) override;

private:
    struct TNoted {
        TFileStamp Stamp;
        TReadUse Use = TReadUse::Refuse;
        int Count = 0;
        bool ChangedElsewhere = false;
    };
    static QString keyOf(const QString& path);
    [[noreturn]] void refuse(const QString& path);

    TScrambleKey FKey;
    QHash<QString, TNoted> FNoted;
    QString FConflict;
};

// Notes `path` as read (TReadRecord::Note) when `store` checks its writes; nothing otherwise.
void NoteRead(const TStoreContext& store, const QString& path, TReadUse use = TReadUse::Refuse);
void ForgetRead(const TStoreContext& store, const QString& path);

// A file noted as read for as long as a dialog that shows it lives.
class TNotedRead final
{
public:
    TNotedRead(const TStoreContext& store, const QString& path);
    ~TNotedRead();
    TNotedRead(const TNotedRead&) = delete;
    TNotedRead& operator=(const TNotedRead&) = delete;

private:
    const TStoreContext FStore;
    const QString FPath;
};

} // namespace Team
