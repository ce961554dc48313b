/*
 * Builds the record as a flat list of blocks that a writer can turn into a file. Build() goes
 * through the selected sections in the order of their box numbers and has each builder append to
 * the same body, all sharing one TReportContext for files, contacts and the stop request. Between
 * sections it sets page breaks and, where due, a signature block. A stop is checked in the loops
 * over activities and after each section, and gives no document at all instead of half of one.
 */
#include "export/RecordExport.h"

#include "activities/ActivityFiles.h"
#include "export/SheetExport.h"
#include "reports/ActivityFields.h"
#include "reports/ReportHtml.h"
#include "reports/SheetParts.h"
#include "reports/SheetTexts.h"
#include "storage/ClientFiles.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

using namespace ExportText;

namespace RecordExport {

namespace {

// A cell under a bold heading.
TCell headed(const QString& heading, const QVector<TBlock>& blocks)
{
    QVector<TBlock> all{Bold(heading)};
    all << blocks;
    return Cell(all);
}

} // namespace

// Two runs in one paragraph, so that only the label is bold and the date stays plain.
TBlock DateLine(const QString& label, const QDateTime& now)
{
    TRun bold;
    bold.Text = label + QLatin1Char(' ');
    bold.Bold = true;
    TRun date;
    date.Text = ReportHtml::DateText(now);
    TBlock block = Paragraph({bold, date}, TParaStyle::Small);
    block.Paragraph.Align = TAlign::Right;
    return block;
}

void Cover(QVector<TBlock>& body, TReportContext& ctx, TSheduleType side)
{
    // SideOf() is called only for a real side; with shtNone the section stays empty, and Build()
    // then sets no signature behind it.
    if (side == shtNone)
        return;
    const SheetTexts::TCoverTexts& t = SheetTexts::Cover(SideOf(side));
    const TConfigFile& file = ctx.Files().Read(ctx.Folder().ClientFile());
    // The stored version decides which section holds the client's data, with 1 as the default. The
    // keys read from it carry the prefix of the side.
    const QString section = ClientFiles::ClientSection(
        SheetParts::ReadNumber(file, QString::fromLatin1(Stamps::Section), QStringLiteral("version"), 1));
    const auto text = [&](const char* key) {
        return Plain(Lines(file.ReadString(section, t.Prefix + QString::fromLatin1(key), QString())));
    };
    const bool group = SheetParts::ReadNumber(file, section, t.Prefix + QStringLiteral("group"), 0) != 0;

    body << Heading(t.Title + QLatin1Char('\n') + t.Subtitle, 1);
    TBlock cover = Bold(QStringLiteral("Vorblatt"));
    cover.Paragraph.Align = TAlign::Right;
    body << cover;
    // Two columns of equal share: the first row has two cells, the two rows below have one cell
    // each over both columns.
    TTable table;
    table.Widths = {50, 50};
    table.Rows << QVector<TCell>{
        headed(t.First, {Plain(QStringLiteral("Firmengruppe: ") + ReportHtml::getYesNoToBool(group)), text("data")}),
        headed(t.Deputy, {text("deputy")})};
    TCell agent = headed(t.Agent, {text("agent")});
    agent.ColSpan = 2;
    TCell officer = headed(t.Officer, {text("privacy_officer")});
    officer.ColSpan = 2;
    table.Rows << QVector<TCell>{agent} << QVector<TCell>{officer};
    body << TableBlock(table);
}

void Overview(QVector<TBlock>& body, TReportContext& ctx, TSheduleType side)
{
    if (side == shtNone)
        return;
    const SheetTexts::TOverviewTexts& t = SheetTexts::Overview(SideOf(side));
    const TConfigFile& index = ctx.Files().Read(ctx.Folder().IndexFile(SideOf(side)));
    TTable table;
    table.HeaderRows = 1;
    QVector<TCell> head;
    for (const QString& caption : t.Captions) {
        // Shares, not lengths: the number column gets 5 parts against 12 for each other caption.
        table.Widths << (caption == QLatin1String("Nr.") ? 5 : 12);
        TCell cell = TextCell(caption, true, true);
        cell.Blocks[0].Paragraph.Style = TParaStyle::Small;
        head << cell;
    }
    table.Rows << head;
    // Sections are numbered from 1, and the first missing number ends the loop, whatever comes
    // after it. An inactive entry is skipped but does not end it.
    for (int n = 1; index.SectionExists(QString::number(n)) && !ctx.Stopped(); ++n) {
        if (!ActivityFiles::CountsAsActive(index, n))
            continue;
        QVector<TCell> row;
        for (const QString& key : t.Keys)
            row << Cell({Plain(Lines(index.ReadString(QString::number(n), key, QString())), TParaStyle::Small)});
        table.Rows << row;
    }
    // Only the heading row is there, so no activity was listed; a dash takes the place of the
    // landscape pages.
    if (table.Rows.size() == 1) {
        body << Plain(QStringLiteral("-"));
        return;
    }
    // As in the printed record, the wide table has pages in landscape of its own.
    body << PageBreak(true) << Heading(t.Title, 1) << DateLine(QStringLiteral("Erstellt:"), ctx.Now)
         << Heading(t.Heading, 2) << TableBlock(table) << PageBreak(false);
}

void Sheets(QVector<TBlock>& body, TReportContext& ctx, TSheduleType side)
{
    if (side == shtNone)
        return;
    const TActivitySide activitySide = SideOf(side);
    const QString indexFile = ctx.Folder().IndexFile(activitySide);
    if (!TReportFiles::Exists(indexFile))
        return;
    const TConfigFile& index = ctx.Files().Read(indexFile);
    // Turns false with the first sheet written, not the first entry looked at, so skipped entries
    // leave no empty page in front or between.
    bool first = true;
    for (int n = 1; index.SectionExists(QString::number(n)) && !ctx.Stopped(); ++n) {
        if (!ctx.InRecord(activitySide, index, n))
            continue;
        const int id = SheetParts::ReadNumber(index, QString::number(n), QStringLiteral("id"), 0);
        const QString fileName = ctx.Folder().ActivityFile(activitySide, id);
        if (!TReportFiles::Exists(fileName))
            continue;
        const TActivityFields fields = ActivityFields::Read(ctx, activitySide, fileName);
        if (fields.Version <= 0)
            continue;
        if (!first)
            body << PageBreak();
        first = false;
        body << SheetExport::Sheet(fields, ctx);
        ctx.ProcessEvents();
    }
}

} // namespace RecordExport

