/*
 * Checks the last step on a finished PDF: stamping page numbers and document data, appending a
 * document-data update to the end of the file, and reading a report's title out of its HTML.
 * Inputs are painted with Qt's PDF writer or written as raw bytes into one temporary folder that
 * lasts for the whole run, and the results are read back with the poppler command-line tools, so
 * the code under test does not judge its own output. Slots ending in _data supply the rows for the
 * slot of the same name. The refusal and failure cases save or know the bytes beforehand, then
 * compare them and look for files left beside the target.
 */
#include "pdf_support.h"
#include "support/SmallDisk.h"

#include "pdf/PdfFinish.h"
#include "platform/SettingsStore.h"
#include "reports/ReportPdf.h"
#include "storage/AtomicFile.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

using PdfFinish::TDocumentData;

namespace {

// A PDF as Qt writes it, one page per size (in points), each holding "Inhalt <n>"; with `noise`
// a picture that no compression makes small.
bool writePdf(const QString& path, const QList<QSizeF>& sizes, bool noise = false)
{
    // At 72 dots per inch one unit of the painter is one point, and without margins the origin is
    // the corner of the sheet, so the coordinates below can be read as points on the page.
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    // Must precede the painter, whose start opens the first page. ExactMatch keeps the size as
    // given instead of taking a near standard format. The list needs at least one entry.
    writer.setPageSize(QPageSize(sizes.first(), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter(&writer);
    for (int i = 0; i < sizes.size(); ++i) {
        if (i > 0) {
            // A new size counts from the next page on, so it has to be set before newPage().
            writer.setPageSize(QPageSize(sizes[i], QPageSize::Point, QString(), QPageSize::ExactMatch));
            writer.newPage();
        }
        painter.drawText(QPointF(100, 100), QStringLiteral("Inhalt %1").arg(i + 1));
        if (noise && i == 0) {
            QImage picture(420, 420, QImage::Format_RGB32);
            // The fixed seed paints the same picture on each run, so the size of the file does not
            // vary from run to run.
            QRandomGenerator random(7);
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x)
                    picture.setPixel(x, y, random.generate());
            }
            painter.drawImage(QRectF(50, 150, 300, 300), picture);
        }
    }
    // end() completes the document, so callers can read the file at once; it returns false when
    // painting never began, for instance because the path could not be opened.
    return painter.end();
}

// A file that cannot be opened reads as empty. A comparison with non-empty bytes therefore also
// shows that the file is still there.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// With a page range pdfinfo prints one size line per page ("Page 2 size: ...") instead of a single
// line for the document; the size check in numbersEveryPage relies on that form.
QString info(const QString& pdf)
{
    return PdfSupport::Run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                       QStringLiteral("99"), pdf});
}

// Title, author and creator, in that order. The umlauts in the first two make the checks cover
// text beyond ASCII.
const TDocumentData Data{QStringLiteral("Verzeichnisübersicht"), QStringLiteral("Erika Müller"),
                         QStringLiteral("DS-GVO - Vellox Verarbeitungverzeichnis 1.3.0.131")};

} // namespace

