/*
 * Turns a TExportDocument into the bytes of a .docx file. TBody writes the main part: body handles
 * the document's own blocks, and a table goes through table, tableCell and blocks, which calls
 * paragraph or table again for nested content. All of them append to one XML writer, so the order
 * of calls is the order in the file and every Start needs its End. Pictures are registered while
 * the text is written, and for that reason Write finishes the document before it asks DocxParts
 * for the relationships. The children of the property elements follow the order of the schema.
 */
#include "export/DocxWriter.h"

#include "export/DocxParts.h"
#include "export/PackagePictures.h"
#include "export/PackageXml.h"
#include "export/ZipPackage.h"

#include <numeric>

using DocxParts::Val;
using ExportText::XmlSafe;

namespace DocxWriter {

namespace {

// For the attributes r:id and r:embed, which point to entries of DocumentRelationships.
const QString NsR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// A4 with margins of 2 cm, in twentieths of a point.
constexpr int PageWidth = 11906;
constexpr int PageHeight = 16838;
constexpr int Margin = 1134;
// 11906 - 2 * 1134 = 9638, or 17 cm. Landscape takes the page height as its width: 16838 - 2268 =
// 14570.
constexpr int TextWidth = PageWidth - 2 * Margin;
constexpr int LandscapeTextWidth = PageHeight - 2 * Margin;
// In twentieths of a point as well, about 1 mm on the left and right of a cell.
constexpr int CellMargin = 57;
// Centimetres in the English Metric Units of DrawingML.
constexpr double EmuPerCm = 360000.0;

// Colours are six hex digits without a leading "#".
const char* const Shading = "F2F2F2";
const char* const BorderColour = "808080";

// QXmlStreamWriter with the few shapes WordprocessingML needs.
QString alignment(TAlign align)
{
    // An empty result means left, the default, and paragraph then writes no alignment.
    // WordprocessingML calls justified text "both".
    switch (align) {
    case TAlign::Center:
        return QStringLiteral("center");
    case TAlign::Right:
        return QStringLiteral("right");
    case TAlign::Justify:
        return QStringLiteral("both");
    case TAlign::Left:
        break;
    }
    return QString();
}

// The ids are those defined in DocxParts::Styles. Normal gives an empty text because it is the
// default style and need not be named.
QString styleId(TParaStyle style)
{
    switch (style) {
    case TParaStyle::Heading1:
        return QStringLiteral("Heading1");
    case TParaStyle::Heading2:
        return QStringLiteral("Heading2");
    case TParaStyle::Small:
        return QStringLiteral("Small");
    case TParaStyle::ListItem:
        return QStringLiteral("ListParagraph");
    case TParaStyle::Normal:
        break;
    }
    return QString();
}

// Serves for one document: the XML writer, the orientation and the drawing count carry on from
// call to call and are not reset.
class TBody
{
public:
    explicit TBody(TPackagePictures& pictures)
        : FPictures(pictures)
    {
    }

