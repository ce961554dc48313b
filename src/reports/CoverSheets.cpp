// Cover sheets and overviews of the record.
#include "reports/RecordDocuments.h"

#include "activities/ActivityFiles.h"
#include "reports/ReportHtml.h"
#include "reports/SheetParts.h"
#include "storage/ClientFiles.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

using namespace ReportHtml;

namespace RecordDocuments {

namespace {

const QString NL = TReportDocument::NL;

struct TCoverTexts {
    const char* Prefix; // key prefix in client.ini
    const char* Comment;
    const char* Title;
    const char* First; // heading of the first cell, up to "Firmengruppe: "
    const char* Deputy;
    const char* Agent;
    const char* Officer;
};

const TCoverTexts RespCover = {
    "resp_",
    "MANTELBOGEN VERANTWORTLICHER",
    "Verzeichnis von Verarbeitungst&auml;tigkeiten Verantwortlicher<br />gem. Artikel 30 Abs. 1 DS-GVO",
    "<strong>Verantwortlicher</strong>",
    "<strong>ggf. gemeinsam Verantwortlicher</strong>",
    "<strong>ggf. Vertreter des Verantwortlichen</strong>",
    "<strong>ggf. Datenschutzbeauftragter, wenn bestellt</strong>",
};

const TCoverTexts PcCover = {
    "pc_",
    "MANTELBOGEN AUFTRAGSVERARBEITER",
    "Verzeichnis von Verarbeitungst&auml;tigkeiten Auftragsverarbeiter<br />gem. Artikel 30 Abs. 2 DS-GVO",
    "<strong>Auftragsverarbeiter</strong><br />",
    "<strong>ggf. weiterer gemeinsamer Auftragsverarbeiter</strong>",
    "<strong>ggf. Vertreter des Auftragsverarbeiters</strong>",
    "<strong>ggf. Datenschutzbeauftragter des Auftragsverarbeiters, wenn bestellt</strong>",
};

void addGeneralForm(TReportDocument& doc, TReportContext& ctx, const TCoverTexts& t)
{
    const TConfigFile& file = ctx.Files().Read(ctx.Folder().ClientFile());
    const QString section = ClientFiles::ClientSection(ctx.ClientVersion(
        file, SheetParts::ReadNumber(file, QString::fromLatin1(Stamps::Section), QStringLiteral("version"), 1)));
    // The record as of a date says which.
    const QString asOf = ctx.Versions ? QStringLiteral("<br />Stand: ")
                                            + ctx.Versions->AsOf().toString(QStringLiteral("dd.MM.yyyy"))
                                      : QString();
    const QString prefix = QString::fromLatin1(t.Prefix);
    const auto text = [&](const char* key) {
        return nl2br(Esc(file.ReadString(section, prefix + QString::fromLatin1(key), QString())));
    };
    const bool group = SheetParts::ReadNumber(file, section, prefix + QStringLiteral("group"), 0) != 0;
    const QString comment = QString::fromLatin1(t.Comment);
    doc.AddLines({
        SheetParts::Begin(comment),
        QStringLiteral("<div class=\"page\">"),
        QStringLiteral("\t<div class=\"bkgrey borderbottom\">"),
        QStringLiteral("\t\t<div class=\"width80 block borderright center\"><h1>") + QString::fromLatin1(t.Title)
            + QStringLiteral("</h1></div>"),
        QStringLiteral("\t\t<div class=\"width20 block top right\"><strong>Vorblatt</strong>") + asOf
            + QStringLiteral("</div>"),
        QStringLiteral("\t</div>"),
        QStringLiteral("\t<div class=\"borderbottom minheight7\">"),
        QStringLiteral("\t\t<div class=\"width50 block top\">") + QString::fromLatin1(t.First)
            + QStringLiteral("Firmengruppe: ") + getYesNoToBool(group) + QStringLiteral("<br /><br />") + text("data")
            + QStringLiteral("</div>"),
        QStringLiteral("\t\t<div class=\"width50 block top\">") + QString::fromLatin1(t.Deputy) + text("deputy")
            + QStringLiteral("</div>"),
        QStringLiteral("\t</div>"),
        QStringLiteral("\t<div class=\"borderbottom minheight7\">"),
        QStringLiteral("\t\t<div>") + QString::fromLatin1(t.Agent) + text("agent") + QStringLiteral("</div>"),
        QStringLiteral("\t</div>"),
        QStringLiteral("\t<div class=\"minheight7\">"),
        QStringLiteral("\t\t<div>") + QString::fromLatin1(t.Officer) + text("privacy_officer")
            + QStringLiteral("</div>"),
        QStringLiteral("\t</div>"),
        QStringLiteral("</div>"),
        SheetParts::End(comment),
    });
}

struct TIndexTexts {
    TActivitySide Side;
    const char* Comment;
    const char* Title;
    const char* Heading;
    QStringList Keys;
    QStringList Captions;
};

void addIndex(TReportDocument& doc, TReportContext& ctx, const TIndexTexts& t)
{
    const TConfigFile& index = ctx.Files().Read(ctx.Folder().IndexFile(t.Side));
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
        head += QStringLiteral("\t\t\t\t<td class=\"") + cls + QStringLiteral("\">") + t.Captions[i]
                + QStringLiteral("</td>") + NL;
    }
    head += QStringLiteral("\t\t\t</tr>");
    const QString comment = QString::fromLatin1(t.Comment);
    QStringList lines{SheetParts::Begin(comment), QStringLiteral("<div class=\"page pagelandscape\">")};
    lines << SheetParts::TitleBand(QString::fromLatin1(t.Title), ctx.Now);
    lines << QStringList{
        QStringLiteral("\t<div>"),
        QStringLiteral("\t\t<div><strong>") + QString::fromLatin1(t.Heading) + QStringLiteral("</strong>"),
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

QStringList keys(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromLatin1(name);
    return list;
}

} // namespace

void addGeneralFormResp(TReportDocument& doc, TReportContext& ctx)
{
    addGeneralForm(doc, ctx, RespCover);
}

void addGeneralFormPC(TReportDocument& doc, TReportContext& ctx)
{
    addGeneralForm(doc, ctx, PcCover);
}

void addIndexResp(TReportDocument& doc, TReportContext& ctx)
{
    static const TIndexTexts texts = {
        sideResp,
        "VERZEICHNISUEBERSICHT VERANTWORTLICHER",
        "Verarbeitungsverzeichnis Verantwortlicher",
        "&Uuml;bersicht &uuml;ber die Verarbeitungst&auml;tigkeiten des Verantwortlichen",
        keys({"id", "process", "victims", "cat", "reci", "transfer", "del", "tom"}),
        keys({"Nr.", "Verarbeitung", "Betroffenengruppe", "Datenkategorien", "Empf&auml;nger",
              "&Uuml;bermittlung in Drittstaaten", "L&ouml;schfrist", "TOM Anlage"}),
    };
    addIndex(doc, ctx, texts);
}

void addIndexPC(TReportDocument& doc, TReportContext& ctx)
{
    static const TIndexTexts texts = {
        sideProcessor,
        "VERZEICHNISUEBERSICHT AUFTRAGSVERARBEITER",
        "Verarbeitungsverzeichnis Auftragsverarbeiter",
        "&Uuml;bersicht &uuml;ber die Verarbeitungst&auml;tigkeiten des Auftragsverarbeiters",
        keys({"id", "process", "agent", "victims", "cat", "reci", "transfer", "del", "tom"}),
        keys({"Nr.", "Verarbeitung", "Gemeinsam Verantwortliche", "Betroffenengruppe", "Datenkategorien",
              "Empf&auml;nger", "&Uuml;bermittlung in Drittstaaten", "L&ouml;schfrist", "TOM Anlage"}),
    };
    addIndex(doc, ctx, texts);
}

} // namespace RecordDocuments
