// The export of the record and the activity tables: what Word, OpenDocument, spreadsheet and CSV
// files hold as their peers read them (python-docx, openpyxl, python's csv, LibreOffice), and
// how the files are written (the report folder, a full disk, a read-only folder, a killed
// process, values no cell or XML can hold).
#include "export_support.h"

#include "export/ActivityTable.h"
#include "export/PackagePictures.h"
#include "export/RecordExport.h"
#include "export/SpreadsheetWriter.h"
#include "platform/Clock.h"
#include "reports/ReportContext.h"
#include "storage/AtomicFile.h"
#include "storage/Errors.h"
#include "support/Tmpfs.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ExportSupport;

namespace {

// Copies a client folder to another file system, such as the small tmpfs disks below. The relative
// path of each entry is kept, and a folder is reported before what it holds, so the target folder
// exists when its files are copied.
void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QDir().mkpath(to);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(source, target);
    }
}

// Hidden and System make temporary files, dangling links and special files visible too. The tests
// use this to show that nothing lies beside the finished export; a folder that does not exist
// gives an empty list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A value that is no array gives an empty list, and an item that is no string an empty text, so an
// incomplete dump shows up as a failed comparison and not as a crash.
QStringList strings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list << item.toString();
    return list;
}

// Each heading is a pair of style and text. An empty style accepts every heading, otherwise the
// style must match exactly.
QStringList headingTexts(const QJsonObject& dump, const QString& style)
{
    QStringList texts;
    for (const QJsonValue& heading : dump.value(QStringLiteral("headings")).toArray()) {
        if (style.isEmpty() || heading.toArray().at(0).toString() == style)
            texts << heading.toArray().at(1).toString();
    }
    return texts;
}

// The record's sheets among the top-level tables: those that begin with the title band.
int sheetTables(const QJsonObject& dump, const QString& kind)
{
    int count = 0;
    for (const QJsonValue& table : dump.value(QStringLiteral("tables")).toArray()) {
        // Looks only at the first cell of the table's first row. An empty row gives an undefined
        // JSON value, whose text is empty, so such a table does not count.
        if (table.toObject().value(QStringLiteral("first")).toArray().at(0).toString() == kind)
            ++count;
    }
    return count;
}

// Turns the rows of a dump into plain texts. The rows keep the length the peer gave them, so they
// may be shorter than the header.
QVector<QStringList> rowsOf(const QJsonValue& rows)
{
    QVector<QStringList> result;
    for (const QJsonValue& row : rows.toArray()) {
        QStringList cells;
        // A cell without content arrives as null; it becomes an empty text, the same as a stored
        // empty value.
        for (const QJsonValue& cell : row.toArray())
            cells << (cell.isNull() ? QString() : cell.toString());
        result << cells;
    }
    return result;
}

// A missing sheet gives an empty object. The caller needs no check of its own, as the comparison
// of the header row then fails.
QJsonObject sheetNamed(const QJsonObject& workbook, const QString& name)
{
    for (const QJsonValue& sheet : workbook.value(QStringLiteral("sheets")).toArray()) {
        if (sheet.toObject().value(QStringLiteral("name")).toString() == name)
            return sheet.toObject();
    }
    return QJsonObject();
}

// The spreadsheet's column letters of a 0-based column.
QString columnName(int column)
{
    QString name;
    // There is no digit for zero in column letters, so 1 is taken off before each division. Column
    // 25 becomes 26: 25 % 26 gives Z and 25 / 26 ends the loop. Column 26 becomes 27: 26 % 26
    // gives A, 26 / 26 leaves 1, which puts another A in front, so "AA".
    for (++column; column > 0; column = (column - 1) / 26)
        name.prepend(QChar(ushort('A' + (column - 1) % 26)));
    return name;
}

} // namespace

// init() gives each test a new copy of the same client and a fixed time. Most tests export through
// run() and compare what a peer program reads back; others call Build() or the table functions
// directly and look at the content before it is written.
class TestExport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataFolderFixture> FFolder;

    TClientFolder client() const { return Client(*FFolder); }

    // Returns the path of the written file, or an empty string if the export was stopped;
    // exceptions pass through to the test. The file name comes from the fixed clock, so two runs
    // in one format write to the same name unless the clock is moved in between.
    QString run(TSheduleType side, TExportFormat format, const QList<TReportBox>& boxes = AllSections())
    {
        TExportRun exporter(Options(client(), side, format, boxes));
        const std::optional<QString> file = exporter.Run();
        return file ? *file : QString();
    }

    // Contacts are left out unless a test asks for them, so the expected tables show empty contact
    // columns by default.
    TReportContext context(TSheduleType side, bool contacts = false)
    {
        TReportContext ctx(client(), side);
        ctx.DepartmentContacts = contacts;
        return ctx;
    }

