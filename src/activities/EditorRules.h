#pragma once

#include "activities/ActivityRecord.h"

#include <QString>
#include <QStringList>

// The rules of the activity editors that need no window: the name field's characters, the
// clean-up and limits of new list entries, the rights and provision flags, and the checks of
// "OK" in their order with their messages.
namespace EditorRules {

// ---- the name field ----
constexpr int NameMaxLength = 50;
// Characters that can be typed into the name field.
extern const QString NameTypedChars;
// Characters that survive a paste into the name field.
extern const QString NamePasteChars;
// What a paste leaves of a name.
QString CleanPastedName(const QString& text);
// Characters that multi-line fields and list entries never keep: the list separators.
extern const QString ListSeparatorChars;
constexpr int MemoMaxLength = 1024;
// The processor's text naming the client and the controllers it works for.
constexpr int ClientTextMaxLength = 4096;

// ---- new entries of the selection lists ----
// The responsible party's editors take short entries; the processor's editors allow longer ones.
constexpr int EntryMaxLength = 50;
constexpr int ProcessorEntryMaxLength = 250;

// Trimmed first, then "|", ";" and "%" removed: blanks that end up at the ends stay.
QString CleanEntry(const QString& text);

// Invalid: an escape word of the file store ("chr:#13", "chr:#10"), which would read back as a
// line break between the "|" of the stored list.
enum class TEntryCheck { Ok, Empty, Invalid, TooLong, Exists };
// `text` is already cleaned; `captions` are the list's captions (compared case-sensitively).
TEntryCheck CheckEntry(const QString& text, const QStringList& captions, int maxLength = EntryMaxLength);

// The texts of one list's input box and warnings, and the flags of its new rows.
struct TEntryTexts {
    QString Caption; // of the input box
    QString Prompt;
    QString TooLong;      // + MaxLength + " Zeichen möglich!"
    QString ExistsPrefix; // + text + Q + " existiert bereits!"
    QStringList InitialFlags;
    int MaxLength = EntryMaxLength;
};

QString TooLongMessage(const TEntryTexts& texts);
QString ExistsMessage(const TEntryTexts& texts, const QString& entry);
// The list's warning for an entry it cannot store.
QString InvalidMessage(const TEntryTexts& texts, const QString& entry);
// The question before deleting rows: one row names its caption, several their number. The two
// sides' editors word the warning slightly differently.
QString DeleteQuestion(int count, const QString& caption, TActivitySide side = sideResp);

// The nine selection lists of the responsible party's editors.
enum class TSelectionList {
    ProcessingLaw,
    Victims,
    CatNormal,
    CatSpecial,
    ReciInternal,
    ReciExternal,
    TransferLaw,
    Deadline,
    Software,
};
inline constexpr int SelectionListCount = 9;

const TEntryTexts& RespEntryTexts(TSelectionList list);
// Key of "CATEGORIES" in categories.ini.
QString RespCategoryKey(TSelectionList list);
int FlagCount(TSelectionList list);
// The legal-basis list keeps its stored order and is never sorted.
bool IsSorted(TSelectionList list);

// The seven selection lists of the processor's editors, in the order they are filled.
enum class TProcessorList {
    Computing,
    Victims,
    CatNormal,
    CatSpecial,
    TransferLaw,
    Deadline,
    Software,
};
inline constexpr int ProcessorListCount = 7;

const TEntryTexts& ProcessorEntryTexts(TProcessorList list);
// Key of "CATEGORIES" in categories.ini.
QString ProcessorCategoryKey(TProcessorList list);
int FlagCount(TProcessorList list);

// The flags of a new row: internal recipients read, change, delete; external ones read;
// software read, change, delete and standard provision.
extern const QStringList InternalRecipientFlags;
extern const QStringList ExternalRecipientFlags;
extern const QStringList SoftwareFlags;

// The built-in list of legal bases, used while categories.ini has no "processing_law".
const QStringList& ProcessingLawDefaults();

// ---- rights and provision (flag columns of recipients and software) ----
enum class TRight { Read = 0, Change = 1, Delete = 2 };
enum class TProvision { Individual = 3, Standard = 4, Cloud = 5 };

bool IsSet(const QStringList& flags, int column);
// Read: toggled. Change or delete: set together with read, or cleared alone.
QStringList ToggleRight(QStringList flags, TRight right);
// Exactly one provision stays set: a click on the set one moves to standard (from individual
// or cloud) or to individual (from standard).
QStringList ToggleProvision(QStringList flags, TProvision provision);
// Read can be changed only while neither change nor delete is set.
bool CanToggleRead(const QStringList& flags);

// ---- the checks of "OK" ----
enum class TCheck {
    Ok = 0,
    NameEmpty,       // 1
    NameTaken,       // 2
    NoDepartment,    // 3
    PurposeEmpty,    // 4
    NoProfiling,     // 5
    NoScoring,       // 6
    NoProcessingLaw, // 7
    NoVictims,       // 8
    NoCatNormal,     // 9
    NoRecipient,     // 10
    NoTransferDesc,  // 11
    NoTransferReci,  // 12
    NoTransferLaw,   // 13
    NoWaranties,     // 14
    NoDeadline,      // 15
    NoTom,           // 16
    // the processor's editors only
    NoClient,
    NoComputing,
};

struct TCheckInput {
    TActivityRecord Record; // lists hold every row, ticked or not
    bool NameTaken = false;
    bool ProfilingChosen = false;
    bool ScoringChosen = false;
};

// The first failing check in the editor's order, or Ok.
TCheck CheckActivity(const TCheckInput& input);
// The same for a processor activity: name, client text, categories of processing, data
// subjects, personal data, transfer, deletion rules, TOM attachments.
TCheck CheckProcessorActivity(const TCheckInput& input);
QString CheckMessage(TCheck check, const QString& name, TActivitySide side = sideResp);

bool AnyChecked(const TCheckList& list);

} // namespace EditorRules
