#include "export/OdtWriter.h"

#include "export/PackagePictures.h"
#include "export/ZipPackage.h"

#include <QMap>
#include <QXmlStreamWriter>

#include <numeric>

using ExportText::XmlSafe;

namespace OdtWriter {

namespace {

const QString MimeType = QStringLiteral("application/vnd.oasis.opendocument.text");

// The width of the text on an A4 page with margins of 2 cm, and the padding of a cell.
constexpr double TextWidth = 17.0;
constexpr double LandscapeTextWidth = 25.7;
constexpr double CellPadding = 0.1;
constexpr double TwipsPerCm = 567.0;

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

QString cm(double value)
{
    return QString::number(value, 'f', 3) + QStringLiteral("cm");
}

class TXml
{
public:
    TXml()
        : FWriter(&FBytes)
    {
    }
    void Document() { FWriter.writeStartDocument(QStringLiteral("1.0")); }
    // The root element with every namespace the parts use.
    void Root(const char* name)
    {
        Start(name);
        for (const auto& ns : Namespaces)
            Attr(ns[0], QString::fromLatin1(ns[1]));
        Attr("office:version", QStringLiteral("1.2"));
    }
    void Start(const char* name) { FWriter.writeStartElement(QLatin1String(name)); }
    void End() { FWriter.writeEndElement(); }
    void Empty(const char* name) { FWriter.writeEmptyElement(QLatin1String(name)); }
    void Attr(const char* name, const QString& value) { FWriter.writeAttribute(QLatin1String(name), value); }
    void Text(const QString& text) { FWriter.writeCharacters(text); }
    QByteArray Finish()
    {
        FWriter.writeEndDocument();
        return FBytes;
    }
    const QByteArray& Bytes() const { return FBytes; }

private:
    QByteArray FBytes;
    QXmlStreamWriter FWriter;
};

QString styleName(TParaStyle style)
{
    switch (style) {
    case TParaStyle::Heading1: return QStringLiteral("Heading_20_1");
    case TParaStyle::Heading2: return QStringLiteral("Heading_20_2");
    case TParaStyle::Small: return QStringLiteral("Small");
    case TParaStyle::ListItem: return QStringLiteral("List_20_Paragraph");
    case TParaStyle::Normal: break;
    }
    return QStringLiteral("Standard");
}

QString alignment(TAlign align)
{
    switch (align) {
    case TAlign::Center: return QStringLiteral("center");
    case TAlign::Right: return QStringLiteral("end");
    case TAlign::Justify: return QStringLiteral("justify");
    case TAlign::Left: break;
    }
    return QString();
}

// What begins a paragraph or table of the document: a new page, or a new page of the other
// orientation (a change of the master page).
enum class TBreak { None, Page, Portrait, Landscape };

QString masterPage(TBreak pageBreak)
{
    return pageBreak == TBreak::Landscape ? QStringLiteral("Landscape") : QStringLiteral("Standard");
}

// The automatic styles of content.xml, one per combination the body asks for.
class TAutomaticStyles
{
public:
    QString Paragraph(const TParagraph& p, TBreak pageBreak)
    {
        const QString align = alignment(p.Align);
        if (align.isEmpty() && pageBreak == TBreak::None && !p.KeepWithNext && p.Tabs.isEmpty())
            return styleName(p.Style);
        QString key = styleName(p.Style) + QLatin1Char('|') + align + QLatin1Char('|') + QString::number(int(pageBreak))
                      + QString::number(p.KeepWithNext);
        for (const TTabStop& tab : p.Tabs)
            key += QLatin1Char('|') + QString::number(tab.Position) + QString::number(tab.Dotted);
        return named(FParagraphs, key, QStringLiteral("P"), [&](const QString& name) {
            style(name, "paragraph");
            FXml.Attr("style:parent-style-name", styleName(p.Style));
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
                    FXml.Attr("style:position", cm(tab.Position / TwipsPerCm));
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
            if (r.Size > 0)
                FXml.Attr("fo:font-size", QString::number(qBound(1.0, r.Size, 1638.0)) + QStringLiteral("pt"));
            if (r.Color.isValid())
                FXml.Attr("fo:color", r.Color.name());
            FXml.End();
        });
    }

    QString Table(double width, TBreak pageBreak)
    {
        const QString key = cm(width) + QString::number(int(pageBreak));
        return named(FTables, key, QStringLiteral("Tab"), [&](const QString& name) {
            style(name, "table");
            if (pageBreak == TBreak::Portrait || pageBreak == TBreak::Landscape)
                FXml.Attr("style:master-page-name", masterPage(pageBreak));
            FXml.Empty("style:table-properties");
            FXml.Attr("style:width", cm(width));
            FXml.Attr("table:align", QStringLiteral("left"));
            FXml.Attr("table:border-model", QStringLiteral("collapsing"));
            if (pageBreak == TBreak::Page)
                FXml.Attr("fo:break-before", QStringLiteral("page"));
            FXml.End();
        });
    }

