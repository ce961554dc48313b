#include "commondata/UnCommonDataCommands.h"

#include "commondata/DepartmentFiles.h"
#include "commondata/SubcontractorFiles.h"
#include "commondata/UnDepartmentEdit.h"
#include "commondata/UnSubcontractorEdit.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnCommonDataPage.h"
#include "shell/UnMain.h"
#include "ui/EditorRegistry.h"

#include <QAction>
#include <QIcon>
#include <QTreeWidget>

using CommonDataLists::TRow;
using EditorRegistry::TEditorKind;

namespace {

// The grid column "Empfänger", which shows the names of a processor activity's subcontractors.
constexpr int ReciColumn = 6;

// Sorts like the rows the page fills in itself.
class TRowItem final : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return CommonDataLists::LessAZ(text(column), other.text(column));
    }
};

TRow rowOf(const QTreeWidgetItem* item)
{
    TRow row;
    for (int i = 0; i < item->columnCount(); ++i)
        row << item->text(i);
    return row;
}

bool hasClient(TfrmMain* main)
{
    return !main->CurrentClient().isEmpty();
}

void addRow(TfrmMain* main, TCommonDataPage::TList list, const TRow& row)
{
    TCommonDataPage* page = main->CommonDataPage();
    QTreeWidget* tree = page->List(list);
    auto* item = new TRowItem(row);
    tree->addTopLevelItem(item);
    page->SortList(list, 0);
    tree->setCurrentItem(item);
    tree->scrollToItem(item);
}

// The row of the main window's list that an editor's selected row stands for: equal in the
// columns that make up the section name.
QTreeWidgetItem* findRow(QTreeWidget* tree, const TRow& row, std::initializer_list<int> keyColumns)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        bool equal = true;
        for (int column : keyColumns)
            equal = equal && item->text(column) == row.value(column);
        if (equal)
            return item;
    }
    return nullptr;
}

void updateSelectedRow(TfrmMain* main, TCommonDataPage::TList list, const TRow& oldRow, const TRow& newRow,
                       CommonDataCommands::TOpener opener, std::initializer_list<int> keyColumns)
{
    TCommonDataPage* page = main->CommonDataPage();
    QTreeWidget* tree = page->List(list);
    if (opener == CommonDataCommands::TOpener::ActivityEditor) {
        // Without a matching row nothing is selected, so that no other row takes the texts.
        QTreeWidgetItem* match = findRow(tree, oldRow, keyColumns);
        tree->clearSelection();
        if (match)
            tree->setCurrentItem(match);
    }
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    if (selected.isEmpty())
        return;
    for (int i = 0; i < newRow.size(); ++i)
        selected.first()->setText(i, newRow[i]);
    page->SortList(list, 0);
    tree->scrollToItem(selected.first());
}

void renameInProcessorGrid(TfrmMain* main, const QString& oldName, const QString& newName)
{
    TActivityGrid* grid = main->ProcessorPage()->Grid();
    for (int row = 1; row <= grid->DataRowCount(); ++row) {
        QString text = grid->Cell(ReciColumn, row);
        // Every cell text carries one appended blank.
        const bool blank = text.endsWith(QLatin1Char(' '));
        if (blank)
            text.chop(1);
        bool changed = false;
        const QString renamed = SubcontractorFiles::ReplaceListEntries(text, oldName, newName, &changed);
        if (changed)
            grid->SetCell(ReciColumn, row, blank ? renamed + QLatin1Char(' ') : renamed);
    }
}

QAction* addCommand(TCommonDataPage* page, TCommonDataPage::TList list, const QString& objectName,
                    const QString& text, const QString& icon, const QString& hint, bool needsSelection)
{
    auto* action = new QAction(QIcon(icon), text, page);
    action->setObjectName(objectName);
    action->setToolTip(hint);
    page->AddCommand(list, action, needsSelection);
    return action;
}

void editSelected(TfrmMain* main, TCommonDataPage::TList list)
{
    const QList<QTreeWidgetItem*> selected = main->CommonDataPage()->List(list)->selectedItems();
    if (selected.isEmpty())
        return;
    const TRow row = rowOf(selected.first());
    if (list == TCommonDataPage::lstDepartments)
        CommonDataCommands::EditDepartment(main, main, row, CommonDataCommands::TOpener::MainWindow);
    else if (list == TCommonDataPage::lstSubcontractors)
        CommonDataCommands::EditSubcontractor(main, main, row, CommonDataCommands::TOpener::MainWindow);
}

} // namespace

