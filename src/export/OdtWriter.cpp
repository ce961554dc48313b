/*
 * Turns an export document into the bytes of an OpenDocument text package. Write() has TBody walk
 * the blocks into one XML buffer, while TAutomaticStyles, with a buffer of its own, hands out a
 * style name for each combination of formatting met on the way. Content() then joins both, styles
 * before body, as ODF orders them. Pictures are gathered in the same walk, so they can be stored
 * only after it. The XML writer closes elements without naming them, so each Start() needs its
 * End() in exact nesting.
 */
#include "export/OdtWriter.h"

#include "export/OdtParts.h"
#include "export/PackagePictures.h"
#include "export/PackageXml.h"
#include "export/ZipPackage.h"

#include <QMap>

#include <numeric>

using ExportText::XmlSafe;

namespace OdtWriter {

namespace {

// The width of the text on an A4 page with margins of 2 cm, and the padding of a cell.
constexpr double TextWidth = 17.0;
// A4 is 21 by 29.7 cm, so 2 cm on both sides leave 21 - 4 = 17 upright and 29.7 - 4 = 25.7 in
// landscape.
constexpr double LandscapeTextWidth = 25.7;
constexpr double CellPadding = 0.1;
// Tab positions come in twips, 1440 to the inch; 1440 / 2.54 is 566.9, rounded to 567, so a tab at
// 1134 lands at 2 cm.
constexpr double TwipsPerCm = 567.0;

// ODF encodes a blank in a style's internal name as _20_, so Heading_20_1 stands for "Heading 1".
// The names refer to styles of styles.xml and must match them. Normal leaves the switch and takes
// Standard.
QString styleName(TParaStyle style)
{
    switch (style) {
    case TParaStyle::Heading1:
        return QStringLiteral("Heading_20_1");
    case TParaStyle::Heading2:
        return QStringLiteral("Heading_20_2");
    case TParaStyle::Small:
        return QStringLiteral("Small");
    case TParaStyle::ListItem:
        return QStringLiteral("List_20_Paragraph");
    case TParaStyle::Normal:
        break;
    }
    return QStringLiteral("Standard");
}

// Empty for left, which Paragraph() takes as a sign that no attribute is needed. ODF counts "end"
// in reading direction, the right edge for text running left to right.
QString alignment(TAlign align)
{
    switch (align) {
    case TAlign::Center:
        return QStringLiteral("center");
    case TAlign::Right:
        return QStringLiteral("end");
    case TAlign::Justify:
        return QStringLiteral("justify");
    case TAlign::Left:
        break;
    }
    return QString();
}

// What begins a paragraph or table of the document: a new page, or a new page of the other
// orientation (a change of the master page).
enum class TBreak { None, Page, Portrait, Landscape };

// Standard is a master page here, not the paragraph style of the same name. Callers ask for
// Portrait and Landscape only; a plain Page break would come out as Standard and turn a landscape
// page upright.
QString masterPage(TBreak pageBreak)
{
    return pageBreak == TBreak::Landscape ? QStringLiteral("Landscape") : QStringLiteral("Standard");
}

// The automatic styles of content.xml, one per combination the body asks for.
class TAutomaticStyles
{
public:
    // The shared style itself when the paragraph asks for nothing more, otherwise an automatic
    // style derived from it. A break belongs to the style because ODF hangs it on the paragraph or
    // table that begins the new page.
    QString Paragraph(const TParagraph& p, TBreak pageBreak)
    {
        const QString align = alignment(p.Align);
        if (align.isEmpty() && pageBreak == TBreak::None && !p.KeepWithNext && p.Tabs.isEmpty())
            return styleName(p.Style);
        // Whatever the lambda below writes must show in the key, or two different paragraphs would
        // share one style. A right-aligned Normal paragraph gives "Standard|end|00"; a dotted tab
        // at 567 adds "|5671".
        QString key = styleName(p.Style) + QLatin1Char('|') + align + QLatin1Char('|') + QString::number(int(pageBreak))
                      + QString::number(p.KeepWithNext);
        for (const TTabStop& tab : p.Tabs)
            key += QLatin1Char('|') + QString::number(tab.Position) + QString::number(tab.Dotted);
        return named(FParagraphs, key, QStringLiteral("P"), [&](const QString& name) {
            style(name, "paragraph");
            FXml.Attr("style:parent-style-name", styleName(p.Style));
            // Naming a master page already begins a new page, so a change of orientation needs no
            // fo:break-before as well.
            if (pageBreak == TBreak::Portrait || pageBreak == TBreak::Landscape)
                FXml.Attr("style:master-page-name", masterPage(pageBreak));
            FXml.Start("style:paragraph-properties");
            if (!align.isEmpty())
                FXml.Attr("fo:text-align", align);
            if (pageBreak == TBreak::Page)
                FXml.Attr("fo:break-before", QStringLiteral("page"));
            if (p.KeepWithNext)
                FXml.Attr("fo:keep-with-next", QStringLiteral("always"));
            if (!p.Tabs.isEmpty()) {
                FXml.Start("style:tab-stops");
                for (const TTabStop& tab : p.Tabs) {
                    FXml.Empty("style:tab-stop");
                    FXml.Attr("style:position", OdtParts::Cm(tab.Position / TwipsPerCm));
                    if (tab.Dotted) {
                        FXml.Attr("style:leader-style", QStringLiteral("dotted"));
                        FXml.Attr("style:leader-text", QStringLiteral("."));
                    }
                }
                FXml.End();
            }
            FXml.End();
            FXml.End();
        });
    }

