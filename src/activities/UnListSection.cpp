/*
 * One list of an activity editor with its tool bar, optional flag buttons, context menu and note.
 * Clicks and keys lead to AddEntry, DeleteSelected, ToggleRight or ToggleProvision, which change
 * the rows in FList by the rules in EditorRules. The flags live only in the list's columns;
 * UpdateButtons copies them from the first selected row to the buttons and menu entries. It
 * therefore has to run after a change to the flags, while a change of the selection triggers it by
 * signal.
 */
#include "activities/UnListSection.h"

#include "activities/UnCheckListView.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using EditorRules::TProvision;
using EditorRules::TRight;

namespace {

// The flag buttons of recipient and software lists and their items in the context menu.
struct TFlagCommand {
    const char* Name;    // "toolbtn" + list name + Name
    const char* Caption; // of the button
    const char* Hint;
    const char* MenuItem; // of the context menu
};

// Entry i belongs to entry i of AllRights, as the loops use one index for both; reorder them only
// together. The texts contain umlauts and are read as UTF-8.
const TFlagCommand RightCommands[3] = {
    {"Read", "lesen", "Berechtigung zum Lesen der Daten", "Lesen"},
    {"Change", "ändern", "Berechtigung zum Ändern der Daten", "Ändern"},
    {"Del", "löschen", "Berechtigung zur Löschung der Daten", "Löschen"},
};
const TRight AllRights[3] = {TRight::Read, TRight::Change, TRight::Delete};

// Paired by index with AllProvisions in the same way.
const TFlagCommand ProvisionCommands[3] = {
    {"Individual", "Individual", "Individual-Software", "als Individual-Software"},
    {"Standard", "Standard     ", "Standard-/Kauf-Software", "als Standard-/Kauf-Software"},
    {"Cloud", "Cloud", "Cloud-Service", "als Cloud-Dienst"},
};
const TProvision AllProvisions[3] = {TProvision::Individual, TProvision::Standard, TProvision::Cloud};

} // namespace

TListSection::TListSection(const TListSectionSetup& setup, QWidget* parent)
    : QWidget(parent)
    , FSetup(setup)
{
    setObjectName(QStringLiteral("pnl") + setup.Name);
    FList = new TCheckListView(QStringLiteral("ListView") + setup.Name, setup.Headers, setup.FlagCount, true,
                               setup.Sorted, this);
    FList->setMinimumHeight(150);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Creates FAdd and FDelete, which the connections below and UpdateButtons need.
    layout->addLayout(buildToolBar());
    if (HasProvision())
        layout->addLayout(buildProvisionRow());
    layout->addWidget(FList, 1);
    if (!setup.Note.isEmpty()) {
        auto* note = new QLabel(setup.Note, this);
        note->setObjectName(QStringLiteral("lbl") + setup.Name + QStringLiteral("Note"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }

    connect(FAdd, &QToolButton::clicked, this, ui::Guarded(this, [this] { AddEntry(); }));
    connect(FDelete, &QToolButton::clicked, this, ui::Guarded(this, [this] { DeleteSelected(); }));
    // The Insert key does not pass through the add button, so the switch is checked here.
    connect(FList, &TCheckListView::InsertPressed, this, ui::Guarded(this, [this] {
                if (FSwitchedOn)
                    AddEntry();
            }));
    // The Delete key follows the state of the button, which UpdateButtons keeps in line with the
    // selection.
    connect(FList, &TCheckListView::DeletePressed, this, ui::Guarded(this, [this] {
                if (FDelete->isEnabled())
                    DeleteSelected();
            }));
    connect(FList, &QTreeWidget::itemSelectionChanged, this, &TListSection::UpdateButtons);
    // The context menu depends on the rights: without them a list has none, and the provision
    // entries are only an addition to it.
    if (HasRights())
        buildMenu();
    // Sets the first state, as no selection signal has come yet.
    UpdateButtons();
}

QHBoxLayout* TListSection::buildToolBar()
{
    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    FAdd = makeButton(QStringLiteral("Add"), QStringLiteral("Neu"), FSetup.AddHint,
                      QStringLiteral(":/icons/document-new-16.png"));
    FDelete = makeButton(QStringLiteral("Delete"), QStringLiteral("Löschen"), FSetup.DeleteHint,
                         QStringLiteral(":/icons/edit-delete-16.png"));
    bar->addWidget(FAdd);
    bar->addWidget(FDelete);
    if (HasRights()) {
        for (int i = 0; i < 3; ++i) {
            FRights[i] = makeFlagButton(RightCommands[i].Name, RightCommands[i].Caption, RightCommands[i].Hint);
            // Copied into a local so that the click handler keeps its own right; the loop variable
            // is gone by then.
            const TRight right = AllRights[i];
            // Uses clicked, which only the user's action sends. UpdateButtons calls setChecked,
            // which sends toggled, so the two do not call each other in a circle.
            connect(FRights[i], &QToolButton::clicked, this, [this, right] { ToggleRight(right); });
            bar->addWidget(FRights[i]);
        }
    }
    bar->addStretch(1);
    return bar;
}

QHBoxLayout* TListSection::buildProvisionRow()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    FProvisionLabel = new QLabel(QStringLiteral("Bereitstellung:  "), this);
    row->addWidget(FProvisionLabel);
    for (int i = 0; i < 3; ++i) {
        FProvision[i] = makeFlagButton(ProvisionCommands[i].Name, ProvisionCommands[i].Caption,
                                       ProvisionCommands[i].Hint);
        const TProvision provision = AllProvisions[i];
        connect(FProvision[i], &QToolButton::clicked, this, [this, provision] { ToggleProvision(provision); });
        row->addWidget(FProvision[i]);
    }
    row->addStretch(1);
    return row;
}

void TListSection::buildMenu()
{
    FMenu = new QMenu(this);
    FMenu->setObjectName(QStringLiteral("pm") + FSetup.Name);
    FMenu->addAction(QStringLiteral("Berechtigungen"))->setEnabled(false);
    FMenu->addSeparator();
    for (int i = 0; i < 3; ++i) {
        FMenuRights[i] = FMenu->addAction(QString::fromUtf8(RightCommands[i].MenuItem));
        FMenuRights[i]->setCheckable(true);
        const TRight right = AllRights[i];
        // For the same reason triggered and not toggled.
        connect(FMenuRights[i], &QAction::triggered, this, [this, right] { ToggleRight(right); });
    }
    if (HasProvision()) {
        // Qt menus have no column break: the provision block follows below.
        FMenu->addSeparator();
        FMenu->addAction(QStringLiteral("Bereitstellung"))->setEnabled(false);
        FMenu->addSeparator();
        for (int i = 0; i < 3; ++i) {
            FMenuProvision[i] = FMenu->addAction(QString::fromUtf8(ProvisionCommands[i].MenuItem));
            FMenuProvision[i]->setCheckable(true);
            const TProvision provision = AllProvisions[i];
            connect(FMenuProvision[i], &QAction::triggered, this, [this, provision] { ToggleProvision(provision); });
        }
    }
    // With this policy Qt sends customContextMenuRequested instead of handling the menu itself.
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FList, &QWidget::customContextMenuRequested, this, &TListSection::showContextMenu);
}

