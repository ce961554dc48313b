/*
 * Drives the process editor dialog as a user would and checks what it shows, what it writes to the
 * client's folder and which message boxes appear. A test opens the dialog on a process number,
 * reads or changes child widgets found by object name, then clicks OK or Cancel. Results are read
 * back from the ini files, the index and, in the save test, the main window's grid. Folder,
 * session and clock are set up anew before a test and taken down after it, so one test's saves
 * don't reach the next.
 */
#include "activities/ActivityFiles.h"
#include "activities/EditorRules.h"
#include "activities/UnActivityCommands.h"
#include "activities/UnRespProcEdit.h"
#include "activities/UnRiskSection.h"
#include "editor_support.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnMain.h"
#include "support/DataFolderFixture.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace EditorTest;

namespace {
const QString Client = QStringLiteral("Muster GmbH");
// Differs from the stored start of 15.01.2026 08:00, so a mix-up of the start and changed dates
// shows up in the comparisons.
const QDateTime Now(QDate(2026, 3, 2), QTime(9, 15, 0));
} // namespace

class TestRespProcEdit : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the main window goes before the session it refers
    // to, and the session before its folder.
    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<TSession> FSession;
    std::unique_ptr<TfrmMain> FMain;
    // Turns null when the dialog is deleted, and starts null, so cleanup can delete it even if a
    // test never opened an editor.
    QPointer<TfrmRespProcEdit> FEditor;

    QString client() const { return FFolder->FilePath(Client); }
    QString procs(const QString& name) const { return FFolder->FilePath(Client + QStringLiteral("/PROCS/") + name); }

    // With a main window, that window shows the saved rows.
    TfrmRespProcEdit* open(int number, TfrmMain* = nullptr)
    {
        FEditor = new TfrmRespProcEdit(nullptr, *FSession, number);
        FEditor->show();
        // A window that doesn't become active in time gives null, so the caller's QVERIFY ends the
        // test before any widget is touched.
        return QTest::qWaitForWindowActive(FEditor) ? FEditor.data() : nullptr;
    }

    // The tests check result and files straight after this call, so they rely on the save being
    // finished when click() returns.
    void clickOK() { child<QPushButton>(FEditor, QStringLiteral("btnOK"))->click(); }

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        // In this mode boxes are recorded and answered from a queue, which lets a test run on
        // without a user.
        MsgBox::SetTestMode(true);
    }
    void init()
    {
        // Clears the recorded boxes first, since tests compare ShownBoxes() with an exact count or
        // with empty.
        MsgBox::ResetTestState();
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("editor"));
        FSession = std::make_unique<TSession>();
        FFolder->OpenSession(*FSession, Client);
        Clock::SetFixed(Now);
    }
    void cleanup()
    {
        // The editor and the main window were built on *FSession, so both must go before the
        // session; the folder goes last because the session was opened in it.
        delete FEditor;
        FMain.reset();
        FSession.reset();
        Clock::SetFixed(QDateTime());
        FFolder.reset();
        // An answer still queued means an expected box never appeared. The check stands last
        // because a failing QCOMPARE returns at once and would skip any teardown after it.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
    }

    // The latest version fills the form.
    void loadsLatestVersion()
    {
        QVERIFY(open(2));
        QCOMPARE(FEditor->windowTitle(), QStringLiteral("Verarbeitungstätigkeit ändern"));
        QCOMPARE(child<QLineEdit>(FEditor, QStringLiteral("edtProcess"))->text(), QStringLiteral("Bewerbungen"));
        QCOMPARE(FEditor->ProcTitle(), QStringLiteral("Bewerbungen"));
        QCOMPARE(child<QLabel>(FEditor, QStringLiteral("lblProcId"))->text(), QStringLiteral("2"));
        auto* start = child<QDateTimeEdit>(FEditor, QStringLiteral("dtpStart"));
        QVERIFY(!start->isEnabled());
        QCOMPARE(start->dateTime(), QDateTime(QDate(2026, 1, 15), QTime(8, 0)));
        QCOMPARE(child<QDateTimeEdit>(FEditor, QStringLiteral("dtpChanged"))->dateTime(), Now);
        // Department 9 no longer exists: only 1 is ticked.
        const TCheckList departments = list(FEditor, QStringLiteral("Depart"))->List();
        // The ticked ids are joined with the separator after the id as well, so a single
        // department 1 gives "1|".
        QCOMPARE(GetResponsibleId(departments, ActivityLists::DepartmentIdColumn, QStringLiteral("|")),
                 QStringLiteral("1|"));
        QCOMPARE(child<QPlainTextEdit>(FEditor, QStringLiteral("memPurpose"))->toPlainText(),
                 QStringLiteral("Auswahl\nzweite Zeile"));
        // "profiling" 0 chooses "Nein".
        QVERIFY(child<QRadioButton>(FEditor, QStringLiteral("rbProfilingNo"))->isChecked());
        QVERIFY(child<QRadioButton>(FEditor, QStringLiteral("rbScoringYes"))->isChecked());
        // An entry no longer in the selection list comes back ticked, with its flags.
        QTreeWidgetItem* ehemalige = row(list(FEditor, QStringLiteral("Victims")), QStringLiteral("Ehemalige"));
        QVERIFY(ehemalige);
        QCOMPARE(ehemalige->checkState(0), Qt::Checked);
        TCheckListView* external = list(FEditor, QStringLiteral("ReciExternal"));
        QTreeWidgetItem* agentur = row(external, QStringLiteral("Arbeitsagentur"));
        QVERIFY(agentur);
        QCOMPARE(external->Columns(agentur), (QStringList{"x", "x", ""}));
        QCOMPARE(row(list(FEditor, QStringLiteral("Software")), QStringLiteral("DATEV"))->text(6), QStringLiteral("x"));
        // Both Art. 49 flags stored: only Unterabsatz 2 stays.
        QVERIFY(child<QCheckBox>(FEditor, QStringLiteral("chbTransfer"))->isChecked());
        QVERIFY(child<QWidget>(FEditor, QStringLiteral("memTransferDesc"))->isEnabled());
        QVERIFY(!child<QCheckBox>(FEditor, QStringLiteral("chbArt4911"))->isChecked());
        QVERIFY(child<QCheckBox>(FEditor, QStringLiteral("chbArt4912"))->isChecked());
        // The total comes from the sliders, not from the stored 0.
        QCOMPARE(FEditor->findChild<TRiskSection*>()->TotalRisk(), rskHigh);
        QCOMPARE(row(list(FEditor, QStringLiteral("TOM")), QStringLiteral("VA DATENSICHERUNG"))->checkState(0),
                 Qt::Checked);
        // An open editor takes the news; cancelLeavesFile checks the opposite once the dialog has
        // been cancelled.
        QVERIFY(takesTomNews(*FSession, FEditor, TTomKind::tkVA));
    }

    // Version 3 is saved as version 4 into the selected grid row.
    void savesNextVersion()
    {
        FMain = std::make_unique<TfrmMain>(*FSession);
        // Replaces the client dialog with an empty handler before Initialize(), so a request for
        // it can't hold up the test.
        FMain->OnClientDialog = [](ShellRules::TStartupDialog) {};
        QVERIFY(FMain->Initialize());
        TActivityGrid* grid = FMain->RespPage()->Grid();
        grid->SelectRow(2);
        // Cell() takes the column first, then the row: this is column 0 of row 2, the process id.
        QCOMPARE(grid->Cell(0, 2), QStringLiteral("2"));
        // Counted before the save, so the later comparison shows that the row was updated in place
        // and none was added.
        const int rows = grid->DataRowCount();
        QVERIFY(open(2, FMain.get()));
        child<QPlainTextEdit>(FEditor, QStringLiteral("memMethod"))->setPlainText(QStringLiteral("neu"));
        clickOK();
        // value(0) gives a default box for an empty list, so the failure text can be built even
        // when no box was shown.
        QVERIFY2(MsgBox::ShownBoxes().isEmpty(), qPrintable(MsgBox::ShownBoxes().value(0).text));
        QCOMPARE(FEditor->result(), int(QDialog::Accepted));

        const QString file = procs(QStringLiteral("va2.ini"));
        QCOMPARE(value(file, QStringLiteral("FILE"), QStringLiteral("version")), QStringLiteral("4"));
        QCOMPARE(value(file, QStringLiteral("FILE"), QStringLiteral("revision")), QStringLiteral("3"));
        QCOMPARE(value(file, QStringLiteral("FILE"), QStringLiteral("author_created")), QStringLiteral("erste"));
        // The old section keeps its text and the edit lands in VERSION4, so earlier versions stay
        // readable.
        QCOMPARE(value(file, QStringLiteral("VERSION3"), QStringLiteral("method")), QStringLiteral("Bewerberportal"));
        const QString v4 = QStringLiteral("VERSION4");
        QCOMPARE(value(file, v4, QStringLiteral("method")), QStringLiteral("neu"));
        QCOMPARE(value(file, v4, QStringLiteral("process_name")), QStringLiteral("Bewerbungen"));
        // Department 9 could not be ticked on loading, so it is gone from the new version.
        QCOMPARE(value(file, v4, QStringLiteral("responsible")), QStringLiteral("1|"));
        QCOMPARE(value(file, v4, QStringLiteral("victims")), QStringLiteral("Bewerber|Ehemalige|"));
        QCOMPARE(value(file, v4, QStringLiteral("transfer_law_4911")), QStringLiteral("0"));
        QCOMPARE(value(file, v4, QStringLiteral("transfer_law_4912")), QStringLiteral("1"));
        // The stored total was 0; the save writes the one worked out from the sliders.
        QCOMPARE(value(file, v4, QStringLiteral("risk_total")), QStringLiteral("3"));
        QCOMPARE(value(file, v4, QStringLiteral("process_changed")), TConfigFile::DateToText(Now));
        QVERIFY(QFile::exists(procs(QStringLiteral("IMG/va-risk2.jpg"))));

        const QString index = procs(QStringLiteral("vaindex.ini"));
        QCOMPARE(value(index, QStringLiteral("FILE"), QStringLiteral("ids")), QStringLiteral("2"));
        // The index keeps the start date of the process, not the time of this save.
        QCOMPARE(value(index, QStringLiteral("2"), QStringLiteral("date_created")),
                 QStringLiteral("15.01.2026 08:00:00"));
        QCOMPARE(value(index, QStringLiteral("2"), QStringLiteral("reci")),
                 QStringLiteral("Personalabteilung, Arbeitsagentur"));
        QCOMPARE(grid->DataRowCount(), rows);
        // The grid text ends in a space that the index text lacks, so the two need separate
        // expected strings.
        QCOMPARE(grid->Cell(6, 2), QStringLiteral("Personalabteilung, Arbeitsagentur "));
        // The stored entry that was missing is a selection entry from now on.
        QCOMPARE(value(FFolder->FilePath(Client + QStringLiteral("/categories.ini")), QStringLiteral("CATEGORIES"),
                       QStringLiteral("victim_people")),
                 QStringLiteral("Bewerber|Kunden|Mitarbeiter|Ehemalige|"));
    }

    void nameCheck_data()
    {
        // Column names must match the QFETCH names in nameCheck(), which runs once per row with
        // its own init() and cleanup().
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("unchanged") << QStringLiteral("Bewerbungen") << false;
        QTest::newRow("case changed") << QStringLiteral("bewerbungen") << false;
        QTest::newRow("another active") << QStringLiteral("Lohnabrechnung") << true;
        // The comparison is case-sensitive: "Lohnabrechnung" is refused, while "lohnabrechnung" is
        // saved.
        QTest::newRow("another in other case") << QStringLiteral("lohnabrechnung") << false;
    }
    void nameCheck()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        QVERIFY(open(2));
        child<QLineEdit>(FEditor, QStringLiteral("edtProcess"))->setText(name);
        // Queued before the click, because the box is answered while the click is handled, and
        // just for refused names, as a spare answer would fail cleanup().
        if (taken)
            MsgBox::QueueAnswer(MsgBox::Ok);
        clickOK();
        if (taken) {
            QCOMPARE(MsgBox::ShownBoxes().size(), 1);
            QCOMPARE(MsgBox::ShownBoxes().first().text,
                     EditorRules::CheckMessage(EditorRules::TCheck::NameTaken, name));
            // A refused name leaves the file at version 3; an accepted one creates VERSION4 with
            // the name exactly as typed.
            QCOMPARE(value(procs(QStringLiteral("va2.ini")), QStringLiteral("FILE"), QStringLiteral("version")),
                     QStringLiteral("3"));
        } else {
            QVERIFY(MsgBox::ShownBoxes().isEmpty());
            QCOMPARE(value(procs(QStringLiteral("va2.ini")), QStringLiteral("VERSION4"),
                           QStringLiteral("process_name")),
                     name);
        }
    }

    void missingFile()
    {
        // Without a file for process 5 the dialog still opens, with empty fields, nothing ticked
        // and the starting risk ratings.
        QVERIFY(open(5));
        QCOMPARE(child<QLineEdit>(FEditor, QStringLiteral("edtProcess"))->text(), QString());
        QCOMPARE(child<QLabel>(FEditor, QStringLiteral("lblProcId"))->text(), QString());
        for (const TListEntry& e : list(FEditor, QStringLiteral("Victims"))->List().Items)
            QVERIFY(!e.Checked);
        QCOMPARE(FEditor->Record().RiskSev, RiskCriteria::StartRatings());
    }

    void cancelLeavesFile()
    {
        QVERIFY(open(2));
        const QByteArray before = FFolder->ReadFile(Client + QStringLiteral("/PROCS/va2.ini"));
        // Cancelling asks a question first; cleanup() fails if this Yes was not used up.
        MsgBox::QueueAnswer(MsgBox::Yes);
        child<QPushButton>(FEditor, QStringLiteral("btnCancel"))->click();
        QCOMPARE(FEditor->result(), int(QDialog::Rejected));
        // Comparing raw bytes also catches a rewrite that keeps the values but changes their
        // layout.
        QCOMPARE(FFolder->ReadFile(Client + QStringLiteral("/PROCS/va2.ini")), before);
        QVERIFY(!takesTomNews(*FSession, FEditor, TTomKind::tkVA));
    }
};

// Supplies main() with the application object that widgets need; the moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestRespProcEdit)
#include "test_respprocedit.moc"
