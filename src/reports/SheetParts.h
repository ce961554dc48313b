#pragma once

#include "reports/ActivityFields.h"
#include "reports/ReportContext.h"

#include <QString>
#include <QStringList>

class TConfigFile;

// The pieces the record documents are made of: the building blocks (page box, title band,
// field row, comments) and the parts of the activity sheets (departments, subcontractors,
// recipient and software tables with their legends, risk block, attachment names).
namespace SheetParts {

// "<!-- BEGINN " + name + " -->" and "<!-- ENDE " + name + " -->".
QString Begin(const QString& name);
QString End(const QString& name);

// The title band of the overview, the registers and the TOM attachments: the "h1" title on the
// left, "Erstellt:" and the date of the run on the right, a line below. An attachment's band says
// "Gedruckt:" and stands without the line, its page box closing right after it.
enum class TBand { Register, Attachment };
QStringList TitleBand(const QString& title, const QDateTime& now, TBand band = TBand::Register);
// "Verantwortlicher" or "Auftragsverarbeiter".
QString SideTitle(TSheduleType side);
// A register's page: the comments named `comment` around a page box holding the title band and
// `body`.
QStringList RegisterPage(const QString& comment, const QString& title, const QDateTime& now, const QStringList& body);

// A field row: caption cell (with the legal reference in small italics when there is one) and
// content cell. `border` gives the row the class "borderbottom"; `height` is the height class of
// both cells.
QStringList FieldRow(const QString& caption, const QString& reference, const QString& content, bool border,
                     const QString& height = QStringLiteral("minheight3"));

// The responsible departments: "<ul>" items with the contact names the fields carry; "-" when
// there is none.
QString getDepartments(const QVector<TSheetDepartment>& departments);
// The subcontractors of a processor activity with their addresses when the run prints
// subcontractor contacts; "-" when there is none.
QString getSubcontractors(const TReportContext& ctx, const QVector<TSheetSubcontractor>& subcontractors);
// The table of internal or external recipients with their rights; "-" when there is no row.
QString getRecipients(const QVector<ReportHtml::TFlaggedEntry>& entries, bool external);
QString getInfoPrivilegs();

// Row 15 of both sheets: the software table with its legend, or the list of "-" and nothing.
struct TSoftwarePart {
    QString Table;
    QString Legend;
};
TSoftwarePart getSoftwareTable(const QVector<ReportHtml::TFlaggedEntry>& entries);
QString getInfoPrivTypes();

// The risk block of a responsible party's sheet.
QString getRisks(const TActivityFields& fields);
// The picture of activity n, when its file is there, as "<img>" relative to "REPORTS".
QString getImgCode(const TReportContext& ctx, int number);
// The attachment names joined by ", ".
QString getTOMsList(const QVector<QString>& toms);

// Stored values with the readers' defaults; an empty stored number or date counts as missing.
int ReadNumber(const TConfigFile& file, const QString& section, const QString& key, int def);
QDateTime ReadDateOr(const TConfigFile& file, const QString& section, const QString& key, const QDateTime& def);

} // namespace SheetParts
