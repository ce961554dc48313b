#pragma once

#include "pdf/HtmlToPDF.h"
#include "pdf/PdfFinish.h"
#include "pdf/PdfWorkers.h"
#include "reports/HtmlpressStart.h"
#include "session/CommonSettings.h"

#include <QString>

#include <functional>

class QWidget;

// The last steps every report window takes with a document written to "REPORTS": the PDF through
// htmlpress, and opening the result, each with the retry box of the report dialog.
namespace ReportOutputUi {

// Starts htmlpress on `html` (Retry/Cancel while it cannot be started) and waits for `pdf`; false
// leaves the HTML file as the result (the caller says so). When `stopRequested` turns true,
// htmlpress is ended, no PDF stays (nor an unfinished one) and `*stopped` is set.
bool ConvertWithHtmlpress(QWidget* owner, const QString& program, const QString& html, const QString& pdf, int zoom,
                          THTPDFOrientation orientation, const HtmlpressStart::TWaitRules& wait,
                          const std::function<bool()>& stopRequested = {}, bool* stopped = nullptr);

enum class TPdfOutcome {
    Converted,
    Stopped,  // nothing of the PDF is left
    HtmlOnly, // htmlpress made none: the HTML file is the result (the caller says so)
};

// The PDF of the report document `html`, the same for every report window: with "Externen
// PDF-Drucker verwenden" through htmlpress (ConvertWithHtmlpress), then with this program's
// document data; else in parts by the htmlpress workers, joined and stamped (ReportPdf::Convert).
// `component` gives zoom and orientation; `hooks` keep the window alive, stop the run and show
// its progress. Throws EVelloxError and EWriteError as ReportPdf::Convert.
TPdfOutcome MakePdf(QWidget* owner, THtmlToPDF& component, const TCommonSettings& settings, const QString& html,
                    const QString& pdf, const PdfFinish::TDocumentData& data, const TWriteGuard& guard,
                    const HtmlpressStart::TWaitRules& wait, const PdfWorkers::THooks& hooks);

// Opens the file with the system's handler; a failure offers Retry. False when the user gave up.
bool OpenWithRetry(QWidget* owner, const QString& file);

} // namespace ReportOutputUi
