/*
 * Exercises the evaluation dialog, the set-up assistant and the search window through their real
 * widgets, then reads back the grid, the session and the files of the fixture's data folder.
 * init() builds a fresh folder and fixes the clock, a test then creates session and main window,
 * usually through open(), and cleanup() takes them down again. Message boxes run in a test mode:
 * the answer is queued before the step that shows the box, and cleanup() demands that none is left
 * over. open() replaces the revision editors by a callback that notes each request and saves or
 * cancels as the test has chosen. Modal windows are reached through a polling timer, because the
 * call that opens them blocks until they close.
 */
#include "activities/ActivityFiles.h"
#include "activities/UnRespProcAdd.h"
#include "platform/Clock.h"
#include "review/AssistRules.h"
#include "review/EvaluationRules.h"
#include "review/UnAssist.h"
#include "review/UnEvaluation.h"
#include "review/UnReviewCommands.h"
#include "review/UnSearch.h"
#include "session/ActivityList.h"
#include "session/Session.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnCommonDataPage.h"
#include "shell/UnMain.h"
#include "shell/UnSettings.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/TestStore.h"
#include "ui/Gui.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"
#include "ui/RadioGroup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The client the main window comes up on by itself, which is why open() loads only other ones.
// NewClient has no activities, so the assistant begins on its welcome page there.
const QString Client = QStringLiteral("Muster GmbH");
const QString NewClient = QStringLiteral("Neu e.V.");
// The fixed time of the tests. Both the due rows and the assistant's end time depend on it: 15
// minutes of work give "Ende ca. 10:15 Uhr".
const QDateTime Now(QDate(2026, 6, 15), QTime(10, 0));

// Joins the first four columns of each row, so one comparison covers contents and order. An empty
// cell shows as two bars in a row, as in "2|Bewerbungen||01.06.2026 12:00".
QStringList listRows(const QTreeWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(QLatin1Char('|'));
    }
    return rows;
}

// The texts of one column from top to bottom, for checking the sort order and which rows are left.
QStringList column(const QTreeWidget* list, int c)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(c);
    return texts;
}

// Runs `trigger`; the modal window it opens (if any) is handed to `onModal`, which must close
// it. Returns the class of that window, empty when none opened.
QString whileModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& onModal)
{
    // Doubles as the flag that a window has been handed over already.
    QString opened;
    QTimer poll;
    poll.setInterval(10);
    // Fires inside the event loop of the modal window, while trigger() is still waiting for it.
    // The captured locals stay valid, because the timer ends with this function.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !opened.isEmpty())
            return;
        // Set before onModal runs: the callback may open further windows or process events, and
        // later ticks then have to stop at the check above.
        opened = QString::fromLatin1(modal->metaObject()->className());
        onModal(modal);
    });
    // Started before trigger(), which does not return while a modal window is open. If trigger()
    // runs no event loop, no tick comes and the result stays empty.
    poll.start();
    trigger();
    return opened;
}

// The row with exactly this name, or null when there is none. Callers use the result without a
// check, so the name has to be one the assistant lists.
QListWidgetItem* row(TfrmAssist& assist, const QString& name)
{
    const auto items = assist.CheckListBox->findItems(name, Qt::MatchExactly);
    return items.isEmpty() ? nullptr : items.first();
}

// Looks at the flag of the item itself. The assistant disabling its whole list during a run does
// not change it.
bool enabled(const QListWidgetItem* item)
{
    return item->flags() & Qt::ItemIsEnabled;
}

bool ticked(const QListWidgetItem* item)
{
    return item->checkState() == Qt::Checked;
}

} // namespace

// The evaluation, the assistant and the search as a user meets them, on the real main window as
// their host.
class TestReviewDialogs : public QObject
{
    Q_OBJECT

private:
    // Declared in order of dependence: the session works on the folder and the window on the
    // session. Destruction runs the other way round, as in cleanup().
    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<TSession> FSession;
    std::unique_ptr<TfrmMain> FMain;
    // The activities the session was asked to open in their revision editors.
    QVector<QPair<TActivitySide, int>> FEditRequests;
    // Whether a requested editor saves, and whether such a save failed (checked at the end).
    bool FEditorSaves = false;
    // Once set it stays set for the rest of the test, so a later successful save cannot hide an
    // earlier failure.
    bool FEditorSaveFailed = false;

    // Starts session and main window on the fixture's folder. Gives null when the window cannot
    // initialize, so callers wrap it in QVERIFY. FMain keeps the ownership.
    TfrmMain* open(const QString& client = Client)
    {
        FSession = std::make_unique<TSession>();
        FMain = std::make_unique<TfrmMain>(*FSession);
        // Does nothing, so that neither Initialize() nor LoadData() stops in an evaluation or
        // assistant dialog. It has to be in place before Initialize(), which asks for such a
        // dialog already.
        FMain->OnClientDialog = [](ShellRules::TStartupDialog) {};
        if (!FMain->Initialize())
            return nullptr;
        if (client != Client)
            FMain->LoadData(client);
        // The revision editor stands in here: it saves the activity under the name it has, or is
        // cancelled.
        for (const TActivitySide side : {sideResp, sideProcessor}) {
            // `side` is captured by value, since the loop variable is gone by the time the session
            // calls this. The result tells the caller whether the activity was saved: false stands
            // for a cancelled editor.
            FSession->SetActivityEditor(side, [this, side](int number) {
                // Noted before the decision below, so cancelled requests count as well.
                FEditRequests << qMakePair(side, number);
                if (!FEditorSaves)
                    return false;
                TActivityRecord record;
                // Find() is used unchecked: the number has to belong to an activity of this side.
                // Only the name is filled in, all other fields of the record keep their defaults.
                record.ProcessName = FSession->Activities(side).Find(number)->Process.trimmed();
                const bool saved = FSession->SaveActivity(side, skEdited, number, record).Saved;
                // QVERIFY leaves with a bare return and cannot be used in a lambda that returns
                // bool. The failure is kept here and reported by cleanup().
                FEditorSaveFailed = FEditorSaveFailed || !saved;
                return saved;
            });
        }
        return FMain.get();
    }

    TActivityGrid* respGrid() const { return FMain->RespPage()->Grid(); }

