#pragma once

#include "activities/ActivityIndex.h"
#include "activities/ActivityRecord.h"
#include "storage/ClientFolder.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class TConfigFile;

// The files of an activity inside the client folder: the index ("vaindex.ini"/"avindex.ini"),
// one file per activity with every saved version ("va%d.ini"/"av%d.ini") and, for the
// responsible party, the picture of the risk matrix ("IMG/va-risk%d.jpg"). The paths are those
// of TClientFolder; the keys of a version are written by SaveProcess and read by ReadProcess,
// the one reader of activity files.
namespace ActivityFiles {

inline const QString StateActive = QStringLiteral("active");
inline const QString StateDeleted = QStringLiteral("del");

QString VersionSection(int version);

// ---- index ----

// The numbers of the index entries: 1, 2, ... up to the first missing section.
QVector<int> IndexEntryNumbers(const TConfigFile& index);
// The main window lists an entry only when its "state" is exactly "active".
bool IsListedEntry(const TConfigFile& index, int number);
// Evaluation and printed record also count an entry without "state" as active.
bool CountsAsActive(const TConfigFile& index, int number);

// "ids" of the side's index + 1; 1 when there is no index or no "ids".
int NextActivityNumber(const TClientFolder& client, TActivitySide side);

// Whether `name` is taken by an active activity. A new activity may not repeat the exact name
// (case counts) of an active one; an edited one is refused only when its name changed from
// `originalName` to that of another active activity. Deleted activities free their names.
bool IsNameTaken(const TClientFolder& client, TActivitySide side, const QString& name, TSaveKind kind,
                 const QString& originalName = QString());

// ---- saving ----

struct TSaveOutcome {
    bool Ok = false;
    // Set when the failure is to be shown to the user (error box, OK button).
    QString Message;
};

// The messages of a failed risk picture, with the folders and the drive filled in.
QString FolderErrorMessage(const QString& imgFolder, const QString& procsFolder, const QString& drive);
QString PictureErrorMessage(const QString& picture, const QString& imgFolder, const QString& drive,
                            const QString& error);
// The drive (mount point) a path lies on, as the messages name it.
QString DriveOf(const QString& path);

// Stamps the activity file, appends the next version and, for the responsible party, writes the
// risk picture (an edit deletes the old picture first).
TSaveOutcome SaveProcess(const TClientFolder& client, TActivitySide side, int number, const TActivityRecord& record,
                         TSaveKind kind);

// Stamps the index and writes the activity's entry ("ids" too for a new activity); `written`
// (when given) receives the entry as the index now holds it. On failure, `message` (when given)
// receives the text for the user, empty for an unexpected error.
bool UpdateIndex(const TClientFolder& client, TActivitySide side, int number, const TActivityRecord& record,
                 TSaveKind kind, QString* message = nullptr, ActivityIndex::TActivityEntry* written = nullptr);

// Backs up the client's selection lists of this side and writes the editor's lists in their place.
bool UpdateCategories(const TClientFolder& client, TActivitySide side, const TActivityRecord& record);

struct TActivitySaveResult {
    bool Saved = false;                  // activity file and index written
    QString Message;                     // to be shown when not empty
    ActivityIndex::TActivityEntry Entry; // the index entry, when saved
};

// The confirmed save of an editor: activity file, then index, then the selection lists. Nothing
// is rolled back: a failed index keeps the new version in the activity file, and the next
// attempt appends another one under the same number. Views learn of it through the session
// (TSession::SaveActivity), which calls this and takes the entry into its list.
TActivitySaveResult SaveActivity(const TClientFolder& client, TActivitySide side, TSaveKind kind, int number,
                                 const TActivityRecord& record);

// The latest version of activity `number`, with the readers' defaults for missing keys (50 for a
// rating, rskNone, false, empty). `version` receives "FILE"/"version" (0 when absent). The file
// is only read. Throws EFileError when it cannot be read, EConvertError for a rating that is no
// number.
TActivityRecord ReadProcess(const TClientFolder& client, TActivitySide side, int number, int* version = nullptr);
// Version `version` of an activity file already read, with the same defaults (an older version
// serves the history of the activity).
TActivityRecord ReadVersion(const TConfigFile& file, TActivitySide side, int version);

} // namespace ActivityFiles
