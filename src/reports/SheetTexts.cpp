/*
 * Supplies the fixed German wording for the record of processing activities, in one version for
 * the responsible party and one for the processor. The functions that take a side compare it with
 * sideProcessor, so any other value gets the responsible party's texts. Row lists, legends, risk
 * names, cover and overview texts sit in function-local statics, filled at the first call and
 * handed out by const reference, while the short labels are returned by value. Part of the layout
 * is data here as well: the order of the rows, their border flags and the order of the flag
 * letters have to match what the printing code expects.
 */
#include "reports/SheetTexts.h"

#include <QStringList>

namespace SheetTexts {

namespace {

// Captions shared by respRows() and processorRows(), so both sheets word these rows alike. They
// are built during this file's static initialisation, whereas the row lists copy them at the first
// call of Rows(). That first call therefore has to come after the initialisation, not from another
// file's static initialiser.
const QString TransferCaption = QStringLiteral(
    "Übermittlung von personenbezogenen Daten an ein Drittland oder an eine internationale Organisation");
const QString DeadlineCaption = QStringLiteral("Fristen für die Löschung der verschiedenen Datenkategorien");
const QString SoftwareCaption = QStringLiteral(
    "Mittel der Verarbeitung. Software und Systeme, mit denen die personenbezogenen Daten verarbeitet werden");
// Both sides cite the same provision for the software row, unlike the deadline row, for which each
// builder passes a reference of its own.
const QString SoftwareReference = QStringLiteral("(Art. 5 Abs. 1 lit. a DS-GVO)");

// Rows 9 to 13 of the responsible party's sheet, rows 5 to 9 of the processor's.
QVector<TSheetRow> transferRows(const QString& reference)
{
    // The five rows read as one block: the legal reference stands under the first caption alone,
    // and the border is set on the last row alone, so the dividing line falls below fldArt49. A
    // row added at the end has to take over that flag. The reference is a parameter because the
    // two sides cite different paragraphs of Art. 30.
    return {
        {fldTransfer, TransferCaption, reference, false, false},
        {fldTransferReci, QStringLiteral("Nennung der konkreten Datenempfänger"), QString(), false, false},
        {fldTransferReason, QStringLiteral("Begründung der Datenübermittlung"), QString(), false, false},
        {fldTransferLaw,
         QStringLiteral("Rechtsgrundlage der Übermittlung in ein Drittland oder an eine internationale Organisation"),
         QString(), false, false},
        {fldArt49, QStringLiteral("Sofern es sich um eine in Art. 49 DS-GVO genannte Datenübermittlung handelt"),
         QString(), true, false},
    };
}

// Builds sixteen rows: eight listed directly, five from transferRows(), then deadline, software
// and risk. The position in the vector is the printing order. fldRecipients, the eighth, is the
// only row of either side with the Tall flag set.
QVector<TSheetRow> respRows()
{
    QVector<TSheetRow> rows{
        {fldDepartments, QStringLiteral("Verantwortliche Fachabteilung und Ansprechpartner"),
         QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. a DS-GVO)"), true, false},
        {fldPurpose, QStringLiteral("Zweck der Verarbeitung"),
         QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. b DS-GVO; § 70 Abs. 1 Ziffer 2 BDSG)"), true, false},
        {fldProfiling, QStringLiteral("Profiling und Scoring"), QStringLiteral("(§ 70 Abs. 1 Ziffer 5 BDSG)"), true,
         false},
        {fldMethod,
         QStringLiteral(
             "ggf. Name und Beschreibung des eingesetzten Verfahrens zur Verarbeitung personenbezogener Daten"),
         QString(), true, false},
        {fldProcessingLaw, QStringLiteral("Rechtsgrundlage der Datenverarbeitung"),
         QStringLiteral("(Art. 6, 85, 86, 88, 89 DS-GVO; §§ 3, 4, 23-27, 31 BDSG; § 70 Abs. 1 Ziffer 7 BDSG)"), true,
         false},
        {fldVictims, QStringLiteral("Beschreibung Kategorien betroffener Personen"),
         QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. c DS-GVO)"), true, false},
        {fldCategories, QStringLiteral("Beschreibung Kategorien personenbezogener Daten"),
         QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. c DS-GVO; § 70 Abs. 1 Ziffer 4 BDSG)"), true, false},
        {fldRecipients,
         QStringLiteral("Kategorien von Empfängern, gegenüber denen die personenbezogenen Daten offen gelegt worden "
                        "sind oder werden"),
         QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. d DS-GVO; § 70 Abs. 1 Ziffer 3 und 6 BDSG)"), true, true},
    };
    // Appending a vector to a vector adds its elements one by one, so the transfer rows take
    // positions 9 to 13 and the deadline row follows at 14. A row inserted further up shifts them
    // all.
    rows << transferRows(QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. e DS-GVO)"));
    rows << TSheetRow{fldDeadline, DeadlineCaption,
                      QStringLiteral("(Art. 30 Abs. 1 S. 2 lit. f DS-GVO; § 70 Abs. 1 Ziffer 8 BDSG)"), true, false};
    rows << TSheetRow{fldSoftware, SoftwareCaption, SoftwareReference, true, false};
    // The closing row has no border, and neither has fldSubcontractors at the end of the
    // processor's list. A row appended after it would follow without a dividing line.
    rows << TSheetRow{fldRisk, QStringLiteral("Erste Bewertung des Risikos der Datenverarbeitung"),
                      QStringLiteral("(Vorabprüfung zu Art. 35 DS-GVO, Art. 5 Abs. 1 lit. a DS-GVO)"), false, false};
    return rows;
}

// Builds twelve rows: four of its own, the five transfer rows, then deadline, software and
// subcontractors, which puts the software row at position 11. fldVictims and fldCategories occur
// on both sides under different captions, so a caption has to come from the side's own row and
// cannot be looked up by field alone.
QVector<TSheetRow> processorRows()
{
    QVector<TSheetRow> rows{
        {fldClient,
         QStringLiteral("Auftraggeber und jeder Verantwortliche in dessen Auftrag personenbezogene Daten verarbeitet "
                        "werden"),
         QStringLiteral("(Art. 30 Abs. 2 lit. a DS-GVO; § 70 Abs. 2 Ziffer 1 BDSG)"), true, false},
        {fldComputing, QStringLiteral("Kategorien, Art und Zweck der Verarbeitung, die im Auftrag durchgeführt wird"),
         QStringLiteral("(Art. 28 Abs. 3 S. 1 DS-GVO; Art. 30 Abs. 2 lit. b DS-GVO)"), true, false},
        {fldVictims, QStringLiteral("Kategorien betroffener Personen"), QStringLiteral("(Art. 28 Abs. 3 S. 1 DS-GVO)"),
         true, false},
        {fldCategories, QStringLiteral("Art personenbezogener Daten"), QStringLiteral("(Art. 28 Abs. 3 S. 1 DS-GVO)"),
         true, false},
    };
    rows << transferRows(QStringLiteral("(Art. 30 Abs. 2 lit. c DS-GVO; § 70 Abs. 2 Ziffer 3 BDSG)"));
    rows << TSheetRow{fldDeadline, DeadlineCaption, QStringLiteral("(Art. 28 Abs. 3 Satz 2 lit. g DS-GVO)"), true,
                      false};
    rows << TSheetRow{fldSoftware, SoftwareCaption, SoftwareReference, true, false};
    rows << TSheetRow{fldSubcontractors, QStringLiteral("Subunternehmer (weitere Auftragsverarbeiter)"),
                      QStringLiteral("(Art. 28 Abs. 2 DS-GVO)"), false, false};
    return rows;
}

} // namespace

const QVector<TSheetRow>& Rows(TActivitySide side)
{
    // The first call builds both lists, whichever side is asked for. They live until the program
    // ends, so a caller may keep the reference, and C++ guarantees that concurrent first calls
    // initialise them once.
    static const QVector<TSheetRow> resp = respRows();
    static const QVector<TSheetRow> processor = processorRows();
    return side == sideProcessor ? processor : resp;
}

QString Kind(TActivitySide side)
{
    return side == sideProcessor ? QStringLiteral("Auftragsverarbeitung") : QStringLiteral("Verarbeitungstätigkeit");
}

QString StartLabel(TActivitySide side)
{
    // Both labels end in a space so that the date can be appended directly.
    return side == sideProcessor ? QStringLiteral("Datum des Vertrags: ") : QStringLiteral("Datum der Einführung: ");
}

QString TomsIntro(TActivitySide side)
{
    // The sides share the sentence and differ in the provisions cited: Art. 30 Abs. 2 lit. d for
    // the processor, Abs. 1 lit. g for the responsible party. Both texts end in a colon without a
    // space, so the separator before the attachment names has to come from the caller.
    if (side == sideProcessor) {
        return QStringLiteral("Ergriffene technische und organisatorische Maßnahmen zur Sicherheit der "
                              "Datenverarbeitung (Art. 30 Abs. 2 lit. d DS-GVO; Art. 32 Abs.1 DS-GVO; §§ 64, 70 Abs. 1 "
                              "Ziffer 3 BDSG):");
    }
    return QStringLiteral("Ergriffene technische und organisatorische Maßnahmen zur Sicherheit der Datenverarbeitung "
                          "(Art. 30 Abs. 1 S. 2 lit. g DS-GVO; Art. 32 Abs.1 DS-GVO; §§ 64, 70 Abs. 1 Ziffer 9 BDSG):");
}

QString TomsPrefix(TActivitySide side)
{
    // Returning an empty string for the processor lets a caller put prefix and names together the
    // same way for both sides. The space that separates the word from the names is part of the
    // prefix.
    return side == sideProcessor ? QString() : QStringLiteral("Anhang ");
}

QString CatNormalLabel(TActivitySide side)
{
    return side == sideProcessor ? QStringLiteral("Art personenbezogener Daten:")
                                 : QStringLiteral("Kategorien von personenbezogenen Daten:");
}

QString CatSpecialLabel(TActivitySide side)
{
    return side == sideProcessor
               ? QStringLiteral("Besondere Arten personenbezogener Daten (Art. 9 und 10 DS-GVO):")
               : QStringLiteral("Besondere Kategorien personenbezogener Daten (Art. 9 und 10 DS-GVO):");
}

const QVector<TLegendLine>& RecipientRights()
{
    // The letters and their order correspond to the first three entries of FlagLetters(). A letter
    // changed in one place has to be changed in the other, or the legend no longer explains the
    // column heads.
    static const QVector<TLegendLine> lines{
        {QStringLiteral("R"), QStringLiteral("Empfänger darf Daten lesen (read)")},
        {QStringLiteral("M"), QStringLiteral("Empfänger darf Daten ändern (modify)")},
        {QStringLiteral("D"), QStringLiteral("Empfänger darf Daten löschen (delete)")},
    };
    return lines;
}

const QVector<TLegendLine>& SoftwareRights()
{
    static const QVector<TLegendLine> lines{
        {QStringLiteral("R"), QStringLiteral("Software darf Daten lesen (read)")},
        {QStringLiteral("M"), QStringLiteral("Software darf Daten ändern (modify)")},
        {QStringLiteral("D"), QStringLiteral("Software darf Daten löschen (delete)")},
    };
    return lines;
}

const QVector<TLegendLine>& SoftwareTypes()
{
    // These are the fourth to sixth letters of FlagLetters(), after the three rights. None of them
    // repeats R, M or D, so rights and types can share one row of column heads and still be told
    // apart.
    static const QVector<TLegendLine> lines{
        {QStringLiteral("I"), QStringLiteral("Individual- oder selbstentwickelte Software (individual)")},
        {QStringLiteral("S"), QStringLiteral("Standard- oder Kaufsoftware (standard)")},
        {QStringLiteral("C"), QStringLiteral("Cloud-Dienst oder gehostete Anwendung (cloud)")},
    };
    return lines;
}

QStringList FlagLetters(int flagCount)
{
    static const QStringList letters{QStringLiteral("R"), QStringLiteral("M"), QStringLiteral("D"),
                                     QStringLiteral("I"), QStringLiteral("S"), QStringLiteral("C")};
    // A count of 3 gives R, M, D and a count of 6 adds I, S, C. mid() stops at the end of the
    // list, so a count above 6 still gives six letters, and 0 gives an empty list.
    return letters.mid(0, flagCount);
}

const QStringList& RiskCriteriaNames()
{
    // The position stands for the letter of the criterion: index 0 is A, index 5 ("Finanzieller
    // Verlust") is F and index 11 is L. The names are therefore not to be sorted or extended in
    // the middle, since each later name would move to another letter.
    static const QStringList names{
        QStringLiteral("Diskriminierung"),
        QStringLiteral("Einschränkung von Freiheiten"),
        QStringLiteral("Einschränkung von Rechten"),
        QStringLiteral("Einschränkung Zugang zu Gütern und Dienstleistungen"),
        QStringLiteral("Erschwerung Rechtsausübung"),
        QStringLiteral("Finanzieller Verlust"),
        QStringLiteral("Identitätsdiebstahl oder Identitätsbetrug"),
        QStringLiteral("Rufschädigung"),
        QStringLiteral("Schädigung Gesundheit"),
        QStringLiteral("Unrechtmäßige Profilerstellung"),
        QStringLiteral("Wirtschaftliche Schäden"),
        QStringLiteral("Schädigung sonstiger legitimer Interessen"),
    };
    return names;
}

const TCoverTexts& Cover(TActivitySide side)
{
    // The values are assigned by position, in the order in which TCoverTexts declares its members.
    // The first one is a key prefix for client.ini and not a printed text: changing it changes
    // which stored entries are read.
    static const TCoverTexts resp = {
        QStringLiteral("resp_"),
        QStringLiteral("Verzeichnis von Verarbeitungstätigkeiten Verantwortlicher"),
        QStringLiteral("gem. Artikel 30 Abs. 1 DS-GVO"),
        QStringLiteral("Verantwortlicher"),
        QStringLiteral("ggf. gemeinsam Verantwortlicher"),
        QStringLiteral("ggf. Vertreter des Verantwortlichen"),
        QStringLiteral("ggf. Datenschutzbeauftragter, wenn bestellt"),
    };
    static const TCoverTexts processor = {
        QStringLiteral("pc_"),
        QStringLiteral("Verzeichnis von Verarbeitungstätigkeiten Auftragsverarbeiter"),
        QStringLiteral("gem. Artikel 30 Abs. 2 DS-GVO"),
        QStringLiteral("Auftragsverarbeiter"),
        QStringLiteral("ggf. weiterer gemeinsamer Auftragsverarbeiter"),
        QStringLiteral("ggf. Vertreter des Auftragsverarbeiters"),
        QStringLiteral("ggf. Datenschutzbeauftragter des Auftragsverarbeiters, wenn bestellt"),
    };
    return side == sideProcessor ? processor : resp;
}

const TOverviewTexts& Overview(TActivitySide side)
{
    // Keys and Captions are parallel lists, eight entries each here: index 2 pairs "victims" with
    // "Betroffenengruppe". A column has to be added to or removed from both at the same index.
    static const TOverviewTexts resp = {
        QStringLiteral("Verarbeitungsverzeichnis Verantwortlicher"),
        QStringLiteral("Übersicht über die Verarbeitungstätigkeiten des Verantwortlichen"),
        {QStringLiteral("id"), QStringLiteral("process"), QStringLiteral("victims"), QStringLiteral("cat"),
         QStringLiteral("reci"), QStringLiteral("transfer"), QStringLiteral("del"), QStringLiteral("tom")},
        {QStringLiteral("Nr."), QStringLiteral("Verarbeitung"), QStringLiteral("Betroffenengruppe"),
         QStringLiteral("Datenkategorien"), QStringLiteral("Empfänger"), QStringLiteral("Übermittlung in Drittstaaten"),
         QStringLiteral("Löschfrist"), QStringLiteral("TOM Anlage")},
    };
    // The processor has nine columns, because "agent" stands at index 2. The columns after it sit
    // one place further right than on the other side, "victims" at 3 instead of 2, so a column is
    // to be found by its key and not by a fixed index.
    static const TOverviewTexts processor = {
        QStringLiteral("Verarbeitungsverzeichnis Auftragsverarbeiter"),
        QStringLiteral("Übersicht über die Verarbeitungstätigkeiten des Auftragsverarbeiters"),
        {QStringLiteral("id"), QStringLiteral("process"), QStringLiteral("agent"), QStringLiteral("victims"),
         QStringLiteral("cat"), QStringLiteral("reci"), QStringLiteral("transfer"), QStringLiteral("del"),
         QStringLiteral("tom")},
        {QStringLiteral("Nr."), QStringLiteral("Verarbeitung"), QStringLiteral("Gemeinsam Verantwortliche"),
         QStringLiteral("Betroffenengruppe"), QStringLiteral("Datenkategorien"), QStringLiteral("Empfänger"),
         QStringLiteral("Übermittlung in Drittstaaten"), QStringLiteral("Löschfrist"), QStringLiteral("TOM Anlage")},
    };
    return side == sideProcessor ? processor : resp;
}

} // namespace SheetTexts
