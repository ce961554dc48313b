/*
 * Drives the editor for a new processing activity through its real controls and checks what it
 * shows, marks, asks and writes. Each test gets its own data folder, session and fixed clock;
 * open() then creates the editor, with a main window if the saved grid row matters. Most tests of
 * the checks start from fillValid(), which satisfies every check, and then spoil one thing before
 * they click "OK". Message boxes run in test mode: answers and typed texts are queued before the
 * action that needs them, and the boxes shown are recorded for comparison. An answer that nobody
 * asked for fails the test in cleanup().
 */
#include "activities/ActivityFiles.h"
#include "activities/EditorRules.h"
#include "activities/UnActivityCommands.h"
#include "activities/UnListSection.h"
#include "activities/UnRespProcAdd.h"
#include "activities/UnRiskSection.h"
#include "editor_support.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnMain.h"
#include "support/DataFolderFixture.h"
#include "ui/Gui.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace EditorTest;
using EditorRules::TCheck;

// Needed so that a check can be stored in a test data column and fetched again.
Q_DECLARE_METATYPE(EditorRules::TCheck)

namespace {
// Both the client's name and the name of its folder inside the data folder.
const QString Client = QStringLiteral("Muster GmbH");
// The fixed time that fullSave expects to find again as the start of the saved activity.
const QDateTime Now(QDate(2026, 3, 2), QTime(9, 15, 0));
} // namespace

class TestRespProcAdd : public QObject
{
    Q_OBJECT

private:
    // The folder holds the files of the session, and the main window and the editor work on that
    // session. The members are therefore created from top to bottom and released by cleanup() in
    // the opposite order.
    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<TSession> FSession;
    std::unique_ptr<TfrmMain> FMain;
    // A guarded pointer: it becomes null when the editor is deleted elsewhere, so the delete in
    // cleanup() cannot hit it twice.
    QPointer<TfrmRespProcAdd> FEditor;

    QString client() const { return FFolder->FilePath(Client); }
    // Leads to a file of the activities: "va3.ini" becomes "Muster GmbH/PROCS/va3.ini" inside the
    // data folder.
    QString procs(const QString& name) const { return FFolder->FilePath(Client + QStringLiteral("/PROCS/") + name); }

    // With a main window, that window shows the saved rows.
    TfrmRespProcAdd* open(bool withMain = false)
    {
        if (withMain) {
            FMain = std::make_unique<TfrmMain>(*FSession);
            // Takes the place of the client dialog during Initialize(), where a dialog would wait
            // for a user who is not there.
            FMain->OnClientDialog = [](ShellRules::TStartupDialog) {};
            if (!FMain->Initialize())
                return nullptr;
        }
        FEditor = new TfrmRespProcAdd(nullptr, *FSession);
        FEditor->show();
        // The tests look at the focus widget, which Qt reports just for an active window. If the
        // window does not become active in time, the null result fails the caller's QVERIFY.
        if (!QTest::qWaitForWindowActive(FEditor))
            return nullptr;
        return FEditor;
    }

    // Takes the name without its prefix: "Software" finds the panel "pnlSoftware".
    TListSection* section(const QString& name) { return child<TListSection>(FEditor, QStringLiteral("pnl") + name); }

    // Every check passes; the focus rests on "Abbrechen" so that no field's clean-up interferes.
    void fillValid()
    {
        // The values entered from here on are the ones fullSave looks for in the files, so a
        // change here has to be made there too. The transfer box stays unticked, which keeps the
        // four transfer checks out of play.
        child<QLineEdit>(FEditor, QStringLiteral("edtProcess"))->setText(QStringLiteral("Neue Tätigkeit"));
        child<QPlainTextEdit>(FEditor, QStringLiteral("memPurpose"))->setPlainText(QStringLiteral("Zweck"));
        child<QPushButton>(FEditor, QStringLiteral("btnCancel"))->setFocus();
        tick(list(FEditor, QStringLiteral("Depart")), QStringLiteral("Personal"));
        // A new editor has neither answer chosen, so both rows need an explicit click.
        child<QRadioButton>(FEditor, QStringLiteral("rbProfilingNo"))->click();
        child<QRadioButton>(FEditor, QStringLiteral("rbScoringNo"))->click();
        tick(list(FEditor, QStringLiteral("Law")), QStringLiteral("Alpha Gesetz"));
        tick(list(FEditor, QStringLiteral("Victims")), QStringLiteral("Kunden"));
        tick(list(FEditor, QStringLiteral("CatNormal")), QStringLiteral("Adressdaten"));
        tick(list(FEditor, QStringLiteral("ReciInternal")), QStringLiteral("Buchhaltung"));
        tick(list(FEditor, QStringLiteral("Deadline")),
             QStringLiteral("nach Ablauf von handels- und steuerrechtlichen Aufbewahrungspflichten"));
        tick(list(FEditor, QStringLiteral("TOM")), QStringLiteral("VA DATENSICHERUNG"));
    }

    void clickOK() { child<QPushButton>(FEditor, QStringLiteral("btnOK"))->click(); }

