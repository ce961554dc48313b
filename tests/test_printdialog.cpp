/*
 * Drives the print dialog TfrmPrint the way a user does: controls are looked up by object name and
 * clicked, or the run is started directly. Outcomes are read from the controls, from the recorded
 * message boxes, from the paths handed to the desktop opener and from the files in the client's
 * reports folder. Qt Test calls init and cleanup around every data row, so a row starts with a new
 * client folder, a fixed clock and empty records. Answers to message boxes are queued before the
 * action that raises them. Starting a run blocks until it is over, so tests that act during a run
 * post a timer first, which fires from the events let through meanwhile.
 */
#include "pdf_support.h"
#include "reports_support.h"
#include "storage/StoreContext.h"

#include "pdf/HtmlToPDF.h"
#include "pdf/WkHtmlToXConsts.h"
#include "pdf/WkHtmlToXSearch.h"
#include "platform/Desktop.h"
#include "reports/PrintMessages.h"
#include "reports/ReportPdfParts.h"
#include "reports/UnPrint.h"
#include "shell/Addresses.h"
#include "storage/DataFolder.h"
#include "ui/Gui.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace ReportsSupport;

namespace {

// A missing control ends the whole test program through qFatal instead of failing one test, so
// callers use the result without a null check. The search goes through all descendants and matches
// class and name together: a control of that name but of another class counts as missing.
template <typename T>
T* child(QWidget* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Tests name a section by its enumeration value; the object name comes from ReportSections, so it
// is not spelled out a second time here.
QCheckBox* box(QWidget* dialog, TReportBox b)
{
    return child<QCheckBox>(dialog, ReportSections::ObjectName(b));
}

// Texts stand in the order the boxes appeared since the records were last cleared. Comparing the
// whole list therefore also proves that no further box came up.
QStringList shownTexts()
{
    QStringList texts;
    for (const MsgBox::Shown& shown : MsgBox::ShownBoxes())
        texts << shown.text;
    return texts;
}

} // namespace

// The members below are shared by all tests and set anew before each data row, while each test
// builds its own dialog on the stack. Q_OBJECT is needed for Qt Test to find the private slots and
// pair a test with its _data function.
class TestPrintDialog : public QObject
{
    Q_OBJECT

private:
    // Owned here for the length of one data row. Tests that need the register client replace it,
    // and must do so before they take paths from it.
    std::unique_ptr<DataFolderFixture> FFolder;
    // Paths are noted before the success flag is returned, so a failed attempt is listed too and a
    // retry shows as a second entry.
    QStringList FOpened;
    // The open handler reads this at each call, so a test can switch it after the handler has been
    // installed.
    bool FOpenSucceeds = true;

    // Baseline that tests adjust before building the dialog. It dereferences FFolder, so it can be
    // called only after init has made a client.
    TPrintRequest request(TPrintMode mode, TSheduleType side = shtResp, TPrintExec exec = pexPrint)
    {
        TPrintRequest r;
        r.Client = Client(*FFolder);
        r.Settings.EncryptFiles = false;
        // Any side other than shtResp and shtPC, such as shtNone, ends in the last branch. The
        // caption later forms the second half of the window title, as in "Drucken - Gemeinsame
        // Daten".
        r.PageCaption = side == shtResp ? QStringLiteral("Verantwortlicher")
                        : side == shtPC ? QStringLiteral("Auftragsverarbeitung")
                                        : QStringLiteral("Gemeinsame Daten");
        r.Side = side;
        // The activity number travels as text and is converted during the run;
        // buildErrorIsReported relies on that by passing "abc".
        r.SelectedActivity = QStringLiteral("1");
        r.ClientName = ClientName;
        r.SenderBlock = QStringLiteral("Muster GmbH, Hauptstraße 1");
        r.Mode = mode;
        r.Exec = exec;
        r.Version = Version;
        return r;
    }

    // A stand-in for htmlpress whose workers behave as `body` says.
    QString workerScript(const QByteArray& body) const
    {
        // The body has to bring its own line ends; just the interpreter line is put before it.
        FFolder->WriteFile(QStringLiteral("bin/htmlpress"), "#!/bin/sh\n" + body);
        const QString path = FFolder->FilePath(QStringLiteral("bin/htmlpress"));
        // The shell has to read the script and the system has to execute it, so both owner bits
        // are needed. The call replaces the former permissions, which leaves the file without
        // write access.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return path;
    }

    // Sorted by name, so for one time stamp the .html comes before the .pdf. A folder that does
    // not exist gives an empty list, which lets tests check for "nothing written" without asking
    // whether the folder was made.
    QStringList reports() const { return QDir(Client(*FFolder).ReportsFolder()).entryList(QDir::Files, QDir::Name); }

    // WkLibraryPlaces() hands out a reference to state shared by the whole process. A change here
    // affects every dialog built afterwards, which is why init and cleanup both put the defaults
    // back.
    static void setLibraryMissing(bool missing)
    {
        if (missing) {
            TWkLibraryPlaces places;
            places.LoaderCacheFile = QStringLiteral("/nonexistent/ld.so.cache");
            WkLibraryPlaces() = places;
        } else {
            WkLibraryPlaces() = DefaultWkLibraryPlaces();
        }
    }

private slots:
    // Runs once before the first test. What it installs is process-wide and stays in force for all
    // tests.
    void initTestCase()
    {
        Gui::InitResources();
        // As the program does: the run lets the dialog react through the throttled hook.
        Gui::InstallPendingEventsHook();
        // Has to come before the first dialog: in test mode boxes are recorded and answered from
        // the queue, so no test waits for a real click.
        MsgBox::SetTestMode(true);
        // Stands in for the desktop, so no viewer starts. Capturing this is possible because the
        // test object outlives all its tests.
        Desktop::SetOpenHandler([this](const QUrl& url) {
            FOpened << url.toLocalFile();
            return FOpenSucceeds;
        });
    }
    // Runs before each data row, not just once per test function. The fixed moment is what lets
    // tests write out file names such as 2026-03-05_14-07-09_report.html.
    void init()
    {
        Clock::SetFixed(Moment);
        FFolder = MakeClient();
        FOpened.clear();
        FOpenSucceeds = true;
        MsgBox::ResetTestState();
        setLibraryMissing(false);
    }
    void cleanup()
    {
        // An answer left in the queue means that an expected box never appeared, so the row fails
        // even if the test's own checks passed. A failing QCOMPARE returns here and skips the
        // resets below; init sets the same things again before the next row.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
        FFolder.reset();
        Clock::SetFixed(QDateTime());
        setLibraryMissing(false);
    }

