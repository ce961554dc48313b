#pragma once

#include "storage/ClientFolder.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

// The activity index files ("vaindex.ini", "avindex.ini"): the one reader of their entries, the
// entries as the readers of activities use them, and the grid columns that show them.
namespace ActivityIndex {

constexpr int ColumnCount = 10;
// The grid column "Empfänger", which for a processor activity shows its subcontractors' names.
constexpr int ReciColumn = 6;
// Grid headers, column 0 to 9.
const QStringList& Headers();

// A date-time as an index stores it, kept without the cost of a QDateTime per entry. At()
// converts it as the store reads dates.
class TStoredDate
{
public:
    TStoredDate() = default;
    // `text` as it stands in the file (escapes and all).
    explicit TStoredDate(QStringView text);
    static TStoredDate Of(const QDateTime& moment);

    bool IsPresent() const { return FPresent; }
    // The moment, `def` when the entry holds none; EConvertError when the text is no date.
    QDateTime At(const QDateTime& def) const;

private:
    QDate FDate;
    QTime FTime;
    QString FText; // a form the quick reading does not know, converted when asked for
    bool FPresent = false;
};

// One entry of the index: its section's keys as stored (texts unescaped, empty when missing).
// Only what readers of activities need: the number, state, dates and risk, and the texts of the
// grid's columns.
struct TActivityEntry {
    // The keys in the order of the index file; `Present` has bit k set when key k is there.
    enum TKey {
        keyState,
        keyCreated,
        keyEdited,
        keyId,
        keyProcess,
        keyAgent,
        keyPurpose,
        keyVictims,
        keyCat,
        keyReci,
        keyTransfer,
        keyDel,
        keyRisk,
        keyTom,
        KeyCount
    };
    static const QStringList& KeyNames();

    int Number = 0; // the section's name
    QString State;
    TStoredDate Created;
    TStoredDate Edited;
    QString Id; // "id", as the evaluation shows it
    QString Process;
    QString Agent;
    QString Purpose;
    QString Victims;
    QString Cat;
    QString Reci;
    QString Transfer;
    QString Del;
    QString RiskTotal;
    QString Tom;
    quint32 Present = 0;

    bool Has(TKey key) const { return Present & (quint32(1) << key); }
    // The grids list an entry whose "state" is exactly "active".
    bool IsListed() const;
    // The evaluation and the printed record also count an entry without "state" as active.
    bool CountsAsActive() const;
    // "risk_total" as the store reads it: 0 when missing; EConvertError when it is no number.
    int Risk() const;
    // The stored text of grid column 1 to 9 ("process", "agent", "purpose", "victims", "cat",
    // "reci", "transfer", "del", "tom"); column 0 and others: empty.
    const QString& ColumnText(int column) const;
};

// What a grid cell shows of an entry: column 0 its number, the others their stored text with
// one blank appended (a damaged index with a huge value is cut to what an editor field holds).
QString CellText(const TActivityEntry& entry, int column);
// The same into `text`, whose room is used again (a search over many cells).
void CellText(const TActivityEntry& entry, int column, QString& text);

// The entries "1", "2", ... of an index up to the first missing section, in every state, and
// "ids" of its section "FILE" (the highest number ever given) as stored.
struct TIndex {
    bool Exists = false; // the index file is there
    QString Ids;
    bool HasIds = false;
    QVector<TActivityEntry> Entries;

    // "ids" + 1; 1 without "ids". EConvertError when "ids" is no number.
    int NextNumber() const;
};

// Reads the index of `side` in one walk; a missing file gives an empty index. Throws EFileError
// when the file cannot be read.
TIndex Read(const TClientFolder& client, TActivitySide side);

// Marks entry `number` deleted: stamps the index, sets "state" to "del" and notes the moment and
// the user in "date_deleted" and "author_deleted". The activity's own file stays as it is.
inline const QString DeletedDateKey = QStringLiteral("date_deleted");
inline const QString DeletedAuthorKey = QStringLiteral("author_deleted");
void MarkDeleted(const TClientFolder& client, TActivitySide side, int number);

QString DeleteQuestion(const QString& activityName);
QString MissingFileMessage(const QString& path);

// In a ", "-separated list, every entry that equals `oldName` exactly becomes `newName`.
// `changed` tells whether any entry did.
QString ReplaceListEntries(const QString& list, const QString& oldName, const QString& newName, bool* changed);

// Renames a subcontractor in the key "reci" of the index entries "1" to "ids" of "avindex.ini".
// The index is saved only when an entry changed; returns whether it did. No index: nothing
// happens. Throws EVelloxError when the index cannot be read or written.
bool RenameSubcontractor(const TClientFolder& client, const QString& oldName, const QString& newName);

} // namespace ActivityIndex

Q_DECLARE_TYPEINFO(ActivityIndex::TStoredDate, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(ActivityIndex::TActivityEntry, Q_MOVABLE_TYPE);
