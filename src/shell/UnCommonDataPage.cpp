/*
 * Shows three lists of shared records on one scrolling page, each in a group box with its own
 * toolbar and hint. The TList values double as indexes into the parallel arrays of texts, names,
 * widgets and selection commands. Rows arrive in bulk through the setters or singly through
 * ShowSavedRow, and both ways end sorted by the first column. A changed selection updates the
 * commands of its list, and a double click or Enter leaves as a signal. A common event filter
 * handles that key and sends the wheel to the page.
 */
#include "shell/UnCommonDataPage.h"

#include "storage/Common.h"
#include "ui/ColumnFit.h"
#include "ui/PageWheel.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Sorts by text with A-Z case ignored, as every list of the program does.
class TListItem final : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // sortItems orders rows through this operator, so rows have to be created as TListItem; a
    // plain QTreeWidgetItem would bring its own comparison. All columns compare as text, the ID
    // included.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // An item that is not in a tree yet has no sort column to ask for and compares by its
        // first cell.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return CompareTextAZ(text(column), other.text(column)) < 0;
    }
};

// The entries of this and the following arrays stand in the order of TList; a new list needs an
// entry at the same place in each.
const char* const Titles[] = {
    "Fachabteilungen und Ansprechpartner",
    "Anlagen der technischen und organisatorischen Maßnahmen (TOM)",
    "Subunternehmer",
};

// These texts and the titles contain umlauts and are read with fromUtf8, whereas the object names
// below are plain ASCII and go through QLatin1String.
const char* const Hints[] = {
    "Hinweis: Angelegte Fachabteilungen können bearbeitet aber nicht gelöscht werden. Legen Sie für jede "
    "Abteilung, in der personenbezogene Daten verarbeitet werden, einen Eintrag mit dem zuständigen "
    "Ansprechpartner an: in Unternehmen etwa Personal, Buchhaltung, Vertrieb oder IT, in Vereinen den Vorstand "
    "und die Mitgliederverwaltung, in Behörden die Fachämter und Sachgebiete.",
    "Hinweis: Anlagen der technischen und organisatorischen Maßnahmen (TOM) zur Gewährleistung der Sicherheit "
    "der Verarbeitung personenbezogener Daten können bearbeitet aber nicht gelöscht werden. Nach Art. 32 DS-GVO "
    "treffen Verantwortliche und Auftragsverarbeiter geeignete Maßnahmen, um ein dem Risiko angemessenes "
    "Schutzniveau zu gewährleisten; beschreiben Sie diese hier und ordnen Sie sie den Verarbeitungstätigkeiten zu.",
    "Hinweis: Angelegte Subunternehmer können bearbeitet aber nicht gelöscht werden. Erfassen Sie hier die "
    "Unternehmen, die Sie als Auftragsverarbeiter mit der Verarbeitung im Auftrag Ihrer Kunden beauftragen "
    "(Art. 28 Abs. 2 und 4 DS-GVO), mit Anschrift und der Leistung, die sie erbringen.",
};

const char* const ObjectNames[] = {"ListViewCoreDepart", "ListViewCoreTOM", "ListViewCoreSubcontractor"};
const char* const ToolBarNames[] = {"ToolBarCoreDepart", "ToolBarCoreTOM", "ToolBarCoreSubcontractor"};

// Climbs from the widget to its parents, and the first match decides. The viewport of a list
// reaches its QTreeWidget and gives true; a hint label passes its group box, arrives at the scroll
// area and gives false. A null object gives false as well.
bool isOwnWheelControl(QObject* object)
{
    for (QObject* o = object; o; o = o->parent()) {
        if (qobject_cast<QTreeWidget*>(o) || qobject_cast<QTextEdit*>(o) || qobject_cast<QPlainTextEdit*>(o)
            || qobject_cast<QLineEdit*>(o))
            return true;
        if (qobject_cast<QScrollArea*>(o))
            return false;
    }
    return false;
}

} // namespace

