/*
 * Checks the way from a saved HTML report to one PDF: the HTML is cut into chunks at its page
 * breaks, the chunks are grouped into ranges by size, each range becomes a part file for a worker
 * process, and the converted parts are joined. The first slots test the cutting, grouping and
 * hyphenation on text alone; the later ones run whole conversions with the real worker, with a
 * shell script in its place, or inside this process. Each row gets a fresh client folder and a
 * fixed clock from init(), while the cache folder for the parts is shared and emptied once at the
 * start. Stopped and failing runs end in checkNothingLeft, which looks at the PDF, the parts and
 * the child processes.
 */
#include "pdf_support.h"
#include "reports_support.h"

#include "pdf/HtmlToPDF.h"
#include "pdf/PdfWorkers.h"
#include "pdf/WkHtmlToXConsts.h"
#include "reports/Hyphenation.h"
#include "reports/ReportFrame.h"
#include "reports/ReportParts.h"
#include "reports/ReportPdf.h"
#include "reports/ReportPdfParts.h"
#include "reports/ReportSections.h"
#include "storage/Errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtTest>

#include <limits>

#include <unistd.h>

using namespace ReportsSupport;

namespace {

// The processes this test started that still run (not yet reaped ones aside).
QStringList runningChildren()
{
    QStringList found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        // Most names in /proc that are no process have no stat file, and a process may end between
        // the listing and this line; both are passed over.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The line reads "pid (name) state parent ...", and the name may itself hold blanks and
        // brackets. Cutting two characters after the last bracket leaves the state first and the
        // parent second: "123 (a b) S 77" gives "S" and "77".
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // Counts direct children by their parent id. State Z is a process that has ended and waits
        // to be reaped. The size check covers a line that came back empty.
        if (fields.size() > 1 && fields[1].toLongLong() == getpid() && fields[0] != "Z")
            found << entry;
    }
    return found;
}

// Hidden files count, folders do not: an empty folder left behind is no finding, and a folder that
// does not exist gives an empty list.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

// The report converted in parts by htmlpress workers and joined: the same pages as one conversion,
// an outline, nothing left behind after a stop or a failing worker.
class TestPdfParts : public QObject
{
    Q_OBJECT

private:
    // Made anew by init() and released by cleanup(), so files written for one row are not seen by
    // the next.
    std::unique_ptr<DataFolderFixture> FFolder;
    QString FHtml;

    // The generated client's complete record (every section) as the dialog saves it.
    QString saveRecord(int activities)
    {
        TReportRunOptions options = RecordOptions(*FFolder, shtResp, {});
        // The cast walks the enumeration by number, so the boxes have to be numbered from 0
        // without gaps, with boxCount behind the last.
        for (int box = 0; box < boxCount; ++box)
            options.Selection.Set(TReportBox(box), true);
        // Not to be confused with boxShedules, which stays set and supplies the section with one
        // sheet per activity that joinedLikeOneConversion looks for in the outline.
        options.Selection.Set(boxShedule, false);
        // Has to be set before the run is made from the options; the generated client then takes
        // the place of the one from init().
        options.Folder = WriteGeneratedClient(*FFolder, activities);
        TReportRun run(options);
        const std::optional<TReportDocument> doc = run.Build();
        // The name is made from the clock, which init() holds still.
        const QString html = ReportOutput::HtmlFileName(options.Folder, Clock::Now());
        ReportOutput::Save(*doc, html, options.Folder.Store().Guard);
        return html;
    }

    // Settings shared by the conversions below. An empty worker path means conversion inside this
    // process; the size of the parts keeps its default unless a caller changes it.
    static ReportPdf::TConversion inParts(const QString& worker)
    {
        ReportPdf::TConversion conversion;
        conversion.Worker = worker;
        conversion.Data = ReportPdf::DocumentData(QStringLiteral("Verarbeitungsverzeichnis"), QStringLiteral("Prüfer"),
                                                  QStringLiteral("Vellox"), Version);
        return conversion;
    }

