#pragma once

#include "reports/PrintTypes.h"
#include "reports/ReportContext.h"
#include "reports/ReportDocument.h"
#include "reports/ReportSections.h"
#include "storage/ClientFolder.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What one run of the report dialog builds.
struct TReportRunOptions {
    TClientFolder Folder;
    // The page the main window shows.
    TSheduleType Side = shtNone;
    TReportSelection Selection;
    // "Nur ausgewählte Verarbeitungstätigkeit": the first cell of the grid's selected row.
    QString SelectedActivity;
    // The footer: "Erstellt mit " + application + " " + version.
    QString Application;
    QString Version;
    // The record as of a date (IRecordVersions), and the note that ends it; none for the record
    // as it is now.
    std::shared_ptr<const IRecordVersions> Versions;
    QStringList ClosingNote;
};

// The building steps of a run, without a window: title, sections in their fixed order with
// their signature blocks, page breaks between them, progress steps with the stop check.
class TReportRun
{
public:
    // The character set the file is written in and the head declares.
    static const QString Charset;

    explicit TReportRun(const TReportRunOptions& options);

    // After the head and after every ticked section; the position runs from 1 to the section
    // count.
    std::function<void(int position)> OnProgress;
    // Lets the user interface react at each progress step and inside the builders' loops.
    std::function<void()> PendingEvents;
    std::function<bool()> StopRequested;
    // A TOM attachment could not be printed: the message to show; the run goes on.
    std::function<void(const QString& message)> OnAttachmentFailure;

    int SectionCount() const;

    // The whole document, or nothing when a progress step found the stop flag set. Errors of
    // the builders (a file that cannot be read, a selected row that is no number) are thrown.
    std::optional<TReportDocument> Build();

private:
    bool progressStep();

    TReportRunOptions FOptions;
    int FPosition = 0;
};

// Where the documents of a run go and how they are written.
namespace ReportOutput {

// "<folder>/yyyy-mm-dd_hh-nn-ss_report.<extension>": the name of a report written at `now`.
QString StampedFileName(const QString& folder, const QDateTime& now, const QString& extension);
// "REPORTS/yyyy-mm-dd_hh-nn-ss_report.html" in the client folder.
QString HtmlFileName(const TClientFolder& folder, const QDateTime& now);
// The same name ending ".pdf".
QString PdfFileName(const QString& htmlFile);

// Creates the folder of a report file when missing and makes an existing file of that name
// writable again, so that a second run in the same second replaces it. Throws EFileError.
void PrepareTarget(const QString& fileName);
// PrepareTarget, then writes the document in the file's place as UTF-8. Throws EFileError; the
// old file stays then.
void Save(const TReportDocument& doc, const QString& fileName, const TWriteGuard& guard);

} // namespace ReportOutput