    // Empty for a run of the paragraph's own formatting.
    QString Text(const TRun& r)
    {
        if (!r.Bold && !r.Italic && !r.Underline && !r.Superscript && r.Size <= 0 && !r.Color.isValid())
            return QString();
        const QString key = QString::number(r.Bold) + QString::number(r.Italic) + QString::number(r.Underline)
                            + QString::number(r.Superscript) + QLatin1Char('|') + QString::number(r.Size)
                            + QLatin1Char('|') + (r.Color.isValid() ? r.Color.name() : QString());
        return named(FTexts, key, QStringLiteral("T"), [&](const QString& name) {
            style(name, "text");
            FXml.Empty("style:text-properties");
            if (r.Bold) {
                // ODF keeps the weight apart for Western, Asian and complex scripts; all three are
                // set so that bold holds whatever script the text is in.
                for (const char* attribute : {"fo:font-weight", "style:font-weight-asian", "style:font-weight-complex"})
                    FXml.Attr(attribute, QStringLiteral("bold"));
            }
            if (r.Italic) {
                for (const char* attribute : {"fo:font-style", "style:font-style-asian", "style:font-style-complex"})
                    FXml.Attr(attribute, QStringLiteral("italic"));
            }
            if (r.Underline) {
                FXml.Attr("style:text-underline-style", QStringLiteral("solid"));
                FXml.Attr("style:text-underline-width", QStringLiteral("auto"));
                FXml.Attr("style:text-underline-color", QStringLiteral("font-color"));
            }
            if (r.Superscript)
                FXml.Attr("style:text-position", QStringLiteral("super 58%"));
            // Zero or less leaves the paragraph's size. Other sizes are held between 1 and 1638:
            // 0.5 becomes 1pt, 2000 becomes 1638pt, 10.5 stays.
            if (r.Size > 0)
                FXml.Attr("fo:font-size", QString::number(qBound(1.0, r.Size, 1638.0)) + QStringLiteral("pt"));
            if (r.Color.isValid())
                FXml.Attr("fo:color", r.Color.name());
            FXml.End();
        });
    }

    QString Table(double width, TBreak pageBreak)
    {
        const QString key = OdtParts::Cm(width) + QString::number(int(pageBreak));
        return named(FTables, key, QStringLiteral("Tab"), [&](const QString& name) {
            style(name, "table");
            if (pageBreak == TBreak::Portrait || pageBreak == TBreak::Landscape)
                FXml.Attr("style:master-page-name", masterPage(pageBreak));
            FXml.Empty("style:table-properties");
            FXml.Attr("style:width", OdtParts::Cm(width));
            FXml.Attr("table:align", QStringLiteral("left"));
            FXml.Attr("table:border-model", QStringLiteral("collapsing"));
            if (pageBreak == TBreak::Page)
                FXml.Attr("fo:break-before", QStringLiteral("page"));
            FXml.End();
        });
    }

    QString Column(double width)
    {
        return named(FColumns, OdtParts::Cm(width), QStringLiteral("Col"), [&](const QString& name) {
            style(name, "table-column");
            FXml.Empty("style:table-column-properties");
            FXml.Attr("style:column-width", OdtParts::Cm(width));
            FXml.End();
        });
    }

