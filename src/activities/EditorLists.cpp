/*
 * Builds the tick lists an activity editor starts with, each row a caption plus text columns. The
 * selection lists come from the client's categories file: one reader serves all keys of a load,
 * ListFromText splits each text into rows, and SortList orders them where the list is a sorted
 * one. EditorRules supplies key, flags and order for a list's enum value, which is also its index
 * in the returned array. Departments, subcontractors and TOM captions come from their own loaders
 * and are sorted by caption.
 */
#include "activities/EditorLists.h"

#include "commondata/CommonDataLists.h"
#include "commondata/TomFiles.h"
#include "storage/ClientFiles.h"
#include "storage/Common.h"
#include "storage/DataFolder.h"
#include "storage/ZelClasses.h"

#include <algorithm>

namespace EditorLists {

using EditorRules::TSelectionList;

namespace {
QString builtIn(TSelectionList list)
{
    // The legal bases take their built-in text from code. join() sets the separator between
    // entries only, so one more is appended to give the stored form "a|b|".
    if (list == TSelectionList::ProcessingLaw)
        return EditorRules::ProcessingLawDefaults().join(ActivityLists::EntrySeparator) + ActivityLists::EntrySeparator;
    return ClientFiles::InitialCategory(EditorRules::RespCategoryKey(list));
}

const QString CategoriesSection = QStringLiteral("CATEGORIES");

// A stored list of categories.ini, or `fallback` while the key is missing.
TCheckList storedList(const TConfigFile& file, const QString& key, const QString& fallback,
                      const EditorRules::TEntryTexts& texts, int flagCount, bool sorted)
{
    // Only a missing key brings the fallback. A key that exists with an empty text is used as it
    // is, so a list emptied on purpose does not fill up again.
    const QString text = file.KeyExists(CategoriesSection, key) ? file.ReadString(CategoriesSection, key, QString())
                                                                : fallback;
    TCheckList list = ListFromText(text, flagCount, texts.InitialFlags);
    if (sorted)
        SortList(list, 0);
    return list;
}

TCheckList rowsToList(const QVector<CommonDataLists::TRow>& rows)
{
    TCheckList list;
    for (const CommonDataLists::TRow& row : rows) {
        TListEntry entry;
        // value(0) gives an empty caption for a row without fields, where an index would be out of
        // range. A row (name, zip, town) becomes the caption name with the columns zip, town.
        entry.Caption = row.value(0);
        entry.Columns = row.mid(1);
        list.Items << entry;
    }
    SortList(list, 0);
    return list;
}
} // namespace

TCheckList ListFromText(const QString& text, int flagCount, const QStringList& flags)
{
    TCheckList list;
    list.FlagCount = flagCount;
    QStringList parts;
    Explode(ActivityLists::EntrySeparator, text, parts);
    for (const QString& part : qAsConst(parts)) {
        TListEntry entry;
        entry.Caption = part;
        // Each row ends up with exactly flagCount columns: mid() cuts surplus flags and the loop
        // adds empty ones. With flagCount 3 and one flag X, the columns are X, empty, empty.
        entry.Columns = flags.mid(0, flagCount);
        while (entry.Columns.size() < flagCount)
            entry.Columns << QString();
        list.Items << entry;
    }
    return list;
}

TRespSelectionLists LoadRespSelectionLists(const TClientFolder& client)
{
    const TConfigFile file = TConfigFile::ForReading(client.CategoriesFile(), client.FileMode());
    TRespSelectionLists lists;
    for (int i = 0; i < EditorRules::SelectionListCount; ++i) {
        const auto which = TSelectionList(i);
        lists[std::size_t(i)] = storedList(file, EditorRules::RespCategoryKey(which), builtIn(which),
                                           EditorRules::RespEntryTexts(which), EditorRules::FlagCount(which),
                                           EditorRules::IsSorted(which));
    }
    return lists;
}

TProcessorSelectionLists LoadProcessorSelectionLists(const TClientFolder& client)
{
    using EditorRules::TProcessorList;
    const TConfigFile file = TConfigFile::ForReading(client.CategoriesFile(), client.FileMode());
    TProcessorSelectionLists lists;
    for (int i = 0; i < EditorRules::ProcessorListCount; ++i) {
        const auto which = TProcessorList(i);
        const QString key = EditorRules::ProcessorCategoryKey(which);
        // The key also selects the built-in text, so file and fallback cannot belong to different
        // lists.
        lists[std::size_t(i)] = storedList(file, key, ClientFiles::InitialCategory(key),
                                           EditorRules::ProcessorEntryTexts(which), EditorRules::FlagCount(which),
                                           true);
    }
    return lists;
}

TCheckList LoadDepartments(const TClientFolder& client)
{
    return rowsToList(CommonDataLists::Departments(client));
}

TCheckList LoadSubcontractors(const TClientFolder& client)
{
    return rowsToList(CommonDataLists::Subcontractors(client));
}

TCheckList LoadToms(const TClientFolder& client, TTomKind kind)
{
    TCheckList list;
    for (const QString& caption : TomFiles::Captions(client.Path(), kind)) {
        TListEntry entry;
        entry.Caption = caption;
        list.Items << entry;
    }
    SortList(list, 0);
    return list;
}

void SortList(TCheckList& list, int column)
{
    // The comparison must stay a strict "less than": returning true for equal texts would break
    // what std::stable_sort requires.
    std::stable_sort(list.Items.begin(), list.Items.end(), [column](const TListEntry& a, const TListEntry& b) {
        return CompareTextLocale(ActivityLists::ColumnText(a, column), ActivityLists::ColumnText(b, column)) < 0;
    });
}

} // namespace EditorLists
