#pragma once

#include "export/RecordExport.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// The formats of "Exportieren".
enum class TExportFormat {
    Docx, // the record as a Word document
    Odt,  // the record as an OpenDocument text
    Xlsx, // the activities of both sides, departments, subcontractors and TOM attachments
    Csv,  // the activities of the side
};

struct TExportRunOptions {
    // Client, side, sections. The tables (spreadsheet, CSV) take no sections; they carry the
    // departments' contact persons when "Fachabteilung mit Ansprechpartner" or "Mit
    // Ansprechpartner" is ticked.
    TExportOptions Record;
    TExportFormat Format = TExportFormat::Docx;
};

// One export: the file is built in memory and written into the client's "REPORTS" folder under
// the report's stamped name, through the checked atomic writer.
class TExportRun
{
public:
    explicit TExportRun(const TExportRunOptions& options);

    std::function<void(int position)> OnProgress;
    std::function<void()> PendingEvents;
    std::function<bool()> StopRequested;
    std::function<void(const QString& message)> OnAttachmentFailure;

    // The steps OnProgress counts to.
    int StepCount() const;

    // The file written, or nothing when stopped (nothing is written then). Throws EVelloxError
    // (EFileError, EWriteError when the file cannot be written; the old file stays then).
    std::optional<QString> Run();

    // The file's bytes without writing them (the benchmark).
    std::optional<QByteArray> Build(const QDateTime& now);

private:
    TExportRunOptions FOptions;
};

namespace ExportOutput {

QString Extension(TExportFormat format);
// "REPORTS/yyyy-mm-dd_hh-nn-ss_report.<extension>" in the client folder.
QString FileName(const TClientFolder& client, const QDateTime& now, TExportFormat format);
// The report folder is made when missing; the bytes replace the file atomically.
void Save(const QByteArray& bytes, const QString& fileName, const TWriteGuard& guard);

} // namespace ExportOutput
