#include "reports/ReportFrame.h"

#include "reports/ReportHtml.h"
#include "reports/ReportParts.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ReportFrame {

QStringList StyleSheet()
{
    return {
        // Where Arial is missing, fontconfig maps it to Liberation Sans, but the web engine takes
        // only a font of exactly the name asked for and would fall back to a serif.
        QStringLiteral("body, table, pre { font-family: arial, 'Liberation Sans', sans-serif; font-size: 12px; }"),
        QStringLiteral("body { margin-left: 0.5cm; width: 17cm; }"),
        QStringLiteral("table { border-spacing: 2px; }"),
        QStringLiteral(
            "table td { padding: 3px 0; border-right: 1px solid #cfcfcf; border-bottom: 1pt solid #cfcfcf; }"),
        QStringLiteral("div { padding: 2px; word-wrap: break-word; }"),
        QStringLiteral("h1 { font-size: 21px; font-weight: bold; margin: 10px; }"),
        QStringLiteral("strong { display: block; text-transform: uppercase; margin: 10px 0 15px 0; }"),
        QStringLiteral("pre { border-top: 1pt dotted #000; padding: 5px 0 0 0; display: inline-block; }"),
        QStringLiteral("ul { margin: 0 auto auto auto; list-style-type: circle; }"),
        QStringLiteral("li { margin: auto auto auto -25px; }"),
        QStringLiteral("hr { color: #cfcfcf; border: 1px dotted #cfcfcf; }"),
        QStringLiteral("small b { text-transform: uppercase; }"),
        QStringLiteral(".page { border: 2px solid #808080; }"),
        QStringLiteral(".pagelandscape { width: 25cm; }"),
        QStringLiteral(".pagelandscape table { font-size: 11px; }"),
        QStringLiteral(".pagebreak { page-break-before: always; }"),
        // A field row, a table row, a list item and the end of an activity sheet (attachment box
        // and footnote) are not split across pages where they fit on one.
        QStringLiteral(".fieldrow, tr, li, .sheetend { page-break-inside: avoid; }"),
        QStringLiteral(".border { border: 2px solid #808080; }"),
        QStringLiteral(".bordertop { border-top: 2px solid #808080; }"),
        QStringLiteral(".borderright { border-right: 2px solid #808080; }"),
        QStringLiteral(".borderbottom { border-bottom: 2px solid #808080; }"),
        QStringLiteral(".borderleft { border-left: 2px solid #808080; }"),
        QStringLiteral(".block { display: inline-block; }"),
        QStringLiteral(".floatleft { float: left; }"),
        QStringLiteral(".floatright { float: right; }"),
        QStringLiteral(".width20 { width: 17.5%; }"),
        QStringLiteral(".width25 { width: 22.5%; }"),
        QStringLiteral(".width33 { width: 30.5%; }"),
        QStringLiteral(".width50 { width: 47.5%; }"),
        QStringLiteral(".width67 { width: 64.5%; }"),
        QStringLiteral(".width75 { width: 75%; }"),
        QStringLiteral(".width80 { width: 77.5%; }"),
        QStringLiteral(".width100 { width: 100%; }"),
        QStringLiteral(".smallcol { width: 15px; }"),
        QStringLiteral(".bkgrey { background: #f8f8f8; }"),
        QStringLiteral(".bold { font-weight: bold; }"),
        QStringLiteral(".top { vertical-align: top; }"),
        QStringLiteral(".middle { vertical-align: middle; }"),
        QStringLiteral(".bottom { vertical-align: bottom; }"),
        QStringLiteral(".left { text-align: left; }"),
        QStringLiteral(".center { text-align: center; }"),
        QStringLiteral(".right { text-align: right; }"),
        QStringLiteral(".minheight3 { min-height: 3cm; }"),
        QStringLiteral(".minheight7 { min-height: 7cm; }"),
        QStringLiteral(".riskimg { max-width: 100%; }"),
        QStringLiteral(".hidden { display: none; }"),
        QStringLiteral("@media screen { .printhidden { } }"),
        QStringLiteral("@media print { .printhidden { display: none; } }"),
    };
}

namespace {

// Below a printable width of 25cm (portrait) the overview's nine columns take a smaller font.
bool narrowOverview(const TPrintScale& scale)
{
    return scale.Printable.width() < 25.0 / 2.54 * 72.0;
}

// The least height of the cover's three bands: 6.5cm, less where the page is lower than the title
// (about 4cm) and three such bands.
double coverBandCm(const TPrintScale& scale)
{
    const double heightCm = scale.Printable.height() / 72.0 * 2.54;
    const double band = std::floor((heightCm - 4.0) / 3.0 * 10.0) / 10.0;
    return heightCm > 0 ? std::clamp(band, 3.0, 6.5) : 6.5;
}

} // namespace