    // Gives the text of an unexpected box to the failure message. An empty record must be caught
    // first, because last() may not be called on an empty list.
    QString lastBox() const { return MsgBox::ShownBoxes().isEmpty() ? QString() : MsgBox::ShownBoxes().last().text; }

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        // Has to be set before the first test, since a real message box would block the run.
        MsgBox::SetTestMode(true);
    }
    void init()
    {
        // Clears what an earlier test queued or recorded; otherwise the counts of shown boxes
        // would start too high.
        MsgBox::ResetTestState();
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("editor"));
        FSession = std::make_unique<TSession>();
        FFolder->OpenSession(*FSession, Client);
        Clock::SetFixed(Now);
    }
    void cleanup()
    {
        // The editor goes first, then the main window, because both work with the session. The
        // folder goes last, when nobody uses its files any more.
        delete FEditor;
        FMain.reset();
        FSession.reset();
        Clock::SetFixed(QDateTime());
        FFolder.reset();
        // An answer left in the queue means that an expected box did not appear. The comparison
        // stands at the end because a failing one leaves the function, and the objects must be
        // released by then.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
    }

    void opening()
    {
        QVERIFY(open());
        QCOMPARE(FEditor->windowTitle(), QStringLiteral("Neue Verarbeitungstätigkeit"));
        QVERIFY(PageFillsEditor(FEditor));
        QCOMPARE(child<QLineEdit>(FEditor, QStringLiteral("edtProcess"))->text(), QStringLiteral("Tätigkeit"));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(FEditor, QStringLiteral("edtProcess")));
        // The number the new activity will get. It is also the number in the file name va3.ini.
        QCOMPARE(child<QLabel>(FEditor, QStringLiteral("lblProcId"))->text(), QStringLiteral("3"));
        QVERIFY(!child<QWidget>(FEditor, QStringLiteral("dtpChanged"))->isEnabled());
        QCOMPARE(list(FEditor, QStringLiteral("Depart"))->Captions(),
                 (QStringList{QStringLiteral("Personal"), QStringLiteral("Vertrieb")}));
        // The legal bases appear in the order of the file, Zeta before Alpha; they are not sorted
        // for display.
        QCOMPARE(list(FEditor, QStringLiteral("Law"))->Captions(),
                 (QStringList{QStringLiteral("Zeta Gesetz"), QStringLiteral("Alpha Gesetz")}));
        QCOMPARE(list(FEditor, QStringLiteral("TOM"))->Captions(),
                 (QStringList{QStringLiteral("VA DATENSICHERUNG"), QStringLiteral("VA ZUTRITT")}));
        // Neither answer may be preset. Otherwise the missing choice could not be noticed by the
        // checks for profiling and scoring.
        QVERIFY(!child<QRadioButton>(FEditor, QStringLiteral("rbProfilingYes"))->isChecked());
        QVERIFY(!child<QRadioButton>(FEditor, QStringLiteral("rbProfilingNo"))->isChecked());
        QVERIFY(!child<QCheckBox>(FEditor, QStringLiteral("chbTransfer"))->isChecked());
        QVERIFY(!child<QWidget>(FEditor, QStringLiteral("memTransferDesc"))->isEnabled());
        QVERIFY(!child<QWidget>(FEditor, QStringLiteral("btnArt49Transfer"))->isEnabled());
        QVERIFY(child<QWidget>(FEditor, QStringLiteral("btnArt30Transfer"))->isEnabled());
        // Editing and deleting need a selected row, and a new editor has none.
        QVERIFY(!child<QToolButton>(FEditor, QStringLiteral("toolbtnDepartEdit"))->isEnabled());
        QVERIFY(!child<QToolButton>(FEditor, QStringLiteral("toolbtnVictimsDelete"))->isEnabled());
        // The editor of this side listens to news about one kind of TOM and must ignore the other.
        QVERIFY(takesTomNews(*FSession, FEditor, TTomKind::tkVA));
        QVERIFY(!takesTomNews(*FSession, FEditor, TTomKind::tkAV));
        // Ticks: nothing ticked in any list.
        for (const char* name : {"Depart", "Law", "Victims", "Software", "TOM"}) {
            for (const TListEntry& e : list(FEditor, QLatin1String(name))->List().Items)
                QVERIFY(!e.Checked);
        }
    }

    void checks_data()
    {
        QTest::addColumn<TCheck>("check");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QString>("focused");
        // Names each row after the number of its check, which is what a failure report will show.
        const auto row = [](TCheck c, const QStringList& marked, const QString& focused) {
            QTest::addRow("%d", int(c)) << c << marked << focused;
        };
        row(TCheck::NameEmpty, {"edtProcess"}, "edtProcess");
        row(TCheck::NameTaken, {"edtProcess"}, "edtProcess");
        row(TCheck::NoDepartment, {"ListViewDepart"}, "ListViewDepart");
        row(TCheck::PurposeEmpty, {"memPurpose"}, "memPurpose");
        // The whole row is marked, both buttons and the panel behind them, and the focus goes to
        // the panel rather than to one of the answers.
        row(TCheck::NoProfiling, {"rbProfilingYes", "rbProfilingNo", "pnlProfiling"}, "pnlProfiling");
        row(TCheck::NoScoring, {"rbScoringYes", "rbScoringNo", "pnlScoring"}, "pnlScoring");
        row(TCheck::NoProcessingLaw, {"ListViewLaw"}, "ListViewLaw");
        row(TCheck::NoVictims, {"ListViewVictims"}, "ListViewVictims");
        row(TCheck::NoCatNormal, {"ListViewCatNormal"}, "ListViewCatNormal");
        // One recipient in either list would be enough, so both lists are marked while the focus
        // goes to the internal one.
        row(TCheck::NoRecipient, {"ListViewReciExternal", "ListViewReciInternal"}, "ListViewReciInternal");
        row(TCheck::NoTransferDesc, {"memTransferDesc"}, "memTransferDesc");
        row(TCheck::NoTransferReci, {"memTransferReci"}, "memTransferReci");
        row(TCheck::NoTransferLaw, {"ListViewTransferLaw"}, "ListViewTransferLaw");
        row(TCheck::NoWaranties, {"memTransferWaranties"}, "memTransferWaranties");
        row(TCheck::NoDeadline, {"ListViewDeadline"}, "ListViewDeadline");
        row(TCheck::NoTom, {"ListViewTOM"}, "ListViewTOM");
    }
    // Each check failing alone: its message, its marked controls, the focus, nothing written.
    void checks()
    {
        QFETCH(TCheck, check);
        QFETCH(QStringList, marked);
        QFETCH(QString, focused);
        QVERIFY(open());
        fillValid();
        // Switches the transfer on and fills the wanted texts. Leaving one out makes exactly that
        // check fail; with both given, the missing legal basis is the next to fail.
        const auto transferOn = [this](bool desc, bool reci) {
            child<QCheckBox>(FEditor, QStringLiteral("chbTransfer"))->setChecked(true);
            if (desc)
                child<QPlainTextEdit>(FEditor, QStringLiteral("memTransferDesc"))
                    ->setPlainText(QStringLiteral("Portal"));
            if (reci)
                child<QPlainTextEdit>(FEditor, QStringLiteral("memTransferReci"))->setPlainText(QStringLiteral("USA"));
        };
        // The message may quote the name, so this variable follows whatever the switch puts into
        // the name field.
        QString name = QStringLiteral("Neue Tätigkeit");
        switch (check) {
        case TCheck::NameEmpty:
            name.clear();
            child<QLineEdit>(FEditor, QStringLiteral("edtProcess"))->clear();
            break;
        case TCheck::NameTaken:
            // An activity of this name exists already in the test data.
            name = QStringLiteral("Lohnabrechnung");
            child<QLineEdit>(FEditor, QStringLiteral("edtProcess"))->setText(name);
            break;
        case TCheck::NoDepartment:
            tick(list(FEditor, QStringLiteral("Depart")), QStringLiteral("Personal"), false);
            break;
        case TCheck::PurposeEmpty:
            child<QPlainTextEdit>(FEditor, QStringLiteral("memPurpose"))->clear();
            break;
        case TCheck::NoProfiling:
        case TCheck::NoScoring: {
            const QString row = check == TCheck::NoProfiling ? QStringLiteral("Profiling") : QStringLiteral("Scoring");
            auto* no = child<QRadioButton>(FEditor, QStringLiteral("rb") + row + QStringLiteral("No"));
            // An exclusive button group does not let its checked button be unchecked. It is
            // therefore opened for a moment to get back to the state in which nothing is chosen.
            no->group()->setExclusive(false);
            no->setChecked(false);
            no->group()->setExclusive(true);
            break;
        }
        case TCheck::NoProcessingLaw:
            tick(list(FEditor, QStringLiteral("Law")), QStringLiteral("Alpha Gesetz"), false);
            break;
        case TCheck::NoVictims:
            tick(list(FEditor, QStringLiteral("Victims")), QStringLiteral("Kunden"), false);
            break;
        case TCheck::NoCatNormal:
            tick(list(FEditor, QStringLiteral("CatNormal")), QStringLiteral("Adressdaten"), false);
            break;
        case TCheck::NoRecipient:
            tick(list(FEditor, QStringLiteral("ReciInternal")), QStringLiteral("Buchhaltung"), false);
            break;
        case TCheck::NoTransferDesc:
            transferOn(false, true);
            break;
        case TCheck::NoTransferReci:
            transferOn(true, false);
            break;
        case TCheck::NoTransferLaw:
            transferOn(true, true);
            break;
        case TCheck::NoWaranties:
            // Unterabsatz 2 passes the legal-basis check, then needs the safeguards.
            transferOn(true, true);
            child<QCheckBox>(FEditor, QStringLiteral("chbArt4912"))->setChecked(true);
            break;
        case TCheck::NoDeadline:
            tick(list(FEditor, QStringLiteral("Deadline")),
                 QStringLiteral("nach Ablauf von handels- und steuerrechtlichen Aufbewahrungspflichten"), false);
            break;
        case TCheck::NoTom:
            tick(list(FEditor, QStringLiteral("TOM")), QStringLiteral("VA DATENSICHERUNG"), false);
            break;
        // These values have no row in checks_data; they are listed so that the switch covers them
        // openly.
        case TCheck::Ok:
        case TCheck::NoClient:
        case TCheck::NoComputing:
            break;
        }
        // The answer has to wait in the queue before the click, because the box is shown and
        // answered while click() is still running.
        MsgBox::QueueAnswer(MsgBox::Ok);
        clickOK();
        // A single box, since the checks are made to fail one at a time.
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown& box = MsgBox::ShownBoxes().first();
        QCOMPARE(box.text, EditorRules::CheckMessage(check, name));
        QCOMPARE(box.icon, MsgBox::Icon::Warning);
        QCOMPARE(box.caption, MsgBox::AppTitle);
        // The control's name is passed along so that a failure tells which of several controls was
        // not marked.
        for (const QString& control : marked)
            QVERIFY2(Marking::IsMarked(child<QWidget>(FEditor, control)), qPrintable(control));
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        // The marking stays while the user has not answered in the control.
        comeBackAfterMessage(QApplication::focusWidget());
        for (const QString& control : marked)
            QVERIFY2(Marking::IsMarked(child<QWidget>(FEditor, control)), qPrintable(control));
        QVERIFY(FEditor->isVisible());
        // The file of the new activity must not exist: a failed check stops the save before
        // anything is written.
        QVERIFY(!QFile::exists(procs(QStringLiteral("va3.ini"))));
    }

    void choosingClearsRowMarking()
    {
        QVERIFY(open());
        fillValid();
        auto* yes = child<QRadioButton>(FEditor, QStringLiteral("rbScoringYes"));
        auto* no = child<QRadioButton>(FEditor, QStringLiteral("rbScoringNo"));
        no->group()->setExclusive(false);
        no->setChecked(false);
        no->group()->setExclusive(true);
        MsgBox::QueueAnswer(MsgBox::Ok);
        clickOK();
        // Just the row that failed is marked; the profiling row, which has its answer, stays
        // plain.
        QVERIFY(Marking::IsMarked(child<QWidget>(FEditor, QStringLiteral("pnlScoring"))));
        QVERIFY(!Marking::IsMarked(child<QWidget>(FEditor, QStringLiteral("pnlProfiling"))));
        // The answer opposite to the one removed is chosen, yet the marking must vanish from the
        // other button and the panel as well.
        yes->click();
        QVERIFY(!Marking::IsMarked(child<QWidget>(FEditor, QStringLiteral("pnlScoring"))));
        QVERIFY(!Marking::IsMarked(no));
    }

    // The wheel over a caption scrolls the page a quarter of its delta, once; over a list the
    // list scrolls, and the page stays.
    void wheelStep()
    {
        QVERIFY(open());
        EditorTest::checkWheelStep(FEditor, QStringLiteral("Victims"));
    }

    // A marked list keeps its yellow until the user clicks, types or ticks in it.
    void listMarkingEndsWithTheUsersAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("click") << QStringLiteral("click");
        QTest::newRow("key") << QStringLiteral("key");
        QTest::newRow("tick") << QStringLiteral("tick");
    }
    void listMarkingEndsWithTheUsersAnswer()
    {
        QFETCH(QString, answer);
        QVERIFY(open());
        fillValid();
        TCheckListView* victims = list(FEditor, QStringLiteral("Victims"));
        // Removes the one tick that fillValid() set in this list, so that the next "OK" fails here
        // and marks it.
        tick(victims, QStringLiteral("Kunden"), false);
        MsgBox::QueueAnswer(MsgBox::Ok);
        clickOK();
        QVERIFY(Marking::IsMarked(victims));
        // Coming back to the list after the message is not an answer yet, so the yellow must
        // outlast it.
        comeBackAfterMessage(victims);
        QVERIFY(Marking::IsMarked(victims));
        QCOMPARE(victims->palette().color(QPalette::Base), QColor(255, 255, 0));
        // The click goes to the viewport because item views receive their mouse events there, and
        // to the middle of the first row so that it hits an entry.
        if (answer == QLatin1String("click"))
            QTest::mouseClick(victims->viewport(), Qt::LeftButton, {},
                              victims->visualItemRect(victims->topLevelItem(0)).center());
        else if (answer == QLatin1String("key"))
            QTest::keyClick(victims, Qt::Key_Down);
        else
            tick(victims, QStringLiteral("Kunden"));
        QVERIFY(!Marking::IsMarked(victims));
        QVERIFY(victims->palette().color(QPalette::Base) != QColor(255, 255, 0));
    }

    // From "Neu" to the files and the grid row.
    void fullSave()
    {
        // The main window is needed here because the last part of the test looks at its grid.
        QVERIFY(open(true));
        TActivityGrid* grid = FMain->RespPage()->Grid();
        const int rowsBefore = grid->DataRowCount();
        fillValid();
        // A new category through "Neu", ticked at once.
        MsgBox::QueueText(QStringLiteral(" Lieferanten "));
        // The queued text has blanks on both sides. They must be gone from the new entry, which is
        // selected and ticked without a further click.
        child<QToolButton>(FEditor, QStringLiteral("toolbtnVictimsAdd"))->click();
        QCOMPARE(list(FEditor, QStringLiteral("Victims"))->SelectedItem()->text(0), QStringLiteral("Lieferanten"));
        tick(list(FEditor, QStringLiteral("ReciExternal")), QStringLiteral("Banken"));
        tick(list(FEditor, QStringLiteral("Software")), QStringLiteral("DATEV"));
        // Criterion B into the red zone; leaving the slider rates it.
        auto* risk = FEditor->findChild<TRiskSection*>();
        child<QSlider>(FEditor, QStringLiteral("trbSeverityB"))->setValue(90);
        child<QSlider>(FEditor, QStringLiteral("trbLikelihoodB"))->setValue(60);
        // Setting the values by code does not move the focus, so the rating that follows leaving a
        // slider is called directly. Index 1 stands for criterion B.
        risk->UpdateRiskGraphs(1);
        QCOMPARE(risk->TotalRisk(), rskHigh);
        // The input box for the new category has been recorded too. Without this the check for "no
        // message" after the save would fail.
        MsgBox::ClearShown();
        clickOK();
        QVERIFY2(MsgBox::ShownBoxes().isEmpty(), qPrintable(lastBox()));
        QCOMPARE(FEditor->result(), int(QDialog::Accepted));
        QVERIFY(!FEditor->isVisible());
        // A saved and closed editor must not react to news about TOMs any more, although the
        // object still exists until cleanup().
        QVERIFY(!takesTomNews(*FSession, FEditor, TTomKind::tkVA));

        const QString file = procs(QStringLiteral("va3.ini"));
        const QString v1 = QStringLiteral("VERSION1");
        QCOMPARE(value(file, QStringLiteral("FILE"), QStringLiteral("version")), QStringLiteral("1"));
        QCOMPARE(value(file, v1, QStringLiteral("process_id")), QStringLiteral("3"));
        QCOMPARE(value(file, v1, QStringLiteral("process_name")), QStringLiteral("Neue Tätigkeit"));
        // The ticked department is stored as a number, not by its name. Each entry of a list ends
        // with a bar, the last one too.
        QCOMPARE(value(file, v1, QStringLiteral("responsible")), QStringLiteral("1|"));
        QCOMPARE(value(file, v1, QStringLiteral("profiling")), QStringLiteral("0"));
        QCOMPARE(value(file, v1, QStringLiteral("processing_law")), QStringLiteral("Alpha Gesetz|"));
        QCOMPARE(value(file, v1, QStringLiteral("victims")), QStringLiteral("Kunden|Lieferanten|"));
        // After the name come three fields for the rights read, change and delete. An internal
        // recipient starts with all three, an external one, as in the next line, with read alone.
        QCOMPARE(value(file, v1, QStringLiteral("reci_internal")), QStringLiteral("Buchhaltung;x;x;x;|"));
        QCOMPARE(value(file, v1, QStringLiteral("reci_external")), QStringLiteral("Banken;x;;;|"));
        // Six fields follow the name: the three rights, all set, and then the kind of provision.
        // There the middle field is set, which is the standard one that provisionToggles starts
        // from.
        QCOMPARE(value(file, v1, QStringLiteral("software")), QStringLiteral("DATEV;x;x;x;;x;;|"));
        QCOMPARE(value(file, v1, QStringLiteral("risk_sev_b")), QStringLiteral("90"));
        QCOMPARE(value(file, v1, QStringLiteral("risk_prohab_b")), QStringLiteral("60"));
        // The high rating reached with the sliders is written as 3, the same number that appears
        // in the name of the risk picture.
        QCOMPARE(value(file, v1, QStringLiteral("risk_total")), QStringLiteral("3"));
        QCOMPARE(value(file, v1, QStringLiteral("toms")), QStringLiteral("VA DATENSICHERUNG|"));
        QCOMPARE(value(file, v1, QStringLiteral("process_start")), TConfigFile::DateToText(Now));
        QVERIFY(QFile::exists(procs(QStringLiteral("IMG/va-risk3.jpg"))));

        const QString index = procs(QStringLiteral("vaindex.ini"));
        QCOMPARE(value(index, QStringLiteral("FILE"), QStringLiteral("ids")), QStringLiteral("3"));
        QCOMPARE(value(index, QStringLiteral("3"), QStringLiteral("state")), QStringLiteral("active"));
        // The index holds the recipients as one readable text, the internal ones first and without
        // their rights.
        QCOMPARE(value(index, QStringLiteral("3"), QStringLiteral("reci")), QStringLiteral("Buchhaltung, Banken"));

        const QString categories = FFolder->FilePath(Client + QStringLiteral("/categories.ini"));
        // The list that got a new entry is written back sorted, and its former order is kept in
        // the backup section. A list without changes, such as the legal bases below, keeps its
        // order, so Zeta still stands before Alpha.
        QCOMPARE(value(categories, QStringLiteral("CATEGORIES"), QStringLiteral("victim_people")),
                 QStringLiteral("Bewerber|Kunden|Lieferanten|Mitarbeiter|"));
        QCOMPARE(value(categories, QStringLiteral("CATEGORIES-BACKUP"), QStringLiteral("victim_people")),
                 QStringLiteral("Mitarbeiter|Kunden|Bewerber|"));
        QCOMPARE(value(categories, QStringLiteral("CATEGORIES"), QStringLiteral("processing_law")),
                 QStringLiteral("Zeta Gesetz|Alpha Gesetz|"));

        QCOMPARE(grid->DataRowCount(), rowsBefore + 1);
        // The row number is one above the old count of data rows because row 0 is the heading.
        // With two data rows before, the new one would be row 3.
        QCOMPARE(grid->SelectedRow(), rowsBefore + 1);
        QCOMPARE(grid->Cell(0, rowsBefore + 1), QStringLiteral("3"));
        // The name and the recipients carry a blank at the end in the grid, which the files do not
        // have.
        QCOMPARE(grid->Cell(1, rowsBefore + 1), QStringLiteral("Neue Tätigkeit "));
        QCOMPARE(grid->Cell(6, rowsBefore + 1), QStringLiteral("Buchhaltung, Banken "));
    }

    // Switching the transfer off locks its fields but must not lose what was typed, neither in the
    // editor nor in the files.
    void transferOffKeepsTexts()
    {
        QVERIFY(open());
        fillValid();
        auto* transfer = child<QCheckBox>(FEditor, QStringLiteral("chbTransfer"));
        auto* desc = child<QPlainTextEdit>(FEditor, QStringLiteral("memTransferDesc"));
        transfer->setChecked(true);
        QVERIFY(desc->isEnabled());
        QVERIFY(child<QWidget>(FEditor, QStringLiteral("btnArt49Transfer"))->isEnabled());
        desc->setPlainText(QStringLiteral("per Cloud"));
        transfer->setChecked(false);
        QVERIFY(!desc->isEnabled());
        QVERIFY(!child<QWidget>(FEditor, QStringLiteral("ListViewTransferLaw"))->isEnabled());
        QVERIFY(!child<QWidget>(FEditor, QStringLiteral("toolbtnTransferLawAdd"))->isEnabled());
        QCOMPARE(desc->toPlainText(), QStringLiteral("per Cloud"));
        // The transfer has a description but no recipient and no legal basis. The save passes all
        // the same, because these checks apply only while the box is ticked.
        clickOK();
        QVERIFY2(MsgBox::ShownBoxes().isEmpty(), qPrintable(lastBox()));
        QCOMPARE(value(procs(QStringLiteral("va3.ini")), QStringLiteral("VERSION1"), QStringLiteral("transfer")),
                 QStringLiteral("0"));
        QCOMPARE(value(procs(QStringLiteral("va3.ini")), QStringLiteral("VERSION1"), QStringLiteral("transfer_desc")),
                 QStringLiteral("per Cloud"));
        // The index takes over the description even though the activity is stored with transfer 0.
        QCOMPARE(value(procs(QStringLiteral("vaindex.ini")), QStringLiteral("3"), QStringLiteral("transfer")),
                 QStringLiteral("per Cloud"));
    }

    // The two boxes behave like radio buttons in both directions: ticking one takes the tick from
    // the other.
    void art49BoxesExcludeEachOther()
    {
        QVERIFY(open());
        auto* first = child<QCheckBox>(FEditor, QStringLiteral("chbArt4911"));
        auto* second = child<QCheckBox>(FEditor, QStringLiteral("chbArt4912"));
        first->setChecked(true);
        second->setChecked(true);
        QVERIFY(!first->isChecked());
        first->setChecked(true);
        QVERIFY(!second->isChecked());
    }

    void presetNameKept()
    {
        QVERIFY(open());
        const QString preset = QStringLiteral("Beschaffung/Einkauf von Waren und Dienstleistungen für den Betrieb");
        // Guards the test data itself: the preset must be longer than 50 characters, or the test
        // would no longer show that a long name is kept whole. It also contains a slash, which
        // nameField shows to be dropped when typed.
        QVERIFY(preset.size() > 50);
        FEditor->SetProcessName(preset);
        QCOMPARE(child<QLineEdit>(FEditor, QStringLiteral("edtProcess"))->text(), preset);
        QCOMPARE(FEditor->Record().ProcessName, preset);
    }

    void nameField()
    {
        QVERIFY(open());
        auto* name = child<QLineEdit>(FEditor, QStringLiteral("edtProcess"));
        auto* purpose = child<QPlainTextEdit>(FEditor, QStringLiteral("memPurpose"));
        auto* ok = child<QPushButton>(FEditor, QStringLiteral("btnOK"));
        name->clear();
        // The keys are sent one by one, as the field drops the slash and the semicolon during
        // typing.
        QTest::keyClicks(name, QStringLiteral("Lohn/Gehalt;"));
        QCOMPARE(name->text(), QStringLiteral("LohnGehalt"));
        // Leaving with a name copies it into the empty purpose.
        child<QPushButton>(FEditor, QStringLiteral("btnCancel"))->setFocus();
        QCOMPARE(purpose->toPlainText(), QStringLiteral("LohnGehalt"));
        // Leaving with blanks only empties the field and disables "OK".
        name->setFocus();
        // Set by code in one go, so the blanks are still in the field when it loses the focus, and
        // the clean-up on leaving has something to do.
        name->setText(QStringLiteral("   "));
        child<QPushButton>(FEditor, QStringLiteral("btnCancel"))->setFocus();
        QCOMPARE(name->text(), QString());
        QVERIFY(!ok->isEnabled());
    }

    void entryTrimming()
    {
        QVERIFY(open());
        // The outer blanks are trimmed first and the characters | ; % are taken out afterwards.
        // The blanks around them therefore stay: two between "Kunden" and "VIP", two after "VIP".
        MsgBox::QueueText(QStringLiteral("  Kunden | VIP ; % "));
        child<QToolButton>(FEditor, QStringLiteral("toolbtnVictimsAdd"))->click();
        QTreeWidgetItem* item = row(list(FEditor, QStringLiteral("Victims")), QStringLiteral("Kunden  VIP  "));
        QVERIFY(item);
        QCOMPARE(item->checkState(0), Qt::Checked);
        QVERIFY(item->isSelected());
        // The input box is recorded like a message box, with the title as its caption and the
        // prompt as its text.
        QCOMPARE(MsgBox::ShownBoxes().first().caption, QStringLiteral("Neue Kategorie betroffener Personen"));
        QCOMPARE(MsgBox::ShownBoxes().first().text, QStringLiteral("Kategorie:"));
    }

    void entryLimits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("warning"); // empty: accepted at once
        QTest::addColumn<QString>("stored");
        // Fifty characters are the longest entry allowed; the next row has one more and is
        // refused.
        QTest::newRow("50") << QString(50, QLatin1Char('k')) << QString() << QString(50, QLatin1Char('k'));
        QTest::newRow("51") << QString(51, QLatin1Char('k'))
                            << QStringLiteral("Der Kategoriename ist zu lang! Es sind maximal 50 Zeichen möglich!")
                            << QString();
        // The search for duplicates respects capitals, so "kunden" is accepted beside the existing
        // "Kunden".
        QTest::newRow("small letters beside capital")
            << QStringLiteral("kunden") << QString() << QStringLiteral("kunden");
        QTest::newRow("same") << QStringLiteral("Kunden") << QStringLiteral("Kategorie \"Kunden\" existiert bereits!")
                              << QString();
        // An entry that is an escape word of the files would read back as a line break.
        const QString invalid = QStringLiteral(
            "\" ist nicht zulässig! Diese Zeichenfolge steht in den Dateien des Programms für einen Zeilenumbruch.");
        QTest::newRow("escape word LF") << QStringLiteral("chr:#10") << QStringLiteral("Kategorie \"chr:#10") + invalid
                                        << QString();
        QTest::newRow("escape word CR, blanks trimmed")
            << QStringLiteral(" chr:#13 ") << QStringLiteral("Kategorie \"chr:#13") + invalid << QString();
        // The word is refused only when it makes up the whole entry; as a part of a longer text it
        // is harmless.
        QTest::newRow("escape word inside a text")
            << QStringLiteral("chr:#10 x") << QString() << QStringLiteral("chr:#10 x");
        // A pasted line break does not come into the one-line input.
        QTest::newRow("pasted line break")
            << QStringLiteral("Mehrzeilig\r\nKategorie") << QString() << QStringLiteral("MehrzeiligKategorie");
    }
    void entryLimits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        QFETCH(QString, stored);
        QVERIFY(open());
        TCheckListView* victims = list(FEditor, QStringLiteral("Victims"));
        const int before = victims->topLevelItemCount();
        MsgBox::QueueText(typed);
        // After a warning the input comes back. The queue therefore needs the Ok for the warning
        // and then a cancelled input, or the test would wait for a further entry.
        if (!warning.isEmpty()) {
            MsgBox::QueueAnswer(MsgBox::Ok);
            MsgBox::QueueText(QString(), false);
        }
        child<QToolButton>(FEditor, QStringLiteral("toolbtnVictimsAdd"))->click();
        if (warning.isEmpty()) {
            QCOMPARE(victims->topLevelItemCount(), before + 1);
            QVERIFY(row(victims, stored));
        } else {
            QCOMPARE(victims->topLevelItemCount(), before);
            // Box 0 is the first input, so the warning is found at index 1.
            QCOMPARE(MsgBox::ShownBoxes().at(1).text, warning);
            QCOMPARE(MsgBox::ShownBoxes().at(1).icon, MsgBox::Icon::Warning);
        }
    }

    // Follows the columns read, change and delete of one external recipient through a series of
    // clicks. The rule behind it is that changing and deleting include reading.
    void rightsToggles()
    {
        QVERIFY(open());
        TListSection* external = section(QStringLiteral("ReciExternal"));
        auto* read = child<QToolButton>(FEditor, QStringLiteral("toolbtnReciExternalRead"));
        auto* change = child<QToolButton>(FEditor, QStringLiteral("toolbtnReciExternalChange"));
        QVERIFY(!read->isEnabled());
        select(external->List(), QStringLiteral("Banken"));
        QTreeWidgetItem* banken = row(external->List(), QStringLiteral("Banken"));
        // A fresh external recipient may read and nothing else, and the buttons show the state of
        // the selected row.
        QVERIFY(read->isEnabled() && read->isChecked() && !change->isChecked());
        change->click();
        QCOMPARE(external->List()->Columns(banken), (QStringList{"x", "x", ""}));
        QVERIFY(change->isChecked());
        // While the right to change is given, the right to read cannot be taken away, so its
        // button is locked.
        QVERIFY(!read->isEnabled());
        // Calls the section directly, past the locked button, to show that the rule holds there as
        // well and the columns stay as they are.
        external->ToggleRight(EditorRules::TRight::Read);
        QCOMPARE(external->List()->Columns(banken), (QStringList{"x", "x", ""}));
        change->click();
        QVERIFY(read->isEnabled());
        read->click();
        QCOMPARE(external->List()->Columns(banken), (QStringList{"", "", ""}));
        // Starts from a row without any right: giving the right to delete brings the right to read
        // with it.
        child<QToolButton>(FEditor, QStringLiteral("toolbtnReciExternalDel"))->click();
        QCOMPARE(external->List()->Columns(banken), (QStringList{"x", "", "x"}));
    }

    // The three columns after the rights describe the provision, and exactly one of them is set
    // after each click here. The call mid(3) skips the rights.
    void provisionToggles()
    {
        QVERIFY(open());
        TListSection* software = section(QStringLiteral("Software"));
        select(software->List(), QStringLiteral("DATEV"));
        QTreeWidgetItem* datev = row(software->List(), QStringLiteral("DATEV"));
        auto* standard = child<QToolButton>(FEditor, QStringLiteral("toolbtnSoftwareStandard"));
        auto* cloud = child<QToolButton>(FEditor, QStringLiteral("toolbtnSoftwareCloud"));
        QVERIFY(standard->isChecked());
        // The standard one is already on, so this click turns it off, and the mark moves to the
        // first of the three columns instead of leaving them empty.
        standard->click();
        QCOMPARE(software->List()->Columns(datev).mid(3), (QStringList{"x", "", ""}));
        cloud->click();
        QCOMPARE(software->List()->Columns(datev).mid(3), (QStringList{"", "", "x"}));
        QVERIFY(cloud->isChecked());
        // Turning the cloud off leads back to the standard provision in the middle column, not to
        // the first one.
        cloud->click();
        QCOMPARE(software->List()->Columns(datev).mid(3), (QStringList{"", "x", ""}));
        software->List()->clearSelection();
        QVERIFY(!standard->isEnabled());
    }

    void deleteThenCancelLeavesCategories()
    {
        QVERIFY(open());
        // The bytes are read before anything is deleted, so that the comparison at the end covers
        // the whole file and not just one list.
        const QByteArray before = FFolder->ReadFile(Client + QStringLiteral("/categories.ini"));
        TCheckListView* victims = list(FEditor, QStringLiteral("Victims"));
        select(victims, QStringLiteral("Kunden"));
        MsgBox::QueueAnswer(MsgBox::Yes);
        child<QToolButton>(FEditor, QStringLiteral("toolbtnVictimsDelete"))->click();
        QVERIFY(!row(victims, QStringLiteral("Kunden")));
        QCOMPARE(MsgBox::ShownBoxes().first().text, EditorRules::DeleteQuestion(1, QStringLiteral("Kunden")));
        // The default answer is No, so pressing Enter by mistake deletes nothing.
        QCOMPARE(MsgBox::ShownBoxes().first().defaultButton, MsgBox::No);
        // A second question follows, because cancelling asks for confirmation too.
        MsgBox::QueueAnswer(MsgBox::Yes);
        child<QPushButton>(FEditor, QStringLiteral("btnCancel"))->click();
        QCOMPARE(MsgBox::ShownBoxes().last().text, QStringLiteral("Bearbeitung wirklich abbrechen?"));
        QCOMPARE(FEditor->result(), int(QDialog::Rejected));
        QVERIFY(!FEditor->isVisible());
        // The deletion took place in the editor's list alone. It would have reached the file with
        // "OK", and cancelling drops it.
        QCOMPARE(FFolder->ReadFile(Client + QStringLiteral("/categories.ini")), before);
        QVERIFY(!QFile::exists(procs(QStringLiteral("va3.ini"))));
    }

    void deleteSeveralAndDecline()
    {
        QVERIFY(open());
        TCheckListView* victims = list(FEditor, QStringLiteral("Victims"));
        victims->selectAll();
        MsgBox::QueueAnswer(MsgBox::No);
        // The Delete key leads to the same question as the button.
        QTest::keyClick(victims, Qt::Key_Delete);
        // With several rows selected the question gives their number, and no single name is
        // passed.
        QCOMPARE(MsgBox::ShownBoxes().first().text, EditorRules::DeleteQuestion(3, QString()));
        QCOMPARE(victims->topLevelItemCount(), 3);
    }

    void cancelAndTitleBar()
    {
        QVERIFY(open());
        MsgBox::QueueAnswer(MsgBox::No);
        // Escape acts like "Abbrechen" and asks first; the answer No keeps the editor open.
        QTest::keyClick(FEditor, Qt::Key_Escape);
        QVERIFY(FEditor->isVisible());
        // The title bar's close button asks nothing.
        FEditor->close();
        QVERIFY(!FEditor->isVisible());
        // The one box is the question after Escape, so closing the window has added none.
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        // Closing by the title bar must end the listening as well, not just "OK" and "Abbrechen".
        QVERIFY(!takesTomNews(*FSession, FEditor, TTomKind::tkVA));
    }

    void lawButtons()
    {
        QVERIFY(open());
        QStringList urls;
        // Collects the addresses instead of opening a browser, and keeps them in the order of the
        // clicks.
        FEditor->OnOpenUrl = [&urls](const QString& url) { urls << url; };
        child<QPushButton>(FEditor, QStringLiteral("btnArt30Depart"))->click();
        child<QPushButton>(FEditor, QStringLiteral("btnBdsg64TOM"))->click();
        auto* menu = child<QMenu>(FEditor, QStringLiteral("pmArt6Law"));
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.first()->text(), QStringLiteral("Datenschutz-Grundverordnung (DSGVO)"));
        // The first entry is a heading and cannot be chosen.
        QVERIFY(!items.first()->isEnabled());
        QCOMPARE(items.at(1)->text(), QStringLiteral("Art. 6    Rechtmäßigkeit der Verarbeitung"));
        QCOMPARE(items.last()->text(), QStringLiteral("Landesdatenschutzgesetze Deutschland"));
        // The entry is looked up by its text, so the test does not depend on its place in the
        // menu.
        for (QAction* a : items) {
            if (a->text() == QStringLiteral("Art. 31  Bundesrecht bricht Landesrecht"))
                a->trigger();
        }
        QCOMPARE(urls, (QStringList{QStringLiteral("https://dsgvo-gesetz.de/art-30-dsgvo/"),
                                    QStringLiteral("https://dsgvo-gesetz.de/bdsg/64-bdsg/"),
                                    QStringLiteral("https://www.gesetze-im-internet.de/gg/art_31.html")}));
        // Every law button shows its whole caption, the long "Angemessenheitsbeschl." too.
        FEditor->show();
        // The widths compared below are settled only when the window is really shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(FEditor));
        // Looks at visible buttons in caption rows only. A width below the size hint would mean
        // that the caption is cut off.
        for (QPushButton* button : FEditor->findChildren<QPushButton*>()) {
            if (button->objectName().startsWith(QStringLiteral("btn")) && button->isVisible()
                && button->parentWidget()->objectName().endsWith(QStringLiteral("Caption")))
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->objectName()));
        }
    }

    void commonDataDialogsAddRows()
    {
        QVERIFY(open());
        // Sends the session's signal as if a department had been saved elsewhere, so no second
        // dialog is needed.
        emit FSession->departmentSaved({QStringLiteral("Einkauf"), QStringLiteral("Herr"), QString(),
                                        QStringLiteral("Max"), QStringLiteral("Kauf"), QStringLiteral("3")},
                                       skNew);
        TCheckListView* departments = list(FEditor, QStringLiteral("Depart"));
        QCOMPARE(departments->Captions(),
                 (QStringList{QStringLiteral("Einkauf"), QStringLiteral("Personal"), QStringLiteral("Vertrieb")}));
        // A new department is sorted in, selected and ticked at once, as the user added it for
        // this activity.
        QCOMPARE(departments->SelectedItem()->text(0), QStringLiteral("Einkauf"));
        QCOMPARE(departments->SelectedItem()->checkState(0), Qt::Checked);
        QVERIFY(child<QToolButton>(FEditor, QStringLiteral("toolbtnDepartEdit"))->isEnabled());
        // The same name with the other kind of change must update the existing row, which stays
        // selected, and not add a second one.
        emit FSession->departmentSaved({QStringLiteral("Einkauf"), QStringLiteral("Frau"), QString(),
                                        QStringLiteral("Maxi"), QStringLiteral("Kauf"), QStringLiteral("3")},
                                       skEdited);
        QCOMPARE(departments->SelectedItem()->text(3), QStringLiteral("Maxi"));
        emit FSession->tomsChanged(TTomKind::tkVA, QStringLiteral("Archiv"), skNew);
        TCheckListView* toms = list(FEditor, QStringLiteral("TOM"));
        // The news carries the bare name. The list shows it in capitals with the kind in front and
        // sorts it in, so "Archiv" becomes "VA ARCHIV" at the top.
        QCOMPARE(toms->Captions().first(), QStringLiteral("VA ARCHIV"));
        QCOMPARE(toms->SelectedItem()->checkState(0), Qt::Checked);
    }

    void mainWindowCommands()
    {
        FMain = std::make_unique<TfrmMain>(*FSession);
        FMain->OnClientDialog = [](ShellRules::TStartupDialog) {};
        QVERIFY(FMain->Initialize());
        // The commands are added to a window that has already been set up, because the menu looked
        // up next belongs to it.
        InstallActivityCommands(*FMain, *FSession);
        auto* menu = FMain->findChild<QMenu*>(QStringLiteral("mnuProcess"));
        QAction* item = menu->actions().first();
        QCOMPARE(item->objectName(), QStringLiteral("mnuProcessNew"));
        QCOMPARE(item->text(), QStringLiteral("Neu"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        QVERIFY(FMain->findChild<QAction*>(QStringLiteral("toolbtnRespAdd")));
        // "Neu" opens the editor, modal; it frees itself when it closes.
        QPointer<TfrmRespProcAdd> opened;
        // Has to be set up before the trigger, which does not return while the modal editor is
        // open. The timer fires inside the editor's own event loop, finds it among the top-level
        // windows and closes it.
        QTimer::singleShot(0, [&opened] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* e = qobject_cast<TfrmRespProcAdd*>(w))
                    opened = e;
            }
            if (opened)
                opened->close();
        });
        item->trigger();
        QVERIFY(opened.isNull() || !opened->isVisible());
        // The editor may be deleted a little later than it is closed, so the check lets events run
        // until the guarded pointer is null.
        QTRY_VERIFY(opened.isNull());
    }
};

// Creates the QApplication that the widgets need and runs the private slots as tests. The included
// moc file belongs to the class above, which has no header.
QTEST_MAIN(TestRespProcAdd)
#include "test_respprocadd.moc"
