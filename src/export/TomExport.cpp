// The TOM attachments of the Word and OpenDocument files: each rich-text file as paragraphs,
// lists and tables with the formatting of its characters.
#include "export/RecordExport.h"

#include "commondata/TomFiles.h"
#include "export/SheetExport.h"
#include "reports/RegisterDocuments.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

using namespace ExportText;

namespace RecordExport {

namespace {

// Declared ahead because tableOf() and convertFrame() call each other: a table cell can itself
// hold a table.
void convertFrame(QTextFrame::iterator it, QVector<TBlock>& out);

// Tests the horizontal flags only; a value with none of the three counts as left.
TAlign alignOf(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return TAlign::Center;
    if (alignment & Qt::AlignRight)
        return TAlign::Right;
    if (alignment & Qt::AlignJustify)
        return TAlign::Justify;
    return TAlign::Left;
}

TRun runOf(const QTextFragment& fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    TRun run;
    QString text = fragment.text();
    // Qt keeps a line break within a paragraph as U+2028; the run carries it as "\n".
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // An inline image stands in the text as U+FFFC, which must not reach the run as a character.
    text.remove(QChar::ObjectReplacementCharacter);
    run.Text = text;
    run.Bold = format.fontWeight() >= QFont::Bold;
    run.Italic = format.fontItalic();
    run.Underline = format.fontUnderline();
    run.Superscript = format.verticalAlignment() == QTextCharFormat::AlignSuperScript;
    // Size and colour are set only where the rich text names them; otherwise the run keeps the
    // defaults of TRun.
    if (format.hasProperty(QTextFormat::FontPointSize))
        run.Size = format.fontPointSize();
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        run.Color = format.foreground().color();
    return run;
}

TBlock paragraphOf(const QTextBlock& block)
{
    TBlock result;
    TParagraph& p = result.Paragraph;
    if (const QTextList* list = block.textList()) {
        p.Style = TParaStyle::ListItem;
        // Qt's list indents start at 1, the levels here at 0: indent 1 gives level 0, indent 3
        // gives level 2.
        p.ListLevel = qMax(0, list->format().indent() - 1);
    }
    p.Align = alignOf(block.blockFormat().alignment());
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid() && !fragment.text().isEmpty())
            p.Runs << runOf(fragment);
    }
    return result;
}

// Walks the grid row by row. cellAt() returns the same merged cell for each position it covers, so
// its position decides what is written. A cell at row 0, column 1 spanning two rows and two
// columns gives its content with both spans in row 0 and one covered marker with ColSpan 2 in row
// 1.
TBlock tableOf(QTextTable* table)
{
    TTable result;
    for (int c = 0; c < table->columns(); ++c)
        result.Widths << 1;
    result.HeaderRows = table->format().headerRowCount();
    for (int r = 0; r < table->rows(); ++r) {
        QVector<TCell> row;
        for (int c = 0; c < table->columns();) {
            const QTextTableCell cell = table->cellAt(r, c);
            const int span = qMax(1, cell.columnSpan());
            if (cell.row() == r && cell.column() == c) {
                TCell out;
                out.ColSpan = span;
                out.RowSpan = qMax(1, cell.rowSpan());
                convertFrame(cell.begin(), out.Blocks);
                row << out;
            } else if (cell.column() == c) {
                TCell covered;
                covered.Covered = true;
                covered.ColSpan = span;
                row << covered;
            }
            // Steps over the whole cell, hence no increment in the loop header: from column 1 with
            // span 2 it goes on at 3.
            c = cell.column() + span;
        }
        result.Rows << row;
    }
    return TableBlock(result);
}

// Appends in document order. A table becomes one block; the content of another kind of frame goes
// into the same list, so the frame itself leaves no trace.
void convertFrame(QTextFrame::iterator it, QVector<TBlock>& out)
{
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child))
                out << tableOf(table);
            else
                convertFrame(child->begin(), out);
        } else if (it.currentBlock().isValid()) {
            out << paragraphOf(it.currentBlock());
        }
    }
}

bool shown(TTomKind kind, TSheduleType page)
{
    // The common data show both kinds.
    return page == shtNone || (page == shtResp) == (kind == TTomKind::tkVA);
}

} // namespace

void Toms(QVector<TBlock>& body, TReportContext& ctx)
{
    int printed = 0;
    for (const TomFiles::TTomEntry& entry : TomFiles::List(ctx.Folder().Path())) {
        // Events run before the check, so a stop requested by them is seen before the next file is
        // read.
        ctx.ProcessEvents();
        if (ctx.Stopped())
            return;
        if (!shown(entry.Kind, ctx.Side()))
            continue;
        QTextDocument richText;
        QString error;
        // An unreadable file ends the section: blocks of earlier attachments stay in body, and
        // later entries are not tried.
        if (!TomFiles::ReadDocument(entry.FileName, &richText, ctx.Folder().Store().Guard, &error)) {
            if (ctx.OnAttachmentFailure)
                ctx.OnAttachmentFailure(RegisterDocuments::TomFailureMessage(entry.FileName, error));
            return;
        }
        // Counts attachments written, not entries listed, so skipped ones cause no page break.
        if (printed > 0)
            body << PageBreak();
        body << Heading(QStringLiteral("Anhang technischer und organisatorischer Maßnahmen: ")
                            + TomFiles::Caption(entry.Kind, entry.Title),
                        1)
             << DateLine(QStringLiteral("Gedruckt:"), ctx.Now);
        convertFrame(richText.rootFrame()->begin(), body);
        body << SheetExport::Signature(entry.Kind == TTomKind::tkVA ? sideResp : sideProcessor);
        ++printed;
    }
    if (printed == 0)
        body << Plain(QStringLiteral("Es sind keine Anlagen technischer und organisatorischer Maßnahmen vorhanden"));
}

} // namespace RecordExport
