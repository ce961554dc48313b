/*
 * Turns each required entry that is empty in one side's records into a German finding with its
 * article. Check drives the full run: it reads the master data and the index, then sends every
 * active entry through checkFile to CheckActivity. CheckActivity and CheckClient judge records
 * already read and open no file themselves. MarkerTexts, ToolTip and SendQuestion only word a
 * result, while MarkerText repeats the check for a single number. Captions of TOM attachments are
 * compared after TomFiles::UpperAZ on both sides, so a list handed to CheckActivity must already
 * have gone through it.
 */
#include "audit/Completeness.h"

#include "activities/ActivityFiles.h"
#include "activities/RiskCriteria.h"
#include "commondata/TomFiles.h"
#include "platform/PendingEvents.h"
#include "storage/ZelClasses.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace Completeness {

namespace {

const QString Resp1 = QStringLiteral("Art. 30 Abs. 1 S. 2 lit. %1 DS-GVO");
const QString Pc2 = QStringLiteral("Art. 30 Abs. 2 lit. %1 DS-GVO");

// The two paragraphs give the same duty different letters, so callers pass both: a transfer is
// lit. e for sideResp and lit. c for the other side. In a branch that runs for one side only, the
// unused letter has no effect, which is why such calls repeat it.
QString article(TActivitySide side, char respLetter, char pcLetter)
{
    return side == sideResp ? Resp1.arg(QLatin1Char(respLetter)) : Pc2.arg(QLatin1Char(pcLetter));
}

// An entry counts only when its caption holds more than white space, so a list of blank entries is
// treated like an empty one.
bool hasEntries(const TCheckList& list)
{
    for (const TListEntry& e : list.Items) {
        if (!e.Caption.trimmed().isEmpty())
            return true;
    }
    return false;
}

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// The lines the address fields of the client and processor dialogs are preset with.
const QStringList& placeholderLines()
{
    // Built on the first call and then kept. ReadAddress compares whole trimmed lines with these,
    // case included, so a changed preset in a dialog must be changed here too or it would pass as
    // real data.
    static const QStringList lines{
        QStringLiteral("Name"),           QStringLiteral("Straße"),           QStringLiteral("Postleitzahl Ort"),
        QStringLiteral("Land"),           QStringLiteral("Telefon"),          QStringLiteral("Telefax"),
        QStringLiteral("E-Mail-Adresse"), QStringLiteral("Internet-Adresse"),
    };
    return lines;
}

void transferFindings(const TActivityRecord& r, TActivitySide side, QVector<TFinding>& out)
{
    // An unticked box is the record's explicit "Nein"; only a transfer that takes place needs more.
    if (!r.Transfer)
        return;
    const QString art = article(side, 'e', 'c');
    if (blank(r.TransferDesc))
        out.append({QStringLiteral("Beschreibung der Übermittlung in ein Drittland fehlt"), art});
    if (blank(r.TransferReci))
        out.append({QStringLiteral("Empfänger im Drittland fehlen"), art});
    // One basis is enough: an entry in the list or either of the two flags. TransferLaw4912 alone
    // therefore passes here, but the next test then asks for the guarantees as well.
    if (!hasEntries(r.TransferLaw) && !r.TransferLaw4911 && !r.TransferLaw4912)
        out.append({QStringLiteral("Rechtsgrundlage der Übermittlung in ein Drittland fehlt"), art});
    if (r.TransferLaw4912 && blank(r.TransferWaranties))
        out.append({QStringLiteral("Garantien zur Übermittlung nach Art. 49 Abs. 1 Unterabsatz 2 DS-GVO fehlen"), art});
}

void tomFindings(const TActivityRecord& r, TActivitySide side, const QStringList& tomCaptions, QVector<TFinding>& out)
{
    const QString art = article(side, 'g', 'd');
    if (!hasEntries(r.Toms)) {
        // With no reference at all there is one finding and no look at single captions.
        out.append({QStringLiteral("Verweis auf die technischen und organisatorischen Maßnahmen (TOM) fehlt"), art});
        return;
    }
    for (const TListEntry& e : r.Toms.Items) {
        if (e.Caption.trimmed().isEmpty())
            continue;
        // The reference is trimmed and folded like the entries of tomCaptions, so a difference in
        // case alone is no finding. The message keeps the caption as it was entered.
        if (!tomCaptions.contains(TomFiles::UpperAZ(e.Caption.trimmed())))
            out.append({QStringLiteral("TOM-Anlage \u201E%1\u201C ist nicht vorhanden").arg(e.Caption), art});
    }
}

bool riskUntouched(const TActivityRecord& r)
{
    // Both ratings must still equal the start values; a change in either one counts as an
    // assessment. An assessment that deliberately ends at the start values cannot be told apart
    // and is reported too.
    const RiskCriteria::TRatings start = RiskCriteria::StartRatings();
    return r.RiskSev == start && r.RiskProhab == start;
}

// The party an address field names ("des Verantwortlichen", ...) and whether the field may stay
// empty (where the party is only named when there is one).
void addressFindings(const QString& text, const QString& party, bool optional, const QString& art,
                     QVector<TFinding>& out)
{
    // `optional` matters for Empty and Placeholder only: an optional field may be empty, but
    // preset lines left in it are still reported. Once something real is entered, NoName and
    // NameOnly are findings for either kind of field. There is no default branch, so a new
    // TAddress value would add no finding until it gets a case.
    switch (ReadAddress(text)) {
    case TAddress::Complete:
        return;
    case TAddress::Empty:
        if (!optional)
            out.append({QStringLiteral("Name und Kontaktdaten %1 fehlen").arg(party), art});
        return;
    case TAddress::Placeholder:
        if (optional)
            out.append(
                {QStringLiteral("Angaben %1 enthalten nur die Vorgabe (ausfüllen oder Inhalt löschen)").arg(party),
                 art});
        else
            out.append({QStringLiteral("Name und Kontaktdaten %1 fehlen (nur die Vorgabe)").arg(party), art});
        return;
    case TAddress::NoName:
        out.append({QStringLiteral("Name %1 fehlt").arg(party), art});
        return;
    case TAddress::NameOnly:
        out.append({QStringLiteral("Kontaktdaten %1 fehlen").arg(party), art});
        return;
    }
}

} // namespace

