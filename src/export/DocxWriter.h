#pragma once

#include "export/ExportDocument.h"

#include <QByteArray>
#include <QDateTime>

// The record as a Word document (WordprocessingML): the smallest package Word and LibreOffice
// open without complaint. Headings use Word's built-in styles "heading 1" and "heading 2", lists
// one bullet numbering, the footer shows "Seite n von N" through the fields PAGE and NUMPAGES,
// and the document's title and author stand in its core properties.
namespace DocxWriter {

// The package's bytes; `created` is the time of the properties and of the package's entries.
// Throws EVelloxError when the package cannot be made.
QByteArray Write(const TExportDocument& doc, const QDateTime& created);

} // namespace DocxWriter