    // A client with nine search rows: the names in column 1, purposes in column 3.
    void fillSearchGrid()
    {
        // Positions matter: with rows counted from 1, "kunden" is in rows 5, 7 and 9, the numbers
        // searchSteps() expects.
        const QStringList names{"A", "B", "C", "D", "Kunden", "E", "Kunden neu", "F", "Alte Kunden"};
        {
            // The inner block ends the file object before LoadData() reads the same index.
            TConfigFile index(FSession->CurrentClient().IndexFile(sideResp), TestStore::Mode(false));
            index.SetAutoSave(false);
            for (int i = 0; i < names.size(); ++i) {
                // Section, activity number and grid row are the same here, so rename(7, ...)
                // changes row 7. Sections the fixture has already, such as 1 and 2, are
                // overwritten, which keeps the total at nine.
                const QString section = QString::number(i + 1);
                index.WriteString(section, QStringLiteral("state"), QStringLiteral("active"));
                index.WriteString(section, QStringLiteral("process"), names[i]);
                index.WriteString(section, QStringLiteral("purpose"), QStringLiteral("Zweck %1").arg(i + 1));
            }
            index.Save();
        }
        // The index was written past the session, so the client has to be loaded again before the
        // grid shows the new rows.
        FMain->LoadData(FMain->CurrentClient());
        // A failed check leaves only this helper, not the test that called it.
        QCOMPARE(respGrid()->DataRowCount(), names.size());
    }

    // The name of activity `number` of the responsible party becomes `name`, saved as the editor
    // saves it.
    void rename(int number, const QString& name)
    {
        // Goes through the session and not through the file, so an open search meets the new name
        // without the client being loaded again.
        TActivityRecord record;
        record.ProcessName = name;
        QVERIFY(FSession->SaveActivity(sideResp, skEdited, number, record).Saved);
    }

