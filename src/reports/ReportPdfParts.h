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
    // The guard of the PDF's write: the data folder's, or none (htmlpress).
    TWriteGuard Guard;
    // The size of a part in bytes of HTML; 0: chosen from the document's size and the cores.
    // Tests convert the whole document as one part with a large value.
    int PartBytes = 0;
};

enum class TConverted { Done, Stopped };

// Converts `html` into `pdf`, written atomically: a stopped or failed run leaves no PDF, and the
// parts in the cache folder are removed in every case. `component` gives page, margins, zoom and
// orientation. Even a small document goes to a worker when there is one: laid out in the same
// environment (no display, the same resolution) every document paginates alike, whatever the
// screen of the user. Without htmlpress it converts here (its events fire then). The workers
// report through `hooks`. Throws EVelloxError (the conversion failed, a part could not be read) and EWriteError.
TConverted Convert(const QString& html, const QString& pdf, THtmlToPDF& component, const TConversion& conversion,
                   const PdfWorkers::THooks& hooks);

// The folder the parts of this process's runs go to, below the cache folder.
QString PartsFolder();
// Removes the part folders of runs whose process no longer runs (a run that was killed).
void RemoveStaleParts();

} // namespace ReportPdf
