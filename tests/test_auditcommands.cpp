/*
 * Drives the main window and the audit report window over a client made afresh for each test, and
 * checks what they show, ask and write. open() builds the session and the main window on the
 * fixture; print and audit requests then land in lists instead of opening their windows. Message
 * boxes take queued answers and opened files are only recorded, so nothing waits for a user. The
 * tests of the report window need no main window: they pass a TAuditRequest straight to
 * TfrmAuditReport. Tests that depend on "now" fix the clock, and cleanup() releases it again.
 */
#include "audit_support.h"

#include "audit/UnActivityMarker.h"
#include "audit/UnAuditCommands.h"
#include "audit/UnAuditReport.h"
#include "platform/Desktop.h"
#include "reports/UnPrint.h"
#include "reports/UnReportCommands.h"
#include "session/Session.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnMain.h"
#include "storage/AtomicFile.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>
#include <QtTest>

#include <memory>

using namespace AuditSupport;

namespace {

// Object names are compared rather than captions, so order and separators can be checked without
// depending on the displayed text.
QStringList names(const QList<QAction*>& actions)
{
    QStringList result;
    for (const QAction* action : actions)
        result << action->objectName();
    return result;
}

// Sorted by name. A folder that does not exist gives an empty list too, so an empty result means
// that no report was written.
QStringList reportFiles(const TClientFolder& client)
{
    return QDir(client.ReportsFolder()).entryList(QDir::Files, QDir::Name);
}

} // namespace

// The audit commands in the main window: their places, what they open, the question before
// "Senden", the marker of incomplete activities, and the window that writes the documents.
class TestAuditCommands : public QObject
{
    Q_OBJECT

private:
    // Built in this order, since the window is constructed on the session and the session is
    // opened from the fixture's folder.
    std::unique_ptr<TAuditClient> FFixture;
    std::unique_ptr<TSession> FSession;
    std::unique_ptr<TfrmMain> FMain;
    // Filled by the callbacks that open() installs: one entry for each command that got as far as
    // asking for its window.
    QList<TPrintRequest> FPrints;
    QList<TAuditRequest> FAudits;
    QStringList FOpened;

    // Not part of init(), so that a test can first put files into the client's folder, and so that
    // the tests of the report window do without it.
    TfrmMain* open()
    {
        FSession = std::make_unique<TSession>();
        FFixture->Folder().OpenSession(*FSession, ClientName);
        FMain = std::make_unique<TfrmMain>(*FSession);
        // The empty handler takes the place of the client dialog, which would otherwise wait for
        // input.
        FMain->OnClientDialog = [](ShellRules::TStartupDialog) {};
        InstallReportCommands(*FMain, *FSession, [this](QWidget*, const TPrintRequest& r) { FPrints << r; });
        InstallAuditCommands(*FMain, *FSession, [this](QWidget*, const TAuditRequest& r) { FAudits << r; });
        // The null result makes the caller's QVERIFY(open()) fail before the test touches a window
        // that is not ready.
        if (!FMain->Initialize())
            return nullptr;
        // Lets events queued during the start run, so that the tests see the settled state of the
        // commands.
        QCoreApplication::processEvents();
        return FMain.get();
    }

    // A wrong name aborts the whole run with the name in the message; callers can therefore use
    // the result without a null check.
    QAction* action(const QString& name) const
    {
        auto* found = FMain->findChild<QAction*>(name);
        if (!found)
            qFatal("no command %s", qPrintable(name));
        return found;
    }

