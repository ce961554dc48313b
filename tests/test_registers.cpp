/*
 * Runs the register builders of the reports library against a fixture client folder and checks the
 * HTML they append. A test makes a report context over that folder, lets a builder fill a fresh
 * document, and compares the text either with a stored golden file or through small extractors
 * that pull out list items, row spans and cell names. Table-driven tests get their rows from the
 * slot of the same name ending in _data. The folder and the fixed clock are set up before each row
 * and dropped after it, so a test may delete or damage files without disturbing the next one.
 */
#include "reports_support.h"

#include "reports/RegisterDocuments.h"
#include "reports/RegisterRecords.h"
#include "reports/ReportContext.h"
#include "storage/Common.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace ReportsSupport;

namespace {

// Selects what build() renders. Evaluation and software have a value for each side because their
// builders take the side as an argument; the TOM register has one value, as its builder finds the
// side in the context alone.
enum class TRegister {
    Profiling,
    Scoring,
    Risks,
    EvaluateResp,
    EvaluatePC,
    SoftwareResp,
    SoftwarePC,
    Departments,
    Subcontractors,
    TOMs
};

// Renders one register into a new document and returns its text. Only the TOM case writes to
// printed, so callers set it to -1 beforehand: a count that was never stored then cannot pass for
// a real 0.
QString build(TReportContext& ctx, TRegister what, int* printed = nullptr)
{
    TReportDocument doc;
    // There is no default label, so a compiler that checks enum switches can point out a newly
    // added register that has no case here.
    switch (what) {
    case TRegister::Profiling:
        RegisterDocuments::addProfilingList(doc, ctx);
        break;
    case TRegister::Scoring:
        RegisterDocuments::addScoringList(doc, ctx);
        break;
    case TRegister::Risks:
        RegisterDocuments::addRisksList(doc, ctx);
        break;
    // The side given here is independent of the side stored in ctx. A context made for shtNone
    // still yields the evaluation of the responsible party, which readersNeverWrite() relies on to
    // reach both sides with one context.
    case TRegister::EvaluateResp:
        RegisterDocuments::addEvaluate(doc, ctx, shtResp);
        break;
    case TRegister::EvaluatePC:
        RegisterDocuments::addEvaluate(doc, ctx, shtPC);
        break;
    case TRegister::SoftwareResp:
        RegisterDocuments::addSoftwareList(doc, ctx, shtResp);
        break;
    case TRegister::SoftwarePC:
        RegisterDocuments::addSoftwareList(doc, ctx, shtPC);
        break;
    case TRegister::Departments:
        RegisterDocuments::addDepartments(doc, ctx);
        break;
    case TRegister::Subcontractors:
        RegisterDocuments::addSubonctractors(doc, ctx);
        break;
    case TRegister::TOMs: {
        const int count = RegisterDocuments::addTOMs(doc, ctx);
        if (printed)
            *printed = count;
        break;
    }
    }
    return doc.Text();
}

// The list items of a register, markup and all.
QStringList items(const QString& html)
{
    QStringList found;
    // The lazy group ends at the first closing tag, and the dot does not match a line feed. An
    // outer item whose content runs over several lines is therefore skipped and its one-line inner
    // items are found instead, which is what evaluation() needs for its nested lists.
    const QRegularExpression item(QStringLiteral("<li>(.*?)</li>"));
    for (auto it = item.globalMatch(html); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// Lists the grouping cells in document order as "text/span": a cell with rowspan 3 and the text
// Mail becomes "Mail/3". Outer and inner group cells end up in one list, so the expected values
// show how the groups nest.
QStringList rowspans(const QString& html)
{
    QStringList found;
    // The pattern demands the rowspan attribute, which keeps the processing cells out. Group 1 is
    // the span and group 2 the text; they are swapped when the result is put together.
    const QRegularExpression cell(QStringLiteral("<td class=\"top\" rowspan=\"(\\d+)\">([^<]*)</td>"));
    for (auto it = cell.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        found << match.captured(2) + QLatin1Char('/') + match.captured(1);
    }
    return found;
}

// The names of the "#id&nbsp;-&nbsp;name" cells of a software table, in order.
QStringList processingCells(const QString& html)
{
    QStringList found;
    // The number sign and digits keep other plain cells from matching. The number itself is not
    // captured, so tests that care about it need names that differ, such as the P7 that record()
    // makes.
    const QRegularExpression cell(QStringLiteral("<td class=\"top\">#\\d+&nbsp;-&nbsp;([^<]*)</td>"));
    for (auto it = cell.globalMatch(html); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// Makes a table row for the sorting and span tests. Without a processing name it uses "P" and the
// number, so record("Office", "Name", 7) appears as P7 and the order of the rows can be read from
// the names alone.
TSoftware record(const QString& software, const QString& category, int id, const QString& processing = QString())
{
    TSoftware r;
    r.Software = software;
    r.DataCategory = category;
    r.ProcessingId = id;
    r.Processing = processing.isEmpty() ? QStringLiteral("P%1").arg(id) : processing;
    return r;
}

// The attachments of a TOM register by their first line of text.
QStringList attachmentTitles(const QString& html)
{
    QStringList titles;
    // A marker found here but missing from the expected list fails the comparison, so the list
    // also holds "Notiz", which no test expects to see printed.
    for (const char* title : {"ANLAGE AV KUNDEN", "ANLAGE VA DATENSICHERUNG", "Zutrittskontrolle", "Notiz"}) {
        if (html.contains(title))
            titles << title;
    }
    // Sorting by first position makes the comparison check the print order too. A title is listed
    // once even if its attachment were printed twice; tomSides() catches that by counting the
    // begin markers.
    std::sort(titles.begin(), titles.end(),
              [&html](const QString& a, const QString& b) { return html.indexOf(a) < html.indexOf(b); });
    return titles;
}

} // namespace

// QFETCH and addColumn carry values in QVariant and need a metatype for these types. The
// declarations have to stand at global scope, after the types and before the test class that uses
// them.
Q_DECLARE_METATYPE(TRegister)
Q_DECLARE_METATYPE(QVector<TSoftware>)

class TestRegisters : public QObject
{
    Q_OBJECT

private:
    // The client folder of the running row. init() creates it and cleanup() releases it; context()
    // and tomFolder() dereference it without a check, so they may be called only in between.
    std::unique_ptr<DataFolderFixture> FFolder;

    // Opens the fixture client anew on each call, so two contexts in one test share the files on
    // disk but not their callbacks or options. The side defaults to the responsible party.
    TReportContext context(TSheduleType side = shtResp)
    {
        TReportContext ctx(RegisterClient(*FFolder), side);
        // The application name reaches the output as the generator entry of converted attachments;
        // tomMarkupIsNotEscaped() and the golden files depend on this exact text.
        ctx.Application = QStringLiteral("DS-GVO - Vellox Verarbeitungverzeichnis");
        return ctx;
    }

    // Asks the client for the path instead of joining it here, so the tests change the same folder
    // the register reads.
    QString tomFolder() const { return RegisterClient(*FFolder).TomFolder(); }

private slots:
    // QtTest calls this before each row of a data-driven test, not just once per test function.
    void init()
    {
        // The print date is part of the output, for example 05.03.2026 in the TOM register. With a
        // running clock the byte-for-byte comparison would fail on the next day.
        Clock::SetFixed(Moment);
        FFolder = MakeRegisterClient();
    }
    void cleanup()
    {
        // The folder is released first, while the moment it was created under still holds. The
        // null QDateTime then replaces that moment, so it does not carry over.
        FFolder.reset();
        Clock::SetFixed(QDateTime());
    }

    // The expected HTML of every register of the fixture client, byte for byte.
    void golden_data()
    {
        QTest::addColumn<TRegister>("what");
        // The side travels as int and is cast back in the test, since only TRegister and the
        // record vector are declared as metatypes here.
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("contacts");
        QTest::addColumn<QString>("file");
        QTest::newRow("profiling") << TRegister::Profiling << int(shtResp) << false << "register_profiling.html";
        QTest::newRow("scoring") << TRegister::Scoring << int(shtResp) << false << "register_scoring.html";
        QTest::newRow("risks") << TRegister::Risks << int(shtResp) << false << "register_risks.html";
        QTest::newRow("evaluation resp") << TRegister::EvaluateResp << int(shtResp) << false
                                         << "register_evaluation_resp.html";
        QTest::newRow("evaluation pc") << TRegister::EvaluatePC << int(shtPC) << false << "register_evaluation_pc.html";
        QTest::newRow("software resp") << TRegister::SoftwareResp << int(shtResp) << false
                                       << "register_software_resp.html";
        QTest::newRow("software pc") << TRegister::SoftwarePC << int(shtPC) << false << "register_software_pc.html";
        QTest::newRow("departments") << TRegister::Departments << int(shtNone) << false << "register_departments.html";
        // The same register with the other contact setting; the option changes what is printed for
        // a department and can change the order as well.
        QTest::newRow("departments with contacts")
            << TRegister::Departments << int(shtNone) << true << "register_departments_contacts.html";
        QTest::newRow("subcontractors") << TRegister::Subcontractors << int(shtNone) << false
                                        << "register_subcontractors.html";
        // Both TOM rows use the same register value. What differs is the side, and it reaches the
        // builder only through the context.
        QTest::newRow("TOM resp") << TRegister::TOMs << int(shtResp) << false << "register_toms_resp.html";
        QTest::newRow("TOM pc") << TRegister::TOMs << int(shtPC) << false << "register_toms_pc.html";
    }
    void golden()
    {
        QFETCH(TRegister, what);
        QFETCH(int, side);
        QFETCH(bool, contacts);
        QFETCH(QString, file);
        // The context gets the same side that the register value stands for, so these rows cover
        // the matching case. Pages with a different side are covered by activityLists().
        TReportContext ctx = context(TSheduleType(side));
        ctx.DepartmentContacts = contacts;
        CompareGolden(file, build(ctx, what));
    }

    // Only the responsible party's active activities whose current version qualifies, whatever
    // page shows; "#n" alone for an activity without a name.
    void activityLists_data()
    {
        QTest::addColumn<TRegister>("what");
        QTest::addColumn<int>("side");
        QTest::addColumn<QStringList>("expected");
        // Builds the expected item text for a number and a name, markup included. The name is
        // added after arg() has run, so a percent sign in it would not be taken for a placeholder.
        // Names must be passed already escaped, because items() returns the markup untouched.
        const auto item = [](int n, const QString& name) {
            return QStringLiteral("#%1&nbsp;&nbsp;-&nbsp;&nbsp;").arg(n) + name;
        };
        // 2 is deleted and 6 paused (both would qualify); 3 qualified only in its older version.
        QTest::newRow("profiling") << TRegister::Profiling << int(shtResp)
                                   << QStringList{item(1, "Kundenverwaltung"), item(5, "Lager")};
        // The page is the processor's, yet the entries of the responsible party are expected.
        // Entry 4 has no name, so its separator disappears along with it, and entry 7 shows that
        // names are escaped.
        QTest::newRow("scoring on the processor page")
            << TRegister::Scoring << int(shtPC)
            << QStringList{item(3, "Buchhaltung"), "#4", item(7, "Personalakte &lt;intern&gt; &amp; Co")};
        // Only the highest risk value leads into this list, so entry 3 is missing here although it
        // is on the scoring list.
        QTest::newRow("risk_total 3 only")
            << TRegister::Risks << int(shtNone)
            << QStringList{item(1, "Kundenverwaltung"), item(7, "Personalakte &lt;intern&gt; &amp; Co")};
    }
    void activityLists()
    {
        QFETCH(TRegister, what);
        QFETCH(int, side);
        QFETCH(QStringList, expected);
        TReportContext ctx = context(TSheduleType(side));
        // The whole list is compared, so a wrong order or an extra entry fails as well as a
        // missing one.
        QCOMPARE(items(build(ctx, what)), expected);
    }

    void emptyActivityListShowsADash()
    {
        // Declared before the context, so the folder outlives everything that reads from it. The
        // heading has to appear even with nothing to list, and the list keeps one item holding a
        // dash.
        DataFolderFixture empty;
        TReportContext ctx(TClientFolder::AtPath(empty.Path(), false), shtResp);
        const QString html = build(ctx, TRegister::Risks);
        QVERIFY(html.contains(QStringLiteral("<h1>Risikoverzeichnis</h1>")));
        QVERIFY(html.contains(
            QStringLiteral("(Vorabpr&uuml;fung):<br /><br />\r\n<ul>\r\n\t<li>-</li>\r\n</ul><br />&nbsp;</div>")));
    }

    // Every entry whatever its state, the change dates of all versions newest first.
    void evaluation()
    {
        TReportContext ctx = context();
        const QString html = build(ctx, TRegister::EvaluateResp);
        const QStringList heads{"#1&nbsp;&nbsp;-&nbsp;&nbsp;Kundenverwaltung",
                                "#2&nbsp;&nbsp;-&nbsp;&nbsp;Altes Gewinnspiel",
                                "#3&nbsp;&nbsp;-&nbsp;&nbsp;Buchhaltung",
                                "#4&nbsp;&nbsp;-&nbsp;&nbsp;Telefonnotizen",
                                "#5&nbsp;&nbsp;-&nbsp;&nbsp;Lager",
                                "#6&nbsp;&nbsp;-&nbsp;&nbsp;Pausiertes Projekt",
                                "#7&nbsp;&nbsp;-&nbsp;&nbsp;Personalakte &lt;intern&gt; &amp; Co",
                                "#8&nbsp;&nbsp;-&nbsp;&nbsp;Ohne Datei"};
        // Each search starts at the previous hit and must land behind it, which checks presence
        // and order together. A missing heading gives -1 and fails the same test.
        int at = 0;
        for (const QString& head : heads) {
            const int found = html.indexOf(QStringLiteral("<li><b>") + head + QStringLiteral("</b>"), at);
            QVERIFY2(found > at, qPrintable(head));
            at = found;
        }
        // Cuts out one entry, from its heading to the next one. The blank after the number keeps
        // #1 from matching #10. For the last entry there is no next heading, so indexOf() gives -1
        // and mid() with length -1 returns the rest. The loop above has already proved that the
        // headings exist.
        const auto entry = [&html](int n) {
            const int from = html.indexOf(QStringLiteral("<li><b>#%1&nbsp;").arg(n));
            const int to = html.indexOf(QStringLiteral("<li><b>#%1&nbsp;").arg(n + 1));
            return html.mid(from, to < 0 ? -1 : to - from);
        };
        // The deleted entry 2 and the paused entry 6 do appear here, unlike in the activity lists,
        // and each prints its state.
        QVERIFY(entry(2).contains(QStringLiteral("<ul><li>Gelöscht</li></ul>")));
        QVERIFY(entry(2).contains(QStringLiteral("<ul><li>Hohes Risiko</li></ul>")));
        QVERIFY(entry(3).contains(QStringLiteral("<ul><li>Aktiv</li></ul>")));
        QVERIFY(entry(3).contains(QStringLiteral("<ul><li>Risiko</li></ul>")));
        QVERIFY(entry(5).contains(QStringLiteral("<ul><li>-</li></ul>")));
        QVERIFY(entry(6).contains(QStringLiteral("<ul><li>Pausiert</li></ul>")));
        // The filter keeps only items that begin like a date and drops state and risk. The order
        // is by time, not by text: 01.02.2026 comes before 20.01.2026, whereas a descending text
        // sort would put it last.
        QCOMPARE(items(entry(1)).filter(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\."))),
                 (QStringList{"01.02.2026 08:15:00", "20.01.2026 10:30:00", "10.01.2026 09:00:00"}));
        QCOMPARE(items(entry(2)).filter(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\."))),
                 (QStringList{"06.03.2025 16:45:00", "05.01.2025 12:00:00"}));
        // Without its file an entry has neither risk nor dates.
        QVERIFY(entry(8).contains(QStringLiteral("Vorabpr&uuml;fung</u></i>\r\n\t\t\t<ul><li>-</li></ul><br />")));
        QVERIFY(entry(8).contains(QStringLiteral("Aktualisierung</u></i>\r\n\t\t\t<ul>\r\n-<br />")));
    }

    void evaluationWithoutIndex_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("responsible party") << int(shtResp);
        QTest::newRow("processor") << int(shtPC);
        QTest::newRow("common data") << int(shtNone);
    }
    void evaluationWithoutIndex()
    {
        QFETCH(int, side);
        DataFolderFixture empty;
        TReportContext ctx(TClientFolder::AtPath(empty.Path(), false), TSheduleType(side));
        // One document collects the output of both calls below, so the single check at the end
        // proves that neither of them wrote anything, not even a heading.
        TReportDocument doc;
        RegisterDocuments::addEvaluate(doc, ctx, TSheduleType(side));
        // This context points to the filled fixture, not the empty folder. The list stays empty
        // because shtNone has no software register, not because there is no data.
        TReportContext common = context(shtNone);
        RegisterDocuments::addSoftwareList(doc, common, shtNone);
        QVERIFY(doc.IsEmpty());
    }

    // Every software entry of an active activity with every category of that activity; an
    // activity without categories contributes nothing.
    void softwareRecords()
    {
        // Checks the raw records before any sorting. Activity 1 has two programs and three
        // categories and so gives 2 x 3 = 6 records; activities 3, 5 and 7 add one each, nine in
        // all. The category changes fastest within a program.
        TReportContext ctx = context();
        const QVector<TSoftware> records = RegisterRecords::getSoftwareAll(ctx, shtResp);
        QStringList found;
        for (const TSoftware& r : records)
            found << QStringLiteral("%1/%2/%3").arg(r.Software, r.DataCategory).arg(r.ProcessingId);
        QCOMPARE(found, (QStringList{"Office/Name/1", "Office/Adresse/1", "Office/Gesundheit/1", "Mail/Name/1",
                                     "Mail/Adresse/1", "Mail/Gesundheit/1", "Office/Name/3", "office/Vertrag/5",
                                     "Office/Name/7"}));
        // The permissions are bit flags, so a record allowing two actions holds both bits
        // combined. Indexes 0, 3 and 8 are the first Office row, the first Mail row and the row of
        // activity 7; the list comparison above ends the test early if those rows are not there.
        QCOMPARE(records[0].SoftwarePerm, unsigned(swpRead | swpModify));
        QCOMPARE(records[0].SoftwareType, unsigned(swtStandard));
        QCOMPARE(records[3].SoftwarePerm, unsigned(swpRead));
        QCOMPARE(records[3].SoftwareType, unsigned(swtCloud));
        QCOMPARE(records[8].SoftwarePerm, unsigned(swpRead | swpModify | swpDelete));
        QVERIFY(RegisterRecords::getSoftwareAll(ctx, shtNone).isEmpty());
    }

    // Spans of the grouping cells and the order of the rows.
    void softwareTable_data()
    {
        QTest::addColumn<QVector<TSoftware>>("records");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("spans");
        QTest::addColumn<QStringList>("rows");
        // Deliberately unsorted: Office stands before Mail and Name before Adresse, so the
        // expected spans come out right only if sorting has taken place.
        const QVector<TSoftware> six{record("Office", "Name", 1),       record("Office", "Adresse", 1),
                                     record("Office", "Gesundheit", 1), record("Mail", "Name", 1),
                                     record("Mail", "Adresse", 1),      record("Mail", "Gesundheit", 1)};
        // The spans read from the outside in: Mail covers three rows, then come its categories
        // with one row each, then Office in the same way.
        QTest::newRow("two software, three categories")
            << six << int(swsBySoftware) << QStringList{"Mail/3",   "Adresse/1", "Gesundheit/1", "Name/1",
                                                        "Office/3", "Adresse/1", "Gesundheit/1", "Name/1"}
            << QStringList{"P1", "P1", "P1", "P1", "P1", "P1"};
        // With the other order the two columns trade places. A category becomes the outer cell and
        // covers its two programs, so the same six rows give Adresse/2 with Mail/1 and Office/1
        // inside.
        QTest::newRow("by category") << six << int(swsByDataCategory)
                                     << QStringList{"Adresse/2", "Mail/1", "Office/1", "Gesundheit/2", "Mail/1",
                                                    "Office/1",  "Name/2", "Mail/1",   "Office/1"}
                                     << QStringList{"P1", "P1", "P1", "P1", "P1", "P1"};
        // When program and category are equal, the activity number decides, in descending order.
        QTest::newRow("higher number first")
            << QVector<TSoftware>{record("Office", "Name", 3), record("Office", "Name", 7)} << int(swsBySoftware)
            << QStringList{"Office/2", "Name/2"} << QStringList{"P7", "P3"};
        QTest::newRow("same number: by processing name")
            << QVector<TSoftware>{record("A", "X", 2, "b"), record("A", "X", 2, "A")} << int(swsBySoftware)
            << QStringList{"A/2", "X/2"} << QStringList{"A", "b"};
        // Sorting ignores the case of A-Z, while grouping compares the exact text. The category
        // therefore decides next, and Name (7, then 3) precedes Vertrag (5). Office gets one cell
        // over two rows, office one of its own.
        QTest::newRow("office and Office: neighbours, separate groups")
            << QVector<TSoftware>{record("office", "Vertrag", 5), record("Office", "Name", 3),
                                  record("Mail", "Name", 1), record("Office", "Name", 7)}
            << int(swsBySoftware) << QStringList{"Mail/1", "Name/1", "Office/2", "Name/2", "office/1", "Vertrag/1"}
            << QStringList{"P1", "P7", "P3", "P5"};
        // Same category and letters: the numbers interleave the two groups, and each run of rows
        // gets a cell of its own.
        QTest::newRow("office and Office interleaved")
            << QVector<TSoftware>{record("Office", "Name", 7), record("office", "Name", 5), record("Office", "Name", 3)}
            << int(swsBySoftware) << QStringList{"Office/1", "Name/1", "office/1", "Name/1", "Office/1", "Name/1"}
            << QStringList{"P7", "P5", "P3"};
        // The same rule one level down: the outer Office cell spans all three rows, but the
        // numbers 4, 2, 1 alternate between Name and name, so no two neighbouring categories can
        // merge.
        QTest::newRow("name and Name within one software")
            << QVector<TSoftware>{record("Office", "name", 2), record("Office", "Name", 4), record("Office", "Name", 1)}
            << int(swsBySoftware) << QStringList{"Office/3", "Name/1", "name/1", "Name/1"}
            << QStringList{"P4", "P2", "P1"};
        // Letters fold to upper case: "_" sorts after "Z" and so after "a".
        QTest::newRow("A-Z folding only")
            << QVector<TSoftware>{record("_tool", "K", 1), record("a-tool", "K", 2), record("Ärzte-Tool", "K", 3),
                                  record("Z-Tool", "K", 4)}
            << int(swsBySoftware)
            << QStringList{"a-tool/1", "K/1", "Z-Tool/1", "K/1", "_tool/1", "K/1", "Ärzte-Tool/1", "K/1"}
            << QStringList{"P2", "P4", "P1", "P3"};
    }
    void softwareTable()
    {
        QFETCH(QVector<TSoftware>, records);
        QFETCH(int, order);
        QFETCH(QStringList, spans);
        QFETCH(QStringList, rows);
        // Sorts the fetched copy in place. The table merges only neighbouring rows with equal
        // text, so it needs sorted records, and both calls must get the same order; otherwise the
        // groups would break into single cells.
        RegisterRecords::SortSoftware(records, TSoftwareSort(order));
        const QString html = RegisterDocuments::SoftwareTable(records, TSoftwareSort(order));
        QCOMPARE(rowspans(html), spans);
        QCOMPARE(processingCells(html), rows);
        // Merging affects cells, not rows: each record keeps a row of its own.
        QCOMPARE(html.count(QStringLiteral("<tr>")), records.size());
    }

    void softwareTableWithoutRecords()
    {
        // Called directly, the table is reduced to a bare dash. The complete register below wraps
        // it in a list, once for each of its two tables, and keeps both page breaks.
        QCOMPARE(RegisterDocuments::SoftwareTable({}, swsBySoftware), QStringLiteral("-"));
        DataFolderFixture empty;
        TReportContext ctx(TClientFolder::AtPath(empty.Path(), false), shtResp);
        const QString html = build(ctx, TRegister::SoftwareResp);
        QCOMPARE(html.count(QStringLiteral("<ul>\r\n\t<li>-</li>\r\n</ul>")), 2);
        QCOMPARE(html.count(QStringLiteral("--- NEUE SEITE ---")), 2);
    }

    // The register of the fixture: Office spans its five rows, the categories their own.
    void softwareRegister()
    {
        TReportContext ctx = context();
        const QString html = build(ctx, TRegister::SoftwareResp);
        const int b = html.indexOf(QStringLiteral("<strong>b) Software nach Datenkategorie</strong>"));
        // Must be checked before the split. With -1 both left() and mid() would return the whole
        // text, and the failures that follow would be misleading.
        QVERIFY(b > 0);
        const QString tableA = html.left(b);
        const QString tableB = html.mid(b);
        // Office covers five rows: Adresse and Gesundheit from activity 1, and Name from
        // activities 7, 3 and 1. With three for Mail and one for office this makes the nine
        // records of softwareRecords().
        QCOMPARE(rowspans(tableA), (QStringList{"Mail/3", "Adresse/1", "Gesundheit/1", "Name/1", "Office/5",
                                                "Adresse/1", "Gesundheit/1", "Name/3", "office/1", "Vertrag/1"}));
        QCOMPARE(processingCells(tableA),
                 (QStringList{"Kundenverwaltung", "Kundenverwaltung", "Kundenverwaltung", "Kundenverwaltung",
                              "Kundenverwaltung", "Personalakte &lt;intern&gt; &amp; Co", "Buchhaltung",
                              "Kundenverwaltung", "Lager"}));
        // The same nine records, grouped by category: 2 + 2 + 4 + 1. Name covers one Mail row and
        // three Office rows.
        QCOMPARE(rowspans(tableB), (QStringList{"Adresse/2", "Mail/1", "Office/1", "Gesundheit/2", "Mail/1", "Office/1",
                                                "Name/4", "Mail/1", "Office/3", "Vertrag/1", "office/1"}));
        QVERIFY(!html.contains(QStringLiteral("Fax")));
        QVERIFY(!html.contains(QStringLiteral("Pause-Tool")));
        QVERIFY(!html.contains(QStringLiteral("#2&nbsp;")));
        QVERIFY(html.contains(
            QStringLiteral("<td class=\"top\">#7&nbsp;-&nbsp;Personalakte &lt;intern&gt; &amp; Co</td>")));
        // Mail is a cloud program with three rows in each table, so a text printed per row would
        // be counted six times. Two shows that it is not repeated for each row.
        QCOMPARE(html.count(QStringLiteral("<b>C</b>&nbsp;Cloud-Dienst")), 2);
        // The begin and end markers must be the outermost text, with nothing of the register
        // before or after them.
        QVERIFY(html.startsWith(QStringLiteral("<!-- BEGINN SOFTWAREVERZEICHNIS -->")));
        QVERIFY(html.endsWith(QStringLiteral("<!-- ENDE SOFTWAREVERZEICHNIS -->\r\n")));
    }

    void textComparison_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        // clang-format off
        QTest::newRow("letters fold") << "office" << "OFFICE" << 0;
        // Folding matters here: the unfolded "a" has a higher code than "A" and would turn the
        // result round. After folding, C against D decides.
        QTest::newRow("ordinal after folding") << "abc" << "ABD" << -1;
        // Umlauts keep their own codes, and the small one (U+00E4) is higher than the capital
        // (U+00C4).
        QTest::newRow("umlauts do not fold") << "ä" << "Ä" << 1;
        // Tells upper from lower folding: the underscore is 95, "A" is 65 and "a" is 97, so
        // folding to lower case would give -1.
        QTest::newRow("underscore after letters") << "_" << "a" << 1;
        QTest::newRow("prefix first") << "Off" << "office" << -1;
        QTest::newRow("empty first") << "" << "a" << -1;
        // clang-format on
    }
    void textComparison()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int result = CompareTextAZ(a, b);
        // Only the sign counts, not the size of the result: a 5 gives 1 - 0 = 1, a -3 gives 0 - 1
        // = -1.
        QCOMPARE((result > 0) - (result < 0), sign);
        // Swapping the arguments must flip the sign, and equal texts must stay at 0. A sort needs
        // this to give a consistent order.
        const int reverse = CompareTextAZ(b, a);
        QCOMPARE((reverse > 0) - (reverse < 0), -sign);
    }

    // A-Z folding, then the contact; equal records keep the file's order. Without a contact
    // option contact and mail print "-", the phone and fax numbers still do.
    void departments_data()
    {
        QTest::addColumn<bool>("contacts");
        QTest::addColumn<QStringList>("expected");
        // "einkauf" leads only because its case is ignored; by plain codes it would come after
        // "Vertrieb". Phone and fax share one dash when both are missing, while a single missing
        // one just drops out. The two "Personal" records count as equal here, so the one without a
        // number stays first.
        QTest::newRow("without contacts")
            << false
            << QStringList{"<b>einkauf</b><br />-<br />Telefon: 040 5<br />-<br />&nbsp;",
                           "<b>Forschung &amp; Entwicklung &lt;F&amp;E&gt;</b><br />-<br />-<br />-<br />&nbsp;",
                           "<b>Personal</b><br />-<br />-<br />-<br />&nbsp;",
                           "<b>Personal</b><br />-<br />Fax: 030 9<br />-<br />&nbsp;",
                           "<b>Vertrieb</b><br />-<br />Telefon: 030 1<br />Fax: 030 2<br />-<br />&nbsp;"};
        // The two "Personal" records change places compared with the row above, since the contact
        // now takes part in the order. It is compared from the form of address on, so "Frau"
        // precedes "Herr" whatever the surnames are.
        QTest::newRow("with contacts")
            << true
            << QStringList{
                   "<b>einkauf</b><br />Frau Eva Ernst<br />Telefon: 040 5<br />-<br /><br />&nbsp;",
                   "<b>Forschung &amp; Entwicklung &lt;F&amp;E&gt;</b><br />-<br />-<br />-<br /><br />&nbsp;",
                   "<b>Personal</b><br />Frau Dr. Zoe Zander<br />Fax: 030 9<br />-<br /><br />&nbsp;",
                   "<b>Personal</b><br />Herr Anton Amsel<br />-<br />E-Mail: anton@example.org<br /><br />&nbsp;",
                   "<b>Vertrieb</b><br />Herr Max Vogel<br />Telefon: 030 1<br />Fax: 030 2<br />E-Mail: "
                   "vertrieb@example.org<br /><br />&nbsp;"};
    }
    void departments()
    {
        QFETCH(bool, contacts);
        QFETCH(QStringList, expected);
        TReportContext ctx = context(shtNone);
        ctx.DepartmentContacts = contacts;
        QCOMPARE(items(build(ctx, TRegister::Departments)), expected);
    }

    // The contact data of subcontractors print whatever the contact options say.
    void subcontractors()
    {
        // The contact option is left as the context sets it up; no line here switches it on, and
        // contact names and mail addresses are still expected.
        TReportContext ctx = context(shtNone);
        // The address is joined from the parts that exist, so a country alone or a postcode with
        // its town prints without stray commas. Missing details print a dash, and phone and fax
        // share one. Ignoring case puts "alpha" first; plain codes would put it last.
        QCOMPARE(
            items(build(ctx, TRegister::Subcontractors)),
            (QStringList{"<b>alpha Druck</b><br />-<br />20095 Hamburg<br />-<br />-<br />-<br /><br />&nbsp;",
                         "<b>Beta &amp; Co &lt;AG&gt;</b><br />Bea Beta<br />Österreich<br />Fax: 01 234<br />-<br />"
                         "Leistung: Wartung &quot;vor Ort&quot;<br /><br />&nbsp;",
                         "<b>Zeta Hosting</b><br />Max Host<br />Serverweg 1, 10115 Berlin, Deutschland<br />Telefon: "
                         "030 111<br />Fax: 030 112<br />E-Mail: info@zeta.example<br />Leistung: "
                         "Rechenzentrum<br /><br />&nbsp;"}));
    }

    void recordRegistersWithoutFiles_data()
    {
        QTest::addColumn<TRegister>("what");
        QTest::addColumn<QString>("heading");
        QTest::newRow("departments") << TRegister::Departments << "Fachabteilungen und Ansprechpartner";
        QTest::newRow("subcontractors") << TRegister::Subcontractors << "Subunternehmer";
    }
    void recordRegistersWithoutFiles()
    {
        QFETCH(TRegister, what);
        QFETCH(QString, heading);
        DataFolderFixture empty;
        TReportContext ctx(TClientFolder::AtPath(empty.Path(), false), shtNone);
        // Here the dash follows the heading directly and is not a list item, so items() would find
        // nothing and the raw text is searched.
        QVERIFY(build(ctx, what).contains(QStringLiteral("<strong>") + heading + QStringLiteral("</strong>\r\n-\r\n")));
    }

    // The attachments of the sides the page shows, any letter case of "va_"/"av_" and ".rtf";
    // other files and folders never.
    void tomSides_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("respSignatures");
        QTest::addColumn<int>("pcSignatures");
        // The responsible party's two attachments bring one signature block each, and none for the
        // processor.
        QTest::newRow("Verantwortlicher")
            << int(shtResp) << QStringList{"ANLAGE VA DATENSICHERUNG", "Zutrittskontrolle"} << 2 << 0;
        QTest::newRow("Auftragsverarbeitung") << int(shtPC) << QStringList{"ANLAGE AV KUNDEN"} << 0 << 1;
        // Common data shows both sides, with the processor's attachment first. The signature
        // counts are the sums of the two rows above.
        QTest::newRow("Gemeinsame Daten")
            << int(shtNone) << QStringList{"ANLAGE AV KUNDEN", "ANLAGE VA DATENSICHERUNG", "Zutrittskontrolle"} << 2
            << 1;
    }
    void tomSides()
    {
        QFETCH(int, side);
        QFETCH(QStringList, titles);
        QFETCH(int, respSignatures);
        QFETCH(int, pcSignatures);
        TReportContext ctx = context(TSheduleType(side));
        QStringList failures;
        ctx.OnAttachmentFailure = [&failures](const QString& message) { failures << message; };
        // A value addTOMs() cannot return as a count, so the comparison below proves that build()
        // stored one.
        int printed = -1;
        const QString html = build(ctx, TRegister::TOMs, &printed);
        QCOMPARE(printed, titles.size());
        QCOMPARE(attachmentTitles(html), titles);
        QCOMPARE(html.count(QStringLiteral("<!-- BEGINN TOM ANLAGEN -->")), titles.size());
        // Page breaks stand between attachments and not after the last one: three attachments give
        // two breaks, a single one gives none.
        QCOMPARE(html.count(QStringLiteral("--- NEUE SEITE ---")), titles.size() - 1);
        QCOMPARE(html.count(QStringLiteral("BEGINN UNTERSCHRIFTENBLOCK VERANTWORTLICHER")), respSignatures);
        QCOMPARE(html.count(QStringLiteral("BEGINN UNTERSCHRIFTENBLOCK AUFTRAGSVERARBEITER")), pcSignatures);
        QVERIFY(!html.contains(QStringLiteral("Keine Anlage")));
        QVERIFY(!html.contains(QStringLiteral("Ordner")));
        QVERIFY(!html.contains(QStringLiteral("Es sind keine Anlagen")));
        QVERIFY(failures.isEmpty());
    }

    // The HTML the conversion makes is inserted as made: its markup stays markup, and the text
    // of the attachment arrives escaped by the conversion, not twice.
    void tomMarkupIsNotEscaped()
    {
        TReportContext ctx = context();
        const QString html = build(ctx, TRegister::TOMs);
        // The generator entry shows that the application name from context() is handed on to the
        // conversion.
        QVERIFY(html.contains(
            QStringLiteral("<meta name=\"generator\" content=\"DS-GVO - Vellox Verarbeitungverzeichnis\" />")));
        QVERIFY(html.contains(QStringLiteral("<p style=\"text-align: center;\">")));
        QVERIFY(html.contains(QStringLiteral("<b>")));
        QVERIFY(html.contains(QStringLiteral("<i>")));
        QVERIFY(html.contains(QStringLiteral("<u>")));
        QVERIFY(html.contains(QStringLiteral("color=\"#C00000\"")));
        // One sentence with an umlaut, angle brackets, an ampersand and italic text. Escaping a
        // second time would turn the entities into the forms the two negative checks below look
        // for.
        QVERIFY(html.contains(QStringLiteral("B&auml;nder &lt;t&auml;glich&gt; &amp; <i>extern</i> gelagert.")));
        QVERIFY(!html.contains(QStringLiteral("&lt;b&gt;")));
        QVERIFY(!html.contains(QStringLiteral("&amp;auml;")));
        // The print date comes from the moment fixed in init(), not from the day the test runs.
        QVERIFY(html.contains(QStringLiteral("<b>Gedruckt:</b><br />05.03.2026")));
    }

    void noAttachments_data()
    {
        QTest::addColumn<QString>("keep"); // the file left in the folder "TOM", empty for no folder
        QTest::addColumn<int>("side");
        // All rows expect the same sentence: a missing folder, a folder without attachments and
        // one with attachments only of the other side are not told apart.
        QTest::newRow("no folder") << "" << int(shtResp);
        QTest::newRow("only a note") << "Notiz.rtf" << int(shtNone);
        QTest::newRow("only the other side") << "AV_Kunden.rtf" << int(shtResp);
    }
    void noAttachments()
    {
        QFETCH(QString, keep);
        QFETCH(int, side);
        QDir folder(tomFolder());
        // The names are read once before the loop, so removing files while looping is harmless.
        // Only files are listed; subfolders stay unless the whole folder goes. With an empty keep
        // no name matches and every listed file is removed.
        for (const QString& name : folder.entryList(QDir::Files)) {
            if (name != keep)
                QVERIFY(folder.remove(name));
        }
        if (keep.isEmpty())
            QVERIFY(folder.removeRecursively());
        TReportContext ctx = context(TSheduleType(side));
        int printed = -1;
        QCOMPARE(build(ctx, TRegister::TOMs, &printed),
                 QStringLiteral("Es sind keine Anlagen technischer und organisatorischer Maßnahmen vorhanden\r\n"));
        // A real 0 from the builder, as opposed to the -1 set above.
        QCOMPARE(printed, 0);
    }

    // An attachment that cannot be read ends the section: the ones before it stay, the run is
    // told why, nothing follows.
    void tomFailureEndsTheSection()
    {
        // The name has to begin with VA_ and end in .rtf, or the register would pass over the
        // file. It is reached after the Datensicherung attachment and before va_zutritt.rtf, which
        // gives the failure one attachment on either side.
        const QString broken = tomFolder() + QStringLiteral("/VA_Kaputt.rtf");
        // Reading the process's own memory from its start fails with an input/output error.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), broken));
        TReportContext ctx = context();
        QStringList failures;
        ctx.OnAttachmentFailure = [&failures](const QString& message) { failures << message; };
        int printed = -1;
        const QString html = build(ctx, TRegister::TOMs, &printed);
        // Only attachments that were completely printed are counted. The failed one adds neither
        // to the count nor a page break, and the intact one behind it is not tried.
        QCOMPARE(printed, 1);
        QCOMPARE(attachmentTitles(html), QStringList{"ANLAGE VA DATENSICHERUNG"});
        QVERIFY(!html.contains(QStringLiteral("Es sind keine Anlagen")));
        QCOMPARE(html.count(QStringLiteral("--- NEUE SEITE ---")), 0);
        QCOMPARE(failures.size(), 1);
        // The message must name the full path, so the user can tell which file is meant. The size
        // check above makes the access to element 0 valid.
        QVERIFY2(failures[0].startsWith(QLatin1Char('"') + broken
                                        + QStringLiteral("\" kann nicht gedruckt werden!\r\rStellen Sie sicher, dass "
                                                         "die Datei verfügbar ist")),
                 qPrintable(failures[0]));
        QVERIFY(failures[0].contains(QStringLiteral("Versuchen Sie es dann erneut!\r\rFehler: ")));
        // Text has to follow the last label; a message ending there would hide the reason for the
        // failure.
        QVERIFY(!failures[0].endsWith(QStringLiteral("Fehler: ")));
    }

    void readOnlyAttachmentIsPrinted()
    {
        const QString file = tomFolder() + QStringLiteral("/va_zutritt.rtf");
        // Takes away all rights but reading for the owner, so printing must work without write
        // access. The check below has to come after build(), because it is the printing that gives
        // the write permission back.
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
        TReportContext ctx = context();
        QVERIFY(build(ctx, TRegister::TOMs).contains(QStringLiteral("Zutrittskontrolle")));
        // Its attributes are reset to normal, as the editors expect them.
        QVERIFY(QFile::permissions(file) & QFileDevice::WriteOwner);
    }

    // The loops end early once the run is stopped; they let the user interface react.
    void stopAndPendingEvents_data()
    {
        QTest::addColumn<TRegister>("what");
        QTest::addColumn<QString>("mark"); // counted in the output
        QTest::addColumn<int>("full");
        QTest::newRow("evaluation") << TRegister::EvaluateResp << "<li><b>#" << 8;
        // Nine records in two tables give 18 processing cells.
        QTest::newRow("software") << TRegister::SoftwareResp << "<td class=\"top\">#" << 18;
        QTest::newRow("TOM") << TRegister::TOMs << "BEGINN TOM ANLAGEN" << 2;
        QTest::newRow("risks") << TRegister::Risks << "<li>#" << 2;
    }
    void stopAndPendingEvents()
    {
        QFETCH(TRegister, what);
        QFETCH(QString, mark);
        QFETCH(int, full);
        TReportContext ctx = context();
        int events = 0;
        // Counts the calls only. The register must call it at least once; how often is left open,
        // so the loops may change their rhythm.
        ctx.PendingEvents = [&events] { ++events; };
        QCOMPARE(build(ctx, what).count(mark), full);
        // The risk list is exempt: it has to obey the stop but need not hand control back while it
        // runs.
        if (what != TRegister::Risks)
            QVERIFY(events > 0);

        // A second context, so the callback of the first does not interfere. The stop is set from
        // the start, so not even the first entry may appear.
        TReportContext stopped = context();
        stopped.StopRequested = [] { return true; };
        const QString html = build(stopped, what);
        QCOMPARE(html.count(mark), 0);
        // A stopped run must not look like an empty folder: zero printed attachments alone do not
        // justify the sentence that there are none.
        QVERIFY(!html.contains(QStringLiteral("Es sind keine Anlagen")));
    }

    // Registers read and never write.
    void readersNeverWrite()
    {
        const QString folder = FFolder->Path();
        // Taken before the context is created, so a write while the client is being opened would
        // show up too.
        const QMap<QString, QString> before = Snapshot(folder);
        TReportContext ctx = context(shtNone);
        // All registers run over the same folder and are compared once at the end, so a failure
        // does not say which one wrote. The list is kept by hand: a new register value is covered
        // only when it is added here. The shtNone context makes the TOM register read both sides.
        for (TRegister what : {TRegister::Profiling, TRegister::Scoring, TRegister::Risks, TRegister::EvaluateResp,
                               TRegister::EvaluatePC, TRegister::SoftwareResp, TRegister::SoftwarePC,
                               TRegister::Departments, TRegister::Subcontractors, TRegister::TOMs})
            build(ctx, what);
        QCOMPARE(Snapshot(folder), before);
    }
};

// Supplies main() with an application object and runs the private slots as tests. The class is
// defined in a source file, so its moc output must be included below for the slots to be found.
QTEST_MAIN(TestRegisters)
#include "test_registers.moc"
