/*
 * Writes the parts of a .docx package that surround the document's text; each public function
 * except Val builds one complete XML part and returns its bytes. The parts hold together by names
 * that must agree across functions and with DocxWriter: part names in the content types and
 * relationships, relationship ids, style ids and the numbering id. DocumentRelationships depends
 * on the pictures collected so far, so it has to run after the document's text was written. Child
 * elements stand in the order the WordprocessingML schema prescribes, and new ones must be fitted
 * into that order.
 */
#include "export/DocxParts.h"

#include "export/ExportDocument.h"

#include <QStringList>

using ExportText::XmlSafe;

namespace DocxParts {

namespace {

// The namespace of the .rels parts themselves; RelBase is the prefix of the relationship types.
// The core properties have a type outside that prefix, so it is written out where it is used.
const QString NsRels = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString RelBase = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// The id must be unique within its .rels part, and the target is relative to the folder of the
// part that the relationships belong to.
void relationship(TPackageXml& x, const QString& id, const QString& type, const QString& target)
{
    x.Empty("Relationship");
    x.Attr("Id", id);
    x.Attr("Type", type);
    x.Attr("Target", target);
}

// Sizes are in half points, so 20 means 10 pt. The font and the size are given a second time for
// complex scripts (w:cs, w:szCs), which Word formats separately.
void runFonts(TPackageXml& x, int halfPoints, bool bold)
{
    x.Start("w:rPr");
    x.Empty("w:rFonts");
    for (const char* slot : {"w:ascii", "w:hAnsi", "w:cs"})
        x.Attr(slot, QStringLiteral("Arial"));
    if (bold)
        Val(x, "w:b");
    Val(x, "w:sz", QString::number(halfPoints));
    Val(x, "w:szCs", QString::number(halfPoints));
    x.End();
}

// A paragraph style. A name of Word's own ("heading 1") makes Word take it for its built-in
// style, so that the navigation pane lists the headings.
void paragraphStyle(TPackageXml& x, const char* id, const char* name, int halfPoints, bool bold, int outline,
                    int before, int after)
{
    x.Start("w:style");
    x.Attr("w:type", QStringLiteral("paragraph"));
    x.Attr("w:styleId", QString::fromLatin1(id));
    // Normal is the one default style: paragraphs that name no style get it, which DocxWriter
    // relies on by writing no style for them.
    if (qstrcmp(id, "Normal") == 0)
        x.Attr("w:default", 1);
    Val(x, "w:name", QString::fromLatin1(name));
    // The other styles inherit from Normal, and a paragraph typed after one of them returns to
    // Normal.
    if (qstrcmp(id, "Normal") != 0) {
        Val(x, "w:basedOn", QStringLiteral("Normal"));
        Val(x, "w:next", QStringLiteral("Normal"));
    }
    // `outline` is the heading level counted from 0; -1 marks a style that is no heading and skips
    // these entries.
    if (outline >= 0) {
        Val(x, "w:uiPriority", QStringLiteral("9"));
        Val(x, "w:qFormat");
    }
    x.Start("w:pPr");
    if (outline >= 0)
        Val(x, "w:keepNext");
    // Val without a value leaves an empty element that still accepts attributes. The distances are
    // in twentieths of a point: 240 before a heading is 12 pt.
    Val(x, "w:spacing");
    x.Attr("w:before", before);
    x.Attr("w:after", after);
    if (outline >= 0)
        Val(x, "w:outlineLvl", QString::number(outline));
    x.End();
    runFonts(x, halfPoints, bold);
    x.End();
}

// A field consists of several runs: begin, the instruction, separate, the text shown, end. `shown`
// is the result that stands there until the program showing the document calculates the field.
void field(TPackageXml& x, const char* instruction, const char* shown)
{
    const auto fldChar = [&x](const char* type) {
        x.Start("w:r");
        x.Empty("w:fldChar");
        x.Attr("w:fldCharType", QString::fromLatin1(type));
        x.End();
    };
    fldChar("begin");
    x.Start("w:r");
    x.Start("w:instrText");
    // Without this the spaces around the instruction could be dropped.
    x.Attr("xml:space", QStringLiteral("preserve"));
    x.Text(QLatin1Char(' ') + QString::fromLatin1(instruction) + QLatin1Char(' '));
    x.End();
    x.End();
    fldChar("separate");
    x.Start("w:r");
    x.Start("w:t");
    x.Text(QString::fromLatin1(shown));
    x.End();
    x.End();
    fldChar("end");
}

} // namespace

// The element takes further attributes until the next one is written, so callers may follow up
// with Attr. A missing w:val switches on properties such as w:b.
void Val(TPackageXml& x, const char* name, const QString& value)
{
    x.Empty(name);
    if (!value.isEmpty())
        x.Attr("w:val", value);
}

// A part's type is found by its full name first and by its extension otherwise. The .rels parts
// and the pictures rely on the extension; the XML parts named below need an entry of their own, as
// "application/xml" would not tell what they are.
QByteArray ContentTypes()
{
    TPackageXml x;
    x.Declaration(true);
    x.Start("Types");
    x.Attr("xmlns", QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
    const auto byExtension = [&x](const char* extension, const char* type) {
        x.Empty("Default");
        x.Attr("Extension", QString::fromLatin1(extension));
        x.Attr("ContentType", QString::fromLatin1(type));
    };
    byExtension("rels", "application/vnd.openxmlformats-package.relationships+xml");
    byExtension("xml", "application/xml");
    // Must match the extension in the picture names that DocxWriter assigns.
    byExtension("jpeg", "image/jpeg");
    const auto part = [&x](const char* name, const char* type) {
        x.Empty("Override");
        x.Attr("PartName", QString::fromLatin1(name));
        x.Attr("ContentType", QString::fromLatin1(type));
    };
    // Names begin with a slash here, while the entries in the package are added without one.
    part("/word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    part("/word/styles.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml");
    part("/word/numbering.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml");
    part("/word/footer1.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml");
    part("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    x.End();
    return x.Finish();
}

// The entry point of the package: the targets are relative to its root and lead to the document
// and its core properties.
QByteArray PackageRelationships()
{
    TPackageXml x;
    x.Declaration(true);
    x.Start("Relationships");
    x.Attr("xmlns", NsRels);
    relationship(x, QStringLiteral("rIdDocument"), RelBase + QStringLiteral("officeDocument"),
                 QStringLiteral("word/document.xml"));
    relationship(x, QStringLiteral("rIdCore"),
                 QStringLiteral(
                     "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
                 QStringLiteral("docProps/core.xml"));
    x.End();
    return x.Finish();
}

QByteArray DocumentRelationships(const TPackagePictures& pictures)
{
    TPackageXml x;
    x.Declaration(true);
    x.Start("Relationships");
    x.Attr("xmlns", NsRels);
    relationship(x, QStringLiteral("rIdStyles"), RelBase + QStringLiteral("styles"), QStringLiteral("styles.xml"));
    relationship(x, QStringLiteral("rIdNumbering"), RelBase + QStringLiteral("numbering"),
                 QStringLiteral("numbering.xml"));
    relationship(x, QStringLiteral("rIdFooter"), RelBase + QStringLiteral("footer"), QStringLiteral("footer1.xml"));
    for (const TPackagePicture& picture : pictures.All()) {
        // Targets are relative to the folder "word", so the prefix is cut off:
        // "word/media/image1.jpeg" becomes "media/image1.jpeg". The id is the one that the drawing
        // refers to.
        relationship(x, QStringLiteral("rIdImage") + QString::number(picture.Number), RelBase + QStringLiteral("image"),
                     picture.Part.mid(QStringLiteral("word/").size()));
    }
    x.End();
    return x.Finish();
}

QByteArray CoreProperties(const TExportDocument& doc, const QDateTime& created)
{
    TPackageXml x;
    x.Declaration(true);
    x.Start("cp:coreProperties");
    x.Attr("xmlns:cp", QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties"));
    x.Attr("xmlns:dc", QStringLiteral("http://purl.org/dc/elements/1.1/"));
    x.Attr("xmlns:dcterms", QStringLiteral("http://purl.org/dc/terms/"));
    x.Attr("xmlns:xsi", QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    x.Start("dc:title");
    x.Text(XmlSafe(doc.Title));
    x.End();
    x.Start("dc:creator");
    x.Text(XmlSafe(doc.Author));
    x.End();
    // The Z at the end promises UTC, hence the conversion: 12:00 at UTC+2 is written as 10:00:00Z.
    // Creation and modification get the same time.
    const QString stamp = created.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
    for (const char* name : {"dcterms:created", "dcterms:modified"}) {
        x.Start(name);
        x.Attr("xsi:type", QStringLiteral("dcterms:W3CDTF"));
        x.Text(stamp);
        x.End();
    }
    x.End();
    return x.Finish();
}

QByteArray Styles()
{
    TPackageXml x;
    x.Declaration(true);
    x.Start("w:styles");
    x.Attr("xmlns:w", NsW);
    // The defaults repeat the values of Normal: 10 pt, not bold, 3 pt after a paragraph.
    x.Start("w:docDefaults");
    x.Start("w:rPrDefault");
    runFonts(x, 20, false);
    x.End();
    x.Start("w:pPrDefault");
    x.Start("w:pPr");
    Val(x, "w:spacing");
    x.Attr("w:after", 60);
    x.End();
    x.End();
    x.End();
    // The arguments after the name are half points, bold, outline level, and space before and
    // after. Heading1 is thus 15 pt bold with 12 pt before and 6 pt after. The ids are used by
    // styleId in DocxWriter and by Footer.
    paragraphStyle(x, "Normal", "Normal", 20, false, -1, 0, 60);
    paragraphStyle(x, "Heading1", "heading 1", 30, true, 0, 240, 120);
    paragraphStyle(x, "Heading2", "heading 2", 24, true, 1, 180, 80);
    paragraphStyle(x, "Small", "Klein", 16, false, -1, 0, 40);
    paragraphStyle(x, "ListParagraph", "List Paragraph", 20, false, -1, 0, 40);
    paragraphStyle(x, "Footer", "footer", 16, false, -1, 0, 0);
    x.End();
    return x.Finish();
}

QByteArray Numbering()
{
    // The nine levels take turns with three bullets: level 4 gives 4 % 3 = 1, the hollow circle.
    static const QStringList bullets{QStringLiteral("•"), QStringLiteral("◦"), QStringLiteral("▪")};
    TPackageXml x;
    x.Declaration(true);
    x.Start("w:numbering");
    x.Attr("xmlns:w", NsW);
    x.Start("w:abstractNum");
    x.Attr("w:abstractNumId", 0);
    Val(x, "w:multiLevelType", QStringLiteral("hybridMultilevel"));
    for (int level = 0; level < 9; ++level) {
        x.Start("w:lvl");
        x.Attr("w:ilvl", level);
        Val(x, "w:start", QStringLiteral("1"));
        Val(x, "w:numFmt", QStringLiteral("bullet"));
        Val(x, "w:lvlText", bullets[level % bullets.size()]);
        Val(x, "w:lvlJc", QStringLiteral("left"));
        x.Start("w:pPr");
        Val(x, "w:ind");
        // The text of level 0 starts at 360 twentieths of a point, that of level 2 at 1080; the
        // bullet hangs 360 to the left of it.
        x.Attr("w:left", 360 * (level + 1));
        x.Attr("w:hanging", 360);
        x.End();
        x.End();
    }
    x.End();
    // List paragraphs refer to this number 1, which points to the abstract definition 0 above. The
    // schema wants the abstract definitions before the numbers.
    x.Start("w:num");
    x.Attr("w:numId", 1);
    Val(x, "w:abstractNumId", QStringLiteral("0"));
    x.End();
    x.End();
    return x.Finish();
}

QByteArray Footer()
{
    TPackageXml x;
    x.Declaration(true);
    x.Start("w:ftr");
    x.Attr("xmlns:w", NsW);
    x.Start("w:p");
    x.Start("w:pPr");
    Val(x, "w:pStyle", QStringLiteral("Footer"));
    Val(x, "w:jc", QStringLiteral("center"));
    x.End();
    // The blanks at the ends of "Seite " and " von " must be preserved, or the words would touch
    // the page numbers.
    const auto text = [&x](const QString& t) {
        x.Start("w:r");
        x.Start("w:t");
        x.Attr("xml:space", QStringLiteral("preserve"));
        x.Text(t);
        x.End();
        x.End();
    };
    text(QStringLiteral("Seite "));
    field(x, "PAGE", "1");
    text(QStringLiteral(" von "));
    field(x, "NUMPAGES", "1");
    x.End();
    x.End();
    return x.Finish();
}

} // namespace DocxParts
