#pragma once

#include "pdf/PdfFinish.h"
#include "pdf/PdfWorkers.h"

#include <QString>

class THtmlToPDF;

// The PDF of a report document in parts: the document cut at its page breaks, the parts converted
// by htmlpress workers at once and joined, with outline, document data and page numbers. Used by
// the report dialog and by htmlpress alike, so both make the same PDF.
namespace ReportPdf {

struct TConversion {
    // htmlpress, started as the workers; empty or missing: everything in this process.
    QString Worker;
    PdfFinish::TDocumentData Data;
    bool PageNumbers = true;
    // Below this many bytes of HTML the document is converted here, at once: starting workers
    // would take longer.
    qint64 InProcessBelow = 128 * 1024;
};

enum class TConverted { Done, Stopped };

// Converts `html` into `pdf`, written atomically: a stopped or failed run leaves no PDF, and the
// parts in the cache folder are removed in every case. `component` gives page, margins, zoom and
// orientation and converts in this process (its events fire then); the workers report through
// `hooks`. Throws EVelloxError (the conversion failed, a part could not be read) and EWriteError.
TConverted Convert(const QString& html, const QString& pdf, THtmlToPDF& component, const TConversion& conversion,
                   const PdfWorkers::THooks& hooks);

// The folder the parts of this process's runs go to, below the cache folder.
QString PartsFolder();
// Removes the part folders of runs whose process no longer runs (a run that was killed).
void RemoveStaleParts();

} // namespace ReportPdf
