/*
 * Answers which activities and versions were in force at the end of a chosen day, and writes the
 * closing note on what the files cannot tell about that day. Options ties it together: it puts the
 * IRecordVersions object and the finished note into the options of a report run. The run's
 * inclusion test and the note both go through entryState with the same EndOfDay moment, so the
 * note speaks of activities the record does include.
 */
#include "audit/RecordAsOf.h"

#include "audit/ActivityHistory.h"
#include "reports/ReportHtml.h"
#include "reports/SheetParts.h"
#include "storage/ClientFiles.h"
#include "storage/ZelClasses.h"

#include <QFileInfo>

namespace RecordAsOf {

namespace {

using ActivityHistory::THistory;

QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

// Whether an index entry belongs to the record of the moment, and why it may be in doubt.
struct TEntryState {
    bool InRecord = false;
    // Filled in by DeletedAtOrBefore. Together with InRecord it marks an activity that is printed
    // although it may already have been deleted, and ClosingNote lists exactly these.
    bool DeletionUnknown = false;
};

TEntryState entryState(const THistory& h, const QDateTime& end)
{
    TEntryState state;
    // An entry that is neither active nor deleted stays out of the record whatever its dates say.
    if (!h.Active && !h.Deleted)
        return state;
    // No file: the entry's own date decides, as the sheet is missing anyway.
    const bool existed = h.Versions.isEmpty() ? (!h.EntryCreated.isValid() || h.EntryCreated <= end)
                                              : h.At(end) != nullptr;
    if (!existed)
        return state;
    // A deletion by `end` leaves InRecord false. Otherwise the entry is in, and the flag set by
    // this call travels with it.
    if (h.DeletedAtOrBefore(end, &state.DeletionUnknown))
        return state;
    state.InRecord = true;
    return state;
}

// Keeps its own copy of the folder and works out the end of the day once, so the shared object
// does not depend on the arguments it was made from.
class TVersionsAsOf final : public IRecordVersions
{
public:
    TVersionsAsOf(const TClientFolder& client, const QDate& day)
        : FClient(client)
        , FDay(day)
        , FEnd(ActivityHistory::EndOfDay(day))
    {
    }

    QDate AsOf() const override { return FDay; }

    bool InRecord(TActivitySide side, const TConfigFile& index, int entry) const override
    {
        // Reads the entry's history from the files on each call; nothing is cached between calls.
        return entryState(ActivityHistory::ReadEntry(FClient, side, index, entry), FEnd).InRecord;
    }

    // Gives the last version number up to FEnd, or 0 when none qualifies. Stopping at the first
    // later version relies on ReadVersions returning them oldest first. A version without a valid
    // date does not stop the search: with 1 of 3 March, 2 undated and 3 of 9 May, the day 1 April
    // gives 2.
    int ActivityVersion(const TConfigFile& file, int) const override
    {
        // The side only decides how the record fields are read, which is not needed here.
        const QVector<ActivityHistory::TVersion> versions = ActivityHistory::ReadVersions(file, sideResp, QDateTime(),
                                                                                          false);
        int found = 0;
        for (const ActivityHistory::TVersion& v : versions) {
            if (v.Created.isValid() && v.Created > FEnd)
                break;
            found = v.Number;
        }
        return found;
    }

