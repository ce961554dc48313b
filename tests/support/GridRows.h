#pragma once

#include "activities/ActivityIndex.h"

#include <QStringList>

// The cells a grid row shows of an index entry, column 0 first (ActivityIndex::CellText).
inline QStringList GridRow(const ActivityIndex::TActivityEntry& entry)
{
    QStringList cells;
    for (int c = 0; c < ActivityIndex::ColumnCount; ++c)
        cells << ActivityIndex::CellText(entry, c);
    return cells;
}

// The row of activity `number` as the index of `side` holds it; empty when it holds none.
inline QStringList GridRow(const TClientFolder& client, TActivitySide side, int number)
{
    for (const ActivityIndex::TActivityEntry& entry : ActivityIndex::Read(client, side).Entries) {
        if (entry.Number == number)
            return GridRow(entry);
    }
    return {};
}

// An index of listed entries, one per row: the number, then the stored texts of the grid's
// columns 1 to 9 (fewer are empty).
inline ActivityIndex::TIndex IndexOf(const QVector<QStringList>& rows)
{
    using E = ActivityIndex::TActivityEntry;
    ActivityIndex::TIndex index;
    index.Exists = true;
    for (const QStringList& row : rows) {
        E entry;
        entry.Number = row.value(0).toInt();
        entry.State = QStringLiteral("active");
        entry.Id = row.value(0);
        QString* texts[] = {&entry.Process, &entry.Agent,    &entry.Purpose, &entry.Victims, &entry.Cat,
                            &entry.Reci,    &entry.Transfer, &entry.Del,     &entry.Tom};
        for (int c = 1; c < ActivityIndex::ColumnCount; ++c)
            *texts[c - 1] = row.value(c);
        entry.Present = (quint32(1) << E::keyState) | (quint32(1) << E::keyId) | (quint32(1) << E::keyProcess);
        index.Entries << entry;
    }
    index.Ids = QString::number(rows.size());
    index.HasIds = true;
    return index;
}
