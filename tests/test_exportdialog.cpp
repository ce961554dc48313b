// The dialog "Exportieren" and its commands: what it offers for each page and format, the
// consent question, the refused empty selection, the file written and opened, and where the
// commands stand in the main window.
#include "export_support.h"

#include "export/ExportMessages.h"
#include "export/UnExport.h"
#include "export/UnExportCommands.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "reports/PrintMessages.h"
#include "session/Session.h"
#include "shell/UnMain.h"
#include "storage/AtomicFile.h"
#include "storage/DataFolder.h"
#include "ui/Gui.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace ExportSupport;

namespace {

// Looks the control up by object name and by type T at any depth below the parent. A miss ends the
// whole test program through qFatal, so callers may use the result without a null check.
template <typename T>
T* child(QWidget* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Takes the object name from ReportSections, so the tests don't spell out the names of the section
// boxes. Like child() it aborts when the box does not exist; a test that expects a box to be
// absent has to call findChild itself, as presets() does.
QCheckBox* box(QWidget* dialog, TReportBox b)
{
    return child<QCheckBox>(dialog, ReportSections::ObjectName(b));
}

// Collects the texts in the order of ShownBoxes(). Comparing the whole list with a one-element
// list checks the wording and also that no second box came up.
QStringList shownTexts()
{
    QStringList texts;
    for (const MsgBox::Shown& shown : MsgBox::ShownBoxes())
        texts << shown.text;
    return texts;
}

QStringList names(const QList<QAction*>& actions)
{
    QStringList result;
    for (const QAction* action : actions)
        result << action->objectName();
    return result;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and for each data row, so
// every run gets a new client folder, an empty message box record and a fixed time. The message
// boxes are answered from a queue: a test must queue its answers before the click that brings the
// box up.
class TestExportDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataFolderFixture> FFolder;
    // Local paths handed to the open handler, one entry per attempt, including the attempts that
    // are answered with failure.
    QStringList FOpened;
    // What the open handler returns. The handler reads it through the captured this at each call,
    // so a test may change it after init().
    bool FOpenSucceeds = true;

    // Builds the request for a page of the current client. It reads FFolder, so it can be used
    // only between init() and cleanup().
    TExportRequest request(TSheduleType side = shtResp)
    {
        TExportRequest r;
        r.Client = Client(*FFolder);
        r.Side = side;
        r.PageCaption = side == shtResp ? QStringLiteral("Verantwortlicher")
                        : side == shtPC ? QStringLiteral("Auftragsverarbeitung")
                                        : QStringLiteral("Gemeinsame Daten");
        r.Author = QStringLiteral("erste");
        return r;
    }

    QStringList reports() const { return QDir(Client(*FFolder).ReportsFolder()).entryList(QDir::Files, QDir::Name); }

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        MsgBox::SetTestMode(true);
        // Windows close while the tests run, and the last one to close must not ask the
        // application to quit.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init()
    {
        MsgBox::ResetTestState();
        // The report's file name depends on the time. With the clock fixed, exportWritesAndOpens()
        // can work out the expected name from the same Moment.
        Clock::SetFixed(Moment);
        FFolder = MakeClient();
        FOpened.clear();
        FOpenSucceeds = true;
        // Stands in for the desktop: the path is recorded and no external program is started.
        Desktop::SetOpenHandler([this](const QUrl& url) {
            FOpened << url.toLocalFile();
            return FOpenSucceeds;
        });
    }
    void cleanup()
    {
        // An answer left in the queue means that a box the test expected never appeared, so this
        // check fails such a test even if its own checks passed.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
        // The handler captures this and writes to FOpened, so it is taken out again after each
        // test.
        Desktop::SetOpenHandler(nullptr);
        FFolder.reset();
        Clock::SetFixed(QDateTime());
    }

    // The page's side is preset, the sections of the complete record are ticked, and the
    // boxes of the responsible party only are enabled on its side only.
    void presets_data()
    {
        // The enum travels as int and is cast back in the test, so it needs no meta type of its
        // own for QFETCH.
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<bool>("respOnly");
        QTest::newRow("responsible party") << int(shtResp) << "rbSideResp" << true;
        QTest::newRow("processor") << int(shtPC) << "rbSidePC" << false;
        // The common data page has no side of its own and falls back to the responsible party:
        // shtNone goes in, rbSideResp is checked and the options report shtResp.
        QTest::newRow("common data") << int(shtNone) << "rbSideResp" << true;
    }
    void presets()
    {
        QFETCH(int, side);
        QFETCH(QString, checked);
        QFETCH(bool, respOnly);
        // The dialog is never shown. Its presets can be read as soon as the constructor is done.
        TfrmExport dialog(nullptr, request(TSheduleType(side)));
        QVERIFY(dialog.windowTitle().startsWith(QStringLiteral("Exportieren - ")));
        QVERIFY(child<QRadioButton>(&dialog, checked)->isChecked());
        QVERIFY(child<QRadioButton>(&dialog, QStringLiteral("rbDocx"))->isChecked());
        for (TReportBox b : {boxGeneralForm, boxShedules, boxTOMs})
            QVERIFY(box(&dialog, b)->isChecked());
        QVERIFY(!box(&dialog, boxOverview)->isChecked());
        for (TReportBox b : {boxProfiling, boxScoring, boxRisks, boxShedulesWithContact})
            QCOMPARE(box(&dialog, b)->isEnabled(), respOnly);
        // The export holds the whole record: no single activity.
        QVERIFY(!dialog.findChild<QCheckBox*>(ReportSections::ObjectName(boxShedule)));
        QCOMPARE(dialog.Options().Record.Side, side == shtPC ? shtPC : shtResp);
    }

    // The tables have no sections: only the departments' contact options stay; the workbook
    // holds both sides, the CSV file the chosen one.
    void tablesTakeNoSections()
    {
        TfrmExport dialog(nullptr, request());
        // click() acts as a user would: it emits the clicked signal and does nothing on a disabled
        // button, unlike setting the checked state directly.
        child<QRadioButton>(&dialog, QStringLiteral("rbXlsx"))->click();
        QVERIFY(!box(&dialog, boxGeneralForm)->isEnabled());
        QVERIFY(!box(&dialog, boxDepartments)->isEnabled());
        QVERIFY(box(&dialog, boxShedulesWithContact)->isEnabled());
        QVERIFY(box(&dialog, boxDepartmentsWithContact)->isEnabled());
        QVERIFY(!child<QGroupBox>(&dialog, QStringLiteral("gbSide"))->isEnabled());
        QCOMPARE(dialog.Options().Format, TExportFormat::Xlsx);
        child<QRadioButton>(&dialog, QStringLiteral("rbCsv"))->click();
        QVERIFY(child<QGroupBox>(&dialog, QStringLiteral("gbSide"))->isEnabled());
        // Going back to a document format must enable the sections again, so the lock set by the
        // tables is not permanent.
        child<QRadioButton>(&dialog, QStringLiteral("rbOdt"))->click();
        QVERIFY(box(&dialog, boxGeneralForm)->isEnabled());
    }

    void consentForContacts_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("departments, yes") << int(boxDepartmentsWithContact) << int(MsgBox::Yes) << true;
        // The contact box of the activities asks the same question as that of the departments.
        // Only the subcontractors' box has a text of its own.
        QTest::newRow("departments, no") << int(boxShedulesWithContact) << int(MsgBox::No) << false;
        QTest::newRow("subcontractors, no") << int(boxSubcontractorsWithContact) << int(MsgBox::No) << false;
    }
    void consentForContacts()
    {
        QFETCH(int, option);
        QFETCH(int, answer);
        QFETCH(bool, ticked);
        TfrmExport dialog(nullptr, request());
        MsgBox::QueueAnswer(MsgBox::Button(answer));
        box(&dialog, TReportBox(option))->click();
        // The click ticks the box first, so after "No" the dialog has to take the tick back.
        QCOMPARE(box(&dialog, TReportBox(option))->isChecked(), ticked);
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown shown = MsgBox::ShownBoxes().first();
        QCOMPARE(shown.text, option == boxSubcontractorsWithContact ? PrintMessages::ConsentSubcontractors
                                                                    : PrintMessages::ConsentDepartments);
        // "No" is the default button, so confirming the box without reading it gives no consent.
        QCOMPARE(shown.defaultButton, MsgBox::No);
    }

    void noSectionIsRefused()
    {
        TfrmExport dialog(nullptr, request());
        // These are the three boxes that presets() finds ticked. A click toggles, so this clears
        // the selection only as long as the presets stay the same; a further preset section would
        // have to be added here.
        for (TReportBox b : {boxGeneralForm, boxShedules, boxTOMs})
            box(&dialog, b)->click();
        MsgBox::QueueAnswer(MsgBox::Ok);
        child<QPushButton>(&dialog, QStringLiteral("btnExport"))->click();
        QCOMPARE(shownTexts(), QStringList{ExportMessages::NoSection});
        QCOMPARE(MsgBox::ShownBoxes().first().icon, MsgBox::Icon::Warning);
        auto* sections = child<QGroupBox>(&dialog, QStringLiteral("gbSections"));
        QVERIFY(Marking::IsMarked(sections));
        QVERIFY(reports().isEmpty());
        // A section ticked again lifts the marking.
        box(&dialog, boxTOMs)->click();
        QVERIFY(!Marking::IsMarked(sections));
    }

    // The file goes into "REPORTS" under the report's stamped name, is opened, and the box says
    // what and where.
    void exportWritesAndOpens_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("kind");
        QTest::newRow("Word") << "rbDocx" << int(TExportFormat::Docx);
        QTest::newRow("OpenDocument") << "rbOdt" << int(TExportFormat::Odt);
        QTest::newRow("spreadsheet") << "rbXlsx" << int(TExportFormat::Xlsx);
        QTest::newRow("CSV") << "rbCsv" << int(TExportFormat::Csv);
    }
    void exportWritesAndOpens()
    {
        QFETCH(QString, format);
        QFETCH(int, kind);
        TfrmExport dialog(nullptr, request(shtPC));
        child<QRadioButton>(&dialog, format)->click();
        MsgBox::QueueAnswer(MsgBox::Ok);
        child<QPushButton>(&dialog, QStringLiteral("btnExport"))->click();
        // The expected path is computed, not searched for, and it matches only because init()
        // fixed the clock to Moment.
        const QString file = ExportOutput::FileName(Client(*FFolder), Moment, TExportFormat(kind));
        QCOMPARE(dialog.LastResult(), file);
        QVERIFY(QFileInfo(file).size() > 0);
        QCOMPARE(FOpened, QStringList{file});
        QCOMPARE(shownTexts(), QStringList{ExportMessages::Exported(TExportFormat(kind), file)});
        // Checked straight after click() without waiting: the export is finished when the click
        // returns, and the dialog is ready for another one.
        QVERIFY(!dialog.Processing());
        QVERIFY(child<QPushButton>(&dialog, QStringLiteral("btnExport"))->isEnabled());
    }