QString PrintStyleSheet(const TPrintScale& scale)
{
    const bool narrow = narrowOverview(scale);
    QStringList rules = StyleSheet();
    rules << QStringLiteral("body { margin: 0; width: auto; }")
          << QStringLiteral(".pagelandscape { width: auto; }")
          // The browser's indentation of lists, which the lists' negative margin counts on.
          << QStringLiteral("ul { padding-left: 40px; }")
          // Padding and border inside the percentage widths, so that the cells of a row stay side
          // by side at any zoom.
          << QStringLiteral(".block { box-sizing: border-box; }")
          // A word wider than its cell would widen the page and so shrink every page of the record.
          << QStringLiteral("td { word-break: break-word; }")
          // Except a number column ("Nr."): "10" must not stand as "1" over "0".
          << QStringLiteral("td.smallrow { word-break: normal; white-space: nowrap; }")
          << QStringLiteral(".pagelandscape table { table-layout: fixed; }")
          << QStringLiteral(".pagelandscape td.smallrow { width: 4%; white-space: normal; word-break: break-word; }")
          // Three bands of 7cm and the title fill an upright page to the last millimetre; bigger
          // print would push the cover's last border onto a page of its own. A lower page (landscape)
          // shares out what the title leaves.
          << QStringLiteral(".minheight7 { min-height: %1cm; }").arg(coverBandCm(scale))
          // The document converted in parts (ReportParts).
          << ReportParts::PrintRules();
    if (narrow)
        rules << QStringLiteral(".pagelandscape table { font-size: 9px; }");
    // The font sizes of the attachments' text (<font size="n">), as the web engine's keywords.
    const int keywordSizes[] = {10, 13, 16, 18, 24, 32, 48};
    for (int size = 1; size <= 7; ++size)
        rules << QStringLiteral("font[size=\"%1\"] { font-size: %2px; }").arg(size).arg(keywordSizes[size - 1]);
    return PrintCss::Scaled(rules.join(QLatin1Char('\n')), scale);
}

Hyphenation::TTooWide OverviewTooWide(const TPrintScale& scale)
{
    // A CSS pixel of text prints at 0.75pt times the zoom.
    const double zoom = scale.Paper > 0 ? scale.Zoomed / scale.Paper : 1.0;
    const double fontPoints = (narrowOverview(scale) ? 9.0 : 11.0) * 0.75 * zoom;
    // Each cell loses its padding and border (2px and 1px on each side) to the text.
    const double padding = 6.0 * 0.75 * zoom;
    const double width = scale.Printable.width();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // About half an em a letter.
        return [=](const QString& word, int cells) {
            return word.size() * fontPoints * 0.5 > width / std::max(cells, 1) - padding;
        };
    }
    // Bold, as the headings: a little wider than the rest, never narrower.
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(100);
    const auto metrics = std::make_shared<QFontMetricsF>(font);
    return [=](const QString& word, int cells) {
        const double points = metrics->horizontalAdvance(word) / 100.0 * fontPoints;
        return points > width / std::max(cells, 1) - padding;
    };
}

// The title is escaped here, so callers pass it raw; the character set goes in as given and must
// name the encoding the file is later written in.
void addBeginDoc(TReportDocument& doc, const QString& charset, const QString& title)
{
    doc.AddLines({
        QStringLiteral("<!DOCTYPE html>"),
        QStringLiteral("<html lang=\"de\">"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=") + charset
            + QStringLiteral("\" />"),
        QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initiale-scale=1.0\" />"),
        QString(),
        QStringLiteral("<title>") + ReportHtml::Esc(title) + QStringLiteral("</title>"),
    });
    // The style sheet becomes a second block, which also ends the head and opens the body.
    QStringList style{QStringLiteral("<style>")};
    for (const QString& rule : StyleSheet())
        style << QLatin1Char('\t') + rule;
    style << QStringLiteral("</style>") << QStringLiteral("</head>") << QStringLiteral("<body>");
    doc.AddLines(style);
}

// Both values are escaped here and must come unescaped, or an "&" would show as "&amp;".
void addEndDoc(TReportDocument& doc, const QString& application, const QString& version)
{
    doc.AddLines({
        QStringLiteral("<br />&nbsp;"),
        QStringLiteral("<hr />"),
        QStringLiteral("<p class=\"right\"><small>Erstellt mit ") + ReportHtml::Esc(application) + QLatin1Char(' ')
            + ReportHtml::Esc(version) + QStringLiteral("</small></p>"),
        QStringLiteral("<hr />"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    });
}

// Two elements share the work: the empty one forces the break through "pagebreak", and the marker
// is taken out of the printout by the "printhidden" rule for print media.
void addPagebreak(TReportDocument& doc)
{
    doc.AddLines({
        QStringLiteral("<div class=\"pagebreak\"></div>"),
        QStringLiteral("<div class=\"printhidden\">"),
        QStringLiteral("--- NEUE SEITE ---"),
        QStringLiteral("</div>"),
    });
}

void addSignature(TReportDocument& doc, TSheduleType side)
{
    if (side == shtNone)
        return;
    const QString role = side == shtResp ? QStringLiteral("Verantwortlicher") : QStringLiteral("Auftragsverarbeiter");
    const QString comment = side == shtResp ? QStringLiteral("VERANTWORTLICHER")
                                            : QStringLiteral("AUFTRAGSVERARBEITER");
    const QString gap = QStringLiteral("&nbsp;&nbsp;&nbsp;");
    doc.AddLines({
        QStringLiteral("<!-- BEGINN UNTERSCHRIFTENBLOCK ") + comment + QStringLiteral(" -->"),
        QStringLiteral("<div>"),
        QStringLiteral("<br />&nbsp;<br />&nbsp;<br />&nbsp;<br />"),
        // The tabs inside "pre" set the length of the dotted lines.
        QStringLiteral("<pre>") + role + QStringLiteral("\t</pre>") + gap + QStringLiteral("<pre>Datum\t\t</pre>") + gap
            + QStringLiteral("<pre>Unterschrift\t\t</pre>"),
        QStringLiteral("</div>"),
        QStringLiteral("<!-- ENDE UNTERSCHRIFTENBLOCK ") + comment + QStringLiteral(" -->"),
    });
}

} // namespace ReportFrame
