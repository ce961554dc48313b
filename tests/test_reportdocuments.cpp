/*
 * Builds sections of the record for a client folder and checks the HTML they append, in full
 * against golden files or by fragments and counts. The build helper turns a TBuild value into one
 * RecordDocuments call on a fresh document, so a test needs just a context and a value. The clock
 * is fixed before the client folder is made, and a test then wraps that folder in its own
 * TReportContext. Tests of absent data pass by the shared folder and open an empty fixture
 * instead.
 */
#include "reports_support.h"

#include "reports/RecordDocuments.h"
#include "reports/ReportContext.h"
#include "reports/ReportFrame.h"
#include "storage/Errors.h"

#include <QtTest>

using namespace ReportsSupport;

namespace {

// Selects the builder call in build(). The Sheets values walk a whole side and yield a count; the
// Selected values print one fixed activity file.
enum class TBuild { CoverResp, CoverPC, OverviewResp, OverviewPC, SheetsResp, SheetsPC, SelectedResp, SelectedPC };

// Appends one section to an empty document and returns its text. A non-null sheets is written
// whatever the kind, so it becomes 0 for the kinds that have no count.
QString build(TReportContext& ctx, TBuild what, int* sheets = nullptr)
{
    TReportDocument doc;
    int count = 0;
    switch (what) {
    case TBuild::CoverResp:
        RecordDocuments::addGeneralFormResp(doc, ctx);
        break;
    case TBuild::CoverPC:
        RecordDocuments::addGeneralFormPC(doc, ctx);
        break;
    case TBuild::OverviewResp:
        RecordDocuments::addIndexResp(doc, ctx);
        break;
    case TBuild::OverviewPC:
        RecordDocuments::addIndexPC(doc, ctx);
        break;
    case TBuild::SheetsResp:
        count = RecordDocuments::addShedule(doc, ctx, shtResp);
        break;
    case TBuild::SheetsPC:
        count = RecordDocuments::addShedule(doc, ctx, shtPC);
        break;
    case TBuild::SelectedResp:
        // The numbers are fixed, 1 here and 2 for the processor below; contactsInSheets and
        // processorSheet rest on the content of those two files.
        RecordDocuments::addSheduleResp(ctx.Folder().ActivityFile(sideResp, 1), doc, ctx);
        break;
    case TBuild::SelectedPC:
        RecordDocuments::addShedulePC(ctx.Folder().ActivityFile(sideProcessor, 2), doc, ctx);
        break;
    }
    if (sheets)
        *sheets = count;
    return doc.Text();
}

} // namespace

// addColumn and QFETCH need TBuild as a metatype. The macro specializes a Qt template, so it has
// to stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(TBuild)

class TestReportDocuments : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataFolderFixture> FFolder;

    // Opens the shared client for one test. The side given here need not match the builder:
    // golden() runs its PC rows with the default shtResp, and processorSheet asks for shtPC.
    TReportContext context(TSheduleType side = shtResp)
    {
        TReportContext ctx(Client(*FFolder), side);
        return ctx;
    }

