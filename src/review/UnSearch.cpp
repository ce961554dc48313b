/*
 * Turns the dialog's fields into one search step over the activity grid and shows the result by
 * selecting a row in the main window. FSearch keeps the position and count between clicks, while
 * text, options, columns and grid are gathered afresh for each step. The handlers for text,
 * options and direction tell FSearch when the running search no longer fits. The search counts
 * rows from 1 and the model from 0, so SearchStep converts in both directions.
 */
#include "review/UnSearch.h"

#include "session/ActivityTableModel.h"
#include "session/Session.h"
#include "ui/CommandHost.h"
#include "ui/Guard.h"
#include "ui/InputFilter.h"
#include "ui/MainViews.h"
#include "ui/MsgBox.h"
#include "ui/RadioGroup.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace SearchRules;

namespace {
const QString SearchCaption = QStringLiteral("Suchen");
// Shown after a step has found something, when the next click goes on from there.
const QString ContinueCaption = QStringLiteral("Weitersuchen");
constexpr int MaxTextLength = 255;
} // namespace

TfrmSearch::TfrmSearch(QWidget* parent, ICommandHost& host, TSession& session)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , FHost(host)
    , FSession(session)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Suche"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* label = new QLabel(QStringLiteral("Suchen:"), this);
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setMaxLength(MaxTextLength);
    InputFilter::TrimOnExit(edtSearch);
    label->setBuddy(edtSearch);

    btnSearch = new QPushButton(SearchCaption, this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setDefault(true);
    btnSearch->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // An auto-default button becomes the default while it has the focus. Switching that off keeps
    // Enter on btnSearch even when the focus is on "Abbrechen".
    btnCancel->setAutoDefault(false);

    rgDirection = new TRadioGroup(QStringLiteral("rgDirection"), QStringLiteral("Suchrichtung"),
                                  {QStringLiteral("gesamt"), QStringLiteral("nach unten"), QStringLiteral("nach oben")},
                                  this);
    rgDirection->SetItemIndex(0);

    auto* optionsBox = new QGroupBox(QStringLiteral("Suchoptionen"), this);
    chbCaseSensitive = new QCheckBox(QStringLiteral("Groß- und Kleinschreibung"), optionsBox);
    chbCaseSensitive->setObjectName(QStringLiteral("chbCaseSensitive"));
    chbWholeWords = new QCheckBox(QStringLiteral("Ganze Wörter suchen"), optionsBox);
    chbWholeWords->setObjectName(QStringLiteral("chbWholeWords"));
    auto* optionsLayout = new QVBoxLayout(optionsBox);
    optionsLayout->addWidget(chbCaseSensitive);
    optionsLayout->addWidget(chbWholeWords);
    optionsLayout->addStretch();

    auto* scopeBox = new QGroupBox(QStringLiteral("Durchsuchen"), this);
    auto* scopeLayout = new QGridLayout(scopeBox);
    const QVector<TScope>& scopes = Scopes();
    for (int i = 0; i < scopes.size(); ++i) {
        auto* box = new QCheckBox(scopes[i].Caption, scopeBox);
        // The object name is the link back to the scope: scopeColumns finds the box by it, so no
        // list of boxes is kept.
        box->setObjectName(scopes[i].Name);
        box->setChecked(i == 0);
        // Fills columns of five from top to bottom: box 7 goes to row 2, column 1.
        scopeLayout->addWidget(box, i % 5, i / 5);
        connect(box, &QCheckBox::clicked, this, [this] { scopeClicked(); });
    }

    auto* textRow = new QHBoxLayout;
    textRow->addWidget(label);
    textRow->addWidget(edtSearch, 1);
    auto* groups = new QHBoxLayout;
    groups->addWidget(rgDirection);
    groups->addWidget(optionsBox, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(textRow);
    left->addLayout(groups);
    left->addWidget(scopeBox);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnSearch);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(edtSearch, &QLineEdit::textChanged, this, [this] { textChanged(); });
    connect(btnSearch, &QPushButton::clicked, this, ui::Guarded(this, [this] { SearchStep(); }));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(rgDirection, &TRadioGroup::Clicked, this, [this](int index) { directionClicked(index); });
    // Other options can mean other matches, so the count of the running search starts over.
    for (QCheckBox* option : {chbCaseSensitive, chbWholeWords})
        connect(option, &QCheckBox::toggled, this, [this] { FSearch.ResetCount(); });
}