namespace {

using TBuilder = void (*)(QVector<TBlock>&, TReportContext&);

// No break at the very start and none after another: an Overview that ended with its own break
// back to portrait, or a section that added nothing, needs no second one.
void appendBreak(QVector<TBlock>& body)
{
    if (!body.isEmpty() && body.last().Kind != TBlock::TKind::PageBreak)
        body << PageBreak();
}

void buildSection(TReportBox box, QVector<TBlock>& body, TReportContext& ctx)
{
    const TSheduleType side = ctx.Side();
    switch (box) {
    case boxGeneralForm:
        RecordExport::Cover(body, ctx, side);
        break;
    case boxOverview:
        RecordExport::Overview(body, ctx, side);
        break;
    case boxShedules:
        RecordExport::Sheets(body, ctx, side);
        break;
    case boxTOMs:
        RecordExport::Toms(body, ctx);
        break;
    case boxEvaluate:
        RecordExport::Evaluation(body, ctx, side);
        break;
    case boxProfiling:
    case boxScoring:
    case boxRisks:
        RecordExport::ActivityList(body, ctx, box);
        break;
    case boxSoftware:
        RecordExport::Software(body, ctx, side);
        break;
    case boxDepartments:
        RecordExport::Departments(body, ctx);
        break;
    case boxSubcontractors:
        RecordExport::Subcontractors(body, ctx);
        break;
    default:
        // "Nur ausgewählte Verarbeitungstätigkeit" is the printed record's; the export has the
        // whole record.
        break;
    }
}

} // namespace

TRecordExport::TRecordExport(const TExportOptions& options)
    : FOptions(options)
{
}

int TRecordExport::SectionCount() const
{
    return ReportSections::SectionCount(FOptions.Selection);
}

std::optional<TExportDocument> TRecordExport::Build()
{
    TReportContext ctx(FOptions.Folder, FOptions.Side);
    ctx.DepartmentContacts = ReportSections::DepartmentContacts(FOptions.Selection);
    ctx.SubcontractorContacts = FOptions.Selection[boxSubcontractorsWithContact];
    ctx.StopRequested = StopRequested;
    ctx.PendingEvents = PendingEvents;
    ctx.OnAttachmentFailure = OnAttachmentFailure;

    TExportDocument doc;
    doc.Title = ReportSections::Title(FOptions.Selection) + QStringLiteral(" - ") + FOptions.Folder.Name();
    doc.Author = FOptions.Author;
    const int count = SectionCount();
    int position = 0;
    for (int b = 0; b < SectionBoxCount; ++b) {
        const auto box = TReportBox(b);
        if (!FOptions.Selection[box])
            continue;
        appendBreak(doc.Body);
        // Counted after the break, so a section that adds no blocks gets no signature; its break
        // then serves the next section.
        const int before = doc.Body.size();
        buildSection(box, doc.Body, ctx);
        const TSheduleType signature = ReportSections::SignatureAfter(box, FOptions.Side, count);
        if (signature != shtNone && doc.Body.size() > before)
            doc.Body << SheetExport::Signature(SideOf(signature));
        if (OnProgress)
            OnProgress(++position);
        if (PendingEvents)
            PendingEvents();
        // Stopped builders leave their loops early, so what they added may be incomplete and is
        // thrown away here.
        if (ctx.Stopped())
            return std::nullopt;
    }
    // An empty last section, or an Overview at the end, leaves a break behind which nothing
    // follows.
    while (!doc.Body.isEmpty() && doc.Body.last().Kind == TBlock::TKind::PageBreak)
        doc.Body.removeLast();
    return doc;
}
