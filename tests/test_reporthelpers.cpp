/*
 * Checks the helpers beneath the reports without a client folder: escaping, stored lists, frame
 * blocks, print scaling, and the rules for sections, zoom and messages. Most tests are table
 * driven: a function ending in _data adds rows, and Qt Test runs the function of the same name
 * once per row, which fetches the columns by name. No state is shared; a test makes the document,
 * scale or selection it needs. Expected strings spell out markup and line ends, so a changed
 * helper needs its rows changed too.
 */
#include "reports/PrintMessages.h"
#include "reports/ReportDocument.h"
#include "reports/ReportFrame.h"
#include "reports/ReportHtml.h"
#include "reports/ReportSections.h"

#include <QtTest>

using namespace ReportHtml;

namespace {
// Line end inside the list markup; TReportDocument ends its blocks the same way, see
// documentFile().
const QString NL = QStringLiteral("\r\n");
// Expected markup of a list with one entry. It has no line end after the closing tag, since a
// document adds that itself, and s goes in as it is, without escaping.
QString listOf(const QString& s)
{
    return QStringLiteral("<ul>") + NL + QStringLiteral("\t<li>") + s + QStringLiteral("</li>") + NL
           + QStringLiteral("</ul>");
}
} // namespace

class TestReportHelpers : public QObject
{
    Q_OBJECT

private slots:
    void escape_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("plain") << "Müller GmbH" << "Müller GmbH";
        QTest::newRow("ampersand") << "Müller & Söhne" << "Müller &amp; Söhne";
        // The ampersand must be replaced first or in the same pass as the rest; otherwise the
        // "&lt;" just made would turn into "&amp;lt;".
        QTest::newRow("markup") << "<script>alert(\"x\")</script>"
                                << "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;";
        // An ampersand is escaped even where it begins an entity. Escaping a text twice therefore
        // changes it again, "&" to "&amp;" to "&amp;amp;", so a value may pass through Esc just
        // once.
        QTest::newRow("entity stays text") << "&auml;" << "&amp;auml;";
        QTest::newRow("euro") << "5 €" << "5 €";
        // clang-format on
    }
    void escape()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(Esc(value), expected);
    }

    void nl2br_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("crlf") << "a\r\nb" << "a<br />b";
        QTest::newRow("cr") << "a\rb" << "a<br />b";
        QTest::newRow("lf only goes") << "a\nb" << "ab";
        QTest::newRow("none") << "ab" << "ab";
        // clang-format on
    }
    void nl2br()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ReportHtml::nl2br(text), expected);
    }

    // Three treatments of a text that may hold nothing: noEmptyText puts in a dash,
    // noEmptyTextListed gives the dash as a list, and mkList wraps the text in a list unless it is
    // empty.
    void emptyTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("noEmpty");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("made");
        // clang-format off
        QTest::newRow("empty") << "" << "-" << listOf("-") << "";
        // Blanks count as empty for the first two helpers, but mkList takes the text as it is and
        // makes an entry of three blanks.
        QTest::newRow("blanks") << "   " << "-" << listOf("-") << listOf("   ");
        // A lone break counts as no text for noEmptyText, which sets the dash before it, while
        // noEmptyTextListed passes it through unchanged.
        QTest::newRow("break") << "<br />" << "-<br />" << "<br />" << listOf("<br />");
        // A dash is listed just like an empty text, so noEmptyTextListed gives the same result
        // whether or not noEmptyText ran before it.
        QTest::newRow("dash") << "-" << "-" << listOf("-") << listOf("-");
        QTest::newRow("text") << "Kunden" << "Kunden" << "Kunden" << listOf("Kunden");
        // clang-format on
    }
    void emptyTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, noEmpty);
        QFETCH(QString, listed);
        QFETCH(QString, made);
        QCOMPARE(noEmptyText(text), noEmpty);
        QCOMPARE(noEmptyTextListed(text), listed);
        QCOMPARE(mkList(text), made);
    }

    // Follows a stored text through both steps: SplitList yields the entries and getList turns
    // them into markup.
    void list_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("html");
        QTest::newRow("two") << "a|b|" << QStringList{"a", "b"}
                             << "<ul>" + NL + "\t<li>a</li>" + NL + "\t<li>b</li>" + NL + "</ul>";
        // The bar ends an entry, it does not separate two. What follows the last bar is no entry,
        // so "a|b" loses the b and stored lists need a closing bar.
        QTest::newRow("last without bar dropped")
            << "a|b" << QStringList{"a"} << "<ul>" + NL + "\t<li>a</li>" + NL + "</ul>";
        // SplitList keeps empty entries and getList passes over them. When none with text remains,
        // getList returns an empty string, not an empty list element, as the row with only bars
        // shows.
        QTest::newRow("empty entries skipped in html")
            << "|a||" << QStringList{"", "a", ""} << "<ul>" + NL + "\t<li>a</li>" + NL + "</ul>";
        QTest::newRow("nothing") << "" << QStringList{} << "";
        QTest::newRow("only bars") << "||" << QStringList{"", ""} << "";
        // The cut happens in SplitList, so getList already receives the short form: of 300
        // characters 255 remain.
        QTest::newRow("cut to 255") << QString(300, QLatin1Char('x')) + "|"
                                    << QStringList{QString(255, QLatin1Char('x'))}
                                    << "<ul>" + NL + "\t<li>" + QString(255, QLatin1Char('x')) + "</li>" + NL + "</ul>";
    }
    void list()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, entries);
        QFETCH(QString, html);
        const QVector<QString> split = SplitList(stored);
        // Copied into a QStringList because QCOMPARE wants the same type on both sides and the
        // column holds that one.
        QCOMPARE(QStringList(split.begin(), split.end()), entries);
        QCOMPARE(getList(split), html);
    }

    void escapedEntriesSplitBeforeEscaping()
    {
        // "&" becomes "&amp;", whose ";" must not cut the entry.
        const QVector<QString> entries = EscapedEntries(QStringLiteral("A & B|<x>|"));
        // The extra parentheses keep the commas in the braces from being read as further macro
        // arguments.
        QCOMPARE(QStringList(entries.begin(), entries.end()), (QStringList{"A &amp; B", "&lt;x&gt;"}));
    }

    // An entry is a caption followed by flags, each closed by a semicolon. The result has exactly
    // flagCount flags: missing ones are filled with empty strings and surplus ones are cut.
    void flagged_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("flagCount");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("flags");
        // After the caption come the pieces x, x and an empty one, which fill the three flags in
        // that order.
        QTest::newRow("recipient") << "Buchhaltung;x;x;;" << 3 << "Buchhaltung" << QStringList{"x", "x", ""};
        // Unlike a flag, the caption counts without a closing semicolon.
        QTest::newRow("no flags") << "Buchhaltung" << 3 << "Buchhaltung" << QStringList{"", "", ""};
        QTest::newRow("missing flags") << "Buchhaltung;x;" << 3 << "Buchhaltung" << QStringList{"x", "", ""};
        // The second x has no semicolon after it and is dropped, which leaves the same flags as in
        // the row above.
        QTest::newRow("piece without semicolon dropped")
            << "Buchhaltung;x;x" << 3 << "Buchhaltung" << QStringList{"x", "", ""};
        // Empty pieces hold their place: the third and fourth flag are empty, and the x after them
        // stays the fifth.
        QTest::newRow("software") << "DATEV;x;x;;;x;;" << 6 << "DATEV" << QStringList{"x", "x", "", "", "x", ""};
        QTest::newRow("extra flags cut") << "A;x;x;x;x;x;" << 3 << "A" << QStringList{"x", "x", "x"};
        // The first piece is the caption even when it is empty, so the x does not move up into its
        // place.
        QTest::newRow("empty caption") << ";x;;;" << 3 << "" << QStringList{"x", "", ""};
    }
    void flagged()
    {
        QFETCH(QString, entry);
        QFETCH(int, flagCount);
        QFETCH(QString, caption);
        QFETCH(QStringList, flags);
        const TFlaggedEntry split = SplitFlagged(entry, flagCount);
        QCOMPARE(split.Caption, caption);
        QCOMPARE(split.Flags, flags);
    }

    void concat_data()
    {
        // The strings go to ConcatStr by position, so a row must hold all six; a shorter one would
        // be read past its end.
        QTest::addColumn<QStringList>("args"); // a, b, separator, suffix, prefixA, prefixB
        QTest::addColumn<QString>("expected");
        // The suffix is added even when both values are empty, whereas a prefix appears just with
        // its own value.
        QTest::newRow("both empty: suffix") << QStringList{"", "", ", ", "<br />", "Telefon: ", "Fax: "} << "<br />";
        QTest::newRow("only a") << QStringList{"030", "", ", ", "<br />", "Telefon: ", "Fax: "} << "Telefon: 030<br />";
        QTest::newRow("only b") << QStringList{"", "040", ", ", "<br />", "Telefon: ", "Fax: "} << "Fax: 040<br />";
        // Both values present bring in the separator: "Telefon: 030", then ", ", then "Fax: 040",
        // and the suffix once at the end.
        QTest::newRow("both") << QStringList{"030", "040", ", ", "<br />", "Telefon: ", "Fax: "}
                              << "Telefon: 030, Fax: 040<br />";
        QTest::newRow("name") << QStringList{"Erika", "Muster", " ", "", "", ""} << "Erika Muster";
    }
    void concat()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(ConcatStr(args[0], args[1], args[2], args[3], args[4], args[5]), expected);
    }

    void contactName()
    {
        // Salutation, title, first and last name with single blanks, empty parts left out.
        const auto name = [](const QString& sal, const QString& title, const QString& first, const QString& last) {
            // Joined from the inside out, and a blank is set just where both sides hold text. For
            // Herr and Muster the inner calls give "Muster" twice over, and the outer one "Herr
            // Muster", without a double blank for the missing parts.
            return ConcatStr(sal, ConcatStr(title, ConcatStr(first, last, " "), " "), " ");
        };
        QCOMPARE(name("Frau", "Dr.", "Erika", "Muster"), QStringLiteral("Frau Dr. Erika Muster"));
        QCOMPARE(name("Herr", "", "", "Muster"), QStringLiteral("Herr Muster"));
        QCOMPARE(name("", "", "", ""), QString());
    }

    // Both helpers turn a bool into text. The cross has no word for false, it leaves the place
    // blank.
    void yesNoCross()
    {
        QCOMPARE(getYesNoToBool(true), QStringLiteral("Ja"));
        QCOMPARE(getYesNoToBool(false), QStringLiteral("Nein"));
        QCOMPARE(getCrossToBool(true), QStringLiteral("X"));
        QCOMPARE(getCrossToBool(false), QString());
    }

    void documentFile()
    {
        TReportDocument doc;
        doc.Add(QStringLiteral("a"));
        // The lines of one call form a single block: three lines are added, but Count() is 2.
        // Text() ends the last line with CR LF as well.
        doc.AddLines({QStringLiteral("b"), QStringLiteral("c")});
        QCOMPARE(doc.Count(), 2);
        QCOMPARE(doc.Text(), QStringLiteral("a\r\nb\r\nc\r\n"));
    }

    void frameBlocks()
    {
        TReportDocument doc;
        ReportFrame::addBeginDoc(doc, QStringLiteral("UTF-8"), QStringLiteral("Vorblatt & <Mehr>"));
        // The two blocks belong together: the first opens the head and the second closes it and
        // opens the body, so sections may be added just after both.
        QCOMPARE(doc.Count(), 2);
        QVERIFY(doc.Blocks()[0].startsWith(QStringLiteral("<!DOCTYPE html>\r\n<html lang=\"de\">\r\n<head>\r\n")));
        QVERIFY(doc.Blocks()[0].contains(
            QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\" />")));
        // The title is handed over raw and escaped by the frame; a caller that escaped it first
        // would get it doubled.
        QVERIFY(doc.Blocks()[0].endsWith(QStringLiteral("<title>Vorblatt &amp; &lt;Mehr&gt;</title>")));
        QVERIFY(doc.Blocks()[1].startsWith(QStringLiteral("<style>")));
        QVERIFY(doc.Blocks()[1].endsWith(QStringLiteral("</style>\r\n</head>\r\n<body>")));
        // The number of rules is pinned, so a rule added to or removed from the sheet has to be
        // counted here too.
        QCOMPARE(ReportFrame::StyleSheet().size(), 48);
        QCOMPARE(ReportFrame::StyleSheet().first(),
                 QStringLiteral(
                     "body, table, pre { font-family: arial, 'Liberation Sans', sans-serif; font-size: 12px; }"));

        doc.Clear();
        // Closes the body and html elements that addBeginDoc opened, so it has to be the last call
        // on a document.
        ReportFrame::addEndDoc(doc, QStringLiteral("Vellox"), QStringLiteral("1.3.0.131"));
        QCOMPARE(doc.Text(), QStringLiteral("<br />&nbsp;\r\n<hr />\r\n<p class=\"right\"><small>Erstellt mit Vellox "
                                            "1.3.0.131</small></p>\r\n<hr />\r\n</body>\r\n</html>\r\n"));
        doc.Clear();
        // The first line is the one that sheetsOfASide counts; the text after it has a class of
        // its own, so a style can hide it in print.
        ReportFrame::addPagebreak(doc);
        QCOMPARE(doc.Text(),
                 QStringLiteral("<div class=\"pagebreak\"></div>\r\n<div class=\"printhidden\">\r\n--- NEUE "
                                "SEITE ---\r\n</div>\r\n"));
    }

    // The library lays a page out 1.25 times as wide as the printable area at the screen's
    // logical resolution: lengths are multiplied so that they print as meant.
    void printScale_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("paper");
        QTest::addColumn<double>("zoomed");
        // Paper is 1.25 * dpi / 96 and Zoomed is Paper * zoom / 100: at 96 dpi Paper stays 1.25,
        // and 1.25 * 1.2 gives 1.5.
        QTest::newRow("120 at 96 dpi") << 120 << 96 << 1.25 << 1.5;
        QTest::newRow("100 at 96 dpi") << 100 << 96 << 1.25 << 1.25;
        // 144 / 96 is 1.5, so Paper becomes 1.875, and a zoom of 200 doubles it to 3.75.
        QTest::newRow("200 at 144 dpi") << 200 << 144 << 1.875 << 3.75;
        // Taken literally, a zoom of 0 would shrink all zoomed lengths to nothing.
        QTest::newRow("no zoom counts as 100") << 0 << 96 << 1.25 << 1.25;
    }
    void printScale()
    {
        QFETCH(int, zoom);
        QFETCH(int, dpi);
        QFETCH(double, paper);
        QFETCH(double, zoomed);
        // The size is in points and equals A4 less 2cm on each side: 595.3 - 2 * 56.7 is 481.9. It
        // is handed on as Printable.
        const TPrintScale scale = TPrintScale::Of(zoom, QSizeF(481.9, 728.5), dpi);
        // QCOMPARE allows doubles a small tolerance, so the products need not be exact to the last
        // bit.
        QCOMPARE(scale.Paper, paper);
        QCOMPARE(scale.Zoomed, zoomed);
        QCOMPARE(scale.Printable, QSizeF(481.9, 728.5));
    }

    void pageGeometry()
    {
        // Sizes are in points, 72 to the inch. A4 is no whole number of them, hence the rounding.
        const QSizeF a4 = TPrintScale::PaperSize(QStringLiteral("A4"), false);
        QCOMPARE(qRound(a4.width()), 595);
        QCOMPARE(qRound(a4.height()), 842);
        // The flag lays the page on its side, 612 by 792 becoming 792 by 612, and the name is
        // found in lower case too.
        QCOMPARE(TPrintScale::PaperSize(QStringLiteral("letter"), true).toSize(), QSize(792, 612));
        // An unknown name falls back to A4, so a caller gets a usable page in any case.
        QCOMPARE(TPrintScale::PaperSize(QStringLiteral("Unbekannt"), false), a4);
        // 2 / 2.54 * 72 is 56.693 points; times 100 and rounded, that is 5669. The 20mm below must
        // come to the same.
        QCOMPARE(qRound(TPrintScale::Length(QStringLiteral("2cm")) * 100), 5669);
        QCOMPARE(qRound(TPrintScale::Length(QStringLiteral("20mm")) * 100), 5669);
        QCOMPARE(TPrintScale::Length(QStringLiteral("1in")), 72.0);
        QCOMPARE(TPrintScale::Length(QStringLiteral(" 12pt ")), 12.0);
        QCOMPARE(qRound(TPrintScale::Length(QStringLiteral("10")) * 100), 2835); // millimetres
        // An unknown unit gives 0, just like an empty text, so 0 can also mean that no length was
        // read.
        QCOMPARE(TPrintScale::Length(QStringLiteral("2 Zoll")), 0.0);
        QCOMPARE(TPrintScale::Length(QString()), 0.0);
    }

    // The results rest on the factors set in scaledCss(), 1.25 for the paper and 1.5 with zoom.
    // Declarations also gain "!important", which lets them win over ordinary ones in the document.
    void scaledCss_data()
    {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("scaled");
        // clang-format off
        QTest::newRow("px and pt follow the zoom")
            << "body { font-size: 12px; border: 1pt solid #cfcfcf; }"
            << "body { font-size: 18px !important; border: 2px solid #cfcfcf !important; }";
        // 0.5cm are 18.898px at 96 to the inch, times 1.25 gives 23.62px. In the same way 17cm
        // become 642.52px and then 803.15px. With the zoom applied, such widths would outgrow the
        // page.
        QTest::newRow("cm, mm and in only the paper")
            << "body { margin-left: 0.5cm; width: 17cm; }"
            << "body { margin-left: 23.62px !important; width: 803.15px !important; }";
        // Just numbers with a length unit are scaled, the minus sign being kept: -25 * 1.5 is
        // -37.5. A percentage already follows its container, and z-index has no unit.
        QTest::newRow("percentages, colours, numbers and negative lengths")
            << "li { margin: auto auto auto -25px; width: 47.5%; z-index: 2; color: #808080; }"
            << "li { margin: auto auto auto -37.5px !important; width: 47.5% !important; z-index: 2 !important; color: "
               "#808080 !important; }";
        // A last declaration gets the semicolon it lacks, an empty rule stays empty, and inside a
        // media rule the inner declarations are treated while the outer braces are left alone.
        QTest::newRow("last declaration without semicolon, empty rule, media rule")
            << "a { color: red } .x { } @media print { .printhidden { display: none; } }"
            << "a { color: red !important;} .x { } @media print { .printhidden { display: none !important; } }";
        // The mark is not added a second time, and commas, blanks and quotes within a value pass
        // unchanged.
        QTest::newRow("already important, quoted font names")
            << "pre { font-family: arial, 'Liberation Sans', sans-serif !important; }"
            << "pre { font-family: arial, 'Liberation Sans', sans-serif !important; }";
        // clang-format on
    }
    void scaledCss()
    {
        QFETCH(QString, css);
        QFETCH(QString, scaled);
        // The factors are set directly, without Of(), so these rows do not depend on a page size
        // or resolution.
        TPrintScale scale;
        scale.Paper = 1.25;
        scale.Zoomed = 1.5;
        QCOMPARE(PrintCss::Scaled(css, scale), scaled);
    }

    // The print form holds every rule of the document's sheet, scaled, and what the page needs.
    void printStyleSheet()
    {
        // Yields 1.25 and 1.5, the first row of printScale_data().
        const TPrintScale portrait = TPrintScale::Of(120, QSizeF(481.9, 728.5), 96);
        const QString css = ReportFrame::PrintStyleSheet(portrait);
        // No line end follows the last line, hence the + 1. With the 48 rules pinned in
        // frameBlocks() the print form has 68 lines, and a further page rule raises the 20.
        QCOMPARE(css.count(QLatin1Char('\n')) + 1, ReportFrame::StyleSheet().size() + 20);
        QVERIFY(css.startsWith(QStringLiteral("body, table, pre { font-family: arial, 'Liberation Sans', sans-serif "
                                              "!important; font-size: 18px !important; }")));
        QVERIFY(css.contains(QStringLiteral("body { margin: 0 !important; width: auto !important; }")));
        QVERIFY(css.contains(QStringLiteral(".fieldrow, tr, li, .sheetend { page-break-inside: avoid !important; }")));
        QVERIFY(css.contains(QStringLiteral(".keepwithsheet { page-break-inside: avoid !important; }")));
        // 13px at the factor 1.5.
        QVERIFY(css.contains(QStringLiteral("font[size=\"2\"] { font-size: 19.5px !important; }")));
        // The overview's smaller font only where 25cm do not fit between the margins.
        QVERIFY(css.contains(QStringLiteral(".pagelandscape table { font-size: 13.5px !important; }")));
        // Width and height change places. 25cm are 708.7 points: they fit into 728.5 but not into
        // the 481.9 of the upright page. The table font is then 11px * 1.5 = 16.5px in place of
        // 9px * 1.5 = 13.5px.
        const QString landscape = ReportFrame::PrintStyleSheet(TPrintScale::Of(120, QSizeF(728.5, 481.9), 96));
        QVERIFY(!landscape.contains(QStringLiteral(".pagelandscape table { font-size: 13.5px")));
        QVERIFY(landscape.contains(QStringLiteral(".pagelandscape table { font-size: 16.5px !important; }")));
    }

    void signature_data()
    {
        // Carried as int and cast back in the test, so the enum needs no metatype declaration
        // here.
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("role");
        QTest::newRow("responsible") << int(shtResp) << "VERANTWORTLICHER";
        QTest::newRow("processor") << int(shtPC) << "AUFTRAGSVERARBEITER";
        QTest::newRow("none") << int(shtNone) << "";
    }
    void signature()
    {
        QFETCH(int, side);
        QFETCH(QString, role);
        TReportDocument doc;
        ReportFrame::addSignature(doc, TSheduleType(side));
        // An empty role stands for the side without a signature block. Nothing at all may be added
        // then, not even the markers, and the checks below have nothing to look at.
        if (role.isEmpty()) {
            QVERIFY(doc.IsEmpty());
            return;
        }
        const QString text = doc.Text();
        QVERIFY(text.startsWith("<!-- BEGINN UNTERSCHRIFTENBLOCK " + role + " -->\r\n<div>\r\n"));
        QVERIFY(text.endsWith("</div>\r\n<!-- ENDE UNTERSCHRIFTENBLOCK " + role + " -->\r\n"));
        // The visible caption is in mixed case while the markers use capitals, so it cannot be
        // taken from role.
        const QString who = side == shtResp ? QStringLiteral("Verantwortlicher")
                                            : QStringLiteral("Auftragsverarbeiter");
        QVERIFY(text.contains("<pre>" + who
                              + "\t</pre>&nbsp;&nbsp;&nbsp;<pre>Datum\t\t</pre>&nbsp;&nbsp;&nbsp;"
                                "<pre>Unterschrift\t\t</pre>"));
    }

    // ---- rules of the dialog ----

    void title_data()
    {
        // One chosen section lends the report its name; none or several give the general title.
        // Boxes that are mere options of a section do not count.
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("count");
        QTest::newRow("TOM alone") << QList<int>{boxTOMs} << "TOM Anlagen" << 1;
        // Two boxes are set, but the second is an option of the first: the count is 1 and the
        // section's own title stays.
        QTest::newRow("TOM with its option")
            << QList<int>{boxShedules, boxShedulesWithContact} << "Verarbeitungstätigkeiten" << 1;
        QTest::newRow("two sections") << QList<int>{boxGeneralForm, boxTOMs} << "Verarbeitungsverzeichnis" << 2;
        // An option without its section leaves the count at 0, which leads to the general title.
        QTest::newRow("options only") << QList<int>{boxDepartmentsWithContact} << "Verarbeitungsverzeichnis" << 0;
    }
    void title()
    {
        QFETCH(QList<int>, boxes);
        QFETCH(QString, title);
        QFETCH(int, count);
        TReportSelection selection;
        // Just the listed boxes are set, so the counts hold because a new selection starts with
        // all boxes off.
        for (int box : boxes)
            selection.Set(TReportBox(box), true);
        QCOMPARE(ReportSections::Title(selection), title);
        QCOMPARE(ReportSections::SectionCount(selection), count);
    }

    // One column per side. Measures, departments and subcontractors can be printed without a side,
    // while boxes about activities need one.
    void enabling_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("resp");
        QTest::addColumn<bool>("pc");
        QTest::addColumn<bool>("none");
        QTest::newRow("Vorblatt") << int(boxGeneralForm) << true << true << false;
        QTest::newRow("Tätigkeiten") << int(boxShedules) << true << true << false;
        // Contact persons in activity sheets exist for the responsible side alone, as do profiling
        // and risks below.
        QTest::newRow("Fachabteilung mit Ansprechpartner") << int(boxShedulesWithContact) << true << false << false;
        QTest::newRow("TOM") << int(boxTOMs) << true << true << true;
        QTest::newRow("Übersicht") << int(boxOverview) << true << true << false;
        QTest::newRow("Profiling") << int(boxProfiling) << true << false << false;
        QTest::newRow("Risiko") << int(boxRisks) << true << false << false;
        QTest::newRow("Software") << int(boxSoftware) << true << true << false;
        QTest::newRow("Abteilungen") << int(boxDepartments) << true << true << true;
        QTest::newRow("Subunternehmer mit Ansprechpartner")
            << int(boxSubcontractorsWithContact) << true << true << true;
        QTest::newRow("ausgewählte") << int(boxShedule) << true << true << false;
        QTest::newRow("ausgewählte mit Ansprechpartner") << int(boxSheduleWithContact) << true << false << false;
    }
    void enabling()
    {
        QFETCH(int, box);
        QFETCH(bool, resp);
        QFETCH(bool, pc);
        QFETCH(bool, none);
        QCOMPARE(ReportSections::EnabledFor(TReportBox(box), shtResp), resp);
        QCOMPARE(ReportSections::EnabledFor(TReportBox(box), shtPC), pc);
        QCOMPARE(ReportSections::EnabledFor(TReportBox(box), shtNone), none);
    }

    // Which boxes a print mode sets, and whether the report starts at once. In these rows a mode
    // with a single box starts by itself, and one with several waits.
    void presets_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<bool>("autoStart");
        QTest::newRow("complete") << int(prComplete) << QList<int>{boxGeneralForm, boxShedules, boxTOMs} << false;
        QTest::newRow("general form") << int(prGeneralForm) << QList<int>{boxGeneralForm} << true;
        QTest::newRow("shedule") << int(prShedule) << QList<int>{boxShedule} << true;
        QTest::newRow("TOMs") << int(prTOMs) << QList<int>{boxTOMs} << true;
        QTest::newRow("overview") << int(prOverview) << QList<int>{boxOverview} << true;
        QTest::newRow("subcontractors") << int(prSubcontractors) << QList<int>{boxSubcontractors} << true;
        QTest::newRow("core data") << int(prCoreData) << QList<int>{boxTOMs, boxDepartments, boxSubcontractors}
                                   << false;
    }
    void presets()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, boxes);
        QFETCH(bool, autoStart);
        QList<int> presets;
        // Turned into ints to match the column. The comparison includes the order, so the same
        // boxes in another order fail.
        for (TReportBox box : ReportSections::Presets(TPrintMode(mode)))
            presets << int(box);
        QCOMPARE(presets, boxes);
        QCOMPARE(ReportSections::AutoStart(TPrintMode(mode)), autoStart);
    }

    // A contact option takes effect just together with the section it belongs to, and one such
    // pair is enough.
    void contactRule_data()
    {
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<bool>("contacts");
        QTest::newRow("activities with option") << QList<int>{boxShedules, boxShedulesWithContact} << true;
        // boxShedulesWithContact belongs to boxShedules. The set box is boxShedule, the single
        // selected activity, which has an option of its own, so the result is false.
        QTest::newRow("option without its section") << QList<int>{boxShedule, boxShedulesWithContact} << false;
        // The activities are set without their option here; the pair of departments and its option
        // makes the result true.
        QTest::newRow("departments register with option")
            << QList<int>{boxShedules, boxDepartments, boxDepartmentsWithContact} << true;
        QTest::newRow("selected with option") << QList<int>{boxShedule, boxSheduleWithContact} << true;
        QTest::newRow("no option") << QList<int>{boxShedules, boxDepartments} << false;
    }
    void contactRule()
    {
        QFETCH(QList<int>, boxes);
        QFETCH(bool, contacts);
        TReportSelection selection;
        for (int box : boxes)
            selection.Set(TReportBox(box), true);
        QCOMPARE(ReportSections::DepartmentContacts(selection), contacts);
    }

    // The range is 10 to 500 and the default 120. Both up and down start from the clamped value
    // and are kept in the range again.
    void zoom_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clamped");
        QTest::addColumn<int>("up");
        QTest::addColumn<int>("down");
        // clang-format off
        QTest::newRow("below") << "5" << "10" << 11 << 10;
        QTest::newRow("above") << "999" << "500" << 500 << 499;
        // Text without a digit takes the default, whereas "000" is the number 0 and goes to the
        // lower bound.
        QTest::newRow("empty") << "" << "120" << 121 << 119;
        QTest::newRow("blanks") << "  " << "120" << 121 << 119;
        QTest::newRow("zero") << "000" << "10" << 11 << 10;
        QTest::newRow("inside") << "80" << "80" << 81 << 79;
        QTest::newRow("bounds") << "10" << "10" << 11 << 10;
        // clang-format on
    }
    void zoom()
    {
        QFETCH(QString, text);
        QFETCH(QString, clamped);
        QFETCH(int, up);
        QFETCH(int, down);
        QCOMPARE(ZoomRule::Clamp(text), clamped);
        // Step gets the raw text and clamps it itself: from "5" it goes up to 11, not to 6.
        QCOMPARE(ZoomRule::Step(text, 1), up);
        QCOMPARE(ZoomRule::Step(text, -1), down);
    }

    // The reason doubles as the result: an empty string tells the caller to report nothing, so a
    // code without a text of its own stays silent.
    void openReasons()
    {
        QCOMPARE(PrintMessages::OpenFailureReason(2), QStringLiteral("The specified file was not found."));
        QCOMPARE(PrintMessages::OpenFailureReason(31),
                 QStringLiteral("There is no application associated with the given filename extension."));
        // Anything else counts as opened.
        QVERIFY(PrintMessages::OpenFailureReason(42).isEmpty());
        QVERIFY(PrintMessages::OpenFailureReason(4).isEmpty());
    }

    void letter()
    {
        const QStringList lines = PrintMessages::SendLetter(QStringLiteral("Muster GmbH"));
        // The angle brackets mark a gap for the sender to fill in. The letter is plain text, so
        // they are not escaped.
        QCOMPARE(lines.first(), QStringLiteral("Ihr Schreiben vom <Datum einfügen>"));
        QCOMPARE(lines.at(2), QStringLiteral("- Verarbeitungsverzeichnis der Muster GmbH"));
        // The empty last line puts a line end after the closing formula once the lines are joined.
        // Of 13 lines the formula has index 11 and the empty one 12.
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("Mit freundlichen Grüßen"));
        QCOMPARE(lines.size(), 13);
    }
};

// Runs without a GUI application, which is enough because the resolution and page size are passed
// in as numbers; a test that asks for a screen or fonts would need another main.
QTEST_GUILESS_MAIN(TestReportHelpers)
#include "test_reporthelpers.moc"
