#include "pdf_support.h"
#include "reports_support.h"

#include "pdf/HtmlToPDF.h"
#include "reports/ReportRun.h"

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
    QString convert(TSheduleType side)
    {
        return convert(RecordOptions(*FFolder, side, {boxGeneralForm, boxOverview, boxShedules, boxShedulesWithContact}));
    }

    QString convert(const TReportRunOptions& options)
    {
        TReportRun run(options);
        const std::optional<TReportDocument> doc = run.Build();
        if (!doc)
            return QString();
        const QString html = ReportOutput::HtmlFileName(options.Folder, Clock::Now());
        ReportOutput::Save(*doc, html, TWriteGuard());
        const QString pdf = ReportOutput::PdfFileName(html);
        THtmlToPDF converter;
        converter.pdfZoomFactor = 120;
        QStringList problems;
        converter.OnError = [&problems](IWkConverter*, const QString& m) { problems << m; };
        if (!converter.Execute(html, pdf) || !problems.isEmpty())
            return QString();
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
            // Headings are upper-cased by the style sheet.
            if (pages[i].contains(text, Qt::CaseInsensitive))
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
        for (const char* tool : {"pdfinfo", "pdftotext", "pdfimages"}) {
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
        QVERIFY(texts.last().contains(QStringLiteral("Erstellt mit DS-GVO - Vellox Verarbeitungverzeichnis 1.3.0.131")));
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
        QCOMPARE(pageOf(texts, QStringLiteral("Bewertete Risiken")), rows.first().simplified().section(' ', 0, 0).toInt());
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
        const QStringList starts{"Anhang technischer und", "Evaluierungsverzeichnis", "Profilingverzeichnis",
                                 "Scoringverzeichnis",     "Risikoverzeichnis",       "Softwareverzeichnis",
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
};

QTEST_MAIN(TestReportPdf)
#include "test_reportpdf.moc"
