#include "activities/ActivityNumbers.h"

#include "activities/ActivityFiles.h"
#include "storage/AtomicFile.h"
#include "storage/Errors.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace ActivityNumbers {

namespace {

// Far more than any client has; a folder that refuses every number ends the search.
constexpr int MaxTries = 10000;

enum class TCreate { Created, Exists, Failed };

TCreate createExclusively(const QString& path, int* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        return TCreate::Created;
    }
    *error = errno;
    return errno == EEXIST ? TCreate::Exists : TCreate::Failed;
}

bool hasIndexEntry(const TClientFolder& client, TActivitySide side, int number)
{
    const TConfigFile index = TConfigFile::ForReading(client.IndexFile(side), client.FileMode());
    return index.SectionExists(QString::number(number));
}

} // namespace

TReservation Reserve(const TClientFolder& client, TActivitySide side, int orphanAfterMs)
{
    TReservation reservation;
    const QString procs = client.ProcsFolder();
    if (!QFileInfo(procs).isDir()) {
        if (!QDir().mkpath(procs)) {
            throw EFileError(
                QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(QDir::toNativeSeparators(procs)),
                procs);
        }
        reservation.MadeProcsFolder = true;
    }
    int number = ActivityFiles::NextActivityNumber(client, side);
    for (int tries = 0; tries < MaxTries; ++tries, ++number) {
        const QString path = client.ActivityFile(side, number);
        // Nothing is made through a link that leads out of the data folder.
        AtomicFile::ResolveTarget(path, client.Store().Guard);
        int error = 0;
        const TCreate created = createExclusively(path, &error);
        if (created == TCreate::Created) {
            reservation.Number = number;
            return reservation;
        }
        if (created == TCreate::Failed) {
            throw EFileError(AtomicFile::SaveFailedMessage(
                                 path, QStringLiteral("Die Datei kann nicht angelegt werden. (Systemmeldung: %1)")
                                           .arg(QString::fromLocal8Bit(std::strerror(error)))),
                             path);
        }
        const QFileInfo info(path);
        if (!info.isFile() || hasIndexEntry(client, side, number))
            continue;
        // Without index entry: a save that is still under way (another user's) keeps its number.
        if (info.lastModified().msecsTo(QDateTime::currentDateTime()) <= orphanAfterMs)
            continue;
        if (info.size() == 0) {
            // A number taken by a save that never wrote: free again.
            if (QFile::remove(path))
                --number;
            continue;
        }
        // A save whose index entry was never written: the activity is listed from its latest
        // version, and the next number is tried.
        const TActivityRecord record = ActivityFiles::ReadProcess(client, side, number);
        QString message;
        if (!ActivityFiles::UpdateIndex(client, side, number, record, skNew, &message))
            throw EFileError(message.isEmpty() ? AtomicFile::SaveFailedMessage(client.IndexFile(side), QString())
                                               : message,
                             client.IndexFile(side));
    }
    throw EFileError(QStringLiteral("Für die neue Verarbeitungstätigkeit ist keine Nummer frei."), procs);
}

bool Release(const TClientFolder& client, TActivitySide side, const TReservation& reservation)
{
    if (reservation.Number <= 0)
        return true;
    const QString path = client.ActivityFile(side, reservation.Number);
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || info.size() > 0))
        return false;
    QFile::remove(path);
    if (reservation.MadeProcsFolder)
        QDir().rmdir(client.ProcsFolder()); // only when empty
    return true;
}

} // namespace ActivityNumbers
