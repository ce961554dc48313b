#pragma once

#include "activities/ActivityRecord.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class TConfigFile;

// The files of an activity inside the client folder: the index ("vaindex.ini"/"avindex.ini"),
// one file per activity with every saved version ("va%d.ini"/"av%d.ini") and, for the
// responsible party, the picture of the risk matrix ("IMG/va-risk%d.jpg").
namespace ActivityFiles {

inline const QString StateActive = QStringLiteral("active");
inline const QString StateDeleted = QStringLiteral("del");

// Pause after an old risk picture was deleted, before the new one is written; tests set it to 0.
extern int PictureReplacePauseMs;

QString ProcsFolder(const QString& clientFolder);
QString IndexFileName(const QString& clientFolder, TActivitySide side);
QString ActivityFileName(const QString& clientFolder, TActivitySide side, int number);
// The folder of the activity file + "IMG" + "va-risk%d.jpg".
QString RiskPictureFileName(const QString& activityFileName, int number);
QString VersionSection(int version);

// ---- index ----

// The numbers of the index entries: 1, 2, ... up to the first missing section.
QVector<int> IndexEntryNumbers(const TConfigFile& index);
// The main window lists an entry only when its "state" is exactly "active".
bool IsListedEntry(const TConfigFile& index, int number);
// Evaluation and printed record also count an entry without "state" as active.
bool CountsAsActive(const TConfigFile& index, int number);

// "ids" of the index + 1; 1 when there is no index or no "ids".
int NextActivityNumber(const QString& indexFile, bool encrypted);

// Whether `name` is taken by an active activity. A new activity may not repeat the exact name
// (case counts) of an active one; an edited one is refused only when its name changed from
// `originalName` to that of another active activity. Deleted activities free their names.
bool IsNameTaken(const QString& indexFile, bool encrypted, const QString& name, TSaveKind kind,
                 const QString& originalName = QString());

// ---- the grid row of the main window ----

struct TProcessRow {
    static constexpr int ColumnCount = 10;
    // 0: the number; 1..9: "process", "agent", "purpose", "victims", "cat", "reci", "transfer",
    // "del", "tom", each followed by one blank.
    QStringList Cells;
};

TProcessRow ReadProcessRow(const TConfigFile& index, int number);
// The row of an activity as the index now holds it; nothing when the index cannot be read.
std::optional<TProcessRow> UpdateMainProcessList(const QString& indexFile, int number, bool encrypted);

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
TSaveOutcome SaveProcess(const QString& fileName, int number, const TActivityRecord& record,
                         TActivitySide side, TSaveKind kind, bool encrypted);

// Stamps the index and writes the activity's entry ("ids" too for a new activity).
bool UpdateIndex(const QString& indexFile, int number, const TActivityRecord& record, TActivitySide side,
                 TSaveKind kind, bool encrypted);

// Backs up the client's selection lists of this side and writes the editor's lists in their place.
bool UpdateCategories(const QString& clientFolder, bool encrypted, TActivitySide side,
                      const TActivityRecord& record);

struct TActivitySaveResult {
    bool Saved = false;               // activity file and index written
    QString Message;                  // to be shown when not empty
    std::optional<TProcessRow> Row;   // the grid row, when saved
};

// The confirmed save of an editor: activity file, then index, then grid row and selection
// lists. Nothing is rolled back: a failed index keeps the new version in the activity file, and
// the next attempt appends another one under the same number.
TActivitySaveResult SaveActivity(const QString& clientFolder, TActivitySide side, TSaveKind kind, int number,
                                 const TActivityRecord& record, bool encrypted);

// The latest version of an activity file, with the readers' defaults for missing keys (50 for a
// rating, rskNone, false, empty). `version` receives "FILE"/"version" (0 when absent).
TActivityRecord ReadProcess(const QString& fileName, TActivitySide side, bool encrypted, int* version = nullptr);

} // namespace ActivityFiles
