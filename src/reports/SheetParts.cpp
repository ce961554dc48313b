/*
 * Turns record fields into the HTML fragments the sheets are put together from: title bands, field
 * rows, lists, flag tables and legends. Names, contacts, addresses and flags are escaped here,
 * while titles, captions and row contents are inserted as finished HTML, so their callers have to
 * escape them. An empty department, subcontractor or flag list becomes a hyphen. Table heads and
 * legends do not depend on the record; they are built at the first call and kept in function-local
 * statics.
 */
#include "reports/SheetParts.h"

#include "activities/ActivityFiles.h"
#include "activities/Risk.h"
#include "reports/ReportDocument.h"
#include "reports/ReportHtml.h"
#include "reports/SheetTexts.h"
#include "storage/ZelClasses.h"

using namespace ReportHtml;

namespace SheetParts {

namespace {

const QString NL = TReportDocument::NL;

// Expects finished list items that each end with a line break; none is added before the closing
// tag.
QString ulOf(const QString& items)
{
    return QStringLiteral("<ul>") + NL + items + QStringLiteral("</ul>");
}

// A row gets as many cells as its entry has flags, so Flags has to match the head in use: three
// for recipients, six for software. Nothing here pads or cuts a row.
QString flagTable(const QVector<TFlaggedEntry>& entries, const QStringList& head)
{
    QString rows;
    for (const TFlaggedEntry& entry : entries) {
        rows += QStringLiteral("\t<tr>") + NL + QStringLiteral("\t\t<td>") + Esc(entry.Caption)
                + QStringLiteral("</td>") + NL;
        for (const QString& flag : entry.Flags)
            rows += QStringLiteral("\t\t<td class=\"smallcol center\">") + Esc(flag) + QStringLiteral("</td>") + NL;
        rows += QStringLiteral("\t</tr>") + NL;
    }
    // The head alone is never printed. getSoftwareTable compares with this exact hyphen to
    // recognise an empty table, so both must change together.
    if (rows.isEmpty())
        return QStringLiteral("-");
    return QStringLiteral("<table class=\"width100\">") + NL + head.join(NL) + NL + rows + QStringLiteral("</table>");
}

// "<b>Rechte</b><br />" and the lines "<b>R</b>&nbsp;..." of a legend; `end` follows the last.
QString legend(const QString& heading, const QVector<SheetTexts::TLegendLine>& lines, const QString& end)
{
    QString text = QStringLiteral("<b>") + heading + QStringLiteral("</b><br />");
    for (int i = 0; i < lines.size(); ++i) {
        // Letter goes in as it is, only Text is converted. With no lines at all, `end` is left out
        // too.
        text += NL + QStringLiteral("<b>") + lines[i].Letter + QStringLiteral("</b>&nbsp;") + Entities(lines[i].Text)
                + QStringLiteral("<br />") + (i + 1 == lines.size() ? end : QString());
    }
    return text;
}

QString imgCode(int number)
{
    // The path is relative to the report file, so the report has to lie in a folder beside PROCS.
    // Number 7 gives "../PROCS/IMG/va-risk7.jpg". The two line breaks belong to the picture and
    // vanish with it.
    return QStringLiteral("<img class=\"riskimg\" src=\"../PROCS/IMG/va-risk") + QString::number(number)
           + QStringLiteral(".jpg\" /><br /><br />");
}

// `span` is raw attribute text set directly behind the closing quote of the class, so it must
// begin with a blank.
QString headCell(const QString& cls, const QString& text, const QString& span = QString())
{
    return QStringLiteral("\t\t<td class=\"") + cls + QLatin1Char('"') + span + QLatin1Char('>') + text
           + QStringLiteral("</td>");
}

// The second row of a table head. It has no cell for the first column, because the caption cell in
// the row above spans both rows.
QStringList flagHead(int flagCount)
{
    QStringList row{QStringLiteral("\t<tr class=\"bkgrey\">")};
    for (const QString& flag : SheetTexts::FlagLetters(flagCount))
        row << headCell(QStringLiteral("smallcol center bold"), flag);
    row << QStringLiteral("\t</tr>");
    return row;
}

QStringList recipientHead(bool external)
{
    QStringList head{QStringLiteral("\t<tr class=\"bkgrey\">")};
    head << headCell(QStringLiteral("bold"),
                     Entities(external ? SheetTexts::ExternalRecipients : SheetTexts::InternalRecipients),
                     QStringLiteral(" rowspan=\"2\""))
         << headCell(QStringLiteral("center bold"), SheetTexts::RightsHead, QStringLiteral(" colspan=\"3\""))
         << QStringLiteral("\t</tr>");
    // Has to equal the colspan above, or the letters no longer stand under their heading.
    head << flagHead(3);
    return head;
}

QStringList softwareHead()
{
    QStringList head{QStringLiteral("\t<tr class=\"bkgrey\">")};
    head << headCell(QStringLiteral("bold"), SheetTexts::SoftwareHead, QStringLiteral(" rowspan=\"2\""))
         << headCell(QStringLiteral("center bold"), SheetTexts::RightsHead, QStringLiteral(" colspan=\"3\""))
         << headCell(QStringLiteral("center bold"), SheetTexts::TypeHead, QStringLiteral(" colspan=\"3\""))
         << QStringLiteral("\t</tr>");
    // Six letters for the two headings of three columns each: rights first, then types.
    head << flagHead(6);
    return head;
}

// "<b>A</b>&nbsp;Diskriminierung<br />" ... of the twelve criteria, each after a line break.
QString criteriaLines()
{
    QString lines;
    const QStringList& criteria = SheetTexts::RiskCriteriaNames();
    for (int i = 0; i < criteria.size(); ++i) {
        // The letter comes from the position, so the order of the names decides which letter a
        // criterion gets. The leading line break is needed because the text getRisks puts in front
        // ends without one.
        lines += NL + QStringLiteral("<b>") + RiskCriteria::Letter(i) + QStringLiteral("</b>&nbsp;")
                 + Entities(criteria[i]) + QStringLiteral("<br />")
                 + (i + 1 == criteria.size() ? QStringLiteral("&nbsp;") : QString());
    }
    return lines;
}

} // namespace

// The name goes into an HTML comment unescaped; a "-->" in it would end the comment early.
QString Begin(const QString& name)
{
    return QStringLiteral("<!-- BEGINN ") + name + QStringLiteral(" -->");
}

QString End(const QString& name)
{
    return QStringLiteral("<!-- ENDE ") + name + QStringLiteral(" -->");
}

// An attachment differs in two places: it has no bottom border, and its date is labelled as
// printed instead of created.
QStringList TitleBand(const QString& title, const QDateTime& now, TBand band)
{
    const bool attachment = band == TBand::Attachment;
    return {
        attachment ? QStringLiteral("\t<div class=\"bkgrey\">")
                   : QStringLiteral("\t<div class=\"bkgrey borderbottom\">"),
        QStringLiteral("\t\t<div class=\"width80 borderright block center\"><h1>") + title
            + QStringLiteral("</h1></div>"),
        QStringLiteral("\t\t<div class=\"width20 block center top\"><b>")
            + (attachment ? QStringLiteral("Gedruckt:") : QStringLiteral("Erstellt:")) + QStringLiteral("</b><br />")
            + DateText(now) + QStringLiteral("</div>"),
        QStringLiteral("\t</div>"),
    };
}

// Everything but shtPC, shtNone included, gets the responsible party's title.
QString SideTitle(TSheduleType side)
{
    return side == shtPC ? QStringLiteral("Auftragsverarbeiter") : QStringLiteral("Verantwortlicher");
}

// The page's div is opened and closed here, so `body` must close whatever it opens; the closing
// tag follows it directly.
QStringList RegisterPage(const QString& comment, const QString& title, const QDateTime& now, const QStringList& body)
{
    QStringList lines{Begin(comment), QStringLiteral("<div class=\"page\">")};
    lines << TitleBand(title, now) << body << QStringLiteral("</div>") << End(comment);
    return lines;
}

// `height` is a CSS class, not a measure, and goes to both cells so that they follow the same
// rule. An empty reference leaves out its line together with the line break.
QStringList FieldRow(const QString& caption, const QString& reference, const QString& content, bool border,
                     const QString& height)
{
    QString captionCell = caption;
    if (!reference.isEmpty())
        captionCell += QStringLiteral("<br /><small><i>") + reference + QStringLiteral("</i></small>");
    return {
        // "fieldrow" keeps the row on one page when printed.
        border ? QStringLiteral("\t<div class=\"borderbottom fieldrow\">")
               : QStringLiteral("\t<div class=\"fieldrow\">"),
        QStringLiteral("\t\t<div class=\"width25 ") + height + QStringLiteral(" block top\">") + captionCell
            + QStringLiteral("</div>"),
        QStringLiteral("\t\t<div class=\"width75 ") + height + QStringLiteral(" block borderleft top\">") + content
            + QStringLiteral("</div>"),
        QStringLiteral("\t</div>"),
    };
}

// Takes no context, unlike getSubcontractors: Contact is printed as it comes, so whether contacts
// appear has to be settled when the departments are filled. An empty one leaves a blank line.
QString getDepartments(const QVector<TSheetDepartment>& departments)
{
    QString items;
    for (const TSheetDepartment& d : departments) {
        items += QStringLiteral("\t<li><b>") + Esc(d.Name) + QStringLiteral("</b><br />") + Esc(d.Contact)
                 + QStringLiteral("<br />&nbsp;</li>") + NL;
    }
    return items.isEmpty() ? QStringLiteral("-") : ulOf(items);
}

QString getSubcontractors(const TReportContext& ctx, const QVector<TSheetSubcontractor>& subcontractors)
{
    QString items;
    for (const TSheetSubcontractor& s : subcontractors) {
        // Without contacts the address goes together with its line break, so no gap remains.
        const QString address = ctx.SubcontractorContacts ? Esc(s.Address) + QStringLiteral("<br />") : QString();
        // A missing service, in contrast, keeps its line break; only the label and the text
        // disappear.
        const QString serviceLine = s.Service.isEmpty()
                                        ? QStringLiteral("<br />")
                                        : Esc(SheetTexts::ServiceLabel + s.Service) + QStringLiteral("<br />");
        items += QStringLiteral("\t<li><b>") + Esc(s.Name) + QStringLiteral("</b><br />") + address + serviceLine
                 + QStringLiteral("<br />&nbsp;</li>") + NL;
    }
    return items.isEmpty() ? QStringLiteral("-") : ulOf(items);
}

QString getRecipients(const QVector<TFlaggedEntry>& entries, bool external)
{
    // The order is tied to the index below: internal recipients at 0, external at 1.
    static const QStringList heads[] = {recipientHead(false), recipientHead(true)};
    return flagTable(entries, heads[external ? 1 : 0]);
}

QString getInfoPrivilegs()
{
    static const QString text = legend(SheetTexts::RightsHead, SheetTexts::RecipientRights(), QStringLiteral("&nbsp;"));
    return text;
}

TSoftwarePart getSoftwareTable(const QVector<TFlaggedEntry>& entries)
{
    static const QStringList head = softwareHead();
    const QString table = flagTable(entries, head);
    // A table with rows starts with its table tag, so the comparison matches only when there are
    // no entries. The legend then stays empty, as there are no letters to explain.
    if (table == QLatin1String("-"))
        return {ListOf(QStringLiteral("-")), QString()};
    return {table, getInfoPrivTypes()};
}

QString getInfoPrivTypes()
{
    // The last line already ends with a line break, so this second one puts a blank line between
    // rights and types.
    static const QString text = legend(SheetTexts::RightsHead, SheetTexts::SoftwareRights(), QStringLiteral("<br />"))
                                + NL
                                + legend(SheetTexts::TypeHead, SheetTexts::SoftwareTypes(), QStringLiteral("&nbsp;"));
    return text;
}

// Looks for the file on disk, so a missing picture gives no image tag at all. getRisks does not
// come through here: it goes by the RiskPicture field and calls imgCode itself.
QString getImgCode(const TReportContext& ctx, int number)
{
    if (!TReportFiles::Exists(ctx.Folder().RiskPicture(number)))
        return QString();
    return imgCode(number);
}

QString getRisks(const TActivityFields& fields)
{
    static const QString intro = Entities(SheetTexts::RiskIntro) + QStringLiteral("<br /><br />") + NL
                                 + Entities(SheetTexts::RiskQuestion) + QStringLiteral("<br /><br />") + NL
                                 + QStringLiteral("<b>") + Entities(SheetTexts::RiskFound)
                                 + QStringLiteral("</b><br />") + NL;
    static const QString rated = QStringLiteral("<b>") + Entities(SheetTexts::RiskRated) + QStringLiteral("</b><br />")
                                 + criteriaLines();
    const QString riskText = noEmptyTextListed(mkList(GetRiskLabel(fields.RiskTotal)));
    // RiskPicture only decides whether there is a picture; its text is not used, the file name
    // comes from NumberValue.
    const QString picture = fields.RiskPicture.isEmpty() ? QString() : imgCode(fields.NumberValue);
    return intro + riskText + QStringLiteral("<br /><br />") + NL + picture + rated;
}

// An empty list gives an empty string, not the hyphen of the other lists, so a caller that wants a
// placeholder must add it.
QString getTOMsList(const QVector<QString>& toms)
{
    QStringList names;
    for (const QString& tom : toms)
        names << Esc(tom);
    return names.join(QStringLiteral(", "));
}

int ReadNumber(const TConfigFile& file, const QString& section, const QString& key, int def)
{
    // An empty default makes a missing key and an empty value look alike, and both give `def`.
    // Other text is left to ReadInteger.
    if (file.ReadString(section, key, QString()).isEmpty())
        return def;
    return file.ReadInteger(section, key, def);
}

QDateTime ReadDateOr(const TConfigFile& file, const QString& section, const QString& key, const QDateTime& def)
{
    const QString stored = file.ReadString(section, key, QString());
    // `def` stands in only for a missing or empty value; text that is stored goes to TextToDate
    // whatever it holds.
    return stored.isEmpty() ? def : TConfigFile::TextToDate(stored);
}

} // namespace SheetParts
