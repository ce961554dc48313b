// The activity sheets of both sides.
#include "reports/RecordDocuments.h"

#include "activities/ActivityFiles.h"
#include "reports/ReportFrame.h"
#include "reports/ReportHtml.h"
#include "reports/SheetParts.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

using namespace ReportHtml;
using SheetParts::FieldRow;

namespace RecordDocuments {

namespace {

const QString NL = TReportDocument::NL;

// One version section of an activity file, with the sheets' ways of printing a value.
class TSheetReader
{
public:
    TSheetReader(const TConfigFile& file, const QString& section)
        : FFile(file)
        , FSection(section)
    {
    }
    QString Raw(const char* key) const { return FFile.ReadString(FSection, QString::fromLatin1(key), QString()); }
    bool Flag(const char* key) const { return SheetParts::ReadNumber(FFile, FSection, QString::fromLatin1(key), 0) != 0; }
    QDateTime Date(const char* key, const QDateTime& now) const
    {
        return SheetParts::ReadDateOr(FFile, FSection, QString::fromLatin1(key), now);
    }
    // listed(entries key)
    QString Entries(const char* key) const { return noEmptyTextListed(getList(EscapedEntries(Raw(key)))); }
    // text key
    QString Text(const char* key) const { return noEmptyTextListed(mkList(nl2br(Esc(Raw(key))))); }
    // yes/no key
    QString YesNo(const char* key) const { return mkList(getYesNoToBool(Flag(key))); }

