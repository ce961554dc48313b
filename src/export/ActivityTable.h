#pragma once

#include "reports/ActivityFields.h"
#include "reports/ReportContext.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The tables of the spreadsheet (.xlsx) and the CSV file.
//
// These column headers are a file format: the import of activities reads the files of this
// export back by them. Add columns at the end only and never rename one; this header is the
// place where they are described.
//
// Every value is text. Within a cell:
// - the entries of a list stand one per line (line feed), in stored order;
// - an entry with flag columns carries the letters of its set flags in brackets, joined by
//   ", ": recipients "Buchhaltung (R, M)" with R read, M modify, D delete; software
//   "DATEV (R, M, S)" with the rights and the kind of provision I individual, S standard,
//   C cloud; "(-)" when no flag is set;
// - typed texts keep their line breaks as line feeds;
// - yes/no values are "Ja" or "Nein", dates "dd.mm.yyyy" (empty when not stored);
// - the ratings of the criteria are the stored numbers 0 to 99.
// The CSV file writes a value that begins with "=", "+", "-", "@", a tab or a carriage return
// with an apostrophe before it, so that no spreadsheet runs it as a formula; a reader drops an
// apostrophe that stands before one of these characters.
//
// Sheet "Verantwortlicher", one row per entry of "vaindex.ini" (also deleted ones), columns:
//   Nr. | Status | Verarbeitungstätigkeit | Datum der Einführung | Datum der letzten Änderung |
//   Fachabteilungen | Ansprechpartner (only when contacts are exported, one per department) |
//   Zweck der Verarbeitung | Profiling | Scoring | Verfahren | Rechtsgrundlagen |
//   Betroffene Personen | Datenkategorien | Besondere Datenkategorien | Interne Empfänger |
//   Externe Empfänger | Übermittlung in Drittland | Art der Übermittlung |
//   Empfänger im Drittland | Begründung der Übermittlung | Rechtsgrundlagen der Übermittlung |
//   Art. 49 Abs. 1 Unterabsatz 1 | Art. 49 Abs. 1 Unterabsatz 2 | Garantien | Löschfristen |
//   Software | TOM Anlagen | Risiko (the label, empty for none) | Risikostufe (0 to 3) |
//   for A to L: "<letter> <criterion>: Schadensschwere" and
//   "<letter> <criterion>: Eintrittswahrscheinlichkeit"
// Sheet "Auftragsverarbeitung", one row per entry of "avindex.ini":
//   Nr. | Status | Auftragsverarbeitung | Datum des Vertrags | Datum der letzten Änderung |
//   Auftraggeber | Kategorien der Verarbeitung | Betroffene Personen | Datenkategorien |
//   Besondere Datenkategorien | Übermittlung in Drittland | Art der Übermittlung |
//   Empfänger im Drittland | Begründung der Übermittlung | Rechtsgrundlagen der Übermittlung |
//   Art. 49 Abs. 1 Unterabsatz 1 | Art. 49 Abs. 1 Unterabsatz 2 | Garantien | Löschfristen |
//   Software | Subunternehmer | TOM Anlagen
// "Status" is "Aktiv", "Gelöscht" (or the stored state as the evaluation register prints it);
// an entry whose activity file is missing has only its number, status and name.
// Sheet "Abteilungen": Nr. | Abteilung | Anrede | Titel | Vorname | Nachname | Telefon | Fax |
//   E-Mail (names and mail only when contacts are exported)
// Sheet "Subunternehmer": Nr. | Subunternehmer | Ansprechpartner | Straße | PLZ | Ort | Land |
//   Telefon | Fax | E-Mail | Leistung
// Sheet "TOM Anlagen": Art | Titel | Bezeichnung (as the activities name it) | Datei
namespace ActivityTable {

struct TTable {
    QString Name; // the sheet's name
    QStringList Headers;
    QVector<QStringList> Rows;
    // Columns that stay in view when the sheet scrolls to the right.
    int FrozenColumns = 0;
};

QStringList Headers(TActivitySide side);

// The cells of one activity in the order of Headers(side).
QStringList Row(const QString& number, const QString& status, const TActivityFields& fields);
// "Buchhaltung (R, M)": the caption with the letters of its set flags.
QString FlagText(const ReportHtml::TFlaggedEntry& entry);

// Every entry of the side's index up to the first gap. Throws what the activity files' reader
// throws.
TTable Activities(TReportContext& ctx, TActivitySide side);
TTable Departments(TReportContext& ctx);
TTable Subcontractors(TReportContext& ctx);
TTable Toms(const TClientFolder& client);

// The sheet's name of a side: "Verantwortlicher", "Auftragsverarbeitung".
QString SheetName(TActivitySide side);

} // namespace ActivityTable
