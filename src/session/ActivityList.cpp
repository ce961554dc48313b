/*
 * Keeps one side's index entries in memory, sorted by number, with a second vector of positions
 * that picks out the listed ones. Lookups are binary searches, so a change has to keep that order.
 * Insertions, removals and resets send one signal before the data changes and one after, the
 * pairing a Qt item model needs. Writing the files is left to the caller.
 */
#include "session/ActivityList.h"

#include "activities/ActivityFiles.h"

#include <algorithm>

TActivityList::TActivityList(TActivitySide side, QObject* parent)
    : QObject(parent)
    , FSide(side)
{
}

// The search stops at the first number not below the wanted one, so a gap needs the equality test.
// With 1, 2 and 5 held, 5 gives 2, while 3 also stops at the entry 5 and gives -1.
int TActivityList::entryPosition(int number) const
{
    const auto it = std::lower_bound(FEntries.begin(), FEntries.end(), number,
                                     [](const TEntry& e, int n) { return e.Number < n; });
    return it != FEntries.end() && it->Number == number ? int(it - FEntries.begin()) : -1;
}

// The pointer leads into FEntries, so it must not be kept across a Store or Reset.
const TActivityList::TEntry* TActivityList::Find(int number) const
{
    const int at = entryPosition(number);
    return at >= 0 ? &FEntries.at(at) : nullptr;
}

// FListed holds positions, so the comparison looks the numbers up in FEntries. With 1 and 3 active
// and 2 deleted it is {0, 2}, and number 3 is at position 1.
int TActivityList::ListedPosition(int number) const
{
    const auto it = std::lower_bound(FListed.begin(), FListed.end(), number,
                                     [this](int entry, int n) { return FEntries.at(entry).Number < n; });
    return it != FListed.end() && FEntries.at(*it).Number == number ? int(it - FListed.begin()) : -1;
}

const TActivityList::TEntry* TActivityList::FindListedByName(const QString& name) const
{
    const QString wanted = name.trimmed();
    for (const int at : FListed) {
        if (FEntries.at(at).Process.trimmed() == wanted)
            return &FEntries.at(at);
    }
    return nullptr;
}

void TActivityList::rebuildListed()
{
    FListed.clear();
    for (int i = 0; i < FEntries.size(); ++i) {
        if (FEntries.at(i).IsListed())
            FListed.append(i);
    }
}

void TActivityList::Reset(ActivityIndex::TIndex index)
{
    emit aboutToReset();
    FEntries = std::move(index.Entries);
    index.Entries.clear();
    FIndex = std::move(index);
    rebuildListed();
    emit wasReset();
}

void TActivityList::Store(const TEntry& entry, TSaveKind kind)
{
    FIndex.Exists = true;
    // A new activity's save writes its number as "ids".
    if (kind == skNew) {
        FIndex.Ids = QString::number(entry.Number);
        FIndex.HasIds = true;
    }
    const int at = entryPosition(entry.Number);
    // Asked before the entry is overwritten, as the old state decides between a changed row and a
    // new one.
    const bool wasListed = at >= 0 && FEntries.at(at).IsListed();
    if (wasListed) {
        FEntries[at] = entry;
        const int position = ListedPosition(entry.Number);
        emit listedChanged(position, position);
        return;
    }
    // Not shown so far: it takes its place among the listed.
    int position = int(std::lower_bound(FListed.begin(), FListed.end(), entry.Number,
                                        [this](int e, int n) { return FEntries.at(e).Number < n; })
                       - FListed.begin());
    if (!entry.IsListed())
        position = -1;
    if (position >= 0)
        emit listedAboutToBeInserted(position);
    if (at >= 0) {
        FEntries[at] = entry;
    } else {
        const auto it = std::lower_bound(FEntries.begin(), FEntries.end(), entry.Number,
                                         [](const TEntry& e, int n) { return e.Number < n; });
        FEntries.insert(it, entry);
    }
    // An insertion shifts the entries behind it, so the positions are built anew. With 1, 4 active
    // and 2 deleted, storing an active 3 announces position 1 and turns {0, 2} into {0, 2, 3}.
    rebuildListed();
    if (position >= 0)
        emit listedInserted(position);
}

void TActivityList::MarkDeleted(int number)
{
    const int at = entryPosition(number);
    if (at < 0)
        return;
    const int position = ListedPosition(number);
    if (position >= 0)
        emit listedAboutToBeRemoved(position);
    TEntry& entry = FEntries[at];
    entry.State = ActivityFiles::StateDeleted;
    entry.Present |= quint32(1) << TEntry::keyState;
    if (position >= 0) {
        // The entry itself stays in FEntries, so the other positions remain right without a
        // rebuild.
        FListed.remove(position);
        emit listedRemoved(position);
    }
}

void TActivityList::RenameInReci(const QString& oldName, const QString& newName)
{
    for (int position = 0; position < FListed.size(); ++position) {
        TEntry& entry = FEntries[FListed.at(position)];
        bool changed = false;
        const QString renamed = ActivityIndex::ReplaceListEntries(entry.Reci, oldName, newName, &changed);
        if (!changed)
            continue;
        entry.Reci = renamed;
        emit listedChanged(position, position);
    }
    // Entries that are not listed show nowhere, but keep what their index now holds.
    for (TEntry& entry : FEntries) {
        if (!entry.IsListed())
            entry.Reci = ActivityIndex::ReplaceListEntries(entry.Reci, oldName, newName, nullptr);
    }
}
