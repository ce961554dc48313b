// The activity sheets of both sides.
#include "reports/RecordDocuments.h"

#include "activities/ActivityFiles.h"
#include "reports/ActivityFields.h"
#include "reports/ReportFrame.h"
#include "reports/ReportHtml.h"
#include "reports/SheetParts.h"
#include "reports/SheetTexts.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

using namespace ReportHtml;
using SheetParts::FieldRow;

namespace RecordDocuments {

namespace {

const QString NL = TReportDocument::NL;

using SheetTexts::TSheetField;

// listed(entries)
QString entries(const QVector<QString>& list)
{
    QVector<QString> escaped;
    escaped.reserve(list.size());
    for (const QString& entry : list)
        escaped << Esc(entry);
    return noEmptyTextListed(getList(escaped));
}

// a typed text
QString text(const QString& value)
{
    return noEmptyTextListed(mkList(nl2br(Esc(value))));
}

QString yesNo(bool value)
{
    return mkList(getYesNoToBool(value));
}

QString bold(const QString& label)
{
    return QStringLiteral("<b>") + Entities(label) + QStringLiteral("</b><br />");
}

QString profilingBlock(const TActivityFields& f)
{
    return bold(SheetTexts::ProfilingQuestion) + QStringLiteral("<br />") + NL + SheetTexts::ProfilingLabel
           + getYesNoToBool(f.Profiling) + QStringLiteral("<br />") + NL + SheetTexts::ScoringLabel
           + getYesNoToBool(f.Scoring) + QStringLiteral("<br /><br />") + NL + QStringLiteral("<hr />") + NL
           + QStringLiteral("<small>") + Entities(SheetTexts::ProfilingExplained) + QStringLiteral("<br /><br />") + NL
           + Entities(SheetTexts::ScoringExplained) + QStringLiteral("</small><br />&nbsp;");
}

QString categories(const TActivityFields& f)
{
    const bool resp = f.Side == sideResp;
    return bold(SheetTexts::CatNormalLabel(f.Side)) + entries(f.CatNormal) + QStringLiteral("<br />")
           + bold(SheetTexts::CatSpecialLabel(f.Side)) + entries(f.CatSpecial)
           + (resp ? QStringLiteral("<br />") : QString());
}

QString recipients(const TActivityFields& f)
{
    return bold(SheetTexts::InternalUse) + QStringLiteral("<br />")
           + noEmptyTextListed(SheetParts::getRecipients(f.ReciInternal, false)) + QStringLiteral("<br /><br /><br />")
           + bold(SheetTexts::ExternalUse) + QStringLiteral("<br />")
           + noEmptyTextListed(SheetParts::getRecipients(f.ReciExternal, true)) + QStringLiteral("<br /><br /><br />")
           + SheetParts::getInfoPrivilegs();
}

QString art49(const TActivityFields& f)
{
    return Entities(SheetTexts::Art49Intro) + QStringLiteral("<br /><br />") + bold(SheetTexts::Art49First)
           + yesNo(f.TransferLaw4911) + QStringLiteral("<br /><br />") + bold(SheetTexts::Art49Second)
           + yesNo(f.TransferLaw4912) + QStringLiteral("<br /><br />") + Entities(SheetTexts::Art49Guarantees)
           + QStringLiteral("<br />") + text(f.TransferWaranties) + QStringLiteral("<br />&nbsp;");
}

QString content(const TReportContext& ctx, TSheetField field, const TActivityFields& f)
{
    switch (field) {
    case SheetTexts::fldDepartments:
        return noEmptyTextListed(SheetParts::getDepartments(f.Departments));
    case SheetTexts::fldPurpose:
        return text(f.Purpose);
    case SheetTexts::fldProfiling:
        return profilingBlock(f);
    case SheetTexts::fldMethod:
        return noEmptyTextListed(nl2br(Esc(f.Method)));
    case SheetTexts::fldProcessingLaw:
        return entries(f.ProcessingLaw);
    case SheetTexts::fldVictims:
        return entries(f.Victims) + (f.Side == sideResp ? QStringLiteral("<br />&nbsp;") : QString());
    case SheetTexts::fldCategories:
        return categories(f);
    case SheetTexts::fldRecipients:
        return recipients(f);
    case SheetTexts::fldTransfer:
        return bold(SheetTexts::TransferFlag) + yesNo(f.Transfer) + QStringLiteral("<br /><br />")
               + bold(SheetTexts::TransferHow) + text(f.TransferDesc);
    case SheetTexts::fldTransferReci:
        return bold(SheetTexts::TransferReci) + text(f.TransferReci);
    case SheetTexts::fldTransferReason:
        return Entities(SheetTexts::TransferReason) + QStringLiteral("<br /><br />") + text(f.TransferReason);
    case SheetTexts::fldTransferLaw:
        return entries(f.TransferLaw);
    case SheetTexts::fldArt49:
        return art49(f);
    case SheetTexts::fldDeadline:
        return entries(f.DelDeadline);
    case SheetTexts::fldSoftware: {
        const SheetParts::TSoftwarePart software = SheetParts::getSoftwareTable(f.Software);
        return software.Table + QStringLiteral("<br /><br />") + software.Legend;
    }
    case SheetTexts::fldRisk:
        return noEmptyTextListed(SheetParts::getRisks(f));
    case SheetTexts::fldClient:
        return noEmptyTextListed(nl2br(Esc(f.Client)));
    case SheetTexts::fldComputing:
        return entries(f.Computing);
    case SheetTexts::fldSubcontractors:
        return noEmptyTextListed(SheetParts::getSubcontractors(ctx, f.Subcontractors));
    }
    return QString();
}

void addSheet(const QString& fileName, TReportDocument& doc, TReportContext& ctx, TActivitySide side)
{
    if (!TReportFiles::Exists(fileName))
        return;
    const TActivityFields f = ActivityFields::Read(ctx, side, fileName);
    const bool resp = side == sideResp;

    const QString comment =
        resp ? QStringLiteral("VERARBEITUNGSTAETIGKEIT VERANTWORTLICHER") : QStringLiteral("VERARBEITUNGSTAETIGKEIT AUFTRAGSVERARBEITER");
    QStringList lines;
    lines << SheetParts::Begin(comment) << QStringLiteral("<div class=\"page\">");
    lines << QStringLiteral("\t<div class=\"bkgrey borderbottom\">")
          << QStringLiteral("\t\t<div class=\"width80 block borderright center\"><b>") + Entities(SheetTexts::Kind(side))
                 + QStringLiteral("</b><br />") + noEmptyText(Esc(f.Name)) + QStringLiteral("</div>")
          << QStringLiteral("\t\t<div class=\"width20 block center\"><b>") + SheetTexts::Number
                 + QStringLiteral("<sup>1</sup></b><br />") + noEmptyText(Esc(f.Number)) + QStringLiteral("</div>")
          << QStringLiteral("\t</div>");
    lines << QStringLiteral("\t<div class=\"bkgrey borderbottom\">")
          << QStringLiteral("\t\t<div class=\"width50 block borderright left top\">")
                 + Entities(SheetTexts::StartLabel(side)) + DateText(f.Start.isValid() ? f.Start : ctx.Now)
                 + QStringLiteral("</div>")
          << QStringLiteral("\t\t<div class=\"width50 block left top\">") + Entities(SheetTexts::ChangedLabel)
                 + DateText(f.Changed.isValid() ? f.Changed : ctx.Now) + QStringLiteral("</div>")
          << QStringLiteral("\t</div>");
    for (const SheetTexts::TSheetRow& row : SheetTexts::Rows(side)) {
        lines << FieldRow(Entities(row.Caption), Entities(row.Reference), content(ctx, row.Field, f), row.Border,
                          row.Tall ? QStringLiteral("minheight7") : QStringLiteral("minheight3"));
    }
    lines << QStringLiteral("</div>") << QStringLiteral("<br />");

    lines << QStringLiteral("<div class=\"border\">")
          << QStringLiteral("\t<div class=\"top\">") + Entities(SheetTexts::TomsIntro(side)) + QStringLiteral("<br /><b>")
                 + SheetTexts::TomsPrefix(side) + SheetParts::getTOMsList(f.Toms) + QStringLiteral("</b></div>")
          << QStringLiteral("</div>") << QStringLiteral("<br />");
    lines << QStringLiteral("<hr />")
          << QStringLiteral("<small><sup>1</sup>&nbsp;") + Entities(SheetTexts::Footnote) + QStringLiteral("</small>")
          << QStringLiteral("<hr />") << SheetParts::End(comment);
    doc.AddLines(lines);
}

} // namespace

void addSheduleResp(const QString& fileName, TReportDocument& doc, TReportContext& ctx)
{
    addSheet(fileName, doc, ctx, sideResp);
}

void addShedulePC(const QString& fileName, TReportDocument& doc, TReportContext& ctx)
{
    addSheet(fileName, doc, ctx, sideProcessor);
}

int addShedule(TReportDocument& doc, TReportContext& ctx, TSheduleType side)
{
    if (side == shtNone)
        return 0;
    const TActivitySide activitySide = SideOf(side);
    const QString indexFile = ctx.Folder().IndexFile(activitySide);
    if (!TReportFiles::Exists(indexFile))
        return 0;
    const TConfigFile& index = ctx.Files().Read(indexFile);
    int sheets = 0;
    for (int n = 1; index.SectionExists(QString::number(n)) && !ctx.Stopped(); ++n) {
        if (!ActivityFiles::CountsAsActive(index, n))
            continue;
        if (sheets > 0)
            ReportFrame::addPagebreak(doc);
        const int id = SheetParts::ReadNumber(index, QString::number(n), QStringLiteral("id"), 0);
        addSheet(ctx.Folder().ActivityFile(activitySide, id), doc, ctx, activitySide);
        ++sheets;
        ctx.ProcessEvents();
    }
    return sheets;
}

} // namespace RecordDocuments
