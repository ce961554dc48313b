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

enum class TListKind { Profiling, Scoring, Risks };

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

// The current version section of an activity file.
QString currentSection(const TConfigFile& file, int* version = nullptr)
{
    // A file without a version number counts as version 1. The number is also handed out on
    // request, for evalItem(), which walks back through the earlier versions.
    const int n = SheetParts::ReadNumber(file, QString::fromLatin1(Stamps::Section), QStringLiteral("version"), 1);
    if (version)
        *version = n;
    return ActivityFiles::VersionSection(n);
}

// Profiling and scoring are flags, so any value but 0 qualifies and a missing one does not. The
// risk has to lie above rskMedium; a medium risk itself is not listed.
bool qualifies(const TConfigFile& file, const QString& section, TListKind kind)
{
    switch (kind) {
    case TListKind::Profiling:
        return SheetParts::ReadNumber(file, section, QStringLiteral("profiling"), 0) != 0;
    case TListKind::Scoring:
        return SheetParts::ReadNumber(file, section, QStringLiteral("scoring"), 0) != 0;
    case TListKind::Risks:
        return SheetParts::ReadNumber(file, section, QStringLiteral("risk_total"), 0) > rskMedium;
    }
    return false;
}

void addActivityList(TReportDocument& doc, TReportContext& ctx, TListKind kind, const TListTexts& t)
{
    // This reference is used throughout the loop while Read() is called for other files, so it
    // relies on Read() keeping earlier results alive.
    const TConfigFile& index = ctx.Files().Read(ctx.Folder().IndexFile(sideResp));
    QString items;
    // Entries are sections named 1, 2, 3 and so on, and the first missing number ends the loop:
    // with sections 1, 2 and 4, only 1 and 2 are visited. A stop request also ends it, but the
    // page is still written with the items found so far.
    for (int n = 1; index.SectionExists(QString::number(n)) && !ctx.Stopped(); ++n) {
        // The state is tested in the index first, so the files of inactive activities are not read
        // at all.
        if (!ActivityFiles::CountsAsActive(index, n))
            continue;
        const QString fileName = ctx.Folder().ActivityFile(sideResp, n);
        if (!TReportFiles::Exists(fileName))
            continue;
        const TConfigFile& file = ctx.Files().Read(fileName);
        const QString section = currentSection(file);
        if (!qualifies(file, section, kind))
            continue;
        const QString item = ConcatStr(Esc(file.ReadString(section, QStringLiteral("process_id"), QString())),
                                       Esc(file.ReadString(section, QStringLiteral("process_name"), QString())), Dash,
                                       QString(), QStringLiteral("#"));
        if (!item.isEmpty())
            items += QStringLiteral("\t<li>") + item + QStringLiteral("</li>") + NL;
    }
    // Without a match the register shows a single "-" instead of an empty list.
    const QString list = items.isEmpty() ? ListOf(QStringLiteral("-"))
                                         : QStringLiteral("<ul>") + NL + items + QStringLiteral("</ul>");
    // The div opened in the first body line is closed in the second, so the two must be changed
    // together.
    doc.AddLines(SheetParts::RegisterPage(
        QString::fromLatin1(t.Comment), QString::fromLatin1(t.Title), ctx.Now,
        {QStringLiteral("\t<div><strong>") + QString::fromLatin1(t.Heading) + QStringLiteral("</strong>")
             + QString::fromLatin1(t.Lead) + QStringLiteral("<br /><br />"),
         list + QStringLiteral("<br />&nbsp;</div>")}));
}

// Process and State are escaped when they are filled in, and SubItems holds finished list items,
// so evalItemText() inserts them without escaping. Risk and SubItems stay empty when the activity
// file does not exist.
struct TEvalItem {
    int ProcessId = 0;
    QString Process;
    QString State;
    QString Risk;
    QString SubItems;
};

