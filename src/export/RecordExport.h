#pragma once

#include "export/ExportDocument.h"
#include "reports/ReportContext.h"
#include "reports/ReportSections.h"
#include "storage/ClientFolder.h"

#include <functional>
#include <optional>

// What the record's Word or OpenDocument file holds: the client, the side the page showing
// stands for, and the sections ticked as in the report dialog.
struct TExportOptions {
    TClientFolder Folder;
    TSheduleType Side = shtNone;
    TReportSelection Selection;
    QString Author; // the document's author in its properties
};

// Builds the record as a document, section by section in the order of the printed record, with
// the same signature blocks after them and a page break between two sections that have content.
class TRecordExport
{
public:
    explicit TRecordExport(const TExportOptions& options);

    // After every ticked section, from 1 to the section count.
    std::function<void(int position)> OnProgress;
    std::function<void()> PendingEvents;
    std::function<bool()> StopRequested;
    // A TOM attachment cannot be read: its section ends there, the export goes on.
    std::function<void(const QString& message)> OnAttachmentFailure;

    int SectionCount() const;
    // The document, or nothing when stopped. Errors of reading are thrown.
    std::optional<TExportDocument> Build();

private:
    TExportOptions FOptions;
};

// The section builders; each appends its blocks and writes nothing.
namespace RecordExport {

// "Erstellt: dd.mm.yyyy" below a register's heading (also "Gedruckt:" for attachments).
TBlock DateLine(const QString& label, const QDateTime& now);

void Cover(QVector<TBlock>& body, TReportContext& ctx, TSheduleType side);
void Overview(QVector<TBlock>& body, TReportContext& ctx, TSheduleType side);
// The sheets of the side's active activities, a page break between two.
void Sheets(QVector<TBlock>& body, TReportContext& ctx, TSheduleType side);

// Registers (RegisterExport.cpp).
void Evaluation(QVector<TBlock>& body, TReportContext& ctx, TSheduleType side);
void ActivityList(QVector<TBlock>& body, TReportContext& ctx, TReportBox box);
void Software(QVector<TBlock>& body, TReportContext& ctx, TSheduleType side);
void Departments(QVector<TBlock>& body, TReportContext& ctx);
void Subcontractors(QVector<TBlock>& body, TReportContext& ctx);

// The TOM attachments of the sides the page shows, each with its side's signature
// (TomExport.cpp).
void Toms(QVector<TBlock>& body, TReportContext& ctx);

} // namespace RecordExport