    // The first failed opening brings a box that is answered with Retry, the second one a box
    // answered with Cancel. That makes two attempts and two boxes but a single file, so Retry
    // repeats the opening and not the export.
    void openFailureOffersRetry()
    {
        FOpenSucceeds = false;
        TfrmExport dialog(nullptr, request());
        MsgBox::QueueAnswer(MsgBox::Retry);
        MsgBox::QueueAnswer(MsgBox::Cancel);
        child<QPushButton>(&dialog, QStringLiteral("btnExport"))->click();
        QCOMPARE(FOpened.size(), 2);
        QCOMPARE(MsgBox::ShownBoxes().size(), 2);
        QVERIFY(
            MsgBox::ShownBoxes().first().text.startsWith(QStringLiteral("Das Verzeichnis wurde erstellt und unter")));
        QCOMPARE(reports().size(), 1);
    }

    // A report folder that cannot be made: the box of a failed save, nothing opened.
    void saveFailureIsShown()
    {
        // A plain file takes the name of the report folder, so the folder cannot be created and
        // the save fails on any platform.
        FFolder->WriteFile(ClientName + QStringLiteral("/REPORTS"), QByteArray("keine Ordner"));
        TfrmExport dialog(nullptr, request());
        MsgBox::QueueAnswer(MsgBox::Ok);
        child<QPushButton>(&dialog, QStringLiteral("btnExport"))->click();
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        QCOMPARE(MsgBox::ShownBoxes().first().icon, MsgBox::Icon::Error);
        QVERIFY2(MsgBox::ShownBoxes().first().text.startsWith(QStringLiteral("Das Verzeichnis wurde erstellt, konnte "
                                                                             "jedoch nicht unter")),
                 qPrintable(MsgBox::ShownBoxes().first().text));
        QVERIFY(FOpened.isEmpty());
        QVERIFY(dialog.LastResult().isEmpty());
    }