    const TConfigFile& File() const { return FFile; }
    const QString& Section() const { return FSection; }

private:
    const TConfigFile& FFile;
    QString FSection;
};

const QString TransferCaption = QStringLiteral(
    "&Uuml;bermittlung von personenbezogenen Daten an ein Drittland oder an eine internationale Organisation");
const QString DeadlineCaption = QStringLiteral("Fristen f&uuml;r die L&ouml;schung der verschiedenen Datenkategorien");
const QString SoftwareCaption = QStringLiteral(
    "Mittel der Verarbeitung. Software und Systeme, mit denen die personenbezogenen Daten verarbeitet werden");
const QString SoftwareReference = QStringLiteral("(Art. 5 Abs. 1 lit. a DS-GVO)");

// Rows 9 to 13 of the responsible party's sheet, rows 5 to 9 of the processor's.
QStringList transferRows(const TSheetReader& r, const QString& reference)
{
    QStringList rows;
    rows << FieldRow(TransferCaption, reference,
                     QStringLiteral("<b>Daten werden in ein Land au&szlig;erhalb der EU &uuml;bermittelt:</b><br />")
                         + r.YesNo("transfer") + QStringLiteral("<br /><br />")
                         + QStringLiteral("<b>Die Daten&uuml;bermittlung findet wie folgt statt:</b><br />")
                         + r.Text("transfer_desc"),
                     false);
    rows << FieldRow(QStringLiteral("Nennung der konkreten Datenempf&auml;nger"), QString(),
                     QStringLiteral("<b>Empf&auml;nger der Daten - Drittland oder internationale Organisation:</b><br />")
                         + r.Text("transfer_reci"),
                     false);
    rows << FieldRow(QStringLiteral("Begr&uuml;ndung der Daten&uuml;bermittlung"), QString(),
                     QStringLiteral("Wenn personenbezogene Daten auf Grundlage von Artikel 6 Absatz 1 Buchstabe f DS-GVO "
                                    "oder im Rahmen einer Auftragsverarbeitung nach Artikel 28 DS-GVO &uuml;bermittelt "
                                    "werden: Warum werden Daten in ein Land au&szlig;erhalb der EU oder an eine "
                                    "internationale Organisation auf dieser Grundlage &uuml;bermittelt?<br /><br />")
                         + r.Text("transfer_reason"),
                     false);
    rows << FieldRow(QStringLiteral("Rechtsgrundlage der &Uuml;bermittlung in ein Drittland oder an eine internationale "
                                    "Organisation"),
                     QString(), r.Entries("transfer_law"), false);
    rows << FieldRow(
        QStringLiteral("Sofern es sich um eine in Art. 49 DS-GVO genannte Daten&uuml;bermittlung handelt"), QString(),
        QStringLiteral("Wenn weder ein Angemessenheitsbeschluss der Europ&auml;ischen Kommission nach Artikel 45 Absatz 3 "
                       "DS-GVO vorliegt noch geeignete Garantien nach Artikel 46 DS-GVO, einschlie&szlig;lich "
                       "verbindlicher interner Datenschutzvorschriften, bestehen, ist eine &Uuml;bermittlung oder eine "
                       "Reihe von &Uuml;bermittlungen personenbezogener Daten an ein Drittland au&szlig;erhalb der EU "
                       "oder an eine internationale Organisation nur unter einer der folgenden Bedingungen "
                       "zul&auml;ssig:<br /><br />")
            + QStringLiteral("<b>Daten&uuml;bermittlung auf Basis von Art. 49 Abs. 1 Unterabsatz 1 DS-GVO</b><br />")
            + r.YesNo("transfer_law_4911") + QStringLiteral("<br /><br />")
            + QStringLiteral("<b>oder Daten&uuml;bermittlung auf Basis von Art. 49 Abs. 1 Unterabsatz 2 DS-GVO</b><br />")
            + r.YesNo("transfer_law_4912") + QStringLiteral("<br /><br />")
            + QStringLiteral("Die hierzu &uuml;bernommenen angemessenen Garantien:<br />") + r.Text("transfer_waranties")
            + QStringLiteral("<br />&nbsp;"),
        true);
    return rows;
}

QStringList softwareRow(const TReportContext& ctx, const TSheetReader& r)
{
    const SheetParts::TSoftwarePart software = SheetParts::getSoftwareTable(ctx, r.Raw("software"));
    return FieldRow(SoftwareCaption, SoftwareReference, software.Table + QStringLiteral("<br /><br />") + software.Legend,
                    true);
}

QString profilingBlock(const TSheetReader& r)
{
    return QStringLiteral("<b>Dient diese Verarbeitungst&auml;tigkeit dem Profiling oder Scoring?</b><br /><br />") + NL
           + QStringLiteral("Profiling: ") + getYesNoToBool(r.Flag("profiling")) + QStringLiteral("<br />") + NL
           + QStringLiteral("Scoring:   ") + getYesNoToBool(r.Flag("scoring")) + QStringLiteral("<br /><br />") + NL
           + QStringLiteral("<hr />") + NL + QStringLiteral("<small>")
           + QStringLiteral("<b>Profiling</b> ist die Erstellung, Aktualisierung und Verwendung von Profilen durch "
                            "Sammlung von personenbezogenen Daten, um Nutzer- und Verhaltsprofile zu erstellen.<br /><br />")
           + NL
           + QStringLiteral("Beim <b>Scoring</b> werden anhand von gesammelten Erfahrungen aus der Vergangenheit "
                            "m&ouml;glichst zuverl&auml;ssige Prognosen auf die Kreditw&uuml;rdigkeit und Bonit&auml;t "
                            "erstellt.")
           + QStringLiteral("</small><br />&nbsp;");
}

QStringList respRows(TReportContext& ctx, const TSheetReader& r)
{
    QStringList rows;
    rows << FieldRow(QStringLiteral("Verantwortliche Fachabteilung und Ansprechpartner"),
                     QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. a DS-GVO)"),
                     noEmptyTextListed(SheetParts::getDepartments(ctx, r.Raw("responsible"))), true);
    rows << FieldRow(QStringLiteral("Zweck der Verarbeitung"),
                     QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. b DS-GVO; § 70 Abs. 1 Ziffer 2 BDSG)"), r.Text("purpose"),
                     true);
    rows << FieldRow(QStringLiteral("Profiling und Scoring"), QStringLiteral("(§ 70 Abs. 1 Ziffer 5 BDSG)"),
                     profilingBlock(r), true);
    rows << FieldRow(QStringLiteral("ggf. Name und Beschreibung des eingesetzten Verfahrens zur Verarbeitung "
                                    "personenbezogener Daten"),
                     QString(), noEmptyTextListed(nl2br(Esc(r.Raw("method")))), true);
    rows << FieldRow(QStringLiteral("Rechtsgrundlage der Datenverarbeitung"),
                     QStringLiteral("(Art. 6, 85, 86, 88, 89 DS-GVO; §§ 3, 4, 23-27, 31 BDSG; § 70 Abs. 1 Ziffer 7 BDSG)"),
                     r.Entries("processing_law"), true);
    rows << FieldRow(QStringLiteral("Beschreibung Kategorien betroffener Personen"),
                     QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. c DS-GVO)"),
                     r.Entries("victims") + QStringLiteral("<br />&nbsp;"), true);
    rows << FieldRow(QStringLiteral("Beschreibung Kategorien personenbezogener Daten"),
                     QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. c DS-GVO; § 70 Abs. 1 Ziffer 4 BDSG)"),
                     QStringLiteral("<b>Kategorien von personenbezogenen Daten:</b><br />") + r.Entries("cat_normal")
                         + QStringLiteral("<br />")
                         + QStringLiteral("<b>Besondere Kategorien personenbezogener Daten (Art. 9 und 10 "
                                          "DS-GVO):</b><br />")
                         + r.Entries("cat_special") + QStringLiteral("<br />"),
                     true);
    rows << FieldRow(QStringLiteral("Kategorien von Empf&auml;ngern, gegen&uuml;ber denen die personenbezogenen Daten "
                                    "offen gelegt worden sind oder werden"),
                     QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. d DS-GVO; § 70 Abs. 1 Ziffer 3 und 6 BDSG)"),
                     QStringLiteral("<b>Interne Verwendung in Abteilung/Funktion:</b><br /><br />")
                         + noEmptyTextListed(SheetParts::getRecipients(ctx, r.Raw("reci_internal"), false))
                         + QStringLiteral("<br /><br /><br />")
                         + QStringLiteral("<b>Externe Verwendung - Datenweitergabe an Dritte innerhalb der "
                                          "EU:</b><br /><br />")
                         + noEmptyTextListed(SheetParts::getRecipients(ctx, r.Raw("reci_external"), true))
                         + QStringLiteral("<br /><br /><br />") + SheetParts::getInfoPrivilegs(),
                     true, QStringLiteral("minheight7"));
    rows << transferRows(r, QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. e DS-GVO)"));
    rows << FieldRow(DeadlineCaption, QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. f DS-GVO; § 70 Abs. 1 Ziffer 8 BDSG)"),
                     r.Entries("del_deadline"), true);
    rows << softwareRow(ctx, r);
    rows << FieldRow(QStringLiteral("Erste Bewertung des Risikos der Datenverarbeitung"),
                     QStringLiteral("(Vorabpr&uuml;fung zu Art. 35 DS-GVO, Art. 5 Abs. 1 lit. a DS-GVO)"),
                     noEmptyTextListed(SheetParts::getRisks(ctx, r.File(), r.Section())), false);
    return rows;
}

