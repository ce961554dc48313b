#pragma once

#include <QDateTime>

class TConfigFile;

// The record-keeping stamps of versioned files: section "FILE" with "version", "revision",
// the dates and the authors.
namespace Stamps {

inline constexpr const char* Section = "FILE";

enum class TNewStamp {
    Plain,     // version, revision, date_created, date_edited, author_created, author_edited
    WithAdded, // also date_added and author_added (client.ini)
};

// Stamps a new file: version 1, revision 0, every date now, every author the user of the
// file's store (TStoreContext::Author).
void StampNew(TConfigFile& file, TNewStamp kind = TNewStamp::Plain);
// The same with a moment the caller took once for several files.
void StampNew(TConfigFile& file, TNewStamp kind, const QDateTime& now);

// Stamps a change: "version" (read with `defaultVersion` when absent) goes up by one, the old
// number becomes "revision", "date_edited" and "author_edited" are set. With `addCreated`, the
// creation stamps are written when they are missing. Returns the new version.
int StampChange(TConfigFile& file, int defaultVersion, bool addCreated = false);
int StampChange(TConfigFile& file, int defaultVersion, bool addCreated, const QDateTime& now);

} // namespace Stamps
