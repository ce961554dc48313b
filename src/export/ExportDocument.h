#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <memory>

// The record as an editable document, before it becomes a Word or OpenDocument file: headings,
// paragraphs of formatted runs, bulleted lists, tables (also inside table cells), pictures and
// page breaks. The writers decide how each looks in their format.

struct TRun {
    QString Text; // "\n" breaks the line, "\t" is a tab
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Superscript = false;
    double Size = 0; // points; 0: the paragraph's
    QColor Color;    // invalid: the paragraph's
};

enum class TParaStyle {
    Normal,
    Heading1, // one per section, activity sheet and attachment: the document's outline
    Heading2,
    Small,    // footnotes, explanations, the overview's cells
    ListItem, // a bullet at `ListLevel`
};

enum class TAlign { Left, Center, Right, Justify };

// A tab stop in twentieths of a point from the left margin; a dotted one draws its leader.
struct TTabStop {
    int Position = 0;
    bool Dotted = false;
};

struct TParagraph {
    TParaStyle Style = TParaStyle::Normal;
    QVector<TRun> Runs;
    int ListLevel = 0;
    TAlign Align = TAlign::Left;
    QVector<TTabStop> Tabs;
    bool KeepWithNext = false;
    // A picture paragraph: the JPEG file and its size on the page in centimetres.
    QString Image;
    QSizeF ImageSize;
};

struct TTable;

struct TBlock {
    enum class TKind { Paragraph, Table, PageBreak };
    TKind Kind = TKind::Paragraph;
    TParagraph Paragraph;
    std::shared_ptr<TTable> Table;
    // A page break: the pages from here on are in landscape (else portrait). Page breaks that
    // follow each other make one, the last one's orientation; one before any content only sets
    // the orientation of the first page.
    bool Landscape = false;
};

// A row lists its cells from the left; a cell spanning columns stands once. The first cell of a
// vertical span spans `RowSpan` rows; each row below it holds a Covered placeholder (with the
// same ColSpan) in its place.
struct TCell {
    QVector<TBlock> Blocks;
    int ColSpan = 1;
    int RowSpan = 1;
    bool Covered = false;
    bool Shaded = false;
};

struct TTable {
    // Relative widths of the columns; the table takes the whole width it is given.
    QVector<int> Widths;
    QVector<QVector<TCell>> Rows;
    int HeaderRows = 0; // repeated at the top of every page the table runs over
    bool Borders = true;
};

struct TExportDocument {
    QString Title;
    QString Author;
    QVector<TBlock> Body;
};

namespace ExportText {

// Runs of a fixed text whose only markup is "<b>" ... "</b>", on the formatting of `base`.
QVector<TRun> Runs(const QString& marked, const TRun& base = TRun());

TBlock Paragraph(const QVector<TRun>& runs, TParaStyle style = TParaStyle::Normal);
// A paragraph of one run of plain text (line breaks kept).
TBlock Plain(const QString& text, TParaStyle style = TParaStyle::Normal);
TBlock Bold(const QString& text);
// A paragraph of a fixed text with "<b>" markup.
TBlock Marked(const QString& marked, TParaStyle style = TParaStyle::Normal);
TBlock Heading(const QString& text, int level);
TBlock Bullet(const QString& text, int level = 0);
TBlock PageBreak(bool landscape = false);
TBlock TableBlock(const TTable& table);

// A cell of blocks, and one of a single plain paragraph.
TCell Cell(const QVector<TBlock>& blocks, bool shaded = false);
TCell TextCell(const QString& text, bool bold = false, bool shaded = false);

// A typed value with its line breaks (CR LF, CR or LF) as "\n".
QString Lines(const QString& stored);

// The text without the characters XML cannot carry (control characters but tab and line feed,
// U+FFFE, U+FFFF, a surrogate without its partner).
QString XmlSafe(const QString& text);

// The tables among `blocks`, with those inside their cells when `nested`.
int CountTables(const QVector<TBlock>& blocks, bool nested);

} // namespace ExportText