    QString Cell(bool borders, bool shaded)
    {
        const QString key = QString::number(borders) + QString::number(shaded);
        return named(FCells, key, QStringLiteral("Cell"), [&](const QString& name) {
            style(name, "table-cell");
            FXml.Empty("style:table-cell-properties");
            FXml.Attr("fo:padding", OdtParts::Cm(CellPadding));
            FXml.Attr("fo:border", borders ? QStringLiteral("0.5pt solid #808080") : QStringLiteral("none"));
            if (shaded)
                FXml.Attr("fo:background-color", QStringLiteral("#f2f2f2"));
            FXml.End();
        });
    }

    QByteArray Xml() const { return FXml.Bytes(); }

private:
    // Leaves the style element open: the caller adds further attributes first, then the
    // properties, and closes it with End().
    void style(const QString& name, const char* family)
    {
        FXml.Start("style:style");
        FXml.Attr("style:name", name);
        FXml.Attr("style:family", QString::fromLatin1(family));
    }

    // Calls write only for a key not met before in this family's map, so each definition is
    // written once. Nothing is removed from the maps, so size() + 1 is a fresh number: the first
    // paragraph style is P1, the next new one P2.
    template <typename Write>
    QString named(QMap<QString, QString>& names, const QString& key, const QString& prefix, Write write)
    {
        const auto found = names.constFind(key);
        if (found != names.constEnd())
            return *found;
        QString name = prefix + QString::number(names.size() + 1);
        names.insert(key, name);
        write(name);
        return name;
    }

    TPackageXml FXml;
    QMap<QString, QString> FParagraphs;
    QMap<QString, QString> FTexts;
    QMap<QString, QString> FTables;
    QMap<QString, QString> FColumns;
    QMap<QString, QString> FCells;
};

// One object serves one document, since table numbers, page orientation and styles carry on from
// block to block.
class TBody
{
public:
    explicit TBody(TPackagePictures& pictures)
        : FPictures(pictures)
    {
    }

    QByteArray Content(const TExportDocument& doc)
    {
        blocks(doc.Body, TextWidth);
        TPackageXml head;
        head.Declaration();
        OdtParts::Root(head, "office:document-content");
        head.Start("office:automatic-styles");
        // Written as text below: the styles are known only once the body is.
        head.Text(QString());
        // Text() closes the open start tag even with nothing to write, so raw XML can follow these
        // bytes. The elements head leaves open are closed by the literals below.
        QByteArray content = head.Bytes();
        content += FStyles.Xml();
        content += "</office:automatic-styles><office:body><office:text>";
        content += FXml.Bytes();
        content += "</office:text></office:body></office:document-content>\n";
        return content;
    }

private:
    // Blocks of the document (`top`) or of a table cell; page breaks stand in the document only.
    void blocks(const QVector<TBlock>& list, double width, bool top = true)
    {
        // A page break is not written where it stands; it waits for the next block, which carries
        // it in its style. Several in a row thus make one break with the orientation of the last,
        // and one at the end makes none.
        bool pending = false;
        bool landscape = false;
        int depth = 0; // open lists
        const auto leaveLists = [&] {
            for (; depth > 0; --depth) {
                FXml.End(); // text:list-item
                FXml.End(); // text:list
            }
        };
        for (const TBlock& block : list) {
            if (block.Kind == TBlock::TKind::PageBreak) {
                pending = top;
                landscape = block.Landscape;
                continue;
            }
            TBreak pageBreak = TBreak::None;
            // PageBreak(true), table, PageBreak(false), heading gives the table Landscape and the
            // heading Portrait; a break without a change of orientation gives Page. A break before
            // the very first block names a master page too, so the document starts in the right
            // orientation.
            if (pending && (!FStarted || landscape != FLandscape))
                pageBreak = landscape ? TBreak::Landscape : TBreak::Portrait;
            else if (pending)
                pageBreak = TBreak::Page;
            if (pending)
                FLandscape = landscape;
            pending = false;
            if (top)
                FStarted = true;
            if (block.Kind == TBlock::TKind::Table) {
                leaveLists();
                // At the top the page's orientation sets the width, 17 or 25.7 cm; in a cell it is
                // the room the cell has.
                table(*block.Table, top ? (FLandscape ? LandscapeTextWidth : TextWidth) : width, pageBreak);
                continue;
            }
            const TParagraph& p = block.Paragraph;
            if (p.Style == TParaStyle::ListItem) {
                const int level = qBound(0, p.ListLevel, 9) + 1;
                // An item stays open after its paragraph so that a deeper list can nest in it. For
                // levels 0, 1, 0 the first item opens a list, the second nests another in the open
                // item, and the third closes the nested list, then the first item, and starts a
                // new one.
                for (; depth > level; --depth) {
                    FXml.End();
                    FXml.End();
                }
                if (depth == level) {
                    FXml.End();
                    FXml.Start("text:list-item");
                }
                for (; depth < level; ++depth) {
                    FXml.Start("text:list");
                    if (depth == 0)
                        FXml.Attr("text:style-name", QStringLiteral("Bullets"));
                    FXml.Start("text:list-item");
                }
            } else {
                leaveLists();
            }
            paragraph(p, pageBreak);
        }
        // Must happen before tableCell() ends its cell, as that End() would otherwise close a list
        // item.
        leaveLists();
    }

