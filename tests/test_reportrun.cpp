/*
 * Checks how a report is put together from the ticked sections, how it is stored as HTML in the
 * client's REPORTS folder, and how the htmlpress program is started and waited for. Each test gets
 * a fresh client folder and a fixed clock, so names and texts can be compared literally. The
 * helper run() drives one build, collects the document with its progress steps and can ask for a
 * stop after a given number of them. The rules test then compares the title, the page breaks, the
 * signature blocks and the names that comments() picks from the HTML. The htmlpress tests use
 * small shell scripts in place of the real program.
 */
#include "reports_support.h"

#include "reports/HtmlpressStart.h"
#include "reports/ReportRun.h"
#include "storage/Errors.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace ReportsSupport;

namespace {

// Doc stays empty when the run was stopped. Progress keeps the reported positions in order, and
// its length also decides when run() asks for the stop.
struct TRunResult {
    std::optional<TReportDocument> Doc;
    QList<int> Progress;
};

// Reduces the HTML to the names in its "BEGINN" comments, joined by commas and in document order:
// a report with the markers "BEGINN A" and "BEGINN B" gives "A,B". HTML without a marker gives an
// empty string, which several rows of rules_data expect.
QString comments(const QString& html)
{
    QStringList names;
    int at = 0;
    while ((at = html.indexOf(QStringLiteral("<!-- BEGINN "), at)) >= 0) {
        // The searched text is 12 characters long, so this puts the position on the first letter
        // of the name. It also moves the next search past this marker; without it the loop would
        // find the same one again and again.
        at += 12;
        names << html.mid(at, html.indexOf(QStringLiteral(" -->"), at) - at);
    }
    return names.join(QLatin1Char(','));
}

void writeScript(const QString& path, const QByteArray& body)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body);
    // The file has to be closed before it is started: buffered text must reach the disk, and Linux
    // refuses to execute a file that is still open for writing.
    file.close();
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

} // namespace

class TestReportRun : public QObject
{
    Q_OBJECT

private:
    // Built anew by init() and dropped by cleanup(). The helper options() dereferences it, so it
    // works only between these two.
    std::unique_ptr<DataFolderFixture> FFolder;

    TReportRunOptions options(TSheduleType side, const QList<int>& boxes, const QString& selected = QString())
    {
        return RecordOptions(*FFolder, side, boxes, selected);
    }

    // Builds one report synchronously. Both callbacks refer to the local result, which is fine
    // because they are called while Build() runs inside this function. The default of -1 means
    // that no stop is requested.
    TRunResult run(const TReportRunOptions& o, int stopAfterSteps = -1)
    {
        TRunResult result;
        TReportRun run(o);
        run.OnProgress = [&result](int position) { result.Progress << position; };
        // With stopAfterSteps 2 the answer is false after the first reported position and true
        // from the second on. A value of 0 would ask for the stop before any step.
        run.StopRequested = [&result, stopAfterSteps] {
            return stopAfterSteps >= 0 && result.Progress.size() >= stopAfterSteps;
        };
        result.Doc = run.Build();
        return result;
    }

private slots:
    void init()
    {
        // Moment is the time that the expected file names spell out as 2026-03-05_14-07-09;
        // another value there breaks fileNames and the blocked path in saveFailures.
        Clock::SetFixed(Moment);
        FFolder = MakeClient();
    }
    void cleanup()
    {
        FFolder.reset();
        Clock::SetFixed(QDateTime());
    }