TCommonDataPage::TCommonDataPage(QWidget* parent)
    : QWidget(parent)
    , FScroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("TabSheetCore"));
    FScroll->setObjectName(QStringLiteral("ScrollBoxCore"));
    // The content follows the width of the viewport, so the hints can wrap to the window's width.
    FScroll->setWidgetResizable(true);
    auto* content = new QWidget(FScroll);
    auto* contentLayout = new QVBoxLayout(content);

    // In the lists that have an ID it must stay the last column, because ShowSavedRow finds an
    // edited record by the last cell of its row. The order of the cells in a TRow has to match
    // these headings.
    const QStringList columns[] = {
        {QStringLiteral("Fachabteilung"), QStringLiteral("Anrede"), QStringLiteral("Titel"), QStringLiteral("Vorname"),
         QStringLiteral("Nachname"), QStringLiteral("ID")},
        {QStringLiteral("Typ"), QStringLiteral("Anlage der technischen und organisatorischen Maßnahmen (TOM)")},
        {QStringLiteral("Name"), QStringLiteral("PLZ"), QStringLiteral("Ort"), QStringLiteral("Leistung"),
         QStringLiteral("ID")},
    };

    for (int i = 0; i < 3; ++i) {
        auto* box = new QGroupBox(QString::fromUtf8(Titles[i]), content);
        auto* boxLayout = new QVBoxLayout(box);
        FToolBars[i] = new QToolBar(box);
        FToolBars[i]->setObjectName(QLatin1String(ToolBarNames[i]));
        FToolBars[i]->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        FToolBars[i]->setIconSize(QSize(16, 16));
        FLists[i] = new QTreeWidget(box);
        QTreeWidget* list = FLists[i];
        list->setObjectName(QLatin1String(ObjectNames[i]));
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setAllColumnsShowFocus(true);
        list->setHeaderLabels(columns[i]);
        // The name (of an attachment: its title) takes the width to spare.
        ColumnFit::TakeSpare(list, i == lstToms ? 1 : 0);
        list->setMinimumHeight(160);
        // The tree's own sorting is not switched on. Clicks on a heading go to SortList, which
        // sorts ascending each time, and rows added later stay where they were put until SortList
        // runs.
        list->header()->setSectionsClickable(true);
        list->header()->setSortIndicatorShown(false);
        // Each pass needs a constant of its own for the lambdas to copy, since they run long after
        // the loop variable is gone.
        const auto which = static_cast<TList>(i);
        connect(list->header(), &QHeaderView::sectionClicked, this,
                [this, which](int column) { SortList(which, column); });
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this, which] { updateCommands(which); });
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, which] { emit EntryActivated(which); });
        list->installEventFilter(this);
        auto* hint = new QLabel(QString::fromUtf8(Hints[i]), box);
        hint->setWordWrap(true);
        boxLayout->addWidget(FToolBars[i]);
        boxLayout->addWidget(list);
        boxLayout->addWidget(hint);
        contentLayout->addWidget(box);
        // The box, hint, toolbar, content and viewport are all watched so that the wheel moves the
        // page at the same pace over whichever of them the pointer rests.
        box->installEventFilter(this);
        hint->installEventFilter(this);
        FToolBars[i]->installEventFilter(this);
    }
    contentLayout->addStretch(1);
    content->installEventFilter(this);
    FScroll->setWidget(content);
    FScroll->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FScroll);
}

// Replaces the whole content of a list. Clearing deletes the old items, so no item pointer may be
// kept across a call.
void TCommonDataPage::fill(TList list, const QVector<CommonDataLists::TRow>& rows)
{
    QTreeWidget* tree = FLists[list];
    tree->clear();
    for (const CommonDataLists::TRow& row : rows)
        tree->addTopLevelItem(new TListItem(row));
    // Besides sorting, this sets the remembered column back to 0.
    SortList(list, 0);
    // The new rows start unselected, so the commands that need a selection go off here.
    updateCommands(list);
}

void TCommonDataPage::SetDepartments(const QVector<CommonDataLists::TRow>& rows)
{
    fill(lstDepartments, rows);
}