TDirection TfrmSearch::direction() const
{
    // The cases follow the order of the captions given to rgDirection in the constructor. Index 0,
    // and also no selection, means the whole grid.
    switch (rgDirection->ItemIndex()) {
    case 1:
        return TDirection::Down;
    case 2:
        return TDirection::Up;
    default:
        return TDirection::Whole;
    }
}

TOptions TfrmSearch::options() const
{
    TOptions result;
    result.CaseSensitive = chbCaseSensitive->isChecked();
    result.WholeWords = chbWholeWords->isChecked();
    return result;
}

// Columns come in the order of Scopes(), whatever order the boxes were ticked in. The result is
// empty when no box is ticked, which the callers that set the button use to disable it.
QVector<int> TfrmSearch::scopeColumns() const
{
    QVector<int> columns;
    for (const TScope& scope : Scopes()) {
        const auto* box = findChild<QCheckBox*>(scope.Name);
        if (box && box->isChecked())
            columns << scope.Column;
    }
    return columns;
}

int TfrmSearch::selectedRow(int none) const
{
    const IMainViews& views = FHost.Views();
    const auto side = views.CurrentSide();
    if (!side)
        return none;
    const int number = views.SelectedActivity(*side);
    // Two different "nothing" results: 0 when a page shows but no activity is selected, and the
    // caller's `none` when there is no activity page at all.
    return number > 0 ? views.FindActivityRow(*side, number) : 0;
}

// A changed text is a new search, so the caption returns to "Suchen" and the count is reset.
// Blanks alone do not enable the button.
void TfrmSearch::textChanged()
{
    btnSearch->setEnabled(!edtSearch->text().trimmed().isEmpty() && !scopeColumns().isEmpty());
    btnSearch->setText(SearchCaption);
    FSearch.ResetCount();
}

void TfrmSearch::scopeClicked()
{
    // Unticking the last scope disables the button, because a step without columns would have
    // nothing to look through.
    btnSearch->setEnabled(!edtSearch->text().isEmpty() && !scopeColumns().isEmpty());
}

void TfrmSearch::directionClicked(int index)
{
    // The group also reports a click on the direction already chosen; returning here keeps the
    // running search. From "gesamt", a first click on "nach unten" stores 1 and restarts, and a
    // second one ends here.
    if (index == FDirection)
        return;
    FDirection = index;
    // direction() reads the radio group and not index, so the group must already hold its new
    // choice when it emits Clicked. The new direction starts from the selected row, or from row 1
    // without an activity page.
    FSearch.ChangeDirection(direction(), selectedRow(1));
    btnSearch->setText(SearchCaption);
}

void TfrmSearch::SearchStep()
{
    // Set before the outcome is known: the two "found" cases return early and keep this caption,
    // while a finished or failed search reaches the last line, which puts "Suchen" back.
    btnSearch->setText(ContinueCaption);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack, so each set needs one restore. The guard does it on each
    // return and also when a call throws.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });

    const auto side = FHost.Views().CurrentSide();
    if (!side) {
        QApplication::beep();
        return;
    }
    // What the grid shows: the cells of its model.
    const TActivityTableModel& model = FSession.ActivityModel(*side);
    TGrid grid;
    grid.RowCount = model.rowCount();
    // The search's row 1 is the model's row 0. The lambda refers to the model of the current side,
    // so the grid is built for this step only and must not be kept.
    grid.Cell = [&model](int row, int column, QString& text) { model.CellText(row - 1, column, text); };
    grid.SelectedRow = selectedRow(0);

    const QString text = edtSearch->text();
    const TStep step = FSearch.Step(text, direction(), options(), scopeColumns(), grid);
    switch (step.Outcome) {
    // The match lies in the row that is already selected, so selecting it would change nothing the
    // user could see; the message tells them about the hit. The case then goes on like a normal
    // find.
    case TOutcome::FoundSelected:
        MsgBox::Information(this, SelectedRowMessage(text));
        [[fallthrough]];
    case TOutcome::Found:
        // Back from search rows to model rows: a hit in row 4 is the activity at model row 3. The
        // main window is given the activity's number and not its row.
        FHost.Views().SelectActivityRow(*side, model.NumberAt(step.Row - 1));
        return;
    case TOutcome::Finished:
        MsgBox::Information(this, FinishedMessage(text));
        break;
    case TOutcome::NotFound:
        MsgBox::Warning(this, NotFoundMessage(text));
        break;
    }
    // Finished and NotFound both end the run, so the next click is offered as a new search.
    btnSearch->setText(SearchCaption);
}
