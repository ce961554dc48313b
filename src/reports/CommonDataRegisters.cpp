// The registers of the common data: departments with their contacts, and subcontractors.
#include "reports/RegisterDocuments.h"

#include "reports/ReportHtml.h"
#include "reports/SheetParts.h"

using namespace ReportHtml;

namespace RegisterDocuments {

namespace {

// Builds two HTML registers, one of departments and one of subcontractors. Both public functions
// take their records in sorted order from RegisterRecords, turn each record into one list item and
// pass the items to addRecordRegister, which adds the list, heading and page frame and writes
// everything to the document.
const QString NL = TReportDocument::NL;

// One register block: comment, page box, title band and the text under its heading.
void addRecordRegister(TReportDocument& doc, TReportContext& ctx, const QString& comment, const QString& title,
                       const QString& heading, const QStringList& items)
{
    const QString text = items.isEmpty() ? QStringLiteral("-")
                                         : QStringLiteral("<ul>") + NL + items.join(NL) + NL + QStringLiteral("</ul>");
    doc.AddLines(SheetParts::RegisterPage(comment, title, ctx.Now,
                                          {QStringLiteral("\t<div><strong>") + heading + QStringLiteral("</strong>"),
                                           text, QStringLiteral("\t</div>")}));
}

} // namespace

void addDepartments(TReportDocument& doc, TReportContext& ctx)
{
    QStringList items;
    for (const TDepartment& d : RegisterRecords::getDepartmentsSorted(ctx)) {
        // Phone and mail follow each other with no separator added here, so any break between them
        // has to be part of the strings.
        items << QStringLiteral("\t<li><b>") + noEmptyText(Esc(d.Department)) + QStringLiteral("</b><br />")
                     + noEmptyText(Esc(d.Contact)) + QStringLiteral("<br />") + noEmptyText(d.PhoneFax)
                     + noEmptyText(d.Mail) + QStringLiteral("<br />&nbsp;</li>");
    }
    addRecordRegister(doc, ctx, QStringLiteral("ABTEILUNGSVERZEICHNIS"), QStringLiteral("Abteilungsverzeichnis"),
                      QStringLiteral("Fachabteilungen und Ansprechpartner"), items);
}

void addSubonctractors(TReportDocument& doc, TReportContext& ctx)
{
    QStringList items;
    for (const TSubcontractor& s : RegisterRecords::getSubcontractorsSorted(ctx)) {
        // Same layout as a department, with address and service added. The order of the parts is
        // the order in print.
        items << QStringLiteral("\t<li><b>") + noEmptyText(Esc(s.Subcontractor)) + QStringLiteral("</b><br />")
                     + noEmptyText(Esc(s.Contact)) + QStringLiteral("<br />") + noEmptyText(s.Address)
                     + noEmptyText(s.PhoneFax) + noEmptyText(s.Mail) + noEmptyText(s.Service)
                     + QStringLiteral("<br />&nbsp;</li>");
    }
    addRecordRegister(doc, ctx, QStringLiteral("SUBUNTERNEHMER"), QStringLiteral("Verzeichnis der Subunternehmer"),
                      QStringLiteral("Subunternehmer"), items);
}

} // namespace RegisterDocuments
