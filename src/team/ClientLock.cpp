#include "team/ClientLock.h"

#include "storage/DataFolder.h"
#include "storage/ZelClasses.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace Team {

namespace {

const QString LockSection = QStringLiteral("LOCK");
// A lock file is a few hundred bytes; a larger one is not read.
constexpr qint64 MaxLockBytes = qint64(64) * 1024;
constexpr int MaxAttempts = 5;

QString randomLetters(int count)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    for (int i = 0; i < count; ++i)
        text += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof(letters) - 1))]);
    return text;
}

QDateTime utcOf(const QString& text)
{
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    return moment.isValid() ? moment.toUTC() : QDateTime();
}

QString utcText(const QDateTime& moment)
{
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

// A name from a file of another machine as the texts show it: one line, not too long.
QString shown(const QString& name)
{
    QString text;
    for (const QChar c : name.left(64))
        text += c.isPrint() ? c : QLatin1Char(' ');
    text = text.simplified();
    return text.isEmpty() ? QStringLiteral("unbekannt") : text;
}

QString timeText(const QDateTime& utc)
{
    if (!utc.isValid())
        return QStringLiteral("unbekannt");
    const QDateTime local = utc.toLocalTime();
    return local.date() == QDate::currentDate() ? local.toString(QStringLiteral("hh:mm"))
                                                : local.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

bool processAlive(qint64 pid)
{
    if (pid <= 0 || pid > 0x3FFFFFFF)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool sameHolder(const TLockHolder& a, const TLockHolder& b)
{
    return a.Readable == b.Readable && a.Token == b.Token && a.Heartbeat == b.Heartbeat;
}

} // namespace

QString MachineName()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("unbekannt") : name;
}

std::optional<TLockHolder> ReadLock(const QString& lockFile)
{
    const QFileInfo info(lockFile);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    TLockHolder holder;
    holder.Heartbeat = info.lastModified().toUTC();
    holder.Since = holder.Heartbeat;
    if (!info.isFile() || info.size() > MaxLockBytes)
        return holder;
    try {
        const TConfigFile file = TConfigFile::ForReading(lockFile, TStoreContext().Mode(false));
        const auto read = [&file](const char* key) {
            return file.ReadString(LockSection, QString::fromLatin1(key), QString());
        };
        const QString token = read("token");
        const QDateTime heartbeat = utcOf(read("heartbeat"));
        if (token.isEmpty() || !heartbeat.isValid())
            return holder;
        holder.Readable = true;
        holder.Token = token;
        holder.User = read("user");
        holder.Host = read("host");
        holder.Pid = read("pid").toLongLong();
        holder.Heartbeat = heartbeat;
        const QDateTime since = utcOf(read("since"));
        holder.Since = since.isValid() ? since : heartbeat;
    } catch (const EVelloxError&) {
        // gone or unreadable between the look and the read: a lock of nobody known
    }
    return holder;
}

bool IsStale(const TLockHolder& holder, const QDateTime& nowUtc, const TTeamSettings& settings, const QString& thisHost)
{
    if (holder.Readable && holder.Pid > 0 && holder.Host.compare(thisHost, Qt::CaseInsensitive) == 0
        && holder.Pid != QCoreApplication::applicationPid() && !processAlive(holder.Pid))
        return true;
    // A heartbeat from the future (a clock ahead of ours) counts as fresh.
    return holder.Heartbeat.isValid() && holder.Heartbeat.msecsTo(nowUtc) > settings.StaleMs;
}

QString HolderText(const TLockHolder& holder)
{
    return QStringLiteral("%1 auf %2 (seit %3)").arg(shown(holder.User), shown(holder.Host), timeText(holder.Since));
}

QString ReadOnlyText(const TLockHolder& holder)
{
    return QStringLiteral("Mandant wird seit %1 von %2 auf %3 bearbeitet – nur Lesen")
        .arg(timeText(holder.Since), shown(holder.User), shown(holder.Host));
}

QString ReleasedText(const TLockHolder& holder)
{
    return QStringLiteral("%1 auf %2 hat den Mandanten freigegeben – nur Lesen, bis Sie ihn übernehmen")
        .arg(shown(holder.User), shown(holder.Host));
}

QString StaleText(const TLockHolder& holder)
{
    return QStringLiteral("Die Sperre von %1 auf %2 ist verwaist (letztes Lebenszeichen %3) – nur Lesen, bis Sie "
                          "den Mandanten übernehmen")
        .arg(shown(holder.User), shown(holder.Host), timeText(holder.Heartbeat));
}

QString TakenOverNote(const TLockHolder& previous)
{
    return QStringLiteral("Die Sperre von %1 auf %2 war verwaist (letztes Lebenszeichen %3) und wurde übernommen. "
                          "Was dort nicht gespeichert war, fehlt.")
        .arg(shown(previous.User), shown(previous.Host), timeText(previous.Heartbeat));
}

// ---- the lock ----

TClientLock::TClientLock(QObject* parent)
    : QObject(parent)
    , FToken(randomLetters(24))
{
    FBeatTimer.setInterval(FSettings.HeartbeatMs);
    FWatchTimer.setInterval(FSettings.WatchMs);
    connect(&FBeatTimer, &QTimer::timeout, this, &TClientLock::Beat);
    connect(&FWatchTimer, &QTimer::timeout, this, &TClientLock::Watch);
}

TClientLock::~TClientLock()
{
    Release();
}

void TClientLock::SetSettings(const TTeamSettings& settings)
{
    FSettings = settings;
    FBeatTimer.setInterval(settings.HeartbeatMs);
    FWatchTimer.setInterval(settings.WatchMs);
}

QString TClientLock::LockFile() const
{
    return FFolder.isEmpty() ? QString() : DataFolder::Join(FFolder, DataFolder::LockFile);
}

QString TClientLock::thisHost() const
{
    return FSettings.Host.isEmpty() ? MachineName() : FSettings.Host;
}

QByteArray TClientLock::content(const QDateTime& heartbeat) const
{
    const QStringList lines{
        TConfigFile::Marker,
        QString(),
        QLatin1Char('[') + LockSection + QLatin1Char(']'),
        QStringLiteral("user=") + TConfigFile::Escape(FUser),
        QStringLiteral("host=") + TConfigFile::Escape(thisHost()),
        QStringLiteral("pid=") + QString::number(QCoreApplication::applicationPid()),
        QStringLiteral("token=") + FToken,
        QStringLiteral("since=") + utcText(FSince),
        QStringLiteral("heartbeat=") + utcText(heartbeat),
        QString(),
    };
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

TClientLock::TCreate TClientLock::create()
{
    const QString lockFile = LockFile();
    // A link in the lock's place is another's lock (the exclusive create never follows it).
    if (QFileInfo(lockFile).isSymLink())
        return TCreate::Exists;
    try {
        // No lock is made through a folder link that leads out of the data folder.
        AtomicFile::ResolveTarget(lockFile, FGuard);
    } catch (const EWriteError&) {
        return TCreate::Failed;
    }
    // Exclusive: of two that try at once, one gets the file, the other EEXIST (also on NFS and SMB).
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? TCreate::Exists : TCreate::Failed;
    FSince = QDateTime::currentDateTimeUtc();
    const QByteArray bytes = content(FSince);
    qint64 done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(QFile::encodeName(lockFile).constData());
        return TCreate::Failed;
    }
    return TCreate::Created;
}

bool TClientLock::takeAway(const TLockHolder& stale)
{
    // The stale file moves to a name of its own first: of two that take over at once only one
    // moves it, and what was moved is checked to be the stale lock, not a fresh one of a third.
    const QByteArray lockFile = QFile::encodeName(LockFile());
    const QString aside = LockFile() + QLatin1Char('.') + randomLetters(6);
    const QByteArray asideName = QFile::encodeName(aside);
    if (::rename(lockFile.constData(), asideName.constData()) != 0)
        return false;
    const std::optional<TLockHolder> moved = ReadLock(aside);
    if (moved && sameHolder(*moved, stale)) {
        ::unlink(asideName.constData());
        return true;
    }
    // A fresh lock was moved: it goes back, unless a new one took its place meanwhile.
    if (::link(asideName.constData(), lockFile.constData()) == 0 || errno == EEXIST)
        ::unlink(asideName.constData());
    else
        ::rename(asideName.constData(), lockFile.constData());
    return false;
}

void TClientLock::setState(TState state)
{
    FState = state;
    FBeatTimer.stop();
    FWatchTimer.stop();
    if (state == lsOwn)
        FBeatTimer.start();
    else if (state == lsOther || state == lsReleased || state == lsStale)
        FWatchTimer.start();
}

TClientLock::TState TClientLock::Acquire(const QString& folder, const QString& user, const TWriteGuard& guard)
{
    const QString cleaned = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (cleaned != FFolder)
        Release();
    FFolder = cleaned;
    FUser = FSettings.User.isEmpty() ? user : FSettings.User;
    // The lock is no data: the faults a test puts into the data's writes are not for it.
    FGuard = guard;
    FGuard.Faults.reset();
    FTakenOver.reset();
    if (!FSettings.Locking) {
        setState(lsUnlocked);
        return FState;
    }
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        switch (create()) {
        case TCreate::Created:
            setState(lsOwn);
            return FState;
        case TCreate::Failed:
            setState(lsUnlocked);
            return FState;
        case TCreate::Exists:
            break;
        }
        const std::optional<TLockHolder> holder = ReadLock(LockFile());
        if (!holder)
            continue; // let go meanwhile
        if (holder->Readable && holder->Token == FToken) {
            // Still this one's (a client folder renamed with its lock in it).
            FSince = holder->Since;
            setState(lsOwn);
            Beat();
            return FState;
        }
        if (!IsStale(*holder, QDateTime::currentDateTimeUtc(), FSettings, thisHost())) {
            FHolder = *holder;
            setState(lsOther);
            return FState;
        }
        if (takeAway(*holder))
            FTakenOver = holder;
    }
    // Others keep taking it: read only for now, watched like any other's lock.
    const std::optional<TLockHolder> holder = ReadLock(LockFile());
    FHolder = holder.value_or(TLockHolder());
    setState(holder ? lsOther : lsReleased);
    return FState;
}

