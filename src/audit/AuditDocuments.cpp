// The HTML of the change report and of the completeness report, in the frame and style of the
// record.
#include "audit/ChangeReport.h"
#include "audit/Completeness.h"

#include "reports/ReportFrame.h"
#include "reports/ReportHtml.h"
#include "reports/ReportRun.h"
#include "reports/SheetParts.h"

using namespace ReportHtml;

namespace {

const QString NL = TReportDocument::NL;

// Minutes are as fine as the documents show a moment; seconds are dropped, so two saves within one
// minute print alike. An invalid moment becomes "-" instead of an empty text.
QString moment(const QDateTime& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QStringLiteral("-");
}

// Only sideResp is tested, so any other value reads as the processor. The result contains no
// characters that need escaping and goes into headings as it is.
QString sideTitle(TActivitySide side)
{
    return side == sideResp ? QStringLiteral("Verantwortlicher") : QStringLiteral("Auftragsverarbeiter");
}

// The same choice as sideTitle in capitals, for the comment argument that framed hands to
// RegisterPage. The titles put before it are spelt without umlauts too, as in "PRUEFBERICHT
// VERANTWORTLICHER".
QString commentSide(TActivitySide side)
{
    return side == sideResp ? QStringLiteral("VERANTWORTLICHER") : QStringLiteral("AUFTRAGSVERARBEITER");
}

// The items are inserted as HTML, so a caller must escape stored text first, either with escaped
// or while building the item. This is what allows findingList to put its own tags inside an item.
QString ul(const QStringList& items)
{
    // An empty list gives an empty text, not a pair of tags with nothing between them. Callers
    // that want a "-" test for emptiness themselves.
    if (items.isEmpty())
        return QString();
    QString text = QStringLiteral("<ul>") + NL;
    for (const QString& item : items)
        text += QStringLiteral("\t<li>") + item + QStringLiteral("</li>") + NL;
    return text + QStringLiteral("</ul>");
}

// Prepares plain stored entries for ul, which does not escape. Running it over items that already
// hold markup would show their tags as text.
QStringList escaped(const QStringList& items)
{
    QStringList out;
    for (const QString& item : items)
        out << Esc(item);
    return out;
}

// A stored text with its line breaks in any form, as lines of the document.
QString multiLine(const QString& text)
{
    QString normal = text;
    // The pair must be replaced before the single line feed. The other way round, "a\r\nb" would
    // first become "a\r\rb" and show an empty line that the stored text does not have.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    // Escaping comes first; done after nl2br it would also escape the markup of the line breaks.
    return nl2br(Esc(normal));
}

// The result is HTML with the author already escaped, so callers insert it as it is and must not
// escape it again. Number 3 with author "EDV" gives "Fassung 3 vom 05.03.2024 14:30 (EDV)".
QString versionText(const ChangeReport::TVersionRef& v)
{
    QString text = QStringLiteral("Fassung %1 vom %2").arg(v.Number).arg(moment(v.Created));
    // The author is appended after the placeholders are filled, so a "%1" in a stored name is not
    // taken for one. Without an author the brackets are left out as well.
    if (!v.Author.isEmpty())
        text += QStringLiteral(" (") + Esc(v.Author) + QLatin1Char(')');
    return text;
}

// Builds the grey band with two halves that opens the body of both reports. Both texts are
// inserted unescaped, since the callers pass bold tags and entities in them.
QString bandOf(const QString& left, const QString& right)
{
    return QStringLiteral("\t<div class=\"bkgrey borderbottom\">") + NL
           + QStringLiteral("\t\t<div class=\"width50 block borderright left top\">") + left + QStringLiteral("</div>")
           + NL + QStringLiteral("\t\t<div class=\"width50 block left top\">") + right + QStringLiteral("</div>") + NL
           + QStringLiteral("\t</div>");
}

// Gives one row for each change, in the order in which the changes were collected. The two column
// heads are inserted as HTML, because they may come from versionText; field names and values are
// plain text and are escaped here.
QString changeTable(const QVector<ChangeReport::TFieldChange>& changes, const QString& oldHead, const QString& newHead)
{
    QString rows = QStringLiteral("<table class=\"width100\">") + NL + QStringLiteral("\t<tr class=\"bkgrey\">") + NL
                   + QStringLiteral("\t\t<td class=\"width25 top bold\">Angabe</td>") + NL
                   + QStringLiteral("\t\t<td class=\"top bold\">") + oldHead + QStringLiteral("</td>") + NL
                   + QStringLiteral("\t\t<td class=\"top bold\">") + newHead + QStringLiteral("</td>") + NL
                   + QStringLiteral("\t</tr>") + NL;
    for (const ChangeReport::TFieldChange& c : changes) {
        QString before;
        QString after;
        // A list change carries only the entries that differ, not the full lists, so the cells say
        // "Entfernt" and "Hinzugefügt" instead of showing old and new state. A "-" on one side
        // means that nothing was removed, or nothing added.
        if (c.IsList) {
            before = c.Removed.isEmpty() ? QStringLiteral("-")
                                         : QStringLiteral("<b>Entfernt:</b>") + NL + ul(escaped(c.Removed));
            after = c.Added.isEmpty() ? QStringLiteral("-")
                                      : QStringLiteral("<b>Hinzugef&uuml;gt:</b>") + NL + ul(escaped(c.Added));
        } else {
            // Text changes show both complete values. Either can be empty, for instance when a
            // field was filled in for the first time; noEmptyText is applied last, to the finished
            // HTML.
            before = noEmptyText(multiLine(c.Old));
            after = noEmptyText(multiLine(c.New));
        }
        rows += QStringLiteral("\t<tr>") + NL + QStringLiteral("\t\t<td class=\"top\">") + Esc(c.Field)
                + QStringLiteral("</td>") + NL + QStringLiteral("\t\t<td class=\"top\">") + before
                + QStringLiteral("</td>") + NL + QStringLiteral("\t\t<td class=\"top\">") + after
                + QStringLiteral("</td>") + NL + QStringLiteral("\t</tr>") + NL;
    }
    return rows + QStringLiteral("</table>");
}

// Serves both the added and the deleted activities, which share one type. The flag selects the
// head of the third column and where its text comes from, so it must match the list that is
// passed.
QString listedTable(const QVector<ChangeReport::TListedActivity>& list, bool deleted)
{
    // Without entries there is no table head either, just the "-" in the row.
    if (list.isEmpty())
        return QStringLiteral("-");
    QString rows = QStringLiteral("<table class=\"width100\">") + NL + QStringLiteral("\t<tr class=\"bkgrey\">") + NL
                   + QStringLiteral("\t\t<td class=\"smallrow top center bold\">Nr.</td>") + NL
                   + QStringLiteral("\t\t<td class=\"top bold\">Verarbeitung</td>") + NL
                   + QStringLiteral("\t\t<td class=\"top bold\">")
                   + (deleted ? QStringLiteral("Gel&ouml;scht") : QStringLiteral("Angelegt")) + QStringLiteral("</td>")
                   + NL + QStringLiteral("\t</tr>") + NL;
    for (const ChangeReport::TListedActivity& a : list) {
        QString when;
        if (!deleted) {
            when = versionText(a.Version);
        } else if (a.DeletedAt.isValid()) {
            // The name of the person stands in brackets only if it is stored; the date alone is
            // enough to use this form.
            when = moment(a.DeletedAt)
                   + (a.DeletedBy.isEmpty() ? QString() : QStringLiteral(" (") + Esc(a.DeletedBy) + QLatin1Char(')'));
        } else {
            // Older deletions carry no date: the report names the bound it knows.
            when = QStringLiteral("Datum nicht gespeichert; nach der letzten ") + versionText(a.Version);
        }
        rows += QStringLiteral("\t<tr>") + NL + QStringLiteral("\t\t<td class=\"smallrow top center\">")
                + QString::number(a.Number) + QStringLiteral("</td>") + NL + QStringLiteral("\t\t<td class=\"top\">")
                + noEmptyText(Esc(a.Name)) + QStringLiteral("</td>") + NL + QStringLiteral("\t\t<td class=\"top\">")
                + when + QStringLiteral("</td>") + NL + QStringLiteral("\t</tr>") + NL;
    }
    return rows + QStringLiteral("</table>");
}

// Puts a finished body into the common frame. The order of the calls is the order in the document:
// the beginning with charset and title, then the page, then the end. Only the page gets the body,
// and heading and body must already be HTML.
TReportDocument framed(const QString& title, const QString& comment, const QString& heading, const QDateTime& now,
                       const QStringList& body, const QString& application, const QString& version)
{
    TReportDocument doc;
    ReportFrame::addBeginDoc(doc, TReportRun::Charset, title);
    doc.AddLines(SheetParts::RegisterPage(comment, heading, now, body));
    ReportFrame::addEndDoc(doc, application, version);
    return doc;
}

} // namespace

