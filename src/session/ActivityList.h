#pragma once

#include "activities/ActivityIndex.h"
#include "activities/ActivityRecord.h"

#include <QObject>
#include <QVector>

// The activities of one side of the current client as the session holds them: the entries of
// its index, read once when the client is loaded, and changed by the session's saves before
// their signals go out. Readers of activities ask here (the grids through their model, the
// evaluation, search, assistant, print and send); only the saves go to the files again.
class TActivityList final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TActivityList)

public:
    using TEntry = ActivityIndex::TActivityEntry;

    explicit TActivityList(TActivitySide side, QObject* parent = nullptr);

    TActivitySide Side() const { return FSide; }

    // The entries "1" up to the first missing section, in every state, and those saved since,
    // in the order of their numbers.
    const QVector<TEntry>& Entries() const { return FEntries; }
    // The entry of activity `number`; null when there is none.
    const TEntry* Find(int number) const;

    // The listed entries ("state" exactly "active") in the order of their numbers: the rows of
    // the grid.
    int ListedCount() const { return FListed.size(); }
    bool HasListed() const { return !FListed.isEmpty(); }
    const TEntry& Listed(int position) const { return FEntries.at(FListed.at(position)); }
    // The position of activity `number` among the listed; -1 when it is not listed.
    int ListedPosition(int number) const;
    // The first listed entry whose name, trimmed, is `name` trimmed; null when there is none.
    const TEntry* FindListedByName(const QString& name) const;

    // Whether the side has an index file (a save writes one).
    bool IndexExists() const { return FIndex.Exists; }
    // The number a new activity gets: "ids" of the index + 1. Throws EConvertError when the stored
    // "ids" is no number.
    int NextNumber() const { return FIndex.NextNumber(); }

    // ---- changes: the session's ----

    // The entries of a client just loaded (an empty index for none).
    void Reset(ActivityIndex::TIndex index);
    // A saved activity's entry as the index now holds it; a new one also raises "ids".
    void Store(const TEntry& entry, TSaveKind kind);
    // Activity `number` was marked deleted in the index.
    void MarkDeleted(int number);
    // A subcontractor was renamed in the index's "reci" lists.
    void RenameInReci(const QString& oldName, const QString& newName);

signals:
    void aboutToReset();
    void wasReset();
    void listedAboutToBeInserted(int position);
    void listedInserted(int position);
    void listedAboutToBeRemoved(int position);
    void listedRemoved(int position);
    void listedChanged(int first, int last);

private:
    int entryPosition(int number) const;
    void rebuildListed();

    const TActivitySide FSide;
    ActivityIndex::TIndex FIndex; // "ids"; the entries move to FEntries
    QVector<TEntry> FEntries;
    QVector<int> FListed; // positions in FEntries
};