    QString Column(double width)
    {
        return named(FColumns, cm(width), QStringLiteral("Col"), [&](const QString& name) {
            style(name, "table-column");
            FXml.Empty("style:table-column-properties");
            FXml.Attr("style:column-width", cm(width));
            FXml.End();
        });
    }

    QString Cell(bool borders, bool shaded)
    {
        const QString key = QString::number(borders) + QString::number(shaded);
        return named(FCells, key, QStringLiteral("Cell"), [&](const QString& name) {
            style(name, "table-cell");
            FXml.Empty("style:table-cell-properties");
            FXml.Attr("fo:padding", cm(CellPadding));
            FXml.Attr("fo:border", borders ? QStringLiteral("0.5pt solid #808080") : QStringLiteral("none"));
            if (shaded)
                FXml.Attr("fo:background-color", QStringLiteral("#f2f2f2"));
            FXml.End();
        });
    }

    QByteArray Xml() const { return FXml.Bytes(); }

private:
    void style(const QString& name, const char* family)
    {
        FXml.Start("style:style");
        FXml.Attr("style:name", name);
        FXml.Attr("style:family", QString::fromLatin1(family));
    }

    template <typename Write>
    QString named(QMap<QString, QString>& names, const QString& key, const QString& prefix, Write write)
    {
        const auto found = names.constFind(key);
        if (found != names.constEnd())
            return *found;
        const QString name = prefix + QString::number(names.size() + 1);
        names.insert(key, name);
        write(name);
        return name;
    }

    TXml FXml;
    QMap<QString, QString> FParagraphs;
    QMap<QString, QString> FTexts;
    QMap<QString, QString> FTables;
    QMap<QString, QString> FColumns;
    QMap<QString, QString> FCells;
};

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
        TXml head;
        head.Document();
        head.Root("office:document-content");
        head.Start("office:automatic-styles");
        // Written as text below: the styles are known only once the body is.
        head.Text(QString());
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
                table(*block.Table, top ? (FLandscape ? LandscapeTextWidth : TextWidth) : width, pageBreak);
                continue;
            }
            const TParagraph& p = block.Paragraph;
            if (p.Style == TParaStyle::ListItem) {
                const int level = qBound(0, p.ListLevel, 9) + 1;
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
        leaveLists();
    }