namespace CommonDataCommands {

bool NewDepartment(TfrmMain* main, QWidget* parent)
{
    if (!hasClient(main))
        return false;
    TfrmDepartmentAdd dialog(parent, main->GetCurrSaveDir(), main->Settings.EncryptFiles);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const TRow row = DepartmentFiles::ListRow(dialog.Saved());
    addRow(main, TCommonDataPage::lstDepartments, row);
    if (IActivityEditorLists* editor = EditorRegistry::Open(TEditorKind::Resp))
        editor->AddDepartment(row);
    return true;
}

bool EditDepartment(TfrmMain* main, QWidget* parent, const TRow& row, TOpener opener)
{
    if (!hasClient(main))
        return false;
    TfrmDepartmentEdit dialog(parent, main->GetCurrSaveDir(), main->Settings.EncryptFiles);
    dialog.SetCurrSection(DepartmentFiles::SectionOfRow(row));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const TRow newRow = DepartmentFiles::ListRow(dialog.Saved());
    updateSelectedRow(main, TCommonDataPage::lstDepartments, row, newRow, opener, {0, 3, 4});
    if (IActivityEditorLists* editor = EditorRegistry::Open(TEditorKind::Resp))
        editor->UpdateDepartment(newRow);
    return true;
}

bool NewSubcontractor(TfrmMain* main, QWidget* parent)
{
    if (!hasClient(main))
        return false;
    TfrmSubcontractorAdd dialog(parent, main->GetCurrSaveDir(), main->Settings.EncryptFiles);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const TRow row = SubcontractorFiles::ListRow(dialog.Saved());
    addRow(main, TCommonDataPage::lstSubcontractors, row);
    if (IActivityEditorLists* editor = EditorRegistry::Open(TEditorKind::Processor))
        editor->AddSubcontractor(row);
    return true;
}

bool EditSubcontractor(TfrmMain* main, QWidget* parent, const TRow& row, TOpener opener)
{
    if (!hasClient(main))
        return false;
    TfrmSubcontractorEdit dialog(parent, main->GetCurrSaveDir(), main->Settings.EncryptFiles);
    dialog.SetCurrSection(SubcontractorFiles::SectionOfRow(row));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const TRow newRow = SubcontractorFiles::ListRow(dialog.Saved());
    updateSelectedRow(main, TCommonDataPage::lstSubcontractors, row, newRow, opener, {0, 3});
    if (IActivityEditorLists* editor = EditorRegistry::Open(TEditorKind::Processor))
        editor->UpdateSubcontractor(newRow);
    if (dialog.IndexRenamed())
        renameInProcessorGrid(main, dialog.OldName(), dialog.Saved().Name);
    return true;
}

} // namespace CommonDataCommands

void InstallCommonDataCommands(TfrmMain* main)
{
    using List = TCommonDataPage;
    TCommonDataPage* page = main->CommonDataPage();
    const QString newIcon = QStringLiteral(":/icons/document-new-16.png");
    const QString editIcon = QStringLiteral(":/icons/document-properties-16.png");

    QAction* newDepartment = addCommand(page, List::lstDepartments, QStringLiteral("toolbtnCoreDepartAdd"),
                                        QStringLiteral("Neu"), newIcon, QStringLiteral("Fachabteilung anlegen"), false);
    QAction* editDepartment = addCommand(page, List::lstDepartments, QStringLiteral("toolbtnCoreDepartEdit"),
                                         QStringLiteral("Bearbeiten"), editIcon,
                                         QStringLiteral("Fachabteilung bearbeiten"), true);
    QAction* newSubcontractor = addCommand(page, List::lstSubcontractors,
                                           QStringLiteral("toolbtnCoreSubcontractorAdd"), QStringLiteral("Neu"),
                                           newIcon, QStringLiteral("Subunternehmer anlegen"), false);
    QAction* editSubcontractor = addCommand(page, List::lstSubcontractors,
                                            QStringLiteral("toolbtnCoreSubcontractorEdit"),
                                            QStringLiteral("Bearbeiten"), editIcon,
                                            QStringLiteral("Subunternehmer bearbeiten"), true);

    QObject::connect(newDepartment, &QAction::triggered, main,
                     [main] { CommonDataCommands::NewDepartment(main, main); });
    QObject::connect(editDepartment, &QAction::triggered, main,
                     [main] { editSelected(main, List::lstDepartments); });
    QObject::connect(newSubcontractor, &QAction::triggered, main,
                     [main] { CommonDataCommands::NewSubcontractor(main, main); });
    QObject::connect(editSubcontractor, &QAction::triggered, main,
                     [main] { editSelected(main, List::lstSubcontractors); });
    QObject::connect(page, &TCommonDataPage::EntryActivated, main,
                     [main](TCommonDataPage::TList list) { editSelected(main, list); });
}