    QByteArray Document(const TExportDocument& doc)
    {
        FXml.Declaration(true);
        FXml.Start("w:document");
        FXml.Attr("xmlns:w", DocxParts::NsW);
        FXml.Attr("xmlns:r", NsR);
        FXml.Attr("xmlns:wp", QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"));
        FXml.Attr("xmlns:a", QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main"));
        FXml.Attr("xmlns:pic", QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture"));
        FXml.Start("w:body");
        body(doc.Body);
        // The last section's properties stand at the end of the body; those of earlier sections
        // were written by body() where they ended. FLandscape holds the last section's orientation
        // by now.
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
        // A page break is merely remembered here and takes effect at the next paragraph or table.
        // Several breaks in a row therefore count as one, with the orientation of the last, and a
        // break at the very end adds no empty page.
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
            // A break before the first content sets the orientation of the first section and
            // writes nothing, so the document does not begin with a blank page.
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
                // Changed only after sectionProperties has described the section that ends. For
                // portrait text, a landscape break and a table, the portrait properties come
                // first, then the table at 14570 wide, and Document closes with the landscape
                // ones.
                FLandscape = landscape;
            } else {
                breakBefore = pending;
            }
            pending = false;
            started = true;
            if (block.Kind == TBlock::TKind::Paragraph) {
                paragraph(block.Paragraph, breakBefore);
            } else {
                // A table has no property for a page break, so an empty paragraph before it
                // carries the break.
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
        // Landscape needs width and height exchanged; the w:orient attribute alone does not turn
        // the page.
        FXml.Attr("w:w", FLandscape ? PageHeight : PageWidth);
        FXml.Attr("w:h", FLandscape ? PageWidth : PageHeight);
        if (FLandscape)
            FXml.Attr("w:orient", QStringLiteral("landscape"));
        FXml.Empty("w:pgMar");
        for (const char* side : {"w:top", "w:right", "w:bottom", "w:left"})
            FXml.Attr(side, Margin);
        // Header and footer are 1 cm from the page edge, within the margin of 2 cm.
        FXml.Attr("w:header", 567);
        FXml.Attr("w:footer", 567);
        FXml.Attr("w:gutter", 0);
        FXml.End();
    }

    // The blocks of a table cell.
    void blocks(const QVector<TBlock>& list, int width)
    {
        // Page breaks within a cell are passed over. `width` matters to nested tables alone;
        // paragraphs fill the cell by themselves.
        for (const TBlock& block : list) {
            if (block.Kind == TBlock::TKind::Paragraph)
                paragraph(block.Paragraph, false);
            else if (block.Kind == TBlock::TKind::Table)
                table(*block.Table, width);
        }
    }

    // All properties go into w:pPr, which must come before the content. A picture is written ahead
    // of the paragraph's text.
    void paragraph(const TParagraph& p, bool breakBefore)
    {
        FXml.Start("w:p");
        FXml.Start("w:pPr");
        const QString style = styleId(p.Style);
        if (!style.isEmpty())
            Val(FXml, "w:pStyle", style);
        if (p.KeepWithNext)
            Val(FXml, "w:keepNext");
        if (breakBefore)
            Val(FXml, "w:pageBreakBefore");
        if (p.Style == TParaStyle::ListItem) {
            FXml.Start("w:numPr");
            // DocxParts::Numbering defines the levels 0 to 8, so a deeper list stays at 8 and a
            // negative level becomes 0.
            Val(FXml, "w:ilvl", QString::number(qBound(0, p.ListLevel, 8)));
            Val(FXml, "w:numId", QStringLiteral("1"));
            FXml.End();
        }
        if (!p.Tabs.isEmpty()) {
            FXml.Start("w:tabs");
            for (const TTabStop& tab : p.Tabs) {
                // Val leaves the element open for the leader and the position. The position is
                // written unchanged and must already be in twentieths of a point.
                Val(FXml, "w:tab", QStringLiteral("left"));
                if (tab.Dotted)
                    FXml.Attr("w:leader", QStringLiteral("dot"));
                FXml.Attr("w:pos", tab.Position);
            }
            FXml.End();
        }
        const QString jc = alignment(p.Align);
        if (!jc.isEmpty())
            Val(FXml, "w:jc", jc);
        FXml.End();
        if (!p.Image.isEmpty())
            picture(p);
        for (const TRun& r : p.Runs)
            run(r);
        FXml.End();
    }

    void run(const TRun& r)
    {
        // Tested after the cleaning, so a run with nothing left to show leaves no empty element.
        const QString text = XmlSafe(r.Text);
        if (text.isEmpty())
            return;
        FXml.Start("w:r");
        if (r.Bold || r.Italic || r.Underline || r.Superscript || r.Size > 0 || r.Color.isValid()) {
            FXml.Start("w:rPr");
            if (r.Bold)
                Val(FXml, "w:b");
            if (r.Italic)
                Val(FXml, "w:i");
            // QColor::name() gives "#ff0000"; the file needs "FF0000".
            if (r.Color.isValid())
                Val(FXml, "w:color", r.Color.name().mid(1).toUpper());
            // Points become half points: 10.5 is written as 21. The limits correspond to 1 pt and
            // 1638 pt, and a size of 0 leaves the size to the style.
            if (r.Size > 0)
                Val(FXml, "w:sz", QString::number(qBound(2, qRound(r.Size * 2), 3276)));
            if (r.Underline)
                Val(FXml, "w:u", QStringLiteral("single"));
            if (r.Superscript)
                Val(FXml, "w:vertAlign", QStringLiteral("superscript"));
            FXml.End();
        }
        // Line feeds and tabs are elements of their own, so the text is cut at them. For "a\tb"
        // the loop writes "a" and a tab at i = 1, then "b" at i = 3.
        int from = 0;
        // Runs one step past the last character so that the remaining piece is written too.
        for (int i = 0; i <= text.size(); ++i) {
            const bool end = i == text.size();
            if (!end && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\t'))
                continue;
            // Two separators in a row have nothing between them and get no empty text element.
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
        // Registers the picture under a numbered part name; that entry later yields its
        // relationship and its file in the package. Without a result the paragraph stays, but has
        // no drawing.
        const TPackagePicture* image = FPictures.Add(p.Image, QStringLiteral("word/media/image%1.jpeg"));
        if (!image)
            return;
        // The size in the document is in centimetres: a width of 16 cm becomes 5760000. The same
        // values are needed twice, for the space in the line and for the shape itself.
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
        // Must be spelled as in DocxParts::DocumentRelationships, or the picture is not found.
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
        // From here on the open elements close from the inside out: pic:pic, a:graphicData,
        // a:graphic, wp:inline, w:drawing and w:r.
        FXml.End();
        FXml.End();
        FXml.End();
        FXml.End();
        FXml.End();
        FXml.End();
    }

    // "nil" draws no line and needs no further attributes. The width is in eighths of a point, so
    // 4 is half a point.
    void border(const char* side, bool on)
    {
        Val(FXml, side, on ? QStringLiteral("single") : QStringLiteral("nil"));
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
        Val(FXml, "w:tblW");
        // The sum of the columns instead of `width`, because rounding down can make them a little
        // narrower together.
        FXml.Attr("w:w", std::accumulate(columns.begin(), columns.end(), 0));
        FXml.Attr("w:type", QStringLiteral("dxa"));
        FXml.Start("w:tblBorders");
        for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"})
            border(side, t.Borders);
        FXml.End();
        // With a fixed layout Word keeps the given widths and does not fit the columns to their
        // content.
        Val(FXml, "w:tblLayout", QStringLiteral("fixed"));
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
            // Rows marked this way are repeated at the top of every page the table reaches.
            if (r < t.HeaderRows) {
                FXml.Start("w:trPr");
                Val(FXml, "w:tblHeader");
                FXml.End();
            }
            int column = 0;
            for (const TCell& cell : t.Rows[r]) {
                // A span is cut to the columns that are left: in a table of three, a cell at
                // column 2 with ColSpan 5 gets 1. It is at least 1, so surplus cells are still
                // written, with width 0. Covered cells count here too and must be present in the
                // row for the following ones to land in the right column.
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

    // `span` and `width` are the values already limited by table(), so cell.ColSpan is not used
    // again here.
    void tableCell(const TCell& cell, int span, int width)
    {
        FXml.Start("w:tc");
        FXml.Start("w:tcPr");
        FXml.Empty("w:tcW");
        FXml.Attr("w:w", width);
        FXml.Attr("w:type", QStringLiteral("dxa"));
        if (span > 1)
            Val(FXml, "w:gridSpan", QString::number(span));
        // A vertical merge begins with "restart" in its top cell; the covered cells below carry
        // the element without a value, which continues it.
        if (cell.Covered)
            Val(FXml, "w:vMerge");
        else if (cell.RowSpan > 1)
            Val(FXml, "w:vMerge", QStringLiteral("restart"));
        if (cell.Shaded) {
            Val(FXml, "w:shd", QStringLiteral("clear"));
            FXml.Attr("w:color", QStringLiteral("auto"));
            FXml.Attr("w:fill", QString::fromLatin1(Shading));
        }
        FXml.End();
        // Blocks of a covered cell are not written. Nested tables get the width between the two
        // cell margins.
        if (!cell.Covered)
            blocks(cell.Blocks, width - 2 * CellMargin);
        // A cell ends with a paragraph.
        if (cell.Covered || cell.Blocks.isEmpty() || cell.Blocks.last().Kind != TBlock::TKind::Paragraph)
            paragraph(TParagraph(), false);
        FXml.End();
    }

    // Treats the stored widths as shares of `width`. Shares of 1 and 3 in 9638 give 2409 and 7228,
    // rounded down. No widths at all mean a single column over the full width.
    static QVector<int> columnWidths(const TTable& t, int width)
    {
        QVector<int> widths = t.Widths;
        if (widths.isEmpty())
            widths << 1;
        const int total = std::accumulate(widths.begin(), widths.end(), 0);
        QVector<int> columns;
        // The product is formed in 64 bits so that large shares cannot overflow. Shares that are
        // all 0 would divide by zero without the lower limit of 1, and every column keeps a width
        // of at least 1.
        for (int w : widths)
            columns << qMax(1, int(qint64(width) * qMax(w, 0) / qMax(total, 1)));
        return columns;
    }

    // Belongs to Write, which needs the collected pictures after the text is done; it has to
    // outlive this object.
    TPackagePictures& FPictures;
    TPackageXml FXml;
    // The orientation of the section being written; it decides the page size and the width of
    // top-level tables.
    bool FLandscape = false;
    // Counts drawings, not pictures, and is raised before use, so the first id is 1.
    int FDrawings = 0;
};

} // namespace

QByteArray Write(const TExportDocument& doc, const QDateTime& created)
{
    TPackagePictures pictures;
    TBody body(pictures);
    // Has to come before DocumentRelationships and the picture loop below, since both read what
    // this call puts into `pictures`.
    const QByteArray document = body.Document(doc);
    using namespace DocxParts;

    // The names given to the package must agree with ContentTypes and the relationships: a new
    // part needs an entry in both, or Word cannot find it or rejects the file.
    TZipPackage package(created);
    package.Add(QStringLiteral("[Content_Types].xml"), ContentTypes());
    package.Add(QStringLiteral("_rels/.rels"), PackageRelationships());
    package.Add(QStringLiteral("word/document.xml"), document);
    package.Add(QStringLiteral("word/_rels/document.xml.rels"), DocumentRelationships(pictures));
    package.Add(QStringLiteral("word/styles.xml"), Styles());
    package.Add(QStringLiteral("word/numbering.xml"), Numbering());
    package.Add(QStringLiteral("word/footer1.xml"), Footer());
    package.Add(QStringLiteral("docProps/core.xml"), CoreProperties(doc, created));
    // Pictures are JPEG already: storing them saves the time of compressing them again.
    for (const TPackagePicture& picture : pictures.All())
        package.Add(picture.Part, picture.Bytes, false);
    return package.Bytes();
}

} // namespace DocxWriter