    // Caption, enabled boxes and presets by report kind and page.
    void setUp_data()
    {
        // Enumerations travel as int and are cast back in setUp, so they need no registration as
        // meta types.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QList<int>>("enabled");
        QTest::addColumn<bool>("printEnabled");
        // Holds every box, counted from 0 to boxCount - 1; this relies on the values of TReportBox
        // having no gaps. It serves as the expected list for the responsible party's page, where
        // no box is disabled.
        QList<int> respBoxes;
        for (int b = 0; b < boxCount; ++b)
            respBoxes << b;
        QTest::newRow("complete record, responsible party")
            << int(prComplete) << int(shtResp) << "Drucken - Verantwortlicher"
            << QList<int>{boxGeneralForm, boxShedules, boxTOMs} << respBoxes << true;
        // The lists are exhaustive, because setUp also checks the boxes that are not named. On the
        // processor's page the contact options of the activities, profiling, scoring and risks are
        // left out and so must be disabled.
        QTest::newRow("overview, processor")
            << int(prOverview) << int(shtPC) << "Drucken - Auftragsverarbeitung" << QList<int>{boxOverview}
            << QList<int>{boxGeneralForm,
                          boxOverview,
                          boxShedule,
                          boxShedules,
                          boxTOMs,
                          boxEvaluate,
                          boxSoftware,
                          boxDepartments,
                          boxDepartmentsWithContact,
                          boxSubcontractors,
                          boxSubcontractorsWithContact}
            << true;
        // Both contact options are enabled here but not ticked: printing contacts is never a
        // preset in these rows.
        QTest::newRow("core data") << int(prCoreData) << int(shtNone) << "Drucken - Gemeinsame Daten"
                                   << QList<int>{boxTOMs, boxDepartments, boxSubcontractors}
                                   << QList<int>{boxTOMs, boxDepartments, boxDepartmentsWithContact, boxSubcontractors,
                                                 boxSubcontractorsWithContact}
                                   << true;
        QTest::newRow("risk register") << int(prRisks) << int(shtResp) << "Drucken - Verantwortlicher"
                                       << QList<int>{boxRisks} << respBoxes << true;
        // Presets tick boxes whether enabled or not.
        QTest::newRow("profiling register on the processor page")
            << int(prProfiling) << int(shtPC) << "Drucken - Auftragsverarbeitung" << QList<int>{boxProfiling}
            << QList<int>{boxGeneralForm,
                          boxOverview,
                          boxShedule,
                          boxShedules,
                          boxTOMs,
                          boxEvaluate,
                          boxSoftware,
                          boxDepartments,
                          boxDepartmentsWithContact,
                          boxSubcontractors,
                          boxSubcontractorsWithContact}
            << true;
    }
    // Checks the freshly built dialog without showing it, so everything tested here must be
    // settled by the constructor.
    void setUp()
    {
        QFETCH(int, mode);
        QFETCH(int, side);
        QFETCH(QString, caption);
        QFETCH(QList<int>, ticked);
        QFETCH(QList<int>, enabled);
        QFETCH(bool, printEnabled);
        TfrmPrint dialog(nullptr, request(TPrintMode(mode), TSheduleType(side)));
        QCOMPARE(dialog.windowTitle(), caption);
        // Goes through every box rather than the listed ones, so a box missing from "ticked" must
        // be unticked and one missing from "enabled" must be disabled. The object name goes into
        // the message because the row name alone would not tell which box failed.
        for (int b = 0; b < boxCount; ++b) {
            const QString name = ReportSections::ObjectName(TReportBox(b));
            QVERIFY2(box(&dialog, TReportBox(b))->isChecked() == ticked.contains(b), qPrintable(name));
            QVERIFY2(box(&dialog, TReportBox(b))->isEnabled() == enabled.contains(b), qPrintable(name));
        }
        QPushButton* print = child<QPushButton>(&dialog, "btnPrint");
        QCOMPARE(print->text(), QStringLiteral("Drucken"));
        QCOMPARE(print->isEnabled(), printEnabled);
        QVERIFY(print->isDefault());
        // isVisible() would be false for every control of a dialog that is not shown; isHidden()
        // tells whether this group itself was hidden.
        QVERIFY(child<QGroupBox>(&dialog, "gbSend")->isHidden());
        // A picture that failed to load would be a null pixmap of size 0 x 0, so this also shows
        // that the resources were found.
        QCOMPARE(child<QLabel>(&dialog, "imgPrint")->pixmap(Qt::ReturnByValue).size(), QSize(40, 40));
        QCOMPARE(child<QLineEdit>(&dialog, "edtZoom")->text(), QStringLiteral("120"));
        // The preset must have reached the converter object as well, not just the edit field.
        QCOMPARE(dialog.PdfComponent()->pdfZoomFactor, 120);
        QCOMPARE(dialog.PdfComponent()->docSizePageSize, QStringLiteral("A4"));
    }

    // On a screen too low for the dialog (here 600 pixels) it fits, frame included, and its
    // column of sections scrolls; the buttons stay in view.
    void fitsTheScreen_data()
    {
        // Both modes are tried because sending adds controls and makes the dialog wider.
        QTest::addColumn<int>("exec");
        QTest::newRow("print") << int(pexPrint);
        QTest::newRow("send") << int(pexSend);
    }
    void fitsTheScreen()
    {
        // Size and position are known only once the window is on the screen, so the checks on the
        // frame wait for its exposure.
        QFETCH(int, exec);
        TfrmPrint dialog(nullptr, request(prComplete, shtResp, TPrintExec(exec)));
        auto* scroll = child<QScrollArea>(&dialog, "sbPrint");
        // Precondition of the test: were the sections no taller than 600 pixels, nothing would
        // need to scroll and the checks below would prove nothing.
        QVERIFY(scroll->widget()->sizeHint().height() > 600);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The test screen is 800 pixels wide, less than the 838 of the send mode.
        const QRect available = dialog.screen()->availableGeometry();
        const QRect frame = dialog.frameGeometry();
        // The height must fit in both modes. The width is checked for printing alone, as 838
        // pixels cannot fit into 800.
        QVERIFY(frame.top() >= available.top() && frame.bottom() <= available.bottom());
        if (exec == pexPrint)
            QVERIFY(available.contains(frame));
        QPushButton* close = child<QPushButton>(&dialog, "btnClose");
        // mapTo gives the button's top left corner in dialog coordinates. With the button's size
        // this forms its rectangle, which must lie wholly inside the dialog and not be cut off at
        // the edge.
        QVERIFY(dialog.rect().contains(QRect(close->mapTo(&dialog, QPoint()), close->size())));
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        QWidget* output = child<QWidget>(&dialog, "gbOutput");
        scroll->ensureWidgetVisible(output);
        // The visible region leaves out what the scroll area clips. It is non-empty just when
        // scrolling really brought some part of the group into view.
        QVERIFY(!output->visibleRegion().isEmpty());
        // The content keeps its natural width, so the vertical scroll bar does not squeeze the
        // column or cover part of it.
        QCOMPARE(scroll->widget()->width(), scroll->widget()->sizeHint().width());
    }

