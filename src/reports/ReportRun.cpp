#include "reports/ReportRun.h"

#include "reports/RecordDocuments.h"
#include "reports/ReportContext.h"
#include "reports/ReportFrame.h"
#include "storage/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

const QString TReportRun::Charset = QStringLiteral("UTF-8");

namespace {

// The signature block that follows a section.
enum class TSignature {
    None,
    SideWhenAlone, // the side's, only when the section is the only one
    Side,          // the side's (none while neither activity page shows)
    Resp,          // the responsible party's, whatever page shows
};

using TBuilder = void (*)(TReportDocument&, TReportContext&, const TReportRunOptions&);

struct TSectionStep {
    TReportBox Box;
    TBuilder Build; // null: the section has no builder yet and appends nothing
    TSignature Signature;
};

int selectedActivity(const QString& cell)
{
    bool ok = false;
    const int number = cell.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(cell));
    return number;
}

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

// The fixed order of the sections. The registers get their builders with the register
// documents: addTOMs, addEvaluate, addProfilingList, addScoringList, addRisksList,
// addSoftwareList, addDepartments, addSubonctractors.
const TSectionStep Steps[SectionBoxCount] = {
    {boxGeneralForm, buildGeneralForm, TSignature::SideWhenAlone},
    {boxOverview, buildOverview, TSignature::None},
    {boxShedule, buildSelectedShedule, TSignature::Side},
    {boxShedules, buildShedules, TSignature::Side},
    {boxTOMs, nullptr, TSignature::None}, // addTOMs signs its attachments itself
    {boxEvaluate, nullptr, TSignature::Side},
    {boxProfiling, nullptr, TSignature::Resp},
    {boxScoring, nullptr, TSignature::Resp},
    {boxRisks, nullptr, TSignature::Resp},
    {boxSoftware, nullptr, TSignature::Side},
    {boxDepartments, nullptr, TSignature::None},
    {boxSubcontractors, nullptr, TSignature::None},
};

TSheduleType signatureSide(TSignature signature, TSheduleType side, int sectionCount)
{
    switch (signature) {
    case TSignature::None:
        return shtNone;
    case TSignature::SideWhenAlone:
        return sectionCount == 1 ? side : shtNone;
    case TSignature::Side:
        return side;
    case TSignature::Resp:
        return shtResp;
    }
    return shtNone;
}

} // namespace

TReportRun::TReportRun(const TReportRunOptions& options)
    : FOptions(options)
{
}

int TReportRun::SectionCount() const
{
    return ReportSections::SectionCount(FOptions.Selection);
}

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
    FPosition = 0;
    const int count = SectionCount();
    TReportContext ctx(FOptions.Folder, FOptions.Side);
    ctx.DepartmentContacts = ReportSections::DepartmentContacts(FOptions.Selection);
    ctx.SubcontractorContacts = FOptions.Selection[boxSubcontractorsWithContact];
    ctx.StopRequested = StopRequested;
    ctx.PendingEvents = PendingEvents;

    TReportDocument doc;
    ReportFrame::addBeginDoc(doc, Charset, ReportSections::Title(FOptions.Selection));
    if (!progressStep())
        return std::nullopt;

    int counter = 1;
    for (const TSectionStep& step : Steps) {
        if (!FOptions.Selection[step.Box])
            continue;
        if (step.Build) {
            step.Build(doc, ctx, FOptions);
            ReportFrame::addSignature(doc, signatureSide(step.Signature, FOptions.Side, count));
        }
        if (!progressStep())
            return std::nullopt;
        if (counter < count) {
            ReportFrame::addPagebreak(doc);
            ++counter;
        }
    }
    ReportFrame::addEndDoc(doc, FOptions.Application, FOptions.Version);
    return doc;
}

namespace ReportOutput {

QString HtmlFileName(const TClientFolder& folder, const QDateTime& now)
{
    return folder.ReportsFolder() + QLatin1Char('/') + now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss_"))
           + QStringLiteral("report.html");
}

QString PdfFileName(const QString& htmlFile)
{
    const QFileInfo info(htmlFile);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".pdf");
}

void Save(const TReportDocument& doc, const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!QDir().mkpath(info.absolutePath()))
        throw EFileError(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.")
                             .arg(QDir::toNativeSeparators(info.absolutePath())),
                         fileName);
    if (info.exists()) {
        if (!info.isFile())
            throw EFileError(QStringLiteral("\"%1\" ist keine Datei.").arg(QDir::toNativeSeparators(fileName)), fileName);
        // A second run in the same second replaces the first one's file, also a read-only one.
        QFile::setPermissions(fileName, QFile::permissions(fileName) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QByteArray bytes = doc.ToUtf8();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFileError(file.errorString(), fileName);
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        file.commit();
        throw EFileError(error, fileName);
    }
    if (!file.commit())
        throw EFileError(file.errorString(), fileName);
}

} // namespace ReportOutput
