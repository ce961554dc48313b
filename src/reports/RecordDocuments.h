#pragma once

#include "reports/ReportContext.h"
#include "reports/ReportDocument.h"

#include <QString>

// The record proper: cover sheets, overviews and activity sheets of both sides. Each builder
// reads the client files as they are now and appends its blocks; it writes nothing.
namespace RecordDocuments {

void addGeneralFormResp(TReportDocument& doc, TReportContext& ctx);
void addGeneralFormPC(TReportDocument& doc, TReportContext& ctx);

// The active activities as a landscape table, or the block "-" when there is none.
void addIndexResp(TReportDocument& doc, TReportContext& ctx);
void addIndexPC(TReportDocument& doc, TReportContext& ctx);

// The sheet of one activity file; nothing when the file is not there.
void addSheduleResp(const QString& fileName, TReportDocument& doc, TReportContext& ctx);
void addShedulePC(const QString& fileName, TReportDocument& doc, TReportContext& ctx);

// The sheets of all active activities of a side, a page break between two; returns how many
// sheets were attempted (a missing activity file counts, and keeps its page break).
int addShedule(TReportDocument& doc, TReportContext& ctx, TSheduleType side);

} // namespace RecordDocuments
