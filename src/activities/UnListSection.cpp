#include "activities/UnListSection.h"

#include "activities/UnCheckListView.h"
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
const TRight AllRights[3] = {TRight::Read, TRight::Change, TRight::Delete};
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
    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    FAdd = makeButton(QStringLiteral("Add"), QStringLiteral("Neu"), setup.AddHint,
                      QStringLiteral(":/icons/document-new-16.png"));
    FDelete = makeButton(QStringLiteral("Delete"), QStringLiteral("Löschen"), setup.DeleteHint,
                         QStringLiteral(":/icons/edit-delete-16.png"));
    bar->addWidget(FAdd);
    bar->addWidget(FDelete);
    if (HasRights()) {
        static const char* const names[3] = {"Read", "Change", "Del"};
        static const char* const captions[3] = {"lesen", "ändern", "löschen"};
        static const char* const hints[3] = {"Berechtigung zum Lesen der Daten", "Berechtigung zum Ändern der Daten",
                                             "Berechtigung zur Löschung der Daten"};
        for (int i = 0; i < 3; ++i) {
            FRights[i] = makeButton(QLatin1String(names[i]), QString::fromUtf8(captions[i]),
                                    QString::fromUtf8(hints[i]), QString());
            FRights[i]->setCheckable(true);
            const TRight right = AllRights[i];
            connect(FRights[i], &QToolButton::clicked, this, [this, right] { ToggleRight(right); });
            bar->addWidget(FRights[i]);
        }
    }
    bar->addStretch(1);
    layout->addLayout(bar);

    if (HasProvision()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        FProvisionLabel = new QLabel(QStringLiteral("Bereitstellung:  "), this);
        row->addWidget(FProvisionLabel);
        static const char* const names[3] = {"Individual", "Standard", "Cloud"};
        static const char* const captions[3] = {"Individual", "Standard     ", "Cloud"};
        static const char* const hints[3] = {"Individual-Software", "Standard-/Kauf-Software", "Cloud-Service"};
        for (int i = 0; i < 3; ++i) {
            FProvision[i] = makeButton(QLatin1String(names[i]), QLatin1String(captions[i]),
                                       QString::fromUtf8(hints[i]), QString());
            FProvision[i]->setCheckable(true);
            const TProvision provision = AllProvisions[i];
            connect(FProvision[i], &QToolButton::clicked, this, [this, provision] { ToggleProvision(provision); });
            row->addWidget(FProvision[i]);
        }
        row->addStretch(1);
        layout->addLayout(row);
    }
    layout->addWidget(FList, 1);
    if (!setup.Note.isEmpty()) {
        auto* note = new QLabel(setup.Note, this);
        note->setObjectName(QStringLiteral("lbl") + setup.Name + QStringLiteral("Note"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }

    connect(FAdd, &QToolButton::clicked, this, &TListSection::AddEntry);
    connect(FDelete, &QToolButton::clicked, this, &TListSection::DeleteSelected);
    connect(FList, &TCheckListView::InsertPressed, this, [this] {
        if (FSwitchedOn)
            AddEntry();
    });
    connect(FList, &TCheckListView::DeletePressed, this, [this] {
        if (FDelete->isEnabled())
            DeleteSelected();
    });
    connect(FList, &QTreeWidget::itemSelectionChanged, this, &TListSection::UpdateButtons);

    if (HasRights()) {
        FMenu = new QMenu(this);
        FMenu->setObjectName(QStringLiteral("pm") + setup.Name);
        FMenu->addAction(QStringLiteral("Berechtigungen"))->setEnabled(false);
        FMenu->addSeparator();
        static const char* const items[3] = {"Lesen", "Ändern", "Löschen"};
        for (int i = 0; i < 3; ++i) {
            FMenuRights[i] = FMenu->addAction(QString::fromUtf8(items[i]));
            FMenuRights[i]->setCheckable(true);
            const TRight right = AllRights[i];
            connect(FMenuRights[i], &QAction::triggered, this, [this, right] { ToggleRight(right); });
        }
        if (HasProvision()) {
            // Qt menus have no column break: the provision block follows below.
            FMenu->addSeparator();
            FMenu->addAction(QStringLiteral("Bereitstellung"))->setEnabled(false);
            FMenu->addSeparator();
            static const char* const provisionItems[3] = {"als Individual-Software", "als Standard-/Kauf-Software",
                                                          "als Cloud-Dienst"};
            for (int i = 0; i < 3; ++i) {
                FMenuProvision[i] = FMenu->addAction(QString::fromUtf8(provisionItems[i]));
                FMenuProvision[i]->setCheckable(true);
                const TProvision provision = AllProvisions[i];
                connect(FMenuProvision[i], &QAction::triggered, this,
                        [this, provision] { ToggleProvision(provision); });
            }
        }
        FList->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(FList, &QWidget::customContextMenuRequested, this, &TListSection::showContextMenu);
    }
    UpdateButtons();
}

QToolButton* TListSection::makeButton(const QString& name, const QString& caption, const QString& hint,
                                      const QString& icon)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("toolbtn") + FSetup.Name + name);
    button->setText(caption);
    button->setToolTip(hint);
    if (!icon.isEmpty()) {
        button->setIcon(QIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setAutoRaise(true);
    return button;
}

void TListSection::AddEntry()
{
    const EditorRules::TEntryTexts& texts = FSetup.Texts;
    QString value;
    for (;;) {
        if (!MsgBox::InputQuery(this, texts.Caption, texts.Prompt, value))
            return;
        value = EditorRules::CleanEntry(value);
        switch (EditorRules::CheckEntry(value, FList->Captions(), texts.MaxLength)) {
        case EditorRules::TEntryCheck::Empty:
            continue;
        case EditorRules::TEntryCheck::TooLong:
            MsgBox::Warning(this, EditorRules::TooLongMessage(texts));
            continue;
        case EditorRules::TEntryCheck::Exists:
            MsgBox::Warning(this, EditorRules::ExistsMessage(texts, value));
            continue;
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
    if (FSetup.Sorted)
        FList->SortBy(0);
    FList->ScrollToNewRow(item);
    UpdateButtons();
}

void TListSection::DeleteSelected()
{
    const QList<QTreeWidgetItem*> items = FList->SelectedItemsInOrder();
    if (items.isEmpty())
        return;
    const QString question = EditorRules::DeleteQuestion(items.size(), items.first()->text(0), FSetup.Side);
    if (MsgBox::Show(this, MsgBox::AppTitle, question, MsgBox::Icon::Warning, MsgBox::Yes | MsgBox::No, MsgBox::No)
        != MsgBox::Yes)
        return;
    for (QTreeWidgetItem* item : items)
        delete item;
    UpdateButtons();
}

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

void TListSection::ToggleRight(TRight right)
{
    const QStringList flags = selectedFlags();
    if (!HasRights() || !FList->SelectedItem())
        return;
    if (right != TRight::Read || EditorRules::CanToggleRead(flags))
        setSelectedFlags(EditorRules::ToggleRight(flags, right));
    UpdateButtons();
}

void TListSection::ToggleProvision(TProvision provision)
{
    if (!HasProvision() || !FList->SelectedItem())
        return;
    setSelectedFlags(EditorRules::ToggleProvision(selectedFlags(), provision));
    UpdateButtons();
}

void TListSection::SetSwitchedOn(bool on)
{
    FSwitchedOn = on;
    FList->setEnabled(on);
    FAdd->setEnabled(on);
    for (QLabel* label : findChildren<QLabel*>())
        label->setEnabled(on);
    UpdateButtons();
}

void TListSection::UpdateButtons()
{
    const bool selected = FList->SelectedItem() != nullptr;
    const QStringList flags = selectedFlags();
    FDelete->setEnabled(selected);
    for (int i = 0; i < 3; ++i) {
        const bool on = EditorRules::IsSet(flags, int(AllRights[i]));
        const bool enabled = selected && (AllRights[i] != TRight::Read || EditorRules::CanToggleRead(flags));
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
    FMenu->popup(FList->viewport()->mapToGlobal(pos));
}
