/*
 * Checks a data folder in two parts and reports both as text or JSON. The folder check comes
 * first, because its client list and its list of unread clients steer the completeness check per
 * client and side. Both results then go to one printer, which changes nothing in them. The exit
 * status is derived from the same two lists, so it does not depend on the output format.
 */
#include "cli/Commands.h"

#include "activities/ActivityIndex.h"
#include "audit/Completeness.h"
#include "cli/CliSession.h"
#include "cli/FolderCheck.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace Cli {

namespace {

// The second part: what Art. 30 asks and the record does not say, per client and side.
struct TCompleteness {
    QString Client;
    // For a client whose files cannot be read this is only the default: its one entry stands for
    // both sides.
    TActivitySide Side = sideResp;
    Completeness::TResult Result;
    QString NotChecked; // why the side could not be checked; empty when it was
};

// The caption is for people reading the text output; sideKey() gives the lower-case form that the
// JSON carries.
QString sideCaption(TActivitySide side)
{
    return side == sideResp ? QStringLiteral("Verantwortlicher") : QStringLiteral("Auftragsverarbeiter");
}

QString sideKey(TActivitySide side)
{
    return side == sideResp ? QStringLiteral("verantwortlicher") : QStringLiteral("auftragsverarbeiter");
}

// A side that could not be checked counts as a finding, so an unreadable file cannot pass as
// complete. The text output and the exit status both use this test.
bool isFinding(const TCompleteness& c)
{
    return !c.NotChecked.isEmpty() || !c.Result.IsComplete();
}

// A side is checked when it has an activity that counts: a client without processor activities
// owes no processor's master data.
QVector<TCompleteness> completeness(const TSession& session, const FolderCheck::TResult& check)
{
    QVector<TCompleteness> out;
    for (const QString& name : check.Clients) {
        if (check.UnreadClients.contains(name)) {
            // One entry for the whole client is enough: the folder check has already named the
            // files, and reading them again for each side would only repeat the errors.
            out.append({name,
                        sideResp,
                        {},
                        QStringLiteral("nicht geprüft: Dateien des Mandanten lassen sich nicht lesen (siehe oben).")});
            continue;
        }
        const TClientFolder client(session.Store, session.DataFolder, name, session.Settings.EncryptFiles);
        for (const TActivitySide side : {sideResp, sideProcessor}) {
            TCompleteness c{name, side, {}, {}};
            // An error from the index or from the check itself is kept as text in this side's
            // entry, so the other side and the remaining clients are still checked.
            try {
                const ActivityIndex::TIndex index = ActivityIndex::Read(client, side);
                // An empty index also passes this test. The continue skips the append below, so
                // such a side is missing from both outputs instead of showing up as complete.
                if (std::none_of(index.Entries.cbegin(), index.Entries.cend(),
                                 [](const ActivityIndex::TActivityEntry& e) { return e.CountsAsActive(); }))
                    continue;
                c.Result = Completeness::Check(client, side);
            } catch (const EVelloxError& e) {
                c.NotChecked = QStringLiteral("nicht geprüft: ") + e.Message();
            }
            out.append(c);
        }
    }
    return out;
}

QString findingLine(const FolderCheck::TFinding& f)
{
    const QString place = f.Line > 0 ? QStringLiteral("%1:%2").arg(f.File).arg(f.Line) : f.File;
    // One arg() call with three texts fills all places at once, so a "%1" inside a finding's text
    // is not taken for a place to fill.
    return QStringLiteral("%1: %2 [%3]").arg(place, f.Text, FolderCheck::KindName(f.Kind));
}

// Joins the findings into one line, such as "text (article); text (article)". The callers leave
// out empty lists, which would give an empty text.
QString missing(const QVector<Completeness::TFinding>& findings)
{
    QStringList texts;
    for (const Completeness::TFinding& f : findings)
        texts << QStringLiteral("%1 (%2)").arg(f.Text, f.Article);
    return texts.join(QStringLiteral("; "));
}

void printText(const TSession& session, const QVector<FolderCheck::TFinding>& findings,
               const QVector<TCompleteness>& parts, const TConsole& console)
{
    console.Out(QStringLiteral("Prüfung des Datenordners \"%1\"").arg(QDir::toNativeSeparators(session.DataFolder)));
    console.Out(QString());
    console.Out(QStringLiteral("Dateien:"));
    for (const FolderCheck::TFinding& f : findings)
        console.Out(QStringLiteral("  ") + findingLine(f));
    if (findings.isEmpty())
        console.Out(QStringLiteral("  Keine Befunde."));
    else if (findings.size() == 1)
        console.Out(QStringLiteral("  1 Befund."));
    else
        console.Out(QStringLiteral("  %1 Befunde.").arg(findings.size()));
    console.Out(QString());
    console.Out(QStringLiteral("Vollständigkeit (Art. 30 DS-GVO):"));
    // Serves only to decide on the closing line: it stays 0 when no side has a finding, which is
    // also the case when there was no side to check.
    int incomplete = 0;
    for (const TCompleteness& c : parts) {
        if (!isFinding(c))
            continue;
        const QString head = QStringLiteral("  %1, %2: ").arg(c.Client, sideCaption(c.Side));
        // An unchecked side has no usable result, so its reason takes the place of the counts and
        // the details.
        if (!c.NotChecked.isEmpty()) {
            console.Out(head + c.NotChecked);
            ++incomplete;
            continue;
        }
        console.Out(head
                    + QStringLiteral("%1 von %2 Verarbeitungstätigkeiten unvollständig")
                          .arg(c.Result.IncompleteCount())
                          .arg(c.Result.Activities.size()));
        // These are the gaps in the client's own master data. They can exist while every activity
        // is complete, and the line above then says 0 of so many.
        if (!c.Result.Client.isEmpty())
            console.Out(QStringLiteral("    Stammdaten: ") + missing(c.Result.Client));
        for (const Completeness::TActivityFindings& a : c.Result.Activities) {
            if (!a.Findings.isEmpty())
                console.Out(QStringLiteral("    Nr. %1 \u201E%2\u201C: %3")
                                .arg(a.Number)
                                .arg(a.Name.trimmed(), missing(a.Findings)));
        }
        // Two incomplete activities and a gap in the master data add 3; however many master data
        // findings there are, they add 1.
        incomplete += c.Result.IncompleteCount() + (c.Result.Client.isEmpty() ? 0 : 1);
    }
    if (incomplete == 0)
        console.Out(QStringLiteral("  Vollständig."));
}

QJsonArray jsonFindings(const QVector<Completeness::TFinding>& findings)
{
    QJsonArray array;
    for (const Completeness::TFinding& f : findings)
        array.append(QJsonObject{{QStringLiteral("text"), f.Text}, {QStringLiteral("artikel"), f.Article}});
    return array;
}

void printJson(const TSession& session, const QVector<FolderCheck::TFinding>& findings,
               const QVector<TCompleteness>& parts, const TConsole& console)
{
    QJsonArray files;
    for (const FolderCheck::TFinding& f : findings) {
        // A finding without a line gets null for "zeile", not 0, so that a reader of the JSON
        // cannot take 0 for a position.
        files.append(QJsonObject{{QStringLiteral("datei"), f.File},
                                 {QStringLiteral("zeile"), f.Line > 0 ? QJsonValue(f.Line) : QJsonValue()},
                                 {QStringLiteral("art"), FolderCheck::KindName(f.Kind)},
                                 {QStringLiteral("text"), f.Text}});
    }
    QJsonArray sides;
    // Unlike the text output, this lists complete sides too, with an empty "stammdaten" and an
    // empty "taetigkeiten".
    for (const TCompleteness& c : parts) {
        QJsonObject side{{QStringLiteral("mandant"), c.Client}, {QStringLiteral("seite"), sideKey(c.Side)}};
        // A side carries either "nichtGeprueft" or the three result keys, not both; readers can
        // tell the cases apart by which key is present.
        if (!c.NotChecked.isEmpty()) {
            side.insert(QStringLiteral("nichtGeprueft"), c.NotChecked);
        } else {
            side.insert(QStringLiteral("stammdaten"), jsonFindings(c.Result.Client));
            QJsonArray activities;
            for (const Completeness::TActivityFindings& a : c.Result.Activities) {
                if (!a.Findings.isEmpty())
                    activities.append(QJsonObject{{QStringLiteral("nummer"), a.Number},
                                                  {QStringLiteral("name"), a.Name.trimmed()},
                                                  {QStringLiteral("befunde"), jsonFindings(a.Findings)}});
            }
            side.insert(QStringLiteral("taetigkeiten"), activities);
            // The number of all activities checked, not only of those listed with findings: 5
            // checked and 2 incomplete give 5 here and two entries above.
            side.insert(QStringLiteral("geprueft"), int(c.Result.Activities.size()));
        }
        sides.append(side);
    }
    const QJsonObject root{{QStringLiteral("datenordner"), session.DataFolder},
                           {QStringLiteral("befunde"), files},
                           {QStringLiteral("vollstaendigkeit"), sides}};
    // The indented JSON ends with a line feed and Out() adds another; trimming avoids an empty
    // line at the end.
    console.Out(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
}

} // namespace

int RunCheck(const TArguments& arguments, const TContext&, const TConsole& console)
{
    const TSession session = OpenSession(arguments, console);
    const FolderCheck::TResult check = FolderCheck::Run(session.DataFolder, session.Store);
    QVector<FolderCheck::TFinding> findings = check.Findings.Items();
    std::stable_sort(findings.begin(), findings.end(),
                     [](const FolderCheck::TFinding& a, const FolderCheck::TFinding& b) {
                         return a.File != b.File ? a.File < b.File : a.Line < b.Line;
                     });
    const QVector<TCompleteness> parts = completeness(session, check);
    if (arguments.Json)
        printJson(session, findings, parts, console);
    else
        printText(session, findings, parts, console);
    // One finding in either part is enough for exRefused; exError is left to the exceptions that
    // end the command.
    const bool found = !findings.isEmpty() || std::any_of(parts.cbegin(), parts.cend(), isFinding);
    return found ? exRefused : exOk;
}

} // namespace Cli
