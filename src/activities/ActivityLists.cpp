/*
 * Converts tick lists between rows and the separated texts they are stored as.
 * GetListViewCheckedData, with captionsOnly false, writes text that LoadCheckedData reads back
 * into a list, and CheckById ticks rows again from the numbers GetResponsibleId collected. Each
 * pair fits together only when both sides get the same separators, and for the numbers the same
 * column. Captions are written without escaping, so they must not contain a separator.
 */
#include "activities/ActivityLists.h"

#include "storage/Common.h"

namespace ActivityLists {

QString ColumnText(const TListEntry& entry, int column)
{
    if (column <= 0)
        return entry.Caption;
    // Column 1 is Columns[0]; value() returns an empty string past the end, so rows of any length
    // can be asked.
    return entry.Columns.value(column - 1);
}

} // namespace ActivityLists

QString GetListViewCheckedData(const TCheckList& list, bool captionsOnly, const QString& entrySeparator,
                               const QString& flagSeparator)
{
    QStringList captions;
    QString text;
    for (const TListEntry& entry : list.Items) {
        if (!entry.Checked)
            continue;
        if (captionsOnly) {
            captions.append(entry.Caption);
            continue;
        }
        text += entry.Caption;
        if (list.FlagCount > 0) {
            // For "Buchhaltung" with the flags "x", "x" and empty this builds
            // "Buchhaltung;x;x;;|": an empty flag still gets its separator, so the later flags
            // keep their positions.
            for (int i = 0; i < list.FlagCount; ++i)
                text += flagSeparator + entry.Columns.value(i);
            text += flagSeparator;
        }
        text += entrySeparator;
    }
    return captionsOnly ? captions.join(entrySeparator) : text;
}

QString GetListViewCaptionData(const TCheckList& list, const QString& separator)
{
    QString text;
    for (const TListEntry& entry : list.Items)
        text += entry.Caption + separator;
    return text;
}

QString GetResponsibleId(const TCheckList& list, int column, const QString& separator)
{
    QString text;
    for (const TListEntry& entry : list.Items) {
        if (entry.Checked)
            text += ActivityLists::ColumnText(entry, column) + separator;
    }
    return text;
}

QString ConcatStrings(const QStringList& texts, const QString& separator)
{
    QStringList parts;
    for (const QString& text : texts) {
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(separator);
}

void LoadCheckedData(const QString& stored, TCheckList& list, const QString& entrySeparator,
                     const QString& flagSeparator)
{
    for (const QString& part : Explode(entrySeparator, stored)) {
        QString caption = part;
        QStringList flags;
        const int at = flagSeparator.isEmpty() ? -1 : part.indexOf(flagSeparator);
        if (at >= 0) {
            caption = part.left(at);
            Explode(flagSeparator, part.mid(at + flagSeparator.size()), flags);
        }

        // The search also covers rows appended by earlier parts, so a caption stored twice gives
        // one row. The pointer is used only before the append below, which may move the rows in
        // memory.
        TListEntry* found = nullptr;
        for (TListEntry& entry : list.Items) {
            if (entry.Caption == caption) {
                found = &entry;
                break;
            }
        }
        if (found) {
            found->Checked = true;
            // Columns beyond the stored flags keep their present value; stored flags beyond
            // FlagCount are ignored.
            const int reach = qMin(flags.size(), list.FlagCount);
            while (found->Columns.size() < reach)
                found->Columns.append(QString());
            for (int i = 0; i < reach; ++i)
                found->Columns[i] = flags.at(i);
            continue;
        }
        TListEntry entry;
        entry.Caption = caption;
        entry.Checked = true;
        for (int i = 0; i < list.FlagCount; ++i)
            entry.Columns.append(flags.value(i));
        list.Items.append(entry);
    }
}

void CheckById(const QString& stored, TCheckList& list, int column, const QString& separator)
{
    for (const QString& id : Explode(separator, stored)) {
        for (TListEntry& entry : list.Items) {
            if (ActivityLists::ColumnText(entry, column) == id) {
                entry.Checked = true;
                break;
            }
        }
    }
}
