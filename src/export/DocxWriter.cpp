#include "export/DocxWriter.h"

#include "export/PackagePictures.h"
#include "export/ZipPackage.h"

#include <QXmlStreamWriter>

#include <numeric>

using ExportText::XmlSafe;

namespace DocxWriter {

namespace {

const QString NsW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString NsR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString NsRels = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString RelBase = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// A4 with margins of 2 cm, in twentieths of a point.
constexpr int PageWidth = 11906;
constexpr int PageHeight = 16838;
constexpr int Margin = 1134;
constexpr int TextWidth = PageWidth - 2 * Margin;
constexpr int LandscapeTextWidth = PageHeight - 2 * Margin;
constexpr int CellMargin = 57;
// Centimetres in the English Metric Units of DrawingML.
constexpr double EmuPerCm = 360000.0;

const char* const Shading = "F2F2F2";
const char* const BorderColour = "808080";

// QXmlStreamWriter with the few shapes WordprocessingML needs.
class TXml
{
public:
    TXml()
        : FWriter(&FBytes)
    {
        FWriter.writeStartDocument(QStringLiteral("1.0"), true);
    }
    void Start(const char* name) { FWriter.writeStartElement(QLatin1String(name)); }
    void End() { FWriter.writeEndElement(); }
    void Attr(const char* name, const QString& value) { FWriter.writeAttribute(QLatin1String(name), value); }
    void Attr(const char* name, int value) { Attr(name, QString::number(value)); }
    // <name w:val="value"/>, or <name/> for an empty value.
    void Val(const char* name, const QString& value = QString())
    {
        FWriter.writeEmptyElement(QLatin1String(name));
        if (!value.isEmpty())
            FWriter.writeAttribute(QStringLiteral("w:val"), value);
    }
    void Empty(const char* name) { FWriter.writeEmptyElement(QLatin1String(name)); }
    void Text(const QString& text) { FWriter.writeCharacters(text); }
    QByteArray Finish()
    {
        FWriter.writeEndDocument();
        return FBytes;
    }

private:
    QByteArray FBytes;
    QXmlStreamWriter FWriter;
};

QString alignment(TAlign align)
{
    switch (align) {
    case TAlign::Center: return QStringLiteral("center");
    case TAlign::Right: return QStringLiteral("right");
    case TAlign::Justify: return QStringLiteral("both");
    case TAlign::Left: break;
    }
    return QString();
}

QString styleId(TParaStyle style)
{
    switch (style) {
    case TParaStyle::Heading1: return QStringLiteral("Heading1");
    case TParaStyle::Heading2: return QStringLiteral("Heading2");
    case TParaStyle::Small: return QStringLiteral("Small");
    case TParaStyle::ListItem: return QStringLiteral("ListParagraph");
    case TParaStyle::Normal: break;
    }
    return QString();
}

class TBody
{
public:
    explicit TBody(TPackagePictures& pictures)
        : FPictures(pictures)
    {
    }

