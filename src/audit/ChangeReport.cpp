/*
 * Works out what changed between two moments by comparing the version in force at the start with
 * the one in force at the end, for the activities and for the client's own data. The histories and
 * the names behind stored ids are read first; each history is then sorted into added, deleted or
 * changed, and the client's versions are compared last, using the period and side already stored
 * in the result. Field values are turned into display text before they are compared, so a
 * difference that the text does not show is not reported. Two further functions supply possible
 * starting moments for a period.
 */
#include "audit/ChangeReport.h"

#include "activities/Risk.h"
#include "activities/RiskCriteria.h"
#include "platform/PendingEvents.h"
#include "storage/ClientFiles.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ChangeReport {

namespace {

using ActivityHistory::THistory;
using ActivityHistory::TVersion;

// Used for comparing as well as for showing: two moments on the same day give the same text and so
// count as no change. Two invalid dates both give "-" and are equal too.
QString dateText(const QDateTime& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("-");
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

// An entry with its flags as the sheets' tables head them: "Buchhaltung (R, M)".
QStringList flaggedEntries(const TCheckList& list, const QStringList& flagNames)
{
    // The flags become part of the entry's text. If "Buchhaltung (R)" gains a flag, the comparison
    // finds "Buchhaltung (R)" removed and "Buchhaltung (R, M)" added.
    QStringList out;
    for (const TListEntry& e : list.Items) {
        if (e.Caption.isEmpty())
            continue;
        QStringList set;
        // Columns and flag names are matched by position, and the shorter of the two ends the
        // loop. With the names R, M, D and the columns "x", "", "x" the result is "(R, D)"; a
        // column holding only blanks counts as not set.
        for (int i = 0; i < e.Columns.size() && i < flagNames.size(); ++i) {
            if (!e.Columns[i].trimmed().isEmpty())
                set << flagNames[i];
        }
        out << (set.isEmpty() ? e.Caption
                              : e.Caption + QStringLiteral(" (") + set.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    return out;
}

// With no flag names the loop over the columns never runs, so a change in the columns of such a
// list goes unreported; only captions are compared.
QStringList entries(const TCheckList& list)
{
    return flaggedEntries(list, {});
}

// With "3|7" stored and only 3 known as "Einkauf", this gives "Einkauf (Nr. 3)" and "Nr. 7 (nicht
// mehr vorhanden)". Both versions are resolved with the same names, so renaming a department is
// not a change of the activity. The number keeps entries of equal name apart.
QStringList namedIds(const QString& stored, const QHash<QString, QString>& names)
{
    QStringList out;
    for (const QString& id : stored.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const auto found = names.constFind(id);
        out << (found != names.constEnd() ? found.value() + QStringLiteral(" (Nr. ") + id + QLatin1Char(')')
                                          : QStringLiteral("Nr. ") + id + QStringLiteral(" (nicht mehr vorhanden)"));
    }
    return out;
}

// One text per criterion holds both ratings, so changing one of them shows the old line as removed
// and the new one as added, while unchanged criteria drop out.
QStringList riskEntries(const TActivityRecord& r)
{
    QStringList out;
    for (int i = 0; i < RiskCriteria::Count; ++i) {
        // simplified turns line breaks and runs of blanks in the caption into single blanks, so
        // that the entry stays on one line.
        out << QStringLiteral("%1: Schwere %2, Wahrscheinlichkeit %3")
                   .arg(RiskCriteria::Caption(i).simplified())
                   .arg(r.RiskSev[std::size_t(i)])
                   .arg(r.RiskProhab[std::size_t(i)]);
    }
    return out;
}

// Collects differences in the order of the calls, which is the order of the rows in the report. It
// keeps a reference to the caller's vector, which must outlive it.
class TDiff
{
public:
    explicit TDiff(QVector<TFieldChange>& out)
        : FOut(out)
    {
    }
    void Text(const QString& field, const QString& a, const QString& b)
    {
        // The comparison is exact, including case and blanks. Equal values leave no entry, which
        // lets callers take an empty result as "nothing changed".
        if (a == b)
            return;
        TFieldChange c;
        c.Field = field;
        c.Old = a;
        c.New = b;
        FOut.append(c);
    }
    // Compares by membership, not by position: A, B against B, C gives A removed and C added.
    // Reordering the entries, or a different number of repeats of one that is in both lists, is no
    // change.
    void List(const QString& field, const QStringList& a, const QStringList& b)
    {
        TFieldChange c;
        c.Field = field;
        c.IsList = true;
        for (const QString& e : a) {
            if (!b.contains(e))
                c.Removed << e;
        }
        for (const QString& e : b) {
            if (!a.contains(e))
                c.Added << e;
        }
        if (!c.Removed.isEmpty() || !c.Added.isEmpty())
            FOut.append(c);
    }

private:
    QVector<TFieldChange>& FOut;
};

TVersionRef refOf(const TVersion& v)
{
    // The values are assigned by position, so they must follow the order of the fields in
    // TVersionRef.
    return {v.Number, v.Created, v.Author};
}

// One saved version of the client's data, reduced to the fields of one side. Group already holds
// "Ja" or "Nein" and is empty only in a default object, which diffClient relies on.
struct TClientVersion {
    TVersionRef Ref;
    QString Group, Data, Deputy, Agent, Officer;
};

// Returns the versions in ascending order, which clientAt depends on. Without a client file the
// list is empty and the client's part of the report stays empty.
QVector<TClientVersion> clientVersions(const TClientFolder& client, TActivitySide side)
{
    QVector<TClientVersion> versions;
    const QString path = client.ClientFile();
    if (!QFileInfo(path).isFile())
        return versions;
    const TConfigFile file = TConfigFile::ForReading(path, client.FileMode());
    const int latest = file.ReadInteger(QString::fromLatin1(Stamps::Section), QStringLiteral("version"), 1);
    // Both sides are kept in the same sections and differ only in this prefix, so a version
    // appears here even if the save concerned the other side. Comparing the fields later sorts
    // that out.
    const QString prefix = side == sideResp ? QStringLiteral("resp_") : QStringLiteral("pc_");
    for (int n : ActivityHistory::SectionNumbers(file, QStringLiteral("CLIENT"), latest)) {
        const QString s = ClientFiles::ClientSection(n);
        TClientVersion v;
        v.Ref.Number = n;
        v.Ref.Author = file.ReadString(s, QStringLiteral("author"), QString());
        const QString created = file.ReadString(s, QStringLiteral("date_created"), QString());
        // A date that cannot be read is treated like a missing one: Created stays invalid and the
        // next step fills it if possible. One damaged entry thus does not end the whole report.
        try {
            v.Ref.Created = created.isEmpty() ? QDateTime() : TConfigFile::TextToDate(created);
        } catch (const std::exception&) {
        }
        // If version 1 is dated 1 March and version 2 has no date, version 2 also gets 1 March and
        // replaces version 1 from that moment on. An undated first version has nothing to inherit
        // and stays invalid.
        if (!v.Ref.Created.isValid() && !versions.isEmpty())
            v.Ref.Created = versions.last().Ref.Created;
        v.Group = yesNo(file.ReadBool(s, prefix + QStringLiteral("group"), false));
        v.Data = file.ReadString(s, prefix + QStringLiteral("data"), QString());
        v.Deputy = file.ReadString(s, prefix + QStringLiteral("deputy"), QString());
        v.Agent = file.ReadString(s, prefix + QStringLiteral("agent"), QString());
        v.Officer = file.ReadString(s, prefix + QStringLiteral("privacy_officer"), QString());
        versions.append(v);
    }
    return versions;
}

// Returns the last version saved at or before the moment, or null. The pointer leads into the
// vector passed in, so that vector must stay alive and unchanged while it is used.
const TClientVersion* clientAt(const QVector<TClientVersion>& versions, const QDateTime& moment)
{
    const TClientVersion* found = nullptr;
    for (const TClientVersion& v : versions) {
        // A version without a date does not end the search: it counts as in force at any moment.
        // The first one dated later ends it, so what follows is not looked at.
        if (v.Ref.Created.isValid() && v.Ref.Created > moment)
            break;
        found = &v;
    }
    return found;
}

void diffClient(TChanges& changes, const QVector<TClientVersion>& versions)
{
    const TClientVersion* before = clientAt(versions, changes.From);
    const TClientVersion* after = clientAt(versions, changes.To);
    // Both pointers lead into the same vector, so equal addresses mean that no other version came
    // into force in the period.
    if (!after || after == before)
        return;
    static const TClientVersion none;
    // If the client did not exist yet at the start, the comparison runs against empty fields, so
    // each field that has a value is reported as new.
    const TClientVersion& a = before ? *before : none;
    TDiff d(changes.Client);
    const bool resp = changes.Side == sideResp;
    // Without an earlier version the old value is empty and not "Nein". As the new one is "Ja" or
    // "Nein", a client first saved in the period always yields at least this change.
    d.Text(QStringLiteral("Firmengruppe"), before ? a.Group : QString(), after->Group);
    d.Text(resp ? QStringLiteral("Verantwortlicher") : QStringLiteral("Auftragsverarbeiter"), a.Data, after->Data);
    d.Text(resp ? QStringLiteral("ggf. gemeinsam Verantwortlicher")
                : QStringLiteral("ggf. weiterer gemeinsamer Auftragsverarbeiter"),
           a.Deputy, after->Deputy);
    d.Text(resp ? QStringLiteral("ggf. Vertreter des Verantwortlichen")
                : QStringLiteral("ggf. Vertreter des Auftragsverarbeiters"),
           a.Agent, after->Agent);
    d.Text(QStringLiteral("ggf. Datenschutzbeauftragter"), a.Officer, after->Officer);
    // Without an earlier version ClientBefore keeps its default values. ClientAfter is set even if
    // no field differed.
    if (before)
        changes.ClientBefore = before->Ref;
    changes.ClientAfter = after->Ref;
}

// "2024-03-05_14-30-00_x.pdf" gives 5 March 2024, 14:30:00. The underscore after the seconds is
// required. Digits that form no real date, such as month 13, match the pattern but still give an
// invalid result.
QDateTime stampOfName(const QString& name)
{
    static const QRegularExpression stamp(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})_"));
    const QRegularExpressionMatch m = stamp.match(name);
    if (!m.hasMatch())
        return QDateTime();
    return QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

} // namespace

// The names are those stored now, not those at the time of a version. A missing file leaves its
// map empty, and namedIds then marks the ids concerned as no longer present.
TNames ReadNames(const TClientFolder& client)
{
    TNames names;
    const auto read = [&client](const QString& path, const QString& nameKey, QHash<QString, QString>& into) {
        if (!QFileInfo(path).isFile())
            return;
        const TConfigFile file = TConfigFile::ForReading(path, client.FileMode());
        QStringList sections;
        file.GetSections(&sections);
        for (const QString& s : sections) {
            // This section holds data about the file itself and is no entry of the list.
            if (s == QString::fromLatin1(Stamps::Section))
                continue;
            const QString id = file.ReadString(s, QStringLiteral("id"), QString());
            // If an id occurs twice, the first section wins. Sections without an id are left out,
            // since nothing could refer to them.
            if (!id.isEmpty() && !into.contains(id))
                into.insert(id, file.ReadString(s, nameKey, QString()));
        }
    };
    read(client.DepartmentsFile(), QStringLiteral("department"), names.Departments);
    read(client.SubcontractorsFile(), QStringLiteral("subcontractor"), names.Subcontractors);
    return names;
}

// a is the older record and b the newer; swapping them would exchange old with new and added with
// removed. Labels are plain text, because the document escapes them. Some fields are compared for
// one side only, and several carry a different label for each side.
QVector<TFieldChange> Diff(const TActivityRecord& a, const TActivityRecord& b, TActivitySide side, const TNames& names)
{
    // The order must be that of the columns stored with the entries, because flaggedEntries
    // matches by position.
    static const QStringList rights{QStringLiteral("R"), QStringLiteral("M"), QStringLiteral("D")};
    static const QStringList software{QStringLiteral("R"), QStringLiteral("M"), QStringLiteral("D"),
                                      QStringLiteral("I"), QStringLiteral("S"), QStringLiteral("C")};
    QVector<TFieldChange> out;
    TDiff d(out);
    const bool resp = side == sideResp;
    d.Text(resp ? QStringLiteral("Verarbeitungstätigkeit") : QStringLiteral("Auftragsverarbeitung"), a.ProcessName,
           b.ProcessName);
    d.Text(resp ? QStringLiteral("Datum der Einführung") : QStringLiteral("Datum des Vertrags"),
           dateText(a.ProcessStart), dateText(b.ProcessStart));
    d.Text(QStringLiteral("Datum der letzten Änderung"), dateText(a.ProcessChanged), dateText(b.ProcessChanged));
    if (resp) {
        // For the controller this field holds department ids separated by "|"; for the processor
        // the same field is compared below as free text naming the customer.
        d.List(QStringLiteral("Verantwortliche Fachabteilung"), namedIds(a.Responsible, names.Departments),
               namedIds(b.Responsible, names.Departments));
        d.Text(QStringLiteral("Zweck der Verarbeitung"), a.Purpose, b.Purpose);
        d.Text(QStringLiteral("Profiling"), yesNo(a.Profiling), yesNo(b.Profiling));
        d.Text(QStringLiteral("Scoring"), yesNo(a.Scoring), yesNo(b.Scoring));
        d.Text(QStringLiteral("Eingesetztes Verfahren"), a.Method, b.Method);
        d.List(QStringLiteral("Rechtsgrundlage der Datenverarbeitung"), entries(a.ProcessingLaw),
               entries(b.ProcessingLaw));
    } else {
        d.Text(QStringLiteral("Auftraggeber"), a.Responsible, b.Responsible);
        d.List(QStringLiteral("Kategorien von Verarbeitungen"), entries(a.Computing), entries(b.Computing));
    }
    d.List(QStringLiteral("Kategorien betroffener Personen"), entries(a.Victims), entries(b.Victims));
    d.List(resp ? QStringLiteral("Kategorien personenbezogener Daten") : QStringLiteral("Art personenbezogener Daten"),
           entries(a.CatNormal), entries(b.CatNormal));
    d.List(resp ? QStringLiteral("Besondere Kategorien personenbezogener Daten")
                : QStringLiteral("Besondere Arten personenbezogener Daten"),
           entries(a.CatSpecial), entries(b.CatSpecial));
    if (resp) {
        d.List(QStringLiteral("Interne Empfänger"), flaggedEntries(a.ReciInternal, rights),
               flaggedEntries(b.ReciInternal, rights));
        d.List(QStringLiteral("Externe Empfänger"), flaggedEntries(a.ReciExternal, rights),
               flaggedEntries(b.ReciExternal, rights));
    }
    d.Text(QStringLiteral("Übermittlung in ein Land außerhalb der EU"), yesNo(a.Transfer), yesNo(b.Transfer));
    d.Text(QStringLiteral("Die Datenübermittlung findet wie folgt statt"), a.TransferDesc, b.TransferDesc);
    d.Text(QStringLiteral("Empfänger im Drittland"), a.TransferReci, b.TransferReci);
    d.Text(QStringLiteral("Begründung der Datenübermittlung"), a.TransferReason, b.TransferReason);
    d.List(QStringLiteral("Rechtsgrundlage der Übermittlung"), entries(a.TransferLaw), entries(b.TransferLaw));
    d.Text(QStringLiteral("Übermittlung nach Art. 49 Abs. 1 Unterabsatz 1 DS-GVO"), yesNo(a.TransferLaw4911),
           yesNo(b.TransferLaw4911));
    d.Text(QStringLiteral("Übermittlung nach Art. 49 Abs. 1 Unterabsatz 2 DS-GVO"), yesNo(a.TransferLaw4912),
           yesNo(b.TransferLaw4912));
    d.Text(QStringLiteral("Übernommene angemessene Garantien"), a.TransferWaranties, b.TransferWaranties);
    d.List(QStringLiteral("Fristen für die Löschung"), entries(a.DelDeadline), entries(b.DelDeadline));
    d.List(QStringLiteral("Software und Systeme"), flaggedEntries(a.Software, software),
           flaggedEntries(b.Software, software));
    if (resp) {
        // A rating without a label becomes "-", so two ratings that both lack one count as equal.
        const auto label = [](int risk) {
            const QString text = GetRiskLabel(risk);
            return text.isEmpty() ? QStringLiteral("-") : text;
        };
        d.Text(QStringLiteral("Festgestelltes Risiko"), label(a.RiskTotal), label(b.RiskTotal));
        d.List(QStringLiteral("Bewertete Risiken"), riskEntries(a), riskEntries(b));
    } else {
        d.List(QStringLiteral("Subunternehmer"), namedIds(a.Subcontractors, names.Subcontractors),
               namedIds(b.Subcontractors, names.Subcontractors));
    }
    d.List(QStringLiteral("TOM-Anlagen"), entries(a.Toms), entries(b.Toms));
    return out;
}

// Sorts each history by its state at both ends. A version saved exactly at the start belongs to
// the old state, one saved exactly at the end to the new. An activity created and deleted within
// the period appears in both lists.
TChanges Compute(const QVector<THistory>& histories, TActivitySide side, const QDateTime& from, const QDateTime& to,
                 const TNames& names)
{
    TChanges changes;
    changes.Side = side;
    changes.From = from;
    changes.To = to;
    for (const THistory& h : histories) {
        // An entry that is neither active nor deleted is passed over, as is one without versions,
        // for which there is nothing to compare.
        if ((!h.Active && !h.Deleted) || h.Versions.isEmpty())
            continue;
        const TVersion* before = h.At(from);
        const TVersion* after = h.At(to);
        if (!after)
            continue; // created after the period
        // The flag is not evaluated: if it is unknown whether the deletion came before the start,
        // the entry stays in and is reported below as deleted.
        bool unknownBeforeStart = false;
        if (h.DeletedAtOrBefore(from, &unknownBeforeStart))
            continue; // gone before the period
        bool unknownAtEnd = false;
        const bool deletedByEnd = h.DeletedAtOrBefore(to, &unknownAtEnd);
        if (deletedByEnd || unknownAtEnd) {
            // A deletion without a date is reported: it may lie in the period, and telling of it
            // is safer than leaving it out.
            changes.Deleted.append({h.Number, after->Record.ProcessName, refOf(*after), h.DeletedAt, h.DeletedBy});
        }
        // This has to follow the check for null at the end: here the activity exists at the end
        // but did not at the start.
        if (!before) {
            changes.Added.append({h.Number, after->Record.ProcessName, refOf(*after), QDateTime(), QString()});
            continue;
        }
        // Equal pointers mean that no version was saved in between. A deleted activity is already
        // listed and is not reported as changed as well.
        if (before == after || deletedByEnd || unknownAtEnd)
            continue;
        TChangedActivity c;
        c.Number = h.Number;
        c.Name = after->Record.ProcessName;
        c.Before = refOf(*before);
        c.After = refOf(*after);
        for (const TVersion& v : h.Versions) {
            if (v.Number > before->Number && v.Number <= after->Number)
                c.Saved.append(refOf(v));
        }
        // Only the two ends are compared: a value changed in version 4 and changed back in version
        // 5 does not show, although both saves are listed in Saved.
        c.Changes = Diff(before->Record, after->Record, side, names);
        // A save that changed nothing is no change.
        if (!c.Changes.isEmpty())
            changes.Changed.append(c);
    }
    return changes;
}

// The client's data has to come second, since diffClient takes period and side from the result of
// the first step.
TChanges Compute(const TClientFolder& client, TActivitySide side, const QDateTime& from, const QDateTime& to)
{
    TChanges changes = Compute(ActivityHistory::Read(client, side), side, from, to, ReadNames(client));
    diffClient(changes, clientVersions(client, side));
    return changes;
}

// Looks only at files directly in the folder, without links. With no files the result is invalid,
// and the caller has to allow for that.
QDateTime LastSubmission(const TClientFolder& client)
{
    QDateTime newest;
    const QFileInfoList files = QDir(client.SendFolder()).entryInfoList(QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& info : files) {
        PendingEvents::Process();
        QDateTime stamp = stampOfName(info.fileName());
        // The time in the name has priority because it survives copying; the file's own time is
        // used only for names without a valid stamp.
        if (!stamp.isValid())
            stamp = info.lastModified();
        if (!newest.isValid() || stamp > newest)
            newest = stamp;
    }
    return newest;
}

// Reads the creation date of the file as a whole, not that of a single version. Without the file
// the result is invalid, which is also the default passed for a missing entry.
QDateTime ClientCreated(const TClientFolder& client)
{
    if (!QFileInfo(client.ClientFile()).isFile())
        return QDateTime();
    const TConfigFile file = TConfigFile::ForReading(client.ClientFile(), client.FileMode());
    return file.ReadDate(QString::fromLatin1(Stamps::Section), QStringLiteral("date_created"), QDateTime());
}

} // namespace ChangeReport
