/*
 * Gives an import a folder of its own inside the data folder and later renames it to its final
 * name. Create() makes it under a random name; MoveIntoPlace() syncs the content, renames the
 * folder and then syncs the parent, in that order. RemoveLeftovers() goes by the form of the name
 * alone, so it must not run while an import is still writing.
 */
#include "exchange/ExchangeStaging.h"

#include "backup/DiskSync.h"
#include "storage/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace ExchangeStaging {

namespace {

const QString Prefix = QStringLiteral(".vellox_import_");

QString randomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    // sizeof counts the closing NUL, so 63 - 1 = 62 is the exclusive bound and the index runs from
    // 0 to 61.
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))]);
    return suffix;
}

} // namespace

QString Create(const QString& dataFolder)
{
    QDir data(dataFolder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = Prefix + randomSuffix();
        // mkdir() fails for a name that exists, so an existing folder is not taken over; the next
        // attempt draws another name.
        if (data.mkdir(name))
            return data.absoluteFilePath(name);
        if (!data.exists())
            break;
    }
    throw EFileError(QStringLiteral("Im Datenordner \"%1\" kann kein Arbeitsordner für den Import angelegt werden. "
                                    "Prüfen Sie, ob Sie dort schreiben dürfen.")
                         .arg(QDir::toNativeSeparators(dataFolder)),
                     dataFolder);
}

bool IsStagingName(const QString& name)
{
    // Repeats the text of Prefix; a change to one must be made in the other.
    static const QRegularExpression form(QStringLiteral("^\\.vellox_import_[A-Za-z0-9]{6}$"));
    return form.match(name).hasMatch();
}

QStringList RemoveLeftovers(const QString& dataFolder)
{
    QStringList removed;
    if (dataFolder.isEmpty())
        return removed;
    const QDir data(dataFolder);
    // The names begin with a dot, so without QDir::Hidden they would not be listed.
    for (const QFileInfo& info : data.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)) {
        if (!IsStagingName(info.fileName()) || info.isSymLink())
            continue;
        if (QDir(info.absoluteFilePath()).removeRecursively())
            removed << info.absoluteFilePath();
    }
    return removed;
}

void MoveIntoPlace(const QString& staging, const QString& target)
{
    // Every file and folder of the working folder reaches the disk before its name changes.
    DiskSync::SyncFileSystem(staging);
    const QByteArray from = QFile::encodeName(staging);
    const QByteArray to = QFile::encodeName(target);
    // Never over an existing folder, not even an empty one, which a plain rename would replace.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        // Kept at once, since the calls that build the message may change errno.
        const int error = errno;
        throw EFileError(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden: %2")
                             .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(error))),
                         target);
    }
    // The new name is an entry of the parent folder, so that folder is synced.
    DiskSync::SyncPath(QFileInfo(target).absolutePath());
}

} // namespace ExchangeStaging
