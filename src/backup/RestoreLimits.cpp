/*
 * Judges a restore by the sizes the archive declares: an entry's compression ratio first, then the
 * sum of the block-rounded sizes against the free space. Both checks report by exception, so a
 * caller that gets past them may go on.
 */
#include "backup/RestoreLimits.h"

#include <QDir>
#include <QLocale>
#include <QStorageInfo>

namespace RestoreLimits {
namespace {

constexpr qint64 BlockSize = 4096;

} // namespace

void CheckEntry(const TZipEntry& entry)
{
    // Entries of up to SuspectSize are not judged by ratio. The division drops the remainder: 200
    // MiB from 2 MiB gives 100 and passes, 202 MiB from 2 MiB gives 101 and is refused. qMax keeps
    // a compressed size of 0 from dividing by zero.
    if (entry.Size > SuspectSize && entry.Size / qMax<qint64>(entry.CompressedSize, 1) > MaxRatio)
        throw EZipError(QStringLiteral("Der Eintrag \"%1\" der Sicherungsdatei ist ungewöhnlich stark komprimiert (%2 "
                                       "aus %3). So sieht keine Datei eines Datenordners aus; die Sicherungsdatei wird "
                                       "nicht wiederhergestellt.")
                            .arg(entry.Name, SizeText(entry.Size), SizeText(entry.CompressedSize)),
                        QStringLiteral("\"%1\": %2 bytes from %3")
                            .arg(entry.Name, QString::number(entry.Size), QString::number(entry.CompressedSize)));
}

qint64 SpaceFor(qint64 size)
{
    // Rounds up to whole blocks and adds one more: 0 gives 4096, 1 and 4096 both give 8192, 4097
    // gives 12288. A negative size counts as 0.
    return (qMax<qint64>(size, 0) + BlockSize - 1) / BlockSize * BlockSize + BlockSize;
}

void CheckSpace(qint64 needed, const QString& folder)
{
    QStorageInfo storage(folder);
    storage.refresh();
    if (!storage.isValid())
        return;
    const qint64 free = storage.bytesAvailable();
    // With 20 MiB free and the reserve of 16 MiB, up to 4 MiB may be needed.
    if (needed <= free - SpaceReserve)
        return;
    throw EVelloxError(QStringLiteral("Für die Wiederherstellung ist nicht genügend Speicherplatz frei: die Daten der "
                                      "Sicherungsdatei brauchen %1, auf dem Datenträger von \"%2\" sind %3 frei (davon "
                                      "bleiben %4 als Reserve). Es wurde nichts verändert.")
                           .arg(SizeText(needed), QDir::toNativeSeparators(folder), SizeText(qMax<qint64>(free, 0)),
                                SizeText(SpaceReserve)));
}

QString SizeText(qint64 bytes)
{
    return QLocale(QLocale::German, QLocale::Germany).formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace RestoreLimits
