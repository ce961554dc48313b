#pragma once

#include "review/SearchRules.h"

#include <QDialog>

class ICommandHost;
class QCheckBox;
class TSession;
class QLineEdit;
class QPushButton;
class TRadioGroup;

// "Suche": finds a text in the grid of the activity page that shows and selects the matching
// row, stepping from match to match. It searches what the grid shows, the cell texts of the
// session's activity model. It does not block the main window and stays on top of the other
// windows; it frees itself when closed.
class TfrmSearch final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSearch)

public:
    TfrmSearch(QWidget* parent, ICommandHost& host, TSession& session);

    // "Suchen" (or Enter): one search step.
    void SearchStep();

    int SearchPos() const { return FSearch.Pos(); }
    int SearchCount() const { return FSearch.Count(); }

    QLineEdit* edtSearch = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnCancel = nullptr;
    TRadioGroup* rgDirection = nullptr;
    QCheckBox* chbCaseSensitive = nullptr;
    QCheckBox* chbWholeWords = nullptr;

private:
    SearchRules::TDirection direction() const;
    SearchRules::TOptions options() const;
    // The ticked scope boxes: the check boxes whose names contain "chbSearch".
    QVector<int> scopeColumns() const;
    // The selected data row of the grid that shows; `none` without an activity page.
    int selectedRow(int none) const;
    void textChanged();
    void scopeClicked();
    void directionClicked(int index);

    ICommandHost& FHost;
    TSession& FSession;
    SearchRules::TSearch FSearch;
    int FDirection = 0;
};