    // Starts from the preset of the complete record: general form, all activities and TOMs. The
    // box for all activities and the box for the selected one exclude each other, whichever of the
    // two is ticked last.
    void sectionInterplay()
    {
        TfrmPrint dialog(nullptr, request(prComplete));
        QCheckBox* shedules = box(&dialog, boxShedules);
        QCheckBox* selected = box(&dialog, boxShedule);
        selected->click();
        QVERIFY(selected->isChecked());
        QVERIFY(!shedules->isChecked());
        shedules->click();
        QVERIFY(!selected->isChecked());
        QVERIFY(shedules->isChecked());
        // No section left: nothing to print.
        QPushButton* print = child<QPushButton>(&dialog, "btnPrint");
        // The count of ticked sections goes 3, 2, 1 and printing is still possible; unticking TOMs
        // makes it 0 and disables the button, and ticking the overview makes it 1 again.
        box(&dialog, boxGeneralForm)->click();
        shedules->click();
        QVERIFY(print->isEnabled());
        box(&dialog, boxTOMs)->click();
        QVERIFY(!print->isEnabled());
        box(&dialog, boxOverview)->click();
        QVERIFY(print->isEnabled());
        QVERIFY(MsgBox::ShownBoxes().isEmpty());
    }

    void consent_data()
    {
        // Each row ticks one contact option and gives one answer; "ticked" is the state the box
        // must be left in.
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("activities' contacts, yes") << int(boxShedulesWithContact) << int(MsgBox::Yes) << true;
        QTest::newRow("activities' contacts, no") << int(boxShedulesWithContact) << int(MsgBox::No) << false;
        QTest::newRow("selected activity's contacts, no") << int(boxSheduleWithContact) << int(MsgBox::No) << false;
        QTest::newRow("departments' contacts, yes") << int(boxDepartmentsWithContact) << int(MsgBox::Yes) << true;
        QTest::newRow("subcontractors' contacts, no") << int(boxSubcontractorsWithContact) << int(MsgBox::No) << false;
    }
    // Ticking an option that prints contacts asks for consent first. Yes keeps the tick, No takes
    // it back.
    void consent()
    {
        QFETCH(int, option);
        QFETCH(int, answer);
        QFETCH(bool, ticked);
        TfrmPrint dialog(nullptr, request(prComplete));
        QCheckBox* check = box(&dialog, TReportBox(option));
        // Must be queued before the click, because click() returns only after the box has been
        // answered.
        MsgBox::QueueAnswer(MsgBox::Button(answer));
        check->click();
        QCOMPARE(check->isChecked(), ticked);
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown& shown = MsgBox::ShownBoxes().first();
        QCOMPARE(shown.icon, MsgBox::Icon::Warning);
        // With No as the default button, pressing Enter without reading does not give consent.
        QCOMPARE(shown.defaultButton, MsgBox::No);
        // The options for activities and for departments share one text; subcontractors have their
        // own.
        QCOMPARE(shown.text, option == boxSubcontractorsWithContact ? PrintMessages::ConsentSubcontractors
                                                                    : PrintMessages::ConsentDepartments);
        // Unticking asks nothing; the option is no section.
        MsgBox::ClearShown();
        // In the rows answered with No the box is already unticked. Another click there would tick
        // it and ask again, with no answer in the queue.
        if (check->isChecked())
            check->click();
        QVERIFY(MsgBox::ShownBoxes().isEmpty());
        // Still the three preset sections: general form, all activities and TOMs.
        QCOMPARE(ReportSections::SectionCount(dialog.Selection()), 3);
    }

    void zoom_data()
    {
        // The accepted range is 10 to 500. Values outside go to the nearer limit, and an empty
        // field goes back to the preset of 120.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("too small") << "5" << "10";
        QTest::newRow("too large") << "999" << "500";
        QTest::newRow("empty") << "" << "120";
        // The "a" is refused while typing, so the field receives just "8" and "0".
        QTest::newRow("letters dropped") << "8a0" << "80";
        // clang-format on
    }
    // The dialog is shown because the correction hangs on keyboard focus, which a hidden window
    // does not get.
    void zoom()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TfrmPrint dialog(nullptr, request(prComplete));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The zoom field is disabled while HTML is chosen, so PDF has to come first or the keys
        // would have no effect.
        child<QRadioButton>(&dialog, "rbPDF")->click();
        QLineEdit* edit = child<QLineEdit>(&dialog, "edtZoom");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        // Moving the focus away ends the input. The field then shows the corrected value and the
        // converter receives it.
        child<QRadioButton>(&dialog, "rbLandscape")->setFocus();
        QCOMPARE(edit->text(), shown);
        QCOMPARE(dialog.PdfComponent()->pdfZoomFactor, shown.toInt());
        // The arrows hand the new value over at once.
        child<QToolButton>(&dialog, "btnZoomUp")->click();
        // Typing "5" gives 10 and the arrow makes it 11; typing "999" gives 500 and the arrow
        // leaves it there, hence qMin.
        QCOMPARE(dialog.PdfComponent()->pdfZoomFactor, qMin(500, shown.toInt() + 1));
        QCOMPARE(edit->text(), QString::number(dialog.PdfComponent()->pdfZoomFactor));
    }

    // HTML is the preset, and the zoom can be edited just while PDF is chosen. The orientation
    // reaches the converter with the click, without a run.
    void outputControls()
    {
        TfrmPrint dialog(nullptr, request(prComplete));
        QRadioButton* pdf = child<QRadioButton>(&dialog, "rbPDF");
        QVERIFY(pdf->isEnabled());
        QVERIFY(child<QRadioButton>(&dialog, "rbHTML")->isChecked());
        QVERIFY(!child<QLineEdit>(&dialog, "edtZoom")->isEnabled());
        QVERIFY(child<QWidget>(&dialog, "pnlPdfMissing")->isHidden());
        pdf->click();
        QVERIFY(child<QLineEdit>(&dialog, "edtZoom")->isEnabled());
        QRadioButton* landscape = child<QRadioButton>(&dialog, "rbLandscape");
        QVERIFY(landscape->isEnabled());
        landscape->click();
        QCOMPARE(dialog.PdfComponent()->docOrientation, htpdfLandscape);
        child<QRadioButton>(&dialog, "rbPortrait")->click();
        QCOMPARE(dialog.PdfComponent()->docOrientation, htpdfPortrait);
    }

