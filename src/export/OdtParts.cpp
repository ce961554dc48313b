/*
 * Makes the parts of an OpenDocument text that do not depend on its body: the styles, the metadata
 * and the manifest. Each public function that returns bytes builds one XML part from the
 * declaration to Finish, and the helpers write into the TPackageXml they are given. Attributes
 * belong to the element begun last, so they must come before its text or children. Each Start
 * needs its End, while an element begun with Empty takes attributes but no End. Style names set
 * here are references, so renaming one means changing each place that uses it.
 */
#include "export/OdtParts.h"

#include <QStringList>

using ExportText::XmlSafe;

namespace OdtParts {

namespace {

const char* const Namespaces[][2] = {
    {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"xmlns:draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
    {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"xmlns:xlink", "http://www.w3.org/1999/xlink"},
    {"xmlns:svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
    {"xmlns:meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
    {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
};

// Writes one named paragraph style. An `outline` above 0 makes it a heading: it gets that outline
// level, more space around it and stays with the next paragraph; 0 means ordinary text.
void paragraphStyle(TPackageXml& x, const char* name, const char* display, double points, bool bold, int outline,
                    const char* cls = "text")
{
    x.Start("style:style");
    x.Attr("style:name", QString::fromLatin1(name));
    x.Attr("style:display-name", QString::fromLatin1(display));
    x.Attr("style:family", QStringLiteral("paragraph"));
    // Standard is the base of the other styles and must not name itself as its parent. The others
    // also return to Standard for the paragraph typed after them.
    if (qstrcmp(name, "Standard") != 0) {
        x.Attr("style:parent-style-name", QStringLiteral("Standard"));
        x.Attr("style:next-style-name", QStringLiteral("Standard"));
    }
    if (outline > 0)
        x.Attr("style:default-outline-level", QString::number(outline));
    x.Attr("style:class", QString::fromLatin1(cls));
    x.Empty("style:paragraph-properties");
    x.Attr("fo:margin-top", Cm(outline > 0 ? 0.42 : 0.0));
    x.Attr("fo:margin-bottom", Cm(outline > 0 ? 0.21 : 0.1));
    if (outline > 0)
        x.Attr("fo:keep-with-next", QStringLiteral("always"));
    x.Empty("style:text-properties");
    x.Attr("style:font-name", QStringLiteral("Arial"));
    x.Attr("fo:font-size", QString::number(points) + QStringLiteral("pt"));
    if (bold) {
        // OpenDocument keeps the weight for Western, Asian and complex scripts apart, so bold has
        // to be set three times.
        for (const char* attribute : {"fo:font-weight", "style:font-weight-asian", "style:font-weight-complex"})
            x.Attr(attribute, QStringLiteral("bold"));
    }
    x.End();
}

void pageLayout(TPackageXml& x, const char* name, bool landscape)
{
    x.Start("style:page-layout");
    x.Attr("style:name", QString::fromLatin1(name));
    x.Empty("style:page-layout-properties");
    // Landscape needs the sides swapped as well; the orientation attribute alone does not turn the
    // page.
    x.Attr("fo:page-width", landscape ? QStringLiteral("29.7cm") : QStringLiteral("21cm"));
    x.Attr("fo:page-height", landscape ? QStringLiteral("21cm") : QStringLiteral("29.7cm"));
    x.Attr("style:print-orientation", landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    x.Attr("fo:margin-top", QStringLiteral("2cm"));
    // The footer lies above this margin. 1 cm here, 0.6 cm footer height and 0.4 cm distance end
    // the body 2 cm above the paper's edge, matching the top margin.
    x.Attr("fo:margin-bottom", QStringLiteral("1cm"));
    x.Attr("fo:margin-left", QStringLiteral("2cm"));
    x.Attr("fo:margin-right", QStringLiteral("2cm"));
    x.Start("style:footer-style");
    x.Empty("style:header-footer-properties");
    x.Attr("fo:min-height", QStringLiteral("0.6cm"));
    x.Attr("fo:margin-top", QStringLiteral("0.4cm"));
    x.End();
    x.End();
}

// A page style with the footer "Seite n von N".
void masterPage(TPackageXml& x, const char* name, const char* layout)
{
    x.Start("style:master-page");
    x.Attr("style:name", QString::fromLatin1(name));
    x.Attr("style:page-layout-name", QString::fromLatin1(layout));
    x.Start("style:footer");
    x.Start("text:p");
    x.Attr("text:style-name", QStringLiteral("Footer"));
    x.Text(QStringLiteral("Seite "));
    x.Start("text:page-number");
    x.Attr("text:select-page", QStringLiteral("current"));
    // Only a stored value: the office program puts in the real number when it lays out the page,
    // as it does for the page count below.
    x.Text(QStringLiteral("1"));
    x.End();
    x.Text(QStringLiteral(" von "));
    x.Start("text:page-count");
    x.Text(QStringLiteral("1"));
    x.End();
    x.End();
    x.End();
    x.End();
}

} // namespace

// Three fixed decimals and always a point, whatever the system's locale: 1.905 gives "1.905cm". An
// exponent or a decimal comma would not be a valid length.
QString Cm(double value)
{
    return QString::number(value, 'f', 3) + QStringLiteral("cm");
}

// Leaves the element open: the caller fills it and has to end it. The namespaces declared here
// cover the prefixes used inside, so a new prefix in a part needs an entry in the table above.
void Root(TPackageXml& x, const char* name)
{
    x.Start(name);
    for (const auto& ns : Namespaces)
        x.Attr(ns[0], QString::fromLatin1(ns[1]));
    x.Attr("office:version", QStringLiteral("1.2"));
}

QByteArray Styles()
{
    TPackageXml x;
    x.Declaration();
    Root(x, "office:document-styles");
    x.Start("office:font-face-decls");
    x.Empty("style:font-face");
    x.Attr("style:name", QStringLiteral("Arial"));
    x.Attr("svg:font-family", QStringLiteral("Arial"));
    x.Attr("style:font-family-generic", QStringLiteral("swiss"));
    x.End();
    x.Start("office:styles");
    paragraphStyle(x, "Standard", "Standard", 10, false, 0);
    // Style names may not contain spaces, so "_20_" stands for one; the display name carries the
    // readable form.
    paragraphStyle(x, "Heading_20_1", "Heading 1", 15, true, 1);
    paragraphStyle(x, "Heading_20_2", "Heading 2", 12, true, 2);
    paragraphStyle(x, "Small", "Klein", 8, false, 0);
    paragraphStyle(x, "List_20_Paragraph", "List Paragraph", 10, false, 0, "list");
    paragraphStyle(x, "Footer", "Footer", 8, false, 0, "extra");

    x.Start("text:outline-style");
    x.Attr("style:name", QStringLiteral("Outline"));
    for (int level = 1; level <= 10; ++level) {
        x.Empty("text:outline-level-style");
        x.Attr("text:level", QString::number(level));
        x.Attr("style:num-format", QString());
    }
    x.End();

    static const QStringList bullets{QStringLiteral("•"), QStringLiteral("◦"), QStringLiteral("▪")};
    x.Start("text:list-style");
    x.Attr("style:name", QStringLiteral("Bullets"));
    x.Attr("style:display-name", QStringLiteral("Aufzählung"));
    for (int level = 1; level <= 10; ++level) {
        x.Start("text:list-level-style-bullet");
        x.Attr("text:level", QString::number(level));
        // The three signs repeat: level 3 takes the last one, level 4 the first again.
        x.Attr("text:bullet-char", bullets[(level - 1) % bullets.size()]);
        x.Start("style:list-level-properties");
        x.Attr("text:list-level-position-and-space-mode", QStringLiteral("label-alignment"));
        x.Empty("style:list-level-label-alignment");
        x.Attr("text:label-followed-by", QStringLiteral("listtab"));
        x.Attr("text:list-tab-stop-position", Cm(0.635 * level));
        // The negative indent hangs the bullet to the left of the text. At level 2 the text starts
        // at 1.270 cm and the bullet at 0.635 cm; the tab stop equals the margin, so the first
        // line aligns with the following ones.
        x.Attr("fo:text-indent", Cm(-0.635));
        x.Attr("fo:margin-left", Cm(0.635 * level));
        x.End();
        x.End();
    }
    x.End();
    x.End();

    x.Start("office:automatic-styles");
    // Page layouts are automatic styles and must be defined under the names the master pages below
    // refer to.
    pageLayout(x, "pm1", false);
    pageLayout(x, "pm2", true);
    x.End();

    x.Start("office:master-styles");
    masterPage(x, "Standard", "pm1");
    masterPage(x, "Landscape", "pm2");
    x.End();
    x.End();
    return x.Finish();
}

// Creation and last change carry the same time and the same author, since the file is written in
// one go. The stamp has no zone offset, so it shows the clock time of `created` as given.
QByteArray Meta(const TExportDocument& doc, const QDateTime& created)
{
    const QString stamp = created.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    TPackageXml x;
    x.Declaration();
    Root(x, "office:document-meta");
    x.Start("office:meta");
    const auto element = [&x](const char* name, const QString& text) {
        x.Start(name);
        // Title and author can hold control characters, and a single one would make the whole part
        // unreadable as XML.
        x.Text(XmlSafe(text));
        x.End();
    };
    element("meta:generator", QStringLiteral("Vellox"));
    element("dc:title", doc.Title);
    element("meta:initial-creator", doc.Author);
    element("dc:creator", doc.Author);
    element("meta:creation-date", stamp);
    element("dc:date", stamp);
    x.End();
    x.End();
    return x.Finish();
}

// Lists the package's contents. Pictures are read at the time of the call, so all of them must
// have been added before; one added later would lack its entry.
QByteArray Manifest(const TPackagePictures& pictures)
{
    TPackageXml x;
    x.Declaration();
    x.Start("manifest:manifest");
    x.Attr("xmlns:manifest", QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"));
    x.Attr("manifest:version", QStringLiteral("1.2"));
    const auto entry = [&x](const QString& path, const QString& type) {
        x.Empty("manifest:file-entry");
        x.Attr("manifest:full-path", path);
        // The root entry stands for the document as a whole: it carries the version and the
        // document's own media type, which the single parts do not.
        if (path == QLatin1String("/"))
            x.Attr("manifest:version", QStringLiteral("1.2"));
        x.Attr("manifest:media-type", type);
    };
    entry(QStringLiteral("/"), MimeType);
    for (const char* part : {"content.xml", "styles.xml", "meta.xml"})
        entry(QString::fromLatin1(part), QStringLiteral("text/xml"));
    for (const TPackagePicture& picture : pictures.All())
        entry(picture.Part, QStringLiteral("image/jpeg"));
    x.End();
    return x.Finish();
}

} // namespace OdtParts
