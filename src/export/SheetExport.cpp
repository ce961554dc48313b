/*
 * Turns the fields of one activity into document blocks: a heading, a two-column table and a
 * footnote. Sheet writes the shaded rows with title, number and dates itself, then walks
 * SheetTexts::Rows for the side and has content pick the builder for each field. The order and the
 * captions thus come from SheetTexts, the values from TActivityFields. The builders share no
 * state; each returns blocks that become one cell of the right column, mostly with "-" where a
 * value is empty. FlagTable and Signature can also be called on their own.
 */
#include "export/SheetExport.h"

#include "activities/Risk.h"
#include "reports/ReportHtml.h"
#include "reports/SheetTexts.h"

#include <QImageReader>

using namespace ExportText;
using ReportHtml::TFlaggedEntry;

namespace SheetExport {

namespace {

// The widest the risk picture is shown, in centimetres: the width of the content column.
constexpr double PictureWidth = 12.0;

// Blanks alone count as empty; other text keeps its outer blanks.
QString orDash(const QString& text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("-") : text;
}

// A date that was not set is shown as the given current time, so the sheet's date rows are not
// left empty.
QString dateText(const QDateTime& value, const QDateTime& now)
{
    return ReportHtml::DateText(value.isValid() ? value : now);
}

// A typed text with its line breaks, "-" when empty.
TBlock text(const QString& stored)
{
    return Plain(orDash(Lines(stored)));
}

// A list's entries as bullets, "-" when there is none.
QVector<TBlock> list(const QVector<QString>& entries)
{
    QVector<TBlock> blocks;
    for (const QString& entry : entries) {
        // Empty entries are dropped before the test for the dash, so a list that holds nothing but
        // empty strings also ends up as "-".
        if (!entry.isEmpty())
            blocks << Bullet(entry);
    }
    if (blocks.isEmpty())
        blocks << Plain(QStringLiteral("-"));
    return blocks;
}

TBlock yesNo(bool value)
{
    return Plain(ReportHtml::getYesNoToBool(value));
}

// "<b>R</b> Empfänger darf ..." lines under their bold heading.
QVector<TBlock> legend(const QString& heading, const QVector<SheetTexts::TLegendLine>& lines)
{
    QVector<TBlock> blocks{
        Paragraph(Runs(QStringLiteral("<b>") + heading + QStringLiteral("</b>")), TParaStyle::Small)};
    for (const SheetTexts::TLegendLine& line : lines) {
        blocks << Paragraph(Runs(QStringLiteral("<b>") + line.Letter + QStringLiteral("</b> ") + line.Text),
                            TParaStyle::Small);
    }
    return blocks;
}

// The contact line is left out when empty, unlike in the departments register, which prints a dash
// for it. The dash here stands for an empty list only.
QVector<TBlock> departments(const TActivityFields& f)
{
    QVector<TBlock> blocks;
    for (const TSheetDepartment& d : f.Departments) {
        blocks << Bold(d.Name);
        if (!d.Contact.isEmpty())
            blocks << Plain(d.Contact);
    }
    if (blocks.isEmpty())
        blocks << Plain(QStringLiteral("-"));
    return blocks;
}

// Address and service appear only when filled, the service behind its label. The single dash means
// that the activity has no subcontractor.
QVector<TBlock> subcontractors(const TActivityFields& f)
{
    QVector<TBlock> blocks;
    for (const TSheetSubcontractor& s : f.Subcontractors) {
        blocks << Bold(s.Name);
        if (!s.Address.isEmpty())
            blocks << Plain(s.Address);
        if (!s.Service.isEmpty())
            blocks << Plain(SheetTexts::ServiceLabel + s.Service);
    }
    if (blocks.isEmpty())
        blocks << Plain(QStringLiteral("-"));
    return blocks;
}

// The five blocks are fixed: question, two answers, two explanations. The scoring label is trimmed
// and given one space, so the gap before the answer does not depend on how the label was stored.
QVector<TBlock> profiling(const TActivityFields& f)
{
    return {
        Bold(SheetTexts::ProfilingQuestion),
        Plain(SheetTexts::ProfilingLabel + ReportHtml::getYesNoToBool(f.Profiling)),
        Plain(SheetTexts::ScoringLabel.trimmed() + QLatin1Char(' ') + ReportHtml::getYesNoToBool(f.Scoring)),
        Marked(SheetTexts::ProfilingExplained, TParaStyle::Small),
        Marked(SheetTexts::ScoringExplained, TParaStyle::Small),
    };
}

// Both lists are always shown under their own label, whose wording depends on the side, and each
// falls back to its own dash.
QVector<TBlock> categories(const TActivityFields& f)
{
    QVector<TBlock> blocks{Bold(SheetTexts::CatNormalLabel(f.Side))};
    blocks << list(f.CatNormal);
    blocks << Bold(SheetTexts::CatSpecialLabel(f.Side));
    blocks << list(f.CatSpecial);
    return blocks;
}

// Two tables with three rights columns each, one for internal and one for external recipients. The
// legend follows even when both are dashes, whereas software leaves its legends out for an empty
// list.
QVector<TBlock> recipients(const TActivityFields& f)
{
    QVector<TBlock> blocks{Bold(SheetTexts::InternalUse)};
    blocks << FlagTable(SheetTexts::InternalRecipients, f.ReciInternal, 3);
    blocks << Bold(SheetTexts::ExternalUse);
    blocks << FlagTable(SheetTexts::ExternalRecipients, f.ReciExternal, 3);
    blocks << legend(SheetTexts::RightsHead, SheetTexts::RecipientRights());
    return blocks;
}

// Six flags make FlagTable add the second column group, for the types; that is why two legends
// follow. Without entries the dash from FlagTable is the whole content.
QVector<TBlock> software(const TActivityFields& f)
{
    QVector<TBlock> blocks = FlagTable(SheetTexts::SoftwareHead, f.Software, 6);
    if (f.Software.isEmpty())
        return blocks;
    blocks << legend(SheetTexts::RightsHead, SheetTexts::SoftwareRights());
    blocks << legend(SheetTexts::TypeHead, SheetTexts::SoftwareTypes());
    return blocks;
}

TBlock picture(const QString& path)
{
    QImageReader reader(path);
    // Asks for the dimensions without decoding the pixels. A file that is missing or not readable
    // as an image gives an invalid size, and the picture is then replaced by an empty paragraph
    // instead of stopping the export.
    const QSize pixels = reader.size();
    if (!pixels.isValid() || pixels.isEmpty())
        return Plain(QString());
    // At 96 dots per inch, never wider than the column.
    double width = pixels.width() * 2.54 / 96.0;
    double height = pixels.height() * 2.54 / 96.0;
    if (width > PictureWidth) {
        // The height has to be scaled before the width is overwritten, or the factor would be 1.
        // An image of 800 by 600 pixels is about 21.17 by 15.88 cm and becomes 12 by 9 cm. Smaller
        // pictures are not enlarged.
        height *= PictureWidth / width;
        width = PictureWidth;
    }
    TBlock block;
    block.Paragraph.Image = path;
    block.Paragraph.ImageSize = QSizeF(width, height);
    return block;
}

QVector<TBlock> risk(const TActivityFields& f)
{
    // A total without a label shows as a dash; a label becomes a bullet.
    const QString label = GetRiskLabel(f.RiskTotal);
    QVector<TBlock> blocks{Plain(SheetTexts::RiskIntro), Plain(SheetTexts::RiskQuestion), Bold(SheetTexts::RiskFound),
                           label.isEmpty() ? Plain(QStringLiteral("-")) : Bullet(label)};
    if (!f.RiskPicture.isEmpty())
        blocks << picture(f.RiskPicture);
    blocks << Bold(SheetTexts::RiskRated);
    const QStringList& criteria = SheetTexts::RiskCriteriaNames();
    // Letter and name are paired by index alone, so RiskCriteria::Letter and RiskCriteriaNames
    // must keep the same order.
    for (int i = 0; i < criteria.size(); ++i) {
        blocks << Paragraph(Runs(QStringLiteral("<b>") + RiskCriteria::Letter(i) + QStringLiteral("</b> ")
                                 + criteria[i]),
                            TParaStyle::Small);
    }
    return blocks;
}

// Two questions, each with its yes or no right below it, then the text on guarantees. The order of
// the blocks is what ties an answer to its question.
QVector<TBlock> art49(const TActivityFields& f)
{
    return {
        Plain(SheetTexts::Art49Intro), Bold(SheetTexts::Art49First), yesNo(f.TransferLaw4911),
        Bold(SheetTexts::Art49Second), yesNo(f.TransferLaw4912),     Plain(SheetTexts::Art49Guarantees),
        text(f.TransferWaranties),
    };
}

// The one place that links a row of SheetTexts::Rows to its builder. A field without a case here
// still gets its caption in the sheet, but an empty right cell through the return after the
// switch. As there is no default label, compilers that check switches over enums can point out a
// new field.
QVector<TBlock> content(SheetTexts::TSheetField field, const TActivityFields& f)
{
    switch (field) {
    case SheetTexts::fldDepartments:
        return departments(f);
    case SheetTexts::fldPurpose:
        return {text(f.Purpose)};
    case SheetTexts::fldProfiling:
        return profiling(f);
    case SheetTexts::fldMethod:
        return {text(f.Method)};
    case SheetTexts::fldProcessingLaw:
        return list(f.ProcessingLaw);
    case SheetTexts::fldVictims:
        return list(f.Victims);
    case SheetTexts::fldCategories:
        return categories(f);
    case SheetTexts::fldRecipients:
        return recipients(f);
    case SheetTexts::fldTransfer:
        return {Bold(SheetTexts::TransferFlag), yesNo(f.Transfer), Bold(SheetTexts::TransferHow), text(f.TransferDesc)};
    case SheetTexts::fldTransferReci:
        return {Bold(SheetTexts::TransferReci), text(f.TransferReci)};
    case SheetTexts::fldTransferReason:
        return {Plain(SheetTexts::TransferReason), text(f.TransferReason)};
    case SheetTexts::fldTransferLaw:
        return list(f.TransferLaw);
    case SheetTexts::fldArt49:
        return art49(f);
    case SheetTexts::fldDeadline:
        return list(f.DelDeadline);
    case SheetTexts::fldSoftware:
        return software(f);
    case SheetTexts::fldRisk:
        return risk(f);
    case SheetTexts::fldClient:
        return {text(f.Client)};
    case SheetTexts::fldComputing:
        return list(f.Computing);
    case SheetTexts::fldSubcontractors:
        return subcontractors(f);
    }
    return {};
}

// The caption cell: the caption, the legal reference below it in small italics.
TCell captionCell(const QString& caption, const QString& reference, bool shaded = false)
{
    // The caption is the first block even when it is empty. Sheet relies on that when it replaces
    // the runs of block 0 for the number row.
    QVector<TBlock> blocks{Bold(caption)};
    if (!reference.isEmpty()) {
        TRun run;
        run.Text = reference;
        run.Italic = true;
        blocks << Paragraph({run}, TParaStyle::Small);
    }
    return Cell(blocks, shaded);
}

} // namespace

// Number and name fall back to "-" separately, so an unnamed activity with number 4 ends in "4:
// -". Inside this namespace the name hides ExportText::Heading, which has to be qualified where it
// is meant.
QString Heading(const TActivityFields& f)
{
    return SheetTexts::Kind(f.Side) + QLatin1Char(' ') + orDash(f.Number) + QStringLiteral(": ") + orDash(f.Name);
}

QVector<TBlock> FlagTable(const QString& head, const QVector<TFlaggedEntry>& entries, int flagCount)
{
    if (entries.isEmpty())
        return {Plain(QStringLiteral("-"))};
    TTable table;
    // One wide column for the entry and a narrow one per flag: the widths add up to 58 with three
    // flags and to 76 with six.
    table.Widths << 40;
    for (int i = 0; i < flagCount; ++i)
        table.Widths << 6;
    // The group captions and the letters below them form the header together, so both rows count.
    table.HeaderRows = 2;
    QVector<TCell> top{TextCell(head, true, true)};
    top[0].RowSpan = 2;
    const auto group = [&top](const QString& caption, int columns) {
        TCell cell = TextCell(caption, true, true);
        cell.ColSpan = columns;
        cell.Blocks[0].Paragraph.Align = TAlign::Center;
        top << cell;
    };
    // The first three flags are always the rights and anything beyond them the types. A flagCount
    // below 3 would make this group wider than the table; the calls in the sheet pass 3 or 6.
    group(SheetTexts::RightsHead, 3);
    if (flagCount > 3)
        group(SheetTexts::TypeHead, flagCount - 3);
    table.Rows << top;
    // Placeholder below the head cell, which spans two rows. It keeps the first letter in the
    // second column, and it is shaded like the cell above it.
    TCell below;
    below.Covered = true;
    below.Shaded = true;
    QVector<TCell> letters{below};
    for (const QString& letter : SheetTexts::FlagLetters(flagCount)) {
        TCell cell = TextCell(letter, true, true);
        cell.Blocks[0].Paragraph.Align = TAlign::Center;
        letters << cell;
    }
    table.Rows << letters;
    for (const TFlaggedEntry& entry : entries) {
        QVector<TCell> row{TextCell(entry.Caption)};
        // The flags are taken as they come, without comparison to flagCount, so each entry must
        // bring exactly that many or its row will not fit the columns.
        for (const QString& flag : entry.Flags) {
            TCell cell = TextCell(flag);
            cell.Blocks[0].Paragraph.Align = TAlign::Center;
            row << cell;
        }
        table.Rows << row;
    }
    return {TableBlock(table)};
}

QVector<TBlock> Sheet(const TActivityFields& f, const TReportContext& ctx)
{
    TTable table;
    table.Widths = {25, 75};
    // Adds one shaded row; the caption is always bold, the value only on request, as for the title
    // row.
    const auto band = [&table](const QString& caption, const QString& value, bool bold) {
        table.Rows << QVector<TCell>{TextCell(caption, true, true), TextCell(value, bold, true)};
    };
    band(SheetTexts::Kind(f.Side), orDash(f.Name), true);
    TCell number = captionCell(QString(), QString(), true);
    // The caption is built from runs because the raised "1" after it, which points to the footnote
    // below the table, needs a format of its own.
    number.Blocks[0].Paragraph.Runs = Runs(QStringLiteral("<b>") + SheetTexts::Number + QStringLiteral("</b>"));
    TRun one;
    one.Text = QStringLiteral("1");
    one.Bold = true;
    one.Superscript = true;
    number.Blocks[0].Paragraph.Runs << one;
    table.Rows << QVector<TCell>{number, TextCell(orDash(f.Number), false, true)};
    band(SheetTexts::StartLabel(f.Side).trimmed(), dateText(f.Start, ctx.Now), false);
    band(SheetTexts::ChangedLabel.trimmed(), dateText(f.Changed, ctx.Now), false);
    // The side decides which rows exist and in which order; nothing is skipped for an empty field,
    // since its builder supplies the content to show.
    for (const SheetTexts::TSheetRow& row : SheetTexts::Rows(f.Side))
        table.Rows << QVector<TCell>{captionCell(row.Caption, row.Reference), Cell(content(row.Field, f))};

    TRun toms;
    toms.Text = SheetTexts::TomsPrefix(f.Side) + f.Toms.toList().join(QStringLiteral(", "));
    toms.Bold = true;
    TCell tomBox = Cell({Plain(SheetTexts::TomsIntro(f.Side)), Paragraph({toms})});
    // The last row has one cell across both columns. A column span takes no placeholder beside it;
    // only cells spanned from above do.
    tomBox.ColSpan = 2;
    table.Rows << QVector<TCell>{tomBox};

    TRun mark;
    mark.Text = QStringLiteral("1");
    mark.Superscript = true;
    TRun note;
    note.Text = QLatin1Char(' ') + SheetTexts::Footnote;
    // The qualified call makes the heading block, the inner one composes its text. Unqualified,
    // both would find the function of this namespace, which returns a string.
    return {ExportText::Heading(Heading(f), 1), TableBlock(table), Paragraph({mark, note}, TParaStyle::Small)};
}

QVector<TBlock> Signature(TActivitySide side)
{
    // Three dotted lines with their labels below, as the printed record leaves room to sign.
    TBlock lines = Plain(QStringLiteral("\t\t\t\t\t"));
    // Five stops for the five tabs in the text. Those marked true draw a line up to their
    // position, the others only leave a gap: lines run to 3400, from 3800 to 5800 and from 6200 to
    // 9600.
    lines.Paragraph.Tabs = {{3400, true}, {3800, false}, {5800, true}, {6200, false}, {9600, true}};
    TBlock labels = Plain(
        (side == sideProcessor ? QStringLiteral("Auftragsverarbeiter") : QStringLiteral("Verantwortlicher"))
        + QStringLiteral("\tDatum\tUnterschrift"));
    // The second and third label start at 3800 and 6200, exactly where the second and third line
    // begin. When a stop of the lines moves, these have to move with it.
    labels.Paragraph.Tabs = {{3800, false}, {6200, false}};
    labels.Paragraph.Style = TParaStyle::Small;
    // Keeps the lines and their labels on one page; the two empty paragraphs returned before them
    // leave room for the signature.
    lines.Paragraph.KeepWithNext = true;
    return {Plain(QString()), Plain(QString()), lines, labels};
}

} // namespace SheetExport