void TCommonDataPage::SetToms(const QVector<TomFiles::TTomEntry>& entries)
{
    QVector<CommonDataLists::TRow> rows;
    // The kind comes first to match the "Typ" heading, which also makes it the key of the initial
    // sort.
    for (const TomFiles::TTomEntry& entry : entries)
        rows << CommonDataLists::TRow{TomKindText(entry.Kind), entry.Title};
    fill(lstToms, rows);
}

void TCommonDataPage::SetSubcontractors(const QVector<CommonDataLists::TRow>& rows)
{
    fill(lstSubcontractors, rows);
}

void TCommonDataPage::ShowSavedRow(TList list, const CommonDataLists::TRow& row, bool isNew)
{
    QTreeWidget* tree = FLists[list];
    QTreeWidgetItem* item = nullptr;
    if (isNew) {
        item = new TListItem(row);
        tree->addTopLevelItem(item);
    } else {
        // For a department row of six cells this is column 5, the ID. The search ends at the first
        // row with the same text there.
        const int idColumn = row.size() - 1;
        for (int i = 0; i < tree->topLevelItemCount() && !item; ++i) {
            if (tree->topLevelItem(i)->text(idColumn) == row.value(idColumn))
                item = tree->topLevelItem(i);
        }
        if (!item)
            return;
        // The existing item is overwritten in place, so the pointer stays good for the selection
        // below.
        for (int i = 0; i < row.size(); ++i)
            item->setText(i, row[i]);
    }
    // Sorting comes before selecting and scrolling because it may move the row; scrolling first
    // would stop at its old place. The item itself survives the sort.
    SortList(list, 0);
    tree->setCurrentItem(item);
    tree->scrollToItem(item);
}

// Returns the cells as the list shows them, in column order, which is the same order the rows were
// passed in.
CommonDataLists::TRow TCommonDataPage::SelectedRow(TList list) const
{
    const QList<QTreeWidgetItem*> selected = FLists[list]->selectedItems();
    CommonDataLists::TRow row;
    if (selected.isEmpty())
        return row;
    for (int i = 0; i < selected.first()->columnCount(); ++i)
        row << selected.first()->text(i);
    return row;
}

void TCommonDataPage::Clear()
{
    // Going through fill, and not just clearing the trees, also resets the remembered column and
    // disables the selection commands.
    for (int i = 0; i < 3; ++i)
        fill(static_cast<TList>(i), {});
}

void TCommonDataPage::SortList(TList list, int column)
{
    // The three lists share this one field, so it holds the column of whichever list was sorted
    // last.
    FColumnToSort = column;
    FLists[list]->sortItems(column, Qt::AscendingOrder);
}

void TCommonDataPage::AddCommand(TList list, QAction* action, bool needsSelection)
{
    FToolBars[list]->addAction(action);
    if (needsSelection) {
        FSelectionCommands[list] << action;
        // The selection signal comes only with the next change, so the starting state has to be
        // set here.
        action->setEnabled(!FLists[list]->selectedItems().isEmpty());
    }
}

// Touches only the commands registered with needsSelection; others in the same toolbar keep their
// state.
void TCommonDataPage::updateCommands(TList list)
{
    const bool selected = !FLists[list]->selectedItems().isEmpty();
    for (QAction* action : qAsConst(FSelectionCommands[list]))
        action->setEnabled(selected);
}

bool TCommonDataPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (int i = 0; i < 3; ++i) {
            if (watched == FLists[i] && (key == Qt::Key_Return || key == Qt::Key_Enter)
                && !FLists[i]->selectedItems().isEmpty()) {
                emit EntryActivated(static_cast<TList>(i));
                // The key counts as used up, so the list does not handle it a second time. Without
                // a selected entry Enter takes the normal way.
                return true;
            }
        }
    }
    // Outside the lists and text fields the wheel scrolls the page, a quarter of its delta.
    if (event->type() == QEvent::Wheel && !isOwnWheelControl(watched)) {
        PageWheel::Take(FScroll->verticalScrollBar(), watched, static_cast<QWheelEvent*>(event), isOwnWheelControl);
        // Reported as handled, so that the watched widget does not act on the same wheel event
        // too.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
