#pragma once

#include "pdf/PrintScale.h"
#include "reports/Hyphenation.h"
#include "reports/PrintTypes.h"
#include "reports/ReportDocument.h"

#include <QString>

// The frame every report document shares: head with the style sheet, end with the program's
// name and version, forced page breaks and the signature blocks.
namespace ReportFrame {

// The head up to "<body>": the character set and the title go into the head.
void addBeginDoc(TReportDocument& doc, const QString& charset, const QString& title);
// The footer "Erstellt mit <application> <version>" and the end of the document.
void addEndDoc(TReportDocument& doc, const QString& application, const QString& version);
// A page break when printed, the marker "--- NEUE SEITE ---" on screen.
void addPagebreak(TReportDocument& doc);
// The signature line of the responsible party or the processor; nothing for shtNone.
void addSignature(TReportDocument& doc, TSheduleType side);

// The rules of the style sheet, one per line.
QStringList StyleSheet();
// The same rules for the PDF, scaled to print at the size and zoom meant, with what a printed
// page needs besides: the page boxes fill the width between the margins, nothing is wider.
QString PrintStyleSheet(const TPrintScale& scale);
// Whether a word of the overview's table is wider than a cell of its row can be in the PDF
// form: measured in the style sheet's font at the printed size, against an even share of the
// width between the margins (the number column's share counted in: a little narrower than any
// cell is). Without a font system (no GUI application) every long word counts as too wide.
Hyphenation::TTooWide OverviewTooWide(const TPrintScale& scale);

} // namespace ReportFrame