namespace ChangeReport {

// Lays out changes that are already computed and compares nothing itself. The flag sinceSubmission
// affects only the wording about how the start was chosen; the period shown comes from the
// changes.
TReportDocument Document(const TChanges& changes, const QDateTime& now, bool sinceSubmission,
                         const QString& application, const QString& version)
{
    QStringList body;
    body << bandOf(QStringLiteral("<b>Zeitraum:</b> ") + moment(changes.From) + QStringLiteral(" bis ")
                       + moment(changes.To),
                   sinceSubmission ? QStringLiteral("<b>Beginn:</b> letzte &Uuml;bermittlung des Verzeichnisses")
                                   : QStringLiteral("<b>Beginn:</b> frei gew&auml;hlt"));
    // The client's own data counts too: a period in which only those fields changed must not be
    // called unchanged. The rows for added and deleted activities follow in either case and then
    // show "-".
    if (changes.Added.isEmpty() && changes.Deleted.isEmpty() && changes.Changed.isEmpty() && changes.Client.isEmpty())
        body << QStringLiteral("\t<div class=\"borderbottom\">Im Zeitraum wurde nichts ge&auml;ndert.</div>");
    // The lists are short or empty: their rows take the height they need.
    body << SheetParts::FieldRow(QStringLiteral("Neu angelegt"), QString(), listedTable(changes.Added, false), true,
                                 QString());
    body << SheetParts::FieldRow(QStringLiteral("Gel&ouml;scht"), QString(), listedTable(changes.Deleted, true), true,
                                 QString());
    // ClientAfter can be set although no field differs, so the list of changes decides whether
    // this row appears, not the version.
    if (!changes.Client.isEmpty()) {
        body << SheetParts::FieldRow(changes.Side == sideResp
                                         ? QStringLiteral("Ge&auml;nderte Angaben zum Verantwortlichen")
                                         : QStringLiteral("Ge&auml;nderte Angaben zum Auftragsverarbeiter"),
                                     versionText(changes.ClientAfter),
                                     changeTable(changes.Client, QStringLiteral("Bisher"), QStringLiteral("Neu")),
                                     true);
    }
    for (const TChangedActivity& c : changes.Changed) {
        QStringList saved;
        // These are the saves after the compared old version up to and including the new one. With
        // version 3 before and version 5 after, the list names 4 and 5, while the table below
        // compares 3 directly with 5.
        for (const TVersionRef& v : c.Saved)
            saved << versionText(v);
        const QString content = QStringLiteral("<b>Im Zeitraum gespeichert:</b>") + NL + ul(saved) + NL
                                + changeTable(c.Changes, QStringLiteral("Bisher: ") + versionText(c.Before),
                                              QStringLiteral("Neu: ") + versionText(c.After));
        // The name is appended after the number has been filled in, so a percent sign in it stays
        // as stored.
        body << SheetParts::FieldRow(QStringLiteral("Ge&auml;ndert: Nr. %1<br />").arg(c.Number)
                                         + noEmptyText(Esc(c.Name)),
                                     QString(), content, true);
    }
    const QString side = sideTitle(changes.Side);
    // The title is passed as plain text with a real umlaut, whereas the heading is HTML and uses
    // an entity.
    return framed(QStringLiteral("Änderungsbericht"), QStringLiteral("AENDERUNGSBERICHT ") + commentSide(changes.Side),
                  QStringLiteral("&Auml;nderungsbericht ") + side, now, body, application, version);
}

} // namespace ChangeReport

