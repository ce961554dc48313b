// Cover sheets and overviews of the record.
#include "reports/RecordDocuments.h"

#include "activities/ActivityFiles.h"
#include "reports/ReportHtml.h"
#include "reports/SheetParts.h"
#include "reports/SheetTexts.h"
#include "storage/ClientFiles.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

using namespace ReportHtml;

namespace RecordDocuments {

namespace {

// Builds the cover sheet and the tabular activity overview for each side of the record. The four
// public functions differ only in the set of texts they pass: addGeneralForm fills a cover from
// the client file, and addIndex makes a table from the active entries of an index file. The text
// sets also carry the key names, so they decide which data is read as well as how it is labelled.
const QString NL = TReportDocument::NL;

QString strong(const QString& text)
{
    return QStringLiteral("<strong>") + Entities(text) + QStringLiteral("</strong>");
}

void addGeneralForm(TReportDocument& doc, TReportContext& ctx, TActivitySide side, const char* commentText)
{
    const SheetTexts::TCoverTexts& t = SheetTexts::Cover(side);
    const TConfigFile& file = ctx.Files().Read(ctx.Folder().ClientFile());
    const QString section = ClientFiles::ClientSection(ctx.ClientVersion(
        file, SheetParts::ReadNumber(file, QString::fromLatin1(Stamps::Section), QStringLiteral("version"), 1)));
    // The record as of a date says which.
    const QString asOf = ctx.Versions ? QStringLiteral("<br />Stand: ")
                                            + ctx.Versions->AsOf().toString(QStringLiteral("dd.MM.yyyy"))
                                      : QString();
    const auto text = [&](const char* key) {
        return nl2br(Esc(file.ReadString(section, t.Prefix + QString::fromLatin1(key), QString())));
    };
    const bool group = SheetParts::ReadNumber(file, section, t.Prefix + QStringLiteral("group"), 0) != 0;
    const QString comment = QString::fromLatin1(commentText);
    // The processor's first heading has always had a line break more.
    const QString first = strong(t.First) + (side == sideProcessor ? QStringLiteral("<br />") : QString());
    doc.AddLines({
        SheetParts::Begin(comment),
        QStringLiteral("<div class=\"page\">"),
        QStringLiteral("\t<div class=\"bkgrey borderbottom\">"),
        QStringLiteral("\t\t<div class=\"width80 block borderright center\"><h1>") + Entities(t.Title)
            + QStringLiteral("<br />") + Entities(t.Subtitle) + QStringLiteral("</h1></div>"),
        QStringLiteral("\t\t<div class=\"width20 block top right\"><strong>Vorblatt</strong>") + asOf
            + QStringLiteral("</div>"),
        QStringLiteral("\t</div>"),
        QStringLiteral("\t<div class=\"borderbottom minheight7\">"),
        QStringLiteral("\t\t<div class=\"width50 block top\">") + first + QStringLiteral("Firmengruppe: ")
            + getYesNoToBool(group) + QStringLiteral("<br /><br />") + text("data") + QStringLiteral("</div>"),
        QStringLiteral("\t\t<div class=\"width50 block top\">") + strong(t.Deputy) + text("deputy")
            + QStringLiteral("</div>"),
        QStringLiteral("\t</div>"),
        QStringLiteral("\t<div class=\"borderbottom minheight7\">"),
        QStringLiteral("\t\t<div>") + strong(t.Agent) + text("agent") + QStringLiteral("</div>"),
        QStringLiteral("\t</div>"),
        QStringLiteral("\t<div class=\"minheight7\">"),
        QStringLiteral("\t\t<div>") + strong(t.Officer) + text("privacy_officer") + QStringLiteral("</div>"),
        QStringLiteral("\t</div>"),
        QStringLiteral("</div>"),
        SheetParts::End(comment),
    });
}

void addIndex(TReportDocument& doc, TReportContext& ctx, TActivitySide side, const char* commentText)
{
    const SheetTexts::TOverviewTexts& t = SheetTexts::Overview(side);
    const TConfigFile& index = ctx.Files().Read(ctx.Folder().IndexFile(side));
    QString rows;
    for (int n = 1; index.SectionExists(QString::number(n)) && !ctx.Stopped(); ++n) {
        if (!ActivityFiles::CountsAsActive(index, n))
            continue;
        const QString section = QString::number(n);
        rows += QStringLiteral("\t\t\t<tr>") + NL;
        for (int i = 0; i < t.Keys.size(); ++i) {
            const QString cls = i == 0 ? QStringLiteral("smallrow top center") : QStringLiteral("top");
            rows += QStringLiteral("\t\t\t\t<td class=\"") + cls
                    + QStringLiteral("\">")
                    // Multi-line texts (the joint controller's address) keep their lines, as on the sheets.
                    + nl2br(Esc(index.ReadString(section, t.Keys[i], QString()))) + QStringLiteral("</td>") + NL;
        }
        rows += QStringLiteral("\t\t\t</tr>") + NL;
    }
    if (rows.isEmpty()) {
        doc.Add(QStringLiteral("-"));
        return;
    }
    QString head = QStringLiteral("\t\t\t<tr class=\"bkgrey\">") + NL;
    for (int i = 0; i < t.Captions.size(); ++i) {
        const QString cls = i == 0 ? QStringLiteral("smallrow top center bold") : QStringLiteral("top center bold");
        head += QStringLiteral("\t\t\t\t<td class=\"") + cls + QStringLiteral("\">") + Entities(t.Captions[i])
                + QStringLiteral("</td>") + NL;
    }
    head += QStringLiteral("\t\t\t</tr>");
    const QString comment = QString::fromLatin1(commentText);
    QStringList lines{SheetParts::Begin(comment), QStringLiteral("<div class=\"page pagelandscape\">")};
    lines << SheetParts::TitleBand(Entities(t.Title), ctx.Now);
    lines << QStringList{
        QStringLiteral("\t<div>"),
        QStringLiteral("\t\t<div><strong>") + Entities(t.Heading) + QStringLiteral("</strong>"),
        QStringLiteral("\t\t<table class=\"width100\">"),
        head,
        rows + QStringLiteral("\t\t</table>"),
        QStringLiteral("\t\t</div>"),
        QStringLiteral("\t</div>"),
        QStringLiteral("</div>"),
        SheetParts::End(comment),
    };
    doc.AddLines(lines);
}

} // namespace

void addGeneralFormResp(TReportDocument& doc, TReportContext& ctx)
{
    addGeneralForm(doc, ctx, sideResp, "MANTELBOGEN VERANTWORTLICHER");
}

void addGeneralFormPC(TReportDocument& doc, TReportContext& ctx)
{
    addGeneralForm(doc, ctx, sideProcessor, "MANTELBOGEN AUFTRAGSVERARBEITER");
}

void addIndexResp(TReportDocument& doc, TReportContext& ctx)
{
    addIndex(doc, ctx, sideResp, "VERZEICHNISUEBERSICHT VERANTWORTLICHER");
}

void addIndexPC(TReportDocument& doc, TReportContext& ctx)
{
    addIndex(doc, ctx, sideProcessor, "VERZEICHNISUEBERSICHT AUFTRAGSVERARBEITER");
}

} // namespace RecordDocuments