    // Searches by object name below the main window and gives null when there is no such action.
    // The review actions are looked up after InstallReviewCommands(), which adds them.
    QAction* action(const QString& name) const { return FMain->findChild<QAction*>(name); }

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        // From here on boxes take their answers from the queue and are recorded in ShownBoxes()
        // instead of waiting for a user.
        MsgBox::SetTestMode(true);
    }
    void init()
    {
        // The recorded boxes and queued answers are shared by the whole program, so each test has
        // to start from none; the checks on ShownBoxes().size() count from zero.
        MsgBox::ResetTestState();
        // Set before any window exists: the evaluation fills its list on construction and compares
        // with this time.
        Clock::SetFixed(Now);
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("review"));
        FEditRequests.clear();
        FEditorSaves = false;
        FEditorSaveFailed = false;
        // The wait between two activities of an assistant run. It is static, so the 400 ms that
        // interruptAndContinue() sets would otherwise reach into the next test.
        TfrmAssist::CountdownMs = 0;
    }
    void cleanup()
    {
        // The window goes first because it works on the session, and the session before the folder
        // it reads and writes.
        FMain.reset();
        FSession.reset();
        FFolder.reset();
        Clock::SetFixed(QDateTime());
        // An answer left over means that an expected box never came. The check stands after the
        // teardown because a failing QCOMPARE returns at once and would leave window, session and
        // clock behind.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
        QVERIFY2(!FEditorSaveFailed, "the stand-in editor could not save");
    }

    // ---- evaluation ----

    // The due activities, sorted by name, "-" for what an entry lacks; a header click sorts by
    // its column.
    void evaluationRows()
    {
        QVERIFY(open());
        TfrmEvaluate dialog(FMain.get(), *FSession, *FMain, sideResp);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Evaluierung"));
        // Sorted by name, with "-" before the letters. A missing number or name becomes "-", while
        // a missing risk stays empty, as for "Bewerbungen".
        QCOMPARE(listRows(dialog.ListView), (QStringList{
                                                QStringLiteral("-|-|Risiko|01.01.2025 08:00"),
                                                QStringLiteral("2|Bewerbungen||01.06.2026 12:00"),
                                                QStringLiteral("1|Lohnabrechnung|Hohes Risiko|01.03.2026 09:00"),
                                                QStringLiteral("5|Ohne Status|Risiko|01.01.2025 08:00"),
                                            }));
        // The first row is selected from the start, so the default button has something to act on.
        QCOMPARE(dialog.ListView->currentItem(), dialog.ListView->topLevelItem(0));
        QVERIFY(dialog.btnEvaluate->isEnabled());
        QVERIFY(dialog.btnEvaluate->isDefault());
        QVERIFY(!dialog.ListView->topLevelItem(2)->icon(0).isNull());
        // Runs although rows are due: the timer is started whenever the side has an index, and
        // nothingDue() shows the case without one.
        QVERIFY(dialog.Timer.isActive());
        QCOMPARE(dialog.Timer.interval(), 10);

        // The signal is emitted directly, so the dialog need not be shown and no header position
        // has to be worked out.
        emit dialog.ListView->header()->sectionClicked(0);
        QCOMPARE(column(dialog.ListView, 0), (QStringList{"-", "1", "2", "5"}));
        emit dialog.ListView->header()->sectionClicked(2);
        // The risk sorts as text: the empty one first, then "Hohes Risiko" before "Risiko", which
        // is the alphabet and not the severity.
        QCOMPARE(column(dialog.ListView, 2), (QStringList{"", "Hohes Risiko", "Risiko", "Risiko"}));
    }

    // Names sort by the rules of the language: "Ärztliche Übermittlung" with the "A".
    void evaluationSortsByTheLanguage()
    {
        {
            // Written before open(), so the session reads the added entry on its first load and no
            // reload is needed.
            TConfigFile index(FFolder->FilePath(Client + QStringLiteral("/PROCS/vaindex.ini")), TestStore::Mode(false));
            const QString entry = QStringLiteral("8");
            index.WriteString(entry, QStringLiteral("state"), QStringLiteral("active"));
            index.WriteString(entry, QStringLiteral("date_created"), QStringLiteral("01.01.2025 08:00:00"));
            // More than a year before the fixed time, which makes the entry due and so puts it in
            // the list.
            index.WriteString(entry, QStringLiteral("date_edited"), QStringLiteral("01.01.2025 08:00:00"));
            index.WriteString(entry, QStringLiteral("id"), entry);
            index.WriteString(entry, QStringLiteral("process"), QStringLiteral("Ärztliche Übermittlung"));
            index.WriteString(entry, QStringLiteral("risk_total"), QStringLiteral("2"));
        }
        QVERIFY(open());
        TfrmEvaluate dialog(FMain.get(), *FSession, *FMain, sideResp);
        // By bare character codes "Ä" (U+00C4) would come after "O" and the entry would be last.
        // Here it stands before "Bewerbungen".
        const QStringList expected{"-", "Ärztliche Übermittlung", "Bewerbungen", "Lohnabrechnung", "Ohne Status"};
        QCOMPARE(column(dialog.ListView, 1), expected);
        // Sorting by number first puts the names out of order (1 is "Lohnabrechnung", 2 is
        // "Bewerbungen"). The click on the name column then has to restore the order by itself.
        emit dialog.ListView->header()->sectionClicked(0);
        emit dialog.ListView->header()->sectionClicked(1);
        QCOMPARE(column(dialog.ListView, 1), expected);
    }

    // Cancelling the revision editor keeps the row; a saved review removes it. Rows whose name
    // no grid row carries open nothing.
    void evaluateCancelAndSave()
    {
        QVERIFY(open());
        TfrmEvaluate dialog(FMain.get(), *FSession, *FMain, sideResp);
        // Shown because the clicks, the key press and the row position below need a laid-out
        // window, and isVisible() is checked later.
        dialog.show();
        const auto select = [&](const QString& name) {
            const auto items = dialog.ListView->findItems(name, Qt::MatchExactly, 1);
            QVERIFY(!items.isEmpty());
            dialog.ListView->setCurrentItem(items.first());
        };
        // Gives the grid a known selection first; after the evaluation it has to be on activity 2.
        respGrid()->SelectRow(1);

        select(QStringLiteral("Bewerbungen"));
        QTest::mouseClick(dialog.btnEvaluate, Qt::LeftButton);
        QCOMPARE(FEditRequests, (QVector<QPair<TActivitySide, int>>{{sideResp, 2}}));
        QCOMPARE(FMain->SelectedActivity(sideResp), 2);
        QCOMPARE(dialog.ListView->topLevelItemCount(), 4);
        QVERIFY(dialog.isVisible());

        // Not listed in the grid: nothing opens, the row stays.
        select(QStringLiteral("Ohne Status"));
        // The row is due and has the number 5, yet no grid row carries its name, so no editor is
        // asked for.
        dialog.Evaluate();
        select(QStringLiteral("-"));
        dialog.Evaluate();
        // Still the one request made for "Bewerbungen" above.
        QCOMPARE(FEditRequests.size(), 1);
        QCOMPARE(dialog.ListView->topLevelItemCount(), 4);

        // Enter in the list and a double click evaluate as well.
        FEditorSaves = true;
        select(QStringLiteral("Bewerbungen"));
        QTest::keyClick(dialog.ListView, Qt::Key_Return);
        QCOMPARE(FEditRequests.size(), 2);
        QCOMPARE(column(dialog.ListView, 1), (QStringList{"-", "Lohnabrechnung", "Ohne Status"}));
        // After the row is removed the selection goes to the first one, so the list is never left
        // without a current row while it has any.
        QCOMPARE(dialog.ListView->currentItem(), dialog.ListView->topLevelItem(0));

        select(QStringLiteral("Lohnabrechnung"));
        QTreeWidgetItem* item = dialog.ListView->currentItem();
        // Worked out before the click, because the saved review removes the row. `item` must not
        // be used after the double click.
        const QPoint centre = dialog.ListView->visualItemRect(item).center();
        // A double click of a user begins with a single one, so that is sent first. Both go to the
        // viewport, whose coordinates visualItemRect() uses.
        QTest::mouseClick(dialog.ListView->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(dialog.ListView->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        // One cancelled request and two saved ones.
        QCOMPARE(FEditRequests.size(), 3);
        QCOMPARE(column(dialog.ListView, 1), (QStringList{"-", "Ohne Status"}));
        // Two rows are still listed, so the closing message must not have come.
        QVERIFY(MsgBox::ShownBoxes().isEmpty());

        // The saved reviews are no longer due.
        const auto due = EvaluationRules::DueRows(FSession->Activities(sideResp), Now, FSession->Settings());
        QCOMPARE(due->size(), 2);
    }

    // The last activity saved ends the evaluation with its message.
    void lastSavedCloses()
    {
        QVERIFY(open());
        // The pages are 0 for the responsible party, 1 for the processor and 2 for the common
        // data. The evaluation of a side runs on that side's page.
        FMain->PageControl()->setCurrentIndex(1);
        TfrmEvaluate dialog(FMain.get(), *FSession, *FMain, sideProcessor);
        QCOMPARE(column(dialog.ListView, 1), (QStringList{"Hosting"}));
        FEditorSaves = true;
        dialog.show();
        // Queued before the click, because the box comes up while the click is still being
        // handled.
        MsgBox::QueueAnswer(MsgBox::Ok);
        QTest::mouseClick(dialog.btnEvaluate, Qt::LeftButton);
        QCOMPARE(FEditRequests, (QVector<QPair<TActivitySide, int>>{{sideProcessor, 1}}));
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown box = MsgBox::ShownBoxes().first();
        QCOMPARE(box.text, QStringLiteral("Die Evaluierung ist abgeschlossen!"));
        QCOMPARE(box.caption, MsgBox::AppTitle);
        QCOMPARE(box.icon, MsgBox::Icon::Information);
        QVERIFY(!dialog.isVisible());
        // Accepted marks an evaluation worked through to its end; nothingDue() ends with Rejected.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Nothing due: the message once the dialog runs, then it closes. Without an index it stays.
    void nothingDue()
    {
        QVERIFY(open());
        // Replaces the whole index by one entry last edited 13 days before the fixed time, which
        // is not due. The dialog then has an index but no rows.
        FFolder->WriteFile(Client + QStringLiteral("/PROCS/avindex.ini"),
                           "[1]\nstate=active\ndate_created=01.06.2026 08:00:00\ndate_edited=02.06.2026 08:00:00\n"
                           "id=1\nprocess=Hosting\nrisk_total=1\n");
        FMain->LoadData(Client); // the session reads the changed index
        {
            TfrmEvaluate dialog(FMain.get(), *FSession, *FMain, sideProcessor);
            QCOMPARE(dialog.ListView->topLevelItemCount(), 0);
            QVERIFY(!dialog.btnEvaluate->isEnabled());
            MsgBox::QueueAnswer(MsgBox::Ok);
            // The message does not come from the constructor but from the timer, once exec() runs
            // its event loop. The dialog then closes itself, and that is why exec() returns here.
            QCOMPARE(dialog.exec(), int(QDialog::Rejected));
            QCOMPARE(MsgBox::ShownBoxes().size(), 1);
            QCOMPARE(MsgBox::ShownBoxes().first().caption, QStringLiteral("Evaluierung"));
            QCOMPARE(MsgBox::ShownBoxes().first().text, EvaluationRules::NothingDueMessage());
            QCOMPARE(MsgBox::ShownBoxes().first().icon, MsgBox::Icon::Information);
        }
        // No index is a different case from an index with nothing due: the timer is not started,
        // and no message comes.
        QVERIFY(QFile::remove(FSession->CurrentClient().IndexFile(sideProcessor)));
        FMain->LoadData(Client);
        TfrmEvaluate dialog(FMain.get(), *FSession, *FMain, sideProcessor);
        QVERIFY(!dialog.Timer.isActive());
        dialog.show();
        // Three times the timer's 10 ms, enough for a running timer to have closed the dialog.
        QTest::qWait(30);
        QVERIFY(dialog.isVisible());
    }

    // "Einstellungen" opens the settings on "Evaluierung"; what is confirmed reaches the session.
    void settingsButton()
    {
        QVERIFY(open());
        TfrmEvaluate dialog(FMain.get(), *FSession, *FMain, sideResp);
        dialog.show();
        // The click returns only after the settings are closed again, so everything done in them
        // has to happen in the callback.
        const QString opened = whileModal([&] { QTest::mouseClick(dialog.btnSettings, Qt::LeftButton); },
                                          [](QWidget* modal) {
                                              auto* settings = qobject_cast<TfrmSettings*>(modal);
                                              QVERIFY(settings);
                                              QCOMPARE(settings->PageControl->tabText(
                                                           settings->PageControl->currentIndex()),
                                                       QStringLiteral("Evaluierung"));
                                              settings->edtEvalHighRisk->setValue(30);
                                              settings->btnOK->click();
                                          });
        QCOMPARE(opened, QStringLiteral("TfrmSettings"));
        QCOMPARE(FSession->Settings().EvalHighRiskDays, 30);
        // The high-risk row carries 01.03.2026, 106 days before the fixed time, so it is due with
        // a limit of 30 days as well and the count stays at four.
        QCOMPARE(dialog.ListView->topLevelItemCount(), 4);
        QVERIFY(dialog.isVisible());
    }

    // A data folder changed in the settings: the evaluation of the old client closes, then the
    // window loads the new folder.
    void settingsChangeDataFolder()
    {
        QVERIFY(open());
        QTemporaryDir other;
        TfrmEvaluate dialog(FMain.get(), *FSession, *FMain, sideResp);
        dialog.show();
        whileModal([&] { QTest::mouseClick(dialog.btnSettings, Qt::LeftButton); },
                   [&](QWidget* modal) {
                       auto* settings = qobject_cast<TfrmSettings*>(modal);
                       QVERIFY(settings);
                       settings->edtSaveDir->setText(other.path());
                       // Answers the question that a changed data folder raises when the settings
                       // are confirmed.
                       MsgBox::QueueAnswer(MsgBox::No);
                       settings->btnOK->click();
                   });
        QVERIFY(!dialog.isVisible());
        // The dialog is closed at once, but the new folder is loaded later from the event loop.
        // QTRY_COMPARE processes events until the value is there or its time is up.
        QTRY_COMPARE(FSession->DataFolder(), other.path());
        // The new folder is empty, so there is no client and no tab.
        QVERIFY(!FSession->HasClient());
        QCOMPARE(FMain->ClientTabs()->count(), 0);
    }

    // ---- opening at start-up and after a client switch ----

    void clientDialogs()
    {
        // Built by hand and not through open(), which would put in a handler that opens nothing.
        // The real handler has to be set before Initialize() for the start-up dialog to appear.
        FSession = std::make_unique<TSession>();
        FMain = std::make_unique<TfrmMain>(*FSession);
        FMain->OnClientDialog = ReviewCommands::ClientDialogs(*FMain, *FSession);
        QStringList rows;
        const QString opened = whileModal([&] { QVERIFY(FMain->Initialize()); },
                                          [&](QWidget* modal) {
                                              if (auto* evaluation = qobject_cast<TfrmEvaluate*>(modal))
                                                  rows = column(evaluation->ListView, 1);
                                              // Initialize() waits for this dialog and returns
                                              // only after it is closed.
                                              modal->close();
                                          });
        QCOMPARE(opened, QStringLiteral("TfrmEvaluate"));
        QCOMPARE(rows, (QStringList{"-", "Bewerbungen", "Lohnabrechnung", "Ohne Status"}));

        // The page the assistant opened on when loading `client`; -1 when it did not open.
        const auto assistantPage = [this](const QString& client) {
            int page = -1;
            whileModal([&] { FMain->LoadData(client); },
                       [&](QWidget* modal) {
                           if (auto* assist = qobject_cast<TfrmAssist*>(modal))
                               page = assist->CurrentPage();
                           // Closing the assistant asks whether to break off. The answer has to be
                           // queued before close(), or the window would not go.
                           MsgBox::QueueAnswer(MsgBox::Yes);
                           modal->close();
                       });
            return page;
        };
        // A client without activities gets the assistant, on its welcome page.
        QCOMPARE(assistantPage(NewClient), int(TfrmAssist::pgWelcome));
        // A to-do list: the assistant, not the evaluation.
        AssistRules::WriteTodoList(TClientFolder(FFolder->Path(), Client, FSession->Settings().EncryptFiles),
                                   {QStringLiteral("Marketing")});
        // The client still has its four due activities, so the to-do list takes precedence over
        // the evaluation. With activities there already, the assistant skips its first two pages.
        QCOMPARE(assistantPage(Client), int(TfrmAssist::pgActivities));
    }

    // The commands take their places; "Evaluieren" does nothing while the grid holds no activity.
    void commands()
    {
        QVERIFY(open());
        // The actions are added here and not by the main window itself, so the lookups below
        // depend on this call.
        InstallReviewCommands(*FMain, *FSession);
        QVERIFY(FMain->RespPage()->ToolBar()->actions().contains(action(QStringLiteral("toolbtnRespAssist"))));
        for (const char* name : {"toolbtnRespEvaluate", "toolbtnRespSearch"})
            QVERIFY(FMain->RespPage()->PopupMenu()->actions().contains(action(QString::fromLatin1(name))));
        for (const char* name : {"toolbtnPCEvaluate", "toolbtnPCSearch"})
            QVERIFY(FMain->ProcessorPage()->ToolBar()->actions().contains(action(QString::fromLatin1(name))));
        // The assistant is offered for the responsible party alone. For the same reason its menu
        // entry is disabled below once the processor page shows.
        QVERIFY(!action(QStringLiteral("toolbtnPCAssist")));
        QCOMPARE(action(QStringLiteral("mnuProcessAssist"))->shortcut(), QKeySequence(Qt::Key_F11));
        QCOMPARE(action(QStringLiteral("mnuProcessEvaluate"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QCOMPARE(action(QStringLiteral("mnuProcessSearch"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));

        FMain->PageControl()->setCurrentIndex(1);
        QVERIFY(!action(QStringLiteral("mnuProcessAssist"))->isEnabled());
        QVERIFY(action(QStringLiteral("mnuProcessEvaluate"))->isEnabled());
        // The processor's activities deleted: its page has none to evaluate.
        while (FSession->Activities(sideProcessor).HasListed())
            FSession->DeleteActivity(sideProcessor, FSession->Activities(sideProcessor).Listed(0).Number);
        QString opened = whileModal([&] { action(QStringLiteral("mnuProcessEvaluate"))->trigger(); },
                                    [](QWidget* modal) { modal->close(); });
        // Empty means that no modal window opened, although the menu entry was still enabled.
        QCOMPARE(opened, QString());
        FMain->PageControl()->setCurrentIndex(0);
        opened = whileModal([&] { action(QStringLiteral("mnuProcessEvaluate"))->trigger(); },
                            [](QWidget* modal) { modal->close(); });
        QCOMPARE(opened, QStringLiteral("TfrmEvaluate"));
        FMain->PageControl()->setCurrentIndex(2);
        QVERIFY(!action(QStringLiteral("mnuProcessSearch"))->isEnabled());
    }

    // ---- assistant ----

    // Back and forth on the first pages: "...ein Verein" puts "Vorstand", "...eine sonstige
    // Person" leaves the field as it is; the department page's checks in their order.
    void welcomeAndDepartment()
    {
        QVERIFY(open(NewClient));
        TfrmAssist assist(FMain.get(), *FSession, *FMain);
        assist.show();
        QCOMPARE(assist.windowTitle(), QStringLiteral("Verarbeitungsverzeichnis einrichten"));
        QCOMPARE(assist.CurrentPage(), int(TfrmAssist::pgWelcome));
        QVERIFY(!assist.btnBack->isEnabled());
        QVERIFY(assist.btnNext->isDefault());
        // -1 means that no group is chosen. The first Next() below therefore stays on this page
        // with a warning.
        QCOMPARE(assist.rgGroup->ItemIndex(), -1);
        QCOMPARE(assist.rgGroup->Count(), 10);

        MsgBox::QueueAnswer(MsgBox::Ok);
        assist.Next();
        QCOMPARE(MsgBox::ShownBoxes().last().text, QStringLiteral("Wählen Sie die Gruppe, zu der Sie sich zählen!"));
        QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Warning);
        QCOMPARE(assist.CurrentPage(), int(TfrmAssist::pgWelcome));

        assist.rgGroup->Button(4)->click();
        QTest::mouseClick(assist.btnNext, Qt::LeftButton);
        QCOMPARE(assist.CurrentPage(), int(TfrmAssist::pgDepartment));
        QCOMPARE(assist.edtDepartment->text(), QStringLiteral("Vorstand"));
        QVERIFY(Marking::IsMarked(assist.cbSalutation));
        QVERIFY(assist.btnBack->isEnabled());
        QCOMPARE(assist.btnNext->text(), QStringLiteral("Weiter >"));

        QTest::mouseClick(assist.btnBack, Qt::LeftButton);
        QCOMPARE(assist.CurrentPage(), int(TfrmAssist::pgWelcome));
        QVERIFY(!assist.btnBack->isEnabled());
        // This group has no department name of its own, so the "Vorstand" from the earlier choice
        // has to survive going back and forth.
        assist.rgGroup->Button(9)->click();
        assist.Next();
        QCOMPARE(assist.edtDepartment->text(), QStringLiteral("Vorstand"));

        // The required fields, first missing one first.
        assist.edtDepartment->clear();
        // Each attempt names only the first missing field, in the order department, first name,
        // last name. So one answer is queued for each attempt.
        MsgBox::QueueAnswer(MsgBox::Ok);
        assist.Next();
        QCOMPARE(MsgBox::ShownBoxes().last().text, QStringLiteral("Geben Sie den Namen der Hauptabeteilung ein!"));
        QVERIFY(Marking::IsMarked(assist.edtDepartment));
        assist.edtDepartment->setText(QStringLiteral("Vorstand"));
        QVERIFY(!Marking::IsMarked(assist.edtDepartment));
        MsgBox::QueueAnswer(MsgBox::Ok);
        assist.Next();
        QCOMPARE(MsgBox::ShownBoxes().last().text, QStringLiteral("Geben Sie den Vornamen des Ansprechpartners ein!"));
        QVERIFY(Marking::IsMarked(assist.edtFirstName));
        assist.edtFirstName->setText(QStringLiteral("Max"));
        // Blanks alone count as an empty field.
        assist.edtLastName->setText(QStringLiteral("   "));
        MsgBox::QueueAnswer(MsgBox::Ok);
        assist.Next();
        QCOMPARE(MsgBox::ShownBoxes().last().text, QStringLiteral("Geben Sie den Nachnamen des Ansprechpartners ein!"));
        QCOMPARE(assist.CurrentPage(), int(TfrmAssist::pgDepartment));
        assist.edtLastName->setText(QStringLiteral("Muster"));
        assist.Next();
        QCOMPARE(assist.CurrentPage(), int(TfrmAssist::pgActivities));
        QCOMPARE(assist.btnNext->text(), QStringLiteral("Fertigstellen"));
        // isHidden() asks whether the button itself was hidden, whatever the state of the window
        // around it.
        QVERIFY(assist.btnInterrupt->isHidden());
        QCOMPARE(assist.CheckListBox->count(), 219);
        // Nothing is ticked and nothing worked out yet, so the units are missing. After a run the
        // same zero reads "00:00 h" and "10:00 Uhr".
        QCOMPARE(assist.lblEstimate->text(), QStringLiteral("00:00\n\nEnde ca.\n00:00"));
    }

    // What the department fields let through, typed and pasted; at most 50 characters.
    void departmentInput()
    {
        QVERIFY(open(NewClient));
        TfrmAssist assist(FMain.get(), *FSession, *FMain);
        assist.show();
        assist.rgGroup->Button(7)->click();
        assist.Next();
        QCOMPARE(assist.edtDepartment->text(), QStringLiteral("Geschäftsführung"));

        assist.edtFirstName->setFocus();
        // "$", "#" and ";" are dropped while typing; the hyphen and the umlaut stay.
        QTest::keyClicks(assist.edtFirstName, QStringLiteral("Jo$h#ann;a-Ä"));
        QCOMPARE(assist.edtFirstName->text(), QStringLiteral("Johanna-Ä"));
        QTest::keyClicks(assist.edtPhone, QStringLiteral("+49 (0)30-12ab34"));
        QCOMPARE(assist.edtPhone->text(), QStringLiteral("+49 (0)30-1234"));
        QTest::keyClicks(assist.edtMail, QStringLiteral("eva_chef@beispiel.de!"));
        QCOMPARE(assist.edtMail->text(), QStringLiteral("eva_chef@beispiel.de"));

        assist.edtLastName->setFocus();
        // Pasting does not go through single key presses, so it is checked on its own. "*" and ";"
        // vanish and the rest closes up to "Müller GmbH".
        QApplication::clipboard()->setText(QStringLiteral("Mül*ler; GmbH"));
        QTest::keyClick(assist.edtLastName, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(assist.edtLastName->text(), QStringLiteral("Müller GmbH"));
        assist.edtFax->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("Fax: 030/1234"));
        QTest::keyClick(assist.edtFax, Qt::Key_V, Qt::ControlModifier);
        // Letters, colon and slash of "Fax: 030/1234" are dropped, but the blank is allowed in a
        // number, hence the leading one.
        QCOMPARE(assist.edtFax->text(), QStringLiteral(" 0301234"));

        assist.edtDepartment->clear();
        QTest::keyClicks(assist.edtDepartment, QString(60, QLatin1Char('x')));
        QCOMPARE(assist.edtDepartment->text().size(), 50);
        for (QComboBox* combo : {assist.cbSalutation, assist.cbTitle})
            QCOMPARE(combo->lineEdit()->maxLength(), 50);
        QCOMPARE(assist.cbSalutation->count(), 3);
        QCOMPARE(assist.cbTitle->count(), 25);
        QCOMPARE(assist.cbTitle->itemText(12), QStringLiteral("M.A."));
    }

    // A client with activities starts on the activities page: the to-do list ticks its rows,
    // an activity the client has is ticked but disabled and not counted.
    void todoListTicksRows()
    {
        QVERIFY(open());
        // Four names for four cases: two open ones, "Kaffeekasse", which the client has already,
        // and "Kein Standard", which has no row in the assistant and is passed over.
        AssistRules::WriteTodoList(FSession->CurrentClient(),
                                   {QStringLiteral("Marketing"), QStringLiteral("Kaffeekasse"),
                                    QStringLiteral("Versand"), QStringLiteral("Kein Standard")});
        TfrmAssist assist(FMain.get(), *FSession, *FMain);
        QCOMPARE(assist.CurrentPage(), int(TfrmAssist::pgActivities));
        QVERIFY(assist.btnBack->isHidden());
        QCOMPARE(assist.btnNext->text(), QStringLiteral("Fertigstellen"));
        QVERIFY(ticked(row(assist, QStringLiteral("Marketing"))) && enabled(row(assist, QStringLiteral("Marketing"))));
        QVERIFY(ticked(row(assist, QStringLiteral("Versand"))));
        QVERIFY(ticked(row(assist, QStringLiteral("Kaffeekasse"))));
        QVERIFY(!enabled(row(assist, QStringLiteral("Kaffeekasse"))));
        QVERIFY(!ticked(row(assist, QStringLiteral("Zeitung"))));
        int tickedRows = 0;
        for (int i = 0; i < assist.CheckListBox->count(); ++i)
            tickedRows += ticked(assist.CheckListBox->item(i)) ? 1 : 0;
        // "Marketing", "Versand" and the disabled "Kaffeekasse"; no other row may be ticked.
        QCOMPARE(tickedRows, 3);
        // Only the two enabled rows count. With 23 minutes 6 seconds for three, one takes 462
        // seconds and two take 924, which is 15 minutes 24 seconds. The seconds are cut off in the
        // display.
        QCOMPARE(assist.lblEstimate->text(), QStringLiteral("00:15 h\n\nEnde ca.\n10:15 Uhr"));

        // Three activities: 23 minutes 6 seconds.
        row(assist, QStringLiteral("Zeitung"))->setCheckState(Qt::Checked);
        QCOMPARE(assist.lblEstimate->text(), QStringLiteral("00:23 h\n\nEnde ca.\n10:23 Uhr"));
    }

    // Interrupted after the first activity: the to-do list holds every ticked name; the next start
    // offers them again and a full run removes the list.
    void interruptAndContinue()
    {
        QVERIFY(open());
        // Kept to show at the end that a run for a client with activities leaves its departments
        // as they are, byte for byte.
        const QByteArray departments = FFolder->ReadFile(Client + QStringLiteral("/departments.ini"));
        // Long enough for the click on the interrupt button, sent 100 ms after the first activity,
        // to fall into the countdown.
        TfrmAssist::CountdownMs = 400;
        QStringList offered;
        {
            TfrmAssist assist(FMain.get(), *FSession, *FMain);
            assist.show();
            for (const char* name : {"Marketing", "Versand", "Zeitung"})
                row(assist, QString::fromUtf8(name))->setCheckState(Qt::Checked);
            bool onlyInterrupt = false;
            // Takes the place of the activity editor. It returns without saving, which the
            // assistant treats like a cancelled editor.
            assist.SetEditorOpener([&](QWidget* parent, const QString& name) {
                QCOMPARE(parent, static_cast<QWidget*>(&assist));
                offered << name;
                // Collected here, because this state lasts only while Next() is running, and
                // checked after it has returned.
                onlyInterrupt = !assist.btnNext->isEnabled() && !assist.btnCancel->isEnabled()
                                && !assist.CheckListBox->isEnabled() && assist.btnInterrupt->isVisible()
                                && assist.btnInterrupt->isEnabled();
                // Nothing closes the assistant while it runs; nothing is asked.
                assist.reject();
                // Runs only after this opener has returned, while the assistant counts down to the
                // next activity. The button as context drops the call if the assistant is gone by
                // then.
                QTimer::singleShot(100, assist.btnInterrupt, [&assist] {
                    QVERIFY(!assist.lblCountdown->text().isEmpty());
                    QTest::mouseClick(assist.btnInterrupt, Qt::LeftButton);
                });
            });
            // Does not return before the run is finished or interrupted; events are processed
            // during the countdown.
            assist.Next();
            QVERIFY(onlyInterrupt);
            QCOMPARE(offered, QStringList{"Marketing"});
            // An interrupted run is accepted as well: the rest is kept in the to-do list and is
            // not given up.
            QCOMPARE(assist.result(), int(QDialog::Accepted));
            // A row already offered is disabled even though nothing was saved for it; the ones not
            // reached stay open.
            QVERIFY(!enabled(row(assist, QStringLiteral("Marketing"))));
            QVERIFY(enabled(row(assist, QStringLiteral("Versand"))));
            QVERIFY(!assist.btnInterrupt->isEnabled());
            QVERIFY(assist.lblCountdown->text().isEmpty());
        }
        // "Marketing" is still in the list, since its activity was never saved.
        QCOMPARE(AssistRules::ReadTodoList(FSession->CurrentClient()),
                 (QStringList{"Marketing", "Versand", "Zeitung"}));
        QCOMPARE(FFolder->ReadFile(Client + QStringLiteral("/departments.ini")), departments);

        // The next start: the editor was cancelled, so "Marketing" is offered again.
        TfrmAssist::CountdownMs = 0;
        offered.clear();
        TfrmAssist assist(FMain.get(), *FSession, *FMain);
        // The three ticks come from the to-do list alone; nothing is ticked by hand this time.
        QCOMPARE(assist.lblEstimate->text(), QStringLiteral("00:23 h\n\nEnde ca.\n10:23 Uhr"));
        assist.SetEditorOpener([&](QWidget*, const QString& name) { offered << name; });
        assist.Next();
        QCOMPARE(offered, (QStringList{"Marketing", "Versand", "Zeitung"}));
        // The list goes after a run that reached the last activity, although none of the three was
        // saved.
        QVERIFY(!QFile::exists(FSession->CurrentClient().TodoFile()));
        for (int i = 0; i < assist.CheckListBox->count(); ++i)
            QVERIFY(!enabled(assist.CheckListBox->item(i)));
        // Nothing is left to do, so the end time is the fixed time itself.
        QCOMPARE(assist.lblEstimate->text(), QStringLiteral("00:00 h\n\nEnde ca.\n10:00 Uhr"));
    }

    // A new client: the main department is written through the session, so the common-data page
    // shows it; the editor opens with name and purpose filled.
    void fullRunOnANewClient()
    {
        QVERIFY(open(NewClient));
        TfrmAssist assist(FMain.get(), *FSession, *FMain);
        assist.rgGroup->Button(7)->click();
        assist.Next();
        assist.cbTitle->setCurrentIndex(5);
        assist.edtFirstName->setText(QStringLiteral("Eva"));
        assist.edtLastName->setText(QStringLiteral("Chefin"));
        assist.Next();
        row(assist, QStringLiteral("Marketing"))->setCheckState(Qt::Checked);
        row(assist, QStringLiteral("Versand"))->setCheckState(Qt::Checked);

        QStringList names;
        QStringList purposes;
        QTimer poll;
        poll.setInterval(10);
        // whileModal() hands over one window only, but here two editors open one after the other.
        // So a separate timer closes each as it appears.
        connect(&poll, &QTimer::timeout, [&] {
            auto* editor = qobject_cast<TfrmRespProcAdd*>(QApplication::activeModalWidget());
            // The editor can be the active modal window before it is shown. Waiting for that makes
            // sure its fields are read from the finished window.
            if (!editor || !editor->isVisible())
                return;
            names << editor->findChild<QLineEdit*>(QStringLiteral("edtProcess"))->text();
            purposes << editor->findChild<QPlainTextEdit*>(QStringLiteral("memPurpose"))->toPlainText();
            // Ends the editor without saving, and the assistant goes on to the next activity
            // inside the same Next().
            editor->done(QDialog::Rejected);
        });
        poll.start();
        assist.Next();
        poll.stop();
        QCOMPARE(names, (QStringList{"Marketing", "Versand"}));
        // The assistant puts the name of the activity into the purpose as well.
        QCOMPARE(purposes, names);
        QCOMPARE(assist.result(), int(QDialog::Accepted));

        const TClientFolder& client = FSession->CurrentClient();
        DepartmentFiles::TDepartment read;
        // A department is found by its name, first name and last name joined with hyphens.
        QVERIFY(DepartmentFiles::Read(client, QStringLiteral("Geschäftsführung-Eva-Chefin"), read));
        QCOMPARE(read.Id, 1);
        QCOMPARE(read.Title, QStringLiteral("Dr."));
        const TConfigFile file = TConfigFile::ForReading(client.DepartmentsFile(), TestStore::Mode(client.Encrypted()));
        // The default is 0, so 1 proves that the version was written to the new file.
        QCOMPARE(file.ReadInteger(QStringLiteral("FILE"), QStringLiteral("version"), 0), 1);
        // The client is not loaded again in between: the page has to hear of the new department
        // from the session.
        QTreeWidget* list = FMain->CommonDataPage()->List(TCommonDataPage::lstDepartments);
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Geschäftsführung"));
        QVERIFY(!QFile::exists(client.TodoFile()));
    }

    // "Abbrechen" asks; No keeps the assistant, Yes closes it and writes nothing.
    void cancelAsks()
    {
        QVERIFY(open(NewClient));
        TfrmAssist assist(FMain.get(), *FSession, *FMain);
        assist.show();
        assist.rgGroup->Button(0)->click();
        assist.Next();
        // Answers the question of the button click. The Escape key further down asks the same
        // question and needs an answer of its own.
        MsgBox::QueueAnswer(MsgBox::No);
        QTest::mouseClick(assist.btnCancel, Qt::LeftButton);
        QVERIFY(assist.isVisible());
        const MsgBox::Shown box = MsgBox::ShownBoxes().last();
        QCOMPARE(box.text, QStringLiteral("Bearbeitung wirklich abbrechen?"));
        QCOMPARE(box.icon, MsgBox::Icon::Question);
        QCOMPARE(box.defaultButton, MsgBox::No);
        MsgBox::QueueAnswer(MsgBox::Yes);
        QTest::keyClick(&assist, Qt::Key_Escape);
        QVERIFY(!assist.isVisible());
        // Only the file the client had before: neither a department nor a to-do list was written.
        QCOMPARE(QDir(FFolder->FilePath(NewClient)).entryList(QDir::Files), QStringList{"client.ini"});
    }

    // ---- search ----

    void searchEnabling()
    {
        QVERIFY(open());
        TfrmSearch search(FMain.get(), *FMain, *FSession);
        QCOMPARE(search.windowTitle(), QStringLiteral("Suche"));
        QVERIFY(search.windowFlags() & Qt::WindowStaysOnTopHint);
        // Not modal and always on top, so the grid can be used while the search stays open.
        QVERIFY(!search.isModal());
        QVERIFY(!search.btnSearch->isEnabled());
        QCOMPARE(search.edtSearch->maxLength(), 255);
        QCOMPARE(search.rgDirection->ItemIndex(), 0);
        QVERIFY(search.findChild<QCheckBox*>(QStringLiteral("chbSearchProcess"))->isChecked());
        QVERIFY(!search.chbCaseSensitive->isChecked() && !search.chbWholeWords->isChecked());

        // Blanks alone are no search text.
        search.edtSearch->setText(QStringLiteral("   "));
        QVERIFY(!search.btnSearch->isEnabled());
        search.edtSearch->setText(QStringLiteral("Kunden"));
        QVERIFY(search.btnSearch->isEnabled());
        auto* process = search.findChild<QCheckBox*>(QStringLiteral("chbSearchProcess"));
        // Takes away the only ticked scope. Without one the button is disabled, whatever the text.
        process->click();
        QVERIFY(!process->isChecked());
        QVERIFY(!search.btnSearch->isEnabled());
        // The two options are no scope.
        search.chbWholeWords->click();
        QVERIFY(!search.btnSearch->isEnabled());
        // Any one scope is enough; it need not be the name.
        search.findChild<QCheckBox*>(QStringLiteral("chbSearchPurpose"))->click();
        QVERIFY(search.btnSearch->isEnabled());
    }

    // "gesamt": every match in turn, the end message, and over again from row 1.
    void searchSteps()
    {
        QVERIFY(open());
        fillSearchGrid();
        respGrid()->SelectRow(1);
        TfrmSearch search(FMain.get(), *FMain, *FSession);
        search.show();
        // In lower case on purpose: as long as the case option is off, it has to match "Kunden".
        search.edtSearch->setText(QStringLiteral("kunden"));
        QVector<int> selected;
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(search.btnSearch, Qt::LeftButton);
            selected << respGrid()->SelectedRow();
            QCOMPARE(search.btnSearch->text(), QStringLiteral("Weitersuchen"));
        }
        QCOMPARE(selected, (QVector<int>{5, 7, 9}));
        QVERIFY(MsgBox::ShownBoxes().isEmpty());
        MsgBox::QueueAnswer(MsgBox::Ok);
        // Return in the field does the same as the button. This fourth step finds no further
        // match, so the end message comes, the selection stays on row 9 and the button goes back
        // to "Suchen".
        QTest::keyClick(search.edtSearch, Qt::Key_Return);
        QCOMPARE(MsgBox::ShownBoxes().last().text, QStringLiteral("Suche nach \"kunden\" beendet!"));
        QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Information);
        QCOMPARE(MsgBox::ShownBoxes().last().caption, MsgBox::AppTitle);
        QCOMPARE(search.btnSearch->text(), QStringLiteral("Suchen"));
        QCOMPARE(respGrid()->SelectedRow(), 9);
        // The position was reset with the end message, so the search begins again at the top and
        // reaches row 5.
        QTest::mouseClick(search.btnSearch, Qt::LeftButton);
        QCOMPARE(respGrid()->SelectedRow(), 5);

        // Case and whole words: "Kunden neu" and "Alte Kunden" hold the word, "Kundenkartei" not.
        rename(7, QStringLiteral("Kundenkartei"));
        search.chbWholeWords->click();
        // Direction 1 searches downwards from the selected row, so the position becomes 5 and the
        // next step begins at row 6.
        search.rgDirection->Button(1)->click();
        QCOMPARE(search.SearchPos(), 5);
        QTest::mouseClick(search.btnSearch, Qt::LeftButton);
        // Row 7 is now "Kundenkartei", which contains the text but not as a whole word, and is
        // passed over for "Alte Kunden" in row 9.
        QCOMPARE(respGrid()->SelectedRow(), 9);
        search.chbCaseSensitive->click();
        search.edtSearch->setText(QStringLiteral("KUNDEN"));
        search.rgDirection->Button(0)->click();
        MsgBox::QueueAnswer(MsgBox::Ok);
        QTest::mouseClick(search.btnSearch, Qt::LeftButton);
        // No match at all since the start gives this warning. The end message with the information
        // icon comes only after at least one match.
        QCOMPARE(MsgBox::ShownBoxes().last().text, QStringLiteral("\"KUNDEN\" nicht gefunden!"));
        QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Warning);
    }

    // "nach oben" while row 7 is selected tests rows 6 to 1; a match in the selected row is told
    // before it is selected again.
    void searchUpAndSelectedRow()
    {
        QVERIFY(open());
        fillSearchGrid();
        TfrmSearch search(FMain.get(), *FMain, *FSession);
        search.edtSearch->setText(QStringLiteral("kunden"));
        respGrid()->SelectRow(7);
        // Chosen after the row is selected, because the change of direction takes its starting
        // position from the selection.
        search.rgDirection->Button(2)->click();
        QCOMPARE(search.SearchPos(), 7);
        search.SearchStep();
        QCOMPARE(respGrid()->SelectedRow(), 5);
        MsgBox::QueueAnswer(MsgBox::Ok);
        // Rows 4 to 1 hold no match, so the search ends and the position stays on the last one
        // found, row 5.
        search.SearchStep();
        QCOMPARE(MsgBox::ShownBoxes().last().text, QStringLiteral("Suche nach \"kunden\" beendet!"));
        QCOMPARE(search.SearchPos(), 5);

        search.rgDirection->Button(0)->click();
        // Back to "gesamt": position and number of matches start from 0, and the selection in row
        // 5 has no influence on the start.
        QCOMPARE(search.SearchPos(), 0);
        QCOMPARE(search.SearchCount(), 0);
        // Removes the end message from the record, so the size below counts only the box of the
        // next step.
        MsgBox::ClearShown();
        MsgBox::QueueAnswer(MsgBox::Ok);
        search.SearchStep();
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        QCOMPARE(MsgBox::ShownBoxes().first().text,
                 QStringLiteral("\"kunden\" befindet sich in der aktuell markieren Zeile!"));
        // The match is the row already selected, so nothing would be seen to move; that is why the
        // box comes first.
        QCOMPARE(respGrid()->SelectedRow(), 5);
        QCOMPARE(search.SearchCount(), 1);

        // Without an activity page only a beep.
        FMain->PageControl()->setCurrentIndex(2);
        search.SearchStep();
        // The count is unchanged: this step has shown no box.
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
    }

    // One window at a time; it closes when the common-data page shows or a client is loaded.
    void searchWindowLifetime()
    {
        QVERIFY(open());
        InstallReviewCommands(*FMain, *FSession);
        const auto windows = [this] { return FMain->findChildren<TfrmSearch*>(); };
        respGrid()->SelectRow(1);
        QVERIFY(action(QStringLiteral("toolbtnRespSearch"))->isEnabled());
        action(QStringLiteral("toolbtnRespSearch"))->trigger();
        QCOMPARE(windows().size(), 1);
        // Becomes null by itself when the window is deleted, which is how the closing is checked
        // below.
        QPointer<TfrmSearch> first = windows().first();
        QVERIFY(first->isVisible());
        // The menu entry has to reuse the window that the toolbar button opened.
        action(QStringLiteral("mnuProcessSearch"))->trigger();
        QCOMPARE(windows().size(), 1);

        FMain->PageControl()->setCurrentIndex(1);
        // Changing between the two activity pages keeps the window; only the common-data page
        // closes it.
        QVERIFY(first && first->isVisible());
        FMain->PageControl()->setCurrentIndex(2);
        // The window is deleted later from the event loop and not inside the page change, so the
        // check has to wait for it.
        QTRY_VERIFY(!first);

        FMain->PageControl()->setCurrentIndex(0);
        action(QStringLiteral("mnuProcessSearch"))->trigger();
        // The first window is known to be gone by now, so the only one found is the new one.
        QPointer<TfrmSearch> second = windows().first();
        FMain->LoadData(Client);
        QTRY_VERIFY(!second);

        action(QStringLiteral("mnuProcessSearch"))->trigger();
        QPointer<TfrmSearch> third = windows().first();
        QTest::mouseClick(third->btnCancel, Qt::LeftButton);
        QTRY_VERIFY(!third);
    }
};

// Creates the QApplication that widgets need, not just a core application. The moc output is
// included below it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TestReviewDialogs)
#include "test_reviewdialogs.moc"