    void pdfNotInstalled()
    {
        // Must precede the construction of the dialog, whose first state is to show the panel
        // about the missing library.
        setLibraryMissing(true);
        TPrintRequest r = request(prComplete, shtResp, pexSend);
        // Declared before the dialog, so the callback that holds a reference to it cannot outlive
        // it.
        QStringList addresses;
        r.OpenURL = [&addresses](const QString& address) {
            addresses << address;
            // The user installs the library meanwhile.
            setLibraryMissing(false);
            return true;
        };
        TfrmPrint dialog(nullptr, r);
        QRadioButton* pdf = child<QRadioButton>(&dialog, "rbPDF");
        QVERIFY(!pdf->isEnabled());
        QVERIFY(child<QRadioButton>(&dialog, "rbHTML")->isChecked());
        QVERIFY(child<QWidget>(&dialog, "pnlPdfSettings")->isHidden());
        QVERIFY(!child<QWidget>(&dialog, "pnlPdfMissing")->isHidden());

        MsgBox::QueueAnswer(MsgBox::Ok);
        child<QPushButton>(&dialog, "btnInfo")->click();
        QCOMPARE(shownTexts(), QStringList{PrintMessages::PdfInfo});

        MsgBox::ClearShown();
        // Cancelling the first question must not open the address; the list staying empty shows
        // that the callback was not reached.
        MsgBox::QueueAnswer(MsgBox::Cancel);
        child<QPushButton>(&dialog, "btnInstall")->click();
        QVERIFY(addresses.isEmpty());

        // The first answer agrees to open the setup address, the second confirms the box that
        // follows. The callback makes the library available between the two, so the dialog finds
        // it when it looks again.
        MsgBox::QueueAnswer(MsgBox::Ok);
        MsgBox::QueueAnswer(MsgBox::Ok);
        child<QPushButton>(&dialog, "btnInstall")->click();
        QCOMPARE(addresses, QStringList{Addresses::WkhtmltopdfSetup()});
        // The list still holds the question that was cancelled and the one that was accepted, so
        // the last entry alone is compared.
        QCOMPARE(shownTexts().last(), PrintMessages::InstallDone);
        // Installed now: PDF offered, and chosen when sending.
        QVERIFY(pdf->isEnabled());
        QVERIFY(pdf->isChecked());
        QVERIFY(child<QWidget>(&dialog, "pnlPdfMissing")->isHidden());
    }

    // A kind with auto-start runs half a second after showing and stays open.
    void autoStartAsHtml()
    {
        // Nothing is clicked: showing the dialog sets off the run, and the answer for its closing
        // box has to be in the queue before that.
        TfrmPrint dialog(nullptr, request(prOverview));
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.show();
        QTRY_COMPARE(reports(), QStringList{"2026-03-05_14-07-09_report.html"});
        // Waited for separately, because the report file appears before the file is opened and the
        // closing box is answered.
        QTRY_VERIFY(!dialog.Processing());
        QCOMPARE(FOpened, QStringList{Client(*FFolder).ReportsFolder() + "/2026-03-05_14-07-09_report.html"});
        QCOMPARE(shownTexts(), QStringList{PrintMessages::PrintedAsHtml});
        QVERIFY(dialog.isVisible());
        QVERIFY(child<QGroupBox>(&dialog, "gbSections")->isVisible());
        QVERIFY(child<QPushButton>(&dialog, "btnPrint")->isEnabled());
        QFile file(Client(*FFolder).ReportsFolder() + "/2026-03-05_14-07-09_report.html");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The bytes c3 bc are "ü" in UTF-8. The literal is split after them because the "b" that
        // follows is a hexadecimal digit and would be read as part of the escape.
        QVERIFY(file.readAll().contains("<title>Verzeichnis\xc3\xbc"
                                        "bersicht</title>"));
    }