void TClientLock::Release()
{
    FBeatTimer.stop();
    FWatchTimer.stop();
    if (FState == lsOwn) {
        const std::optional<TLockHolder> holder = ReadLock(LockFile());
        if (holder && holder->Readable && holder->Token == FToken)
            ::unlink(QFile::encodeName(LockFile()).constData());
    }
    FState = lsNone;
    FFolder.clear();
    FHolder = TLockHolder();
    FTakenOver.reset();
}

void TClientLock::Beat()
{
    if (FState != lsOwn)
        return;
    const std::optional<TLockHolder> holder = ReadLock(LockFile());
    if (!holder) {
        // Gone (the folder was restored or removed): taken again where the folder still is.
        if (QFileInfo(FFolder).isDir() && create() == TCreate::Created)
            return;
        if (const std::optional<TLockHolder> other = ReadLock(LockFile())) {
            FHolder = *other;
            setState(lsOther);
            emit Changed();
        }
        return;
    }
    if (!holder->Readable || holder->Token != FToken) {
        // Taken over while this one's heartbeat could not reach the file.
        FHolder = *holder;
        setState(lsOther);
        emit Changed();
        return;
    }
    try {
        AtomicFile::Write(LockFile(), content(QDateTime::currentDateTimeUtc()), FGuard);
    } catch (const EVelloxError&) {
        // The next beat tries again; the others see the old heartbeat meanwhile.
    }
}

