/*
 * Holds the long German notes and help texts as shared constants, so editors on both sides show
 * the same wording. The objects are inline, which gives the whole program one copy of each however
 * many sources include the header. Whatever displays a text must turn "¶" into a real line break
 * itself, since the constants carry the character unchanged.
 */
#pragma once

#include <QString>

// Fixed notes and help texts of the activity editors of both sides ("¶" is a line break).
namespace EditorTexts {

// Below the category lists, the deletion rules and the legal bases of a transfer.
inline const QString CategoryNote = QStringLiteral(
    "Hinweis: Nur ausgewählte Kategorien werden in das Verarbeitungsverzeichnis aufgenommen. Entfernen Sie das "
    "Häkchen, um eine Kategorie aus dem Verzeichnis zu entfernen.");
// Adjacent literals are joined with nothing between them, so every piece but the last ends in its
// own blank or "¶"; without it two words would run together.
inline const QString DeadlineNote = QStringLiteral(
    "Hinweis: Nur ausgewählte Löschfristen und -regeln werden in das Verarbeitungsverzeichnis aufgenommen. "
    "Entfernen Sie das Häkchen, um eine Löschfrist aus dem Verzeichnis zu entfernen.");
inline const QString TransferLawNote = QStringLiteral(
    "Hinweis: Nur ausgewählte Rechtsgrundlagen werden in das Verarbeitungsverzeichnis aufgenommen. Entfernen Sie "
    "das Häkchen, um eine Rechtsgrundlagen aus dem Verzeichnis zu entfernen.");
// Beside the software list and the TOM list.
inline const QString SoftwareHelp = QStringLiteral(
    "Mit welcher Software oder welcher Systeme werden die Daten verarbeitet? Welche Zugriffsrechte haben die "
    "Software und Systeme bei der Verarbeitung der Daten (darf lesen, darf ändern, darf löschen)? Wie wird die "
    "Software bereitgestellt? Das heißt, handelt es sich um eigenentwickelte, Individual- (Individual), "
    "Standard- oder Kaufsoftware (Standard) oder einen Cloud-Service (Cloud)?");
// "¶¶" leaves an empty line after the opening question. The list is broken by hand: a line that
// continues a "- " item starts with two blanks, which put it under the item's text. When rewording
// an item, move its "¶" marks and keep that indent.
inline const QString TomHelp = QStringLiteral(
    "Welche technische und organisatorische Maßnahmen haben Sie ergriffen, um die Sicherheit der "
    "Datenverarbeitung zu gewährleisten?¶¶"
    "Insbesondere sind folgende Angaben erforderlich:¶"
    "- Angaben zu Pseudonymisierung und Verschlüsselung personenbezogener Daten¶"
    "- die Fähigkeit, die Vertraulichkeit, Integrität, Verfügbarkeit und Belastbarkeit der¶"
    "  Systeme und Dienste im Zusammenhang mit der Verarbeitung auf Dauer¶"
    "  sicherzustellen¶"
    "- die Fähigkeit, die Verfügbarkeit der personenbezogenen Daten und den Zugang¶"
    "  zu ihnen bei einem physischen oder technischen Zwischenfall rasch¶"
    "  wiederherzustellen¶"
    "- ein Verfahren zur regelmäßigen Überprüfung, Bewertung und Evaluierung der¶"
    "  Wirksamkeit der technischen und organisatorischen Maßnahmen zur¶"
    "  Gewährleistung der Sicherheit der Verarbeitung.");

} // namespace EditorTexts