    // Writes a shell script that stands in for the worker and returns its path. It answers or
    // fails as the body says, so crashes and hangs can be produced at will.
    QString script(const QByteArray& body)
    {
        const QString path = FFolder->FilePath(QStringLiteral("bin/htmlpress"));
        FFolder->WriteFile(QStringLiteral("bin/htmlpress"), "#!/bin/sh\n" + body);
        // The shell has to read the script as well as the system has to start it, hence both
        // permissions. They are set after the writing, since they take away the owner's right to
        // write.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return path;
    }

    // The checks return from this helper when they fail, not from the slot that called it: the
    // test counts as failed, but the caller's next lines still run.
    void checkNothingLeft(const QString& pdf)
    {
        QVERIFY(!QFileInfo::exists(pdf));
        // The star after the full name finds the PDF itself as well as a temporary file whose name
        // begins with it.
        QCOMPARE(QDir(QFileInfo(pdf).path()).entryList({QFileInfo(pdf).fileName() + QStringLiteral("*")}, QDir::Files),
                 QStringList());
        QCOMPARE(filesBelow(ReportPdf::PartsFolder()), QStringList());
        QCOMPARE(runningChildren(), QStringList());
    }

private slots:
    void initTestCase()
    {
        // The parts and the library's cookies go to this run's own cache folder.
        QStandardPaths::setTestModeEnabled(true);
        // Clears what an aborted earlier run may have left, because later checks expect this
        // folder to hold no file at all. It comes after the switch to test mode, so that the path
        // is the test's own and not the user's.
        QDir(ReportPdf::PartsFolder()).removeRecursively();
    }
    // Called by Qt Test before each data row, not just once per slot.
    void init()
    {
        Clock::SetFixed(Moment);
        FFolder = MakeClient();
    }
    void cleanup()
    {
        FFolder.reset();
        Clock::SetFixed(QDateTime());
    }