    // "Datei" > "Exportieren" before "Beenden", and at the end of the print drop-down; the
    // request names the page that shows.
    void commands()
    {
        // The window takes the session as an argument, so the session is declared first and
        // destroyed last.
        TSession session;
        TfrmMain main(session);
        main.OnClientDialog = [](ShellRules::TStartupDialog) {};
        QList<TExportRequest> requests;
        // The callback only records the requests. No export dialog opens, and the test can examine
        // what each command would have passed to it.
        InstallExportCommands(main, session, [&requests](QWidget*, const TExportRequest& r) { requests << r; });
        QVERIFY(main.Initialize());
        auto* file = main.menuBar()->findChild<QMenu*>(QStringLiteral("mnuFile"));
        QVERIFY(file);
        const QStringList order = names(file->actions());
        // The two must be direct neighbours, for example 6 and 7. If both were missing, indexOf
        // would give -1 for each and the comparison 0 == -1 would fail as well.
        QVERIFY2(order.indexOf(QStringLiteral("mnuFileExport")) + 1 == order.indexOf(QStringLiteral("mnuFileExit")),
                 qPrintable(order.join(QLatin1Char(','))));
        auto* print = main.findChild<QMenu*>(QStringLiteral("PopupMenuPrint"));
        QVERIFY(print);
        QCOMPARE(names(print->actions()).mid(print->actions().size() - 2),
                 (QStringList{"popPrintSep5", "popPrintExport"}));

        // The page is changed between the two triggers, which shows that the request is built when
        // the command runs: index 1 gives shtPC, index 2 gives shtNone.
        main.PageControl()->setCurrentIndex(1);
        main.findChild<QAction*>(QStringLiteral("mnuFileExport"))->trigger();
        main.PageControl()->setCurrentIndex(2);
        main.findChild<QAction*>(QStringLiteral("popPrintExport"))->trigger();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].Side, shtPC);
        QCOMPARE(requests[0].PageCaption, QStringLiteral("Auftragsverarbeitung"));
        QCOMPARE(requests[0].Client.Name(), ClientName);
        QCOMPARE(requests[0].Author, session.Store().Author());
        QCOMPARE(requests[1].Side, shtNone);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included here, after the class.
QTEST_MAIN(TestExportDialog)
#include "test_exportdialog.moc"
