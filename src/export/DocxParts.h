#pragma once

#include "export/ExportDocument.h"
#include "export/PackagePictures.h"
#include "export/PackageXml.h"

#include <QByteArray>
#include <QDateTime>

// The parts of the Word package around its document: content types, relationships, core
// properties (title, author, dates), styles with Word's built-in headings, the bullet
// numbering and the footer with the fields PAGE and NUMPAGES.
namespace DocxParts {

inline const QString NsW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// <name w:val="value"/>, or <name/> for an empty value.
void Val(TPackageXml& x, const char* name, const QString& value = QString());

QByteArray ContentTypes();
QByteArray PackageRelationships();
// The document's relationships: styles, numbering, footer ("rIdFooter") and every picture
// ("rIdImage" + its number).
QByteArray DocumentRelationships(const TPackagePictures& pictures);
QByteArray CoreProperties(const TExportDocument& doc, const QDateTime& created);
QByteArray Styles();
QByteArray Numbering();
QByteArray Footer();

} // namespace DocxParts
