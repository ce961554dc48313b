#pragma once

#include "storage/ClientFolder.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The fixed texts of the cover sheet, the overview and the activity sheets, once for every output: the HTML record
// writes them with its umlauts as entities (ReportHtml::Entities), the Word and OpenDocument files and the tables as
// they stand. "<b>" and "</b>" are the only markup they carry.
namespace SheetTexts {

// The field rows of a sheet, in the order they are printed.
enum TSheetField {
    fldDepartments, // responsible departments with their contacts
    fldPurpose,
    fldProfiling,
    fldMethod,
    fldProcessingLaw,
    fldVictims,
    fldCategories, // ordinary and special categories of data
    fldRecipients, // internal and external recipients with their rights
    fldTransfer,   // third country: yes/no and how
    fldTransferReci,
    fldTransferReason,
    fldTransferLaw,
    fldArt49,
    fldDeadline,
    fldSoftware,
    fldRisk,
    fldClient,         // processor: the client and every controller
    fldComputing,      // processor: categories of processing
    fldSubcontractors, // processor
};

struct TSheetRow {
    TSheetField Field;
    QString Caption;
    QString Reference; // the legal reference under the caption; empty: none
    bool Border;       // a line below the row
    bool Tall;         // the taller row of the recipients
};

// The rows of a responsible party's or a processor's sheet.
const QVector<TSheetRow>& Rows(TActivitySide side);

// Title band, dates, TOM box and footnote.
QString Kind(TActivitySide side); // "Verarbeitungstätigkeit" / "Auftragsverarbeitung"
inline const QString Number = QStringLiteral("lfd. Nr.:");
QString StartLabel(TActivitySide side); // "Datum der Einführung: " / "Datum des Vertrags: "
inline const QString ChangedLabel = QStringLiteral("Datum der letzten Änderung: ");
// The TOM box's text up to the attachments' names, which follow in bold after "Anhang " for
// the responsible party and alone for the processor.
QString TomsIntro(TActivitySide side);
QString TomsPrefix(TActivitySide side);
inline const QString Footnote = QStringLiteral(
    "Bei fehlenden Nummern handelt es sich um gelöschte Verarbeitungstätigkeiten, die nicht mehr vorgenommen werden "
    "und deshalb nicht Bestandteil des Verzeichnisses sind.");

// Profiling and scoring.
inline const QString ProfilingQuestion = QStringLiteral(
    "Dient diese Verarbeitungstätigkeit dem Profiling oder Scoring?");
inline const QString ProfilingLabel = QStringLiteral("Profiling: ");
inline const QString ScoringLabel = QStringLiteral("Scoring:   ");
inline const QString ProfilingExplained = QStringLiteral(
    "<b>Profiling</b> ist die Erstellung, Aktualisierung und Verwendung von Profilen durch Sammlung von "
    "personenbezogenen Daten, um Nutzer- und Verhaltsprofile zu erstellen.");
inline const QString ScoringExplained = QStringLiteral(
    "Beim <b>Scoring</b> werden anhand von gesammelten Erfahrungen aus der Vergangenheit möglichst zuverlässige "
    "Prognosen auf die Kreditwürdigkeit und Bonität erstellt.");

// Categories of data: the responsible party's words, then the processor's.
QString CatNormalLabel(TActivitySide side);
QString CatSpecialLabel(TActivitySide side);

// Recipients and software with their flag columns.
inline const QString InternalUse = QStringLiteral("Interne Verwendung in Abteilung/Funktion:");
inline const QString ExternalUse = QStringLiteral("Externe Verwendung - Datenweitergabe an Dritte innerhalb der EU:");
inline const QString InternalRecipients = QStringLiteral("Interne Empfänger");
inline const QString ExternalRecipients = QStringLiteral("Externe Empfänger");
inline const QString SoftwareHead = QStringLiteral("Software und Systeme");
inline const QString RightsHead = QStringLiteral("Rechte");
inline const QString TypeHead = QStringLiteral("Typ");
// A legend line: the flag's letter and what it means.
struct TLegendLine {
    QString Letter;
    QString Text;
};
const QVector<TLegendLine>& RecipientRights();
const QVector<TLegendLine>& SoftwareRights();
const QVector<TLegendLine>& SoftwareTypes();
// The letters of the flag columns, in stored order: R, M, D (and I, S, C for software).
QStringList FlagLetters(int flagCount);

// Transfers to third countries.
inline const QString TransferFlag = QStringLiteral("Daten werden in ein Land außerhalb der EU übermittelt:");
inline const QString TransferHow = QStringLiteral("Die Datenübermittlung findet wie folgt statt:");
inline const QString TransferReci = QStringLiteral("Empfänger der Daten - Drittland oder internationale Organisation:");
inline const QString TransferReason = QStringLiteral(
    "Wenn personenbezogene Daten auf Grundlage von Artikel 6 Absatz 1 Buchstabe f DS-GVO oder im Rahmen einer "
    "Auftragsverarbeitung nach Artikel 28 DS-GVO übermittelt werden: Warum werden Daten in ein Land außerhalb der EU "
    "oder an eine internationale Organisation auf dieser Grundlage übermittelt?");
inline const QString Art49Intro = QStringLiteral(
    "Wenn weder ein Angemessenheitsbeschluss der Europäischen Kommission nach Artikel 45 Absatz 3 DS-GVO vorliegt noch "
    "geeignete Garantien nach Artikel 46 DS-GVO, einschließlich verbindlicher interner Datenschutzvorschriften, "
    "bestehen, ist eine Übermittlung oder eine Reihe von Übermittlungen personenbezogener Daten an ein Drittland "
    "außerhalb der EU oder an eine internationale Organisation nur unter einer der folgenden Bedingungen zulässig:");
inline const QString Art49First = QStringLiteral("Datenübermittlung auf Basis von Art. 49 Abs. 1 Unterabsatz 1 DS-GVO");
inline const QString Art49Second = QStringLiteral(
    "oder Datenübermittlung auf Basis von Art. 49 Abs. 1 Unterabsatz 2 DS-GVO");
inline const QString Art49Guarantees = QStringLiteral("Die hierzu übernommenen angemessenen Garantien:");

// The risk block.
inline const QString RiskIntro = QStringLiteral(
    "Mit der Vorabprüfung wird nach Art. 5 Abs. 1 lit. a DS-GVO ein Nachweis erbracht, dass die Datenverarbeitung "
    "rechtmäßig nach Treu und Glauben erfolgt.");
inline const QString RiskQuestion = QStringLiteral(
    "Die Vorabprüfung, ob eine detaillierte Datenschutz-Folgenabschätzung nach Art. 35 DS-GVO vorgenommen werden "
    "sollte, ergab:");
inline const QString RiskFound = QStringLiteral("Festgestelltes Risiko:");
inline const QString RiskRated = QStringLiteral("Bewertete Risiken");
// The names of the twelve kinds of harm A to L as the record prints them.
const QStringList& RiskCriteriaNames();

inline const QString ServiceLabel = QStringLiteral("Leistung: ");

// The cover sheet ("Vorblatt") of a side.
struct TCoverTexts {
    QString Prefix; // of the side's keys in client.ini: "resp_", "pc_"
    QString Title;
    QString Subtitle; // the article, on a line of its own below the title
    QString First;    // the first cell's heading; "Firmengruppe: " follows
    QString Deputy;
    QString Agent;
    QString Officer;
};
const TCoverTexts& Cover(TActivitySide side);

// The overview of a side: title band, heading, and its columns as index keys and captions.
struct TOverviewTexts {
    QString Title;
    QString Heading;
    QStringList Keys;
    QStringList Captions;
};
const TOverviewTexts& Overview(TActivitySide side);

} // namespace SheetTexts