    // Title, page breaks between the sections, signature blocks by section count and side.
    void rules_data()
    {
        // The column "documents" holds the marker names as comments() returns them, but without
        // the signature blocks. Those are counted in the last two columns, one for each side.
        QTest::addColumn<int>("side");
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("breaks");
        QTest::addColumn<QString>("documents");
        QTest::addColumn<int>("respSignatures");
        QTest::addColumn<int>("pcSignatures");
        const QString cover = QStringLiteral("MANTELBOGEN VERANTWORTLICHER");
        const QString sheet = QStringLiteral("VERARBEITUNGSTAETIGKEIT VERANTWORTLICHER");
        // clang-format off
        QTest::newRow("cover sheet alone is signed")
            << int(shtResp) << QList<int>{boxGeneralForm} << "" << "Vorblatt" << 0 << cover << 1 << 0;
        QTest::newRow("processor's cover sheet alone")
            << int(shtPC) << QList<int>{boxGeneralForm} << "" << "Vorblatt" << 0
            << "MANTELBOGEN AUFTRAGSVERARBEITER" << 0 << 1;
        // Without an activity page the section is still run and the title is kept, but it leaves
        // neither a marker nor a signature block.
        QTest::newRow("cover sheet without activity page")
            << int(shtNone) << QList<int>{boxGeneralForm} << "" << "Vorblatt" << 0 << "" << 0 << 0;
        // The same cover sheet that is signed when it stands alone loses its signature as soon as
        // a second section is ticked, and the title changes to the general one.
        QTest::newRow("cover sheet with another section is not signed")
            << int(shtResp) << QList<int>{boxGeneralForm, boxOverview} << "" << "Verarbeitungsverzeichnis" << 1
            << cover + ",VERZEICHNISUEBERSICHT VERANTWORTLICHER" << 0 << 0;
        // The boxes are given in another order than the sections come out: cover sheet, overview,
        // activity sheet. As the row before shows no signature for cover sheet and overview, the
        // one expected here belongs to the activity sheet.
        QTest::newRow("three sections, two breaks")
            << int(shtResp) << QList<int>{boxShedule, boxGeneralForm, boxOverview} << "1" << "Verarbeitungsverzeichnis"
            << 2 << cover + ",VERZEICHNISUEBERSICHT VERANTWORTLICHER," + sheet << 1 << 0;
        // The blanks around the 1 are intended: the selected row is accepted with them, whereas
        // selectedRowMustBeANumber shows that "x" and an empty text are refused.
        QTest::newRow("selected processor activity")
            << int(shtPC) << QList<int>{boxShedule} << " 1 " << "Nur ausgewählte Verarbeitungstätigkeit" << 0
            << "VERARBEITUNGSTAETIGKEIT AUFTRAGSVERARBEITER" << 0 << 1;
        // Two activity sheets come with two page breaks but share a single signature block, so
        // signatures are not counted per sheet.
        QTest::newRow("all activities: breaks between the sheets")
            << int(shtResp) << QList<int>{boxShedules} << "" << "Verarbeitungstätigkeiten" << 2 << sheet + "," + sheet
            << 1 << 0;
        QTest::newRow("cover sheet and TOM attachments")
            << int(shtResp) << QList<int>{boxGeneralForm, boxTOMs} << "" << "Verarbeitungsverzeichnis" << 1 << cover
            << 0 << 0;
        QTest::newRow("evaluation signed by the side")
            << int(shtPC) << QList<int>{boxEvaluate} << "" << "Evaluierungsverzeichnis" << 0 << "EVALUIERUNG" << 0 << 1;
        QTest::newRow("evaluation without activity page")
            << int(shtNone) << QList<int>{boxEvaluate} << "" << "Evaluierungsverzeichnis" << 0 << "" << 0 << 0;
        QTest::newRow("profiling always the responsible party's")
            << int(shtPC) << QList<int>{boxProfiling} << "" << "Profilingverzeichnis" << 0 << "PROFILINGVERZEICHNIS"
            << 1 << 0;
        QTest::newRow("software without activity page")
            << int(shtNone) << QList<int>{boxSoftware} << "" << "Softwareverzeichnis" << 0 << "" << 0 << 0;
        // This section brings two page breaks even when it stands alone, which is why they must be
        // added to the breaks between sections when several boxes are ticked.
        QTest::newRow("software register: two breaks of its own")
            << int(shtPC) << QList<int>{boxSoftware} << "" << "Softwareverzeichnis" << 2 << "SOFTWAREVERZEICHNIS" << 0
            << 1;
        QTest::newRow("common data registers are not signed")
            << int(shtNone) << QList<int>{boxSubcontractors, boxDepartments} << "" << "Verarbeitungsverzeichnis" << 1
            << "ABTEILUNGSVERZEICHNIS,SUBUNTERNEHMER" << 0 << 0;
        // Both activity boxes, as only the run allows: sheets and registers in their fixed order.
        QTest::newRow("every section")
            << int(shtResp)
            << QList<int>{boxSubcontractors, boxDepartments, boxSoftware, boxRisks, boxScoring, boxProfiling,
                          boxEvaluate, boxTOMs, boxShedules, boxShedule, boxOverview, boxGeneralForm}
            << "1" << "Verarbeitungsverzeichnis" << 11 + 2 + 2
            << cover + ",VERZEICHNISUEBERSICHT VERANTWORTLICHER," + sheet + "," + sheet + "," + sheet
                   + ",EVALUIERUNG,PROFILINGVERZEICHNIS,SCORINGVERZEICHNIS,RISIKOVERZEICHNIS,SOFTWAREVERZEICHNIS,"
                     "ABTEILUNGSVERZEICHNIS,SUBUNTERNEHMER"
            << 7 << 0;
        QTest::newRow("TOM alone") << int(shtResp) << QList<int>{boxTOMs} << "" << "TOM Anlagen" << 0 << "" << 0 << 0;
        // None of the three sections prints a marker, yet two breaks remain: a section without
        // content still counts when the breaks between sections are set.
        QTest::newRow("disabled box ticked") << int(shtNone) << QList<int>{boxGeneralForm, boxOverview, boxTOMs} << ""
                                             << "Verarbeitungsverzeichnis" << 2 << "" << 0 << 0;
        // clang-format on
    }
    void rules()
    {
        QFETCH(int, side);
        QFETCH(QList<int>, boxes);
        QFETCH(QString, selected);
        QFETCH(QString, title);
        QFETCH(int, breaks);
        QFETCH(QString, documents);
        QFETCH(int, respSignatures);
        QFETCH(int, pcSignatures);
        const TRunResult result = run(options(TSheduleType(side), boxes, selected));
        QVERIFY(result.Doc.has_value());
        const QString html = result.Doc->Text();
        QVERIFY(html.contains(QStringLiteral("<title>") + title + QStringLiteral("</title>")));
        // For the row "every section" the sum is 15: twelve boxes give 11 breaks between them, the
        // sheets of all activities add 2 and the software register adds 2.
        QCOMPARE(html.count(QStringLiteral("--- NEUE SEITE ---")), breaks);
        // Takes out the signature markers together with the comma before them, so
        // "EVALUIERUNG,UNTERSCHRIFTENBLOCK AUFTRAGSVERARBEITER" becomes "EVALUIERUNG". The pattern
        // ends at the next comma, so names that follow a signature block survive.
        const QString found = comments(html).remove(QRegularExpression(QStringLiteral(",?UNTERSCHRIFTENBLOCK [A-Z]+")));
        QCOMPARE(found, documents);
        QCOMPARE(html.count(QStringLiteral("BEGINN UNTERSCHRIFTENBLOCK VERANTWORTLICHER")), respSignatures);
        QCOMPARE(html.count(QStringLiteral("BEGINN UNTERSCHRIFTENBLOCK AUFTRAGSVERARBEITER")), pcSignatures);
        // The footer must be the very end of the text, with CR LF as line ends. The program's
        // version is part of it and has to be changed here along with the program.
        QVERIFY(html.endsWith(QStringLiteral("<p class=\"right\"><small>Erstellt mit DS-GVO - Vellox "
                                             "Verarbeitungverzeichnis 1.3.0.131</small></p>\r\n<hr />\r\n</body>\r\n"
                                             "</html>\r\n")));
        // One progress step after the head and one after every section.
        QList<int> steps;
        // Three ticked boxes expect 1, 2, 3, 4. The count follows the boxes and not the printed
        // markers, so sections without content report a step as well.
        for (int i = 1; i <= boxes.size() + 1; ++i)
            steps << i;
        QCOMPARE(result.Progress, steps);
    }

