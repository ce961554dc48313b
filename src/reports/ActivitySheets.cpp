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

// Builds the HTML sheets of processing activities for a responsible party or a processor.
// addShedule walks the numbered sections of one side's index file, skips inactive entries and
// passes the file name of the others to addSheet, which picks the file's version section and wraps
// it in a TSheetReader. The row builders turn the reader's values into FieldRow lines, with
// lookups in other data going through the shared ctx, and the finished lines reach the document in
// one AddLines call. The two sides share the page frame, the transfer rows and the software row,
// and differ in the remaining rows, captions and legal references.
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

// The fixed texts are made into HTML once: a record of a thousand activities repeats them.
QString profilingBlock(const TActivityFields& f)
{
    static const QString question = bold(SheetTexts::ProfilingQuestion) + QStringLiteral("<br />") + NL;
    static const QString explained = QStringLiteral("<br /><br />") + NL + QStringLiteral("<hr />") + NL
                                     + QStringLiteral("<small>") + Entities(SheetTexts::ProfilingExplained)
                                     + QStringLiteral("<br /><br />") + NL + Entities(SheetTexts::ScoringExplained)
                                     + QStringLiteral("</small><br />&nbsp;");
    return question + SheetTexts::ProfilingLabel + getYesNoToBool(f.Profiling) + QStringLiteral("<br />") + NL
           + SheetTexts::ScoringLabel + getYesNoToBool(f.Scoring) + explained;
}

QString categories(const TActivityFields& f)
{
    const bool resp = f.Side == sideResp;
    static const QString normal[] = {bold(SheetTexts::CatNormalLabel(sideResp)),
                                     bold(SheetTexts::CatNormalLabel(sideProcessor))};
    static const QString special[] = {bold(SheetTexts::CatSpecialLabel(sideResp)),
                                      bold(SheetTexts::CatSpecialLabel(sideProcessor))};
    return normal[resp ? 0 : 1] + entries(f.CatNormal) + QStringLiteral("<br />") + special[resp ? 0 : 1]
           + entries(f.CatSpecial) + (resp ? QStringLiteral("<br />") : QString());
}

QString recipients(const TActivityFields& f)
{
    static const QString internal = bold(SheetTexts::InternalUse) + QStringLiteral("<br />");
    static const QString external = bold(SheetTexts::ExternalUse) + QStringLiteral("<br />");
    return internal + noEmptyTextListed(SheetParts::getRecipients(f.ReciInternal, false))
           + QStringLiteral("<br /><br /><br />") + external
           + noEmptyTextListed(SheetParts::getRecipients(f.ReciExternal, true)) + QStringLiteral("<br /><br /><br />")
           + SheetParts::getInfoPrivilegs();
}

QString art49(const TActivityFields& f)
{
    static const QString first = Entities(SheetTexts::Art49Intro) + QStringLiteral("<br /><br />")
                                 + bold(SheetTexts::Art49First);
    static const QString second = QStringLiteral("<br /><br />") + bold(SheetTexts::Art49Second);
    static const QString guarantees = QStringLiteral("<br /><br />") + Entities(SheetTexts::Art49Guarantees)
                                      + QStringLiteral("<br />");
    return first + yesNo(f.TransferLaw4911) + second + yesNo(f.TransferLaw4912) + guarantees + text(f.TransferWaranties)
           + QStringLiteral("<br />&nbsp;");
}

// The rows' captions and references as HTML.
struct THtmlRow {
    QString Caption;
    QString Reference;
};

const QVector<THtmlRow>& htmlRows(TActivitySide side)
{
    const auto make = [](TActivitySide s) {
        QVector<THtmlRow> rows;
        for (const SheetTexts::TSheetRow& row : SheetTexts::Rows(s))
            rows << THtmlRow{Entities(row.Caption), Entities(row.Reference)};
        return rows;
    };
    static const QVector<THtmlRow> resp = make(sideResp);
    static const QVector<THtmlRow> processor = make(sideProcessor);
    return side == sideProcessor ? processor : resp;
}

// Title band, dates, TOM box and footnote of a side as HTML.
struct THtmlFrame {
    QString Kind;
    QString StartLabel;
    QString ChangedLabel;
    QString TomsIntro;
    QString Footnote;
};