    int ClientVersion(const TConfigFile& file, int latest) const override
    {
        int found = 0;
        for (int n : ActivityHistory::SectionNumbers(file, QStringLiteral("CLIENT"), latest)) {
            const QString section = ClientFiles::ClientSection(n);
            const QString created = file.ReadString(section, QStringLiteral("date_created"), QString());
            QDateTime moment;
            try {
                // A date that cannot be read throws; it is caught so that the section counts as
                // undated, and an undated section is accepted like one saved in time.
                moment = created.isEmpty() ? QDateTime() : TConfigFile::TextToDate(created);
            } catch (const std::exception&) {
            }
            // As with the activities, the search ends at the first later section, so the numbers
            // must come in the order they were saved.
            if (moment.isValid() && moment > FEnd)
                break;
            found = n;
        }
        // Master data first entered after the day: the first version is the nearest there is.
        return found > 0 ? found : 1;
    }

private:
    TClientFolder FClient;
    QDate FDay;
    QDateTime FEnd;
};

} // namespace

std::shared_ptr<const IRecordVersions> Versions(const TClientFolder& client, const QDate& day)
{
    return std::make_shared<TVersionsAsOf>(client, day);
}

// The items are ready HTML with entities, so text from the files must pass through Esc before it
// is inserted, as the process name does.
QStringList ClosingNote(const TClientFolder& client, TActivitySide side, const QDate& day)
{
    using ReportHtml::Esc;
    const QDateTime end = ActivityHistory::EndOfDay(day);
    QStringList items;
    items << QStringLiteral(
                 "Jede Verarbeitungst&auml;tigkeit ist in der Fassung abgebildet, die am %1 galt (der letzten "
                 "bis zum Ende dieses Tages gespeicherten). Sp&auml;ter angelegte und bis dahin gel&ouml;schte "
                 "Verarbeitungst&auml;tigkeiten sind nicht enthalten.")
                 .arg(dayText(day));
    for (const THistory& h : ActivityHistory::Read(client, side)) {
        const TEntryState state = entryState(h, end);
        if (!state.InRecord || !state.DeletionUnknown)
            continue;
        // Name and time come from the newest version, not from the one in force on the day. It is
        // null for an entry without versions, which then shows an empty name and "-".
        const ActivityHistory::TVersion* latest = h.Latest();
        items << QStringLiteral(
                     "Nr. %1 &bdquo;%2&ldquo; ist inzwischen gel&ouml;scht; wann, ist nicht gespeichert (nach "
                     "dem %3). Sie ist aufgef&uuml;hrt, weil sie am Stichtag noch bestanden haben kann.")
                     .arg(h.Number)
                     .arg(Esc(latest ? latest->Record.ProcessName : QString()),
                          latest ? latest->Created.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QStringLiteral("-"));
    }
    items << QStringLiteral("Die TOM-Anlagen, Fachabteilungen und Subunternehmer werden ohne fr&uuml;here Fassungen "
                            "gespeichert; sie sind im heutigen Stand abgebildet.");
    // Only this side gets the remark on the risk matrix.
    if (side == sideResp)
        items << QStringLiteral(
            "Das Bild der Risikomatrix ist nur f&uuml;r die neueste Fassung gespeichert; bei einer "
            "&auml;lteren Fassung fehlt es. Das festgestellte Risiko ist das der abgebildeten Fassung.");

    const QString NL = TReportDocument::NL;
    QString list = QStringLiteral("\t\t<ul>") + NL;
    for (const QString& item : items)
        list += QStringLiteral("\t\t\t<li>") + item + QStringLiteral("</li>") + NL;
    list += QStringLiteral("\t\t</ul>");
    const QString comment = QStringLiteral("HINWEISE ZUM STICHTAG");
    return {
        QStringLiteral("<br />"),
        SheetParts::Begin(comment),
        QStringLiteral("<div class=\"border\">"),
        QStringLiteral("\t<div class=\"top\"><b>Hinweise zum Verzeichnis zum Stichtag %1</b>").arg(dayText(day)),
        list,
        QStringLiteral("\t</div>"),
        QStringLiteral("</div>"),
        SheetParts::End(comment),
    };
}

// Selects the three parts of the record itself, leaving the caller no choice of boxes. `version`
// is plain text passed through, not to be confused with Versions, which decides by day.
TReportRunOptions Options(const TClientFolder& client, TActivitySide side, const QDate& day, const QString& application,
                          const QString& version)
{
    TReportRunOptions options;
    options.Folder = client;
    options.Side = side == sideResp ? shtResp : shtPC;
    options.Selection.Set(boxGeneralForm, true);
    options.Selection.Set(boxShedules, true);
    options.Selection.Set(boxTOMs, true);
    options.Application = application;
    options.Version = version;
    options.Versions = Versions(client, day);
    // Built from the files right now, while the object in Versions reads entries when it is asked.
    // A change to the files between the two can make the note and the sheets differ.
    options.ClosingNote = ClosingNote(client, side, day);
    return options;
}

} // namespace RecordAsOf