    // Sets only what all kinds of report share. Tests of the change report add LastSubmission or
    // ClientCreated themselves.
    TAuditRequest request(TAuditKind kind) const
    {
        TAuditRequest r;
        r.Kind = kind;
        r.Client = FFixture->Client();
        r.Side = sideResp;
        r.Version = Version;
        return r;
    }

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        MsgBox::SetTestMode(true);
        // Otherwise closing the last window of a test could make the application quit while later
        // tests still need it.
        QApplication::setQuitOnLastWindowClosed(false);
        // Set once for all tests; it captures the test object, which outlives them. Returning true
        // reports the file as opened, though no program is started.
        Desktop::SetOpenHandler([this](const QUrl& url) {
            FOpened << url.toLocalFile();
            return true;
        });
    }
    // Boxes, answers and the recorded lists are shared by all tests, so each test must start with
    // them empty; the tests count entries from zero.
    void init()
    {
        MsgBox::ResetTestState();
        FPrints.clear();
        FAudits.clear();
        FOpened.clear();
        FFixture = std::make_unique<TAuditClient>();
    }
    void cleanup()
    {
        // The reverse of the order in open(): the window goes before the session it refers to, and
        // the files go last.
        FMain.reset();
        FSession.reset();
        FFixture.reset();
        Clock::SetFixed(QDateTime());
        // An answer left over means that a question the test expected was never asked.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
    }

    void places()
    {
        QVERIFY(open());
        // The File menu is compared as a whole, so a new entry anywhere in it has to be added
        // here.
        QCOMPARE(names(FMain->findChild<QMenu*>(QStringLiteral("mnuFile"))->actions()),
                 (QStringList{"mnuFileSend", "mnuFilePrint", "mnuFileSepAudit", "mnuFileChanges", "mnuFileAsOf",
                              "mnuFileCheck", "mnuFileSepExit", "mnuFileExit"}));
        const QStringList print = names(FMain->findChild<QMenu*>(QStringLiteral("PopupMenuPrint"))->actions());
        // For the print menu only the last four entries count; what stands before them may change
        // freely.
        QCOMPARE(print.mid(print.size() - 4),
                 (QStringList{"popPrintSepAudit", "popPrintChanges", "popPrintAsOf", "popPrintCheck"}));
        QCOMPARE(action("popPrintChanges")->text(), QStringLiteral("Änderungsbericht"));
        QCOMPARE(action("mnuFileAsOf")->text(), QStringLiteral("Verzeichnis zum Stichtag"));
        QCOMPARE(action("mnuFileCheck")->text(), QStringLiteral("Vollständigkeitsprüfung"));
        // The common data have no record of their own: the commands wait for an activity page.
        FMain->PageControl()->setCurrentIndex(2);
        QCoreApplication::processEvents();
        // The two menus differ on such a page: the popup hides its entries, while the File menu
        // keeps them in place but disabled.
        QVERIFY(!action("popPrintChanges")->isVisible());
        QVERIFY(!action("mnuFileChanges")->isEnabled());
        FMain->PageControl()->setCurrentIndex(0);
        QCoreApplication::processEvents();
        QVERIFY(action("popPrintChanges")->isVisible());
        QVERIFY(action("mnuFileChanges")->isEnabled());
    }

    // Each command opens the window for its kind and the side of the page that shows; the
    // change report starts at the last submission.
    void requests()
    {
        // The stamp in the name is what counts: 2026-03-01_12-30-00 must come back below as At(3,
        // 1, 12, 30).
        FFixture->Folder().WriteFile(ClientName + QStringLiteral("/SEND/2026-03-01_12-30-00_report.zip"), "zip");
        QVERIFY(open());
        action("mnuFileChanges")->trigger();
        // Page 0 is the controller's side and page 1 the processor's, so the next two requests
        // must carry sideProcessor.
        FMain->PageControl()->setCurrentIndex(1);
        action("popPrintAsOf")->trigger();
        action("mnuFileCheck")->trigger();
        QCOMPARE(FAudits.size(), 3);
        QCOMPARE(FAudits[0].Kind, TAuditKind::Changes);
        QCOMPARE(FAudits[0].Side, sideResp);
        QCOMPARE(FAudits[0].LastSubmission, At(3, 1, 12, 30));
        QCOMPARE(FAudits[0].ClientCreated, At(1, 5));
        QCOMPARE(FAudits[1].Kind, TAuditKind::AsOf);
        QCOMPARE(FAudits[1].Side, sideProcessor);
        QCOMPARE(FAudits[2].Kind, TAuditKind::Check);
        // Canonical paths are compared because the session and the fixture may spell the same
        // folder differently.
        QCOMPARE(QFileInfo(FAudits[2].Client.Path()).canonicalFilePath(),
                 QFileInfo(FFixture->Client().Path()).canonicalFilePath());
    }

    // "Senden" asks first when an activity of the side is incomplete (No preselected); No ends
    // the command, Yes goes on to the send dialog; a complete side is sent without a question.
    void sendQuestion()
    {
        QVERIFY(open());
        // The answer must be queued before the trigger, because the box is answered inside it.
        MsgBox::QueueAnswer(MsgBox::No);
        action("mnuFileSend")->trigger();
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown asked = MsgBox::ShownBoxes().first();
        QVERIFY(asked.text.startsWith(QStringLiteral("1 Verarbeitungstätigkeit ist unvollständig. Trotzdem senden?")));
        QVERIFY(asked.text.contains(QStringLiteral("Nr. 4 \u201EVideoüberwachung\u201C: Löschfristen fehlen")));
        QCOMPARE(asked.icon, MsgBox::Icon::Question);
        QCOMPARE(asked.buttons, MsgBox::Buttons(MsgBox::Yes | MsgBox::No));
        QCOMPARE(asked.defaultButton, MsgBox::No);
        QVERIFY(FPrints.isEmpty());

        MsgBox::QueueAnswer(MsgBox::Yes);
        // The toolbar button is a separate action and must lead to the same question as the menu
        // entry.
        action("toolbtnSend")->trigger();
        QCOMPARE(FPrints.size(), 1);
        QCOMPARE(FPrints[0].Exec, pexSend);

        // The processor's side has nothing missing.
        MsgBox::ClearShown();
        // No answer is queued from here on, and the shown boxes were cleared, so an empty list
        // proves that no question was asked.
        FMain->PageControl()->setCurrentIndex(1);
        action("mnuFileSend")->trigger();
        QVERIFY(MsgBox::ShownBoxes().isEmpty());
        QCOMPARE(FPrints.size(), 2);
        // Printing asks nothing.
        FMain->PageControl()->setCurrentIndex(0);
        action("popPrintComplete")->trigger();
        QVERIFY(MsgBox::ShownBoxes().isEmpty());
    }

    // The number cell of an incomplete activity carries a red corner and names what is missing
    // as its tool tip; once the activity is complete, both are gone.
    void marker()
    {
        QVERIFY(open());
        TActivityGrid* grid = FMain->RespPage()->Grid();
        // FindRow() counts one higher than the model's rows, hence the minus one; the number read
        // back below confirms that the row is the right one.
        const int row = grid->FindRow(4) - 1;
        QVERIFY(row >= 0);
        QCOMPARE(ActivityMarker::NumberOfRow(grid, row), 4);
        // The test screen is low: the window fitted into it would leave the grid no rows to show.
        grid->setMinimumHeight(200);
        FMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));
        grid->scrollTo(grid->model()->index(row, 0));
        // Taken only after scrolling, as the rectangle is relative to the viewport.
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        const QImage shot = grid->viewport()->grab().toImage();
        // The second pixel from the right and from the top lies inside the corner mark and clear
        // of the cell's outer edge.
        QCOMPARE(shot.pixelColor(cell.right() - 1, cell.top() + 1), QColor(192, 0, 0));
        const int other = grid->FindRow(1) - 1;
        const QRect otherCell = grid->visualRect(grid->model()->index(other, 0));
        QVERIFY(shot.pixelColor(otherCell.right() - 1, otherCell.top() + 1) != QColor(192, 0, 0));

        // A tool tip event sent directly stands in for the mouse resting on the cell.
        QHelpEvent help(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(),
                 QStringLiteral("Unvollständig:\n- Löschfristen fehlen (Art. 30 Abs. 1 S. 2 lit. f DS-GVO)\n"
                                "- Risikobewertung fehlt (alle Kriterien in der Ausgangsstellung) (Art. "
                                "35 DS-GVO (Vorabprüfung))"));
        QToolTip::hideText();
        // Qt hides a tip with a delay. Without this wait the old tip could still be up at the
        // check after the save.
        QTRY_VERIFY(!QToolTip::isVisible());

        // Saved through the session, not through the window, so the grid has to learn of the
        // change by itself; the check therefore polls.
        FSession->SaveActivity(sideResp, skEdited, 4, Complete(QStringLiteral("Videoüberwachung")));
        QTRY_VERIFY(grid->viewport()->grab().toImage().pixelColor(cell.right() - 1, cell.top() + 1)
                    != QColor(192, 0, 0));
        QApplication::sendEvent(grid->viewport(), &help);
        QVERIFY(!QToolTip::isVisible() || QToolTip::text().isEmpty());

        // A save that leaves a field open gets the activity its marker.
        TActivityRecord open = Complete(QStringLiteral("Lohnabrechnung"));
        open.DelDeadline.Items.clear();
        FSession->SaveActivity(sideResp, skEdited, 1, open);
        // Row and rectangle are worked out anew, since the save and the scrolling may have moved
        // things.
        const QModelIndex first = grid->model()->index(grid->FindRow(1) - 1, 0);
        grid->scrollTo(first);
        const QRect firstCell = grid->visualRect(first);
        QTRY_COMPARE(grid->viewport()->grab().toImage().pixelColor(firstCell.right() - 1, firstCell.top() + 1),
                     QColor(192, 0, 0));
    }

    // The window of the change report: "Von:" is the last submission, "Bis:" now; "Erstellen"
    // writes the report to "REPORTS" and opens it; a start after the end is refused.
    void changeReportWindow()
    {
        // Must come before the form is built, as the form takes the end of the period from the
        // clock.
        Clock::SetFixed(At(4, 1, 8, 30));
        TAuditRequest r = request(TAuditKind::Changes);
        r.LastSubmission = At(2, 28, 0, 0);
        TfrmAuditReport form(nullptr, r);
        auto* from = form.findChild<QDateTimeEdit*>(QStringLiteral("dtpFrom"));
        auto* to = form.findChild<QDateTimeEdit*>(QStringLiteral("dtpTo"));
        QCOMPARE(from->dateTime(), At(2, 28, 0, 0));
        QCOMPARE(to->dateTime(), At(4, 1, 8, 30));
        QVERIFY(
            form.findChild<QLabel*>(QStringLiteral("lblHint"))->text().contains(QStringLiteral("28.02.2026 00:00")));

        // 2 April lies after the end of 1 April 08:30, so Create() must refuse and leave "REPORTS"
        // empty.
        from->setDateTime(At(4, 2));
        MsgBox::QueueAnswer(MsgBox::Ok);
        QVERIFY(!form.Create());
        QCOMPARE(MsgBox::ShownBoxes().last().text, QStringLiteral("Der Beginn des Zeitraums liegt nach seinem Ende!"));
        QVERIFY(reportFiles(FFixture->Client()).isEmpty());

        from->setDateTime(At(2, 28, 0, 0));
        QVERIFY(form.Create());
        // The name carries the fixed clock's time. The single entry also shows that the refused
        // attempt left nothing behind.
        QCOMPARE(reportFiles(FFixture->Client()), QStringList{"2026-04-01_08-30-00_report.html"});
        QCOMPARE(FOpened, QStringList{form.LastResult()});
        QFile file(form.LastResult());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.contains(QStringLiteral("<b>Beginn:</b> letzte &Uuml;bermittlung des Verzeichnisses")));
        // "Reisekosten" entered activity Nr. 1 in March, inside the period, so its presence shows
        // that the changes themselves were written.
        QVERIFY(html.contains(QStringLiteral("Reisekosten")));
    }

    // Without a submission the report starts at the client's creation.
    void changeReportWithoutSubmission()
    {
        // LastSubmission stays unset here, which is what makes the form fall back to
        // ClientCreated.
        TAuditRequest r = request(TAuditKind::Changes);
        r.ClientCreated = At(1, 5);
        TfrmAuditReport form(nullptr, r);
        QCOMPARE(form.findChild<QDateTimeEdit*>(QStringLiteral("dtpFrom"))->dateTime(), At(1, 5));
        QVERIFY(
            form.findChild<QLabel*>(QStringLiteral("lblHint"))->text().contains(QStringLiteral("noch nicht gesendet")));
    }

    // The day starts as today by the fixed clock. The report is made through the button, not
    // through Create(), so the button's connection is tested too. "Newsletter" was added on 5
    // March and must be missing as of 1 March.
    void asOfWindow()
    {
        Clock::SetFixed(At(4, 1, 8, 30));
        TfrmAuditReport form(nullptr, request(TAuditKind::AsOf));
        auto* day = form.findChild<QDateEdit*>(QStringLiteral("dtpAsOf"));
        QCOMPARE(day->date(), QDate(2026, 4, 1));
        day->setDate(QDate(2026, 3, 1));
        form.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        QCOMPARE(FOpened.size(), 1);
        QFile file(FOpened.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.contains(QStringLiteral("Stand: 01.03.2026")));
        QVERIFY(!html.contains(QStringLiteral("Newsletter")));
    }

    // Only the three activities that are not deleted are counted, and Nr. 4 is the incomplete one.
    // The clock is not fixed, so the file is found through LastResult() and not by its name.
    void checkWindow()
    {
        TfrmAuditReport form(nullptr, request(TAuditKind::Check));
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("lblHint"))->text(),
                 QStringLiteral(
                     "1 von 3 Verarbeitungstätigkeiten sind unvollständig; die Stammdaten sind vollständig."));
        QVERIFY(form.Create());
        QFile file(form.LastResult());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Pr&uuml;fbericht Vollst&auml;ndigkeit")));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAuditCommands)
#include "test_auditcommands.moc"
