/*
 * Turns a client's stored records into tables of text cells, one table per sheet of the export.
 * Activities follows the numbered entries of a side's index, has ActivityFields read the file of
 * each entry it finds, and hands the fields to Row; Departments and Subcontractors copy sections
 * of their record files key by key, and Toms lists the attachments. Headers and Row build the same
 * columns in two separate places, with transferHeaders and transferCells as the part both sides
 * share. Nothing compares the two at run time, so a column added to one has to be added to the
 * other at the same position.
 */
#include "export/ActivityTable.h"

#include "activities/ActivityFiles.h"
#include "activities/Risk.h"
#include "commondata/RecordFile.h"
#include "commondata/TomFiles.h"
#include "export/ExportDocument.h"
#include "reports/SheetParts.h"
#include "reports/SheetTexts.h"
#include "storage/Common.h"
#include "storage/ZelClasses.h"

#include <QFileInfo>

#include <algorithm>

namespace ActivityTable {

namespace {

// Separates the entries within one cell; rows and columns are kept apart by the table structure,
// not by this character.
const QString LF = QStringLiteral("\n");

QString yesNo(bool value)
{
    return value ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

// An invalid date, which stands for one that was not stored, becomes an empty cell.
QString date(const QDateTime& value)
{
    return value.isValid() ? ReportHtml::DateText(value) : QString();
}

// Drops empty entries before joining, so that the cell has no blank lines: "A", "", "B" becomes
// two lines, and a list of nothing but empty entries gives an empty cell.
QString lines(const QVector<QString>& entries)
{
    QStringList kept;
    for (const QString& entry : entries) {
        if (!entry.isEmpty())
            kept << entry;
    }
    return kept.join(LF);
}

// Unlike lines(), this drops no entry: FlagText puts brackets behind every caption, so its text is
// never empty.
QString flagged(const QVector<ReportHtml::TFlaggedEntry>& entries)
{
    QStringList texts;
    for (const ReportHtml::TFlaggedEntry& entry : entries)
        texts << FlagText(entry);
    return texts.join(LF);
}

// Gives two columns per criterion, severity before probability, which is the order in which Row
// appends the ratings. The loop runs over the list of names while Row counts to
// RiskCriteria::Count, so both must have the same length for headers and cells to line up.
QStringList criteriaHeaders()
{
    QStringList headers;
    const QStringList& names = SheetTexts::RiskCriteriaNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString criterion = RiskCriteria::Letter(i) + QLatin1Char(' ') + names[i];
        headers << criterion + QStringLiteral(": Schadensschwere")
                << criterion + QStringLiteral(": Eintrittswahrscheinlichkeit");
    }
    return headers;
}

// Ten columns that stand in the middle of both sheets. The order is that of transferCells, and
// deletion periods and software belong to the block although they do not concern the transfer.
QStringList transferHeaders()
{
    return {
        QStringLiteral("Übermittlung in Drittland"),
        QStringLiteral("Art der Übermittlung"),
        QStringLiteral("Empfänger im Drittland"),
        QStringLiteral("Begründung der Übermittlung"),
        QStringLiteral("Rechtsgrundlagen der Übermittlung"),
        QStringLiteral("Art. 49 Abs. 1 Unterabsatz 1"),
        QStringLiteral("Art. 49 Abs. 1 Unterabsatz 2"),
        QStringLiteral("Garantien"),
        QStringLiteral("Löschfristen"),
        QStringLiteral("Software"),
    };
}

// One cell for each header of transferHeaders, in the same order. Typed texts go through
// ExportText::Lines, stored lists through lines(), and the software keeps its flags.
QStringList transferCells(const TActivityFields& f)
{
    return {
        yesNo(f.Transfer),
        ExportText::Lines(f.TransferDesc),
        ExportText::Lines(f.TransferReci),
        ExportText::Lines(f.TransferReason),
        lines(f.TransferLaw),
        yesNo(f.TransferLaw4911),
        yesNo(f.TransferLaw4912),
        ExportText::Lines(f.TransferWaranties),
        lines(f.DelDeadline),
        flagged(f.Software),
    };
}

// Builds a row with one cell per key, in the order of `keys`. A key that the section lacks is read
// as an empty text and still takes its cell, so the row stays as wide as the header.
QStringList values(const TConfigFile& file, const QString& section, std::initializer_list<const char*> keys)
{
    QStringList row;
    for (const char* key : keys)
        row << ExportText::Lines(file.ReadString(section, QString::fromLatin1(key), QString()));
    return row;
}

} // namespace

// Any side other than sideProcessor counts as the controller's, here as in Headers and Row.
QString SheetName(TActivitySide side)
{
    return side == sideProcessor ? QStringLiteral("Auftragsverarbeitung") : QStringLiteral("Verantwortlicher");
}

// The processor's sheet has 10 + 10 + 2 = 22 columns. The controller's has 17 + 10 + 3 columns and
// then two for every risk criterion, which makes 54 with the twelve criteria A to L.
QStringList Headers(TActivitySide side)
{
    if (side == sideProcessor) {
        QStringList headers{QStringLiteral("Nr."),
                            QStringLiteral("Status"),
                            QStringLiteral("Auftragsverarbeitung"),
                            QStringLiteral("Datum des Vertrags"),
                            QStringLiteral("Datum der letzten Änderung"),
                            QStringLiteral("Auftraggeber"),
                            QStringLiteral("Kategorien der Verarbeitung"),
                            QStringLiteral("Betroffene Personen"),
                            QStringLiteral("Datenkategorien"),
                            QStringLiteral("Besondere Datenkategorien")};
        headers << transferHeaders() << QStringLiteral("Subunternehmer") << QStringLiteral("TOM Anlagen");
        return headers;
    }
    QStringList headers{QStringLiteral("Nr."),
                        QStringLiteral("Status"),
                        QStringLiteral("Verarbeitungstätigkeit"),
                        QStringLiteral("Datum der Einführung"),
                        QStringLiteral("Datum der letzten Änderung"),
                        QStringLiteral("Fachabteilungen"),
                        QStringLiteral("Ansprechpartner"),
                        QStringLiteral("Zweck der Verarbeitung"),
                        QStringLiteral("Profiling"),
                        QStringLiteral("Scoring"),
                        QStringLiteral("Verfahren"),
                        QStringLiteral("Rechtsgrundlagen"),
                        QStringLiteral("Betroffene Personen"),
                        QStringLiteral("Datenkategorien"),
                        QStringLiteral("Besondere Datenkategorien"),
                        QStringLiteral("Interne Empfänger"),
                        QStringLiteral("Externe Empfänger")};
    headers << transferHeaders() << QStringLiteral("TOM Anlagen") << QStringLiteral("Risiko")
            << QStringLiteral("Risikostufe") << criteriaHeaders();
    return headers;
}

// Pairs the flags with their letters by position; a flag counts as set when its text is not empty,
// whatever the text says. With the letters R, M, D and only the first and third flag filled,
// "Buchhaltung" becomes "Buchhaltung (R, D)".
QString FlagText(const ReportHtml::TFlaggedEntry& entry)
{
    // The letters depend on the number of flags, which is how recipients and software get
    // different sets. The loop stops at the shorter of the two lists, so a flag without a letter
    // is left out.
    const QStringList letters = SheetTexts::FlagLetters(entry.Flags.size());
    QStringList set;
    for (int i = 0; i < entry.Flags.size() && i < letters.size(); ++i) {
        if (!entry.Flags[i].isEmpty())
            set << letters[i];
    }
    return entry.Caption + QStringLiteral(" (") + (set.isEmpty() ? QStringLiteral("-") : set.join(QStringLiteral(", ")))
           + QLatin1Char(')');
}

// Fills the cells by position, so the order of the stream operators below is the column order of
// Headers for the same side. `number` and `status` come from the index, everything else from the
// activity's own fields.
QStringList Row(const QString& number, const QString& status, const TActivityFields& f)
{
    // These five cells are common to both sides; after them the sheets differ until the transfer
    // block.
    QStringList row{number, status, f.Name, date(f.Start), date(f.Changed)};
    if (f.Side == sideProcessor) {
        row << ExportText::Lines(f.Client) << lines(f.Computing) << lines(f.Victims) << lines(f.CatNormal)
            << lines(f.CatSpecial) << transferCells(f);
        QStringList names;
        for (const TSheetSubcontractor& s : f.Subcontractors)
            names << s.Name;
        row << names.join(LF) << lines(f.Toms);
        return row;
    }
    QStringList departments;
    QStringList contacts;
    for (const TSheetDepartment& d : f.Departments) {
        departments << d.Name;
        contacts << d.Contact;
    }
    // Contacts keep their empty lines, so that line n of the cell belongs to line n of the
    // departments. Two departments without a contact would give a lone line feed, which is why the
    // cell is left empty when no department has one.
    const bool anyContact = std::any_of(contacts.begin(), contacts.end(),
                                        [](const QString& c) { return !c.isEmpty(); });
    row << departments.join(LF) << (anyContact ? contacts.join(LF) : QString()) << ExportText::Lines(f.Purpose)
        << yesNo(f.Profiling) << yesNo(f.Scoring) << ExportText::Lines(f.Method) << lines(f.ProcessingLaw)
        << lines(f.Victims) << lines(f.CatNormal) << lines(f.CatSpecial) << flagged(f.ReciInternal)
        << flagged(f.ReciExternal) << transferCells(f) << lines(f.Toms) << GetRiskLabel(f.RiskTotal)
        << QString::number(f.RiskTotal);
    // Severity and probability alternate, as in criteriaHeaders.
    for (int i = 0; i < RiskCriteria::Count; ++i)
        row << f.RiskSev[std::size_t(i)] << f.RiskProhab[std::size_t(i)];
    return row;
}

// Name, headers and frozen columns are set before anything is read, so a side without an index
// file still gives a complete table with no rows.
TTable Activities(TReportContext& ctx, TActivitySide side)
{
    TTable table;
    table.Name = SheetName(side);
    table.Headers = Headers(side);
    // Keeps number, status and name in view.
    table.FrozenColumns = 3;
    const QString indexFile = ctx.Folder().IndexFile(side);
    if (!TReportFiles::Exists(indexFile))
        return table;
    const TConfigFile& index = ctx.Files().Read(indexFile);
    // The sections are named "1", "2", "3" and so on; with 1, 2 and 4 present the loop ends after
    // 2. A stop also ends it and leaves the rows gathered so far, so the caller has to ask
    // ctx.Stopped() to tell a partial table from a full one.
    for (int n = 1; index.SectionExists(QString::number(n)) && !ctx.Stopped(); ++n) {
        const QString entry = QString::number(n);
        const QString id = index.ReadString(entry, QStringLiteral("id"), QString());
        // An entry without a stored state counts as active.
        const QString status = TranslateProcessState(
            index.ReadString(entry, QStringLiteral("state"), ActivityFiles::StateActive));
        // The id is read twice: as text for the cell, and here as a number that names the
        // activity's file, with 0 when it is missing.
        const QString fileName = ctx.Folder().ActivityFile(side, SheetParts::ReadNumber(index, entry,
                                                                                        QStringLiteral("id"), 0));
        if (!TReportFiles::Exists(fileName)) {
            // The name comes from the index because there is no activity file to read it from. The
            // row is then padded to the full width; on the processor's sheet 19 empty cells follow
            // the three.
            QStringList row{id, status, index.ReadString(entry, QStringLiteral("process"), QString())};
            while (row.size() < table.Headers.size())
                row << QString();
            table.Rows << row;
            continue;
        }
        table.Rows << Row(id, status, ActivityFields::Read(ctx, side, fileName));
        // Gives pending events a turn between two activities, right before the loop asks again
        // whether it was stopped.
        ctx.ProcessEvents();
    }
    return table;
}

// The keys listed in the loop stand in the order of the headers, and the column numbers below
// depend on that order.
TTable Departments(TReportContext& ctx)
{
    TTable table;
    table.Name = QStringLiteral("Abteilungen");
    table.Headers = QStringList{QStringLiteral("Nr."),     QStringLiteral("Abteilung"), QStringLiteral("Anrede"),
                                QStringLiteral("Titel"),   QStringLiteral("Vorname"),   QStringLiteral("Nachname"),
                                QStringLiteral("Telefon"), QStringLiteral("Fax"),       QStringLiteral("E-Mail")};
    const TConfigFile& file = ctx.Files().Read(ctx.Folder().DepartmentsFile());
    for (const QString& section : RecordFile::Sections(file)) {
        QStringList row = values(file, section,
                                 {"id", "department", "resp_salutation", "resp_title", "resp_firstname",
                                  "resp_lastname", "resp_phone", "resp_fax", "resp_mail"});
        // The names and the mail of the contact persons only with their consent, as in the record.
        if (!ctx.DepartmentContacts) {
            // Counted from 0: salutation, title, first name, last name and mail. Phone and fax,
            // columns 6 and 7, stay. The cells are emptied rather than removed so that later
            // columns keep their place.
            for (int column : {2, 3, 4, 5, 8})
                row[column].clear();
        }
        table.Rows << row;
    }
    return table;
}

// Eleven keys for eleven headers, in the same order. ctx.DepartmentContacts has no effect on the
// contact column here.
TTable Subcontractors(TReportContext& ctx)
{
    TTable table;
    table.Name = QStringLiteral("Subunternehmer");
    table.Headers = QStringList{QStringLiteral("Nr."),
                                QStringLiteral("Subunternehmer"),
                                QStringLiteral("Ansprechpartner"),
                                QStringLiteral("Straße"),
                                QStringLiteral("PLZ"),
                                QStringLiteral("Ort"),
                                QStringLiteral("Land"),
                                QStringLiteral("Telefon"),
                                QStringLiteral("Fax"),
                                QStringLiteral("E-Mail"),
                                QStringLiteral("Leistung")};
    const TConfigFile& file = ctx.Files().Read(ctx.Folder().SubcontractorsFile());
    for (const QString& section : RecordFile::Sections(file)) {
        table.Rows << values(file, section,
                             {"id", "subcontractor", "contact", "street", "zip", "town", "country", "phone", "fax",
                              "mail", "service"});
    }
    return table;
}

// Needs just the client's folder, no report context. The title appears twice, as stored and as the
// caption made from kind and title, and the file is given without its path.
TTable Toms(const TClientFolder& client)
{
    TTable table;
    table.Name = QStringLiteral("TOM Anlagen");
    table.Headers = QStringList{QStringLiteral("Art"), QStringLiteral("Titel"), QStringLiteral("Bezeichnung"),
                                QStringLiteral("Datei")};
    for (const TomFiles::TTomEntry& entry : TomFiles::List(client.Path())) {
        table.Rows << QStringList{TomKindText(entry.Kind), entry.Title, TomFiles::Caption(entry.Kind, entry.Title),
                                  QFileInfo(entry.FileName).fileName()};
    }
    return table;
}

} // namespace ActivityTable