    void paragraph(const TParagraph& p, TBreak pageBreak)
    {
        const bool heading = p.Style == TParaStyle::Heading1 || p.Style == TParaStyle::Heading2;
        FXml.Start(heading ? "text:h" : "text:p");
        // FStyles writes to its own buffer, so asking for a style while this tag is open does not
        // disturb it. The attributes must come before picture and runs, which close the start tag.
        FXml.Attr("text:style-name", FStyles.Paragraph(p, pageBreak));
        if (heading)
            FXml.Attr("text:outline-level",
                      p.Style == TParaStyle::Heading1 ? QStringLiteral("1") : QStringLiteral("2"));
        if (!p.Image.isEmpty())
            picture(p);
        // Begins true to keep leading blanks and goes on from run to run: a run "a " followed by a
        // run " b" still keeps both blanks.
        bool afterSpace = true;
        for (const TRun& r : p.Runs) {
            const QString text = XmlSafe(r.Text);
            // Skipped before a style is asked for, so an empty run leaves neither a span nor a
            // style behind.
            if (text.isEmpty())
                continue;
            const QString style = FStyles.Text(r);
            if (!style.isEmpty()) {
                FXml.Start("text:span");
                FXml.Attr("text:style-name", style);
            }
            runText(text, afterSpace);
            if (!style.isEmpty())
                FXml.End();
        }
        FXml.End();
    }

    // Blanks after the first of a row, and at the start of a paragraph, would collapse.
    void runText(const QString& text, bool& afterSpace)
    {
        // The first blank is written as it is, each further one as text:s: "a", two blanks and "b"
        // become "a ", one text:s and "b". A line break counts as a blank, a tab does not.
        QString pending;
        const auto flush = [&] {
            if (!pending.isEmpty())
                FXml.Text(pending);
            pending.clear();
        };
        for (const QChar c : text) {
            if (c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
                flush();
                FXml.Empty(c == QLatin1Char('\n') ? "text:line-break" : "text:tab");
                afterSpace = c == QLatin1Char('\n');
            } else if (c == QLatin1Char(' ') && afterSpace) {
                flush();
                FXml.Empty("text:s");
            } else {
                pending += c;
                afterSpace = c == QLatin1Char(' ');
            }
        }
        flush();
    }

    void picture(const TParagraph& p)
    {
        // A file that cannot be used gives null, and the paragraph keeps its text without a frame.
        // The same path yields the same part, so a picture shown twice is stored once.
        const TPackagePicture* image = FPictures.Add(p.Image, QStringLiteral("Pictures/image%1.jpg"));
        if (!image)
            return;
        FXml.Start("draw:frame");
        FXml.Attr("draw:name", QStringLiteral("Risikomatrix ") + QString::number(image->Number));
        FXml.Attr("text:anchor-type", QStringLiteral("as-char"));
        FXml.Attr("svg:width", OdtParts::Cm(p.ImageSize.width()));
        FXml.Attr("svg:height", OdtParts::Cm(p.ImageSize.height()));
        FXml.Attr("draw:z-index", QStringLiteral("0"));
        FXml.Empty("draw:image");
        FXml.Attr("xlink:href", image->Part);
        FXml.Attr("xlink:type", QStringLiteral("simple"));
        FXml.Attr("xlink:show", QStringLiteral("embed"));
        FXml.Attr("xlink:actuate", QStringLiteral("onLoad"));
        FXml.End();
    }

