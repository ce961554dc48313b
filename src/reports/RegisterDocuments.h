#pragma once

#include "reports/RegisterRecords.h"
#include "reports/ReportContext.h"
#include "reports/ReportDocument.h"

#include <QString>
#include <QVector>

// The registers drawn from the whole client: profiling, scoring and high-risk activities, the
// evaluation register, the software register, departments, subcontractors and the TOM
// attachments. Like the record's builders they read the client files as they are now, append
// their blocks and write nothing; their loops end early when the run is stopped.
namespace RegisterDocuments {

// The responsible party's active activities that serve profiling, scoring, or carry a high
// risk, whatever page shows; the list of "-" when there is none.
void addProfilingList(TReportDocument& doc, TReportContext& ctx);
void addScoringList(TReportDocument& doc, TReportContext& ctx);
void addRisksList(TReportDocument& doc, TReportContext& ctx);

// Every entry of the side's index, whatever its state, with its risk and its change dates newest
// first; nothing when the index is missing or for shtNone.
void addEvaluate(TReportDocument& doc, TReportContext& ctx, TSheduleType side);

// The software of the side's active activities in two cross tables (by software and by data
// category) over three pages; nothing for shtNone.
void addSoftwareList(TReportDocument& doc, TReportContext& ctx, TSheduleType side);
// One cross table over records sorted in `order`, its legend below it; "-" without records.
QString SoftwareTable(const QVector<TSoftware>& records, TSoftwareSort order);

void addDepartments(TReportDocument& doc, TReportContext& ctx);
void addSubonctractors(TReportDocument& doc, TReportContext& ctx);

// The attachments in the folder "TOM" of the sides the page shows (both on the common data),
// each on its own page with the signature of its side. An attachment that cannot be read ends
// the section (told through the context's OnAttachmentFailure). Returns how many were printed.
int addTOMs(TReportDocument& doc, TReportContext& ctx);

// The failure message of an attachment that cannot be printed.
QString TomFailureMessage(const QString& fileName, const QString& error);

} // namespace RegisterDocuments