private slots:
    void init()
    {
        // The fixed moment decides the file names: it appears in them as 2026-03-05_14-07-09.
        Clock::SetFixed(Moment);
        FFolder = MakeClient();
    }
    void cleanup()
    {
        FFolder.reset();
        Clock::SetFixed(QDateTime());
    }

    // ---- the record as a document ----

    // One Heading 1 and one table per active activity, in index order; nothing of the deleted one.
    void documentOfTheSheets_data()
    {
        // The side travels as an int through the test data and is cast back in the test, which
        // saves registering the enum as a metatype.
        QTest::addColumn<int>("side");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("responsible party") << int(shtResp)
                                           << QStringList{QStringLiteral("Verarbeitungstätigkeit 1: Lohnabrechnung"),
                                                          QStringLiteral("Verarbeitungstätigkeit 3: Newsletter & "
                                                                         "Kundenbindung")};
        QTest::newRow("processor") << int(shtPC)
                                   << QStringList{QStringLiteral("Auftragsverarbeitung 1: Lohnbuchhaltung für Kunden"),
                                                  QStringLiteral("Auftragsverarbeitung 2: Archiv")};
    }
    void documentOfTheSheets()
    {
        QFETCH(int, side);
        QFETCH(QStringList, headings);
        // With boxShedules alone the body holds nothing but the activity sheets, so headings,
        // tables and page breaks can be counted exactly. Build() only makes the document in
        // memory.
        TRecordExport exporter(Options(client(), TSheduleType(side), TExportFormat::Docx, {boxShedules}).Record);
        const std::optional<TExportDocument> doc = exporter.Build();
        QVERIFY(doc.has_value());
        QStringList found;
        int breaks = 0;
        for (const TBlock& block : doc->Body) {
            if (block.Kind == TBlock::TKind::Paragraph && block.Paragraph.Style == TParaStyle::Heading1)
                found << block.Paragraph.Runs.value(0).Text;
            breaks += block.Kind == TBlock::TKind::PageBreak ? 1 : 0;
        }
        QCOMPARE(found, headings);
        // False leaves out the tables inside a sheet: the first activity alone has three of them,
        // so counting those as well would give more than one per heading.
        QCOMPARE(ExportText::CountTables(doc->Body, false), headings.size());
        // Page breaks stand between the sheets and not after the last one: two activities give one
        // break.
        QCOMPARE(breaks, headings.size() - 1);
        // An export of this one section is titled after the section; the export of all sections
        // below carries the title "Verarbeitungsverzeichnis".
        QCOMPARE(doc->Title, QStringLiteral("Verarbeitungstätigkeiten - Export GmbH"));
    }

    // python-docx opens the Word file and finds the headings, one table per activity, the
    // texts as stored, the footer's page fields, the pictures and the properties.
    void wordFile_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("pictures");
        // The texts are picked for what can go wrong on the way into XML: angle brackets and
        // ampersands that must be escaped, a text that looks like a formula, line breaks and tabs,
        // and the euro sign.
        QTest::newRow("responsible party")
            << int(shtResp) << "Verarbeitungstätigkeit"
            << QStringList{QStringLiteral("Standardvertragsklauseln, Vertragsstrafe 5.000 €"),
                           QStringLiteral("=HYPERLINK(\"x\")"),
                           QStringLiteral("Kunden <b>& Interessenten"),
                           QStringLiteral("Buchhaltung & Lohn <Süd>"),
                           QStringLiteral("Löhne und Gehälter\nmonatlich"),
                           QStringLiteral("Zweck der Verarbeitung"),
                           QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. b DS-GVO; § 70 Abs. 1 Ziffer 2 BDSG)"),
                           QStringLiteral("Anhang VA DATENSICHERUNG"),
                           QStringLiteral("Verantwortlicher\tDatum\tUnterschrift"),
                           QStringLiteral("Holding <Süd> & Partner AG"),
                           QStringLiteral("• Schlüsselregelung für alle Räume")}
            << 2;
        QTest::newRow("processor") << int(shtPC) << "Auftragsverarbeitung"
                                   << QStringList{QStringLiteral("Kunde Alpha AG\nAlphaweg 1"),
                                                  QStringLiteral("Rechenzentrum Süd AG"),
                                                  QStringLiteral("Leistung: Hosting & Betrieb"),
                                                  QStringLiteral("Subunternehmer (weitere Auftragsverarbeiter)"),
                                                  QStringLiteral("(Art. 28 Abs. 2 DS-GVO)"),
                                                  QStringLiteral("Auftragsverarbeiter\tDatum\tUnterschrift")}
                                   << 0;
    }
    void wordFile()
    {
        QFETCH(int, side);
        QFETCH(QString, kind);
        QFETCH(QStringList, texts);
        QFETCH(int, pictures);
        // Skipped where python-docx is missing, since an empty dump would otherwise look like a
        // broken file.
        if (!HasPythonModule("docx"))
            QSKIP("python3-docx is not installed");
        const QString file = run(TSheduleType(side), TExportFormat::Docx);
        QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("2026-03-05_14-07-09_report.docx"));
        QString error;
        const QJsonObject dump = Peer(QStringLiteral("docx"), file, &error);
        QVERIFY2(!dump.isEmpty(), qPrintable(error));

        const QStringList sheets = headingTexts(dump, QStringLiteral("Heading 1"));
        QCOMPARE(sheetTables(dump, kind), 2);
        // The space after the kind keeps a section heading such as "Verarbeitungstätigkeiten" out
        // of the count; only "Verarbeitungstätigkeit 1: ..." and the like match.
        QVERIFY2(sheets.filter(kind + QLatin1Char(' ')).size() == 2, qPrintable(sheets.join(QLatin1Char('|'))));
        QVERIFY(!sheets.join(QLatin1Char('|')).contains(QStringLiteral("Altes Verfahren")));
        QVERIFY(headingTexts(dump, QStringLiteral("Heading 2")).size() > 0);
        const QStringList all = strings(dump.value(QStringLiteral("texts")));
        // QStringList::contains compares whole entries, so a text that is cut, joined with its
        // neighbour or escaped twice is not found.
        for (const QString& text : texts)
            QVERIFY2(all.contains(text), qPrintable(text));
        QCOMPARE(dump.value(QStringLiteral("title")).toString(),
                 QStringLiteral("Verarbeitungsverzeichnis - Export GmbH"));
        QCOMPARE(dump.value(QStringLiteral("author")).toString(), QStringLiteral("Dr. Jürgen Schutz"));
        const QString footer = dump.value(QStringLiteral("footer")).toString();
        // The spaces around the field names matter: " NUMPAGES " does not contain " PAGE ", so
        // both fields must really be there.
        QVERIFY(footer.contains(QStringLiteral(" PAGE ")) && footer.contains(QStringLiteral(" NUMPAGES ")));
        QVERIFY(footer.contains(QStringLiteral("Seite ")) && footer.contains(QStringLiteral(" von ")));
        QCOMPARE(dump.value(QStringLiteral("pictures")).toInt(), pictures);
        QVERIFY(dump.value(QStringLiteral("pageBreaks")).toInt() >= 10);
    }

    // The recipients and the software of a sheet are tables inside its table.
    void wordSheetHoldsItsTables()
    {
        if (!HasPythonModule("docx"))
            QSKIP("python3-docx is not installed");
        const QJsonObject dump = Peer(QStringLiteral("docx"), run(shtResp, TExportFormat::Docx, {boxShedules}));
        const QJsonArray tables = dump.value(QStringLiteral("tables")).toArray();
        QCOMPARE(tables.size(), 2);
        const QJsonArray nested = tables.at(0).toObject().value(QStringLiteral("nested")).toArray();
        // The first nested table holds the internal recipients, the last one the software.
        QCOMPARE(nested.size(), 3);
        const QVector<QStringList> internal = rowsOf(nested.at(0).toObject().value(QStringLiteral("cells")));
        // The first two rows are headings, so the entries begin at index 2. An "x" marks each
        // right in its column: "Buchhaltung (R, M)" in the activity table is x, x and an empty
        // cell here.
        QCOMPARE(internal.at(2), (QStringList{"Buchhaltung", "x", "x", ""}));
        QCOMPARE(internal.at(3), (QStringList{"Personal", "x", "x", "x"}));
        const QVector<QStringList> software = rowsOf(nested.at(2).toObject().value(QStringLiteral("cells")));
        // Six columns of rights follow the name. DATEV has R, M and S, which fill the first, the
        // second and the fifth of them.
        QCOMPARE(software.at(2), (QStringList{"DATEV", "x", "x", "", "", "x", ""}));
    }

    void openDocumentFile()
    {
        const QString file = run(shtResp, TExportFormat::Odt);
        QCOMPARE(QFileInfo(file).suffix(), QStringLiteral("odt"));
        QString error;
        const QJsonObject dump = Peer(QStringLiteral("odt"), file, &error);
        QVERIFY2(!dump.isEmpty(), qPrintable(error));
        // OpenDocument wants "mimetype" as the first entry of the package and uncompressed, so
        // that the type can be read from the start of the file without unpacking it.
        QCOMPARE(dump.value(QStringLiteral("first")).toString(), QStringLiteral("mimetype"));
        QVERIFY(dump.value(QStringLiteral("firstStored")).toBool());
        QCOMPARE(dump.value(QStringLiteral("mimetype")).toString(),
                 QStringLiteral("application/vnd.oasis.opendocument.text"));
        QStringList outline;
        for (const QJsonValue& heading : dump.value(QStringLiteral("headings")).toArray()) {
            // The dump gives the outline level as text; only the top level is collected.
            if (heading.toArray().at(0).toString() == QLatin1String("1"))
                outline << heading.toArray().at(1).toString();
        }
        QVERIFY2(outline.contains(QStringLiteral("Verarbeitungstätigkeit 1: Lohnabrechnung")),
                 qPrintable(outline.join('|')));
        const QStringList texts = strings(dump.value(QStringLiteral("texts")));
        QVERIFY(texts.contains(QStringLiteral("=HYPERLINK(\"x\")")));
        QVERIFY(texts.contains(QStringLiteral("Kunden <b>& Interessenten")));
        QVERIFY(texts.contains(QStringLiteral("Standardvertragsklauseln, Vertragsstrafe 5.000 €")));
        QCOMPARE(dump.value(QStringLiteral("title")).toString(),
                 QStringLiteral("Verarbeitungsverzeichnis - Export GmbH"));
        QCOMPARE(dump.value(QStringLiteral("author")).toString(), QStringLiteral("Dr. Jürgen Schutz"));
        QCOMPARE(dump.value(QStringLiteral("pictures")).toInt(), 2);
        QVERIFY(dump.value(QStringLiteral("pageFields")).toBool());
    }

    // LibreOffice converts both files to PDF; one run of it for both, as it is slow.
    void libreOfficeConvertsBoth()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        // A profile of its own keeps this run apart from a LibreOffice that is already open under
        // the user's profile, which could otherwise take over the call, and from that user's
        // settings.
        QTemporaryDir profile;
        QTemporaryDir out;
        const QString word = run(shtResp, TExportFormat::Docx);
        // Both PDF files go to one folder and are named after the base name alone. Without the
        // extra second the .docx and the .odt would both become 2026-03-05_14-07-09_report.pdf,
        // and one would replace the other.
        Clock::SetFixed(Moment.addSecs(1));
        const QString open = run(shtPC, TExportFormat::Odt);
        QProcess process;
        process.start(soffice,
                      {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                       QStringLiteral("--outdir"), out.path(), word, open});
        QVERIFY(process.waitForFinished(240000));
        QCOMPARE(process.exitCode(), 0);
        for (const QString& source : {word, open}) {
            const QString pdf = out.filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".pdf"));
            QVERIFY2(QFileInfo(pdf).size() > 0, qPrintable(pdf + QLatin1Char(' ') + process.readAllStandardError()));
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            // waitForFinished() also returns false if the program could not be started, which is
            // the case of a missing pdftotext.
            if (!text.waitForFinished(60000))
                QSKIP("pdftotext is not installed");
            const QString content = QString::fromUtf8(text.readAllStandardOutput());
            // The page number is computed only when the document is laid out, so this text shows
            // that the page fields of the footer work and are not just present.
            QVERIFY2(content.contains(QStringLiteral("Seite 1 von")), qPrintable(content.left(400)));
            QVERIFY(content.contains(source == word ? QStringLiteral("Lohnabrechnung")
                                                    : QStringLiteral("Lohnbuchhaltung für Kunden")));
        }
    }

    // ---- the tables ----

    // openpyxl reads a sheet per side with one row per activity (the deleted one marked), every
    // cell the table's value and every value text; no formula anywhere.
    void spreadsheet()
    {
        if (!HasPythonModule("openpyxl"))
            QSKIP("python3-openpyxl is not installed");
        const QString file = run(shtResp, TExportFormat::Xlsx);
        QString error;
        const QJsonObject workbook = Peer(QStringLiteral("xlsx"), file, &error);
        QVERIFY2(!workbook.isEmpty(), qPrintable(error));
        QStringList names;
        for (const QJsonValue& sheet : workbook.value(QStringLiteral("sheets")).toArray())
            names << sheet.toObject().value(QStringLiteral("name")).toString();
        QCOMPARE(names, (QStringList{"Verantwortlicher", "Auftragsverarbeitung", "Abteilungen", "Subunternehmer",
                                     "TOM Anlagen"}));
        QCOMPARE(workbook.value(QStringLiteral("author")).toString(), QStringLiteral("Dr. Jürgen Schutz"));

        // The expected values come from the same table functions the export uses. This test
        // therefore checks the way into the file and back; the values themselves are checked in
        // activityTableHoldsTheStoredValues.
        TReportContext ctx = context(shtResp);
        const QVector<ActivityTable::TTable> tables{ActivityTable::Activities(ctx, sideResp),
                                                    ActivityTable::Activities(ctx, sideProcessor),
                                                    ActivityTable::Departments(ctx), ActivityTable::Subcontractors(ctx),
                                                    ActivityTable::Toms(client())};
        for (const ActivityTable::TTable& table : tables) {
            const QJsonObject sheet = sheetNamed(workbook, table.Name);
            const QVector<QStringList> rows = rowsOf(sheet.value(QStringLiteral("rows")));
            QCOMPARE(rows.value(0), table.Headers);
            QCOMPARE(rows.size(), table.Rows.size() + 1);
            for (int r = 0; r < table.Rows.size(); ++r) {
                QStringList expected = table.Rows[r];
                QStringList actual = rows[r + 1];
                // Empty cells at the end of a row may be missing in what the peer reads, so the
                // row is filled up to the table's width. A row that is too long is not cut and
                // fails.
                while (actual.size() < expected.size())
                    actual << QString();
                QCOMPARE(actual, expected);
            }
            QCOMPARE(sheet.value(QStringLiteral("formulas")).toInt(), 0);
            QCOMPARE(sheet.value(QStringLiteral("nonText")).toInt(), 0);
            QVERIFY(sheet.value(QStringLiteral("boldHeader")).toBool());
            // The filter reaches from the header to the last row of data. The nine columns of the
            // departments end at I, and the three activities of the responsible party end in row
            // 4, as the header takes row 1.
            QCOMPARE(sheet.value(QStringLiteral("filter")).toString(), QStringLiteral("A1:")
                                                                           + columnName(table.Headers.size() - 1)
                                                                           + QString::number(table.Rows.size() + 1));
            // The frozen pane is named by the first cell that still scrolls. The column index is
            // 0-based, so two frozen columns would give "C2", and the 2 keeps the header row in
            // place.
            QCOMPARE(sheet.value(QStringLiteral("freeze")).toString(),
                     columnName(table.FrozenColumns) + QStringLiteral("2"));
        }
    }

    // The table holds the stored values: lists one entry per line, rights as letters, the
    // ratings as stored, a deleted activity with its state.
    void activityTableHoldsTheStoredValues()
    {
        TReportContext ctx = context(shtResp);
        const ActivityTable::TTable resp = ActivityTable::Activities(ctx, sideResp);
        const QStringList& h = resp.Headers;
        // Unlike the printed record, the table lists the deleted activity too, hence three rows
        // where the document has two sheets.
        QCOMPARE(resp.Rows.size(), 3);
        const QStringList& first = resp.Rows[0];
        // Finds a cell by the header's text, so the checks do not depend on the order of the
        // columns. The header is read as UTF-8 because of the umlauts; an unknown one gives index
        // -1 and with it an empty text.
        const auto cell = [&h](const QStringList& row, const char* header) {
            return row.value(h.indexOf(QString::fromUtf8(header)));
        };
        QCOMPARE(cell(first, "Nr."), QStringLiteral("1"));
        QCOMPARE(cell(first, "Status"), QStringLiteral("Aktiv"));
        QCOMPARE(cell(first, "Datum der Einführung"), QStringLiteral("15.01.2026"));
        QCOMPARE(cell(first, "Fachabteilungen"), QStringLiteral("Personalabteilung\nBuchhaltung & Lohn <Süd>"));
        QCOMPARE(cell(first, "Ansprechpartner"), QString());
        QCOMPARE(cell(first, "Zweck der Verarbeitung"), QStringLiteral("Löhne und Gehälter\nmonatlich"));
        QCOMPARE(cell(first, "Profiling"), QStringLiteral("Ja"));
        QCOMPARE(cell(first, "Interne Empfänger"), QStringLiteral("Buchhaltung (R, M)\nPersonal (R, M, D)"));
        QCOMPARE(cell(first, "Externe Empfänger"), QStringLiteral("Steuerberater (R)"));
        QCOMPARE(cell(first, "Software"), QStringLiteral("DATEV (R, M, S)\nExcel (R, M, D, S)"));
        QCOMPARE(cell(first, "Garantien"), QStringLiteral("Standardvertragsklauseln, Vertragsstrafe 5.000 €"));
        QCOMPARE(cell(first, "Art. 49 Abs. 1 Unterabsatz 2"), QStringLiteral("Ja"));
        QCOMPARE(cell(first, "Risiko"), QStringLiteral("Risiko"));
        QCOMPARE(cell(first, "Risikostufe"), QStringLiteral("2"));
        QCOMPARE(cell(first, "A Diskriminierung: Schadensschwere"), QStringLiteral("90"));
        QCOMPARE(cell(first, "A Diskriminierung: Eintrittswahrscheinlichkeit"), QStringLiteral("60"));
        QCOMPARE(cell(first, "L Schädigung sonstiger legitimer Interessen: Schadensschwere"), QStringLiteral("50"));
        QCOMPARE(resp.Rows[1].mid(0, 3), (QStringList{"2", "Gelöscht", "Altes Verfahren"}));
        // The table keeps the text exactly as stored. The apostrophe in front of such a value is
        // added only when a CSV file is written, so it must not appear here.
        QCOMPARE(cell(resp.Rows[2], "Verfahren"), QStringLiteral("=HYPERLINK(\"x\")"));
        QCOMPARE(cell(resp.Rows[2], "Betroffene Personen"), QStringLiteral("Kunden <b>& Interessenten"));
        QCOMPARE(cell(resp.Rows[2], "Löschfristen"), QStringLiteral("=HYPERLINK(\"x\")\n- nach Abmeldung"));
        QCOMPARE(cell(resp.Rows[2], "Risiko"), QStringLiteral("Hohes Risiko"));
        // A row with a value too few or too many would move everything after it under the wrong
        // header.
        for (const QStringList& row : resp.Rows)
            QCOMPARE(row.size(), h.size());

        const ActivityTable::TTable pc = ActivityTable::Activities(ctx, sideProcessor);
        QCOMPARE(pc.Rows.size(), 2);
        QCOMPARE(pc.Rows[0].value(pc.Headers.indexOf(QStringLiteral("Subunternehmer"))),
                 QStringLiteral("Rechenzentrum Süd AG\nAktenvernichtung Nord GmbH"));
        QCOMPARE(pc.Rows[0].value(pc.Headers.indexOf(QStringLiteral("Auftraggeber"))),
                 QStringLiteral("Kunde Alpha AG\nAlphaweg 1"));

        // Contact persons only when they are exported.
        TReportContext withContacts = context(shtResp, true);
        const ActivityTable::TTable named = ActivityTable::Activities(withContacts, sideResp);
        QCOMPARE(cell(named.Rows[0], "Ansprechpartner"), QStringLiteral("Frau Dr. Erika Muster\nHerr Max Mustermann"));
        // Without contacts the columns stay and only their cells are emptied: salutation, title,
        // names and mail address are gone, while the number, the department and the two telephone
        // numbers remain at their places.
        QCOMPARE(ActivityTable::Departments(ctx).Rows[0],
                 (QStringList{"1", "Personalabteilung", "", "", "", "", "089 123", "089 124", ""}));
        QCOMPARE(ActivityTable::Departments(withContacts).Rows[0],
                 (QStringList{"1", "Personalabteilung", "Frau", "Dr.", "Erika", "Muster", "089 123", "089 124",
                              "erika.muster@example.org"}));
    }

    // python's csv reads the CSV file back to the same table; the file is what a German
    // spreadsheet opens directly.
    void csvFile()
    {
        const QString file = run(shtResp, TExportFormat::Csv);
        QCOMPARE(QFileInfo(file).suffix(), QStringLiteral("csv"));
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // The UTF-8 byte order mark at the start tells spreadsheet programs the encoding; without
        // it umlauts are often read in the wrong one.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.contains("\r\n"));
        // One line end for the header and one for each of the three activities. Line breaks inside
        // a cell are written as a bare line feed and so do not count.
        QCOMPARE(bytes.count("\r\n"), 4);
        // The apostrophe stands inside the quotes: the value is guarded first, and then quoted
        // with its own quotation marks doubled.
        QVERIFY(bytes.contains(";\"'=HYPERLINK(\"\"x\"\")\";"));

        QString error;
        const QJsonObject dump = Peer(QStringLiteral("csv"), file, &error);
        QVERIFY2(!dump.isEmpty(), qPrintable(error));
        const QVector<QStringList> rows = rowsOf(dump.value(QStringLiteral("rows")));
        TReportContext ctx = context(shtResp);
        const ActivityTable::TTable table = ActivityTable::Activities(ctx, sideResp);
        QCOMPARE(rows.size(), table.Rows.size() + 1);
        QCOMPARE(rows[0], table.Headers);
        for (int r = 0; r < table.Rows.size(); ++r) {
            QStringList expected;
            // The file holds the guarded values and not the raw ones, so the expected cells take
            // the same step through CsvValue. Quoting needs no counterpart here, as the peer has
            // already undone it.
            for (const QString& value : table.Rows[r])
                expected << SpreadsheetWriter::CsvValue(value);
            QCOMPARE(rows[r + 1], expected);
        }
        const int method = table.Headers.indexOf(QStringLiteral("Verfahren"));
        // Row 0 is the header, so rows[3] is the third activity, which is Rows[2] of the table.
        // Its cells cover three different first characters: an equals sign, an at sign and a plus.
        QCOMPARE(rows[3][method], QStringLiteral("'=HYPERLINK(\"x\")"));
        QCOMPARE(rows[3][table.Headers.indexOf(QStringLiteral("Software"))], QStringLiteral("'@Mailer (R, M, D, C)"));
        QCOMPARE(rows[3][table.Headers.indexOf(QStringLiteral("Externe Empfänger"))],
                 QStringLiteral("'+49 Callcenter (R)"));
    }

    void csvQuoting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("plain") << "Kunden" << QByteArray("Kunden");
        QTest::newRow("empty") << "" << QByteArray("");
        QTest::newRow("separator") << "a;b" << QByteArray("\"a;b\"");
        QTest::newRow("quote") << "sagt \"ja\"" << QByteArray("\"sagt \"\"ja\"\"\"");
        QTest::newRow("line feed") << "zwei\nZeilen" << QByteArray("\"zwei\nZeilen\"");
        // From here on the first character decides. Equals, plus, minus, at, tab and carriage
        // return can make a spreadsheet take the text for a formula, so an apostrophe goes in
        // front.
        QTest::newRow("formula") << "=1+1" << QByteArray("'=1+1");
        QTest::newRow("plus") << "+49 30" << QByteArray("'+49 30");
        QTest::newRow("minus") << "-5" << QByteArray("'-5");
        QTest::newRow("at") << "@SUMME(A1)" << QByteArray("'@SUMME(A1)");
        QTest::newRow("tab") << "\tx" << QByteArray("'\tx");
        // Both rules apply at once: the carriage return at the start needs the apostrophe, and
        // being a line break it needs the quotes. The tab above needs only the apostrophe.
        QTest::newRow("carriage return") << "\rx" << QByteArray("\"'\rx\"");
        QTest::newRow("umlaut and euro") << "Größe 5 €" << QByteArray("Größe 5 €");
        // Only the first character matters; an equals sign further inside changes nothing.
        QTest::newRow("formula inside") << "a=b" << QByteArray("a=b");
    }
    void csvQuoting()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, field);
        ActivityTable::TTable table;
        table.Headers = QStringList{QStringLiteral("A"), QStringLiteral("B")};
        // The second column makes sure that a separator follows the tested field, so an empty
        // value still gives a well-formed line, ";x".
        table.Rows << QStringList{value, QStringLiteral("x")};
        // The literal is split after the byte order mark because a hex escape takes in every hex
        // digit that follows: "\xBFA" would be read as one escape and not as the last byte and the
        // letter A.
        QCOMPARE(SpreadsheetWriter::Csv(table), QByteArray("\xEF\xBB\xBF"
                                                           "A;B\r\n")
                                                    + field + ";x\r\n");
    }

    // ---- writing ----

    void reportFolderIsMadeAndAnOlderFileReplaced()
    {
        // Removes the folder so that the export has to make it itself.
        QDir(client().ReportsFolder()).removeRecursively();
        const QString file = run(shtResp, TExportFormat::Csv);
        QCOMPARE(file, client().ReportsFolder() + QStringLiteral("/2026-03-05_14-07-09_report.csv"));
        // Leaves the owner no right to write, so an export that simply opened the old file for
        // writing would be refused, unless it runs as root.
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
        // A second export in the same second replaces the first one, also a read-only one.
        QCOMPARE(run(shtPC, TExportFormat::Csv), file);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The name is the same for both sides, so only the content tells that the second export is
        // the one in place.
        QVERIFY(written.readAll().contains("Lohnbuchhaltung"));
        QCOMPARE(entries(client().ReportsFolder()), QStringList{QFileInfo(file).fileName()});
    }

    void stoppedExportWritesNothing_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("Word") << int(TExportFormat::Docx);
        QTest::newRow("spreadsheet") << int(TExportFormat::Xlsx);
        QTest::newRow("CSV") << int(TExportFormat::Csv);
    }
    void stoppedExportWritesNothing()
    {
        QFETCH(int, format);
        // The stop is asked for only after the first progress step, so it falls into work that has
        // begun. The result must be empty, and not even the report folder may have been made.
        TExportRun exporter(Options(client(), shtResp, TExportFormat(format), AllSections()));
        int steps = 0;
        exporter.OnProgress = [&steps](int) { ++steps; };
        exporter.StopRequested = [&steps] { return steps >= 1; };
        QVERIFY(!exporter.Run().has_value());
        QVERIFY(!QFileInfo::exists(client().ReportsFolder()));
    }

    // A full disk: the export fails with the writer's message, nothing of it is left, and the
    // older export of the same name stays as it was.
    void fullDisk_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("Word") << int(TExportFormat::Docx);
        QTest::newRow("OpenDocument") << int(TExportFormat::Odt);
        QTest::newRow("spreadsheet") << int(TExportFormat::Xlsx);
        QTest::newRow("CSV") << int(TExportFormat::Csv);
    }
    void fullDisk()
    {
        QFETCH(int, format);
        // Small enough to be filled quickly, yet large enough for the copied client and the older
        // export.
        TTmpfs disk(QStringLiteral("size=2m"));
        if (!disk.Mounted())
            QSKIP("mounting a tmpfs needs root");
        const QString folder = disk.Path() + QStringLiteral("/") + ClientName;
        copyTree(client().Path(), folder);
        const TClientFolder small = TClientFolder::AtPath(folder, false);
        // The run will choose the same name, as the clock stands at Moment. The older file is put
        // there before the disk is filled, since afterwards there would be no room for its three
        // bytes.
        const QString target = ExportOutput::FileName(small, Moment, TExportFormat(format));
        QVERIFY(QDir().mkpath(small.ReportsFolder()));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("alt") == 3);
        old.close();
        QVERIFY(fillUpTo(disk.Path(), 0));
        TExportRun exporter(Options(small, shtResp, TExportFormat(format), AllSections()));
        QVERIFY_EXCEPTION_THROWN(exporter.Run(), EWriteError);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("alt"));
        // Only the older export may remain; a temporary file of the failed write would appear in
        // this list.
        QCOMPARE(entries(small.ReportsFolder()), QStringList{QFileInfo(target).fileName()});
    }

    void readOnlyFolder()
    {
        TTmpfs disk(QStringLiteral("size=4m"));
        if (!disk.Mounted())
            QSKIP("mounting a tmpfs needs root");
        const QString folder = disk.Path() + QStringLiteral("/") + ClientName;
        copyTree(client().Path(), folder);
        const TClientFolder readOnly = TClientFolder::AtPath(folder, false);
        // The folder must exist before the disk becomes read-only. The failure then comes from
        // writing the report and not from making its folder.
        QVERIFY(QDir().mkpath(readOnly.ReportsFolder()));
        QVERIFY(disk.RemountReadOnly());
        TExportRun exporter(Options(readOnly, shtResp, TExportFormat::Docx, AllSections()));
        // Caught by hand and not with the macro, because the message has to be read: it must name
        // the write protection as the cause.
        try {
            exporter.Run();
            QFAIL("written into a read-only folder");
        } catch (const EFileError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("schreibgeschützt")), qPrintable(e.Message()));
        }
        QCOMPARE(entries(readOnly.ReportsFolder()), QStringList());
    }

    // kill -9 in the middle of exports: every file there is a whole one, and what the killed
    // writes left beside it is cleared away at the next start.
    void killedExport()
    {
        // The first export is the measure for all that follow. The clock stands still, so each
        // later one has the same name and must have the same bytes; any difference means a file
        // that was only partly written.
        const QString file = run(shtResp, TExportFormat::Docx);
        QFile first(file);
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray whole = first.readAll();
        first.close();
        // Each round waits 15 ms longer than the one before, from 20 ms up to 125 ms, so that the
        // kill hits the exports at different points.
        for (int round = 0; round < 8; ++round) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // The child exports over and over until it is killed. It must not leave this loop,
                // or it would go on with the rest of the tests as a second process.
                for (;;) {
                    TExportRun exporter(Options(client(), shtResp, TExportFormat::Docx, AllSections()));
                    exporter.Run();
                }
            }
            ::usleep(useconds_t(20000 + round * 15000));
            ::kill(child, SIGKILL);
            // Waiting for the child makes sure that it is gone before the file is read, and clears
            // its entry from the process table.
            int status = 0;
            ::waitpid(child, &status, 0);
            QVERIFY(WIFSIGNALED(status));
            QFile now(file);
            QVERIFY(now.open(QIODevice::ReadOnly));
            QCOMPARE(now.readAll(), whole);
        }
        // The time limit lies five seconds ahead, so that leftovers only moments old count as old
        // enough to be removed. It is the system's time and not the fixed clock, because the files
        // carry the system's time.
        AtomicFile::RemoveLeftovers(client().Path(), QDateTime::currentDateTime().addSecs(5));
        QCOMPARE(entries(client().ReportsFolder()), QStringList{QFileInfo(file).fileName()});
    }

    // Values no XML and no cell can carry: the Word file drops the characters XML forbids and
    // opens; a value too long for a cell refuses the spreadsheet with a message, and nothing
    // is written.
    void hostileValues()
    {
        const QString va3 = ClientName + QStringLiteral("/PROCS/va3.ini");
        QByteArray text = FFolder->ReadFile(va3);
        // XML 1.0 forbids the characters 0x01 and 0x0B but allows 0x7F, so the text expected below
        // is "Werbung mit", with 0x7F still in it. The literal is split because the b of "bung"
        // would otherwise be read as part of the hex escape.
        text.replace("purpose=Werbung", "purpose=Wer\x01"
                                        "bung\x0B mit \x7F Steuerzeichen");
        // A cell of an XLSX file holds at most 32,767 characters, so 40,000 are too many. The Word
        // and OpenDocument files have no such limit and must still be written.
        text.replace("transfer_desc=", "transfer_desc=" + QByteArray(40000, 'y'));
        FFolder->WriteFile(va3, text);
        // Not a picture at all.
        FFolder->WriteFile(ClientName + QStringLiteral("/PROCS/IMG/va-risk1.jpg"), QByteArray("kein Bild"));

        if (HasPythonModule("docx")) {
            QString error;
            const QJsonObject dump = Peer(QStringLiteral("docx"), run(shtResp, TExportFormat::Docx), &error);
            QVERIFY2(!dump.isEmpty(), qPrintable(error));
            QVERIFY(strings(dump.value(QStringLiteral("texts")))
                        .contains(QStringLiteral("Werbung mit \x7F Steuerzeichen")));
            // The intact client gives two pictures in this file; the one replaced by plain text is
            // left out, and the document opens without it.
            QCOMPARE(dump.value(QStringLiteral("pictures")).toInt(), 1);
        }
        const QString odt = run(shtResp, TExportFormat::Odt);
        QVERIFY(!Peer(QStringLiteral("odt"), odt).isEmpty());

        // Gives the refused spreadsheet a name of its own, which the last check of this test looks
        // for.
        Clock::SetFixed(Moment.addSecs(10));
        TExportRun spreadsheet(Options(client(), shtResp, TExportFormat::Xlsx, {}));
        try {
            spreadsheet.Run();
            QFAIL("a cell of 40,000 characters");
        } catch (const EVelloxError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("länger, als eine Zelle fassen kann")),
                     qPrintable(e.Message()));
        }
        QVERIFY(!QFileInfo::exists(ExportOutput::FileName(client(), Moment.addSecs(10), TExportFormat::Xlsx)));
    }

    // What a package embeds as a picture: only a JPEG file of a sensible size; a folder, a
    // device behind a link, a file too large or one of another kind stays out.
    void picturesOfAPackage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("embedded");
        QTest::newRow("risk picture") << "picture" << true;
        QTest::newRow("text") << "text" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("link to a device") << "device" << false;
        QTest::newRow("too large") << "large" << false;
        QTest::newRow("missing") << "missing" << false;
    }
    void picturesOfAPackage()
    {
        QFETCH(QString, kind);
        QFETCH(bool, embedded);
        const QString path = FFolder->FilePath(QStringLiteral("bild.jpg"));
        if (kind == QLatin1String("picture")) {
            QVERIFY(QFile::copy(client().RiskPicture(1), path));
        } else if (kind == QLatin1String("text")) {
            // The name still ends in .jpg, so only a look at the content can keep this file out.
            FFolder->WriteFile(QStringLiteral("bild.jpg"), "kein Bild");
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("device")) {
            // The device delivers bytes without end; reading it to the end before checking what it
            // is would not finish.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QLatin1String("large")) {
            QFile file(path);
            // The two bytes are the start of a JPEG file, so the kind is right and the size alone
            // must be the reason for refusing it. resize() takes it one byte over the limit
            // without writing all that data.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("\xFF\xD8", 2) == 2);
            QVERIFY(file.resize(TPackagePictures::MaxBytes + 1));
        }
        TPackagePictures pictures;
        // The %1 in the pattern is replaced by the number of the picture in the package, so the
        // first one becomes image1.jpg. A refused file gives a null pointer and must not be
        // counted either.
        const TPackagePicture* picture = pictures.Add(path, QStringLiteral("Pictures/image%1.jpg"));
        QCOMPARE(picture != nullptr, embedded);
        QCOMPARE(int(pictures.All().size()), embedded ? 1 : 0);
        if (embedded) {
            QCOMPARE(picture->Part, QStringLiteral("Pictures/image1.jpg"));
            // The same file is embedded once.
            QCOMPARE(pictures.Add(path, QStringLiteral("Pictures/image%1.jpg")), picture);
        }
    }

    // A stored number that is none stops the export as it stops the printed record.
    void unreadableNumberIsAnError()
    {
        const QString va1 = ClientName + QStringLiteral("/PROCS/va1.ini");
        QByteArray text = FFolder->ReadFile(va1);
        // Puts a word where the stored risk level is a number; the export must throw and not write
        // a blank or a zero in its place.
        text.replace("risk_total=2", "risk_total=hoch");
        FFolder->WriteFile(va1, text);
        TExportRun exporter(Options(client(), shtResp, TExportFormat::Xlsx, {}));
        QVERIFY_EXCEPTION_THROWN(exporter.Run(), EConvertError);
    }

    // The attachments of the page's side, each under its heading with its side's signature; one
    // that cannot be read ends the section with a message, and the export goes on.
    void tomAttachments_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QStringList>("headings");
        const QString prefix = QStringLiteral("Anhang technischer und organisatorischer Maßnahmen: ");
        QTest::newRow("responsible party") << int(shtResp) << QStringList{prefix + QStringLiteral("VA DATENSICHERUNG")};
        QTest::newRow("processor") << int(shtPC) << QStringList{prefix + QStringLiteral("AV KUNDEN")};
        // Without a side the attachments of both are exported, sorted by name, so AV comes before
        // VA.
        QTest::newRow("common data") << int(
            shtNone) << QStringList{prefix + QStringLiteral("AV KUNDEN"), prefix + QStringLiteral("VA DATENSICHERUNG")};
    }
    void tomAttachments()
    {
        QFETCH(int, side);
        QFETCH(QStringList, headings);
        TRecordExport exporter(Options(client(), TSheduleType(side), TExportFormat::Docx, {boxTOMs}).Record);
        const std::optional<TExportDocument> doc = exporter.Build();
        QVERIFY(doc.has_value());
        QStringList found;
        QString text;
        for (const TBlock& block : doc->Body) {
            if (block.Kind != TBlock::TKind::Paragraph)
                continue;
            // The runs of a paragraph are joined before the search, since one line of text may be
            // split over several of them.
            for (const TRun& r : block.Paragraph.Runs)
                text += r.Text;
            text += QLatin1Char('\n');
            if (block.Paragraph.Style == TParaStyle::Heading1)
                found << block.Paragraph.Runs.value(0).Text;
        }
        QCOMPARE(found, headings);
        // The signature line begins with the party's role, which differs between the sides, so
        // only the common rest is counted: one line per attachment.
        QCOMPARE(text.count(QStringLiteral("\tDatum\tUnterschrift")), headings.size());
    }

    void brokenAttachmentEndsItsSection()
    {
        // This file can be opened, but reading from its start fails, as nothing is mapped at
        // address 0. The test thus reaches an error in the middle of reading and not one on
        // opening.
        QVERIFY(
            QFile::link(QStringLiteral("/proc/self/mem"), client().TomFolder() + QStringLiteral("/VA_Abbruch.rtf")));
        // The departments are asked for as well, to show that the sections after the failed one
        // are still built.
        TRecordExport exporter(Options(client(), shtResp, TExportFormat::Docx, {boxTOMs, boxDepartments}).Record);
        QStringList failures;
        exporter.OnAttachmentFailure = [&failures](const QString& message) { failures << message; };
        const std::optional<TExportDocument> doc = exporter.Build();
        QVERIFY(doc.has_value());
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.first().contains(QStringLiteral("VA_Abbruch.rtf\" kann nicht gedruckt werden!")));
        QStringList headings;
        for (const TBlock& block : doc->Body) {
            if (block.Kind == TBlock::TKind::Paragraph && block.Paragraph.Style == TParaStyle::Heading1)
                headings << block.Paragraph.Runs.value(0).Text;
        }
        // "VA_Abbruch" sorts before the client's other attachment of this side, so the section
        // ends before that one is reached. Neither has a heading in the result, and only the
        // directory of departments follows.
        QCOMPARE(headings, (QStringList{"Abteilungsverzeichnis"}));
    }
};

QTEST_MAIN(TestExport)
#include "test_export.moc"
