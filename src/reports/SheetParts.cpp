#include "reports/SheetParts.h"

#include "activities/Risk.h"
#include "reports/ReportDocument.h"
#include "reports/ReportHtml.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

#include <QSet>

using namespace ReportHtml;

namespace SheetParts {

namespace {

const QString NL = TReportDocument::NL;
const QString FileSection = QString::fromLatin1(Stamps::Section);

// The sections of a file in file order, without the stamp.
QStringList recordSections(const TConfigFile& file)
{
    QStringList sections;
    file.GetSections(&sections);
    sections.removeAll(FileSection);
    return sections;
}

QSet<QString> idSet(const QString& stored)
{
    QSet<QString> ids;
    for (const QString& id : SplitList(stored))
        ids.insert(id);
    return ids;
}

QString ulOf(const QString& items)
{
    return QStringLiteral("<ul>") + NL + items + QStringLiteral("</ul>");
}

QString flagTable(const TReportContext& ctx, const QString& stored, int flagCount, const QStringList& head)
{
    QString rows;
    for (const QString& entry : SplitList(stored)) {
        if (ctx.Stopped())
            break;
        const TFlaggedEntry flagged = SplitFlagged(entry, flagCount);
        if (flagged.Caption.isEmpty())
            continue;
        rows += QStringLiteral("\t<tr>") + NL + QStringLiteral("\t\t<td>") + Esc(flagged.Caption) + QStringLiteral("</td>")
                + NL;
        for (const QString& flag : flagged.Flags)
            rows += QStringLiteral("\t\t<td class=\"smallcol center\">") + Esc(flag) + QStringLiteral("</td>") + NL;
        rows += QStringLiteral("\t</tr>") + NL;
    }
    if (rows.isEmpty())
        return QStringLiteral("-");
    return QStringLiteral("<table class=\"width100\">") + NL + head.join(NL) + NL + rows + QStringLiteral("</table>");
}

QString headCell(const QString& cls, const QString& text, const QString& span = QString())
{
    return QStringLiteral("\t\t<td class=\"") + cls + QLatin1Char('"') + span + QLatin1Char('>') + text
           + QStringLiteral("</td>");
}

QStringList flagHead(const QStringList& flags)
{
    QStringList row{QStringLiteral("\t<tr class=\"bkgrey\">")};
    for (const QString& flag : flags)
        row << headCell(QStringLiteral("smallcol center bold"), flag);
    row << QStringLiteral("\t</tr>");
    return row;
}

} // namespace

QString Begin(const QString& name)
{
    return QStringLiteral("<!-- BEGINN ") + name + QStringLiteral(" -->");
}

QString End(const QString& name)
{
    return QStringLiteral("<!-- ENDE ") + name + QStringLiteral(" -->");
}

QStringList TitleBand(const QString& title, const QDateTime& now)
{
    return {
        QStringLiteral("\t<div class=\"bkgrey borderbottom\">"),
        QStringLiteral("\t\t<div class=\"width80 borderright block center\"><h1>") + title + QStringLiteral("</h1></div>"),
        QStringLiteral("\t\t<div class=\"width20 block center top\"><b>Erstellt:</b><br />") + DateText(now)
            + QStringLiteral("</div>"),
        QStringLiteral("\t</div>"),
    };
}

QString SideTitle(TSheduleType side)
{
    return side == shtPC ? QStringLiteral("Auftragsverarbeiter") : QStringLiteral("Verantwortlicher");
}

QStringList RegisterPage(const QString& comment, const QString& title, const QDateTime& now, const QStringList& body)
{
    QStringList lines{Begin(comment), QStringLiteral("<div class=\"page\">")};
    lines << TitleBand(title, now) << body << QStringLiteral("</div>") << End(comment);
    return lines;
}

QStringList FieldRow(const QString& caption, const QString& reference, const QString& content, bool border,
                     const QString& height)
{
    QString captionCell = caption;
    if (!reference.isEmpty())
        captionCell += QStringLiteral("<br /><small><i>") + reference + QStringLiteral("</i></small>");
    return {
        // "fieldrow" keeps the row on one page when printed.
        border ? QStringLiteral("\t<div class=\"borderbottom fieldrow\">") : QStringLiteral("\t<div class=\"fieldrow\">"),
        QStringLiteral("\t\t<div class=\"width25 ") + height + QStringLiteral(" block top\">") + captionCell
            + QStringLiteral("</div>"),
        QStringLiteral("\t\t<div class=\"width75 ") + height + QStringLiteral(" block borderleft top\">") + content
            + QStringLiteral("</div>"),
        QStringLiteral("\t</div>"),
    };
}

namespace {

// The items of the records of a departments or subcontractors file whose "id" is one of the
// stored numbers, in file order, each made by `item` from an escaped reader of the record's
// values; "-" when none matches.
template <typename Item>
QString listedRecords(TReportContext& ctx, const QString& fileName, const QString& stored, Item item)
{
    const QSet<QString> ids = idSet(stored);
    if (ids.isEmpty())
        return QStringLiteral("-");
    const TConfigFile& file = ctx.Files().Read(fileName);
    QString items;
    for (const QString& section : recordSections(file)) {
        if (!ids.contains(file.ReadString(section, QStringLiteral("id"), QString())))
            continue;
        const auto value = [&](const char* key) {
            return Esc(file.ReadString(section, QString::fromLatin1(key), QString()));
        };
        items += QStringLiteral("\t<li>") + item(value) + QStringLiteral("<br />&nbsp;</li>") + NL;
    }
    return items.isEmpty() ? QStringLiteral("-") : ulOf(items);
}

} // namespace

QString getDepartments(TReportContext& ctx, const QString& responsible)
{
    const bool contacts = ctx.DepartmentContacts;
    return listedRecords(ctx, ctx.Folder().DepartmentsFile(), responsible, [contacts](const auto& value) {
        QString name;
        if (contacts) {
            name = ConcatStr(value("resp_firstname"), value("resp_lastname"), QStringLiteral(" "));
            name = ConcatStr(value("resp_title"), name, QStringLiteral(" "));
            name = ConcatStr(value("resp_salutation"), name, QStringLiteral(" "));
        }
        return QStringLiteral("<b>") + value("department") + QStringLiteral("</b><br />") + name;
    });
}

QString getSubcontractors(TReportContext& ctx, const QString& stored)
{
    const bool contacts = ctx.SubcontractorContacts;
    return listedRecords(ctx, ctx.Folder().SubcontractorsFile(), stored, [contacts](const auto& value) {
        QString address;
        if (contacts) {
            address = ConcatStr(value("street"),
                                ConcatStr(value("zip"), ConcatStr(value("town"), value("country"), QStringLiteral(", ")),
                                          QStringLiteral(" ")),
                                QStringLiteral(", "), QStringLiteral("<br />"));
        }
        const QString service = value("service");
        const QString serviceLine =
            service.isEmpty() ? QStringLiteral("<br />") : QStringLiteral("Leistung: ") + service + QStringLiteral("<br />");
        return QStringLiteral("<b>") + value("subcontractor") + QStringLiteral("</b><br />") + address + serviceLine;
    });
}

QString getRecipients(const TReportContext& ctx, const QString& stored, bool external)
{
    QStringList head{QStringLiteral("\t<tr class=\"bkgrey\">")};
    head << headCell(QStringLiteral("bold"),
                     external ? QStringLiteral("Externe Empf&auml;nger") : QStringLiteral("Interne Empf&auml;nger"),
                     QStringLiteral(" rowspan=\"2\""))
         << headCell(QStringLiteral("center bold"), QStringLiteral("Rechte"), QStringLiteral(" colspan=\"3\""))
         << QStringLiteral("\t</tr>");
    head << flagHead({QStringLiteral("R"), QStringLiteral("M"), QStringLiteral("D")});
    return flagTable(ctx, stored, 3, head);
}

QString getInfoPrivilegs()
{
    return QStringLiteral("<b>Rechte</b><br />") + NL
           + QStringLiteral("<b>R</b>&nbsp;Empf&auml;nger darf Daten lesen (read)<br />") + NL
           + QStringLiteral("<b>M</b>&nbsp;Empf&auml;nger darf Daten &auml;ndern (modify)<br />") + NL
           + QStringLiteral("<b>D</b>&nbsp;Empf&auml;nger darf Daten l&ouml;schen (delete)<br />&nbsp;");
}

TSoftwarePart getSoftwareTable(const TReportContext& ctx, const QString& stored)
{
    QStringList head{QStringLiteral("\t<tr class=\"bkgrey\">")};
    head << headCell(QStringLiteral("bold"), QStringLiteral("Software und Systeme"), QStringLiteral(" rowspan=\"2\""))
         << headCell(QStringLiteral("center bold"), QStringLiteral("Rechte"), QStringLiteral(" colspan=\"3\""))
         << headCell(QStringLiteral("center bold"), QStringLiteral("Typ"), QStringLiteral(" colspan=\"3\""))
         << QStringLiteral("\t</tr>");
    head << flagHead({QStringLiteral("R"), QStringLiteral("M"), QStringLiteral("D"), QStringLiteral("I"),
                      QStringLiteral("S"), QStringLiteral("C")});
    const QString table = flagTable(ctx, stored, 6, head);
    if (table == QLatin1String("-"))
        return {ListOf(QStringLiteral("-")), QString()};
    return {table, getInfoPrivTypes()};
}

QString getInfoPrivTypes()
{
    return QStringLiteral("<b>Rechte</b><br />") + NL
           + QStringLiteral("<b>R</b>&nbsp;Software darf Daten lesen (read)<br />") + NL
           + QStringLiteral("<b>M</b>&nbsp;Software darf Daten &auml;ndern (modify)<br />") + NL
           + QStringLiteral("<b>D</b>&nbsp;Software darf Daten l&ouml;schen (delete)<br /><br />") + NL
           + QStringLiteral("<b>Typ</b><br />") + NL
           + QStringLiteral("<b>I</b>&nbsp;Individual- oder selbstentwickelte Software (individual)<br />") + NL
           + QStringLiteral("<b>S</b>&nbsp;Standard- oder Kaufsoftware (standard)<br />") + NL
           + QStringLiteral("<b>C</b>&nbsp;Cloud-Dienst oder gehostete Anwendung (cloud)<br />&nbsp;");
}

QString getImgCode(const TReportContext& ctx, int number)
{
    if (!TReportFiles::Exists(ctx.Folder().RiskPicture(number)))
        return QString();
    return QStringLiteral("<img class=\"riskimg\" src=\"../PROCS/IMG/va-risk") + QString::number(number)
           + QStringLiteral(".jpg\" /><br /><br />");
}

QString getRisks(TReportContext& ctx, const TConfigFile& file, const QString& section)
{
    const QString label = GetRiskLabel(ReadNumber(file, section, QStringLiteral("risk_total"), 0));
    const QString riskText = noEmptyTextListed(mkList(label));
    const QString picture = getImgCode(ctx, ReadNumber(file, section, QStringLiteral("process_id"), 0));
    static const char* const criteria[] = {
        "<b>A</b>&nbsp;Diskriminierung<br />",
        "<b>B</b>&nbsp;Einschr&auml;nkung von Freiheiten<br />",
        "<b>C</b>&nbsp;Einschr&auml;nkung von Rechten<br />",
        "<b>D</b>&nbsp;Einschr&auml;nkung Zugang zu G&uuml;tern und Dienstleistungen<br />",
        "<b>E</b>&nbsp;Erschwerung Rechtsaus&uuml;bung<br />",
        "<b>F</b>&nbsp;Finanzieller Verlust<br />",
        "<b>G</b>&nbsp;Identit&auml;tsdiebstahl oder Identit&auml;tsbetrug<br />",
        "<b>H</b>&nbsp;Rufsch&auml;digung<br />",
        "<b>I</b>&nbsp;Sch&auml;digung Gesundheit<br />",
        "<b>J</b>&nbsp;Unrechtm&auml;&szlig;ige Profilerstellung<br />",
        "<b>K</b>&nbsp;Wirtschaftliche Sch&auml;den<br />",
        "<b>L</b>&nbsp;Sch&auml;digung sonstiger legitimer Interessen<br />&nbsp;",
    };
    QString block =
        QStringLiteral("Mit der Vorabpr&uuml;fung wird nach Art. 5 Abs. 1 lit. a DS-GVO ein Nachweis erbracht, dass die "
                       "Datenverarbeitung rechtm&auml;&szlig;ig nach Treu und Glauben erfolgt.<br /><br />")
        + NL
        + QStringLiteral("Die Vorabpr&uuml;fung, ob eine detaillierte Datenschutz-Folgenabsch&auml;tzung nach Art. 35 "
                         "DS-GVO vorgenommen werden sollte, ergab:<br /><br />")
        + NL + QStringLiteral("<b>Festgestelltes Risiko:</b><br />") + NL + riskText + QStringLiteral("<br /><br />") + NL
        + picture + QStringLiteral("<b>Bewertete Risiken</b><br />");
    for (const char* line : criteria)
        block += NL + QString::fromLatin1(line);
    return block;
}

QString getTOMsList(const QString& stored)
{
    QStringList names;
    for (const QString& entry : SplitList(stored)) {
        if (!entry.isEmpty())
            names << Esc(entry);
    }
    return names.join(QStringLiteral(", "));
}

int ReadNumber(const TConfigFile& file, const QString& section, const QString& key, int def)
{
    if (file.ReadString(section, key, QString()).isEmpty())
        return def;
    return file.ReadInteger(section, key, def);
}

QDateTime ReadDateOr(const TConfigFile& file, const QString& section, const QString& key, const QDateTime& def)
{
    const QString stored = file.ReadString(section, key, QString());
    return stored.isEmpty() ? def : TConfigFile::TextToDate(stored);
}

} // namespace SheetParts