// Counts activities only, not the findings in Client. A result can thus be incomplete with a count
// of 0, a case SendQuestion words separately.
int TResult::IncompleteCount() const
{
    int count = 0;
    for (const TActivityFindings& a : Activities)
        count += a.Findings.isEmpty() ? 0 : 1;
    return count;
}

// Drops blank lines, sets the preset lines apart and judges what remains. "Max Muster" with
// "Straße" below leaves one real line without a digit: NameOnly. "Max Muster" with "Musterweg 5"
// leaves two: Complete. "Name" with "Musterweg 5" is NoName, as the first line is still the
// preset.
TAddress ReadAddress(const QString& text)
{
    QStringList lines;
    // Works on a copy because replace changes the string in place. "\r\n" becomes two breaks, and
    // the empty line between them is dropped below.
    for (const QString& line : QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    if (lines.isEmpty())
        return TAddress::Empty;
    QStringList real;
    for (const QString& line : lines) {
        if (!placeholderLines().contains(line))
            real << line;
    }
    // Has to come before real.first() further down, which needs a list that is not empty.
    if (real.isEmpty())
        return TAddress::Placeholder;
    // Only the first line is tested, and before the real lines are counted; otherwise a full
    // address under an untouched "Name" would read as Complete.
    if (lines.first() == QStringLiteral("Name"))
        return TAddress::NoName;
    // A second line, or one line that carries a number or a mail address, is contact data.
    static const QRegularExpression contact(QStringLiteral("[0-9@]"));
    if (real.size() >= 2 || real.first().contains(contact))
        return TAddress::Complete;
    return TAddress::NameOnly;
}

QVector<TFinding> CheckActivity(const TActivityRecord& r, TActivitySide side, const QStringList& tomCaptions)
{
    QVector<TFinding> out;
    if (side == sideResp) {
        if (blank(r.Responsible))
            out.append({QStringLiteral("Verantwortliche Fachabteilung fehlt"), article(side, 'a', 'a')});
        if (blank(r.Purpose))
            out.append({QStringLiteral("Zweck der Verarbeitung fehlt"), article(side, 'b', 'b')});
        if (!hasEntries(r.Victims))
            out.append({QStringLiteral("Kategorien betroffener Personen fehlen"), article(side, 'c', 'c')});
        // Either list is enough, normal or special categories; the recipients below follow the
        // same rule with internal and external.
        if (!hasEntries(r.CatNormal) && !hasEntries(r.CatSpecial))
            out.append({QStringLiteral("Kategorien personenbezogener Daten fehlen"), article(side, 'c', 'c')});
        if (!hasEntries(r.ReciInternal) && !hasEntries(r.ReciExternal))
            out.append({QStringLiteral("Empfänger fehlen (intern, extern oder ausdrücklich \u201Ekeine\u201C)"),
                        article(side, 'd', 'd')});
        transferFindings(r, side, out);
        if (!hasEntries(r.DelDeadline))
            out.append({QStringLiteral("Löschfristen fehlen"), article(side, 'f', 'f')});
        tomFindings(r, side, tomCaptions, out);
        if (riskUntouched(r))
            out.append({QStringLiteral("Risikobewertung fehlt (alle Kriterien in der Ausgangsstellung)"),
                        QStringLiteral("Art. 35 DS-GVO (Vorabprüfung)")});
    } else {
        // On this side Responsible holds an address block, not a department, so a blank test would
        // let the preset lines pass. Empty and Placeholder share one message, and Complete adds
        // nothing.
        const TAddress client = ReadAddress(r.Responsible);
        if (client == TAddress::Empty || client == TAddress::Placeholder)
            out.append({QStringLiteral("Name und Kontaktdaten des Auftraggebers fehlen"), article(side, 'a', 'a')});
        else if (client == TAddress::NoName)
            out.append({QStringLiteral("Name des Auftraggebers fehlt"), article(side, 'a', 'a')});
        else if (client == TAddress::NameOnly)
            out.append({QStringLiteral("Kontaktdaten des Auftraggebers fehlen"), article(side, 'a', 'a')});
        if (!hasEntries(r.Computing))
            out.append({QStringLiteral("Kategorien von Verarbeitungen fehlen"), article(side, 'b', 'b')});
        transferFindings(r, side, out);
        tomFindings(r, side, tomCaptions, out);
    }
    return out;
}

// Only the first party of each side is mandatory. The other three are passed as optional, since an
// empty field there means that no such party exists.
QVector<TFinding> CheckClient(const TClientData& data, TActivitySide side)
{
    QVector<TFinding> out;
    if (side == sideResp) {
        const QString art = Resp1.arg(QLatin1Char('a'));
        addressFindings(data.RespData, QStringLiteral("des Verantwortlichen"), false, art, out);
        addressFindings(data.RespDeputy, QStringLiteral("des gemeinsam Verantwortlichen"), true, art, out);
        addressFindings(data.RespAgent, QStringLiteral("des Vertreters in der EU"), true, art, out);
        addressFindings(data.RespPrivacyOfficer, QStringLiteral("des Datenschutzbeauftragten"), true, art, out);
    } else {
        const QString art = Pc2.arg(QLatin1Char('a'));
        addressFindings(data.PcData, QStringLiteral("des Auftragsverarbeiters"), false, art, out);
        addressFindings(data.PcDeputy, QStringLiteral("des weiteren Auftragsverarbeiters"), true, art, out);
        addressFindings(data.PcAgent, QStringLiteral("des Vertreters in der EU"), true, art, out);
        addressFindings(data.PcPrivacyOfficer, QStringLiteral("des Datenschutzbeauftragten"), true, art, out);
    }
    return out;
}

namespace {

// The captions of the side's attachments that exist ("VA DATENSICHERUNG").
QStringList tomCaptions(const TClientFolder& client, TActivitySide side)
{
    QStringList captions;
    for (const QString& caption : TomFiles::Captions(client.Path(), side == sideResp ? TTomKind::tkVA : TTomKind::tkAV))
        captions << TomFiles::UpperAZ(caption);
    return captions;
}

// The findings of activity `a.Number` from its file, and its name from there; false (with the
// finding that says so) when the file is missing.
bool checkFile(const TClientFolder& client, TActivitySide side, const QStringList& captions, TActivityFindings& a)
{
    // A missing file becomes a finding instead of an error, so one lost file does not end the
    // check of the others. The name stays unset then, and Check takes it from the index.
    if (!QFileInfo(client.ActivityFile(side, a.Number)).isFile()) {
        a.Findings.append(
            {QStringLiteral("Die Datei der Verarbeitungstätigkeit fehlt"),
             side == sideResp ? QStringLiteral("Art. 30 Abs. 1 DS-GVO") : QStringLiteral("Art. 30 Abs. 2 DS-GVO")});
        return false;
    }
    const TActivityRecord record = ActivityFiles::ReadProcess(client, side, a.Number);
    a.Name = record.ProcessName;
    a.Findings = CheckActivity(record, side, captions);
    return true;
}

} // namespace

TResult Check(const TClientFolder& client, TActivitySide side)
{
    TResult result;
    result.Side = side;
    // Done before the index is looked at, so gaps in the master data are reported even for a side
    // without an index file. Activities is then empty and IsComplete depends on Client alone.
    result.Client = CheckClient(ClientFiles::ReadClient(client), side);
    const QString indexFile = client.IndexFile(side);
    if (!QFileInfo(indexFile).isFile())
        return result;
    // Read once for the whole loop, as the attachments are the same for every activity of the
    // side.
    const QStringList captions = tomCaptions(client, side);
    const TConfigFile index = TConfigFile::ForReading(indexFile, client.FileMode());
    for (int n : ActivityFiles::IndexEntryNumbers(index)) {
        PendingEvents::Process();
        if (!ActivityFiles::CountsAsActive(index, n))
            continue;
        TActivityFindings a;
        // The section number and the stored "id" may differ: section 7 with id 12 gives activity
        // 12. A missing id defaults to the section number, and text that is no number becomes 0
        // and falls back to it below. Index lookups go on using n, the activity file uses
        // a.Number.
        a.Number = index.ReadString(QString::number(n), QStringLiteral("id"), QString::number(n)).toInt();
        if (a.Number <= 0)
            a.Number = n;
        if (!checkFile(client, side, captions, a))
            a.Name = index.ReadString(QString::number(n), QStringLiteral("process"), QString());
        result.Activities.append(a);
    }
    return result;
}

QString MarkerText(const TClientFolder& client, TActivitySide side, int number)
{
    // The index is not consulted, so the caller must pass the number of an active activity. The
    // attachment captions are read again on each call, which makes Check with MarkerTexts the
    // cheaper way for a whole grid.
    TActivityFindings a;
    a.Number = number;
    checkFile(client, side, tomCaptions(client, side), a);
    return a.Findings.isEmpty() ? QString() : ToolTip(a.Findings);
}

QString ToolTip(const QVector<TFinding>& findings)
{
    // An empty list would still give this heading, so both callers test for findings first.
    QStringList lines{QStringLiteral("Unvollständig:")};
    for (const TFinding& f : findings)
        lines << QStringLiteral("- ") + f.Text + QStringLiteral(" (") + f.Article + QStringLiteral(")");
    return lines.join(QLatin1Char('\n'));
}

QHash<int, QString> MarkerTexts(const TResult& result)
{
    QHash<int, QString> texts;
    for (const TActivityFindings& a : result.Activities) {
        if (!a.Findings.isEmpty())
            texts.insert(a.Number, ToolTip(a.Findings));
    }
    return texts;
}

// Words the result for a message box text with '\r' as line break. With 8 incomplete activities
// and `named` 5, five are listed and the sixth ends the loop with "... und 3 weitere".
QString SendQuestion(const TResult& result, int named)
{
    if (result.IsComplete())
        return QString();
    const int count = result.IncompleteCount();
    QString text;
    // The result is known to be incomplete here, so a count of 0 leaves only the master data as
    // the reason.
    if (count == 0)
        text = QStringLiteral("Die Stammdaten des Mandanten sind unvollständig. Trotzdem senden?");
    else if (count == 1)
        text = QStringLiteral("1 Verarbeitungstätigkeit ist unvollständig. Trotzdem senden?");
    else
        text = QStringLiteral("%1 Verarbeitungstätigkeiten sind unvollständig. Trotzdem senden?").arg(count);
    QStringList lines;
    if (!result.Client.isEmpty()) {
        QStringList missing;
        for (const TFinding& f : result.Client)
            missing << f.Text;
        lines << QStringLiteral("Stammdaten: ") + missing.join(QStringLiteral("; "));
    }
    int shown = 0;
    for (const TActivityFindings& a : result.Activities) {
        if (a.Findings.isEmpty())
            continue;
        // Tested only when a further incomplete activity turns up, so exactly `named` of them get
        // no closing line.
        if (shown == named) {
            lines << QStringLiteral("... und %1 weitere").arg(count - shown);
            break;
        }
        QStringList missing;
        for (const TFinding& f : a.Findings)
            missing << f.Text;
        // Name and findings go into one arg call, which fills both places in a single pass; a "%3"
        // inside a name is then left as text.
        lines << QStringLiteral("Nr. %1 \u201E%2\u201C: %3")
                     .arg(a.Number)
                     .arg(a.Name.trimmed(), missing.join(QStringLiteral("; ")));
        ++shown;
    }
    return text + QStringLiteral("\r\r") + lines.join(QLatin1Char('\r'))
           + QStringLiteral("\r\rDer Prüfbericht nennt alle fehlenden Angaben mit ihrem Artikel.");
}

} // namespace Completeness
