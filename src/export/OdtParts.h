#pragma once

#include "export/ExportDocument.h"
#include "export/PackagePictures.h"
#include "export/PackageXml.h"

#include <QByteArray>
#include <QDateTime>

// The parts of the OpenDocument package around its content: the styles (headings with their
// outline level, the bullets, page styles in portrait and landscape with the footer "Seite n
// von N"), the meta data with title and author, and the manifest.
namespace OdtParts {

inline const QString MimeType = QStringLiteral("application/vnd.oasis.opendocument.text");

// A length in centimetres as ODF writes it ("1.250cm").
QString Cm(double value);

// The root element of a part with every namespace the parts use.
void Root(TPackageXml& x, const char* name);

QByteArray Styles();
QByteArray Meta(const TExportDocument& doc, const QDateTime& created);
QByteArray Manifest(const TPackagePictures& pictures);

} // namespace OdtParts
