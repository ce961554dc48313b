#pragma once

#include "export/ExportDocument.h"

#include <QByteArray>
#include <QDateTime>

// The record as an OpenDocument text (ODF 1.2), written the same way as the Word file: headings
// as "Heading 1"/"Heading 2" with their outline level (LibreOffice's navigator lists them),
// bulleted lists, tables with spanned cells, embedded pictures, "Seite n von N" in the footer
// (page-number and page-count fields) and title and author in the document's meta data.
namespace OdtWriter {

// The package's bytes. Throws EVelloxError when the package cannot be made.
QByteArray Write(const TExportDocument& doc, const QDateTime& created);

} // namespace OdtWriter