    void paragraph(const TParagraph& p, TBreak pageBreak)
    {
        const bool heading = p.Style == TParaStyle::Heading1 || p.Style == TParaStyle::Heading2;
        FXml.Start(heading ? "text:h" : "text:p");
        FXml.Attr("text:style-name", FStyles.Paragraph(p, pageBreak));
        if (heading)
            FXml.Attr("text:outline-level", p.Style == TParaStyle::Heading1 ? QStringLiteral("1") : QStringLiteral("2"));
        if (!p.Image.isEmpty())
            picture(p);
        bool afterSpace = true;
        for (const TRun& r : p.Runs) {
            const QString text = XmlSafe(r.Text);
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
        const TPackagePicture* image = FPictures.Add(p.Image, QStringLiteral("Pictures/image%1.jpg"));
        if (!image)
            return;
        FXml.Start("draw:frame");
        FXml.Attr("draw:name", QStringLiteral("Risikomatrix ") + QString::number(image->Number));
        FXml.Attr("text:anchor-type", QStringLiteral("as-char"));
        FXml.Attr("svg:width", cm(p.ImageSize.width()));
        FXml.Attr("svg:height", cm(p.ImageSize.height()));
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
            if (r == 0 && t.HeaderRows > 0)
                FXml.Start("table:table-header-rows");
            FXml.Start("table:table-row");
            int column = 0;
            for (const TCell& cell : t.Rows[r]) {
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
        blocks(cell.Blocks, qMax(0.5, width - 2 * CellPadding), false);
        if (cell.Blocks.isEmpty())
            paragraph(TParagraph(), TBreak::None);
        FXml.End();
        for (int i = 1; i < span; ++i)
            FXml.Empty("table:covered-table-cell");
    }

    TPackagePictures& FPictures;
    TAutomaticStyles FStyles;
    TXml FXml;
    int FTableCount = 0;
    bool FStarted = false;
    bool FLandscape = false;
};

void paragraphStyle(TXml& x, const char* name, const char* display, double points, bool bold, int outline,
                    const char* cls = "text")
{
    x.Start("style:style");
    x.Attr("style:name", QString::fromLatin1(name));
    x.Attr("style:display-name", QString::fromLatin1(display));
    x.Attr("style:family", QStringLiteral("paragraph"));
    if (qstrcmp(name, "Standard") != 0) {
        x.Attr("style:parent-style-name", QStringLiteral("Standard"));
        x.Attr("style:next-style-name", QStringLiteral("Standard"));
    }
    if (outline > 0)
        x.Attr("style:default-outline-level", QString::number(outline));
    x.Attr("style:class", QString::fromLatin1(cls));
    x.Empty("style:paragraph-properties");
    x.Attr("fo:margin-top", cm(outline > 0 ? 0.42 : 0.0));
    x.Attr("fo:margin-bottom", cm(outline > 0 ? 0.21 : 0.1));
    if (outline > 0)
        x.Attr("fo:keep-with-next", QStringLiteral("always"));
    x.Empty("style:text-properties");
    x.Attr("style:font-name", QStringLiteral("Arial"));
    x.Attr("fo:font-size", QString::number(points) + QStringLiteral("pt"));
    if (bold) {
        for (const char* attribute : {"fo:font-weight", "style:font-weight-asian", "style:font-weight-complex"})
            x.Attr(attribute, QStringLiteral("bold"));
    }
    x.End();
}

void pageLayout(TXml& x, const char* name, bool landscape)
{
    x.Start("style:page-layout");
    x.Attr("style:name", QString::fromLatin1(name));
    x.Empty("style:page-layout-properties");
    x.Attr("fo:page-width", landscape ? QStringLiteral("29.7cm") : QStringLiteral("21cm"));
    x.Attr("fo:page-height", landscape ? QStringLiteral("21cm") : QStringLiteral("29.7cm"));
    x.Attr("style:print-orientation", landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    x.Attr("fo:margin-top", QStringLiteral("2cm"));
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
void masterPage(TXml& x, const char* name, const char* layout)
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

QByteArray styles()
{
    TXml x;
    x.Document();
    x.Root("office:document-styles");
    x.Start("office:font-face-decls");
    x.Empty("style:font-face");
    x.Attr("style:name", QStringLiteral("Arial"));
    x.Attr("svg:font-family", QStringLiteral("Arial"));
    x.Attr("style:font-family-generic", QStringLiteral("swiss"));
    x.End();
    x.Start("office:styles");
    paragraphStyle(x, "Standard", "Standard", 10, false, 0);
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
        x.Attr("text:bullet-char", bullets[(level - 1) % bullets.size()]);
        x.Start("style:list-level-properties");
        x.Attr("text:list-level-position-and-space-mode", QStringLiteral("label-alignment"));
        x.Empty("style:list-level-label-alignment");
        x.Attr("text:label-followed-by", QStringLiteral("listtab"));
        x.Attr("text:list-tab-stop-position", cm(0.635 * level));
        x.Attr("fo:text-indent", cm(-0.635));
        x.Attr("fo:margin-left", cm(0.635 * level));
        x.End();
        x.End();
    }
    x.End();
    x.End();

    x.Start("office:automatic-styles");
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

QByteArray meta(const TExportDocument& doc, const QDateTime& created)
{
    const QString stamp = created.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    TXml x;
    x.Document();
    x.Root("office:document-meta");
    x.Start("office:meta");
    const auto element = [&x](const char* name, const QString& text) {
        x.Start(name);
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

QByteArray manifest(const TPackagePictures& pictures)
{
    TXml x;
    x.Document();
    x.Start("manifest:manifest");
    x.Attr("xmlns:manifest", QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"));
    x.Attr("manifest:version", QStringLiteral("1.2"));
    const auto entry = [&x](const QString& path, const QString& type) {
        x.Empty("manifest:file-entry");
        x.Attr("manifest:full-path", path);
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

} // namespace

QByteArray Write(const TExportDocument& doc, const QDateTime& created)
{
    TPackagePictures pictures;
    TBody body(pictures);
    const QByteArray content = body.Content(doc);

    TZipPackage package(created);
    // The type first and uncompressed, so that it can be read at a fixed place.
    package.Add(QStringLiteral("mimetype"), MimeType.toLatin1(), false);
    package.Add(QStringLiteral("content.xml"), content);
    package.Add(QStringLiteral("styles.xml"), styles());
    package.Add(QStringLiteral("meta.xml"), meta(doc, created));
    for (const TPackagePicture& picture : pictures.All())
        package.Add(picture.Part, picture.Bytes, false);
    package.Add(QStringLiteral("META-INF/manifest.xml"), manifest(pictures));
    return package.Bytes();
}

} // namespace OdtWriter
