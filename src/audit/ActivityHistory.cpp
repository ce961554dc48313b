/*
 * Rebuilds the history of a client's activities from the index and the activity files. Read goes
 * through the index entries, ReadEntry joins an entry's state and deletion data with the versions
 * of its file, and ReadVersions puts usable dates on them. The methods of THistory then answer
 * what applied at a given moment. They rely on the versions being in ascending order of number and
 * date, which SectionNumbers and ReadVersions provide.
 */
#include "audit/ActivityHistory.h"

#include "activities/ActivityFiles.h"
#include "activities/ActivityIndex.h"
#include "platform/PendingEvents.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

#include <QFileInfo>

#include <algorithm>

namespace ActivityHistory {

namespace {

QDateTime storedDate(const TConfigFile& file, const QString& section, const QString& key)
{
    const QString text = file.ReadString(section, key, QString());
    if (text.isEmpty())
        return QDateTime();
    try {
        return TConfigFile::TextToDate(text);
    } catch (const std::exception&) {
        // A damaged date must not hide the activity's history; it counts as not stored.
        return QDateTime();
    }
}

} // namespace

// Returns the last version created no later than `moment`, or null when there is none. With
// versions of 1 March and 1 May, 1 April gives the first. An undated version does not end the
// search. The pointer leads into Versions and holds only while that list is unchanged.
const TVersion* THistory::At(const QDateTime& moment) const
{
    const TVersion* found = nullptr;
    for (const TVersion& v : Versions) {
        if (v.Created.isValid() && v.Created > moment)
            break;
        found = &v;
    }
    return found;
}

QDateTime THistory::Created() const
{
    return Versions.isEmpty() ? QDateTime() : Versions.first().Created;
}

// False with `unknown` set means the entry is deleted but nothing shows when; callers that must
// tell this from "not deleted" have to pass the pointer.
bool THistory::DeletedAtOrBefore(const QDateTime& moment, bool* unknown) const
{
    if (unknown)
        *unknown = false;
    if (!Deleted)
        return false;
    if (DeletedAt.isValid())
        return DeletedAt <= moment;
    // Without a deletion date, a version saved after `moment` still proves that the activity
    // existed then.
    const TVersion* latest = Latest();
    if (latest && latest->Created.isValid() && latest->Created > moment)
        return false;
    if (unknown)
        *unknown = true;
    return false;
}

QVector<TVersion> ReadVersions(const TConfigFile& file, TActivitySide side, const QDateTime& entryCreated,
                               bool withRecords)
{
    QVector<TVersion> versions;
    const int latest = file.ReadInteger(QString::fromLatin1(Stamps::Section), QStringLiteral("version"), 0);
    QDateTime previous = entryCreated;
    for (int n : SectionNumbers(file, QStringLiteral("VERSION"), latest)) {
        const QString section = ActivityFiles::VersionSection(n);
        TVersion v;
        v.Number = n;
        v.Author = file.ReadString(section, QStringLiteral("author"), QString());
        v.Created = storedDate(file, section, QStringLiteral("created"));
        // A version without a usable date takes that of its predecessor, the first one that of the
        // index entry; if that is missing too, it stays undated.
        if (!v.Created.isValid())
            v.Created = previous;
        // Versions follow each other; a clock set back must not let a later one count as earlier.
        if (previous.isValid() && v.Created.isValid() && v.Created < previous && n > 1)
            v.Created = previous;
        previous = v.Created;
        if (withRecords)
            v.Record = ActivityFiles::ReadVersion(file, side, n);
        versions.append(v);
    }
    return versions;
}

THistory ReadEntry(const TClientFolder& client, TActivitySide side, const TConfigFile& index, int number)
{
    const QString section = QString::number(number);
    THistory h;
    h.Side = side;
    h.Number = number;
    // An entry without a state counts as active.
    const QString state = index.ReadString(section, QStringLiteral("state"), ActivityFiles::StateActive);
    h.Active = state == ActivityFiles::StateActive;
    h.Deleted = state == ActivityFiles::StateDeleted;
    h.DeletedAt = storedDate(index, section, ActivityIndex::DeletedDateKey);
    h.DeletedBy = index.ReadString(section, ActivityIndex::DeletedAuthorKey, QString());
    h.EntryCreated = storedDate(index, section, QStringLiteral("date_created"));
    // A missing, unreadable or non-positive id falls back to the entry number. If the file does
    // not exist, the history keeps its index data and has no versions.
    const int id = index.ReadString(section, QStringLiteral("id"), section).toInt();
    const QString path = client.ActivityFile(side, id > 0 ? id : number);
    if (QFileInfo(path).isFile()) {
        const TConfigFile file = TConfigFile::ForReading(path, client.FileMode());
        h.Versions = ReadVersions(file, side, h.EntryCreated);
    }
    return h;
}

QVector<THistory> Read(const TClientFolder& client, TActivitySide side)
{
    QVector<THistory> histories;
    const QString indexFile = client.IndexFile(side);
    if (!QFileInfo(indexFile).isFile())
        return histories;
    const TConfigFile index = TConfigFile::ForReading(indexFile, client.FileMode());
    for (int n : ActivityFiles::IndexEntryNumbers(index)) {
        // Lets waiting events run between entries, as each one may mean reading a file.
        PendingEvents::Process();
        histories.append(ReadEntry(client, side, index, n));
    }
    return histories;
}

QVector<int> SectionNumbers(const TConfigFile& file, const QString& prefix, int latest)
{
    QStringList sections;
    file.GetSections(&sections);
    QVector<int> numbers;
    for (const QString& section : sections) {
        if (!section.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int n = section.mid(prefix.size()).toInt(&ok);
        // The store finds sections in any letter case; "VERSION02" is not "VERSION2".
        if (ok && n >= 1 && n <= latest
            && QString::compare(section, prefix + QString::number(n), Qt::CaseInsensitive) == 0 && !numbers.contains(n))
            numbers.append(n);
    }
    // Sorted as numbers, so 10 follows 9, whatever the order of the sections in the file.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QDateTime EndOfDay(const QDate& day)
{
    // The last millisecond of the day in local time, so a comparison with it includes everything
    // dated that day.
    return QDateTime(day, QTime(23, 59, 59, 999));
}

} // namespace ActivityHistory