    // The record's own page breaks cut it; a document of other making stays whole.
    void plan_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<int>("chunks");
        // The head ends with a line that holds nothing but the body tag. The last row below, where
        // that tag shares its line with text, is not cut.
        const QByteArray head = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n</head>\r\n<body>\r\n";
        // A break as the report writes it is the div together with the block that follows it; the
        // row that has the div alone stays in one piece.
        const QByteArray pagebreak =
            "<div class=\"pagebreak\"></div>\r\n<div class=\"printhidden\">\r\n--- NEUE SEITE ---\r\n</div>\r\n";
        const QByteArray end = "</body>\r\n</html>\r\n";
        // Two breaks give three chunks, since each later chunk begins with the break in front of
        // it.
        QTest::newRow("two breaks") << head + "a\r\n" + pagebreak + "b\r\n" + pagebreak + "c\r\n" + end << 3;
        QTest::newRow("no break") << head + "a\r\n" + end << 1;
        // The text "a " stands in front of the break on the same line, so the break does not begin
        // a line and is no place to cut.
        QTest::newRow("break inside a line") << head + "a " + pagebreak + end << 1;
        QTest::newRow("break without its marker") << head + "<div class=\"pagebreak\"></div>\r\nb\r\n" + end << 1;
        // Without the closing lines there is no end to put behind each part, so the document stays
        // whole in spite of its break.
        QTest::newRow("not ended") << head + "a\r\n" + pagebreak + "b\r\n" << 1;
        QTest::newRow("no body line") << QByteArray("<html><body>a") + pagebreak + "b</body></html>\r\n" << 1;
    }
    void plan()
    {
        QFETCH(QByteArray, html);
        QFETCH(int, chunks);
        const ReportParts::TPlan plan = ReportParts::Plan(html);
        QCOMPARE(plan.ChunkCount(), chunks);
        // Every chunk again, in order, with the head before and the end after it.
        QByteArray body;
        for (int chunk = 0; chunk < plan.ChunkCount(); ++chunk) {
            // Both ends of a range belong to it, so {chunk, chunk} is a part of exactly one chunk.
            const QByteArray part = ReportParts::PartHtml(plan, {chunk, chunk}, FFolder->Path());
            // A BodyStart of 0 means that no head was split off, and then the checks of the frame
            // around a part do not apply.
            if (plan.BodyStart > 0) {
                QVERIFY(part.endsWith("</html>\r\n"));
                // The part file lies in another folder than the report, so relative links to
                // pictures need a base that leads back to the report's folder.
                QVERIFY(part.contains("<base href=\"file://"));
                // The break at the start of a later chunk carries a class of its own in the part;
                // the first chunk begins the document and has none.
                QCOMPARE(part.contains("<div class=\"pagebreak partstart\"></div>"), chunk > 0);
            }
            body += html.mid(plan.ChunkStarts[chunk], plan.ChunkSize(chunk));
        }
        // Head and chunks put together give the input byte for byte. There is no gap and no
        // overlap, and the last chunk reaches to the end of the file, closing lines included.
        QCOMPARE(html.left(plan.BodyStart) + body, html);
    }

    // Runs of about the size asked for, every chunk in one of them, in order.
    void group()
    {
        // saveRecord returns a full path, whereas ReadFile wants one relative to the client
        // folder.
        const ReportParts::TPlan plan = ReportParts::Plan(
            FFolder->ReadFile(QDir(FFolder->Path()).relativeFilePath(saveRecord(30))));
        QVERIFY(plan.ChunkCount() > 30);
        const QVector<ReportParts::TRange> ranges = ReportParts::Group(plan, 20000);
        QVERIFY(ranges.size() > 3);
        int next = 0;
        for (const ReportParts::TRange& range : ranges) {
            // Each range starts right behind the previous one, so no chunk is left out or
            // converted twice.
            QCOMPARE(range.First, next);
            int bytes = 0;
            for (int chunk = range.First; chunk <= range.Last; ++chunk)
                bytes += plan.ChunkSize(chunk);
            // A chunk is not divided further, so one of 25,000 bytes may exceed the limit in a
            // range of its own, while two of 12,000 may not share one.
            QVERIFY(range.First == range.Last || bytes <= 20000);
            next = range.Last + 1;
        }
        // The last range has to end with the last chunk; without this line chunks missing at the
        // end would go unnoticed.
        QCOMPARE(next, plan.ChunkCount());
    }

    // Soft hyphens go into the words of table cells that do not fit, at the syllables, and
    // nowhere else.
    void softHyphens_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<bool>("hyphenated");
        QTest::newRow("long word in a cell")
            << QByteArray("<tr><td class=\"top\">Personalverwaltung</td></tr>") << true;
        // The entity has to be read as one letter for the patterns to find the syllables, yet it
        // stays an entity in the output.
        QTest::newRow("entity as its letter") << QByteArray("<td>Religionszugeh&ouml;rigkeit</td>") << true;
        QTest::newRow("umlaut as UTF-8") << QByteArray("<td>Besch\xC3\xA4"
                                                       "ftigungsverh\xC3\xA4ltnisse</td>")
                                         << true;
        QTest::newRow("after a line break") << QByteArray("<td>Name<br />Sozialversicherungsnummer</td>") << true;
        QTest::newRow("capitals") << QByteArray("<td>VA ZUTRITTSKONTROLLE, VA</td>") << true;
        // The longest word here, "Anschrift", has nine letters and stays under the ten that the
        // callback below takes as too long.
        QTest::newRow("words that fit") << QByteArray("<td>Name, Anschrift, Telefon</td>") << false;
        QTest::newRow("outside the cells") << QByteArray("<h1>Verarbeitungsverzeichnis</h1><td>x</td>") << false;
        QTest::newRow("tags and attributes")
            << QByteArray("<td class=\"Verarbeitungsverzeichnis\" title=\"Personalverwaltung\">kurz</td>") << false;
        // These letters lie outside Latin-1, so the word is left as it is although it is long
        // enough. The literals are split where the next letter would be read as a hex digit.
        QTest::newRow("beyond Latin-1") << QByteArray("<td>\xC5\x81\xC3\xB3"
                                                      "d\xC5\xBAprzedsi\xC4\x99"
                                                      "biorstwo</td>")
                                        << false;
        // An entity that stands for no letter ends the word. The pieces before and after it are
        // long enough to be hyphenated each on its own.
        QTest::newRow("unknown entity") << QByteArray("<td>Datenschutz&nbsp;folgenabsch&auml;tzung</td>") << true;
        // The input breaks off inside a tag: the word before it is still hyphenated, and the
        // unfinished tag is copied unchanged.
        QTest::newRow("tag not closed") << QByteArray("<td>Personalverwaltung <b") << true;
        // A pasted run of 30,000 letters without a blank.
        QTest::newRow("huge word") << "<td>" + QByteArray("Datenschutz").repeated(3000) + "</td>" << true;
        QTest::newRow("entity not ended") << QByteArray("<td>Verarbeitungs&ouml") << true;
    }
    void softHyphens()
    {
        if (!Hyphenation::Available())
            QSKIP("the German hyphenation patterns (hyphen-de) are not installed");
        QFETCH(QByteArray, html);
        QFETCH(bool, hyphenated);
        QList<int> cells;
        // The callback decides word by word whether it is too wide for its cell; it gets the word
        // and the number of cells in the row. Ten letters stand in here for a real measurement.
        const QByteArray out = Hyphenation::SoftHyphens(html, [&](const QString& word, int rowCells) {
            cells << rowCells;
            return word.size() >= 10;
        });
        QByteArray without = out;
        // With the soft hyphens taken out the input must come back byte for byte, so nothing else
        // was changed, entities and broken markup included.
        without.replace("&shy;", "");
        QCOMPARE(without, html);
        QCOMPARE(out.contains("&shy;"), hyphenated);
        // Never inside a tag or an entity; every piece two letters at least, the last three.
        QVERIFY2(!QRegularExpression(QStringLiteral("<[^>]*&shy;|&[#A-Za-z0-9]*&shy;"))
                      .match(QString::fromUtf8(out))
                      .hasMatch(),
                 out.constData());
        // "&" and ";" belong to the class so that a word with its entities and soft hyphens is one
        // match; the Unicode option lets umlauts count as word characters.
        const QRegularExpression word(QStringLiteral("[\\w&;]+"), QRegularExpression::UseUnicodePropertiesOption);
        for (auto it = word.globalMatch(QString::fromUtf8(out)); it.hasNext();) {
            const QString text = it.next().captured();
            if (!text.contains(QLatin1String("&shy;")))
                continue;
            QStringList pieces = text.split(QStringLiteral("&shy;"));
            // Counts an entity as one letter: "zugeh&ouml;" becomes "zugehx" and has six, not
            // eleven.
            const auto letters = [](QString piece) {
                return piece.replace(QRegularExpression(QStringLiteral("&[a-z]+;")), QStringLiteral("x")).size();
            };
            for (int i = 0; i < pieces.size(); ++i)
                QVERIFY2(letters(pieces[i]) >= (i + 1 == pieces.size() ? 3 : 2), qPrintable(text));
        }
        // Applies to the first row alone: one word in a row of one cell, so the callback is asked
        // once and told 1.
        if (html.startsWith("<tr>"))
            QCOMPARE(cells, QList<int>{1});
    }

    // The overview printed upright: a long word breaks at a syllable with a hyphen, never inside
    // one; a word that fits stays whole, so that a reader finds it.
    void overviewBreaksAtSyllables()
    {
        if (!THtmlToPDF::IsInstalled())
            QSKIP("the conversion library is not installed");
        if (!Hyphenation::Available())
            QSKIP("the German hyphenation patterns (hyphen-de) are not installed");
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("the poppler tools are not installed");
        // All of these are long words, in mixed case, with umlauts and in capitals. Each has to be
        // found whole again once the line breaks are undone.
        const QStringList longWords{
            QStringLiteral("Personalverwaltung"),     QStringLiteral("Sozialversicherungsnummer"),
            QStringLiteral("Religionszugehörigkeit"), QStringLiteral("Beschäftigungsverhältnisses"),
            QStringLiteral("Abrechnungszentrum"),     QStringLiteral("ZUTRITTSKONTROLLE")};
        // The number, the six long words and the last cell make eight columns, too narrow on an
        // upright page for such words on one line.
        QByteArray row = "<tr>\r\n<td class=\"smallrow top center\">1</td>\r\n";
        for (const QString& word : longWords)
            row += "<td class=\"top\">" + word.toUtf8() + ", Name</td>\r\n";
        row += "<td class=\"top\">Anschrift</td>\r\n</tr>\r\n";
        const QByteArray html = "<!DOCTYPE html>\r\n<html lang=\"de\">\r\n<head>\r\n"
                                "<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\" />\r\n"
                                "</head>\r\n<body>\r\n<!-- BEGINN VERZEICHNISUEBERSICHT -->\r\n"
                                "<div class=\"page pagelandscape\">\r\n<table class=\"width100\">\r\n"
                                + row + "</table>\r\n</div>\r\n</body>\r\n</html>\r\n";
        FFolder->WriteFile(QStringLiteral("uebersicht.html"), html);
        const QString pdf = FFolder->FilePath(QStringLiteral("uebersicht.pdf"));
        THtmlToPDF component;
        component.pdfZoomFactor = 120;
        ReportPdf::Prepare(component);
        // The worker's path comes from the build as a macro. The empty hooks mean that nobody
        // follows the progress or asks for a stop.
        QCOMPARE(ReportPdf::Convert(FFolder->FilePath(QStringLiteral("uebersicht.html")), pdf, component,
                                    inParts(QStringLiteral(HTMLPRESS_BIN)), {}),
                 ReportPdf::TConverted::Done);
        // With -raw the text comes in the order of the content stream, so the pieces of a broken
        // word follow each other instead of being mixed line by line with the neighbouring cells.
        const QString raw = PdfSupport::Run(QStringLiteral("pdftotext"),
                                            {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        // The library writes a soft hyphen that breaks no line as a zero-width space, one that
        // breaks as a hyphen.
        QString joined = raw;
        joined.remove(QChar(0x200B));
        // At least one word must really have been broken; otherwise the search for whole words
        // below would also succeed without any hyphenation.
        QVERIFY2(joined.contains(QChar(0x2010)) || joined.contains(QChar(0x00AD)), qPrintable(raw));
        // Undoes the breaks made at a hyphen: "Personalver", hyphen, new line, "waltung" becomes
        // one word again. A word broken without a hyphen keeps its line break and is not found
        // below.
        joined.replace(QRegularExpression(QStringLiteral("[\\x{2010}\\x{00AD}]\\n")), QString());
        for (const QString& word : longWords)
            QVERIFY2(joined.contains(word), qPrintable(word + QStringLiteral(" in\n") + raw));
        QVERIFY2(raw.contains(QStringLiteral("Name")) && raw.contains(QStringLiteral("Anschrift")), qPrintable(raw));
    }

    // Without htmlpress the record is converted in this process, from the same part file the
    // workers would get (the overview's hyphens, the signature kept with its sheet): its pictures
    // are found from the cache folder all the same, and nothing is left there.
    void inProcessWithoutWorkers()
    {
        if (!THtmlToPDF::IsInstalled())
            QSKIP("the conversion library is not installed");
        if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
            QSKIP("the poppler tools are not installed");
        const TReportRunOptions options = RecordOptions(*FFolder, shtResp, {boxGeneralForm, boxOverview, boxShedules});
        TReportRun run(options);
        const std::optional<TReportDocument> doc = run.Build();
        QVERIFY(doc);
        const QString html = ReportOutput::HtmlFileName(options.Folder, Clock::Now());
        ReportOutput::Save(*doc, html, options.Folder.Store().Guard);
        const QString pdf = ReportOutput::PdfFileName(html);
        THtmlToPDF component;
        component.pdfZoomFactor = 120;
        ReportPdf::Prepare(component);
        // The empty worker path chooses the conversion in this process.
        QCOMPARE(ReportPdf::Convert(html, pdf, component, inParts(QString()), {}), ReportPdf::TConverted::Done);
        // Three boxes were selected, and each section takes at least one page.
        QVERIFY(PdfSupport::PageCount(pdf) >= 3);
        const QString images = PdfSupport::Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        // pdfimages prints two lines of heading before its list, and mid(2) drops them. The one
        // picture left shows that its link was resolved although the part lies in the cache
        // folder.
        QCOMPARE(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2).size(), 1);
        QCOMPARE(filesBelow(ReportPdf::PartsFolder()), QStringList());
    }

    // A sheet's signature block that does not fit below the sheet's end takes that end (its
    // attachment box and footnote) along to the next page rather than standing there alone.
    // Sheets of growing length, so that one of them leaves too little room for the signature.
    void signatureKeepsWithItsSheet()
    {
        if (!THtmlToPDF::IsInstalled())
            QSKIP("the conversion library is not installed");
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("the poppler tools are not installed");
        TReportDocument doc;
        ReportFrame::addBeginDoc(doc, QStringLiteral("UTF-8"), QStringLiteral("Unterschriften"));
        // From 30 to 46 lines makes 17 sheets, each a line longer than the one before. The space
        // left for the signature shrinks step by step, so the test need not know the exact height
        // of a line.
        for (int lines = 30; lines <= 46; ++lines) {
            // The break goes between sheets; one before the first would add an empty page.
            if (lines > 30)
                ReportFrame::addPagebreak(doc);
            QStringList sheet{QStringLiteral("<!-- BEGINN VERARBEITUNGSTAETIGKEIT VERANTWORTLICHER -->"),
                              QStringLiteral("<div class=\"page\">")};
            for (int line = 1; line <= lines; ++line)
                sheet << QStringLiteral("Zeile %1 von Blatt %2<br />").arg(line).arg(lines);
            // The block with the class sheetend holds what has to move along with the signature:
            // the box with the measures and the footnote.
            sheet << QStringLiteral("</div>") << QStringLiteral("<br />") << QStringLiteral("<div class=\"sheetend\">")
                  << QStringLiteral("<div class=\"border\">")
                  << QStringLiteral("\t<div class=\"top\">Ergriffene Ma&szlig;nahmen:<br /><b>Anhang VA</b></div>")
                  << QStringLiteral("</div>") << QStringLiteral("<br />") << QStringLiteral("<hr />")
                  << QStringLiteral("<small>Fussnote von Blatt %1</small>").arg(lines) << QStringLiteral("<hr />")
                  << QStringLiteral("</div>")
                  << QStringLiteral("<!-- ENDE VERARBEITUNGSTAETIGKEIT VERANTWORTLICHER -->");
            doc.AddLines(sheet);
            // The signature is added behind the closing comment, outside the sheet's own elements,
            // so nothing in this markup ties the two together yet.
            ReportFrame::addSignature(doc, shtResp);
        }
        ReportFrame::addEndDoc(doc, QStringLiteral("Vellox"), Version);
        const QString html = FFolder->FilePath(QStringLiteral("unterschriften.html"));
        FFolder->WriteFile(QStringLiteral("unterschriften.html"), doc.Text().toUtf8());
        const QString pdf = FFolder->FilePath(QStringLiteral("unterschriften.pdf"));
        THtmlToPDF component;
        component.pdfZoomFactor = 120;
        ReportPdf::Prepare(component);
        QCOMPARE(ReportPdf::Convert(html, pdf, component, inParts(QStringLiteral(HTMLPRESS_BIN)), {}),
                 ReportPdf::TConverted::Done);
        int signatures = 0;
        for (const QString& page : PdfSupport::PageTexts(pdf)) {
            if (!page.contains(QStringLiteral("Unterschrift")))
                continue;
            signatures += page.count(QStringLiteral("Unterschrift"));
            // The footnote is the last text of the sheet's end, so a signature alone on its page
            // is recognised by its absence.
            QVERIFY2(page.contains(QStringLiteral("Fussnote von Blatt")), qPrintable(page));
        }
        // One for each of the 17 sheets: a signature lost or printed twice fails here, even if all
        // the pages looked right above.
        QCOMPARE(signatures, 17);
    }

    // The joined PDF of 200 activities against one conversion of the same HTML with the same stamp:
    // page for page the same text; its outline has the sections and one entry per sheet, each on
    // the page where the sheet starts.
    void joinedLikeOneConversion()
    {
        if (!THtmlToPDF::IsInstalled())
            QSKIP("the conversion library is not installed");
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty())
            QSKIP("the poppler tools or qpdf are not installed");
        const QString html = saveRecord(200);
        const QString joined = ReportOutput::PdfFileName(html);
        THtmlToPDF component;
        component.pdfZoomFactor = 120;
        ReportPdf::Prepare(component);
        QCOMPARE(ReportPdf::Convert(html, joined, component, inParts(QStringLiteral(HTMLPRESS_BIN)), {}),
                 ReportPdf::TConverted::Done);

        // One conversion of the whole document, by a worker as well: the same resolution as the
        // parts (a test application lays out at another one).
        const QString whole = FFolder->FilePath(QStringLiteral("ganz.pdf"));
        ReportPdf::TConversion once = inParts(QStringLiteral(HTMLPRESS_BIN));
        // No document reaches this size, so the grouping puts all chunks into one range and a
        // single worker converts the whole.
        once.PartBytes = std::numeric_limits<int>::max();
        QCOMPARE(ReportPdf::Convert(html, whole, component, once, {}), ReportPdf::TConverted::Done);
        // Set this variable to a folder to look at the three files afterwards, since the client
        // folder goes with the test. QFile::copy does not overwrite, so files from an earlier run
        // stay.
        if (const QString keep = qEnvironmentVariable("VELLOX_KEEP_REPORT"); !keep.isEmpty()) {
            QDir().mkpath(keep);
            for (const QString& file : {html, joined, whole})
                QFile::copy(file, keep + QLatin1Char('/') + QFileInfo(file).fileName());
        }
        // The joined file is written by our own writer: libqpdf finds nothing wrong in it.
        QProcess check;
        check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), joined});
        QVERIFY(check.waitForFinished(60000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().right(2000).constData());
        const QStringList expected = PdfSupport::PageTexts(whole);
        const QStringList pages = PdfSupport::PageTexts(joined);
        // 200 sheets give far more pages than one part holds. The limit makes sure that the
        // comparison covers a real join and not two short files that happen to agree.
        QVERIFY(expected.size() > 600);
        QCOMPARE(pages.size(), expected.size());
        for (int page = 0; page < pages.size(); ++page)
            QVERIFY2(pages[page] == expected[page], qPrintable(QStringLiteral("page %1 differs").arg(page + 1)));

        // qpdf lists the outline as JSON. Used below are the title of each entry, its children
        // under "kids" and the page it leads to, counted from 1.
        const QJsonArray outline = QJsonDocument::fromJson(
                                       PdfSupport::Run(QStringLiteral("qpdf"),
                                                       {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"),
                                                        joined})
                                           .toUtf8())
                                       .object()
                                       .value(QStringLiteral("outlines"))
                                       .toArray();
        QStringList titles;
        for (const QJsonValue& entry : outline)
            titles << entry.toObject().value(QStringLiteral("title")).toString();
        QStringList sections;
        // The order is that of the record. The third entry has to stay boxShedules, because its
        // children are read by index 2 below.
        for (TReportBox box : {boxGeneralForm, boxOverview, boxShedules, boxTOMs, boxEvaluate, boxProfiling, boxScoring,
                               boxRisks, boxSoftware, boxDepartments, boxSubcontractors})
            sections << ReportSections::Caption(box);
        QVERIFY2(titles == sections, qPrintable(titles.join(QLatin1Char('|'))));
        const QJsonArray sheets = outline.at(2).toObject().value(QStringLiteral("kids")).toArray();
        QCOMPARE(sheets.size(), 200);
        int previous = 0;
        for (int n = 1; n <= 200; ++n) {
            const QJsonObject sheet = sheets.at(n - 1).toObject();
            // arg() replaces both places at once, so sheet 7 must be called "7 – Verarbeitung 7".
            QCOMPARE(sheet.value(QStringLiteral("title")).toString(), QStringLiteral("%1 – Verarbeitung %1").arg(n));
            const int page = sheet.value(QStringLiteral("destpageposfrom1")).toInt();
            // The pages must rise strictly, as each sheet starts on a page of its own. An entry
            // without a target reads as 0 and fails here, before it is used as an index.
            QVERIFY(page > previous);
            // The line end behind the number keeps "Verarbeitung 2" from being found on the page
            // of "Verarbeitung 20".
            QVERIFY2(pages[page - 1].contains(QStringLiteral("Verarbeitung %1\n").arg(n)), qPrintable(pages[page - 1]));
            previous = page;
        }
        QCOMPARE(filesBelow(ReportPdf::PartsFolder()), QStringList());
    }

    // A stop while the workers convert ends them all, and neither the PDF nor a part stays.
    void stopLeavesNothing()
    {
        const QString html = saveRecord(20);
        const QString pdf = ReportOutput::PdfFileName(html);
        // Workers that take their first file and never answer.
        const QString worker = script("read line\nsleep 60\n");
        THtmlToPDF component;
        ReportPdf::Prepare(component);
        QElapsedTimer running;
        running.start();
        PdfWorkers::THooks hooks;
        // Half a second lets the workers start and take their file; their sleep of a minute makes
        // sure that the run is ended by the stop and not by them.
        hooks.StopRequested = [&running] { return running.elapsed() > 500; };
        // A stop is an ordinary result of the conversion, not an exception.
        QCOMPARE(ReportPdf::Convert(html, pdf, component, inParts(worker), hooks), ReportPdf::TConverted::Stopped);
        checkNothingLeft(pdf);
        QVERIFY(QFileInfo::exists(html));
    }

    // A stop while the converted parts are joined (in a thread of its own, the caller's thread
    // free for the window): the join ends at once, neither the PDF nor its temporary file nor a
    // part stays, no process runs on.
    void stopWhileJoining()
    {
        if (!THtmlToPDF::IsInstalled())
            QSKIP("the conversion library is not installed");
        // The large record makes the join long enough to report progress more than once before it
        // is done.
        const QString html = saveRecord(200);
        const QString pdf = ReportOutput::PdfFileName(html);
        THtmlToPDF component;
        ReportPdf::Prepare(component);
        PdfWorkers::TProgress atStop;
        bool stop = false;
        int callsWhileJoining = 0;
        PdfWorkers::THooks hooks;
        hooks.OnProgress = [&](const PdfWorkers::TProgress& progress) {
            // Once the stop is requested the values are frozen, so atStop keeps the report that
            // triggered it even if further ones arrive.
            if (progress.Joining && !stop) {
                ++callsWhileJoining;
                atStop = progress;
                // A first report with no page done lets the join go on; the stop comes with the
                // first one that counts a page, when the output has been begun.
                stop = progress.PagesDone > 0;
            }
        };
        hooks.StopRequested = [&stop] { return stop; };
        QCOMPARE(ReportPdf::Convert(html, pdf, component, inParts(QStringLiteral(HTMLPRESS_BIN)), hooks),
                 ReportPdf::TConverted::Stopped);
        QVERIFY(callsWhileJoining > 0);
        // Fewer pages done than expected proves that the stop fell into the middle of the join and
        // not behind its end.
        QVERIFY2(atStop.PagesDone < atStop.PagesExpected,
                 qPrintable(QStringLiteral("%1 of %2").arg(atStop.PagesDone).arg(atStop.PagesExpected)));
        checkNothingLeft(pdf);
        QVERIFY(QFileInfo::exists(html));
    }

    // A worker that crashes or reports an error fails the run with the conversion's message.
    void failingWorker_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // The script sends the signal to its own shell ($$), so the worker process itself dies
        // after it has taken a file.
        QTest::newRow("crash") << QByteArray("read line\nkill -SEGV $$\n") << QStringLiteral("abgestürzt");
        // Ends before reading anything, so the failure has to be noticed while the file is still
        // being handed over or waited for; the exit code belongs in the message.
        QTest::newRow("ends early") << QByteArray("exit 3\n") << QStringLiteral("mit dem Code 3");
        // The worker answers on one line with the text percent-encoded, so "%20" must appear as a
        // blank. The sleep keeps it alive, so the run has to fail because of the answer and not
        // because the worker ended.
        QTest::newRow("error") << QByteArray("read line\necho 'error Datei%20gesperrt'\nsleep 5\n")
                               << QStringLiteral("Datei gesperrt");
    }
    void failingWorker()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        const QString html = saveRecord(20);
        const QString pdf = ReportOutput::PdfFileName(html);
        THtmlToPDF component;
        ReportPdf::Prepare(component);
        QString error;
        try {
            // A conversion that throws nothing leaves the text empty, and the search for the
            // message below then fails.
            ReportPdf::Convert(html, pdf, component, inParts(script(body)), {});
        } catch (const EVelloxError& e) {
            error = e.Message();
        }
        // The message starts with the general text for a failed conversion, followed somewhere by
        // the cause given in the row.
        QVERIFY2(error.startsWith(WkHtmlToXConsts::ErrConvertFailed), qPrintable(error));
        QVERIFY2(error.contains(message), qPrintable(error));
        // The erroring worker would still sleep for seconds, so this also shows that the workers
        // are ended together with the failed run.
        checkNothingLeft(pdf);
    }
};

QTEST_MAIN(TestPdfParts)
#include "test_pdfparts.moc"