// The step after the conversion: page numbers and document data on a finished PDF.
class TestPdfFinish : public QObject
{
    Q_OBJECT

private:
    // Files of earlier slots stay here until the object goes, which is why the checks for
    // leftovers filter by the name of their own file rather than expect an empty folder.
    QTemporaryDir FDir;

private slots:
    // A skip in this slot skips the whole class, so the cases below can call both tools without
    // asking again.
    void initTestCase()
    {
        for (const char* tool : {"pdfinfo", "pdftotext"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("the poppler tools are not installed");
        }
    }

    void numbersEveryPage_data()
    {
        QTest::addColumn<QList<QSizeF>>("sizes");
        const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
        const QSizeF a5 = QPageSize(QPageSize::A5).size(QPageSize::Point);
        QTest::newRow("one page") << QList<QSizeF>{a4};
        // The second and third page differ from the first in height, 595 points each against 842,
        // so a foot placed by the first page's measures would miss them.
        QTest::newRow("portrait, landscape, smaller") << QList<QSizeF>{a4, a4.transposed(), a5};
    }
    void numbersEveryPage()
    {
        QFETCH(QList<QSizeF>, sizes);
        // The blank and the umlaut take the path through the finishing code as well as through the
        // command lines of the tools.
        const QString pdf = FDir.filePath(QStringLiteral("Bericht ä.pdf"));
        QVERIFY(writePdf(pdf, sizes));
        // Without a separate target the file is replaced in place, so everything below reads the
        // same path again.
        PdfFinish::Finish(pdf, Data, true, TWriteGuard());

        const QStringList texts = PdfSupport::PageTexts(pdf);
        // A failed comparison leaves the function, so the index page - 1 in the loop is within
        // range.
        QCOMPARE(texts.size(), sizes.size());
        const QVector<PdfSupport::TWord> words = PdfSupport::Words(pdf);
        const QString details = info(pdf);
        for (int page = 1; page <= sizes.size(); ++page) {
            QVERIFY2(texts[page - 1].contains(QStringLiteral("Inhalt %1").arg(page)), qPrintable(texts[page - 1]));
            QVERIFY(texts[page - 1].contains(PdfFinish::PageNumberText(page, sizes.size())));
            QVERIFY(texts[page - 1].contains(Data.Title));
            // The page keeps its size; the foot stands in its bottom margin, inside the side margins.
            const QSizeF size = sizes[page - 1];
            // For the landscape page of the second row this looks for "Page 2 size: 842 x 595
            // pts"; the sizes are rounded because pdfinfo may print decimals.
            QVERIFY2(details.contains(QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+%2 x %3 pts")
                                                             .arg(page)
                                                             .arg(qRound(size.width()))
                                                             .arg(qRound(size.height())))),
                     qPrintable(details));
            for (const PdfSupport::TWord& word : words) {
                if (word.Page != page || word.Text != QLatin1String("Seite"))
                    continue;
                // The box is measured from the top of the page and 2 / 2.54 * 72 is 2 cm in
                // points, about 56.7. On a page 842 points high the word has to start below 785.3,
                // on one 595 high below 538.3.
                QVERIFY(word.Box.top() > size.height() - 2 / 2.54 * 72);
                QVERIFY(word.Box.bottom() < size.height());
            }
        }
        // The newline in the pattern fixes the end of the value, so a title with something
        // appended would not match.
        QVERIFY(details.contains(QRegularExpression(QStringLiteral("Title:\\s+Verzeichnisübersicht\n"))));
        QVERIFY(details.contains(QRegularExpression(QStringLiteral("Author:\\s+Erika Müller\n"))));
        QVERIFY(details.contains(
            QRegularExpression(QStringLiteral("Creator:\\s+DS-GVO - Vellox Verarbeitungverzeichnis 1.3.0.131\n"))));
    }

    // Without page numbers only the document data change; what the writer put there besides stays.
    void documentDataAlone()
    {
        const QString source = FDir.filePath(QStringLiteral("roh.pdf"));
        const QString target = FDir.filePath(QStringLiteral("fertig.pdf"));
        QVERIFY(writePdf(source, {QSizeF(595, 842), QSizeF(595, 842)}));
        const QByteArray before = bytesOf(source);
        // This form reads one file and writes another; the source has to come out byte for byte as
        // it was.
        PdfFinish::Finish(source, target, {QStringLiteral("TOM Anlagen"), QString(), QStringLiteral("Htmlpress 1.0")},
                          false, TWriteGuard());
        QCOMPARE(bytesOf(source), before);
        QVERIFY(!PdfSupport::PageTexts(target).join(QString()).contains(QStringLiteral("Seite")));
        const QString details = info(target);
        QVERIFY(details.contains(QRegularExpression(QStringLiteral("Title:\\s+TOM Anlagen\n"))));
        // The author was passed empty, and that has to give no entry at all rather than an empty
        // one.
        QVERIFY(!details.contains(QStringLiteral("Author:")));
        QVERIFY(details.contains(QRegularExpression(QStringLiteral("Producer:\\s+Qt "))));
    }

