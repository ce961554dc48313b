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
    if (list == TSelectionList::ProcessingLaw)
        return EditorRules::ProcessingLawDefaults().join(ActivityLists::EntrySeparator) + ActivityLists::EntrySeparator;
    const QString key = EditorRules::RespCategoryKey(list);
    for (const auto& [name, text] : ClientFiles::InitialCategories()) {
        if (name == key)
            return text;
    }
    return QString();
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
        entry.Columns = flags.mid(0, flagCount);
        while (entry.Columns.size() < flagCount)
            entry.Columns << QString();
        list.Items << entry;
    }
    return list;
}

TRespSelectionLists LoadRespSelectionLists(const QString& clientFolder, bool encrypted)
{
    TConfigFile file(DataFolder::Join(clientFolder, DataFolder::CategoriesFile), encrypted);
    file.SetAutoSave(false);
    const QString section = QStringLiteral("CATEGORIES");
    TRespSelectionLists lists;
    for (int i = 0; i < EditorRules::SelectionListCount; ++i) {
        const auto which = TSelectionList(i);
        const QString key = EditorRules::RespCategoryKey(which);
        const QString text = file.KeyExists(section, key) ? file.ReadString(section, key, QString()) : builtIn(which);
        lists[std::size_t(i)] = ListFromText(text, EditorRules::FlagCount(which),
                                             EditorRules::RespEntryTexts(which).InitialFlags);
        if (EditorRules::IsSorted(which))
            SortList(lists[std::size_t(i)], 0);
    }
    return lists;
}

TCheckList LoadDepartments(const QString& clientFolder, bool encrypted)
{
    TCheckList list;
    for (const CommonDataLists::TRow& row : CommonDataLists::Departments(clientFolder, encrypted)) {
        TListEntry entry;
        entry.Caption = row.value(0);
        entry.Columns = row.mid(1);
        list.Items << entry;
    }
    SortList(list, 0);
    return list;
}

TCheckList LoadRespToms(const QString& clientFolder)
{
    TCheckList list;
    for (const QString& caption : TomFiles::Captions(clientFolder, TTomKind::tkVA)) {
        TListEntry entry;
        entry.Caption = caption;
        list.Items << entry;
    }
    SortList(list, 0);
    return list;
}

void SortList(TCheckList& list, int column)
{
    std::stable_sort(list.Items.begin(), list.Items.end(), [column](const TListEntry& a, const TListEntry& b) {
        return CommonDataLists::LessAZ(ActivityLists::ColumnText(a, column), ActivityLists::ColumnText(b, column));
    });
}

} // namespace EditorLists
