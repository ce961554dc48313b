#pragma once

#include "activities/EditorRules.h"

#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;
class TCheckListView;

// What a selection list of an activity editor is made of.
struct TListSectionSetup {
    // Stem of the object names: "ListView" + Name, "toolbtn" + Name + "Add" / "Delete" /
    // "Read" / "Change" / "Del" / "Individual" / "Standard" / "Cloud".
    QString Name;
    QStringList Headers; // caption column first, then the flag columns
    int FlagCount = 0;   // 3: rights; 6: rights and provision
    bool Sorted = true;  // the legal-basis list keeps its order
    QString AddHint;
    QString DeleteHint;
    QString Note; // below the list; none when empty
    EditorRules::TEntryTexts Texts;
    TActivitySide Side = sideResp; // wording of the delete question
};

// A selection list with its "Neu" and "Löschen" buttons (and Insert and Delete in the list),
// and for recipient and software lists the rights buttons, the provision buttons and the
// context menu. Shared by the editors of both sides.
class TListSection final : public QWidget
{
    Q_OBJECT

public:
    explicit TListSection(const TListSectionSetup& setup, QWidget* parent = nullptr);

    TCheckListView* List() const { return FList; }
    QToolButton* AddButton() const { return FAdd; }
    QToolButton* DeleteButton() const { return FDelete; }
    bool HasRights() const { return FSetup.FlagCount >= 3; }
    bool HasProvision() const { return FSetup.FlagCount >= 6; }

    // "Neu": asks for the entry until it is acceptable or the user cancels.
    void AddEntry();
    // "Löschen": asks, then removes the selected rows from the list.
    void DeleteSelected();
    void ToggleRight(EditorRules::TRight right);
    void ToggleProvision(EditorRules::TProvision provision);

    // The transfer section switches the list and its "Neu"; "Löschen" and the flag buttons
    // keep following the selection.
    void SetSwitchedOn(bool on);

    // Refreshes the buttons from the selected row.
    void UpdateButtons();

private:
    QHBoxLayout* buildToolBar();
    QHBoxLayout* buildProvisionRow();
    void buildMenu();
    // A checkable button of a flag: rights or provision.
    QToolButton* makeFlagButton(const char* name, const char* caption, const char* hint);
    QToolButton* makeButton(const QString& name, const QString& caption, const QString& hint, const QString& icon);
    void showContextMenu(const QPoint& pos);
    QStringList selectedFlags() const;
    void setSelectedFlags(const QStringList& flags);

    TListSectionSetup FSetup;
    TCheckListView* FList = nullptr;
    QToolButton* FAdd = nullptr;
    QToolButton* FDelete = nullptr;
    QToolButton* FRights[3] = {};
    QToolButton* FProvision[3] = {};
    QLabel* FProvisionLabel = nullptr;
    QMenu* FMenu = nullptr;
    QAction* FMenuRights[3] = {};
    QAction* FMenuProvision[3] = {};
    bool FSwitchedOn = true;
};
