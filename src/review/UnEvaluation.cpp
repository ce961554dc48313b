/*
 * Builds the list of due activities, hands the chosen one to the session's editor and removes its
 * row once that editor reports a save. The constructor lays out and connects the widgets and fills
 * the list last; filling starts a short timer whose handler deals with an empty list after the
 * dialog has come up. Button, double click and Enter all lead to Evaluate, which closes the dialog
 * when the last row goes. The tree's rows are the working state and are not computed again while
 * the dialog is open.
 */
#include "review/UnEvaluation.h"

#include "platform/Clock.h"
#include "review/EvaluationRules.h"
#include "session/ActivityList.h"
#include "session/Session.h"
#include "shell/UnSettingsCommands.h"
#include "storage/Common.h"
#include "ui/CommandHost.h"
#include "ui/Guard.h"
#include "ui/MainViews.h"
#include "ui/MsgBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order must match the header labels in the constructor and the string list that fillList
// gives each row.
enum { colId, colProcess, colRisk, colEdited };

// Rows sort by the clicked column's text, by the rules of the language.
class TEvaluationItem final : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // The column comes from the tree, where sortItems has stored it, so sortBy keeps no state of
    // its own. An item outside a tree compares by name.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : colProcess;
        return CompareTextLocale(text(column), other.text(column)) < 0;
    }
};

} // namespace

TfrmEvaluate::TfrmEvaluate(QWidget* parent, TSession& session, ICommandHost& host, TActivitySide side)
    : QDialog(parent)
    , FSession(session)
    , FHost(host)
    , FSide(side)
{
    setObjectName(QStringLiteral("frmEvaluate"));
    setWindowTitle(EvaluationRules::Caption);

    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap(QStringLiteral(":/icons/office-calendar-22.png")));
    icon->setAlignment(Qt::AlignTop);
    lblText = new QLabel(EvaluationRules::IntroText(), this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(lblText, 1);

    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Verarbeitung"), QStringLiteral("Risiko"),
                               QStringLiteral("Letzte Änderung")});
    ListView->setRootIsDecorated(false);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // QHeaderView emits sectionClicked only for clickable sections, and sortBy depends on that
    // signal.
    ListView->header()->setSectionsClickable(true);
    ListView->header()->setSortIndicatorShown(false);
    ListView->setColumnWidth(colId, 60);
    ListView->setColumnWidth(colProcess, 300);
    ListView->setColumnWidth(colRisk, 120);
    ListView->installEventFilter(this);

    btnClose = new QPushButton(QStringLiteral("Schließen"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnSettings = new QPushButton(QStringLiteral("Einstellungen"), this);
    btnSettings->setObjectName(QStringLiteral("btnSettings"));
    btnEvaluate = new QPushButton(QStringLiteral("Evaluieren"), this);
    btnEvaluate->setObjectName(QStringLiteral("btnEvaluate"));
    btnEvaluate->setDefault(true);
    btnEvaluate->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSettings);
    buttons->addStretch();
    buttons->addWidget(btnEvaluate);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ListView, 1);
    layout->addLayout(buttons);
    resize(720, 480);

    Timer.setObjectName(QStringLiteral("Timer"));
    Timer.setSingleShot(true);
    Timer.setInterval(10);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnEvaluate, &QPushButton::clicked, this, ui::Guarded(this, [this] { Evaluate(); }));
    connect(btnSettings, &QPushButton::clicked, this, ui::Guarded(this, [this] { openSettings(); }));
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, ui::Guarded(this, [this] { Evaluate(); }));
    connect(ListView, &QTreeWidget::itemSelectionChanged, this,
            [this] { btnEvaluate->setEnabled(!ListView->selectedItems().isEmpty()); });
    connect(ListView->header(), &QHeaderView::sectionClicked, this, &TfrmEvaluate::sortBy);
    connect(&Timer, &QTimer::timeout, this, ui::Guarded(this, [this] { onTimer(); }));

    // Must stay last: selecting the first row fires itemSelectionChanged, which enables
    // btnEvaluate, and the timer started there needs its interval and handler in place.
    fillList();
}

