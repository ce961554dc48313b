/*
 * Tests htmlpress both inside this process and as a started program. The in-process tests parse
 * argument lists, or show the main window with message boxes in test mode and look at the boxes
 * that came up; the others start the built binary and examine the PDF through PdfSupport. They
 * share one temporary folder and one source page, both set up in initTestCase. Qt Test runs the
 * slots in the order of their declaration, and checksBeforeConverting relies on that: it expects
 * no folder "neu", which convertsEndToEnd later has htmlpress create. Tests that need the
 * conversion library skip when it is not installed.
 */
#include "pdf_support.h"

#include "htmlpress/ParamData.h"
#include "htmlpress/UnHtmlpress.h"
#include "pdf/HtmlToPDF.h"
#include "ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestHtmlpress : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;
    // Set once in initTestCase. An empty path would mean that the page could not be written, and
    // the failed check there ends the run before the other slots.
    QString FSource;

    // Shows the window and waits for its one conversion to end; returns the boxes shown.
    QList<MsgBox::Shown> runWindow(const TParamData& params, int answers)
    {
        // Boxes and answers left by an earlier data row must not count here, so the recorded state
        // is cleared before the new answers are queued.
        MsgBox::ResetTestState();
        for (int i = 0; i < answers; ++i)
            MsgBox::QueueAnswer(MsgBox::Ok);
        Htmlpress::TfrmMain window(params);
        auto* timer = window.findChild<QTimer*>(QStringLiteral("Timer1"));
        // The timer has to exist, stay idle until the window is shown and wait 1000 ms. If not,
        // the empty list comes back, and the callers' checks on the number of boxes fail.
        if (!timer || timer->isActive() || timer->interval() != 1000)
            return {};
        window.show();
        // The wait runs the event loop, without which the timer could not fire. The window has to
        // hide itself within 120 seconds; a timeout gives the empty list as well.
        if (!QTest::qWaitFor([&] { return !window.isVisible(); }, 120000))
            return {};
        return MsgBox::ShownBoxes();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        MsgBox::SetTestMode(true);
        // The folder name has a space and an umlaut, so the paths handed on are not plain ASCII.
        // failedConversionShowsError uses this same folder as an impossible output file.
        FSource = PdfSupport::WriteReportPage(FDir.filePath(QStringLiteral("Quelle Ä")),
                                              QStringLiteral("bericht.html"));
        QVERIFY(!FSource.isEmpty());
    }

    void readsCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("orientation");
        // clang-format off
        QTest::newRow("none") << QStringList() << "" << "" << 100 << 1;
        QTest::newRow("two") << QStringList{"a ä.html", "b.pdf"} << "a ä.html" << "b.pdf" << 100 << 1;
        // The positions are input, output, zoom and orientation. The shorter rows show what stands
        // in for missing ones: empty names, zoom 100 and orientation 1.
        QTest::newRow("all four") << QStringList{"a.html", "b.pdf", "250", "0"} << "a.html" << "b.pdf"
                                  << 250 << 0;
        // Each number falls back by itself: "abc" gives zoom 100, while the "0" behind it is still
        // read as orientation 0.
        QTest::newRow("zoom not a number") << QStringList{"a.html", "b.pdf", "abc", "0"} << "a.html"
                                           << "b.pdf" << 100 << 0;
        QTest::newRow("orientation not a number") << QStringList{"a.html", "b.pdf", "80", "quer"}
                                                  << "a.html" << "b.pdf" << 80 << 1;
        // A readable number is not limited to 0 and 1: "2" arrives as 2 and is not replaced by the
        // default 1.
        QTest::newRow("orientation out of range") << QStringList{"a.html", "b.pdf", "80", "2"}
                                                  << "a.html" << "b.pdf" << 80 << 2;
        // clang-format on
    }

    void readsCommandLine()
    {
        QFETCH(QStringList, arguments);
        const TParamData data = ReadParamData(arguments);
        QTEST(data.pdfFileInput, "input");
        QTEST(data.pdfFileOut, "output");
        QTEST(data.pdfZoom, "zoom");
        QTEST(static_cast<int>(data.pdfOrientation), "orientation");
    }

    void checksBeforeConverting_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("no arguments") << "" << "" << "Quelle: \"\" nicht gefunden!";
        // clang-format on
        const QString missing = FDir.filePath(QStringLiteral("fehlt.html"));
        // The source is checked first, even when no output was named.
        // clang-format off
        QTest::newRow("missing source, no output")
            << missing << "" << "Quelle: \"" + missing + "\" nicht gefunden!";
        // The output lies in a folder that does not exist yet, so the test can tell whether a
        // refused job already created something for it.
        QTest::newRow("missing source") << missing << FDir.filePath(QStringLiteral("neu/x.pdf"))
                                        << "Quelle: \"" + missing + "\" nicht gefunden!";
        // The source exists here, so the first check passes and the one for the output name is
        // reached.
        QTest::newRow("no output") << FSource << "" << "Keine Ausgabedatei angegeben!";
        // clang-format on
    }

    void checksBeforeConverting()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, message);
        TParamData params;
        params.pdfFileInput = input;
        params.pdfFileOut = output;
        // One answer for one expected box: a refused job shows its message and then closes the
        // window without a second one.
        const QList<MsgBox::Shown> boxes = runWindow(params, 1);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].caption, QStringLiteral("Htmlpress"));
        QCOMPARE(boxes[0].text, message);
        QCOMPARE(boxes[0].icon, MsgBox::Icon::Error);
        // Holds as long as this slot runs before convertsEndToEnd, whose first row writes to
        // "neu/tiefer". Moved behind it, this check would fail although nothing is wrong.
        QVERIFY(!QFileInfo::exists(FDir.filePath(QStringLiteral("neu"))));
    }

    void failedConversionShowsError()
    {
        if (!THtmlToPDF::IsInstalled())
            QSKIP("libwkhtmltox.so.0 is not installed");
        TParamData params;
        params.pdfFileInput = FSource;
        params.pdfFileOut = FDir.filePath(QStringLiteral("Quelle Ä")); // a folder, not writable as a file
        // Three answers are queued because other boxes may come before the final one; the checks
        // below look at the last box and leave the number open.
        const QList<MsgBox::Shown> boxes = runWindow(params, 3);
        QVERIFY(!boxes.isEmpty());
        QCOMPARE(boxes.last().caption, QStringLiteral("Htmlpress"));
        QCOMPARE(boxes.last().icon, MsgBox::Icon::Error);
        // The library writes beside the output; the finished file cannot take the folder's place.
        QVERIFY2(boxes.last().text.startsWith(
                     QStringLiteral("PDF-Datei konnte nicht erstellt werden!\r\rFehlermeldung: \r")),
                 qPrintable(boxes.last().text));
        QVERIFY(boxes.last().text.contains(QStringLiteral("Quelle Ä\" kann nicht gespeichert werden")));
        QVERIFY(QFileInfo(params.pdfFileOut).isDir());
        // Nothing of the conversion is left beside it.
        QCOMPARE(QDir(FDir.path()).entryList({QStringLiteral("Quelle Ä.*")}, QDir::Files), QStringList());
    }

    // Arguments that Qt would take for its own options reach htmlpress as given (Qt would drop
    // "-reverse" and "-platformpluginpath" with its value); the working folder gets the PDF and
    // nothing else, no cookie jar.
    void argumentsReachHtmlpressAsGiven()
    {
        if (!THtmlToPDF::IsInstalled())
            QSKIP("libwkhtmltox.so.0 is not installed");
        const QString folder = FDir.filePath(QStringLiteral("Optionen"));
        // A folder of its own keeps the listing at the end exact: files of other tests would show
        // up in it.
        QVERIFY(!PdfSupport::WriteReportPage(folder, QStringLiteral("bericht.html")).isEmpty());
        QProcess htmlpress;
        htmlpress.setWorkingDirectory(folder);
        // By position, "-reverse" is the output file, "-platformpluginpath" the zoom and "-style"
        // the orientation. The names are relative and resolve against the working folder set
        // above.
        htmlpress.start(QStringLiteral(HTMLPRESS_BIN),
                        {QStringLiteral("bericht.html"), QStringLiteral("-reverse"),
                         QStringLiteral("-platformpluginpath"), QStringLiteral("-style")});
        const bool ended = htmlpress.waitForFinished(120000);
        // The process is ended before the check, because a failing QVERIFY leaves the function at
        // once.
        if (!ended)
            htmlpress.kill(); // an error box waits for an answer
        QVERIFY(ended);
        QCOMPARE(htmlpress.exitCode(), 0);
        const QString target = folder + QStringLiteral("/-reverse");
        QCOMPARE(PdfSupport::PageCount(target), 2);
        // Zoom and orientation are no numbers: 100 and portrait.
        const QString info = PdfSupport::Run(QStringLiteral("pdfinfo"), {target});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842"))), qPrintable(info));
        // Hidden entries are listed too, so a dot file left behind would also fail the comparison.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{QStringLiteral("-reverse"), QStringLiteral("bericht.html"), QStringLiteral("img")}));
    }

    void convertsEndToEnd_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("oldOutput");
        QTest::addColumn<QString>("pageSize");
        // The test does not create "neu/tiefer"; htmlpress has to make both levels itself. Without
        // further arguments the page is portrait.
        QTest::newRow("two arguments, new folder")
            << QStringList() << "neu/tiefer/Verzeichnis ü.pdf" << false << "595 x 842";
        QTest::newRow("zoom abc, landscape, old output replaced")
            << QStringList{"abc", "0"} << "alt.pdf" << true << "842 x 595";
    }

    void convertsEndToEnd()
    {
        if (!THtmlToPDF::IsInstalled())
            QSKIP("libwkhtmltox.so.0 is not installed");
        QFETCH(QStringList, extra);
        QFETCH(QString, output);
        QFETCH(bool, oldOutput);
        QFETCH(QString, pageSize);
        const QString target = FDir.filePath(output);
        // The block closes the old file before htmlpress starts. Its ten bytes are no PDF, so the
        // page count below can only come from a new file.
        if (oldOutput) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("alte Datei");
        }
        QProcess htmlpress;
        htmlpress.start(QStringLiteral(HTMLPRESS_BIN), QStringList{FSource, target} + extra);
        QVERIFY(htmlpress.waitForFinished(120000));
        QCOMPARE(htmlpress.exitStatus(), QProcess::NormalExit);
        QCOMPARE(htmlpress.exitCode(), 0);
        QCOMPARE(PdfSupport::PageCount(target), 2);
        QVERIFY(PdfSupport::PageText(target, 1).contains(PdfSupport::Umlauts));
        const QString info = PdfSupport::Run(QStringLiteral("pdfinfo"), {target});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+") + pageSize)), qPrintable(info));
    }

    // The zoom argument reaches the print: at 200 the text is twice as high as at 100.
    void zoomArgumentTakesEffect()
    {
        if (!THtmlToPDF::IsInstalled())
            QSKIP("libwkhtmltox.so.0 is not installed");
        // Height of the searched word in the PDF, by zoom. A word that is not found leaves its
        // zoom without an entry, which reads back as 0.
        QMap<int, double> heights;
        for (int zoom : {100, 200}) {
            const QString target = FDir.filePath(QStringLiteral("zoom%1.pdf").arg(zoom));
            QProcess htmlpress;
            htmlpress.start(QStringLiteral(HTMLPRESS_BIN),
                            {FSource, target, QString::number(zoom), QStringLiteral("1")});
            QVERIFY(htmlpress.waitForFinished(120000));
            for (const PdfSupport::TWord& word : PdfSupport::Words(target)) {
                if (word.Text == QStringLiteral("Löschfristen"))
                    heights[zoom] = word.Box.height();
            }
        }
        // Guards the division below. If the word were missing at 200 only, the ratio would be 0
        // and fail the range check, which allows 2 plus or minus 0.1.
        QVERIFY(heights.value(100) > 0);
        const double ratio = heights.value(200) / heights.value(100);
        QVERIFY2(ratio > 1.9 && ratio < 2.1, qPrintable(QString::number(ratio)));
    }

    // The main program takes the PDF for done as soon as it is there: it appears whole, with its
    // page numbers, never while the library is still writing it.
    void outputAppearsWhole()
    {
        if (!THtmlToPDF::IsInstalled())
            QSKIP("libwkhtmltox.so.0 is not installed");
        QString body;
        // The length gives the conversion enough running time for the polling below to meet the
        // file while htmlpress still works.
        for (int i = 1; i <= 4000; ++i)
            body += QStringLiteral("<p>Absatz %1 einer langen Liste von Verarbeitungstätigkeiten</p>").arg(i);
        const QString source = FDir.filePath(QStringLiteral("lang.html"));
        QFile html(source);
        QVERIFY(html.open(QIODevice::WriteOnly));
        html.write(
            (QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><title>Langes Verzeichnis</title>"
                            "</head><body>")
             + body + QStringLiteral("</body></html>"))
                .toUtf8());
        // Closing flushes the page to disk before the other process reads it.
        html.close();
        const QString target = FDir.filePath(QStringLiteral("lang.pdf"));
        QProcess htmlpress;
        htmlpress.start(QStringLiteral(HTMLPRESS_BIN), {source, target});
        QByteArray firstSeen;
        // The first successful open is what a waiting program would see. The added "." makes even
        // an empty file count as seen, so that it ends the loop and fails the size check. qWait
        // also runs the event loop, through which the process state gets updated.
        while (firstSeen.isEmpty() && htmlpress.state() != QProcess::NotRunning) {
            QFile pdf(target);
            if (pdf.open(QIODevice::ReadOnly))
                firstSeen = pdf.readAll() + "."; // seen, also when empty
            else
                QTest::qWait(5);
        }
        QVERIFY(htmlpress.waitForFinished(120000));
        QFile pdf(target);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray final = pdf.readAll();
        QVERIFY(!firstSeen.isEmpty());
        // Takes off the added ".": an empty file seen first would give 1 - 1 = 0 here and differ
        // from the finished size.
        QCOMPARE(firstSeen.size() - 1, final.size());
        QVERIFY(firstSeen.chopped(1) == final);
        const int pages = PdfSupport::PageCount(target);
        QVERIFY(pages > 20);
        // arg replaces both %1 at once, so with 40 pages the last one must read "Seite 40 von 40".
        QVERIFY(PdfSupport::PageText(target, pages).contains(QStringLiteral("Seite %1 von %1").arg(pages)));
        QVERIFY(PdfSupport::Run(QStringLiteral("pdfinfo"), {target}).contains(QStringLiteral("Langes Verzeichnis")));
        QCOMPARE(QDir(FDir.path()).entryList({QStringLiteral("lang.pdf.*")}, QDir::Files), QStringList());
    }
};

// The class is declared in a .cpp file, so the moc output has to be included behind it for
// Q_OBJECT to link.
QTEST_MAIN(TestHtmlpress)
#include "test_htmlpress.moc"
