// The software register: every software entry of the side's activities against every data
// category of the same activity, as two cross tables.
#include "reports/RegisterDocuments.h"

#include "reports/ReportFrame.h"
#include "reports/ReportHtml.h"
#include "reports/SheetParts.h"

using namespace ReportHtml;

namespace RegisterDocuments {

namespace {

const QString NL = TReportDocument::NL;

// Opens a cell that reaches down over `span` table rows. The rows it covers must leave this cell
// out, otherwise their remaining cells slide to the right. The text is stored data and goes
// through Esc().
void appendSpanCell(QString& rows, int span, const QString& text)
{
    rows += QLatin1String("\t\t<td class=\"top\" rowspan=\"");
    rows += QString::number(span);
    rows += QLatin1String("\">");
    rows += Esc(text);
    rows += QLatin1String("</td>");
    rows += NL;
}

QString head(TSoftwareSort order)
{
    // Inserts text and attribute as they are, without Esc(), so it suits the fixed labels used
    // here but not stored values.
    const auto cell = [](const QString& text, const char* span) {
        return QStringLiteral("\t\t<td class=\"center bold\" ") + QString::fromLatin1(span) + QLatin1Char('>') + text
               + QStringLiteral("</td>") + NL;
    };
    const QString software = QStringLiteral("Software und Systeme");
    const QString category = QStringLiteral("Datenkategorie");
    QString text = QStringLiteral("\t<tr class=\"bkgrey\">") + NL;
    // The table has nine columns. The first three heads reach over both header rows, and "Rechte"
    // and "Typ" cover three columns each, which leaves exactly six cells for the second row.
    text += cell(order == swsBySoftware ? software : category, "rowspan=\"2\"");
    text += cell(order == swsBySoftware ? category : software, "rowspan=\"2\"");
    text += cell(QStringLiteral("Verarbeitung"), "rowspan=\"2\"");
    text += cell(QStringLiteral("Rechte"), "colspan=\"3\"");
    text += cell(QStringLiteral("Typ"), "colspan=\"3\"");
    text += QStringLiteral("\t</tr>") + NL + QStringLiteral("\t<tr class=\"bkgrey\">") + NL;
    // The letters stand in the bit order that flagCells() uses, bit 0 under R up to bit 5 under C.
    for (const char* flag : {"R", "M", "D", "I", "S", "C"})
        text += QStringLiteral("\t\t<td class=\"smallcol center bold\">") + QString::fromLatin1(flag)
                + QStringLiteral("</td>") + NL;
    return text + QStringLiteral("\t</tr>") + NL;
}

// The six flag cells of a row, one text for each combination of rights and types.
const QString& flagCells(const TSoftware& record)
{
    // Built once at the first call, so a long register looks its cells up instead of assembling
    // six of them for each row.
    static const QVector<QString> cells = [] {
        QVector<QString> all(64);
        for (unsigned bits = 0; bits < 64; ++bits) {
            for (unsigned flag = 0; flag < 6; ++flag)
                all[int(bits)] += QStringLiteral("\t\t<td class=\"smallcol center\">")
                                  + getCrossToBool(bits & (1u << flag)) + QStringLiteral("</td>") + NL;
        }
        return all;
    }();
    // Rights fill bits 0 to 2 and types bits 3 to 5. SoftwarePerm 3 with SoftwareType 4 gives 3 |
    // 32 = 35, which marks R, M and C. The masks keep the index within 0 to 63 even when a stored
    // value has higher bits set.
    return cells[int((record.SoftwarePerm & 7u) | ((record.SoftwareType & 7u) << 3))];
}

// One page of the register: the heading and the table (or the list of "-").
QStringList tablePage(const QString& heading, const QString& table)
{
    return {
        QStringLiteral("<div class=\"page\">"),
        QStringLiteral("<div>"),
        QStringLiteral("<strong>") + heading + QStringLiteral("</strong>"),
        noEmptyTextListed(table),
        QStringLiteral("</div>"),
        QStringLiteral("</div>"),
    };
}

} // namespace

// Expects the records sorted by the same `order`: a group is recognised only by comparing a row
// with the one before it, so unsorted records would split into repeated groups.
QString SoftwareTable(const QVector<TSoftware>& records, TSoftwareSort order)
{
    if (records.isEmpty())
        return QStringLiteral("-");
    const bool bySoftware = order == swsBySoftware;
    // The outer group opens a cell over all its rows, the inner one (the other field within the
    // outer group) a cell over its own.
    const TSoftwareCount outer = bySoftware ? swcSoftware : swcDataCaregory;
    const auto outerKey = [bySoftware](const TSoftware& r) { return bySoftware ? r.Software : r.DataCategory; };
    const auto innerKey = [bySoftware](const TSoftware& r) { return bySoftware ? r.DataCategory : r.Software; };

    QString rows;
    bool first = true;
    QString previousOuter;
    QString previousInner;
    for (int i = 0; i < records.size(); ++i) {
        const TSoftware& record = records[i];
        rows += QLatin1String("\t<tr>");
        rows += NL;
        // The `first` flag is needed because previousOuter starts out empty: a first record with
        // an empty key would otherwise count as a continuation and get no cell.
        if (first || outerKey(record) != previousOuter) {
            first = false;
            previousOuter = outerKey(record);
            // A new outer group also opens a new inner cell, even if the inner value is unchanged.
            // For the rows A/X, A/X, A/Y, B/Y the first opens A and X, the second nothing, the
            // third Y, and the fourth both B and Y again.
            previousInner = innerKey(record);
            appendSpanCell(rows, RegisterRecords::GetItemCount(records, i, outer, false), outerKey(record));
            appendSpanCell(rows, RegisterRecords::GetItemCount(records, i, outer, true), innerKey(record));
        } else if (innerKey(record) != previousInner) {
            previousInner = innerKey(record);
            appendSpanCell(rows, RegisterRecords::GetItemCount(records, i, outer, true), innerKey(record));
        }
        // Activity and flags belong to the single record, so these cells are written for each row
        // and never span.
        rows += QLatin1String("\t\t<td class=\"top\">#");
        rows += QString::number(record.ProcessingId);
        rows += QLatin1String("&nbsp;-&nbsp;");
        rows += Esc(record.Processing);
        rows += QLatin1String("</td>");
        rows += NL;
        rows += flagCells(record);
        rows += QLatin1String("\t</tr>");
        rows += NL;
    }
    return QStringLiteral("<table class=\"width100\">") + NL + head(order) + rows + QStringLiteral("</table>") + NL
           + QStringLiteral("<br />") + NL + SheetParts::getInfoPrivTypes();
}

void addSoftwareList(TReportDocument& doc, TReportContext& ctx, TSheduleType side)
{
    if (side == shtNone)
        return;
    QVector<TSoftware> records = RegisterRecords::getSoftwareAll(ctx, side);
    // The records are fetched once and sorted in place twice. Each table has to be built before
    // the next sort, since SoftwareTable() relies on the current order.
    RegisterRecords::SortSoftware(records, swsBySoftware);
    const QString tableA = SoftwareTable(records, swsBySoftware);
    RegisterRecords::SortSoftware(records, swsByDataCategory);
    const QString tableB = SoftwareTable(records, swsByDataCategory);

    // The first page's comment opens the whole register; its end stands after the tables.
    QStringList first = SheetParts::RegisterPage(
        QStringLiteral("SOFTWAREVERZEICHNIS"),
        QStringLiteral("Softwareverzeichnis<br />") + SheetParts::SideTitle(side), ctx.Now,
        {QStringLiteral("\t<div><strong>Software und Systeme</strong>"),
         QStringLiteral("\t\tWir setzen f&uuml;r die Verarbeitung personenbezogener Daten ein:<br /><br />"),
         QStringLiteral("\t\t<b>a) Datenkategorie nach Software</b><br />"),
         QStringLiteral("\t\t<b>b) Software nach Datenkategorie</b><br /><br />"), QStringLiteral("\t</div>")});
    // Relies on the end comment being the last line RegisterPage() returns. If lines were added
    // after it there, the wrong one would be dropped and the end comment would appear twice.
    first.removeLast();
    doc.AddLines(first);
    // A break goes before each table page and none after the last, so the register ends without
    // starting a new page itself.
    ReportFrame::addPagebreak(doc);
    doc.AddLines(tablePage(QStringLiteral("a) Datenkategorie nach Software"), tableA));
    ReportFrame::addPagebreak(doc);
    doc.AddLines(tablePage(QStringLiteral("b) Software nach Datenkategorie"), tableB));
    doc.Add(SheetParts::End(QStringLiteral("SOFTWAREVERZEICHNIS")));
}

} // namespace RegisterDocuments