QStringList processorRows(TReportContext& ctx, const TSheetReader& r)
{
    QStringList rows;
    rows << FieldRow(QStringLiteral("Auftraggeber und jeder Verantwortliche in dessen Auftrag personenbezogene Daten "
                                    "verarbeitet werden"),
                     QStringLiteral("(Art. 30 Abs. 2 lit. a DS-GVO; § 70 Abs. 2 Ziffer 1 BDSG)"),
                     noEmptyTextListed(nl2br(Esc(r.Raw("responsible")))), true);
    rows << FieldRow(QStringLiteral("Kategorien, Art und Zweck der Verarbeitung, die im Auftrag durchgef&uuml;hrt wird"),
                     QStringLiteral("(Art. 28 Abs. 3 S. 1 DS-GVO; Art. 30 Abs. 2 lit. b DS-GVO)"), r.Entries("purpose"),
                     true);
    rows << FieldRow(QStringLiteral("Kategorien betroffener Personen"), QStringLiteral("(Art. 28 Abs. 3 S. 1 DS-GVO)"),
                     r.Entries("victims"), true);
    rows << FieldRow(QStringLiteral("Art personenbezogener Daten"), QStringLiteral("(Art. 28 Abs. 3 S. 1 DS-GVO)"),
                     QStringLiteral("<b>Art personenbezogener Daten:</b><br />") + r.Entries("cat_normal")
                         + QStringLiteral("<br /><b>Besondere Arten personenbezogener Daten (Art. 9 und 10 "
                                          "DS-GVO):</b><br />")
                         + r.Entries("cat_special"),
                     true);
    rows << transferRows(r, QStringLiteral("(Art. 30 Abs. 2 lit. c DS-GVO; § 70 Abs. 2 Ziffer 3 BDSG)"));
    rows << FieldRow(DeadlineCaption, QStringLiteral("(Art. 28 Abs. 3 Satz 2 lit. g DS-GVO)"), r.Entries("del_deadline"),
                     true);
    rows << softwareRow(ctx, r);
    rows << FieldRow(QStringLiteral("Subunternehmer (weitere Auftragsverarbeiter)"),
                     QStringLiteral("(Art. 28 Abs. 2 DS-GVO)"),
                     noEmptyTextListed(SheetParts::getSubcontractors(ctx, r.Raw("subcontractors"))), false);
    return rows;
}

