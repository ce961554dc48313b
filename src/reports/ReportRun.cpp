/*
 * Assembles a report document from its ticked sections, and names and writes the files it goes to.
 * Build makes one context from the run's options and callbacks, then walks a fixed table of boxes
 * and builders, which append to the same document. The callbacks are handed to that context at the
 * start, so they have to be set before Build is called. A stop found at a progress step discards
 * what was built so far. The ReportOutput functions need no run: they derive names from folder and
 * time, and Save prepares the target before it writes a finished document.
 */
#include "reports/ReportRun.h"

#include "reports/RecordDocuments.h"
#include "reports/RegisterDocuments.h"
#include "reports/ReportContext.h"
#include "reports/ReportFrame.h"
#include "storage/AtomicFile.h"
#include "storage/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Save encodes with toUtf8 whatever stands here, so a change of this name needs a change there
// too.
const QString TReportRun::Charset = QStringLiteral("UTF-8");

namespace {

using TBuilder = void (*)(TReportDocument&, TReportContext&, const TReportRunOptions&);

// Builders that ignore the options still take them, so that one function pointer type fits the
// whole table.
struct TSectionStep {
    TReportBox Box;
    TBuilder Build;
};

// " 7 " gives 7; an empty cell or "7a" throws, and the message shows the cell as it came,
// untrimmed.
int selectedActivity(const QString& cell)
{
    bool ok = false;
    const int number = cell.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(cell));
    return number;
}

// With shtNone neither branch runs and nothing is added, but Build still counts the section as a
// step and sets its page break.
void buildGeneralForm(TReportDocument& doc, TReportContext& ctx, const TReportRunOptions&)
{
    if (ctx.Side() == shtResp)
        RecordDocuments::addGeneralFormResp(doc, ctx);
    else if (ctx.Side() == shtPC)
        RecordDocuments::addGeneralFormPC(doc, ctx);
}

void buildOverview(TReportDocument& doc, TReportContext& ctx, const TReportRunOptions&)
{
    if (ctx.Side() == shtResp)
        RecordDocuments::addIndexResp(doc, ctx);
    else if (ctx.Side() == shtPC)
        RecordDocuments::addIndexPC(doc, ctx);
}

void buildSelectedShedule(TReportDocument& doc, TReportContext& ctx, const TReportRunOptions& options)
{
    // Leaves before the cell is parsed, so a run without a page does not throw over an empty
    // selection; it also keeps shtNone away from SideOf.
    if (ctx.Side() == shtNone)
        return;
    const int number = selectedActivity(options.SelectedActivity);
    const QString file = ctx.Folder().ActivityFile(SideOf(ctx.Side()), number);
    if (ctx.Side() == shtResp)
        RecordDocuments::addSheduleResp(file, doc, ctx);
    else
        RecordDocuments::addShedulePC(file, doc, ctx);
}

void buildShedules(TReportDocument& doc, TReportContext& ctx, const TReportRunOptions&)
{
    RecordDocuments::addShedule(doc, ctx, ctx.Side());
}

void buildTOMs(TReportDocument& doc, TReportContext& ctx, const TReportRunOptions&)
{
    RegisterDocuments::addTOMs(doc, ctx);
}

void buildEvaluate(TReportDocument& doc, TReportContext& ctx, const TReportRunOptions&)
{
    RegisterDocuments::addEvaluate(doc, ctx, ctx.Side());
}

void buildProfiling(TReportDocument& doc, TReportContext& ctx, const TReportRunOptions&)
{
    RegisterDocuments::addProfilingList(doc, ctx);
}

void buildScoring(TReportDocument& doc, TReportContext& ctx, const TReportRunOptions&)
{
    RegisterDocuments::addScoringList(doc, ctx);
}

void buildRisks(TReportDocument& doc, TReportContext& ctx, const TReportRunOptions&)
{
    RegisterDocuments::addRisksList(doc, ctx);
}

void buildSoftware(TReportDocument& doc, TReportContext& ctx, const TReportRunOptions&)
{
    RegisterDocuments::addSoftwareList(doc, ctx, ctx.Side());
}

void buildDepartments(TReportDocument& doc, TReportContext& ctx, const TReportRunOptions&)
{
    RegisterDocuments::addDepartments(doc, ctx);
}

void buildSubcontractors(TReportDocument& doc, TReportContext& ctx, const TReportRunOptions&)
{
    RegisterDocuments::addSubonctractors(doc, ctx);
}

// The fixed order of the sections.
const TSectionStep Steps[SectionBoxCount] = {
    {boxGeneralForm, buildGeneralForm},
    {boxOverview, buildOverview},
    {boxShedule, buildSelectedShedule},
    {boxShedules, buildShedules},
    {boxTOMs, buildTOMs},
    {boxEvaluate, buildEvaluate},
    {boxProfiling, buildProfiling},
    {boxScoring, buildScoring},
    {boxRisks, buildRisks},
    {boxSoftware, buildSoftware},
    {boxDepartments, buildDepartments},
    {boxSubcontractors, buildSubcontractors},
};

} // namespace