void TfrmEvaluate::fillList()
{
    // Called only for the exception it throws without a client; the result is dropped.
    FSession.CurrentClient(); // none: nothing to evaluate
    const auto rows = EvaluationRules::DueRows(FSession.Activities(FSide), Clock::Now(), FSession.Settings());
    // Without an index there is nothing to tell: the dialog stays open with its empty list.
    if (!rows)
        return;
    const QIcon icon(QStringLiteral(":/icons/office-calendar-16.png"));
    for (const EvaluationRules::TRow& row : *rows) {
        auto* item = new TEvaluationItem(ListView, QStringList{row.Id, row.Process, row.Risk, row.Edited});
        item->setIcon(colId, icon);
    }
    // Sorting comes first, so that the row made current is the top one by name.
    if (ListView->topLevelItemCount() > 0) {
        sortBy(colProcess);
        ListView->setCurrentItem(ListView->topLevelItem(0));
    }
    // An empty list cannot close the dialog here, because the constructor is still running and a
    // later exec would show it anyway. The timer fires once an event loop runs. The early return
    // above skips it, so a missing index does not bring the message that nothing is due.
    Timer.start();
}

void TfrmEvaluate::sortBy(int column)
{
    // Ascending each time: a second click on the same header does not reverse the order.
    ListView->sortItems(column, Qt::AscendingOrder);
}

void TfrmEvaluate::onTimer()
{
    Timer.stop();
    if (ListView->topLevelItemCount() > 0)
        return;
    MsgBox::Show(FHost.Window(), EvaluationRules::Caption, EvaluationRules::NothingDueMessage(),
                 MsgBox::Icon::Information, MsgBox::Ok);
    reject();
}

// Rows carry only text, so the activity is looked up again by name when it is needed. Evaluate
// takes 0 as "not found": it opens no editor and the row stays.
int TfrmEvaluate::findListed(const QString& process) const
{
    const TActivityList::TEntry* entry = FSession.Activities(FSide).FindListedByName(process);
    return entry ? entry->Number : 0;
}

void TfrmEvaluate::Evaluate()
{
    QTreeWidgetItem* item = ListView->currentItem();
    // An item can be current without being selected. The button is disabled then, but Enter in the
    // list still arrives here.
    if (!item || !item->isSelected())
        return;
    if (const int number = findListed(item->text(colProcess))) {
        FHost.Views().SelectActivityRow(FSide, number);
        // A save of the revision editor is the review.
        if (FSession.EditActivity(FSide, number)) {
            // Deleting a QTreeWidgetItem also takes it out of the tree, so item must not be used
            // after this. With three rows, a save leaves two and the top one becomes current,
            // ready for the next call; when EditActivity returns false, all three stay.
            delete item;
            if (QTreeWidgetItem* first = ListView->topLevelItem(0))
                ListView->setCurrentItem(first);
        }
    }
    // True only after the last row was deleted above, since an empty list has no current item and
    // returns early.
    if (ListView->topLevelItemCount() == 0) {
        MsgBox::Information(this, EvaluationRules::CompletedMessage());
        accept();
    }
}

void TfrmEvaluate::openSettings()
{
    const QString folder = SettingsCommands::RunSettingsDialog(this, FSession, TfrmSettings::TPage::Evaluation);
    if (folder.isEmpty())
        return;
    // The list belongs to a client of the old data folder: close first, then load the new one.
    TSession& session = FSession;
    reject();
    // Runs when control is back in an event loop, after reject has closed the dialog, which may be
    // deleted by then. The lambda therefore holds the session and a copy of the folder, but not
    // this. With the session as context object, Qt drops the call if the session is destroyed
    // first. The folder is set before the reload is requested, so that the reload finds the new
    // one.
    QTimer::singleShot(0, &session, [&session, folder] {
        session.SetDataFolder(folder);
        session.RequestReload();
    });
}

bool TfrmEvaluate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::RunGuarded(this, [this] { Evaluate(); });
            // Consumes the key. Passed on, it could reach the dialog and press the default button,
            // which would run Evaluate a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
