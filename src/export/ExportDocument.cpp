/*
 * Builds the blocks of the document model from text and tables, and prepares text for storage as
 * XML. Plain, Bold and Marked all end in Paragraph; Heading and Bullet start from Plain and then
 * set what their kind of paragraph adds. Text that may hold carriage returns has to pass Lines
 * before XmlSafe, because XmlSafe drops them and would join the lines.
 */
#include "export/ExportDocument.h"

namespace ExportText {

// The search alternates between the opening and the closing tag, so a tag that does not fit the
// current state stays in the text. With `base` not bold, an opening tag that is never closed
// leaves the rest bold; empty text gives no runs.
QVector<TRun> Runs(const QString& marked, const TRun& base)
{
    QVector<TRun> runs;
    bool bold = base.Bold;
    int from = 0;
    while (from < marked.size()) {
        const QString tag = bold ? QStringLiteral("</b>") : QStringLiteral("<b>");
        int at = marked.indexOf(tag, from);
        if (at < 0)
            at = marked.size();
        // Tags at the very start, at the end or side by side would otherwise add empty runs.
        if (at > from) {
            TRun run = base;
            run.Text = marked.mid(from, at - from);
            run.Bold = bold;
            runs << run;
        }
        from = at + tag.size();
        bold = !bold;
    }
    return runs;
}

TBlock Paragraph(const QVector<TRun>& runs, TParaStyle style)
{
    TBlock block;
    block.Paragraph.Style = style;
    block.Paragraph.Runs = runs;
    return block;
}

TBlock Plain(const QString& text, TParaStyle style)
{
    TRun run;
    run.Text = text;
    return Paragraph({run}, style);
}

TBlock Bold(const QString& text)
{
    TRun run;
    run.Text = text;
    run.Bold = true;
    return Paragraph({run});
}

TBlock Marked(const QString& marked, TParaStyle style)
{
    return Paragraph(Runs(marked), style);
}

// Levels up to 1 give Heading1 and all higher ones Heading2, so level 3 looks like level 2.
TBlock Heading(const QString& text, int level)
{
    TBlock block = Plain(text, level <= 1 ? TParaStyle::Heading1 : TParaStyle::Heading2);
    block.Paragraph.KeepWithNext = true;
    return block;
}

TBlock Bullet(const QString& text, int level)
{
    TBlock block = Plain(text, TParaStyle::ListItem);
    block.Paragraph.ListLevel = level;
    return block;
}

TBlock PageBreak(bool landscape)
{
    TBlock block;
    block.Kind = TBlock::TKind::PageBreak;
    block.Landscape = landscape;
    return block;
}

TBlock TableBlock(const TTable& table)
{
    TBlock block;
    block.Kind = TBlock::TKind::Table;
    // The table is copied here, so later changes to the caller's table do not reach the block;
    // copies of the block share this one.
    block.Table = std::make_shared<TTable>(table);
    return block;
}

TCell Cell(const QVector<TBlock>& blocks, bool shaded)
{
    TCell cell;
    cell.Blocks = blocks;
    cell.Shaded = shaded;
    return cell;
}

TCell TextCell(const QString& text, bool bold, bool shaded)
{
    return Cell({bold ? Bold(text) : Plain(text)}, shaded);
}

QString Lines(const QString& stored)
{
    QString text = stored;
    // CR LF has to go first: replacing the lone CR before it would turn one line break into two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString XmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const ushort u = c.unicode();
        // A complete pair, such as D83D DE00, is kept and stepped over as one; a half that gets
        // past this test is dropped below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF || (u < 0x20 && u != '\t' && u != '\n'))
            continue;
        out += c;
    }
    return out;
}

// Every Table block among `blocks` must hold a table when `nested` is set, as its rows are read. A
// table with one more inside a cell counts as 2 nested, else as 1.
int CountTables(const QVector<TBlock>& blocks, bool nested)
{
    int count = 0;
    for (const TBlock& block : blocks) {
        if (block.Kind != TBlock::TKind::Table)
            continue;
        ++count;
        if (!nested)
            continue;
        for (const QVector<TCell>& row : block.Table->Rows) {
            for (const TCell& cell : row)
                count += CountTables(cell.Blocks, true);
        }
    }
    return count;
}

} // namespace ExportText