    void table(const TTable& t, double width, TBreak pageBreak)
    {
        // Widths are shares, not lengths: 50 and 50 on 17 cm give two columns of 8.5. No shares
        // make one column of full width, and a sum of zero is raised to 1 to keep the division
        // defined.
        QVector<int> widths = t.Widths;
        if (widths.isEmpty())
            widths << 1;
        const int total = qMax(1, std::accumulate(widths.begin(), widths.end(), 0));
        QVector<double> columns;
        for (int w : widths)
            columns << width * qMax(w, 0) / total;
        FXml.Start("table:table");
        FXml.Attr("table:name", QStringLiteral("Tabelle") + QString::number(++FTableCount));
        FXml.Attr("table:style-name", FStyles.Table(width, pageBreak));
        for (double column : columns) {
            FXml.Empty("table:table-column");
            FXml.Attr("table:style-name", FStyles.Column(column));
        }
        for (int r = 0; r < t.Rows.size(); ++r) {
            // With HeaderRows 1 the group opens before row 0 and closes right after it. When
            // HeaderRows exceeds the number of rows, the loop never closes the group and the End()
            // behind it does.
            if (r == 0 && t.HeaderRows > 0)
                FXml.Start("table:table-header-rows");
            FXml.Start("table:table-row");
            int column = 0;
            for (const TCell& cell : t.Rows[r]) {
                // Cells beyond the last column are dropped, and a span is cut to the columns left:
                // ColSpan 3 in the last column counts as 1, and so does 0.
                if (column >= columns.size())
                    break;
                const int span = qMax(1, qMin(cell.ColSpan, columns.size() - column));
                double cellWidth = 0;
                for (int c = column; c < column + span; ++c)
                    cellWidth += columns[c];
                column += span;
                tableCell(cell, span, cellWidth, t.Borders);
            }
            // Rows with fewer cells than columns are filled up, as ODF wants every row whole.
            for (; column < columns.size(); ++column)
                FXml.Empty("table:covered-table-cell");
            FXml.End();
            if (r + 1 == t.HeaderRows)
                FXml.End();
        }
        if (!t.Rows.isEmpty() && t.HeaderRows > t.Rows.size())
            FXml.End();
        // A table has at least one row.
        if (t.Rows.isEmpty()) {
            FXml.Start("table:table-row");
            for (int c = 0; c < columns.size(); ++c)
                tableCell(TCell(), 1, columns[c], t.Borders);
            FXml.End();
        }
        FXml.End();
    }

    void tableCell(const TCell& cell, int span, double width, bool borders)
    {
        // Places under a row span must come marked as Covered in the rows below; RowSpan adds
        // nothing there by itself.
        if (cell.Covered) {
            for (int i = 0; i < span; ++i)
                FXml.Empty("table:covered-table-cell");
            return;
        }
        FXml.Start("table:table-cell");
        FXml.Attr("table:style-name", FStyles.Cell(borders, cell.Shaded));
        FXml.Attr("office:value-type", QStringLiteral("string"));
        if (span > 1)
            FXml.Attr("table:number-columns-spanned", QString::number(span));
        if (cell.RowSpan > 1)
            FXml.Attr("table:number-rows-spanned", QString::number(cell.RowSpan));
        // The padding on both sides is taken off for nested tables: 8.5 cm leaves 8.3. The floor
        // of 0.5 keeps the width positive in very narrow columns.
        blocks(cell.Blocks, qMax(0.5, width - 2 * CellPadding), false);
        if (cell.Blocks.isEmpty())
            paragraph(TParagraph(), TBreak::None);
        FXml.End();
        // A cell over two columns is followed by one covered cell, so the row keeps one place per
        // column.
        for (int i = 1; i < span; ++i)
            FXml.Empty("table:covered-table-cell");
    }

    TPackagePictures& FPictures;
    TAutomaticStyles FStyles;
    TPackageXml FXml;
    int FTableCount = 0;
    bool FStarted = false;
    bool FLandscape = false;
};

} // namespace

QByteArray Write(const TExportDocument& doc, const QDateTime& created)
{
    TPackagePictures pictures;
    TBody body(pictures);
    // Has to run before All() and Manifest() below, as this walk is what fills pictures.
    const QByteArray content = body.Content(doc);

    TZipPackage package(created);
    // The type first and uncompressed, so that it can be read at a fixed place.
    package.Add(QStringLiteral("mimetype"), OdtParts::MimeType.toLatin1(), false);
    package.Add(QStringLiteral("content.xml"), content);
    package.Add(QStringLiteral("styles.xml"), OdtParts::Styles());
    package.Add(QStringLiteral("meta.xml"), OdtParts::Meta(doc, created));
    // JPEG data is compressed already, so a second pass would cost time and save next to nothing.
    for (const TPackagePicture& picture : pictures.All())
        package.Add(picture.Part, picture.Bytes, false);
    package.Add(QStringLiteral("META-INF/manifest.xml"), OdtParts::Manifest(pictures));
    return package.Bytes();
}

} // namespace OdtWriter
