/*
 * Replaces files so that a reader finds either the old content or the whole new one. The bytes go
 * into a temporary file beside the target, are forced to disk and then take the target's name by a
 * rename; Write, TWriter and Copy all work through TTempFile for this. Before that, ResolveTarget
 * follows links and refuses a path that leads out of the guarded folder. If a run is killed before
 * the rename, its temporary file stays behind, and RemoveLeftovers finds it later by its name.
 */
#include "storage/AtomicFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TWriteGuard TWriteGuard::Inside(const QString& folder)
{
    TWriteGuard guard;
    // An empty folder stays empty, which turns the guard off; made absolute, it would become the
    // current directory.
    guard.Folder = folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath();
    return guard;
}

namespace AtomicFile {
namespace {

constexpr qint64 ChunkSize = 1 << 20;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The comparison uses the folder with a slash at its end, so "/data2/a.ini" does not count as
// inside "/data". Both paths must be absolute and written the same way, because this is a plain
// text comparison.
bool isInside(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    if (path == folder)
        return true;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

// The path with every link of its existing part resolved; the part that does not exist yet is
// appended as it stands.
QString canonicalOf(const QString& absolute)
{
    QString existing = absolute;
    QString rest;
    for (;;) {
        const QFileInfo info(existing);
        if (info.exists()) {
            const QString canonical = info.canonicalFilePath();
            if (!canonical.isEmpty())
                return rest.isEmpty() ? canonical : canonical + QLatin1Char('/') + rest;
        }
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return absolute;
        rest = rest.isEmpty() ? existing.mid(slash + 1) : existing.mid(slash + 1) + QLatin1Char('/') + rest;
        existing = existing.left(slash);
    }
}

mode_t creationMode()
{
    static const mode_t mode = [] {
        // The mask can only be read by setting it, so it is set to 0 and put back at once. It
        // belongs to the whole process, which is why this is done a single time and the result
        // kept. A mask of 022 gives 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

// One temporary file beside the target; removed again unless Commit() succeeded.
class TTempFile
{
public:
    // Creates no file yet. FFolder is computed from FTarget, so FTarget must stay declared before
    // it. Open() is a separate step because a destructor runs only for a fully built object: when
    // Open() throws, the temporary file is still removed.
    TTempFile(const QString& fileName, const TWriteGuard& guard)
        : FFileName(fileName)
        , FGuard(guard)
        , FTarget(ResolveTarget(fileName, guard))
        , FFolder(QFileInfo(FTarget).absolutePath())
        , FFaultAt(guard.Faults ? guard.Faults->WriteStarting() : -1)
    {
    }

    void Open()
    {
        QByteArray pattern = QFile::encodeName(FTarget) + ".XXXXXX";
        // The file has to lie in the target's own folder, since a rename cannot cross file
        // systems. The system replaces the six X, and IsTemporaryName relies on exactly this
        // ending.
        FFd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (FFd < 0)
            fail(errno);
        FTemp = QFile::decodeName(pattern);
        // The temporary file must lie where the target does, inside the guarded folder too.
        ResolveTarget(FTemp, FGuard);
        struct stat old;
        // mkostemp creates the file for its owner alone, and the rename would pass that mode on to
        // the target. So the mode of the old file is taken over, or for a new file the one that
        // the umask allows.
        const mode_t mode = ::stat(QFile::encodeName(FTarget).constData(), &old) == 0 ? (old.st_mode & 07777)
                                                                                      : creationMode();
        if (::fchmod(FFd, mode) != 0)
            fail(errno);
    }

    ~TTempFile()
    {
        if (FFd >= 0)
            ::close(FFd);
        if (!FTemp.isEmpty() && !FCommitted)
            ::unlink(QFile::encodeName(FTemp).constData());
    }

    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    // Writes in pieces of at most ChunkSize and goes on after a short write, since the system may
    // take fewer bytes than offered. A negative FFaultAt means no simulated fault. With 100 there
    // and 250 bytes to write, the piece is cut to 100, and once those are written the call fails
    // as on a full disk.
    void Append(const char* data, qint64 size)
    {
        qint64 done = 0;
        while (done < size) {
            qint64 piece = qMin(size - done, ChunkSize);
            bool faulted = false;
            if (FFaultAt >= 0 && FWritten + piece > FFaultAt) {
                piece = FFaultAt - FWritten;
                faulted = true;
            }
            const ssize_t n = piece > 0 ? ::write(FFd, data + done, size_t(piece)) : 0;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                fail(errno);
            }
            done += n;
            FWritten += n;
            if (faulted && FWritten >= FFaultAt)
                fail(ENOSPC); // as the system reports a full disk
            // Nothing written and no error reported would repeat this loop forever, so it counts
            // as an input/output error.
            if (n == 0)
                fail(EIO);
        }
    }

    void Commit(const std::function<void()>& beforeReplace = {})
    {
        // The data must be on disk before the name points at it.
        if (::fsync(FFd) != 0)
            fail(errno);
        const int fd = FFd;
        // Cleared before the close, so that the destructor does not close the same number again if
        // close() reports an error; by then it could belong to another file.
        FFd = -1;
        if (::close(fd) != 0)
            fail(errno);
        // The last point at which the caller can stop the replacement: the new content is complete
        // on disk and the old file still in place. If the callback throws, the destructor removes
        // the temporary file.
        if (beforeReplace)
            beforeReplace();
        if (::rename(QFile::encodeName(FTemp).constData(), QFile::encodeName(FTarget).constData()) != 0)
            fail(errno);
        // From here on the temporary name no longer exists, and the destructor must not try to
        // remove it.
        FCommitted = true;
        // The new name, too; a folder that refuses this is no reason to call the write failed.
        const int dir = ::open(QFile::encodeName(FFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }

private:
    // Turns a system error into an EWriteError with a text for the user. The caller passes errno
    // as an argument, so later calls that change errno do not affect the text.
    [[noreturn]] void fail(int error) const
    {
        QString reason;
        switch (error) {
        case ENOSPC:
        case EDQUOT:
            reason = DiskFullReason(systemText(error));
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            reason = ReadOnlyFolderReason(QDir::toNativeSeparators(FFolder), systemText(error));
            break;
        default:
            reason = QStringLiteral("Beim Schreiben ist ein Fehler aufgetreten, die bisherige Datei bleibt "
                                    "unverändert. (Systemmeldung: %1)")
                         .arg(systemText(error));
            break;
        }
        throw EWriteError(SaveFailedMessage(FFileName, reason), FFileName, reason);
    }

    const QString FFileName;
    const TWriteGuard FGuard;
    const QString FTarget;
    const QString FFolder;
    QString FTemp;
    int FFd = -1;
    bool FCommitted = false;
    qint64 FWritten = 0;
    const qint64 FFaultAt;
};

} // namespace

void Write(const QString& fileName, const QByteArray& bytes, const TWriteGuard& guard)
{
    TWriter writer(fileName, guard);
    writer.Append(bytes);
    writer.Commit();
}

void Write(const QString& fileName, const QByteArray& bytes, const TWriteGuard& guard,
           const std::function<void()>& beforeReplace)
{
    // Uses TTempFile directly, because TWriter::Commit takes no callback.
    TTempFile temp(fileName, guard);
    temp.Open();
    temp.Append(bytes.constData(), bytes.size());
    temp.Commit(beforeReplace);
}

struct TWriter::TImpl {
    TTempFile Temp;
    TImpl(const QString& fileName, const TWriteGuard& guard)
        : Temp(fileName, guard)
    {
    }
};

TWriter::TWriter(const QString& fileName, const TWriteGuard& guard)
    : F(std::make_unique<TImpl>(fileName, guard))
{
    // If Open() throws here, F is already built and gets destroyed, which cleans up the temporary
    // file. A TWriter that is destroyed without Commit() leaves the target as it was.
    F->Temp.Open();
}

TWriter::~TWriter() = default;

void TWriter::Append(const QByteArray& bytes)
{
    F->Temp.Append(bytes.constData(), bytes.size());
}

void TWriter::Commit()
{
    F->Temp.Commit();
}

void Copy(const QString& source, const QString& target, const TWriteGuard& guard)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        const QString reason = QStringLiteral("Die Quelldatei \"%1\" kann nicht gelesen werden. (Systemmeldung: %2)")
                                   .arg(QDir::toNativeSeparators(source), in.errorString());
        throw EWriteError(SaveFailedMessage(target, reason), target, reason);
    }
    // Created after the source has been opened, so an unreadable source leaves no temporary file.
    // A read error in the loop throws before Commit(), and the target keeps its content.
    TTempFile temp(target, guard);
    temp.Open();
    QByteArray buffer(int(ChunkSize), Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            const QString reason = QStringLiteral(
                                       "Die Quelldatei \"%1\" kann nicht gelesen werden. (Systemmeldung: %2)")
                                       .arg(QDir::toNativeSeparators(source), in.errorString());
            throw EWriteError(SaveFailedMessage(target, reason), target, reason);
        }
        if (n == 0)
            break;
        temp.Append(buffer.constData(), n);
    }
    temp.Commit();
}

namespace {

// Where a write of the absolute path `absolute` lands: the file itself, or where it leads.
QString landingOf(const QString& absolute)
{
    const QFileInfo info(absolute);
    if (!info.isSymLink())
        return canonicalOf(absolute);
    // For a link the rename has to hit the file it leads to; renaming onto the link itself would
    // replace the link with a plain file.
    QString resolved = info.canonicalFilePath();
    if (resolved.isEmpty()) // a link to nothing: the file would be made where it points
        return canonicalOf(QFileInfo(info.symLinkTarget()).absoluteFilePath());
    return resolved;
}

bool leavesGuardedFolder(const QString& absolute, const QString& resolved, const QString& guarded)
{
    if (guarded.isEmpty())
        return false;
    const QString guardedCanonical = canonicalOf(guarded);
    // Only a path that starts inside the guarded folder can leave it; one that lies elsewhere from
    // the start is not restricted. The start is compared with both spellings of the folder, as
    // given and with links resolved. With the guard /data, a link /data/a.ini to /home/x.ini is
    // refused, while /tmp/x.ini passes.
    return (isInside(absolute, guarded) || isInside(absolute, guardedCanonical))
           && !isInside(resolved, guardedCanonical);
}

} // namespace

// The same test as in ResolveTarget, but as an answer instead of an exception.
bool LeadsOutside(const QString& fileName, const TWriteGuard& guard)
{
    const QString absolute = QFileInfo(fileName).absoluteFilePath();
    return leavesGuardedFolder(absolute, landingOf(absolute), guard.Folder);
}

QString ResolveTarget(const QString& fileName, const TWriteGuard& guard)
{
    const QString absolute = QFileInfo(fileName).absoluteFilePath();
    QString resolved = landingOf(absolute);
    if (leavesGuardedFolder(absolute, resolved, guard.Folder)) {
        const QString reason = OutsideReason(QDir::toNativeSeparators(resolved),
                                             QDir::toNativeSeparators(guard.Folder));
        throw EWriteError(SaveFailedMessage(fileName, reason), fileName, reason);
    }
    return resolved;
}

bool IsTemporaryName(const QString& name, QString* targetName)
{
    // Takes "a.ini.Ab3xY9" with the target "a.ini", and "b.zrk.Ab3xY9.part" with the target
    // "b.zrk". The inner extension must be one of those listed, so a new file type has to be added
    // here before its leftovers are recognized.
    static const QRegularExpression pattern(
        QStringLiteral(
            "^(.+\\.(?:ini|rtf|jpg|html|pdf|zip|zrk|docx|odt|xlsx|csv|lock))\\.(?:[A-Za-z0-9]{6}(?:\\.part)?|vellox-copy)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return false;
    if (targetName)
        *targetName = match.captured(1);
    return true;
}

namespace {

// A report's PDF that a killed run had not finished: it never had a file of its own to replace,
// and it is made again from its HTML document, which stays.
bool unfinishedReportPdf(const QFileInfo& temporary, const QString& target)
{
    return temporary.dir().dirName().compare(QLatin1String("REPORTS"), Qt::CaseInsensitive) == 0
           && target.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

// A backup archive that a killed run had begun: libzip writes it as "<name>.zrk.XXXXXX.part" and
// renames it when it is whole, so it never had a file of its own. One that changed in the last
// minutes may be another user's backup, still being written into the shared folder.
bool unfinishedBackup(const QFileInfo& temporary, const QString& target, const QDateTime& before)
{
    return target.endsWith(QLatin1String(".zrk"), Qt::CaseInsensitive)
           && temporary.fileName().endsWith(QLatin1String(".part"), Qt::CaseInsensitive)
           && temporary.lastModified() < before.addSecs(qint64(-10) * 60);
}

} // namespace

QStringList RemoveLeftovers(const QString& folder, const QDateTime& before)
{
    QStringList removed;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return removed;
    // Links are left out, and the iterator does not follow linked folders, so nothing outside this
    // tree is touched. Hidden files are included.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString target;
        if (!IsTemporaryName(it.fileName(), &target))
            continue;
        const QFileInfo info = it.fileInfo();
        // A file changed at or after the given time may belong to a write still running, so it
        // stays.
        if (info.isSymLink() || !(info.lastModified() < before))
            continue;
        // Normally a leftover goes only while its target exists as a file; without one, it may
        // hold the only copy of the data. The two exceptions cover files that had no earlier
        // version to lose.
        if (!QFileInfo(info.dir().filePath(target)).isFile() && !unfinishedReportPdf(info, target)
            && !unfinishedBackup(info, target, before))
            continue;
        // The result lists just the files really deleted; one that cannot be removed is passed
        // over and the search goes on.
        if (QFile::remove(path))
            removed << path;
    }
    return removed;
}

QString DiskFullReason(const QString& systemText)
{
    return QStringLiteral("Der Datenträger ist voll, es ist nicht genügend Speicherplatz frei. Die bisherige Datei "
                          "bleibt unverändert. (Systemmeldung: %1)")
        .arg(systemText);
}

QString ReadOnlyFolderReason(const QString& folder, const QString& systemText)
{
    return QStringLiteral("Der Ordner \"%1\" ist schreibgeschützt. Zum sicheren Speichern legt das Programm die "
                          "neue Fassung zuerst als eigene Datei im Ordner an; geben Sie den Ordner zum Schreiben "
                          "frei. Die bisherige Datei bleibt unverändert. (Systemmeldung: %2)")
        .arg(folder, systemText);
}

QString OutsideReason(const QString& resolved, const QString& folder)
{
    return QStringLiteral("Die Datei führt über eine Verknüpfung nach \"%1\", außerhalb des Datenordners \"%2\". "
                          "Dort wird nicht geschrieben.")
        .arg(resolved, folder);
}

QString SaveFailedMessage(const QString& fileName, const QString& reason)
{
    // Both values go into one arg() call, so a "%1" or "%2" within a file name is not taken for a
    // placeholder.
    return QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

} // namespace AtomicFile