void addSheet(const QString& fileName, TReportDocument& doc, TReportContext& ctx, bool resp)
{
    if (!TReportFiles::Exists(fileName))
        return;
    const TConfigFile& file = ctx.Files().Read(fileName);
    const QString section = ActivityFiles::VersionSection(
        SheetParts::ReadNumber(file, QString::fromLatin1(Stamps::Section), QStringLiteral("version"), 1));
    const TSheetReader r(file, section);

    const QString comment =
        resp ? QStringLiteral("VERARBEITUNGSTAETIGKEIT VERANTWORTLICHER") : QStringLiteral("VERARBEITUNGSTAETIGKEIT AUFTRAGSVERARBEITER");
    QStringList lines;
    lines << SheetParts::Begin(comment) << QStringLiteral("<div class=\"page\">");
    lines << QStringLiteral("\t<div class=\"bkgrey borderbottom\">")
          << QStringLiteral("\t\t<div class=\"width80 block borderright center\">")
                 + (resp ? QStringLiteral("<b>Verarbeitungst&auml;tigkeit</b><br />")
                         : QStringLiteral("<b>Auftragsverarbeitung</b><br />"))
                 + noEmptyText(Esc(r.Raw("process_name"))) + QStringLiteral("</div>")
          << QStringLiteral("\t\t<div class=\"width20 block center\"><b>lfd. Nr.:<sup>1</sup></b><br />")
                 + noEmptyText(Esc(r.Raw("process_id"))) + QStringLiteral("</div>")
          << QStringLiteral("\t</div>");
    lines << QStringLiteral("\t<div class=\"bkgrey borderbottom\">")
          << QStringLiteral("\t\t<div class=\"width50 block borderright left top\">")
                 + (resp ? QStringLiteral("Datum der Einf&uuml;hrung: ") : QStringLiteral("Datum des Vertrags: "))
                 + DateText(r.Date("process_start", ctx.Now)) + QStringLiteral("</div>")
          << QStringLiteral("\t\t<div class=\"width50 block left top\">Datum der letzten &Auml;nderung: ")
                 + DateText(r.Date("process_changed", ctx.Now)) + QStringLiteral("</div>")
          << QStringLiteral("\t</div>");
    lines << (resp ? respRows(ctx, r) : processorRows(ctx, r));
    lines << QStringLiteral("</div>") << QStringLiteral("<br />");

    const QString toms = SheetParts::getTOMsList(r.Raw("toms"));
    // "sheetend" keeps the attachment box and the footnote together on one page when printed.
    lines << QStringLiteral("<div class=\"sheetend\">");
    lines << QStringLiteral("<div class=\"border\">");
    if (resp) {
        lines << QStringLiteral("\t<div class=\"top\">Ergriffene technische und organisatorische Ma&szlig;nahmen zur "
                                "Sicherheit der Datenverarbeitung (Art. 30 Abs. 1 S. 2 lit. g DS-GVO; Art. 32 Abs.1 "
                                "DS-GVO; §§ 64, 70 Abs. 1 Ziffer 9 BDSG):<br /><b>Anhang ")
                     + toms + QStringLiteral("</b></div>");
    } else {
        lines << QStringLiteral("\t<div class=\"top\">Ergriffene technische und organisatorische Ma&szlig;nahmen zur "
                                "Sicherheit der Datenverarbeitung (Art. 30 Abs. 2 lit. d DS-GVO; Art. 32 Abs.1 DS-GVO; "
                                "§§ 64, 70 Abs. 1 Ziffer 3 BDSG):<br /><b>")
                     + toms + QStringLiteral("</b></div>");
    }
    lines << QStringLiteral("</div>") << QStringLiteral("<br />");
    lines << QStringLiteral("<hr />")
          << QStringLiteral("<small><sup>1</sup>&nbsp;Bei fehlenden Nummern handelt es sich um gel&ouml;schte "
                            "Verarbeitungst&auml;tigkeiten, die nicht mehr vorgenommen werden und deshalb nicht "
                            "Bestandteil des Verzeichnisses sind.</small>")
          << QStringLiteral("<hr />");
    lines << QStringLiteral("</div>") << SheetParts::End(comment);
    doc.AddLines(lines);
}

} // namespace

void addSheduleResp(const QString& fileName, TReportDocument& doc, TReportContext& ctx)
{
    addSheet(fileName, doc, ctx, true);
}

void addShedulePC(const QString& fileName, TReportDocument& doc, TReportContext& ctx)
{
    addSheet(fileName, doc, ctx, false);
}

int addShedule(TReportDocument& doc, TReportContext& ctx, TSheduleType side)
{
    if (side == shtNone)
        return 0;
    const TActivitySide activitySide = SideOf(side);
    const QString indexFile = ctx.Folder().IndexFile(activitySide);
    if (!TReportFiles::Exists(indexFile))
        return 0;
    const TConfigFile& index = ctx.Files().Read(indexFile);
    int sheets = 0;
    for (int n = 1; index.SectionExists(QString::number(n)) && !ctx.Stopped(); ++n) {
        if (!ActivityFiles::CountsAsActive(index, n))
            continue;
        if (sheets > 0)
            ReportFrame::addPagebreak(doc);
        const int id = SheetParts::ReadNumber(index, QString::number(n), QStringLiteral("id"), 0);
        addSheet(ctx.Folder().ActivityFile(activitySide, id), doc, ctx, side == shtResp);
        ++sheets;
        ctx.ProcessEvents();
    }
    return sheets;
}

} // namespace RecordDocuments
