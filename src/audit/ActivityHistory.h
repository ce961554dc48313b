#pragma once

#include "activities/ActivityRecord.h"
#include "storage/ClientFolder.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class TConfigFile;

// Every saved version of the activities of one side, as their files keep them: what the audit
// documents compare and choose from. Nothing here writes.
namespace ActivityHistory {

struct TVersion {
    int Number = 0;
    QString Author;
    // When the version was saved. A version without "created" takes the moment of the version
    // before it (for the first one the entry's "date_created"), so that it never counts as later
    // than it can have been.
    QDateTime Created;
    TActivityRecord Record;
};

struct THistory {
    TActivitySide Side = sideResp;
    int Number = 0;
    // "state" as the printed record reads it: active (also when absent), deleted, or neither.
    bool Active = false;
    bool Deleted = false;
    // When and by whom the activity was deleted; invalid when the index does not say (an older
    // deletion).
    QDateTime DeletedAt;
    QString DeletedBy;
    QDateTime EntryCreated;
    // Ascending by number; versions whose section is missing are left out.
    QVector<TVersion> Versions;

    // The version in force at `moment`: the last one saved at or before it; null when the
    // activity did not exist yet.
    const TVersion* At(const QDateTime& moment) const;
    const TVersion* Latest() const { return Versions.isEmpty() ? nullptr : &Versions.last(); }
    // When the activity came into being: the first version's moment (invalid without versions).
    QDateTime Created() const;
    // Whether the activity was deleted at or before `moment`. A deletion without a date lies
    // after the last save: before that it certainly had not happened; after it, `unknown` is set
    // and the result is false (the caller says so where it matters).
    bool DeletedAtOrBefore(const QDateTime& moment, bool* unknown) const;
};

// The histories of every entry of the side's index (1, 2, ... up to the first missing
// section). An entry whose activity file is missing has no versions. A missing index gives none.
// Throws EFileError when a file cannot be read.
QVector<THistory> Read(const TClientFolder& client, TActivitySide side);

// One entry, with its activity file read from `client`.
THistory ReadEntry(const TClientFolder& client, TActivitySide side, const TConfigFile& index, int number);

// The versions of one activity file, oldest first; without `withRecords` only their numbers,
// moments and authors.
QVector<TVersion> ReadVersions(const TConfigFile& file, TActivitySide side, const QDateTime& entryCreated,
                               bool withRecords = true);

// The numbers of the sections prefix + n that exist, n from 1 to `latest`, ascending. Walks the
// sections the file has, so that a damaged "version" of billions costs nothing.
QVector<int> SectionNumbers(const TConfigFile& file, const QString& prefix, int latest);

// The end of a day: a date given as a day means the whole of that day.
QDateTime EndOfDay(const QDate& day);

} // namespace ActivityHistory