    void completeRecord_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("file");
        QTest::newRow("responsible party") << int(shtResp) << "record_resp.html";
        QTest::newRow("processor") << int(shtPC) << "record_pc.html";
    }
    // Compares the whole text with a stored file for each side, which catches changes in wording
    // or layout that the counts in rules() would let pass.
    void completeRecord()
    {
        QFETCH(int, side);
        QFETCH(QString, file);
        const TRunResult result = run(
            options(TSheduleType(side),
                    {boxGeneralForm, boxOverview, boxShedules, boxShedulesWithContact, boxSubcontractorsWithContact}));
        QVERIFY(result.Doc.has_value());
        CompareGolden(file, result.Doc->Text());
    }

    // An attachment that cannot be printed is told through the run, which goes on with the next
    // section and keeps the attachments printed before it.
    void attachmentFailureLetsTheRunGoOn()
    {
        // The folder from init() is released first, so that two client folders do not exist side
        // by side while the new one is built.
        FFolder.reset();
        FFolder = MakeRegisterClient();
        const TClientFolder client = RegisterClient(*FFolder);
        // On Linux this link leads to a file that exists and can be opened, but reading it from
        // the start fails. That gives an attachment which is found and then cannot be printed,
        // whatever rights the test runs with.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), client.TomFolder() + QStringLiteral("/VA_Kaputt.rtf")));
        TReportRunOptions o = options(shtResp, {boxTOMs, boxDepartments});
        o.Folder = client;
        // The run is set up by hand because the helper run() has no place for the failure
        // callback.
        TReportRun run(o);
        QStringList failures;
        run.OnAttachmentFailure = [&failures](const QString& message) { failures << message; };
        const std::optional<TReportDocument> doc = run.Build();
        QVERIFY(doc.has_value());
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.first().contains(QStringLiteral("VA_Kaputt.rtf\" kann nicht gedruckt werden!")));
        const QString html = doc->Text();
        QCOMPARE(comments(html).remove(QRegularExpression(QStringLiteral(",?UNTERSCHRIFTENBLOCK [A-Z]+"))),
                 QStringLiteral("TOM ANLAGEN,ABTEILUNGSVERZEICHNIS"));
        // The attachment printed before the failure stays in the document. The text checked next
        // must be missing, because after the failure the run turns to the next section.
        QVERIFY(html.contains(QStringLiteral("ANLAGE VA DATENSICHERUNG")));
        QVERIFY(!html.contains(QStringLiteral("Zutrittskontrolle")));
        QCOMPARE(html.count(QStringLiteral("--- NEUE SEITE ---")), 1);
    }

    // The exception comes out of Build() through the helper. An empty selection is an error just
    // for the single activity; the other boxes are run with one throughout these tests.
    void selectedRowMustBeANumber()
    {
        QVERIFY_EXCEPTION_THROWN(run(options(shtResp, {boxShedule}, QStringLiteral("x"))), EConvertError);
        QVERIFY_EXCEPTION_THROWN(run(options(shtResp, {boxShedule}, QString())), EConvertError);
    }

    // A stop found at any progress step discards the document.
    void stop_data()
    {
        QTest::addColumn<int>("steps");
        // Three sections give four steps, so 1 is the stop right after the head and 4 the stop
        // when all the content is already there. Even then no document may be returned.
        QTest::newRow("after the head") << 1;
        QTest::newRow("during the second of three sections") << 2;
        QTest::newRow("after the last section") << 4;
    }
    void stop()
    {
        QFETCH(int, steps);
        const TRunResult result = run(options(shtResp, {boxGeneralForm, boxOverview, boxShedules}), steps);
        QVERIFY(!result.Doc.has_value());
        // No further position may be reported once the stop was asked for.
        QCOMPARE(result.Progress.size(), steps);
    }

    void fileNames()
    {
        const TClientFolder folder = Client(*FFolder);
        const QString html = ReportOutput::HtmlFileName(folder, Moment);
        QCOMPARE(html, folder.Path() + QStringLiteral("/REPORTS/2026-03-05_14-07-09_report.html"));
        QCOMPARE(ReportOutput::PdfFileName(html),
                 folder.Path() + QStringLiteral("/REPORTS/2026-03-05_14-07-09_report.pdf"));
        // One-digit parts are padded with a zero, so 9:05:03 becomes 09-05-03 and names sort by
        // time.
        QCOMPARE(ReportOutput::HtmlFileName(folder, QDateTime(QDate(2024, 12, 1), QTime(9, 5, 3))),
                 folder.Path() + QStringLiteral("/REPORTS/2024-12-01_09-05-03_report.html"));
    }

    // Two runs within one second share the name; the second replaces the first, read-only or not.
    void twoRunsInOneSecond()
    {
        const TClientFolder folder = Client(*FFolder);
        const QString name = ReportOutput::HtmlFileName(folder, Clock::Now());
        const TRunResult first = run(options(shtResp, {boxGeneralForm}));
        ReportOutput::Save(*first.Doc, name, TWriteGuard());
        // Takes the owner's write permission away, so the second Save has to replace a read-only
        // file. Afterwards the file must be writable again.
        QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        const TRunResult second = run(options(shtResp, {boxOverview}));
        QCOMPARE(ReportOutput::HtmlFileName(folder, Clock::Now()), name);
        ReportOutput::Save(*second.Doc, name, TWriteGuard());
        QVERIFY(QFile::permissions(name) & QFileDevice::WriteOwner);
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes, second.Doc->ToUtf8());
        // One file in the folder shows that the second report took the place of the first and that
        // no helper file was left beside it.
        QCOMPARE(QDir(folder.ReportsFolder()).entryList(QDir::Files).size(), 1);
        // UTF-8 as declared, no byte-order mark.
        QVERIFY(bytes.startsWith("<!DOCTYPE html>"));
        QVERIFY(bytes.contains("charset=UTF-8"));
        QVERIFY(bytes.contains("Verzeichnisübersicht"));
    }

    void saveFailures_data()
    {
        QTest::addColumn<QString>("blocker"); // a file where the folder should be, or a folder where the file should be
        QTest::newRow("REPORTS is a file") << "REPORTS";
        QTest::newRow("report name is a folder") << "REPORTS/2026-03-05_14-07-09_report.html/";
    }
    void saveFailures()
    {
        QFETCH(QString, blocker);
        const TClientFolder folder = Client(*FFolder);
        // The slash at the end tells the two cases apart: with it a folder is made at the report's
        // own path, REPORTS included; without it a plain file takes the place of the REPORTS
        // folder.
        if (blocker.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(folder.Path() + QLatin1Char('/') + blocker));
        else
            FFolder->WriteFile(ClientName + QLatin1Char('/') + blocker, "in the way");
        const TRunResult result = run(options(shtResp, {boxGeneralForm}));
        QVERIFY_EXCEPTION_THROWN(
            ReportOutput::Save(*result.Doc, ReportOutput::HtmlFileName(folder, Moment), TWriteGuard()), EFileError);
        // A failed Save must leave the file that is in its way as it was. The folder case has no
        // content to compare.
        if (!blocker.endsWith(QLatin1Char('/')))
            QCOMPARE(FFolder->ReadFile(ClientName + QLatin1Char('/') + blocker), QByteArray("in the way"));
    }

    // ---- htmlpress ----

    void htmlpressArguments()
    {
        // The path with a blank stays one argument and gets no quotes. Portrait is passed as "1"
        // and landscape as "0".
        QCOMPARE(HtmlpressStart::Arguments("/a b/r.html", "/a b/r.pdf", 120, htpdfPortrait),
                 (QStringList{"/a b/r.html", "/a b/r.pdf", "120", "1"}));
        QCOMPARE(HtmlpressStart::Arguments("x", "y", 80, htpdfLandscape), (QStringList{"x", "y", "80", "0"}));
    }

    void htmlpressStartFailures_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("reason");
        // clang-format off
        QTest::newRow("no program") << "htmlpress" << "Anwendung nicht gefunden";
        // Here the folder of the program is missing, not just the program, and that has a message
        // of its own.
        QTest::newRow("no folder") << "fehlt/htmlpress" << "Pfad nicht gefunden";
        QTest::newRow("not executable") << "plain.txt" << "Zugriff verweigert";
        QTest::newRow("a folder") << "folder" << "Zugriff verweigert";
        // clang-format on
    }
    void htmlpressStartFailures()
    {
        QFETCH(QString, program);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Opening for writing creates an empty file without the right to execute it, which is what
        // the row "not executable" needs.
        QFile plain(dir.filePath("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QDir(dir.path()).mkdir(QStringLiteral("folder"));
        HtmlpressStart::TProcess process;
        QString shown;
        QVERIFY(!process.Start(dir.filePath(program), {}, &shown));
        QCOMPARE(shown, reason);
        QVERIFY(!process.IsRunning());
    }

    // The wait ends when htmlpress ends, a few moments after the PDF appeared, or after the
    // time-out; the arguments arrive one by one, blanks and all.
    void htmlpressWait_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("pdf");
        // The script writes its four arguments into the file named by the second one. With exec
        // the sleep takes over the shell's process, so Terminate() reaches it directly and nothing
        // is left running.
        QTest::newRow("writes and keeps running")
            << QByteArray("printf '%s|%s|%s|%s' \"$1\" \"$2\" \"$3\" \"$4\" > \"$2\"\nexec sleep 30\n")
            << int(HtmlpressStart::TWaitResult::PdfWritten) << true;
        QTest::newRow("ends without PDF")
            << QByteArray("exit 3\n") << int(HtmlpressStart::TWaitResult::Finished) << false;
        QTest::newRow("never done") << QByteArray("exec sleep 30\n") << int(HtmlpressStart::TWaitResult::TimedOut)
                                    << false;
    }
    void htmlpressWait()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, result);
        QFETCH(bool, pdf);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("htmlpress"));
        writeScript(program, script);
        // The blanks in both names prove that the arguments are not split on their way to the
        // program.
        const QString html = dir.filePath(QStringLiteral("mein bericht.html"));
        const QString target = dir.filePath(QStringLiteral("mein bericht.pdf"));
        HtmlpressStart::TProcess process;
        QString reason;
        QVERIFY2(process.Start(program, HtmlpressStart::Arguments(html, target, 120, htpdfPortrait), &reason),
                 qPrintable(reason));
        // Short times keep the test quick: 3 waits of 50 ms make 150 ms after the PDF, and the
        // time-out of 600 ms lies far below the 30 seconds the scripts sleep.
        HtmlpressStart::TWaitRules rules;
        rules.PollMs = 20;
        rules.AfterPdfWaits = 3;
        rules.AfterPdfWaitMs = 50;
        rules.TimeoutMs = 600;
        int events = 0;
        QElapsedTimer timer;
        timer.start();
        const auto waited = HtmlpressStart::Wait([&process] { return process.IsRunning(); }, target, rules,
                                                 [&events] { ++events; });
        QCOMPARE(int(waited), result);
        // A program that ends at once may be gone before the first round of waiting, so the event
        // callback is not required to have run in that case.
        if (waited != HtmlpressStart::TWaitResult::Finished)
            QVERIFY(events > 0);
        QCOMPARE(QFileInfo::exists(target), pdf);
        if (waited == HtmlpressStart::TWaitResult::PdfWritten)
            QVERIFY(timer.elapsed() >= rules.AfterPdfWaits * rules.AfterPdfWaitMs);
        if (waited == HtmlpressStart::TWaitResult::TimedOut)
            QVERIFY(timer.elapsed() >= rules.TimeoutMs);
        if (pdf) {
            QFile written(target);
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(written.readAll()), html + "|" + target + "|120|1");
        }
        // Two of the scripts would otherwise sleep on for 30 seconds after the test and its folder
        // are gone.
        process.Terminate();
        QVERIFY(!process.IsRunning());
    }
};

// Supplies main() for this test class. The moc file has to be included below because the class
// with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestReportRun)
#include "test_reportrun.moc"
