#include "pdf_support.h"
#include "reports_support.h"

#include "audit/ChangeReport.h"
#include "pdf/HtmlToPDF.h"
#include "pdf/PdfFinish.h"
#include "reports/ReportPdf.h"
#include "reports/ReportRun.h"
#include "reports/ReportSections.h"
#include "storage/DataFolder.h"
#include "storage/StoreContext.h"

#include <QApplication>
#include <QtTest>

using namespace ReportsSupport;

// The complete record of the fixture client through the real conversion library, read back with
// the poppler tools.
class TestReportPdf : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataFolderFixture> FFolder;

    // Builds, saves and converts the record of a side as the dialog does; returns the PDF.
    QString convert(TSheduleType side, int zoom = 120)
    {
        return convert(
            RecordOptions(*FFolder, side, {boxGeneralForm, boxOverview, boxShedules, boxShedulesWithContact}), zoom);
    }

    QString convert(const TReportRunOptions& options, int zoom = 120, bool landscape = false)
    {
        TReportRun run(options);
        const std::optional<TReportDocument> doc = run.Build();
        if (!doc)
            return QString();
        const QString html = ReportOutput::HtmlFileName(options.Folder, Clock::Now());
        ReportOutput::Save(*doc, html, TWriteGuard());
        const QString pdf = ReportOutput::PdfFileName(html);
        THtmlToPDF converter;
        converter.pdfZoomFactor = zoom;
        if (landscape)
            converter.docOrientation = htpdfLandscape;
        ReportPdf::Prepare(converter);
        QStringList problems;
        converter.OnError = [&problems](IWkConverter*, const QString& m) { problems << m; };
        if (!converter.Execute(html, pdf) || !problems.isEmpty())
            return QString();
        ReportPdf::Finish(pdf,
                          ReportPdf::DocumentData(ReportSections::Title(options.Selection), TStoreContext().Author(),
                                                  options.Application, options.Version),
                          TWriteGuard());
        const QString keep = qEnvironmentVariable("VELLOX_KEEP_REPORT");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            QFile::copy(pdf, keep + QLatin1Char('/') + QFileInfo(pdf).fileName());
        }
        return pdf;
    }

    // The number of the first page whose text contains `text`, 0 when none.
    static int pageOf(const QStringList& pages, const QString& text)
    {
        for (int i = 0; i < pages.size(); ++i) {
            // Headings are upper-cased by the style sheet, and break where the print size makes them.
            if (pages[i].simplified().contains(text, Qt::CaseInsensitive))
                return i + 1;
        }
        return 0;
    }

    // The pages on which an activity sheet begins.
    static QList<int> sheetPages(const QStringList& pages)
    {
        QList<int> found;
        for (int i = 0; i < pages.size(); ++i) {
            if (pages[i].contains(QStringLiteral("lfd. Nr.")))
                found << i + 1;
        }
        return found;
    }

    // The printed size of a word, in points: its box height over that of the page number in the
    // foot, which is drawn at a known size in the same font.
    static double printedSize(const QVector<PdfSupport::TWord>& words, const QString& text)
    {
        double foot = 0;
        double height = 0;
        for (const PdfSupport::TWord& word : words) {
            if (word.Text == QLatin1String("Seite") && foot == 0)
                foot = word.Box.height();
            if (word.Text == text && height == 0)
                height = word.Box.height();
        }
        return foot > 0 ? height / foot * PdfFinish::FootFontSize : 0;
    }

    static QStringList pages(const QString& pdf)
    {
        QStringList texts;
        const int count = PdfSupport::PageCount(pdf);
        for (int page = 1; page <= count; ++page)
            texts << PdfSupport::PageText(pdf, page);
        return texts;
    }