    QByteArray Document(const TExportDocument& doc)
    {
        FXml.Start("w:document");
        FXml.Attr("xmlns:w", NsW);
        FXml.Attr("xmlns:r", NsR);
        FXml.Attr("xmlns:wp", QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"));
        FXml.Attr("xmlns:a", QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main"));
        FXml.Attr("xmlns:pic", QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture"));
        FXml.Start("w:body");
        body(doc.Body);
        sectionProperties();
        FXml.End();
        FXml.End();
        return FXml.Finish();
    }

private:
    // The document's own blocks: page breaks, also those that change the orientation (which
    // end a section).
    void body(const QVector<TBlock>& list)
    {
        bool pending = false;
        bool landscape = false;
        bool started = false;
        for (const TBlock& block : list) {
            if (block.Kind == TBlock::TKind::PageBreak) {
                pending = true;
                landscape = block.Landscape;
                continue;
            }
            bool breakBefore = false;
            if (pending && !started) {
                FLandscape = landscape;
            } else if (pending && landscape != FLandscape) {
                // The section ends with its properties in an empty paragraph; the next one
                // begins on a new page.
                FXml.Start("w:p");
                FXml.Start("w:pPr");
                sectionProperties();
                FXml.End();
                FXml.End();
                FLandscape = landscape;
            } else {
                breakBefore = pending;
            }
            pending = false;
            started = true;
            if (block.Kind == TBlock::TKind::Paragraph) {
                paragraph(block.Paragraph, breakBefore);
            } else {
                if (breakBefore)
                    paragraph(TParagraph(), true);
                table(*block.Table, FLandscape ? LandscapeTextWidth : TextWidth);
            }
        }
    }

    void sectionProperties()
    {
        FXml.Start("w:sectPr");
        FXml.Empty("w:footerReference");
        FXml.Attr("w:type", QStringLiteral("default"));
        FXml.Attr("r:id", QStringLiteral("rIdFooter"));
        FXml.Empty("w:pgSz");
        FXml.Attr("w:w", FLandscape ? PageHeight : PageWidth);
        FXml.Attr("w:h", FLandscape ? PageWidth : PageHeight);
        if (FLandscape)
            FXml.Attr("w:orient", QStringLiteral("landscape"));
        FXml.Empty("w:pgMar");
        for (const char* side : {"w:top", "w:right", "w:bottom", "w:left"})
            FXml.Attr(side, Margin);
        FXml.Attr("w:header", 567);
        FXml.Attr("w:footer", 567);
        FXml.Attr("w:gutter", 0);
        FXml.End();
    }

    // The blocks of a table cell.
    void blocks(const QVector<TBlock>& list, int width)
    {
        for (const TBlock& block : list) {
            if (block.Kind == TBlock::TKind::Paragraph)
                paragraph(block.Paragraph, false);
            else if (block.Kind == TBlock::TKind::Table)
                table(*block.Table, width);
        }
    }

    void paragraph(const TParagraph& p, bool breakBefore)
    {
        FXml.Start("w:p");
        FXml.Start("w:pPr");
        const QString style = styleId(p.Style);
        if (!style.isEmpty())
            FXml.Val("w:pStyle", style);
        if (p.KeepWithNext)
            FXml.Val("w:keepNext");
        if (breakBefore)
            FXml.Val("w:pageBreakBefore");
        if (p.Style == TParaStyle::ListItem) {
            FXml.Start("w:numPr");
            FXml.Val("w:ilvl", QString::number(qBound(0, p.ListLevel, 8)));
            FXml.Val("w:numId", QStringLiteral("1"));
            FXml.End();
        }
        if (!p.Tabs.isEmpty()) {
            FXml.Start("w:tabs");
            for (const TTabStop& tab : p.Tabs) {
                FXml.Val("w:tab", QStringLiteral("left"));
                if (tab.Dotted)
                    FXml.Attr("w:leader", QStringLiteral("dot"));
                FXml.Attr("w:pos", tab.Position);
            }
            FXml.End();
        }
        const QString jc = alignment(p.Align);
        if (!jc.isEmpty())
            FXml.Val("w:jc", jc);
        FXml.End();
        if (!p.Image.isEmpty())
            picture(p);
        for (const TRun& r : p.Runs)
            run(r);
        FXml.End();
    }

    void run(const TRun& r)
    {
        const QString text = XmlSafe(r.Text);
        if (text.isEmpty())
            return;
        FXml.Start("w:r");
        if (r.Bold || r.Italic || r.Underline || r.Superscript || r.Size > 0 || r.Color.isValid()) {
            FXml.Start("w:rPr");
            if (r.Bold)
                FXml.Val("w:b");
            if (r.Italic)
                FXml.Val("w:i");
            if (r.Color.isValid())
                FXml.Val("w:color", r.Color.name().mid(1).toUpper());
            if (r.Size > 0)
                FXml.Val("w:sz", QString::number(qBound(2, qRound(r.Size * 2), 3276)));
            if (r.Underline)
                FXml.Val("w:u", QStringLiteral("single"));
            if (r.Superscript)
                FXml.Val("w:vertAlign", QStringLiteral("superscript"));
            FXml.End();
        }
        int from = 0;
        for (int i = 0; i <= text.size(); ++i) {
            const bool end = i == text.size();
            if (!end && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\t'))
                continue;
            if (i > from) {
                FXml.Start("w:t");
                FXml.Attr("xml:space", QStringLiteral("preserve"));
                FXml.Text(text.mid(from, i - from));
                FXml.End();
            }
            if (!end)
                FXml.Empty(text[i] == QLatin1Char('\n') ? "w:br" : "w:tab");
            from = i + 1;
        }
        FXml.End();
    }

    void picture(const TParagraph& p)
    {
        const TPackagePicture* image = FPictures.Add(p.Image, QStringLiteral("word/media/image%1.jpeg"));
        if (!image)
            return;
        const QString cx = QString::number(qRound64(p.ImageSize.width() * EmuPerCm));
        const QString cy = QString::number(qRound64(p.ImageSize.height() * EmuPerCm));
        const QString id = QString::number(image->Number);
        // Every drawing of the document has an id of its own, also one of a picture shown twice.
        const QString drawing = QString::number(++FDrawings);
        FXml.Start("w:r");
        FXml.Start("w:drawing");
        FXml.Start("wp:inline");
        for (const char* distance : {"distT", "distB", "distL", "distR"})
            FXml.Attr(distance, 0);
        FXml.Empty("wp:extent");
        FXml.Attr("cx", cx);
        FXml.Attr("cy", cy);
        FXml.Empty("wp:docPr");
        FXml.Attr("id", drawing);
        FXml.Attr("name", QStringLiteral("Risikomatrix ") + id);
        FXml.Start("wp:cNvGraphicFramePr");
        FXml.Empty("a:graphicFrameLocks");
        FXml.Attr("noChangeAspect", 1);
        FXml.End();
        FXml.Start("a:graphic");
        FXml.Start("a:graphicData");
        FXml.Attr("uri", QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture"));
        FXml.Start("pic:pic");
        FXml.Start("pic:nvPicPr");
        FXml.Empty("pic:cNvPr");
        FXml.Attr("id", drawing);
        FXml.Attr("name", image->Name);
        FXml.Empty("pic:cNvPicPr");
        FXml.End();
        FXml.Start("pic:blipFill");
        FXml.Empty("a:blip");
        FXml.Attr("r:embed", QStringLiteral("rIdImage") + id);
        FXml.Start("a:stretch");
        FXml.Empty("a:fillRect");
        FXml.End();
        FXml.End();
        FXml.Start("pic:spPr");
        FXml.Start("a:xfrm");
        FXml.Empty("a:off");
        FXml.Attr("x", 0);
        FXml.Attr("y", 0);
        FXml.Empty("a:ext");
        FXml.Attr("cx", cx);
        FXml.Attr("cy", cy);
        FXml.End();
        FXml.Start("a:prstGeom");
        FXml.Attr("prst", QStringLiteral("rect"));
        FXml.Empty("a:avLst");
        FXml.End();
        FXml.End();
        FXml.End();
        FXml.End();
        FXml.End();
        FXml.End();
        FXml.End();
        FXml.End();
    }

    void border(const char* side, bool on)
    {
        FXml.Val(side, on ? QStringLiteral("single") : QStringLiteral("nil"));
        if (!on)
            return;
        FXml.Attr("w:sz", 4);
        FXml.Attr("w:space", 0);
        FXml.Attr("w:color", QString::fromLatin1(BorderColour));
    }

    void table(const TTable& t, int width)
    {
        const QVector<int> columns = columnWidths(t, width);
        FXml.Start("w:tbl");
        FXml.Start("w:tblPr");
        FXml.Val("w:tblW");
        FXml.Attr("w:w", std::accumulate(columns.begin(), columns.end(), 0));
        FXml.Attr("w:type", QStringLiteral("dxa"));
        FXml.Start("w:tblBorders");
        for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"})
            border(side, t.Borders);
        FXml.End();
        FXml.Val("w:tblLayout", QStringLiteral("fixed"));
        FXml.Start("w:tblCellMar");
        for (const char* side : {"w:left", "w:right"}) {
            FXml.Empty(side);
            FXml.Attr("w:w", CellMargin);
            FXml.Attr("w:type", QStringLiteral("dxa"));
        }
        FXml.End();
        FXml.End();
        FXml.Start("w:tblGrid");
        for (int w : columns) {
            FXml.Empty("w:gridCol");
            FXml.Attr("w:w", w);
        }
        FXml.End();
        for (int r = 0; r < t.Rows.size(); ++r) {
            FXml.Start("w:tr");
            if (r < t.HeaderRows) {
                FXml.Start("w:trPr");
                FXml.Val("w:tblHeader");
                FXml.End();
            }
            int column = 0;
            for (const TCell& cell : t.Rows[r]) {
                const int span = qMax(1, qMin(cell.ColSpan, columns.size() - column));
                int cellWidth = 0;
                for (int c = column; c < column + span && c < columns.size(); ++c)
                    cellWidth += columns[c];
                column += span;
                tableCell(cell, span, cellWidth);
            }
            FXml.End();
        }
        FXml.End();
    }

    void tableCell(const TCell& cell, int span, int width)
    {
        FXml.Start("w:tc");
        FXml.Start("w:tcPr");
        FXml.Empty("w:tcW");
        FXml.Attr("w:w", width);
        FXml.Attr("w:type", QStringLiteral("dxa"));
        if (span > 1)
            FXml.Val("w:gridSpan", QString::number(span));
        if (cell.Covered)
            FXml.Val("w:vMerge");
        else if (cell.RowSpan > 1)
            FXml.Val("w:vMerge", QStringLiteral("restart"));
        if (cell.Shaded) {
            FXml.Val("w:shd", QStringLiteral("clear"));
            FXml.Attr("w:color", QStringLiteral("auto"));
            FXml.Attr("w:fill", QString::fromLatin1(Shading));
        }
        FXml.End();
        if (!cell.Covered)
            blocks(cell.Blocks, width - 2 * CellMargin);
        // A cell ends with a paragraph.
        if (cell.Covered || cell.Blocks.isEmpty() || cell.Blocks.last().Kind != TBlock::TKind::Paragraph)
            paragraph(TParagraph(), false);
        FXml.End();
    }

    static QVector<int> columnWidths(const TTable& t, int width)
    {
        QVector<int> widths = t.Widths;
        if (widths.isEmpty())
            widths << 1;
        const int total = std::accumulate(widths.begin(), widths.end(), 0);
        QVector<int> columns;
        for (int w : widths)
            columns << qMax(1, int(qint64(width) * qMax(w, 0) / qMax(total, 1)));
        return columns;
    }

    TPackagePictures& FPictures;
    TXml FXml;
    bool FLandscape = false;
    int FDrawings = 0;
};

QByteArray contentTypes()
{
    TXml x;
    x.Start("Types");
    x.Attr("xmlns", QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
    const auto byExtension = [&x](const char* extension, const char* type) {
        x.Empty("Default");
        x.Attr("Extension", QString::fromLatin1(extension));
        x.Attr("ContentType", QString::fromLatin1(type));
    };
    byExtension("rels", "application/vnd.openxmlformats-package.relationships+xml");
    byExtension("xml", "application/xml");
    byExtension("jpeg", "image/jpeg");
    const auto part = [&x](const char* name, const char* type) {
        x.Empty("Override");
        x.Attr("PartName", QString::fromLatin1(name));
        x.Attr("ContentType", QString::fromLatin1(type));
    };
    part("/word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    part("/word/styles.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml");
    part("/word/numbering.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml");
    part("/word/footer1.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml");
    part("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    x.End();
    return x.Finish();
}

void relationship(TXml& x, const QString& id, const QString& type, const QString& target)
{
    x.Empty("Relationship");
    x.Attr("Id", id);
    x.Attr("Type", type);
    x.Attr("Target", target);
}

QByteArray packageRelationships()
{
    TXml x;
    x.Start("Relationships");
    x.Attr("xmlns", NsRels);
    relationship(x, QStringLiteral("rIdDocument"), RelBase + QStringLiteral("officeDocument"),
                 QStringLiteral("word/document.xml"));
    relationship(x, QStringLiteral("rIdCore"),
                 QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
                 QStringLiteral("docProps/core.xml"));
    x.End();
    return x.Finish();
}

QByteArray documentRelationships(const TPackagePictures& pictures)
{
    TXml x;
    x.Start("Relationships");
    x.Attr("xmlns", NsRels);
    relationship(x, QStringLiteral("rIdStyles"), RelBase + QStringLiteral("styles"), QStringLiteral("styles.xml"));
    relationship(x, QStringLiteral("rIdNumbering"), RelBase + QStringLiteral("numbering"),
                 QStringLiteral("numbering.xml"));
    relationship(x, QStringLiteral("rIdFooter"), RelBase + QStringLiteral("footer"), QStringLiteral("footer1.xml"));
    for (const TPackagePicture& picture : pictures.All()) {
        relationship(x, QStringLiteral("rIdImage") + QString::number(picture.Number), RelBase + QStringLiteral("image"),
                     picture.Part.mid(QStringLiteral("word/").size()));
    }
    x.End();
    return x.Finish();
}

QByteArray coreProperties(const TExportDocument& doc, const QDateTime& created)
{
    TXml x;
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

void runFonts(TXml& x, int halfPoints, bool bold)
{
    x.Start("w:rPr");
    x.Empty("w:rFonts");
    for (const char* slot : {"w:ascii", "w:hAnsi", "w:cs"})
        x.Attr(slot, QStringLiteral("Arial"));
    if (bold)
        x.Val("w:b");
    x.Val("w:sz", QString::number(halfPoints));
    x.Val("w:szCs", QString::number(halfPoints));
    x.End();
}

// A paragraph style: `builtIn` names one of Word's own ("heading 1"), which Word then uses as
// its own (the navigation pane lists the headings).
void paragraphStyle(TXml& x, const char* id, const char* name, int halfPoints, bool bold, int outline, int before,
                    int after)
{
    x.Start("w:style");
    x.Attr("w:type", QStringLiteral("paragraph"));
    x.Attr("w:styleId", QString::fromLatin1(id));
    if (qstrcmp(id, "Normal") == 0)
        x.Attr("w:default", 1);
    x.Val("w:name", QString::fromLatin1(name));
    if (qstrcmp(id, "Normal") != 0) {
        x.Val("w:basedOn", QStringLiteral("Normal"));
        x.Val("w:next", QStringLiteral("Normal"));
    }
    if (outline >= 0) {
        x.Val("w:uiPriority", QStringLiteral("9"));
        x.Val("w:qFormat");
    }
    x.Start("w:pPr");
    if (outline >= 0)
        x.Val("w:keepNext");
    x.Val("w:spacing");
    x.Attr("w:before", before);
    x.Attr("w:after", after);
    if (outline >= 0)
        x.Val("w:outlineLvl", QString::number(outline));
    x.End();
    runFonts(x, halfPoints, bold);
    x.End();
}

QByteArray styles()
{
    TXml x;
    x.Start("w:styles");
    x.Attr("xmlns:w", NsW);
    x.Start("w:docDefaults");
    x.Start("w:rPrDefault");
    runFonts(x, 20, false);
    x.End();
    x.Start("w:pPrDefault");
    x.Start("w:pPr");
    x.Val("w:spacing");
    x.Attr("w:after", 60);
    x.End();
    x.End();
    x.End();
    paragraphStyle(x, "Normal", "Normal", 20, false, -1, 0, 60);
    paragraphStyle(x, "Heading1", "heading 1", 30, true, 0, 240, 120);
    paragraphStyle(x, "Heading2", "heading 2", 24, true, 1, 180, 80);
    paragraphStyle(x, "Small", "Klein", 16, false, -1, 0, 40);
    paragraphStyle(x, "ListParagraph", "List Paragraph", 20, false, -1, 0, 40);
    paragraphStyle(x, "Footer", "footer", 16, false, -1, 0, 0);
    x.End();
    return x.Finish();
}

QByteArray numbering()
{
    static const QStringList bullets{QStringLiteral("•"), QStringLiteral("◦"), QStringLiteral("▪")};
    TXml x;
    x.Start("w:numbering");
    x.Attr("xmlns:w", NsW);
    x.Start("w:abstractNum");
    x.Attr("w:abstractNumId", 0);
    x.Val("w:multiLevelType", QStringLiteral("hybridMultilevel"));
    for (int level = 0; level < 9; ++level) {
        x.Start("w:lvl");
        x.Attr("w:ilvl", level);
        x.Val("w:start", QStringLiteral("1"));
        x.Val("w:numFmt", QStringLiteral("bullet"));
        x.Val("w:lvlText", bullets[level % bullets.size()]);
        x.Val("w:lvlJc", QStringLiteral("left"));
        x.Start("w:pPr");
        x.Val("w:ind");
        x.Attr("w:left", 360 * (level + 1));
        x.Attr("w:hanging", 360);
        x.End();
        x.End();
    }
    x.End();
    x.Start("w:num");
    x.Attr("w:numId", 1);
    x.Val("w:abstractNumId", QStringLiteral("0"));
    x.End();
    x.End();
    return x.Finish();
}

void field(TXml& x, const char* instruction, const char* shown)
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

QByteArray footer()
{
    TXml x;
    x.Start("w:ftr");
    x.Attr("xmlns:w", NsW);
    x.Start("w:p");
    x.Start("w:pPr");
    x.Val("w:pStyle", QStringLiteral("Footer"));
    x.Val("w:jc", QStringLiteral("center"));
    x.End();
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

} // namespace

QByteArray Write(const TExportDocument& doc, const QDateTime& created)
{
    TPackagePictures pictures;
    TBody body(pictures);
    const QByteArray document = body.Document(doc);

    TZipPackage package(created);
    package.Add(QStringLiteral("[Content_Types].xml"), contentTypes());
    package.Add(QStringLiteral("_rels/.rels"), packageRelationships());
    package.Add(QStringLiteral("word/document.xml"), document);
    package.Add(QStringLiteral("word/_rels/document.xml.rels"), documentRelationships(pictures));
    package.Add(QStringLiteral("word/styles.xml"), styles());
    package.Add(QStringLiteral("word/numbering.xml"), numbering());
    package.Add(QStringLiteral("word/footer1.xml"), footer());
    package.Add(QStringLiteral("docProps/core.xml"), coreProperties(doc, created));
    // Pictures are JPEG already: storing them saves the time of compressing them again.
    for (const TPackagePicture& picture : pictures.All())
        package.Add(picture.Part, picture.Bytes, false);
    return package.Bytes();
}

} // namespace DocxWriter
