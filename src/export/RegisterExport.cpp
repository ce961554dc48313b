// The registers of the Word and OpenDocument files, from the records the printed registers are
// made of.
#include "export/RecordExport.h"

#include "export/SheetExport.h"
#include "reports/RegisterRecords.h"
#include "reports/ReportHtml.h"
#include "reports/SheetTexts.h"

using namespace ExportText;

namespace RecordExport {

namespace {

// Only shtPC selects the processor's title; any other value, shtNone included, falls to
// "Verantwortlicher". Callers that must print nothing for shtNone therefore have to return before
// they ask for a title, as Software does.
QString sideTitle(TSheduleType side)
{
    return side == shtPC ? QStringLiteral("Auftragsverarbeiter") : QStringLiteral("Verantwortlicher");
}

// Puts the date line between the two heading levels. Evaluation does not use this helper because
// it has no second-level heading.
void registerHead(QVector<TBlock>& body, const QString& title, const QString& heading, const QDateTime& now)
{
    body << Heading(title, 1) << DateLine(QStringLiteral("Erstellt:"), now) << Heading(heading, 2);
}

// The lines of a composed register line ("Telefon: 030 1<br />Fax: 2<br />"): its values were
// escaped and "<br />" is its only markup.
QStringList composedLines(const QString& html)
{
    QStringList lines;
    // A closing "<br />" leaves an empty last piece: "Telefon: 030 1<br />Fax: 2<br />" splits
    // into three, and the test for empty lines below keeps two. An empty input yields one empty
    // piece and so an empty list.
    for (QString line : html.split(QStringLiteral("<br />"))) {
        line.replace(QLatin1String("&quot;"), QLatin1String("\""));
        line.replace(QLatin1String("&lt;"), QLatin1String("<"));
        line.replace(QLatin1String("&gt;"), QLatin1String(">"));
        // "&amp;" has to be replaced last. A typed "&lt;" is stored as "&amp;lt;" and comes back
        // as "&lt;"; if the ampersand were restored first, the later steps would turn it into "<".
        line.replace(QLatin1String("&amp;"), QLatin1String("&"));
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// Each line becomes a paragraph of its own. With dashWhenEmpty a value without lines still shows
// as "-"; without it nothing is appended.
void addLines(QVector<TBlock>& blocks, const QString& html, bool dashWhenEmpty)
{
    const QStringList lines = composedLines(html);
    if (lines.isEmpty() && dashWhenEmpty)
        blocks << Plain(QStringLiteral("-"));
    for (const QString& line : lines)
        blocks << Plain(line);
}

// Text of blanks alone counts as empty, but any other text is returned as it is, with its outer
// blanks.
QString orDash(const QString& text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("-") : text;
}

// Ties a checkbox of the report dialog to the kind of activities to fetch and to the fixed texts
// around them. The texts are plain char pointers, which ActivityList converts from UTF-8 when it
// uses them.
struct TListTexts {
    TReportBox Box;
    TActivityListKind Kind;
    const char* Title;
    const char* Heading;
    const char* Lead;
};

const TListTexts ListTexts[] = {
    {boxProfiling, TActivityListKind::Profiling, "Profilingverzeichnis", "Profilingtätigkeiten",
     "Profiling ist die Erstellung, Aktualisierung und Verwendung von Profilen durch Sammlung von personenbezogenen "
     "Daten, um Nutzer- und Verhaltsprofile zu erstellen. Wir führen Profiling bei den Verarbeitungstätigkeiten "
     "durch:"},
    {boxScoring, TActivityListKind::Scoring, "Scoringverzeichnis", "Scoringtätigkeiten",
     "Beim Scoring werden anhand von gesammelten Erfahrungen aus der Vergangenheit möglichst zuverlässige Prognosen "
     "auf die Kreditwürdigkeit und Bonität erstellt. Wir führen Scoring bei den Verarbeitungstätigkeiten durch:"},
    {boxRisks, TActivityListKind::Risks, "Risikoverzeichnis", "Riskante Datenverarbeitung",
     "Wir führen Verarbeitungstätigkeiten mit voraussichtlich hohem Risiko bei der Verarbeitung auf die Rechte und "
     "Freiheiten der betreffenden Person durch (Vorabprüfung):"},
};

// One cross table of the software register.
TTable softwareTable(const QVector<TSoftware>& records, TSoftwareSort order)
{
    // The same code builds both tables: the outer key fills the first column and the inner key the
    // second. By software, a row reads software, category, processing; by data category, the first
    // two change places.
    const bool bySoftware = order == swsBySoftware;
    const TSoftwareCount outer = bySoftware ? swcSoftware : swcDataCaregory;
    const auto outerKey = [bySoftware](const TSoftware& r) { return bySoftware ? r.Software : r.DataCategory; };
    const auto innerKey = [bySoftware](const TSoftware& r) { return bySoftware ? r.DataCategory : r.Software; };

    TTable table;
    // Nine columns, three for text and six for flags: 22 + 22 + 32 + 6 * 4 = 100. The cells of
    // each row, with their column spans, have to add up to these nine.
    table.Widths = {22, 22, 32, 4, 4, 4, 4, 4, 4};
    table.HeaderRows = 2;
    const QString software = SheetTexts::SoftwareHead;
    const QString category = QStringLiteral("Datenkategorie");
    QVector<TCell> top;
    for (const QString& caption :
         {bySoftware ? software : category, bySoftware ? category : software, QStringLiteral("Verarbeitung")}) {
        TCell cell = TextCell(caption, true, true);
        // The three captions reach down over the letter row, while the two groups beside them span
        // three flag columns each, so the top row covers 3 + 2 * 3 = 9 columns.
        cell.RowSpan = 2;
        top << cell;
    }
    for (const QString& group : {SheetTexts::RightsHead, SheetTexts::TypeHead}) {
        TCell cell = TextCell(group, true, true);
        cell.ColSpan = 3;
        cell.Blocks[0].Paragraph.Align = TAlign::Center;
        top << cell;
    }
    table.Rows << top;
    QVector<TCell> letters;
    // A cell spanned from above still needs a placeholder in the row below. Without these three
    // the flag letters would move to the left, under the text captions.
    for (int i = 0; i < 3; ++i) {
        TCell covered;
        covered.Covered = true;
        covered.Shaded = true;
        letters << covered;
    }
    for (const QString& letter : SheetTexts::FlagLetters(6)) {
        TCell cell = TextCell(letter, true, true);
        cell.Blocks[0].Paragraph.Align = TAlign::Center;
        letters << cell;
    }
    table.Rows << letters;

    const auto spanCell = [](const QString& text, int span) {
        TCell cell = TextCell(text);
        cell.RowSpan = span;
        return cell;
    };
    TCell covered;
    covered.Covered = true;
    // Needed because previousOuter starts out empty: a first record whose outer key is empty too
    // would look like a continuation and get a covered cell with no spanning cell above it.
    bool first = true;
    QString previousOuter;
    QString previousInner;
    for (int i = 0; i < records.size(); ++i) {
        const TSoftware& record = records[i];
        QVector<TCell> row;
        // Groups are found by comparing with the row before, so equal outer keys must stand next
        // to each other. A new outer group restarts the inner cell as well, even when the inner
        // key stays the same: software A with category X followed by software B with category X
        // gives two cells for X.
        if (first || outerKey(record) != previousOuter) {
            first = false;
            previousOuter = outerKey(record);
            previousInner = innerKey(record);
            // The count becomes the row span, so it has to match the rows that this loop then
            // fills with covered cells: a span of 3 needs two covered rows below it.
            row << spanCell(outerKey(record), RegisterRecords::GetItemCount(records, i, outer, false));
            row << spanCell(innerKey(record), RegisterRecords::GetItemCount(records, i, outer, true));
        } else if (innerKey(record) != previousInner) {
            // A new inner group inside a running outer one: the first column stays covered and
            // only the second starts a new cell.
            previousInner = innerKey(record);
            row << covered << spanCell(innerKey(record), RegisterRecords::GetItemCount(records, i, outer, true));
        } else {
            row << covered << covered;
        }
        row << TextCell(QStringLiteral("#") + QString::number(record.ProcessingId) + QStringLiteral(" - ")
                        + record.Processing);
        // Packs both flag sets into the order of the letter columns: permissions in bits 0 to 2,
        // types in bits 3 to 5. Permission 5 and type 2 give 5 | 16 = 21, so the loop below marks
        // the first, third and fifth flag column. The masks drop higher bits, which would
        // otherwise spill into the other group.
        const unsigned bits = (record.SoftwarePerm & 7u) | ((record.SoftwareType & 7u) << 3);
        for (unsigned flag = 0; flag < 6; ++flag) {
            TCell cell = TextCell(ReportHtml::getCrossToBool(bits & (1u << flag)));
            cell.Blocks[0].Paragraph.Align = TAlign::Center;
            row << cell;
        }
        table.Rows << row;
    }
    return table;
}

// Expects the records already sorted by the given order, as the table merges neighbouring rows.
// Each page begins with its own page break; without records it holds a dash and no legend.
void softwarePage(QVector<TBlock>& body, const QString& heading, const QVector<TSoftware>& records, TSoftwareSort order)
{
    body << PageBreak() << Heading(heading, 2);
    if (records.isEmpty()) {
        body << Plain(QStringLiteral("-"));
        return;
    }
    body << TableBlock(softwareTable(records, order));
    // Explains the letters of the table header, rights first and types second, in the order of the
    // two column groups.
    for (const auto& group : {std::make_pair(SheetTexts::RightsHead, SheetTexts::SoftwareRights()),
                              std::make_pair(SheetTexts::TypeHead, SheetTexts::SoftwareTypes())}) {
        body << Paragraph(Runs(QStringLiteral("<b>") + group.first + QStringLiteral("</b>")), TParaStyle::Small);
        for (const SheetTexts::TLegendLine& line : group.second) {
            body << Paragraph(Runs(QStringLiteral("<b>") + line.Letter + QStringLiteral("</b> ") + line.Text),
                              TParaStyle::Small);
        }
    }
}

} // namespace

void Evaluation(QVector<TBlock>& body, TReportContext& ctx, TSheduleType side)
{
    const std::optional<QVector<TEvalItem>> entries = RegisterRecords::getEvaluation(ctx, side);
    // No value means that the register is left out altogether, heading included. An empty list is
    // a different case: heading, date and introduction still appear, with no entries below them.
    if (!entries)
        return;
    body << Heading(QStringLiteral("Evaluierungsverzeichnis ") + sideTitle(side), 1)
         << DateLine(QStringLiteral("Erstellt:"), ctx.Now)
         << Bold(QStringLiteral("Ein Nachweis zur Erfüllung der Rechenschaftspflicht nach Art. 5 Abs. 1 lit a DS-GVO, "
                                "Art. 5 Abs. 1 lit. b DS-GVO, Art. 5 Abs. 1 lit c DS-GVO, Art. 5 Abs. 1 lit. d DS-GVO "
                                "und Art. 5 Abs. 2 DS-GVO."));
    for (const TEvalItem& item : *entries) {
        TBlock name = Bold(QStringLiteral("#") + QString::number(item.ProcessId) + QStringLiteral(" - ")
                           + item.Process);
        // Keeps the activity's name on the same page as its first bullet, so that it does not end
        // a page alone.
        name.Paragraph.KeepWithNext = true;
        body << name;
        body << Bullet(QStringLiteral("Status: ") + orDash(item.State));
        body << Bullet(QStringLiteral("Datenschutzrisiko lt. Vorabprüfung: ") + orDash(item.Risk));
        body << Bullet(QStringLiteral("Aktualisierung:"));
        // The changes are bullets one level deeper. Without any, a single dash stands there, so
        // that the label above is not left without a value.
        if (item.SubItems.isEmpty())
            body << Bullet(QStringLiteral("-"), 1);
        for (const QString& changed : item.SubItems)
            body << Bullet(orDash(changed), 1);
    }
}

void ActivityList(QVector<TBlock>& body, TReportContext& ctx, TReportBox box)
{
    // The box selects at most the matching rows of ListTexts; a box that has no row there appends
    // nothing, not even a heading.
    for (const TListTexts& t : ListTexts) {
        if (t.Box != box)
            continue;
        registerHead(body, QString::fromUtf8(t.Title), QString::fromUtf8(t.Heading), ctx.Now);
        body << Plain(QString::fromUtf8(t.Lead));
        // Counts the bullets written instead of asking whether the list is empty: activities whose
        // composed text is empty are skipped, and if that happens to all of them the dash still
        // appears.
        int items = 0;
        for (const TListedActivity& activity : RegisterRecords::getListedActivities(ctx, t.Kind)) {
            const QString item = ReportHtml::ConcatStr(activity.Number, activity.Name, QStringLiteral(" - "), QString(),
                                                       QStringLiteral("#"));
            if (!item.isEmpty()) {
                body << Bullet(item);
                ++items;
            }
        }
        if (items == 0)
            body << Bullet(QStringLiteral("-"));
    }
}

void Software(QVector<TBlock>& body, TReportContext& ctx, TSheduleType side)
{
    // Without a side there is neither a title nor a set of records, so the section stays empty.
    if (side == shtNone)
        return;
    QVector<TSoftware> records = RegisterRecords::getSoftwareAll(ctx, side);
    registerHead(body, QStringLiteral("Softwareverzeichnis ") + sideTitle(side), SheetTexts::SoftwareHead, ctx.Now);
    body << Plain(QStringLiteral("Wir setzen für die Verarbeitung personenbezogener Daten ein:"))
         << Bold(QStringLiteral("a) Datenkategorie nach Software"))
         << Bold(QStringLiteral("b) Software nach Datenkategorie"));
    // The records are read once and sorted in place twice. Each sort has to run right before its
    // page and with the same order, or equal keys would lie apart and the merged cells would break
    // up.
    RegisterRecords::SortSoftware(records, swsBySoftware);
    softwarePage(body, QStringLiteral("a) Datenkategorie nach Software"), records, swsBySoftware);
    RegisterRecords::SortSoftware(records, swsByDataCategory);
    softwarePage(body, QStringLiteral("b) Software nach Datenkategorie"), records, swsByDataCategory);
}

void Departments(QVector<TBlock>& body, TReportContext& ctx)
{
    registerHead(body, QStringLiteral("Abteilungsverzeichnis"), QStringLiteral("Fachabteilungen und Ansprechpartner"),
                 ctx.Now);
    const QVector<TDepartment> departments = RegisterRecords::getDepartmentsSorted(ctx);
    if (departments.isEmpty())
        body << Plain(QStringLiteral("-"));
    for (const TDepartment& d : departments) {
        TBlock name = Bold(orDash(d.Department));
        name.Paragraph.KeepWithNext = true;
        body << name << Plain(orDash(d.Contact));
        // Phone, fax and mail arrive as composed HTML lines and are unescaped by addLines, while
        // name and contact are put in as plain text. Each of the two values gets its own dash when
        // empty.
        addLines(body, d.PhoneFax, true);
        addLines(body, d.Mail, true);
        // An empty paragraph separates this department from the next one.
        body << Plain(QString());
    }
}

void Subcontractors(QVector<TBlock>& body, TReportContext& ctx)
{
    registerHead(body, QStringLiteral("Verzeichnis der Subunternehmer"), QStringLiteral("Subunternehmer"), ctx.Now);
    const QVector<TSubcontractor> subcontractors = RegisterRecords::getSubcontractorsSorted(ctx);
    if (subcontractors.isEmpty())
        body << Plain(QStringLiteral("-"));
    for (const TSubcontractor& s : subcontractors) {
        TBlock name = Bold(orDash(s.Subcontractor));
        name.Paragraph.KeepWithNext = true;
        body << name << Plain(orDash(s.Contact));
        // Each of the four values is handled by itself: a subcontractor with a name and nothing
        // else gets one dash for the contact and four more here, so the position of a line shows
        // which value is absent.
        for (const QString& line : {s.Address, s.PhoneFax, s.Mail, s.Service})
            addLines(body, line, true);
        body << Plain(QString());
    }
}

} // namespace RecordExport
