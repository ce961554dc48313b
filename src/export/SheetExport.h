#pragma once

#include "export/ExportDocument.h"
#include "reports/ActivityFields.h"

#include <QVector>

// The activity sheets of the Word and OpenDocument files: the same rows, captions, legal
// references and texts as the printed sheet, from the same fields.
namespace SheetExport {

// The heading of a sheet: "Verarbeitungstätigkeit 1: Lohnabrechnung" ("-" for an empty name).
QString Heading(const TActivityFields& fields);

// Heading 1, one table of the sheet's rows (title, number, dates, field rows, TOM box; tables
// of recipients and software inside their cells) and the footnote.
QVector<TBlock> Sheet(const TActivityFields& fields, const TReportContext& ctx);

// The signature lines of a side ("Verantwortlicher"/"Auftragsverarbeiter", "Datum",
// "Unterschrift"), drawn with dotted tab leaders.
QVector<TBlock> Signature(TActivitySide side);

// The table of a flagged list (recipients, software) as the sheet shows it; "-" without rows.
QVector<TBlock> FlagTable(const QString& head, const QVector<ReportHtml::TFlaggedEntry>& entries, int flagCount);

} // namespace SheetExport
