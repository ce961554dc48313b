/*
 * Runs one export from the chosen options to the saved file. Run takes the time once, lets Build
 * make all bytes in memory and saves them only when Build was not stopped. Build has three paths:
 * the text formats go through TRecordExport and a writer, CSV takes the activities of one side,
 * and the workbook gathers five tables. The callbacks are optional and must be set before Run or
 * Build, which hand copies of them on to the objects doing the work.
 */
#include "export/ExportRun.h"

#include "export/ActivityTable.h"
#include "export/DocxWriter.h"
#include "export/OdtWriter.h"
#include "export/SpreadsheetWriter.h"
#include "platform/Clock.h"
#include "reports/ReportRun.h"
#include "storage/AtomicFile.h"

TExportRun::TExportRun(const TExportRunOptions& options)
    : FOptions(options)
{
}

// For Word and OpenDocument, the extra step stands for writing the package after the sections. CSV
// has one step for collecting the table and one for making the bytes.
int TExportRun::StepCount() const
{
    switch (FOptions.Format) {
    case TExportFormat::Docx:
    case TExportFormat::Odt:
        return ReportSections::SectionCount(FOptions.Record.Selection) + 1;
    case TExportFormat::Xlsx:
        return 6;
    case TExportFormat::Csv:
        return 2;
    }
    return 1;
}

std::optional<QByteArray> TExportRun::Build(const QDateTime& now)
{
    int position = 0;
    // Events are handled before the stop is asked for, so a cancel that arrives during them
    // already ends this step. False means stop, and each caller then returns nothing.
    const auto step = [&] {
        if (OnProgress)
            OnProgress(++position);
        if (PendingEvents)
            PendingEvents();
        return !(StopRequested && StopRequested());
    };
    const TExportOptions& record = FOptions.Record;
    if (FOptions.Format == TExportFormat::Docx || FOptions.Format == TExportFormat::Odt) {
        TRecordExport exporter(record);
        // The exporter reports its own section numbers. Keeping the last one in `position` lets
        // the step after the writer go on from there: after section 7 it reports 8.
        exporter.OnProgress = [&position, this](int section) {
            position = section;
            if (OnProgress)
                OnProgress(section);
        };
        exporter.PendingEvents = PendingEvents;
        exporter.StopRequested = StopRequested;
        exporter.OnAttachmentFailure = OnAttachmentFailure;
        const std::optional<TExportDocument> doc = exporter.Build();
        if (!doc)
            return std::nullopt;
        QByteArray bytes = FOptions.Format == TExportFormat::Docx ? DocxWriter::Write(*doc, now)
                                                                  : OdtWriter::Write(*doc, now);
        // A stop requested while the package was being made still discards it, as nothing has
        // reached the disk yet.
        if (!step())
            return std::nullopt;
        return bytes;
    }

    TReportContext ctx(record.Folder, record.Side);
    // The tables have no sections: either contact option of the departments puts the names in.
    ctx.DepartmentContacts = record.Selection[boxShedulesWithContact] || record.Selection[boxDepartmentsWithContact];
    ctx.Now = now;
    ctx.StopRequested = StopRequested;
    ctx.PendingEvents = PendingEvents;
    if (FOptions.Format == TExportFormat::Csv) {
        const ActivityTable::TTable table = ActivityTable::Activities(ctx, SideOf(record.Side));
        if (!step())
            return std::nullopt;
        QByteArray bytes = SpreadsheetWriter::Csv(table);
        if (!step())
            return std::nullopt;
        return bytes;
    }
    // The order here is the order in which the tables are handed to the workbook writer: the
    // activities of both sides, whatever side was chosen, then departments, subcontractors and
    // TOMs.
    QVector<ActivityTable::TTable> tables;
    for (const TActivitySide side : {sideResp, sideProcessor}) {
        tables << ActivityTable::Activities(ctx, side);
        if (!step())
            return std::nullopt;
    }
    tables << ActivityTable::Departments(ctx);
    tables << ActivityTable::Subcontractors(ctx);
    tables << ActivityTable::Toms(record.Folder);
    if (!step())
        return std::nullopt;
    SpreadsheetWriter::TWorkbookInfo info;
    info.Title = QStringLiteral("Verarbeitungstätigkeiten - ") + record.Folder.Name();
    info.Author = record.Author;
    info.Created = now;
    QByteArray bytes = SpreadsheetWriter::Xlsx(tables, info);
    if (!step())
        return std::nullopt;
    return bytes;
}

std::optional<QString> TExportRun::Run()
{
    // One time serves both the document's properties and the file name, so the two agree.
    const QDateTime now = Clock::Now();
    const std::optional<QByteArray> bytes = Build(now);
    if (!bytes)
        return std::nullopt;
    const QString fileName = ExportOutput::FileName(FOptions.Record.Folder, now, FOptions.Format);
    // From here on a stop is no longer asked for: once the file is saved, the run counts as
    // finished and returns its name. A failed save leaves by exception, before the last progress
    // report.
    ExportOutput::Save(*bytes, fileName, FOptions.Record.Folder.Store().Guard);
    if (OnProgress)
        OnProgress(StepCount());
    return fileName;
}

namespace ExportOutput {

// Without the dot; an unknown value gives a null string.
QString Extension(TExportFormat format)
{
    switch (format) {
    case TExportFormat::Docx:
        return QStringLiteral("docx");
    case TExportFormat::Odt:
        return QStringLiteral("odt");
    case TExportFormat::Xlsx:
        return QStringLiteral("xlsx");
    case TExportFormat::Csv:
        return QStringLiteral("csv");
    }
    return QString();
}

QString FileName(const TClientFolder& client, const QDateTime& now, TExportFormat format)
{
    return ReportOutput::StampedFileName(client.ReportsFolder(), now, Extension(format));
}

void Save(const QByteArray& bytes, const QString& fileName, const TWriteGuard& guard)
{
    // The target has to be prepared first, because the atomic write needs its folder to exist.
    ReportOutput::PrepareTarget(fileName);
    AtomicFile::Write(fileName, bytes, guard);
}

} // namespace ExportOutput