QToolButton* TListSection::makeFlagButton(const char* name, const char* caption, const char* hint)
{
    QToolButton* button = makeButton(QLatin1String(name), QString::fromUtf8(caption), QString::fromUtf8(hint),
                                     QString());
    button->setCheckable(true);
    return button;
}

// Names the button after the section, so the same command in two sections gets different object
// names.
QToolButton* TListSection::makeButton(const QString& name, const QString& caption, const QString& hint,
                                      const QString& icon)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("toolbtn") + FSetup.Name + name);
    button->setText(caption);
    button->setToolTip(hint);
    // A tool button without an icon shows its text anyway; with one it would show only the icon
    // unless told otherwise.
    if (!icon.isEmpty()) {
        button->setIcon(QIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setAutoRaise(true);
    return button;
}

// Asks until the entry is accepted or the user cancels, then adds it ticked, selects it and
// scrolls to it.
void TListSection::AddEntry()
{
    const EditorRules::TEntryTexts& texts = FSetup.Texts;
    // Declared outside the loop, so the next question is given the rejected text and not an empty
    // one.
    QString value;
    for (;;) {
        if (!MsgBox::InputQuery(this, texts.Caption, texts.Prompt, value))
            return;
        // Cleaned before the check, so that the messages, the search for duplicates and the new
        // row use the same text.
        value = EditorRules::CleanEntry(value);
        switch (EditorRules::CheckEntry(value, FList->Captions(), texts.MaxLength)) {
        // An empty entry is asked for again without a message.
        case EditorRules::TEntryCheck::Empty:
            continue;
        case EditorRules::TEntryCheck::Invalid:
            MsgBox::Warning(this, EditorRules::InvalidMessage(texts, value));
            continue;
        case EditorRules::TEntryCheck::TooLong:
            MsgBox::Warning(this, EditorRules::TooLongMessage(texts));
            continue;
        case EditorRules::TEntryCheck::Exists:
            MsgBox::Warning(this, EditorRules::ExistsMessage(texts, value));
            continue;
        // This break leaves only the switch; the one after it ends the loop. The `continue` of the
        // other cases goes back to the question.
        case EditorRules::TEntryCheck::Ok:
            break;
        }
        break;
    }
    TListEntry entry;
    entry.Caption = value;
    entry.Columns = texts.InitialFlags;
    entry.Checked = true;
    QTreeWidgetItem* item = FList->AddEntry(entry, true);
    FList->setFocus();
    // Sorts by caption even if the user last sorted by another column. The item pointer survives
    // because SortBy moves the items.
    if (FSetup.Sorted)
        FList->SortBy(0);
    // Comes after sorting, which may have moved the row away from the end.
    FList->ScrollToNewRow(item);
    UpdateButtons();
}

// Deletes all selected rows after one question, unlike the toggles, which change only the first
// selected row.
void TListSection::DeleteSelected()
{
    const QList<QTreeWidgetItem*> items = FList->SelectedItemsInOrder();
    if (items.isEmpty())
        return;
    // The caption of the topmost row goes into the question together with the number of rows.
    const QString question = EditorRules::DeleteQuestion(items.size(), items.first()->text(0), FSetup.Side);
    if (MsgBox::Show(this, MsgBox::AppTitle, question, MsgBox::Icon::Warning, MsgBox::Yes | MsgBox::No, MsgBox::No)
        != MsgBox::Yes)
        return;
    // Deleting an item also removes its row from the tree. The pointers were collected beforehand,
    // so the shrinking list does not disturb the loop.
    for (QTreeWidgetItem* item : items)
        delete item;
    UpdateButtons();
}

// Without a selection the result is an empty list, which UpdateButtons passes on to EditorRules as
// it is.
QStringList TListSection::selectedFlags() const
{
    const QTreeWidgetItem* item = FList->SelectedItem();
    return item ? FList->Columns(item) : QStringList();
}

void TListSection::setSelectedFlags(const QStringList& flags)
{
    if (QTreeWidgetItem* item = FList->SelectedItem())
        FList->SetColumns(item, flags);
}

// Works out the new flags from the old ones in EditorRules and writes them back to the first
// selected row.
void TListSection::ToggleRight(TRight right)
{
    const QStringList flags = selectedFlags();
    if (!HasRights() || !FList->SelectedItem())
        return;
    // Only reading can be refused, and that depends on the other flags of the row; the flags then
    // stay as they are.
    if (right != TRight::Read || EditorRules::CanToggleRead(flags))
        setSelectedFlags(EditorRules::ToggleRight(flags, right));
    // Needed even after a refusal: the click has already flipped the checkable button, and this
    // sets it back to what the flags say.
    UpdateButtons();
}

void TListSection::ToggleProvision(TProvision provision)
{
    if (!HasProvision() || !FList->SelectedItem())
        return;
    // The whole set of flags is passed and written back, as rights and provision share the columns
    // of one row.
    setSelectedFlags(EditorRules::ToggleProvision(selectedFlags(), provision));
    UpdateButtons();
}

void TListSection::SetSwitchedOn(bool on)
{
    FSwitchedOn = on;
    FList->setEnabled(on);
    FAdd->setEnabled(on);
    // Finds the labels at any depth, here the one of the provision row and the note.
    for (QLabel* label : findChildren<QLabel*>())
        label->setEnabled(on);
    UpdateButtons();
}

// Shows the state of the topmost selected row. With no selection the flag buttons are unchecked
// and disabled along with the delete button.
void TListSection::UpdateButtons()
{
    const bool selected = FList->SelectedItem() != nullptr;
    const QStringList flags = selectedFlags();
    FDelete->setEnabled(selected);
    // One loop serves both groups, as each has three entries.
    for (int i = 0; i < 3; ++i) {
        const bool on = EditorRules::IsSet(flags, int(AllRights[i]));
        // Reading is the exception among the rights: it also needs the consent of CanToggleRead,
        // the same test as in ToggleRight.
        const bool enabled = selected && (AllRights[i] != TRight::Read || EditorRules::CanToggleRead(flags));
        // Lists without rights or provision have no such controls, so these pointers must be null
        // there. The test also covers a missing context menu.
        if (FRights[i]) {
            FRights[i]->setChecked(on);
            FRights[i]->setEnabled(enabled);
        }
        if (FMenuRights[i]) {
            FMenuRights[i]->setChecked(on);
            FMenuRights[i]->setEnabled(enabled);
        }
        const bool provided = EditorRules::IsSet(flags, int(AllProvisions[i]));
        if (FProvision[i]) {
            FProvision[i]->setChecked(provided);
            FProvision[i]->setEnabled(selected);
        }
        if (FMenuProvision[i]) {
            FMenuProvision[i]->setChecked(provided);
            FMenuProvision[i]->setEnabled(selected);
        }
    }
}

void TListSection::showContextMenu(const QPoint& pos)
{
    UpdateButtons();
    // The position refers to the viewport of the list, below its header, and is therefore mapped
    // from there. popup() returns at once; the choice arrives later through triggered.
    FMenu->popup(FList->viewport()->mapToGlobal(pos));
}