TReportRun::TReportRun(const TReportRunOptions& options)
    : FOptions(options)
{
}

int TReportRun::SectionCount() const
{
    return ReportSections::SectionCount(FOptions.Selection);
}

// The order matters: events run before the stop flag is read, so a stop set while they are handled
// takes effect in this same step. Callbacks that are not set are skipped.
bool TReportRun::progressStep()
{
    ++FPosition;
    if (OnProgress)
        OnProgress(FPosition);
    if (PendingEvents)
        PendingEvents();
    return !(StopRequested && StopRequested());
}

std::optional<TReportDocument> TReportRun::Build()
{
    // Lets the same object build again with positions from the start. The head is a step of its
    // own: with three ticked sections the positions reported are 1 after the head, then 2, 3 and
    // 4.
    FPosition = 0;
    const int count = SectionCount();
    TReportContext ctx(FOptions.Folder, FOptions.Side);
    ctx.DepartmentContacts = ReportSections::DepartmentContacts(FOptions.Selection);
    // Taken without asking whether boxSubcontractors is ticked, since
    // SheetParts::getSubcontractors reads this flag too for the lists it makes.
    ctx.SubcontractorContacts = FOptions.Selection[boxSubcontractorsWithContact];
    ctx.Application = FOptions.Application;
    ctx.StopRequested = StopRequested;
    ctx.PendingEvents = PendingEvents;
    ctx.OnAttachmentFailure = OnAttachmentFailure;
    ctx.Versions = FOptions.Versions;

    TReportDocument doc;
    ReportFrame::addBeginDoc(doc, Charset, ReportSections::Title(FOptions.Selection));
    if (!progressStep())
        return std::nullopt;

    int counter = 1;
    for (const TSectionStep& step : Steps) {
        if (!FOptions.Selection[step.Box])
            continue;
        step.Build(doc, ctx, FOptions);
        // Takes the total, not the running counter, because the cover sheet is signed only when it
        // stands alone. The call is made for shtNone as well.
        ReportFrame::addSignature(doc, ReportSections::SignatureAfter(step.Box, FOptions.Side, count));
        // Holds after the last section too: a stop found there still gives up the complete
        // document.
        if (!progressStep())
            return std::nullopt;
        // The counter is the number of the current section. With three ticked, breaks follow the
        // first and the second; at the third 3 < 3 fails, so no empty page ends the document.
        if (counter < count) {
            ReportFrame::addPagebreak(doc);
            ++counter;
        }
    }
    if (!FOptions.ClosingNote.isEmpty())
        doc.AddLines(FOptions.ClosingNote);
    ReportFrame::addEndDoc(doc, FOptions.Application, FOptions.Version);
    return doc;
}

namespace ReportOutput {

// Year first and zero-padded, so names sort by time. The resolution is one second: two calls
// within it give the same name, which PrepareTarget allows for.
QString StampedFileName(const QString& folder, const QDateTime& now, const QString& extension)
{
    return folder + QLatin1Char('/') + now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss_")) + QStringLiteral("report.")
           + extension;
}

QString HtmlFileName(const TClientFolder& folder, const QDateTime& now)
{
    return StampedFileName(folder.ReportsFolder(), now, QStringLiteral("html"));
}

QString PdfFileName(const QString& htmlFile)
{
    const QFileInfo info(htmlFile);
    // Only the last suffix is replaced: "a.b.html" becomes "a.b.pdf".
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".pdf");
}

void PrepareTarget(const QString& fileName)
{
    const QFileInfo info(fileName);
    // Creates missing parent folders as well and also succeeds when the folder already exists.
    if (!QDir().mkpath(info.absolutePath()))
        throw EFileError(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.")
                             .arg(QDir::toNativeSeparators(info.absolutePath())),
                         fileName);
    if (info.exists()) {
        if (!info.isFile())
            throw EFileError(QStringLiteral("\"%1\" ist keine Datei.").arg(QDir::toNativeSeparators(fileName)),
                             fileName);
        // A second run in the same second replaces the first one's file, also a read-only one.
        QFile::setPermissions(fileName,
                              QFile::permissions(fileName) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

void Save(const TReportDocument& doc, const QString& fileName, const TWriteGuard& guard)
{
    PrepareTarget(fileName);
    // Block by block: a large record never stands in memory a second time as one text.
    AtomicFile::TWriter file(fileName, guard);
    const QByteArray nl = TReportDocument::NL.toUtf8();
    for (const QString& block : doc.Blocks()) {
        file.Append(block.toUtf8());
        file.Append(nl);
    }
    // Must stay last: an exception from an Append skips it, and the old file is then not replaced.
    file.Commit();
}

} // namespace ReportOutput