TEvalItem evalItem(TReportContext& ctx, const TConfigFile& index, int n, TActivitySide side)
{
    const QString entry = QString::number(n);
    TEvalItem item;
    item.ProcessId = SheetParts::ReadNumber(index, entry, QStringLiteral("id"), 0);
    item.Process = Esc(index.ReadString(entry, QStringLiteral("process"), QStringLiteral("-nicht gefunden-")));
    item.State = Esc(TranslateProcessState(index.ReadString(entry, QStringLiteral("state"), ActivityFiles::StateActive)));
    // The id stored in the entry, not the entry's own number n, selects the file and appears after
    // the "#" in the output.
    const QString fileName = ctx.Folder().ActivityFile(side, item.ProcessId);
    if (!TReportFiles::Exists(fileName))
        return item;
    const TConfigFile& file = ctx.Files().Read(fileName);
    ctx.ProcessEvents();
    int version = 1;
    const QString current = currentSection(file, &version);
    // Runs from the newest version to the oldest and skips missing sections. With version 3 and no
    // section for version 2, the change dates of 3 and 1 are listed, in that order.
    for (int v = version; v >= 1; --v) {
        const QString section = ActivityFiles::VersionSection(v);
        if (file.SectionExists(section))
            item.SubItems += QStringLiteral("\t\t\t\t<li>")
                             + Esc(file.ReadString(section, QStringLiteral("process_changed"), QString()))
                             + QStringLiteral("</li>") + NL;
    }
    // Only the current version supplies the risk; a missing value is read as 0 before it is turned
    // into a label.
    item.Risk = GetRiskLabel(SheetParts::ReadNumber(file, current, QStringLiteral("risk_total"), 0));
    return item;
}

// Nests three headed entries under the activity: state, risk and change dates. Empty values go
// through noEmptyText(), which covers activities whose file was not found.
QString evalItemText(const TEvalItem& item)
{
    const auto sub = [](const char* heading, const QString& list) {
        return QStringLiteral("\t\t<li><i><u>") + QString::fromLatin1(heading) + QStringLiteral("</u></i>") + NL + list
               + QStringLiteral("</li>") + NL;
    };
    const auto single = [](const QString& text) {
        return QStringLiteral("\t\t\t<ul><li>") + noEmptyText(text) + QStringLiteral("</li></ul><br />") + NL;
    };
    return QStringLiteral("<li><b>#") + QString::number(item.ProcessId) + Dash + item.Process
           + QStringLiteral("</b><br /><br />") + NL + QStringLiteral("\t<ul>") + NL + sub("Status", single(item.State))
           + sub("Datenschutzrisiko lt. Vorabpr&uuml;fung", single(item.Risk))
           + sub("Aktualisierung", QStringLiteral("\t\t\t<ul>") + NL + noEmptyText(item.SubItems) + QStringLiteral("<br />")
                                       + NL + QStringLiteral("\t\t\t</ul>") + NL)
           + QStringLiteral("\t</ul>") + NL + QStringLiteral("<br /><br /></li>");
}

} // namespace

void addProfilingList(TReportDocument& doc, TReportContext& ctx)
{
    addActivityList(doc, ctx, TListKind::Profiling, ProfilingTexts);
}

void addScoringList(TReportDocument& doc, TReportContext& ctx)
{
    addActivityList(doc, ctx, TListKind::Scoring, ScoringTexts);
}

void addRisksList(TReportDocument& doc, TReportContext& ctx)
{
    addActivityList(doc, ctx, TListKind::Risks, RisksTexts);
}

// Covers the side the caller names and, unlike the three lists above, applies no filter: inactive
// activities are included and shown with their state.
void addEvaluate(TReportDocument& doc, TReportContext& ctx, TSheduleType side)
{
    if (side == shtNone)
        return;
    const TActivitySide activitySide = SideOf(side);
    const QString indexFile = ctx.Folder().IndexFile(activitySide);
    // Without an index file no page is added, whereas an index without entries still gives a page
    // with an empty list.
    if (!TReportFiles::Exists(indexFile))
        return;
    const TConfigFile& index = ctx.Files().Read(indexFile);
    QStringList items;
    for (int n = 1; index.SectionExists(QString::number(n)) && !ctx.Stopped(); ++n)
        items << evalItemText(evalItem(ctx, index, n, activitySide));

    QStringList body{QStringLiteral("\t<div><strong>Ein Nachweis zur Erf&uuml;llung der Rechenschaftspflicht nach Art. 5 "
                                    "Abs. 1 lit a DS-GVO, Art. 5 Abs. 1 lit. b DS-GVO, Art. 5 Abs. 1 lit c DS-GVO, Art. "
                                    "5 Abs. 1 lit. d DS-GVO und Art. 5 Abs. 2 DS-GVO.</strong><br /><br />"),
                     QStringLiteral("<ul>")};
    // Closes the list and the div opened by the first two body lines, so it must come after the
    // items.
    body << items << QStringLiteral("</ul><br /></div>");
    doc.AddLines(SheetParts::RegisterPage(QStringLiteral("EVALUIERUNG"),
                                          QStringLiteral("Evaluierungsverzeichnis<br />") + SheetParts::SideTitle(side), ctx.Now,
                                          body));
}

} // namespace RegisterDocuments
