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

QString spanCell(int rows, const QString& text)
{
    return QStringLiteral("\t\t<td class=\"top\" rowspan=\"") + QString::number(rows) + QStringLiteral("\">") + Esc(text)
           + QStringLiteral("</td>") + NL;
}

QString head(TSoftwareSort order)
{
    const auto cell = [](const QString& text, const char* span) {
        return QStringLiteral("\t\t<td class=\"center bold\" ") + QString::fromLatin1(span) + QLatin1Char('>') + text
               + QStringLiteral("</td>") + NL;
    };
    const QString software = QStringLiteral("Software und Systeme");
    const QString category = QStringLiteral("Datenkategorie");
    QString text = QStringLiteral("\t<tr class=\"bkgrey\">") + NL;
    text += cell(order == swsBySoftware ? software : category, "rowspan=\"2\"");
    text += cell(order == swsBySoftware ? category : software, "rowspan=\"2\"");
    text += cell(QStringLiteral("Verarbeitung"), "rowspan=\"2\"");
    text += cell(QStringLiteral("Rechte"), "colspan=\"3\"");
    text += cell(QStringLiteral("Typ"), "colspan=\"3\"");
    text += QStringLiteral("\t</tr>") + NL + QStringLiteral("\t<tr class=\"bkgrey\">") + NL;
    for (const char* flag : {"R", "M", "D", "I", "S", "C"})
        text += QStringLiteral("\t\t<td class=\"smallcol center bold\">") + QString::fromLatin1(flag)
                + QStringLiteral("</td>") + NL;
    return text + QStringLiteral("\t</tr>") + NL;
}

QString flagCells(const TSoftware& record)
{
    QString cells;
    for (const bool set : {bool(record.SoftwarePerm & swpRead), bool(record.SoftwarePerm & swpModify),
                           bool(record.SoftwarePerm & swpDelete), bool(record.SoftwareType & swtIndividual),
                           bool(record.SoftwareType & swtStandard), bool(record.SoftwareType & swtCloud)})
        cells += QStringLiteral("\t\t<td class=\"smallcol center\">") + getCrossToBool(set) + QStringLiteral("</td>") + NL;
    return cells;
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
        rows += QStringLiteral("\t<tr>") + NL;
        if (first || outerKey(record) != previousOuter) {
            first = false;
            previousOuter = outerKey(record);
            previousInner = innerKey(record);
            rows += spanCell(RegisterRecords::GetItemCount(records, i, outer, false), outerKey(record));
            rows += spanCell(RegisterRecords::GetItemCount(records, i, outer, true), innerKey(record));
        } else if (innerKey(record) != previousInner) {
            previousInner = innerKey(record);
            rows += spanCell(RegisterRecords::GetItemCount(records, i, outer, true), innerKey(record));
        }
        rows += QStringLiteral("\t\t<td class=\"top\">#") + QString::number(record.ProcessingId)
                + QStringLiteral("&nbsp;-&nbsp;") + Esc(record.Processing) + QStringLiteral("</td>") + NL;
        rows += flagCells(record);
        rows += QStringLiteral("\t</tr>") + NL;
    }
    return QStringLiteral("<table class=\"width100\">") + NL + head(order) + rows + QStringLiteral("</table>") + NL
           + QStringLiteral("<br />") + NL + SheetParts::getInfoPrivTypes();
}

void addSoftwareList(TReportDocument& doc, TReportContext& ctx, TSheduleType side)
{
    if (side == shtNone)
        return;
    QVector<TSoftware> records = RegisterRecords::getSoftwareAll(ctx, side);
    RegisterRecords::SortSoftware(records, swsBySoftware);
    const QString tableA = SoftwareTable(records, swsBySoftware);
    RegisterRecords::SortSoftware(records, swsByDataCategory);
    const QString tableB = SoftwareTable(records, swsByDataCategory);

    // The first page's comment opens the whole register; its end stands after the tables.
    QStringList first = SheetParts::RegisterPage(
        QStringLiteral("SOFTWAREVERZEICHNIS"), QStringLiteral("Softwareverzeichnis<br />") + SheetParts::SideTitle(side), ctx.Now,
        {QStringLiteral("\t<div><strong>Software und Systeme</strong>"),
         QStringLiteral("\t\tWir setzen f&uuml;r die Verarbeitung personenbezogener Daten ein:<br /><br />"),
         QStringLiteral("\t\t<b>a) Datenkategorie nach Software</b><br />"),
         QStringLiteral("\t\t<b>b) Software nach Datenkategorie</b><br /><br />"), QStringLiteral("\t</div>")});
    first.removeLast();
    doc.AddLines(first);
    ReportFrame::addPagebreak(doc);
    doc.AddLines(tablePage(QStringLiteral("a) Datenkategorie nach Software"), tableA));
    ReportFrame::addPagebreak(doc);
    doc.AddLines(tablePage(QStringLiteral("b) Software nach Datenkategorie"), tableB));
    doc.Add(SheetParts::End(QStringLiteral("SOFTWAREVERZEICHNIS")));
}

} // namespace RegisterDocuments