namespace Completeness {

namespace {

// Text and article are escaped one by one, because the tags between them have to survive. The
// items therefore go straight to ul and not through escaped.
QString findingList(const QVector<TFinding>& findings)
{
    QStringList items;
    for (const TFinding& f : findings)
        items << Esc(f.Text) + QStringLiteral("<br /><small><i>") + Esc(f.Article) + QStringLiteral("</i></small>");
    return ul(items);
}

} // namespace

// Activities with findings get a row of their own, in the order of the result; those without are
// gathered on the way and named together in the last row. The client's data is judged separately
// and does not enter the count of activities in the band.
TReportDocument Document(const TResult& result, const QDateTime& now, const QString& application,
                         const QString& version)
{
    const int total = result.Activities.size();
    const int incomplete = result.IncompleteCount();
    QStringList body;
    // The first number is the incomplete ones, the second the total: 2 of 7 reads "2 von 7". The
    // two arg calls must keep this order.
    body << bandOf(QStringLiteral("<b>Ergebnis:</b> %1 von %2 Verarbeitungst&auml;tigkeiten unvollst&auml;ndig")
                       .arg(incomplete)
                       .arg(total),
                   result.Client.isEmpty() ? QStringLiteral("<b>Stammdaten:</b> vollst&auml;ndig")
                                           : QStringLiteral("<b>Stammdaten:</b> unvollst&auml;ndig"));
    // The side selects the heading and the paragraph of Article 30 together: paragraph 1 for the
    // controller, paragraph 2 for the processor.
    const bool resp = result.Side == sideResp;
    body << SheetParts::FieldRow(
        resp ? QStringLiteral("Angaben zum Verantwortlichen") : QStringLiteral("Angaben zum Auftragsverarbeiter"),
        resp ? QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. a DS-GVO)") : QStringLiteral("(Art. 30 Abs. 2 lit. a DS-GVO)"),
        result.Client.isEmpty() ? QStringLiteral("vollst&auml;ndig") : findingList(result.Client), true);
    QStringList complete;
    for (const TActivityFindings& a : result.Activities) {
        if (a.Findings.isEmpty()) {
            // The name is escaped here, since ul takes its items as HTML.
            complete << QStringLiteral("Nr. %1 ").arg(a.Number) + noEmptyText(Esc(a.Name));
            continue;
        }
        body << SheetParts::FieldRow(QStringLiteral("Nr. %1<br />").arg(a.Number) + noEmptyText(Esc(a.Name)), QString(),
                                     QStringLiteral("<b>Es fehlt:</b>") + NL + findingList(a.Findings), true);
    }
    // The "-" is needed because ul returns an empty text when no activity is complete.
    body << SheetParts::FieldRow(QStringLiteral("Vollst&auml;ndig"), QString(),
                                 complete.isEmpty() ? QStringLiteral("-") : ul(complete), false);
    return framed(QStringLiteral("Prüfbericht"), QStringLiteral("PRUEFBERICHT ") + commentSide(result.Side),
                  QStringLiteral("Pr&uuml;fbericht Vollst&auml;ndigkeit ") + sideTitle(result.Side), now, body,
                  application, version);
}

} // namespace Completeness
