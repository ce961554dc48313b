#pragma once

#include "pdf/HtmlToPDF.h"
#include "reports/HtmlpressStart.h"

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

// Opens the file with the system's handler; a failure offers Retry. False when the user gave up.
bool OpenWithRetry(QWidget* owner, const QString& file);

} // namespace ReportOutputUi