private slots:
    void initTestCase()
    {
        if (!THtmlToPDF::IsInstalled())
            QSKIP("the conversion library is not installed");
        for (const char* tool : {"pdfinfo", "pdftotext", "pdfimages", "pdffonts"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("the poppler tools are not installed");
        }
    }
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

    void responsiblePartysRecord()
    {
        const QString pdf = convert(shtResp);
        QVERIFY(!pdf.isEmpty());
        const QStringList texts = pages(pdf);
        // Cover sheet alone on page 1, the overview from page 2, each sheet on a page of its own.
        QVERIFY(texts.size() >= 4);
        QCOMPARE(pageOf(texts, QStringLiteral("Vorblatt")), 1);
        QCOMPARE(pageOf(texts, QStringLiteral("Verarbeitungsverzeichnis Verantwortlicher")), 2);
        const QList<int> sheets = sheetPages(texts);
        QCOMPARE(sheets.size(), 2);
        QVERIFY(sheets.first() > 2);
        QVERIFY(texts[sheets.first() - 1].contains(QStringLiteral("Lohnabrechnung")));
        QVERIFY(texts[sheets.last() - 1].contains(QStringLiteral("Newsletter <script>alert(1)</script> & Co")));
        QVERIFY(
            texts.last().contains(QStringLiteral("Erstellt mit DS-GVO - Vellox Verarbeitungverzeichnis 1.3.0.131")));
        QVERIFY(texts.last().contains(QStringLiteral("Unterschrift")));
        // Umlauts and the euro sign as typed, escaped markup shown as text.
        const QString all = texts.join(QString());
        QVERIFY(all.contains(QStringLiteral("Müller & Söhne GmbH")));
        QVERIFY(all.contains(QStringLiteral("Hauptstraße 1")));
        QVERIFY(all.contains(QStringLiteral("Vertragsstrafe 5.000 €")));
        QVERIFY(all.contains(QStringLiteral("Müller & Söhne <Nord>")));
        QVERIFY(all.contains(QStringLiteral("Frau Dr. Erika Muster")));
        // The risk picture of activity 1 is embedded; activity 4 has none.
        const QString images = PdfSupport::Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        const QStringList rows = images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(pageOf(texts, QStringLiteral("Bewertete Risiken")),
                 rows.first().simplified().section(' ', 0, 0).toInt());
    }

    void processorsRecord()
    {
        const QString pdf = convert(shtPC);
        QVERIFY(!pdf.isEmpty());
        const QStringList texts = pages(pdf);
        QCOMPARE(pageOf(texts, QStringLiteral("Vorblatt")), 1);
        QCOMPARE(pageOf(texts, QStringLiteral("Verarbeitungsverzeichnis Auftragsverarbeiter")), 2);
        const QList<int> sheets = sheetPages(texts);
        QCOMPARE(sheets.size(), 2);
        QVERIFY(sheets.first() > 2);
        QVERIFY(texts[sheets.first() - 1].contains(QStringLiteral("Lohnbuchhaltung für Kunden")));
        QVERIFY(texts.last().contains(QStringLiteral("Auftragsverarbeiter")));
        QVERIFY(PdfSupport::Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                    .mid(2)
                    .isEmpty());
    }

    // Every register of the register client on the responsible party's page: each begins on a
    // page of its own, the software register takes three, the attachments keep their text.
    void registers()
    {
        FFolder.reset();
        FFolder = MakeRegisterClient();
        TReportRunOptions options = RecordOptions(*FFolder, shtResp,
                                                  {boxTOMs, boxEvaluate, boxProfiling, boxScoring, boxRisks,
                                                   boxSoftware, boxDepartments, boxSubcontractors});
        options.Folder = RegisterClient(*FFolder);
        const QString pdf = convert(options);
        QVERIFY(!pdf.isEmpty());
        const QStringList texts = pages(pdf);
        const QStringList starts{"Anhang technischer und", "Evaluierungsverzeichnis",
                                 "Profilingverzeichnis",   "Scoringverzeichnis",
                                 "Risikoverzeichnis",      "Softwareverzeichnis",
                                 "Abteilungsverzeichnis",  "Verzeichnis der Subunternehmer"};
        int previous = 0;
        for (const QString& start : starts) {
            const int page = pageOf(texts, start);
            QVERIFY2(page > previous, qPrintable(start));
            previous = page;
        }
        // The two cross tables follow the register's first page, each on a page of its own.
        const int software = pageOf(texts, QStringLiteral("Softwareverzeichnis"));
        QVERIFY(texts.value(software).contains(QStringLiteral("A) DATENKATEGORIE NACH SOFTWARE")));
        QVERIFY(texts.value(software + 1).contains(QStringLiteral("B) SOFTWARE NACH DATENKATEGORIE")));
        QVERIFY(pageOf(texts, QStringLiteral("Abteilungsverzeichnis")) > software + 2);
        const QString all = texts.join(QString());
        QVERIFY(all.contains(QStringLiteral("ANLAGE VA DATENSICHERUNG")));
        QVERIFY(all.contains(QStringLiteral("Bänder <täglich> & extern")));
        QVERIFY(!all.contains(QStringLiteral("Notiz wird nie gedruckt")));
        QVERIFY(all.contains(QStringLiteral("Gelöscht")));
        QVERIFY(all.contains(QStringLiteral("Personalakte <intern> & Co")));
        QVERIFY(all.contains(QStringLiteral("Forschung & Entwicklung <F&E>")));
    }

    // Every page says where it stands in its foot; the document data name the record and its maker.
    void pageNumbersAndDocumentData()
    {
        const QString pdf = convert(shtResp);
        QVERIFY(!pdf.isEmpty());
        const QStringList texts = PdfSupport::PageTexts(pdf);
        QCOMPARE(texts.size(), PdfSupport::PageCount(pdf));
        for (int page = 1; page <= texts.size(); ++page) {
            QVERIFY2(texts[page - 1].contains(PdfFinish::PageNumberText(page, texts.size())),
                     qPrintable(QString::number(page)));
        }
        const QString info = PdfSupport::Run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("(^|\\n)Title:\\s+Verarbeitungsverzeichnis\\n"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("\\nAuthor:\\s+")
                                                  + QRegularExpression::escape(TStoreContext().Author())
                                                  + QStringLiteral("\\n"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("DS-GVO - Vellox Verarbeitungverzeichnis 1.3.0.131")), qPrintable(info));
        // Text, foot and signature lines in one sans-serif face.
        const QStringList fonts =
            PdfSupport::Run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString& font : fonts)
            QVERIFY2(font.startsWith(QLatin1String("LiberationSans")) || font.startsWith(QLatin1String("Arial")),
                     qPrintable(font));
    }

    void zoomSetsPrintSize_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<double>("smallest");
        QTest::addColumn<double>("largest");
        // 12px at 96 dpi are 9pt, times the zoom.
        QTest::newRow("100") << 100 << 8.5 << 9.5;
        QTest::newRow("120") << 120 << 10.0 << 11.0;
        QTest::newRow("200") << 200 << 17.0 << 19.0;
    }
    void zoomSetsPrintSize()
    {
        QFETCH(int, zoom);
        QFETCH(double, smallest);
        QFETCH(double, largest);
        const QString pdf = convert(shtResp, zoom);
        QVERIFY(!pdf.isEmpty());
        const QVector<PdfSupport::TWord> words = PdfSupport::Words(pdf);
        // Body text of a sheet ("Löhne und Gehälter").
        const double size = printedSize(words, QStringLiteral("Gehälter"));
        QVERIFY2(size >= smallest && size <= largest, qPrintable(QString::number(size)));
        // The page box fills the 17cm between the margins: the date band's second half begins in
        // the middle, and no word reaches into a margin.
        const double left = 2 / 2.54 * 72;
        const double right = 595 - left;
        bool secondHalf = false;
        for (const PdfSupport::TWord& word : words) {
            QVERIFY2(word.Box.left() >= left - 0.5 && word.Box.right() <= right + 0.5, qPrintable(word.Text));
            // "Datum der letzten Änderung" (printed as 13cm wide, it began at 236pt).
            if (word.Text == QLatin1String("Datum") && word.Box.left() > 200)
                secondHalf = secondHalf || (word.Box.left() > 280 && word.Box.left() < 305);
        }
        QVERIFY(secondHalf);
    }

    // Fifty activities of every length: field rows, tables and the footnote meet the page ends at
    // many places, and still no page holds nothing but (a line of) the footnote.
    void fiftyActivitiesKeepTheirFootnotes()
    {
        TReportRunOptions options = RecordOptions(*FFolder, shtResp, {boxShedules});
        options.Folder = WriteGeneratedClient(*FFolder, 50);
        const QString pdf = convert(options);
        QVERIFY(!pdf.isEmpty());
        const QString footnote = QStringLiteral(
            "1 Bei fehlenden Nummern handelt es sich um gelöschte Verarbeitungstätigkeiten, die nicht mehr "
            "vorgenommen werden und deshalb nicht Bestandteil des Verzeichnisses sind.");
        const QVector<PdfSupport::TWord> words = PdfSupport::Words(pdf);
        const int count = PdfSupport::PageCount(pdf);
        QVERIFY(count > 50);
        QVector<QStringList> bodies(count);
        for (const PdfSupport::TWord& word : words) {
            // Above the foot, which sits in the bottom margin.
            if (word.Box.bottom() < 842 - 45)
                bodies[word.Page - 1] << word.Text;
        }
        int footnotes = 0;
        for (int page = 1; page <= count; ++page) {
            const QString body = bodies[page - 1].join(QLatin1Char(' '));
            QVERIFY2(!body.isEmpty(), qPrintable(QStringLiteral("page %1 is empty").arg(page)));
            QVERIFY2(!footnote.contains(body), qPrintable(QStringLiteral("page %1: %2").arg(page).arg(body)));
            footnotes += body.count(QStringLiteral("Bestandteil des Verzeichnisses sind."));
        }
        QCOMPARE(footnotes, 50);
    }

    // The cover sheet, all four of its bands, on the first page upright and across (the signature
    // of a record of the cover alone may follow on the next).
    void coverOnOnePage_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("upright") << false;
        QTest::newRow("across") << true;
    }
    void coverOnOnePage()
    {
        QFETCH(bool, landscape);
        const QString pdf = convert(RecordOptions(*FFolder, shtResp, {boxGeneralForm}), 120, landscape);
        QVERIFY(!pdf.isEmpty());
        const QString first = pages(pdf).value(0);
        QVERIFY2(first.contains(QStringLiteral("VORBLATT")) && first.contains(QStringLiteral("DATENSCHUTZBEAUFTRAGTER"))
                     && first.contains(QStringLiteral("Beispielweg 2")),
                 qPrintable(first));
    }

    // The narrow number column of the audit's tables keeps "10" and "11" on one line; the print
    // form lets other cells break long words.
    void numbersStayWhole()
    {
        const TClientFolder client = WriteGeneratedClient(*FFolder, 1);
        ChangeReport::TChanges changes;
        changes.From = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        changes.To = QDateTime(QDate(2026, 3, 31), QTime(23, 59));
        for (int n = 1; n <= 12; ++n) {
            changes.Added.append({n,
                                  QStringLiteral("Verarbeitungstätigkeit mit einem längeren Namen ") + QChar('A' + n),
                                  {1, QDateTime(QDate(2026, 2, n), QTime(9, 0)), QStringLiteral("Erika Muster")},
                                  QDateTime(),
                                  QString()});
        }
        const QString html = ReportOutput::HtmlFileName(client, Clock::Now());
        ReportOutput::Save(ChangeReport::Document(changes, Clock::Now(), false, QStringLiteral("Vellox"),
                                                  QStringLiteral("1")),
                           html, TWriteGuard());
        const QString pdf = ReportOutput::PdfFileName(html);
        THtmlToPDF converter;
        converter.pdfZoomFactor = 120;
        ReportPdf::Prepare(converter);
        QVERIFY(converter.Execute(html, pdf));
        QStringList numbers;
        for (const PdfSupport::TWord& word : PdfSupport::Words(pdf)) {
            if (word.Text == QLatin1String("10") || word.Text == QLatin1String("11")
                || word.Text == QLatin1String("12"))
                numbers << word.Text;
        }
        QVERIFY2(numbers.contains(QStringLiteral("10")) && numbers.contains(QStringLiteral("12")),
                 qPrintable(numbers.join(' ')));
    }
};

QTEST_MAIN(TestReportPdf)
#include "test_reportpdf.moc"