void TClientLock::Watch()
{
    if (FState != lsOther && FState != lsReleased && FState != lsStale)
        return;
    const std::optional<TLockHolder> holder = ReadLock(LockFile());
    TState next = lsReleased;
    if (holder)
        next = IsStale(*holder, QDateTime::currentDateTimeUtc(), FSettings, thisHost()) ? lsStale : lsOther;
    const bool otherHolder = holder && !sameHolder(*holder, FHolder);
    const bool newHolder = holder && (holder->Token != FHolder.Token || holder->Readable != FHolder.Readable);
    if (holder)
        FHolder = *holder;
    if (next != FState || newHolder) {
        FState = next;
        emit Changed();
    } else if (otherHolder) {
        FHolder = *holder; // only a new heartbeat
    }
}

// ---- one save at a time ----

TWriteMutex::TWriteMutex(const QString& clientFolder, int staleMs, int waitMs)
    : FPath(DataFolder::Join(clientFolder, DataFolder::LockFile + QStringLiteral(".write")))
{
    const QByteArray name = QFile::encodeName(FPath);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < waitMs) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            FHeld = true;
            return;
        }
        if (errno != EEXIST)
            return;
        const QFileInfo info(FPath);
        if (info.exists() && info.lastModified().msecsTo(QDateTime::currentDateTime()) > staleMs)
            ::unlink(name.constData());
        QThread::usleep(2000);
    }
}

TWriteMutex::~TWriteMutex()
{
    if (FHeld)
        ::unlink(QFile::encodeName(FPath).constData());
}

// ---- every client of a data folder ----

TFolderLocks::TFolderLocks(const QString& dataFolder, const QString& user, const TTeamSettings& settings,
                           const TWriteGuard& guard, const QString& ownClient)
{
    for (const QString& client : DataFolder::EnumerateClients(dataFolder)) {
        if (client == ownClient)
            continue;
        auto lock = std::make_unique<TClientLock>();
        lock->SetSettings(settings);
        const TClientLock::TState state = lock->Acquire(DataFolder::Join(dataFolder, client), user, guard);
        if (state == TClientLock::lsOther)
            FOthers << QStringLiteral("\"%1\": %2").arg(client, HolderText(lock->Holder()));
        FLocks.push_back(std::move(lock));
    }
}

TFolderLocks::~TFolderLocks() = default;

QString RestoreRefusedMessage(const QStringList& heldByOthers)
{
    return QStringLiteral("Die Wiederherstellung ist nicht möglich, solange andere Benutzer Mandanten dieses "
                          "Datenordners bearbeiten:\r\r")
           + heldByOthers.join(QLatin1Char('\r'))
           + QStringLiteral(
               "\r\rBitten Sie diese Benutzer, Vellox zu beenden oder einen anderen Datenordner zu öffnen, "
               "und versuchen Sie es dann erneut. Es wurde nichts verändert.");
}

QString BackupNote(const QStringList& heldByOthers)
{
    if (heldByOthers.isEmpty())
        return QString();
    return QStringLiteral("\r\rDiese Mandanten wurden während der Sicherung von anderen Benutzern bearbeitet; "
                          "gesichert ist ihr zuletzt gespeicherter Stand:\r")
           + heldByOthers.join(QLatin1Char('\r'));
}

} // namespace Team