const THtmlFrame& htmlFrame(TActivitySide side)
{
    const auto make = [](TActivitySide s) {
        return THtmlFrame{Entities(SheetTexts::Kind(s)), Entities(SheetTexts::StartLabel(s)),
                          Entities(SheetTexts::ChangedLabel), Entities(SheetTexts::TomsIntro(s)),
                          Entities(SheetTexts::Footnote)};
    };
    static const THtmlFrame resp = make(sideResp);
    static const THtmlFrame processor = make(sideProcessor);
    return side == sideProcessor ? processor : resp;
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
    case SheetTexts::fldTransfer: {
        static const QString flag = bold(SheetTexts::TransferFlag);
        static const QString how = QStringLiteral("<br /><br />") + bold(SheetTexts::TransferHow);
        return flag + yesNo(f.Transfer) + how + text(f.TransferDesc);
    }
    case SheetTexts::fldTransferReci: {
        static const QString recipients = bold(SheetTexts::TransferReci);
        return recipients + text(f.TransferReci);
    }
    case SheetTexts::fldTransferReason: {
        static const QString question = Entities(SheetTexts::TransferReason) + QStringLiteral("<br /><br />");
        return question + text(f.TransferReason);
    }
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
    if (f.Version <= 0)
        return;
    const bool resp = side == sideResp;
    const THtmlFrame& frame = htmlFrame(side);

    const QString comment = resp ? QStringLiteral("VERARBEITUNGSTAETIGKEIT VERANTWORTLICHER")
                                 : QStringLiteral("VERARBEITUNGSTAETIGKEIT AUFTRAGSVERARBEITER");
    QStringList lines;
    lines << SheetParts::Begin(comment) << QStringLiteral("<div class=\"page\">");
    lines << QStringLiteral("\t<div class=\"bkgrey borderbottom\">")
          << QStringLiteral("\t\t<div class=\"width80 block borderright center\"><b>") + frame.Kind
                 + QStringLiteral("</b><br />") + noEmptyText(Esc(f.Name)) + QStringLiteral("</div>")
          << QStringLiteral("\t\t<div class=\"width20 block center\"><b>") + SheetTexts::Number
                 + QStringLiteral("<sup>1</sup></b><br />") + noEmptyText(Esc(f.Number)) + QStringLiteral("</div>")
          << QStringLiteral("\t</div>");
    lines << QStringLiteral("\t<div class=\"bkgrey borderbottom\">")
          << QStringLiteral("\t\t<div class=\"width50 block borderright left top\">") + frame.StartLabel
                 + DateText(f.Start.isValid() ? f.Start : ctx.Now) + QStringLiteral("</div>")
          << QStringLiteral("\t\t<div class=\"width50 block left top\">") + frame.ChangedLabel
                 + DateText(f.Changed.isValid() ? f.Changed : ctx.Now) + QStringLiteral("</div>")
          << QStringLiteral("\t</div>");
    const QVector<SheetTexts::TSheetRow>& rows = SheetTexts::Rows(side);
    const QVector<THtmlRow>& html = htmlRows(side);
    for (int i = 0; i < rows.size(); ++i) {
        lines << FieldRow(html[i].Caption, html[i].Reference, content(ctx, rows[i].Field, f), rows[i].Border,
                          rows[i].Tall ? QStringLiteral("minheight7") : QStringLiteral("minheight3"));
    }
    lines << QStringLiteral("</div>") << QStringLiteral("<br />");

    // "sheetend" keeps the attachment box and the footnote together on one page when printed.
    lines << QStringLiteral("<div class=\"sheetend\">");
    lines << QStringLiteral("<div class=\"border\">")
          << QStringLiteral("\t<div class=\"top\">") + frame.TomsIntro + QStringLiteral("<br /><b>")
                 + SheetTexts::TomsPrefix(side) + SheetParts::getTOMsList(f.Toms) + QStringLiteral("</b></div>")
          << QStringLiteral("</div>") << QStringLiteral("<br />");
    lines << QStringLiteral("<hr />")
          << QStringLiteral("<small><sup>1</sup>&nbsp;") + frame.Footnote + QStringLiteral("</small>")
          << QStringLiteral("<hr />");
    lines << QStringLiteral("</div>") << SheetParts::End(comment);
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
        if (!ctx.InRecord(activitySide, index, n))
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
