#pragma once

#include "storage/AtomicFile.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

// Who works in a client: a lock file in the client's folder (DataFolder::LockFile) that names
// the user, the machine, the process and the moment it was taken, with a heartbeat its holder
// renews. Process ids tell nothing across machines, so the heartbeat decides whether a lock is
// still held: one that has not been renewed for longer than the stale time is taken over.
namespace Team {

struct TTeamSettings {
    // Off only in tests of saves that run at once without locks.
    bool Locking = true;
    int HeartbeatMs = 30000;
    int StaleMs = 120000;
    // How often a client opened for reading looks whether its lock was let go.
    int WatchMs = 10000;
    // Who the lock names; empty: the session's user, this machine's name.
    QString User;
    QString Host;
};

QString MachineName();

struct TLockHolder {
    QString User;
    QString Host;
    QString Token;
    qint64 Pid = 0;
    QDateTime Since;     // UTC
    QDateTime Heartbeat; // UTC
    // False for a file that holds no lock of the program (damaged, being written): it names nobody
    // and dates from its modification time.
    bool Readable = false;
};

// The lock of `lockFile`; none when there is no file.
std::optional<TLockHolder> ReadLock(const QString& lockFile);
// Stale: no heartbeat for longer than the stale time, or (on this machine) its process is gone.
bool IsStale(const TLockHolder& holder, const QDateTime& nowUtc, const TTeamSettings& settings,
             const QString& thisHost);

// "Mandant wird seit hh:mm von <Benutzer> auf <Rechner> bearbeitet – nur Lesen"
QString ReadOnlyText(const TLockHolder& holder);
// The holder is gone; the client is still shown for reading.
QString ReleasedText(const TLockHolder& holder);
QString StaleText(const TLockHolder& holder);
// A stale lock was taken over at loading.
QString TakenOverNote(const TLockHolder& previous);
// The holder as the texts name it: "<Benutzer> auf <Rechner> (seit hh:mm)".
QString HolderText(const TLockHolder& holder);

class TClientLock final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TClientLock)

public:
    enum TState {
        lsNone,     // no client
        lsUnlocked, // no lock can be written there (a read-only folder): the client works as without locks
        lsOwn,      // this process holds the lock
        lsOther,    // someone else works in the client
        lsReleased, // the other has let go; the lock is free to take
        lsStale,    // the other's heartbeat stopped; the lock may be taken over
    };

    explicit TClientLock(QObject* parent = nullptr);
    ~TClientLock() override;

    void SetSettings(const TTeamSettings& settings);
    const TTeamSettings& Settings() const { return FSettings; }

    // Takes the lock of the client folder `folder` for `user` (a lock it holds already is kept).
    // A stale lock is taken over (TakenOver() names its holder). Renews its heartbeat while it
    // holds the lock, and watches the other's lock while it does not.
    TState Acquire(const QString& folder, const QString& user, const TWriteGuard& guard);
    // Removes the lock file when it is still this one's; stops watching.
    void Release();

    TState State() const { return FState; }
    bool Writable() const { return FState == lsOwn || FState == lsUnlocked; }
    const TLockHolder& Holder() const { return FHolder; }
    const std::optional<TLockHolder>& TakenOver() const { return FTakenOver; }
    const QString& Folder() const { return FFolder; }
    QString LockFile() const;

    // What the timers run (tests call them directly): renew the heartbeat, or look at the
    // other's lock. Both emit Changed when the state or the holder changed.
    void Beat();
    void Watch();

signals:
    void Changed();

private:
    enum class TCreate { Created, Exists, Failed };
    TCreate create();
    bool takeAway(const TLockHolder& stale);
    QByteArray content(const QDateTime& heartbeat) const;
    QString thisHost() const;
    void setState(TState state);

    TTeamSettings FSettings;
    const QString FToken;
    QString FFolder;
    QString FUser;
    TWriteGuard FGuard;
    QDateTime FSince;
    TState FState = lsNone;
    TLockHolder FHolder;
    std::optional<TLockHolder> FTakenOver;
    QTimer FBeatTimer;
    QTimer FWatchTimer;
};

// The locks of every client of a data folder, taken for a backup or a restore and let go when
// this object goes. `ownClient` (the session's, already locked) is left alone.
class TFolderLocks final
{
public:
    TFolderLocks(const QString& dataFolder, const QString& user, const TTeamSettings& settings,
                 const TWriteGuard& guard, const QString& ownClient);
    ~TFolderLocks();
    TFolderLocks(const TFolderLocks&) = delete;
    TFolderLocks& operator=(const TFolderLocks&) = delete;

    // The clients someone else works in: "\"<Mandant>\": <Benutzer> auf <Rechner> (seit hh:mm)".
    const QStringList& HeldByOthers() const { return FOthers; }

private:
    std::vector<std::unique_ptr<TClientLock>> FLocks;
    QStringList FOthers;
};

// Saves that merge into a client's index one after the other while nobody holds the client's
// lock (its file cannot be made, or locks are off): a short exclusive file beside the lock
// (".vellox.lock.write") for the time of one save. One left by a save that never ended counts
// as gone after `staleMs`.
class TWriteMutex final
{
public:
    explicit TWriteMutex(const QString& clientFolder, int staleMs = 10000, int waitMs = 30000);
    ~TWriteMutex();
    TWriteMutex(const TWriteMutex&) = delete;
    TWriteMutex& operator=(const TWriteMutex&) = delete;

    // False when it could not be had in time (the save then relies on the checks alone).
    bool Held() const { return FHeld; }

private:
    QString FPath;
    bool FHeld = false;
};

// Restore refuses while others work in the data folder; the message names them.
QString RestoreRefusedMessage(const QStringList& heldByOthers);
// Added to the message of a backup taken while others worked in clients.
QString BackupNote(const QStringList& heldByOthers);

} // namespace Team