    // The document data of a PDF made elsewhere (htmlpress) as an update at its end: the pages and
    // what the writer put in its information stay, the file is read by poppler and qpdf alike; a
    // stop leaves it as it was.
    void documentDataUpdate_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("updated") << false;
        QTest::newRow("stopped") << true;
    }
    void documentDataUpdate()
    {
        QFETCH(bool, stop);
        const QString pdf = FDir.filePath(QStringLiteral("von htmlpress.pdf"));
        QVERIFY(writePdf(pdf, {QSizeF(595, 842), QSizeF(842, 595)}));
        const QByteArray before = bytesOf(pdf);
        // The flag is set before the call, so the stopped row does not depend on timing.
        const std::atomic<bool> stopped{stop};
        // A stop is reported by the return value false and not by an exception; true means that
        // the update was written.
        QCOMPARE(PdfFinish::UpdateDocumentData(pdf, Data, TWriteGuard(), &stopped), !stop);
        // The pattern asks for something after ".pdf.", so it finds a temporary file named after
        // the target but not the target itself.
        QCOMPARE(QDir(FDir.path()).entryList({QStringLiteral("von htmlpress.pdf.*")}, QDir::Files), QStringList());
        if (stop) {
            QCOMPARE(bytesOf(pdf), before);
            return;
        }
        // The old bytes must be an exact prefix: an incremental update is appended, and a reader
        // finds the newest information by starting from the end of the file.
        QVERIFY(bytesOf(pdf).startsWith(before));
        const QStringList texts = PdfSupport::PageTexts(pdf);
        QCOMPARE(texts.size(), 2);
        // The whole text of the page is compared, so a page number stamped by mistake would fail
        // here too.
        QCOMPARE(texts[0].trimmed(), QStringLiteral("Inhalt 1"));
        QCOMPARE(texts[1].trimmed(), QStringLiteral("Inhalt 2"));
        const QString details = info(pdf);
        QVERIFY2(details.contains(QRegularExpression(QStringLiteral("Title:\\s+Verzeichnisübersicht\n"))),
                 qPrintable(details));
        QVERIFY(details.contains(QRegularExpression(QStringLiteral("Author:\\s+Erika Müller\n"))));
        QVERIFY(details.contains(QRegularExpression(QStringLiteral("Producer:\\s+Qt "))));
        // Unlike the poppler tools, qpdf is optional: where it is missing the slot passes without
        // this check.
        if (!QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()) {
            QProcess check;
            check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
            QVERIFY(check.waitForFinished(30000));
            // qpdf ends with a code other than 0 for warnings as well as for errors, so 0 asks for
            // a file without either.
            QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
        }
    }

    // What is no PDF, or one whose end is broken, is refused and left as it was.
    void documentDataUpdateRefuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each row has a startxref near its end and breaks elsewhere. Here the head is missing and
        // offset 5 lands on the word "PDF"; the next row points far behind its few bytes; in the
        // last one offset 9 does hit "xref", right after the nine bytes of the first line, but no
        // trailer follows the table.
        QTest::newRow("text") << QByteArray("kein PDF\nstartxref\n5\n%%EOF\n");
        QTest::newRow("offset past the end") << QByteArray("%PDF-1.4\nxref\nstartxref\n999999\n%%EOF\n");
        QTest::newRow("table without trailer")
            << QByteArray("%PDF-1.4\nxref\n0 1\n0000000000 65535 f \nstartxref\n9\n%%EOF\n");
    }
    void documentDataUpdateRefuses()
    {
        QFETCH(QByteArray, bytes);
        const QString pdf = FDir.filePath(QStringLiteral("kaputt-update.pdf"));
        AtomicFile::Write(pdf, bytes, TWriteGuard());
        // A refusal throws, so it cannot be mistaken for the false that reports a stop.
        QVERIFY_EXCEPTION_THROWN(PdfFinish::UpdateDocumentData(pdf, Data, TWriteGuard()), EVelloxError);
        QCOMPARE(bytesOf(pdf), bytes);
        QCOMPARE(QDir(FDir.path()).entryList({QStringLiteral("kaputt-update.pdf.*")}, QDir::Files), QStringList());
    }

    void pageNumbersSetting_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: no value
        QTest::addColumn<bool>("wanted");
        // No stored value counts as wanted; the texts "false" and "0" both switch the numbers off.
        QTest::newRow("absent") << QVariant() << true;
        QTest::newRow("true") << QVariant(QStringLiteral("true")) << true;
        QTest::newRow("false") << QVariant(QStringLiteral("false")) << false;
        QTest::newRow("0") << QVariant(QStringLiteral("0")) << false;
    }
    void pageNumbersSetting()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, wanted);
        const QString name = QStringLiteral("PdfPageNumbers");
        // A failed check leaves the slot before the removal at its end, so each row sets up its
        // own state here, and "absent" really removes what may be stored.
        if (stored.isValid())
            QVERIFY(SettingsStore::Write(SettingsStore::Store::Vellox, name, stored));
        else
            SettingsStore::Remove(SettingsStore::Store::Vellox, name);
        QCOMPARE(PdfFinish::PageNumbersWanted(), wanted);
        const QString pdf = FDir.filePath(QStringLiteral("einstellung.pdf"));
        QVERIFY(writePdf(pdf, {QSizeF(595, 842)}));
        // No flag is passed here: the call has to look up the setting itself, so the row covers
        // its effect on the page as well as the query above.
        ReportPdf::Finish(pdf, Data, TWriteGuard());
        QCOMPARE(PdfSupport::PageTexts(pdf).join(QString()).contains(QStringLiteral("Seite 1 von 1")), wanted);
        SettingsStore::Remove(SettingsStore::Store::Vellox, name);
    }

    void refusesWhatIsNoPdf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Four megabytes (4 << 20 is 4,194,304 bytes) from a fixed seed, so that a search for PDF
        // structure runs through a long input, the same one each time.
        QByteArray noise(4 << 20, '\0');
        QRandomGenerator random(3);
        for (char& c : noise)
            c = char(random.generate());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("kein PDF, nur Text\n");
        QTest::newRow("4 MB of noise") << noise;
        // Starts and ends like a PDF but holds no object, so a look at the two ends alone would
        // not be enough to refuse it.
        QTest::newRow("head without body") << QByteArray("%PDF-1.4\n%%EOF\n");
    }
    void refusesWhatIsNoPdf()
    {
        QFETCH(QByteArray, bytes);
        const QString pdf = FDir.filePath(QStringLiteral("kaputt.pdf"));
        AtomicFile::Write(pdf, bytes, TWriteGuard());
        QVERIFY_EXCEPTION_THROWN(PdfFinish::Finish(pdf, Data, true, TWriteGuard()), EVelloxError);
        QCOMPARE(bytesOf(pdf), bytes);
        QCOMPARE(QDir(FDir.path()).entryList({QStringLiteral("kaputt.pdf.*")}, QDir::Files), QStringList());
    }

    // On a full disk and in a read-only folder the converted file stays as it was, with nothing
    // beside it.
    void failedWriteChangesNothing_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("full disk") << false;
        QTest::newRow("read-only folder") << true;
    }
    void failedWriteChangesNothing()
    {
        QFETCH(bool, readOnly);
        // A picture that does not compress: a disk half as large again as the file holds no copy.
        const QString made = FDir.filePath(QStringLiteral("gross.pdf"));
        QVERIFY(writePdf(made, {QSizeF(595, 842), QSizeF(595, 842)}, true));
        const QByteArray before = bytesOf(made);
        // Example: a file of 300,000 bytes gets a disk of 439k, or 449,536 bytes. The file itself
        // fits, but the remaining 149,536 bytes are too few for a second copy.
        TSmallDisk disk(QString::number(before.size() * 3 / 2 / 1024) + QLatin1Char('k'));
        if (!disk.Mounted())
            QSKIP("needs root to mount a small tmpfs");
        const QString pdf = disk.FilePath(QStringLiteral("bericht.pdf"));
        // The copy has to come before the remount, after which nothing can be created in the
        // folder.
        QVERIFY(QFile::copy(made, pdf));
        if (readOnly)
            QVERIFY(disk.RemountReadOnly());
        QVERIFY_EXCEPTION_THROWN(PdfFinish::Finish(pdf, Data, true, TWriteGuard()), EWriteError);
        QCOMPARE(bytesOf(pdf), before);
        // The update adds little, and the full disk still has room for that much. Its failure
        // there shows that it writes a whole new file instead of appending to the existing one.
        QVERIFY_EXCEPTION_THROWN(PdfFinish::UpdateDocumentData(pdf, Data, TWriteGuard()), EWriteError);
        QCOMPARE(bytesOf(pdf), before);
        // The disk was mounted for this row, so its folder can be listed without a filter:
        // anything besides the report is a leftover.
        QCOMPARE(QDir(QFileInfo(pdf).path()).entryList(QDir::Files), QStringList{QStringLiteral("bericht.pdf")});
    }

    void htmlTitle_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        // clang-format off
        QTest::newRow("UTF-8, entities") << QByteArray("<html><head><meta http-equiv=\"content-type\" content=\"text/html; "
                                                       "charset=UTF-8\" />\n<title>Müller &amp; Söhne &lt;Nord&gt;</title>")
                                         << "Müller & Söhne <Nord>";
        // 0xFC is the letter ü in this encoding. The literal is split after it because the "b"
        // that follows would otherwise be read as another hex digit. The tag in capitals has to be
        // found as well.
        QTest::newRow("Windows-1252 of earlier versions")
            << QByteArray("<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=ISO-8859-1\" />"
                          "<TITLE>Verzeichnis\xfc"
                          "bersicht</TITLE>")
            << "Verzeichnisübersicht";
        QTest::newRow("no title") << QByteArray("<html><body>Text</body></html>") << "";
        // 70,000 blanks push the title beyond the first 65,536 bytes, where it no longer counts.
        QTest::newRow("title after 64 KB") << QByteArray(70000, ' ') + "<title>zu weit</title>" << "";
        // clang-format on
        QByteArray binary(100000, '\0');
        QRandomGenerator random(5);
        for (char& c : binary)
            c = char(random.bounded(0, 60)); // no "<" (60): no element at all
        QTest::newRow("binary") << binary << "";
    }
    void htmlTitle()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        const QString html = FDir.filePath(QStringLiteral("bericht.html"));
        AtomicFile::Write(html, bytes, TWriteGuard());
        QCOMPARE(ReportPdf::HtmlTitle(html).isEmpty(), title.isEmpty());
        if (!title.isEmpty())
            QCOMPARE(ReportPdf::HtmlTitle(html), title);
        // A missing file gives an empty title and no exception.
        QCOMPARE(ReportPdf::HtmlTitle(FDir.filePath(QStringLiteral("fehlt.html"))), QString());
    }
};

// Painting text needs the fonts of a GUI application object, which this macro creates before it
// runs the slots.
QTEST_MAIN(TestPdfFinish)
#include "test_pdffinish.moc"