    // Runs a real conversion from the click to the finished PDF and then inspects the file with
    // the PDF tools.
    void completeRecordAsPdf()
    {
        if (!THtmlToPDF::IsInstalled())
            QSKIP("the conversion library is not installed");
        TfrmPrint dialog(nullptr, request(prComplete));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        box(&dialog, boxOverview)->click();
        child<QRadioButton>(&dialog, "rbPDF")->click();
        // When this variable names a folder, the picture of the dialog and the PDF are kept there
        // for viewing. The expected results are the same with or without it.
        const QString keep = qEnvironmentVariable("VELLOX_KEEP_REPORT");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            dialog.grab().save(keep + QStringLiteral("/dialog.png"));
        }
        MsgBox::QueueAnswer(MsgBox::Ok);
        child<QPushButton>(&dialog, "btnPrint")->click();
        // No waiting is needed, as the click returns after the run has ended.
        QVERIFY(!dialog.Processing());
        const QString pdf = Client(*FFolder).ReportsFolder() + "/2026-03-05_14-07-09_report.pdf";
        QCOMPARE(FOpened, QStringList{pdf});
        QCOMPARE(dialog.LastResult(), pdf);
        QCOMPARE(shownTexts(), QStringList{PrintMessages::PrintedAsPdf});
        // The HTML document stays beside the PDF made from it. The extra parentheses keep the
        // macro from splitting its arguments at the comma inside the braces.
        QCOMPARE(reports(), (QStringList{"2026-03-05_14-07-09_report.html", "2026-03-05_14-07-09_report.pdf"}));
        // Full: the pages joined, of all.
        const QProgressBar* bar = child<QProgressBar>(&dialog, "ProgressBar1");
        // Without this check a bar that was never set up, with value and maximum both 0, would
        // pass the comparison below.
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        if (!keep.isEmpty())
            QFile::copy(pdf, keep + QStringLiteral("/Verarbeitungsverzeichnis.pdf"));
        // The dialog numbers the pages and names record, user and program in the document data.
        const int pages = PdfSupport::PageCount(pdf);
        // arg() replaces both places of %1 at once: with 7 pages the last page must read "Seite 7
        // von 7".
        QVERIFY(PdfSupport::PageText(pdf, pages).contains(QStringLiteral("Seite %1 von %1").arg(pages)));
        const QString info = PdfSupport::Run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Verarbeitungsverzeichnis\n"))),
                 qPrintable(info));
        // The author is escaped because a name may hold characters with a meaning in a regular
        // expression, such as a dot. \s+ takes up the padding that pdfinfo puts after its labels.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Author:\\s+")
                                                  + QRegularExpression::escape(TStoreContext().Author()))),
                 qPrintable(info));
    }

    // "Abbrechen" during a run: nothing is written, nothing is said, the dialog is idle again.
    void cancelDiscardsEverything()
    {
        TfrmPrint dialog(nullptr, request(prComplete));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QPushButton* cancel = child<QPushButton>(&dialog, "btnCancel");
        // Filled inside the timer and compared after the run. A failing QVERIFY in the lambda
        // leaves just the lambda, so the comparison also shows that the timer fired and got as far
        // as cancelling.
        QString label;
        // Posted before the click below, which does not return until the run is over. The timer
        // fires when the run lets pending events through.
        QTimer::singleShot(0, cancel, [&] {
            QVERIFY(dialog.Processing());
            QVERIFY(!child<QPushButton>(&dialog, "btnPrint")->isEnabled());
            QVERIFY(!child<QGroupBox>(&dialog, "gbOutput")->isEnabled());
            const QString keep = qEnvironmentVariable("VELLOX_KEEP_REPORT");
            if (!keep.isEmpty())
                dialog.grab().save(keep + QStringLiteral("/dialog-running.png"));
            cancel->click();
            // Read at once after the click, while the run has not yet returned and the label still
            // belongs to it.
            label = child<QLabel>(&dialog, "lblProcessing")->text();
            QVERIFY(!cancel->isEnabled());
        });
        child<QPushButton>(&dialog, "btnPrint")->click();
        QCOMPARE(label, PrintMessages::Cancelling);
        QVERIFY(!dialog.Processing());
        QVERIFY(reports().isEmpty());
        QVERIFY(FOpened.isEmpty());
        QVERIFY(MsgBox::ShownBoxes().isEmpty());
        QVERIFY(child<QGroupBox>(&dialog, "gbSections")->isVisible());
        QVERIFY(child<QPushButton>(&dialog, "btnClose")->isEnabled());
    }

    // With htmlpress at hand the PDF is converted by its workers also without the external
    // setting: a worker that crashes fails the run with the save-failure box, and no PDF stays.
    void workerCrashFailsTheRun()
    {
        TPrintRequest r = request(prComplete);
        r.Settings.FixItHtmlpressExists = true;
        // The worker accepts one line of input and then kills itself with a segmentation fault, so
        // it dies with work in hand and not at its start.
        r.Settings.FixItHtmlpressPath = workerScript("read line\nkill -SEGV $$\n");
        TfrmPrint dialog(nullptr, r);
        if (!child<QRadioButton>(&dialog, "rbPDF")->isEnabled())
            QSKIP("the conversion library is not installed");
        child<QRadioButton>(&dialog, "rbPDF")->click();
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.RunReport();
        const QString html = Client(*FFolder).ReportsFolder() + "/2026-03-05_14-07-09_report.html";
        // The box names the HTML document, not the PDF, and carries the converter's message with
        // the reason for the failure added in brackets.
        QCOMPARE(shownTexts(), QStringList{PrintMessages::SaveFailure(
                                   html, WkHtmlToXConsts::ErrConvertFailed
                                             + QStringLiteral(" (der Umwandlungsprozess ist abgestürzt)"))});
        // Unlike a cancelled run, a failed conversion leaves the HTML document in place.
        QCOMPARE(reports(), QStringList{"2026-03-05_14-07-09_report.html"});
        QVERIFY(FOpened.isEmpty());
        QVERIFY(!dialog.Processing());
    }

    // "Abbrechen" while the workers convert: they are ended, and neither the PDF nor the document
    // stays; nothing is said.
    void cancelWhileConverting()
    {
        TPrintRequest r = request(prComplete);
        r.Settings.FixItHtmlpressExists = true;
        // The worker takes its order and then sleeps for a minute, so the conversion cannot finish
        // before the button is clicked.
        r.Settings.FixItHtmlpressPath = workerScript("read line\nsleep 60\n");
        TfrmPrint dialog(nullptr, r);
        if (!child<QRadioButton>(&dialog, "rbPDF")->isEnabled())
            QSKIP("the conversion library is not installed");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        child<QRadioButton>(&dialog, "rbPDF")->click();
        QPushButton* cancel = child<QPushButton>(&dialog, "btnCancel");
        // Half a second gives the run time to build the document and start the workers, so that
        // the click falls into the conversion and not into the building.
        QTimer::singleShot(500, cancel, [&] {
            QVERIFY(dialog.Processing());
            cancel->click();
        });
        dialog.RunReport();
        QVERIFY(!dialog.Processing());
        QVERIFY(reports().isEmpty());
        QVERIFY(FOpened.isEmpty());
        QVERIFY(MsgBox::ShownBoxes().isEmpty());
        // The workers' partial files lie outside the reports folder, so they need a check of their
        // own.
        QVERIFY(QDir(ReportPdf::PartsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        // pgrep -P lists the processes whose parent is this program and leaves itself out. Empty
        // output means that no worker was left behind.
        QProcess children;
        children.start(QStringLiteral("pgrep"),
                       {QStringLiteral("-P"), QString::number(QCoreApplication::applicationPid())});
        children.waitForFinished(5000);
        QCOMPARE(children.readAllStandardOutput().trimmed(), QByteArray());
    }

    // "Abbrechen" with the external setting, while the real htmlpress converts a large record: it
    // and its workers end, and neither the PDF, its temporary file, the document nor a part in
    // htmlpress's cache folder stays. htmlpress runs with a home of its own, marked in its
    // environment so that its processes are found.
    void cancelExternal()
    {
        TPrintRequest r = request(prComplete);
        // Many activities keep the conversion busy long enough to be cancelled in the middle.
        r.Client = WriteGeneratedClient(*FFolder, 200);
        r.Settings.FixItHtmlpress = true;
        r.Settings.FixItHtmlpressPath = QStringLiteral(HTMLPRESS_BIN);
        TfrmPrint dialog(nullptr, r);
        if (!child<QRadioButton>(&dialog, "rbPDF")->isEnabled())
            QSKIP("the conversion library is not installed");
        const QString home = FFolder->FilePath(QStringLiteral("htmlpress-home"));
        // Process id and time in milliseconds make the mark unique to this run, so processes left
        // from another one are not counted. It looks like VELLOX_TEST_RUN=4711-1772719629000.
        const QString mark = QStringLiteral("VELLOX_TEST_RUN=") + QString::number(QCoreApplication::applicationPid())
                             + QLatin1Char('-') + QString::number(QDateTime::currentMSecsSinceEpoch());
        QDir().mkpath(home);
        // Child processes inherit the environment when they start, so it has to be changed before
        // the run. Each variable gets a folder of its own under the test's home.
        const QByteArrayList names{"HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
        QByteArrayList saved;
        QList<bool> wasSet;
        for (const QByteArray& name : names) {
            // Remembered apart from the value, because qgetenv returns an empty array both for a
            // variable that is empty and for one that is not set.
            wasSet << qEnvironmentVariableIsSet(name.constData());
            saved << qgetenv(name.constData());
            qputenv(name.constData(), QFile::encodeName(home + QLatin1Char('/') + QString::fromLatin1(name)));
        }
        // qputenv takes name and value separately, so the part after the "=" is passed; the full
        // mark is kept for the search below.
        qputenv("VELLOX_TEST_RUN", mark.mid(mark.indexOf(QLatin1Char('=')) + 1).toUtf8());
        // Finds processes by the environment they were started with, which also catches workers
        // that are not direct children of this program. Entries in environ are separated by null
        // bytes and compared whole. This program's own process number is left out; names that are
        // no number convert to 0 and drop out if they have no readable environ.
        const auto marked = [&mark] {
            QStringList found;
            for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
                QFile environ(QStringLiteral("/proc/%1/environ").arg(entry));
                if (entry.toLongLong() != QCoreApplication::applicationPid() && environ.open(QIODevice::ReadOnly)
                    && environ.readAll().split('\0').contains(mark.toUtf8()))
                    found << entry;
            }
            return found;
        };
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        child<QRadioButton>(&dialog, "rbPDF")->click();
        QPushButton* cancel = child<QPushButton>(&dialog, "btnCancel");
        // Once htmlpress and its workers have run a while.
        int workersSeen = 0;
        QTimer poll;
        QElapsedTimer running;
        running.start();
        connect(&poll, &QTimer::timeout, &dialog, [&] {
            workersSeen = std::max(workersSeen, int(marked().size()));
            // Cancels once a worker has been seen and 2.5 seconds have passed. The limit of 20
            // seconds ends the run even if no worker ever shows up; the check on workersSeen then
            // fails the test.
            if ((workersSeen > 1 && running.elapsed() > 2500) || running.elapsed() > 20000) {
                // Stopped before the click, so that a further tick cannot cancel a second time.
                poll.stop();
                cancel->click();
            }
        });
        poll.start(100);
        dialog.RunReport();
        // Done before the first check: a failing check returns from the function and would leave
        // the following tests with the wrong home folder.
        for (int i = 0; i < names.size(); ++i) {
            if (wasSet[i])
                qputenv(names[i].constData(), saved[i]);
            else
                qunsetenv(names[i].constData());
        }
        qunsetenv("VELLOX_TEST_RUN");
        QVERIFY2(workersSeen > 1, "htmlpress did not start its workers");
        QVERIFY(!dialog.Processing());
        QVERIFY(reports().isEmpty());
        QVERIFY(FOpened.isEmpty());
        QVERIFY(MsgBox::ShownBoxes().isEmpty());
        // Ended processes may take a moment to vanish from /proc, so up to two seconds are
        // allowed.
        QTRY_COMPARE_WITH_TIMEOUT(marked(), QStringList(), 2000);
        QStringList parts;
        // Hidden files are included because leftovers may carry such names. Other files that
        // htmlpress keeps in its home are allowed; just parts and the page number files count.
        QDirIterator it(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file.contains(QStringLiteral("/pdf-parts/")) || file.contains(QStringLiteral("seitenzahlen")))
                parts << file;
        }
        QCOMPARE(parts, QStringList());
    }

    void closeWhileRunning_data()
    {
        // Yes stops the run and leaves the dialog open with no report. No lets the run finish,
        // which gives one report, and closes the dialog afterwards.
        QTest::addColumn<int>("answer");
        QTest::newRow("yes stops the run") << int(MsgBox::Yes);
        QTest::newRow("no closes after the run") << int(MsgBox::No);
    }
    void closeWhileRunning()
    {
        QFETCH(int, answer);
        TfrmPrint dialog(nullptr, request(prComplete));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        MsgBox::QueueAnswer(MsgBox::Button(answer));
        // With No the run goes on to its closing box, which needs a second answer. With Yes no
        // such box appears, and the extra answer would be left over and fail cleanup.
        if (answer == MsgBox::No)
            MsgBox::QueueAnswer(MsgBox::Ok);
        // Posted so that the request to close arrives while the click below is still inside the
        // run.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
        child<QPushButton>(&dialog, "btnPrint")->click();
        QCOMPARE(MsgBox::ShownBoxes().first().text, PrintMessages::CloseQuestion);
        QCOMPARE(MsgBox::ShownBoxes().first().icon, MsgBox::Icon::Question);
        QCOMPARE(reports().size(), answer == MsgBox::Yes ? 0 : 1);
        QCOMPARE(dialog.isVisible(), answer == MsgBox::Yes);
    }

    // Without a run there is nothing to ask about: the dialog closes at once and no box appears.
    void closeWhileIdle()
    {
        TfrmPrint dialog(nullptr, request(prComplete));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        child<QPushButton>(&dialog, "btnClose")->click();
        QVERIFY(!dialog.isVisible());
        QVERIFY(MsgBox::ShownBoxes().isEmpty());
    }

    void openFailureOffersRetry()
    {
        FOpenSucceeds = false;
        TfrmPrint dialog(nullptr, request(prGeneralForm));
        // Retry makes the dialog call the opener again and Cancel gives up. That makes two
        // attempts on the same file and two boxes, and no closing box after them.
        MsgBox::QueueAnswer(MsgBox::Retry);
        MsgBox::QueueAnswer(MsgBox::Cancel);
        dialog.RunReport();
        const QString html = Client(*FFolder).ReportsFolder() + "/2026-03-05_14-07-09_report.html";
        QCOMPARE(FOpened, (QStringList{html, html}));
        QCOMPARE(MsgBox::ShownBoxes().size(), 2);
        QCOMPARE(MsgBox::ShownBoxes().first().text,
                 PrintMessages::OpenRetry(html, QStringLiteral("There is no application associated with the given "
                                                               "filename extension.")));
        QCOMPARE(MsgBox::ShownBoxes().first().buttons, MsgBox::Retry | MsgBox::Cancel);
        // A document that could not be opened is not reported as the result, although it was
        // written.
        QVERIFY(dialog.LastResult().isEmpty());
    }

    void saveFailure()
    {
        // A plain file takes the name of the reports folder, so the folder cannot be created and
        // saving must fail.
        FFolder->WriteFile(ClientName + QStringLiteral("/REPORTS"), "im Weg");
        TfrmPrint dialog(nullptr, request(prGeneralForm));
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.RunReport();
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown& shown = MsgBox::ShownBoxes().first();
        QCOMPARE(shown.icon, MsgBox::Icon::Error);
        QVERIFY(shown.text.startsWith(QStringLiteral("Das Verzeichnis wurde erstellt, konnte jedoch nicht unter \"")
                                      + QDir::toNativeSeparators(Client(*FFolder).ReportsFolder())
                                      + QStringLiteral("/2026-03-05_14-07-09_report.html\" gespeichert werden!")));
        QVERIFY(FOpened.isEmpty());
        QVERIFY(!dialog.Processing());
    }

    // An error while building goes to the error box; the dialog is idle, nothing is written.
    void buildErrorIsReported()
    {
        TPrintRequest r = request(prShedule);
        // The text is no number, so the conversion fails while the section for the selected
        // activity is being built.
        r.SelectedActivity = QStringLiteral("abc");
        TfrmPrint dialog(nullptr, r);
        MsgBox::QueueAnswer(MsgBox::Ok);
        // Calls the click slot by name through the meta-object system. In the same thread this is
        // a direct call, so the run is over when it returns.
        QMetaObject::invokeMethod(child<QPushButton>(&dialog, "btnPrint"), "click");
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("'abc' ist kein gültiger Integerwert")});
        QVERIFY(!dialog.Processing());
        QVERIFY(reports().isEmpty());
    }

    void htmlpress_data()
    {
        QTest::addColumn<QByteArray>("script"); // empty: no program there
        QTest::addColumn<QString>("result");
        // A one-page PDF whose producer names the zoom and the orientation it was given.
        QTest::newRow("writes the PDF") << QByteArray(
            "#!/bin/sh\nprintf '%%PDF-1.4\\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\\n"
            "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\\n"
            "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\\n"
            "4 0 obj<</Producer(%s)>>endobj\\ntrailer<</Root 1 0 R/Info 4 0 R>>\\n%%%%EOF\\n' "
            "\"$3 $4\" > \"$2\"\n") << "pdf";
        QTest::newRow("ends without PDF") << QByteArray("#!/bin/sh\nexit 1\n") << "html";
        QTest::newRow("not found") << QByteArray() << "html";
    }
    // Runs the external setting against a small script. If no PDF comes of it, the run falls back
    // to the HTML document, opens that and says so.
    void htmlpress()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, result);
        TPrintRequest r = request(prGeneralForm);
        r.Settings.FixItHtmlpress = true;
        r.Settings.FixItHtmlpressPath = FFolder->FilePath(QStringLiteral("bin/htmlpress"));
        if (!script.isEmpty()) {
            FFolder->WriteFile(QStringLiteral("bin/htmlpress"), script);
            QFile::setPermissions(r.Settings.FixItHtmlpressPath, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        } else {
            // For the program that is not there: Retry looks for it again, Cancel gives up. With
            // the two boxes of the fallback this row shows four boxes, answered in the order
            // queued.
            MsgBox::QueueAnswer(MsgBox::Retry);
            MsgBox::QueueAnswer(MsgBox::Cancel);
        }
        TfrmPrint dialog(nullptr, r);
        // Waiting times are cut to milliseconds before the run starts, so that the rows without a
        // PDF do not take long.
        dialog.HtmlpressWait.PollMs = 20;
        dialog.HtmlpressWait.AfterPdfWaits = 1;
        dialog.HtmlpressWait.AfterPdfWaitMs = 20;
        child<QRadioButton>(&dialog, "rbPDF")->click();
        // The fallback shows one box more than a successful conversion, and its answer must stand
        // before the one for the closing box.
        if (result == QLatin1String("html"))
            MsgBox::QueueAnswer(MsgBox::Ok); // "Das Verzeichnis wurde im HTML-Format erstellt. ..."
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.RunReport();
        const QString base = Client(*FFolder).ReportsFolder() + "/2026-03-05_14-07-09_report.";
        QCOMPARE(FOpened, QStringList{base + result});
        const QStringList texts = shownTexts();
        if (result == QLatin1String("pdf")) {
            QCOMPARE(texts, QStringList{PrintMessages::PrintedAsPdf});
            const QString pdf = base + QStringLiteral("pdf");
            // 120 is the preset zoom, followed by the orientation. Finding both in the file shows
            // that the arguments reached the program in the expected places.
            QVERIFY(FFolder->ReadFile(QStringLiteral("Muster GmbH/REPORTS/2026-03-05_14-07-09_report.pdf"))
                        .contains("(120 1)"));
            // The document data are this program's also when htmlpress converted.
            if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
                QSKIP("pdfinfo is not installed");
            const QString info = PdfSupport::Run(QStringLiteral("pdfinfo"), {pdf});
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Vorblatt\\n"))), qPrintable(info));
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+")
                                                      + QRegularExpression::escape(MsgBox::AppTitle))),
                     qPrintable(info));
        } else {
            // Counted from the end, because the row without a program has two more boxes in front.
            QCOMPARE(texts.at(texts.size() - 2), PrintMessages::HtmlOnly);
            QCOMPARE(texts.last(), PrintMessages::PrintedAsHtml);
        }
        if (script.isEmpty())
            QCOMPARE(texts.first(), PrintMessages::HtmlpressNotFound(r.Settings.FixItHtmlpressPath,
                                                                     QStringLiteral("Pfad nicht gefunden")));
    }

    // Each register from its menu entry: the run starts by itself and prints the register alone.
    void registersStartThemselves_data()
    {
        // "title" is the document's title and "comment" the marker around the section in the HTML.
        // The two are listed separately because they can differ in more than case, as
        // "Evaluierungsverzeichnis" and "EVALUIERUNG" do.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("comment");
        // clang-format off
        QTest::newRow("TOM") << int(prTOMs) << int(shtResp) << "TOM Anlagen" << "TOM ANLAGEN";
        QTest::newRow("evaluation") << int(prEvaluation) << int(shtPC) << "Evaluierungsverzeichnis" << "EVALUIERUNG";
        QTest::newRow("profiling") << int(prProfiling) << int(shtResp) << "Profilingverzeichnis"
                                   << "PROFILINGVERZEICHNIS";
        QTest::newRow("scoring") << int(prScoring) << int(shtResp) << "Scoringverzeichnis" << "SCORINGVERZEICHNIS";
        QTest::newRow("risks") << int(prRisks) << int(shtResp) << "Risikoverzeichnis" << "RISIKOVERZEICHNIS";
        QTest::newRow("software") << int(prSoftware) << int(shtResp) << "Softwareverzeichnis" << "SOFTWAREVERZEICHNIS";
        QTest::newRow("departments") << int(prDepart) << int(shtNone) << "Abteilungsverzeichnis"
                                     << "ABTEILUNGSVERZEICHNIS";
        QTest::newRow("subcontractors") << int(prSubcontractors) << int(shtNone) << "Verzeichnis der Subunternehmer"
                                        << "SUBUNTERNEHMER";
        // clang-format on
    }
    void registersStartThemselves()
    {
        QFETCH(int, mode);
        QFETCH(int, side);
        QFETCH(QString, title);
        QFETCH(QString, comment);
        // Removes the client made by init before the new one is built; a plain assignment would
        // build the second while the first still exists.
        FFolder.reset();
        FFolder = MakeRegisterClient();
        TPrintRequest r = request(TPrintMode(mode), TSheduleType(side));
        r.Client = RegisterClient(*FFolder);
        TfrmPrint dialog(nullptr, r);
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.show();
        const QString html = RegisterClient(*FFolder).ReportsFolder() + "/2026-03-05_14-07-09_report.html";
        // The opener is called after the file has been written, so the document can be read once
        // this holds.
        QTRY_COMPARE(FOpened, QStringList{html});
        QTRY_VERIFY(!dialog.Processing());
        QCOMPARE(shownTexts(), QStringList{PrintMessages::PrintedAsHtml});
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QStringLiteral("<title>") + title + QStringLiteral("</title>")));
        QVERIFY(text.contains(QStringLiteral("<!-- BEGINN ") + comment + QStringLiteral(" -->")));
    }

    // An attachment that cannot be read: the error box, then the run goes on with the next
    // sections and prints as usual.
    void attachmentFailureBox()
    {
        FFolder.reset();
        FFolder = MakeRegisterClient();
        const QString broken = RegisterClient(*FFolder).TomFolder() + QStringLiteral("/VA_Kaputt.rtf");
        // The link can be opened, but reading /proc/self/mem from its start fails because nothing
        // is mapped at address 0. Unlike a file with its read permission removed, this also fails
        // for a superuser.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), broken));
        TPrintRequest r = request(prCoreData, shtNone);
        r.Client = RegisterClient(*FFolder);
        TfrmPrint dialog(nullptr, r);
        // The first answer is for the box about the attachment, the second for the closing box of
        // the run that went on.
        MsgBox::QueueAnswer(MsgBox::Ok);
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.RunReport();
        QCOMPARE(MsgBox::ShownBoxes().size(), 2);
        const MsgBox::Shown& failure = MsgBox::ShownBoxes().first();
        QCOMPARE(failure.icon, MsgBox::Icon::Error);
        QCOMPARE(failure.caption, MsgBox::AppTitle);
        QVERIFY2(failure.text.startsWith(QLatin1Char('"') + broken + QStringLiteral("\" kann nicht gedruckt werden!")),
                 qPrintable(failure.text));
        QCOMPARE(MsgBox::ShownBoxes().last().text, PrintMessages::PrintedAsHtml);
        const QString html = RegisterClient(*FFolder).ReportsFolder() + "/2026-03-05_14-07-09_report.html";
        QCOMPARE(FOpened, QStringList{html});
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Printed before the broken one: the processor's and the first of the responsible party.
        QCOMPARE(text.count(QStringLiteral("<!-- BEGINN TOM ANLAGEN -->")), 2);
        // These sections come after the broken attachment, so finding them shows that the run
        // continued.
        QVERIFY(text.contains(QStringLiteral("<!-- BEGINN ABTEILUNGSVERZEICHNIS -->")));
        QVERIFY(text.contains(QStringLiteral("<!-- BEGINN SUBUNTERNEHMER -->")));
    }

    // Every register ticked by hand and printed as PDF, as a user checks the pages.
    void registersAsPdf()
    {
        if (!THtmlToPDF::IsInstalled())
            QSKIP("the conversion library is not installed");
        FFolder.reset();
        FFolder = MakeRegisterClient();
        TPrintRequest r = request(prComplete);
        r.Client = RegisterClient(*FFolder);
        TfrmPrint dialog(nullptr, r);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Takes two of the three preset sections away and leaves TOMs. The seven ticked next make
        // eight.
        for (TReportBox b : {boxGeneralForm, boxShedules})
            box(&dialog, b)->click();
        for (TReportBox b :
             {boxEvaluate, boxProfiling, boxScoring, boxRisks, boxSoftware, boxDepartments, boxSubcontractors})
            box(&dialog, b)->click();
        QCOMPARE(ReportSections::SectionCount(dialog.Selection()), 8);
        child<QRadioButton>(&dialog, "rbPDF")->click();
        MsgBox::QueueAnswer(MsgBox::Ok);
        child<QPushButton>(&dialog, "btnPrint")->click();
        const QString pdf = RegisterClient(*FFolder).ReportsFolder() + "/2026-03-05_14-07-09_report.pdf";
        QCOMPARE(FOpened, QStringList{pdf});
        QCOMPARE(shownTexts(), QStringList{PrintMessages::PrintedAsPdf});
        const QString keep = qEnvironmentVariable("VELLOX_KEEP_REPORT");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            // QFile::copy does not overwrite an existing file, so a copy from an earlier run has
            // to go first.
            QFile::remove(keep + QStringLiteral("/Register.pdf"));
            QFile::copy(pdf, keep + QStringLiteral("/Register.pdf"));
        }
    }

    void sendMode()
    {
        // Sending uses the same dialog with another caption, another button text and the group for
        // the message, whose fields are already filled in.
        TfrmPrint dialog(nullptr, request(prComplete, shtResp, pexSend));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Senden - Verantwortlicher"));
        QCOMPARE(child<QPushButton>(&dialog, "btnPrint")->text(), QStringLiteral("Senden"));
        QVERIFY(!child<QGroupBox>(&dialog, "gbSend")->isHidden());
        QCOMPARE(child<QComboBox>(&dialog, "cbSendName")->currentText(), PrintMessages::DefaultAuthority);
        QCOMPARE(child<QLineEdit>(&dialog, "editSendSubject")->text(),
                 QStringLiteral("Verarbeitungsverzeichnis der Muster GmbH"));
        const QString letter = child<QPlainTextEdit>(&dialog, "memoSendMessage")->toPlainText();
        QVERIFY(letter.startsWith(QStringLiteral("Ihr Schreiben vom <Datum einfügen>\n")));
        QVERIFY(letter.endsWith(QStringLiteral("Mit freundlichen Grüßen\n\nMuster GmbH, Hauptstraße 1")));
        // A PDF is preferred for sending, but it can be preselected just where the conversion
        // library is installed.
        QVERIFY(child<QRadioButton>(&dialog, "rbPDF")->isChecked() == THtmlToPDF::IsInstalled());
        const QString keep = qEnvironmentVariable("VELLOX_KEEP_REPORT");
        if (!keep.isEmpty()) {
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QDir().mkpath(keep);
            dialog.grab().save(keep + QStringLiteral("/dialog-send.png"));
        }

        // The send checks come first: an empty address ends the run before anything is built.
        QCOMPARE(child<QLineEdit>(&dialog, "editSendMail")->text(), QStringLiteral("poststelle@bfdi.bund.de"));
        // Empties the preset address. The run must then stop with its box, mark the field and
        // write no report.
        child<QLineEdit>(&dialog, "editSendMail")->clear();
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.RunReport();
        QCOMPARE(shownTexts(), QStringList{PrintMessages::SendNoAddress});
        QVERIFY(Marking::IsMarked(child<QLineEdit>(&dialog, "editSendMail")));
        QVERIFY(reports().isEmpty());

        MsgBox::ClearShown();
        child<QLineEdit>(&dialog, "editSendSubject")->clear();
        // The address is filled in again so that the run gets past that check and stops at the
        // empty subject.
        child<QLineEdit>(&dialog, "editSendMail")->setText(QStringLiteral("poststelle@example.org"));
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.RunReport();
        QCOMPARE(shownTexts(), QStringList{PrintMessages::SendNoSubject});
        QVERIFY(reports().isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The generated code is included
// after it because the class is defined in this source file and must be known at that point.
QTEST_MAIN(TestPrintDialog)
#include "test_printdialog.moc"
