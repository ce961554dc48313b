#pragma once

#include "pdf/PdfFinish.h"

#include <QString>

class THtmlToPDF;

// The PDF of a report document, made the same way by the report dialog and by htmlpress.
namespace ReportPdf {

// Sets up a conversion component for the report documents: their style sheet in its print form,
// scaled to the component's page, margins and zoom (ReportFrame::PrintStyleSheet).
void Prepare(THtmlToPDF& pdf);

// The document data of a report: its title, its author (the logged-in user, else the system
// account: TStoreContext::Author) and the program's title and version.
PdfFinish::TDocumentData DocumentData(const QString& title, const QString& author, const QString& application,
                                      const QString& version);

// After the conversion: the document data and, unless switched off in the settings, the page
// numbers. Throws as PdfFinish::Finish.
void Finish(const QString& pdf, const PdfFinish::TDocumentData& data, const TWriteGuard& guard);
// The same, from the converted file `source` into `target`.
void Finish(const QString& source, const QString& target, const PdfFinish::TDocumentData& data,
            const TWriteGuard& guard);

// The text of the first "<title>" of an HTML file, entities resolved; empty when there is none.
// Reads at most the file's first 64 KB, in the character set its head declares.
QString HtmlTitle(const QString& htmlFile);

} // namespace ReportPdf
