// The registers of activities: profiling, scoring, high risk, and the evaluation register.
#include "reports/RegisterDocuments.h"

#include "activities/ActivityFiles.h"
#include "activities/Risk.h"
#include "reports/ReportHtml.h"
#include "reports/SheetParts.h"
#include "storage/Common.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

using namespace ReportHtml;

namespace RegisterDocuments {

namespace {

const QString NL = TReportDocument::NL;

// The texts are finished HTML in plain ASCII with umlauts as entities. That is why fromLatin1() is
// enough to convert them and why they are not passed through Esc(), which is meant for raw values.
struct TListTexts {
    const char* Comment;
    const char* Title;
    const char* Heading;
    const char* Lead;
};

const TListTexts ProfilingTexts = {
    "PROFILINGVERZEICHNIS",
    "Profilingverzeichnis",
    "Profilingt&auml;tigkeiten",
    "Profiling ist die Erstellung, Aktualisierung und Verwendung von Profilen durch Sammlung von personenbezogenen "
    "Daten, um Nutzer- und Verhaltsprofile zu erstellen. Wir f&uuml;hren Profiling bei den "
    "Verarbeitungst&auml;tigkeiten durch:",
};

const TListTexts ScoringTexts = {
    "SCORINGVERZEICHNIS",
    "Scoringverzeichnis",
    "Scoringt&auml;tigkeiten",
    "Beim Scoring werden anhand von gesammelten Erfahrungen aus der Vergangenheit m&ouml;glichst zuverl&auml;ssige "
    "Prognosen auf die Kreditw&uuml;rdigkeit und Bonit&auml;t erstellt. Wir f&uuml;hren Scoring bei den "
    "Verarbeitungst&auml;tigkeiten durch:",
};

const TListTexts RisksTexts = {
    "RISIKOVERZEICHNIS",
    "Risikoverzeichnis",
    "Riskante Datenverarbeitung",
    "Wir f&uuml;hren Verarbeitungst&auml;tigkeiten mit voraussichtlich hohem Risiko bei der Verarbeitung auf die "
    "Rechte und Freiheiten der betreffenden Person durch (Vorabpr&uuml;fung):",
};

const QString Dash = QStringLiteral("&nbsp;&nbsp;-&nbsp;&nbsp;");

QString evalItemText(const TEvalItem& item)
{
    const auto sub = [](const char* heading, const QString& list) {
        return QStringLiteral("\t\t<li><i><u>") + QString::fromLatin1(heading) + QStringLiteral("</u></i>") + NL + list
               + QStringLiteral("</li>") + NL;
    };
    const auto single = [](const QString& text) {
        return QStringLiteral("\t\t\t<ul><li>") + noEmptyText(text) + QStringLiteral("</li></ul><br />") + NL;
    };
    QString changes;
    for (const QString& changed : item.SubItems)
        changes += QStringLiteral("\t\t\t\t<li>") + Esc(changed) + QStringLiteral("</li>") + NL;
    return QStringLiteral("<li><b>#") + QString::number(item.ProcessId) + Dash + Esc(item.Process)
           + QStringLiteral("</b><br /><br />") + NL + QStringLiteral("\t<ul>") + NL
           + sub("Status", single(Esc(item.State))) + sub("Datenschutzrisiko lt. Vorabpr&uuml;fung", single(item.Risk))
           + sub("Aktualisierung", QStringLiteral("\t\t\t<ul>") + NL + noEmptyText(changes) + QStringLiteral("<br />")
                                       + NL + QStringLiteral("\t\t\t</ul>") + NL)
           + QStringLiteral("\t</ul>") + NL + QStringLiteral("<br /><br /></li>");
}

void addActivityList(TReportDocument& doc, TReportContext& ctx, TActivityListKind kind, const TListTexts& t)
{
    QString items;
    for (const TListedActivity& activity : RegisterRecords::getListedActivities(ctx, kind)) {
        const QString item = ConcatStr(Esc(activity.Number), Esc(activity.Name), Dash, QString(), QStringLiteral("#"));
        if (!item.isEmpty())
            items += QStringLiteral("\t<li>") + item + QStringLiteral("</li>") + NL;
    }
    const QString list = items.isEmpty() ? ListOf(QStringLiteral("-"))
                                         : QStringLiteral("<ul>") + NL + items + QStringLiteral("</ul>");
    doc.AddLines(SheetParts::RegisterPage(QString::fromLatin1(t.Comment), QString::fromLatin1(t.Title), ctx.Now,
                                          {QStringLiteral("\t<div><strong>") + QString::fromLatin1(t.Heading)
                                               + QStringLiteral("</strong>") + QString::fromLatin1(t.Lead)
                                               + QStringLiteral("<br /><br />"),
                                           list + QStringLiteral("<br />&nbsp;</div>")}));
}

} // namespace

void addProfilingList(TReportDocument& doc, TReportContext& ctx)
{
    addActivityList(doc, ctx, TActivityListKind::Profiling, ProfilingTexts);
}

void addScoringList(TReportDocument& doc, TReportContext& ctx)
{
    addActivityList(doc, ctx, TActivityListKind::Scoring, ScoringTexts);
}

void addRisksList(TReportDocument& doc, TReportContext& ctx)
{
    addActivityList(doc, ctx, TActivityListKind::Risks, RisksTexts);
}

void addEvaluate(TReportDocument& doc, TReportContext& ctx, TSheduleType side)
{
    const std::optional<QVector<TEvalItem>> entries = RegisterRecords::getEvaluation(ctx, side);
    if (!entries)
        return;
    QStringList items;
    for (const TEvalItem& item : *entries)
        items << evalItemText(item);

    QStringList body{QStringLiteral(
                         "\t<div><strong>Ein Nachweis zur Erf&uuml;llung der Rechenschaftspflicht nach Art. 5 "
                         "Abs. 1 lit a DS-GVO, Art. 5 Abs. 1 lit. b DS-GVO, Art. 5 Abs. 1 lit c DS-GVO, Art. "
                         "5 Abs. 1 lit. d DS-GVO und Art. 5 Abs. 2 DS-GVO.</strong><br /><br />"),
                     QStringLiteral("<ul>")};
    body << items << QStringLiteral("</ul><br /></div>");
    doc.AddLines(SheetParts::RegisterPage(QStringLiteral("EVALUIERUNG"),
                                          QStringLiteral("Evaluierungsverzeichnis<br />") + SheetParts::SideTitle(side),
                                          ctx.Now, body));
}

} // namespace RegisterDocuments