private slots:
    // Qt Test runs this before each test function and each data row. The clock comes first, so
    // that code asking it while the folder is made already gets Moment.
    void init()
    {
        Clock::SetFixed(Moment);
        FFolder = MakeClient();
    }
    void cleanup()
    {
        FFolder.reset();
        // Moment must not outlast the test, so an invalid date-time takes its place.
        Clock::SetFixed(QDateTime());
    }

    // The expected HTML of every kind of section, byte for byte.
    void golden_data()
    {
        QTest::addColumn<TBuild>("what");
        QTest::addColumn<QString>("file");
        QTest::newRow("cover resp") << TBuild::CoverResp << "cover_resp.html";
        QTest::newRow("cover pc") << TBuild::CoverPC << "cover_pc.html";
        QTest::newRow("overview resp") << TBuild::OverviewResp << "overview_resp.html";
        QTest::newRow("overview pc") << TBuild::OverviewPC << "overview_pc.html";
        QTest::newRow("sheets resp") << TBuild::SheetsResp << "sheets_resp.html";
        QTest::newRow("sheets pc") << TBuild::SheetsPC << "sheets_pc.html";
    }
    // An intended change to a builder's markup fails here until its golden file is changed too.
    // The two Selected kinds have no row; contactsInSheets and processorSheet check them by
    // fragments.
    void golden()
    {
        QFETCH(TBuild, what);
        QFETCH(QString, file);
        TReportContext ctx = context();
        CompareGolden(file, build(ctx, what));
    }

    void sheetsOfASide_data()
    {
        QTest::addColumn<TBuild>("what");
        // Activities the walk tried to print, including one whose file is missing; printed counts
        // the sheets that reached the HTML. On the responsible side 1, 3 and 4 are tried and 3 has
        // no file: 3 attempted, 2 printed.
        QTest::addColumn<int>("attempted");
        QTest::addColumn<int>("printed");
        // 1 active, 2 deleted, 3 without state but without file, 4 active; 6 lies behind the gap.
        QTest::newRow("responsible party") << TBuild::SheetsResp << 3 << 2;
        QTest::newRow("processor") << TBuild::SheetsPC << 2 << 2;
    }
    // Page breaks stand between attempts, not between printed sheets: 3 attempts give 2 breaks
    // although just 2 sheets appear.
    void sheetsOfASide()
    {
        QFETCH(TBuild, what);
        QFETCH(int, attempted);
        QFETCH(int, printed);
        TReportContext ctx = context();
        int sheets = 0;
        const QString html = build(ctx, what, &sheets);
        QCOMPARE(sheets, attempted);
        QCOMPARE(html.count(QStringLiteral("<!-- BEGINN VERARBEITUNGSTAETIGKEIT")), printed);
        // A missing file keeps the page break before its place.
        QCOMPARE(html.count(QStringLiteral("<div class=\"pagebreak\"></div>")), attempted - 1);
        // Nothing of an entry left out may show up: the deleted activity is skipped, and the walk
        // ends at the gap after 4, before it gets to 6.
        QVERIFY(!html.contains(QStringLiteral("Altes Verfahren")));
        QVERIFY(!html.contains(QStringLiteral("Hinter der L")));
    }

    void overviewListsActiveEntriesOnly()
    {
        TReportContext ctx = context();
        const QString html = build(ctx, TBuild::OverviewResp);
        // The same number as the activities attempted in sheetsOfASide: a missing activity file
        // costs the sheet, not the row in the overview.
        QCOMPARE(html.count(QStringLiteral("<td class=\"smallrow top center\">")), 3);
        QVERIFY(html.contains(QStringLiteral("Bewerbungen")));
        QVERIFY(!html.contains(QStringLiteral("Altes Verfahren")));
        QVERIFY(html.contains(QStringLiteral("<b>Erstellt:</b><br />05.03.2026")));
    }

    // Without an index the overview still adds a dash, while the sheet builders add nothing. The
    // CR LF is the line end that Text() sets after a block.
    void missingFiles_data()
    {
        QTest::addColumn<TBuild>("what");
        QTest::addColumn<QString>("expected");
        QTest::newRow("overview without index") << TBuild::OverviewResp << "-\r\n";
        QTest::newRow("sheets without index") << TBuild::SheetsPC << "";
        QTest::newRow("selected file missing") << TBuild::SelectedResp << "";
    }
    void missingFiles()
    {
        QFETCH(TBuild, what);
        QFETCH(QString, expected);
        DataFolderFixture empty;
        TReportContext ctx(TClientFolder::AtPath(empty.Path(), false), shtResp);
        // No walk returns -1, so the 0 below proves that build() wrote the count.
        int sheets = -1;
        QCOMPARE(build(ctx, what, &sheets), expected);
        QCOMPARE(sheets, 0);
    }

    // Without client data the fixed captions remain: the group flag falls back to Nein, and the
    // second block closes right after its caption.
    void coverWithoutClientFile()
    {
        DataFolderFixture empty;
        TReportContext ctx(TClientFolder::AtPath(empty.Path(), false), shtResp);
        const QString html = build(ctx, TBuild::CoverResp);
        QVERIFY(html.contains(QStringLiteral("<strong>Verantwortlicher</strong>Firmengruppe: Nein<br /><br /></div>")));
        QVERIFY(html.contains(QStringLiteral("<strong>ggf. gemeinsam Verantwortlicher</strong></div>")));
    }

    // Stored values are shown as typed; the program's own markup and entities stay markup.
    void escaping()
    {
        TReportContext ctx = context();
        const QString sheets = build(ctx, TBuild::SheetsResp);
        const QString overview = build(ctx, TBuild::OverviewResp);
        const QString cover = build(ctx, TBuild::CoverResp);
        // The same stored text appears in both sections, which are built separately, so each is
        // checked for the raw and the escaped form.
        for (const QString& html : {sheets, overview}) {
            QVERIFY(!html.contains(QStringLiteral("<script>")));
            QVERIFY(html.contains(QStringLiteral("Newsletter &lt;script&gt;alert(1)&lt;/script&gt; &amp; Co")));
        }
        QVERIFY(sheets.contains(QStringLiteral("<li><b>Müller &amp; Söhne &lt;Nord&gt;</b>")));
        QVERIFY(sheets.contains(QStringLiteral("Werbung &quot;per E-Mail&quot; &lt;b&gt;fett&lt;/b&gt;")));
        QVERIFY(sheets.contains(QStringLiteral("<b>Verarbeitungst&auml;tigkeit</b><br />")));
        // This would mean that an entity of the program itself had gone through escaping.
        QVERIFY(!sheets.contains(QStringLiteral("&amp;auml;")));
        // Values have to be escaped before the breaks are put between them, or the tags would show
        // as text.
        QVERIFY(cover.contains(QStringLiteral("Müller &amp; Söhne GmbH<br />Hauptstraße 1<br />12345 Musterstadt")));
        QVERIFY(cover.contains(QStringLiteral("Holding &lt;Nord&gt; AG")));
        // Characters outside Latin-1 stay as they are.
        QVERIFY(sheets.contains(QStringLiteral("Vertragsstrafe 5.000 €")));
    }

    void sheetParts()
    {
        TReportContext ctx = context();
        const QString html = build(ctx, TBuild::SheetsResp);
        // Buchhaltung;x;x;; : the row Buchhaltung, x, x and an empty cell.
        QVERIFY(html.contains(QStringLiteral("\t\t<td>Buchhaltung</td>\r\n\t\t<td class=\"smallcol center\">x</td>\r\n"
                                             "\t\t<td class=\"smallcol center\">x</td>\r\n"
                                             "\t\t<td class=\"smallcol center\"></td>\r\n\t</tr>")));
        QCOMPARE(html.count(QStringLiteral("<img class=\"riskimg\" src=\"../PROCS/IMG/va-risk1.jpg\" /><br /><br />")),
                 1);
        QVERIFY(!html.contains(QStringLiteral("va-risk4.jpg")));
        QVERIFY(html.contains(QStringLiteral("<b>Festgestelltes Risiko:</b><br />\r\n<ul>\r\n\t<li>Risiko</li>")));
        // Without contact option the departments carry no names.
        QVERIFY(html.contains(QStringLiteral("<li><b>Personal</b><br /><br />&nbsp;</li>")));
        // Responsible departments in the file's order, an unknown number left out.
        QVERIFY(html.indexOf(QStringLiteral("<b>Müller")) < html.indexOf(QStringLiteral("<b>Personal</b>")));
        // Activity 4: no department known, empty method, no attachment.
        QVERIFY(html.contains(QStringLiteral("<b>Anhang </b>")));
        QVERIFY(html.contains(QStringLiteral("Datum der letzten &Auml;nderung: 05.03.2026")));
    }

    void contactsInSheets()
    {
        TReportContext ctx = context();
        // Set before building. The name then stands between the two breaks that sheetParts finds
        // next to each other for Personal.
        ctx.DepartmentContacts = true;
        const QString html = build(ctx, TBuild::SelectedResp);
        QVERIFY(html.contains(QStringLiteral("<li><b>Personal</b><br />Frau Dr. Erika Muster<br />&nbsp;</li>")));
        QVERIFY(
            html.contains(QStringLiteral("<li><b>Müller &amp; Söhne &lt;Nord&gt;</b><br />Herr Max Mustermann<br />")));
    }

    void processorSheet()
    {
        TReportContext ctx = context(shtPC);
        const QString html = build(ctx, TBuild::SelectedPC);
        // Empty name, subcontractors that no longer exist, no "Anhang" in the TOM box.
        QVERIFY(html.contains(QStringLiteral("<b>Auftragsverarbeitung</b><br />-</div>")));
        // A list that ends up without entries prints one dash entry, so the box is not left blank.
        QVERIFY(html.contains(QStringLiteral("(Art. 28 Abs. 2 DS-GVO)</i></small></div>\r\n"
                                             "\t\t<div class=\"width75 minheight3 block borderleft top\"><ul>\r\n"
                                             "\t<li>-</li>\r\n</ul></div>")));
        QVERIFY(!html.contains(QStringLiteral("Anhang")));
    }

    void stopEndsTheWalk()
    {
        TReportContext ctx = context();
        int checks = 0;
        // The first check gives 1 > 1, false, and the second 2 > 1, true. A count of 1 thus needs
        // one check per activity, made before the activity is counted.
        ctx.StopRequested = [&checks] { return ++checks > 1; };
        int sheets = 0;
        build(ctx, TBuild::SheetsResp, &sheets);
        QCOMPARE(sheets, 1);
    }

    // Builders read and never write; one run reads every file once.
    void readersNeverWrite()
    {
        const QString folder = FFolder->Path();
        // Taken before the context exists, so that opening the client is covered as well.
        const QMap<QString, QString> before = Snapshot(folder);
        TReportContext ctx = context();
        for (TBuild what : {TBuild::CoverResp, TBuild::CoverPC, TBuild::OverviewResp, TBuild::OverviewPC,
                            TBuild::SheetsResp, TBuild::SheetsPC})
            build(ctx, what);
        // The first round has opened what it needs. Further builds with the same context must find
        // those files in Files(), activity 1 included, so the number stays.
        const int opened = ctx.Files().OpenedCount();
        build(ctx, TBuild::SheetsResp);
        build(ctx, TBuild::SelectedResp);
        QCOMPARE(ctx.Files().OpenedCount(), opened);
        QCOMPARE(Snapshot(folder), before);
    }

    void unreadableNumberIsAnError()
    {
        // Replaces the processor index before the first build, because a context does not read a
        // file again. The entry is active, so its id has to be converted.
        FFolder->WriteFile(ClientName + QStringLiteral("/PROCS/avindex.ini"),
                           QByteArrayLiteral("[1]\nstate=active\nid=eins\n"));
        TReportContext ctx = context();
        QVERIFY_EXCEPTION_THROWN(build(ctx, TBuild::SheetsPC), EConvertError);
    }
};

// Q_OBJECT in a source file needs its generated code included after the class, as done below.
QTEST_MAIN(TestReportDocuments)
#include "test_reportdocuments.moc"
