/*
 * Supplies the built-in check list items of sections 1.1 to 5.1 as one pair of lists for each
 * section. BuiltInMeasures fills a local list for each side of a section and pairs them up at the
 * end, so the position in the returned vector ties items to a section, not the numbers in the
 * local names. The lists are built anew on every call, so changing one result does not affect
 * another. Items carry no id: the text itself is what is shown, compared and passed on when
 * ticked.
 */
#include "commondata/TomMeasures.h"

// The built-in measures of the wizard's check lists as they have always been stored; the
// wizard shows them sorted (except the organisational list of 5.1).
namespace TomCatalog {

// There is no entry for 6.1, which has a free-text field instead. Apart from 5.1, the order inside
// a list does not reach the screen, so a misplaced new item does no harm there; keeping the
// alphabet makes the lists easier to read and compare.
QVector<TBuiltInLists> BuiltInMeasures()
{
    // QString decodes these char literals as UTF-8, so the source and the compiler's execution
    // character set have to stay UTF-8. In another encoding the umlauts, as in "Gebäudeschächte",
    // would come out garbled.
    const QStringList tech1_1 = {
        "Absicherung der Gebäudeschächte",
        "Alarmanlage",
        "Automatisches Zugangskontrollsystem",
        "Biometrische Zugangssperren",
        "Chipkarten/Transpondersysteme",
        "Klingelanlage mit Kamera",
        "Manuelles Schließsystem",
        "Schließsystem mit Codesperre",
        "Sicherheitsschlösser",
        "Türen mit Knauf Außenseite",
        "Videoüberwachung der Eingänge",
    };
    // A blank is filed before letters, so "Besucher in Begleitung" precedes "Besucherausweise".
    // Letter case does not count: "des Wachpersonals" stands before "Reinigungsdienste".
    const QStringList org1_1 = {
        "Besucher in Begleitung durch Mitarbeiter",
        "Besucherausweise",
        "Besucherbuch",
        "Empfang/Rezeption/Pförtner",
        "Mitarbeiterausweise",
        "Protokollierung der Besucher",
        "Schlüsselliste",
        "Schlüsselregelung",
        "Sorgfalt bei Auswahl des Wachpersonals",
        "Sorgfalt bei Auswahl Reinigungsdienste",
    };
    // "Anti-Virus-Software" is also the beginning of the item after it, yet the two are separate:
    // items are equal only when the whole text matches apart from letter case.
    const QStringList tech1_2 = {
        "Anti-Viren-Software auf Server",
        "Anti-Virus-Software",
        "Anti-Virus-Software mobile Geräte",
        "Automatische Desktopsperre",
        "BIOS Schutz (separates Passwort)",
        "Einsatz VPN bei Remote-Zugriffen",
        "Firewall, hardwareseitig",
        "Firewall, softwareseitig",
        "Gehäuseverriegelung",
        "Intrusion Detection Systeme",
        "Login mit Benutzername und Passwort",
        "Login mit biometrischen Daten",
        "Mobile Device Management",
        "Sperre externer Schnittstellen (USB)",
        "Stromversorgung Sperrung",
        "Verschlüsselung mobiler Datenträger",
        "Verschlüsselung Smartphones",
        "Verschlüsselung von Datenträgern",
        "Verschlüsselung von Netzwerken",
        "Verschlüsselung von Notebooks",
        "Verschlüsselung von Smartphones",
        "Verschlüsselung von Tablets",
    };
    // The escaped quotation marks belong to the item. A measure typed without them, such as
    // Richtlinie Clean Desk, therefore counts as a different one in the duplicate check.
    const QStringList org1_2 = {
        "Allg. Richtlinie Datenschutz",
        "Allg. Richtlinie Datensicherheit",
        "Anleitung \"Manuelle Desktopsperre\"",
        "Erstellen von Benutzerprofilen",
        "Mobile Device Policy",
        "Passwortmanagement",
        "Passwortvergabe",
        "Richtlinie \"Clean Desk\"",
        "Richtlinie \"Löschen/Vernichten\"",
        "Richtlinie \"Sicheres Passwort\"",
        "Verwalten von Benutzerberechtigungen",
    };
    // The comma after each closing quotation mark matters. Without it the compiler joins two
    // neighbouring literals into one, so "Protokollierung von Eingaben" and the item after it
    // would become a single long entry without any error.
    const QStringList tech1_3 = {
        "Aktenschredder (min. Stufe 3, Cross Cut)",
        "Externer Aktenvernichter (DIN 32757)",
        "Ordnungsgemäße Vernichtung von Datenträgern",
        "Ordnungsgemäßes Löschen von Dateien",
        "Physische Löschung von Datenträgern",
        "Protokollierung von Änderung und Löschung von Daten",
        "Protokollierung von Eingaben",
        "Protokollierung von Zugriffen auf Anwendungen",
    };
    const QStringList org1_3 = {
        "Datenschutztresor",
        "Einsatz Berechtigungskonzepte",
        "Minimale Anzahl an Administratoren",
        "Passwortrichtlinie",
        "Sichere Aufbewahrung von Datenträgern",
        "Vergabe von Benutzerrechten",
        "Verwaltung Benutzerrechte durch Administratoren",
        "Verwaltung der Benutzerrechte durch einen eingeschränkten Personenkreis",
    };
    const QStringList tech1_4 = {
        "Mandantenfähigkeit relevanter Anwendungen", "Physische Trennung von Datenbanken",
        "Physische Trennung von Datenträgern",       "Physische Trennung von Systeme",
        "Trennung von Produktiv- und Testumgebung",
    };
    const QStringList org1_4 = {
        "Datensätze sind mit Zweckattributen versehen",
        "Festlegung von Datenbankrechten",
        "Festlegung von Zugriffsrechten",
        "Steuerung über Berechtigungskonzept",
    };
    const QStringList tech1_5 = {
        "Getrennt abgesicherte Systeme", "Getrennte Aufbewahrung", "IP-Pseudonymisierung", "Pseudonymisierung",
        "Trennung der Zuordnungsdaten",
    };
    const QStringList org1_5 = {
        "Interne Anweisungen zur Pseudonymisierung",
        "Interne Richtlinien zur Pseudonymisierung",
    };
    const QStringList tech2_1 = {
        "Einsatz von VPN",
        "Email-Verschlüsselung",
        "Nutzung von Signaturverfahren",
        "Protokollierung der Zugriffe und Abrufe",
        "Sichere Transportbehälter",
        "Transporttresor",
        "Verschlüsselte Verbindungen",
    };
    // The items run from left to right and then down: "Getrennter Versand", "Liste regelmäßiger",
    // then "Persönliche Übergabe". A new item has to be fitted into that reading order, not into a
    // column.
    const QStringList org2_1 = {
        "Getrennter Versand Daten und Zugriffsdaten", "Liste regelmäßiger Abruf- und Übermittlungsvorgänge",
        "Persönliche Übergabe mit Protokoll",         "Protokollierung Datenempfänger",
        "Protokollierung Dauer der Datenüberlassung", "Protokollierung von Löschfristen",
        "Sorgfalt bei Auswahl Transportfahrzeugen",   "Sorgfalt bei Auswahl Transportpersonal",
        "Transportpersonal mit Polizeischutz",        "Transportpersonal mit Schusswaffen",
        "Transportpersonal mit Spezialausbildung",    "Weitergabe in anonymisierter Form",
        "Weitergage in pseudonymisierter Form",       "Zertifiziertes Transportpersonal",
    };
    const QStringList tech2_2 = {
        "Protokolle, automatische Kontrolle", "Protokolle, manuelle Kontrolle", "Protokollierung der Änderung",
        "Protokollierung der Eingabe",        "Protokollierung der Löschung",
    };
    // Ü is filed with U, which puts "Übersicht" between "Regelung" and "Vergabe". By character
    // code it would follow "Vergabe", as Ü is 220 and V is 86.
    const QStringList org2_2 = {
        "Aufbewahrung von Formularen",
        "Berechtigungskonzept",
        "Protokollierung Bearbeiter mit Namen",
        "Protokollierung Bearbeitungsprogramme",
        "Regelung der Zuständigkeiten für Löschungen",
        "Übersicht, mit welchen Programmen welche Daten eingegeben, geändert oder gelöscht werden können",
        "Vergabe von Rechten zur Änderung",
        "Vergabe von Rechten zur Eingabe",
        "Vergabe von Rechten zur Löschung",
    };
    // Digits are ordered one by one here, not as numbers: "S120DIS" stands before "S60DIS" because
    // 1 is less than 6.
    const QStringList tech3_1 = {
        "Alarmmeldung bei unberechtigtem Zutritt",
        "Aufbewahrung von Datensicherungen",
        "Datenschutztresor, andere geeigneter Norm",
        "Datenschutztresor, S120DIS",
        "Datenschutztresor, S60DIS",
        "Festplattenspiegelung",
        "Feuchtigkeitsüberwachung",
        "Feuer- und Rauchmeldeanlagen",
        "Feuerlöscher Serverraum",
        "RAID System",
        "Schutzsteckdosenleisten Serverraum",
        "Serverraum Klimatisierung",
        "Serverraumüberwachung",
        "Temperaturüberwachung",
        "USV",
        "Videoüberwachung Serverraum",
    };
    // The "&" is an ordinary character of the item. Qt widgets such as QCheckBox read it as a
    // shortcut mark in their caption, so there it would have to be doubled; item views show it as
    // it is. "anderer" stands before "BSI" because letter case is ignored; by character code B
    // (66) would precede a (97).
    const QStringList org3_1 = {
        "Aufbewahrung von Sicherungsmedien an einem sicheren Ort",
        "Backup & Recovery-Konzept",
        "Feuerfester Tresor für Sicherungsmedien",
        "Getrennte Partitionen für Betriebssysteme und Daten",
        "Keine sanitären Anschlüsse im oder oberhalb des Serverraums",
        "Kontrolle des Sicherungsvorgangs",
        "Notfallplan, anderer geeigneter",
        "Notfallplan, BSI IT-Grundschutz 100-4",
        "Regelmäßige Tests zur Datenwiederherstellung",
    };
    const QStringList tech4_1 = {
        "Anderweitiges Sicherheitskonzept",
        "Jährliche Prüfung technischer Maßnahmen",
        "Software für Datenschutz-Management",
        "Zentrale Dokumentation Regelungen zum Datenschutz",
        "Zentrale Dokumentation Verfahrensweisen zum Datenschutz",
        "Zertifizierung nach ISO 27001",
        "Zertifizierung, BSI IT-Grundschutz",
        "Zertifizierung, ISIS12",
        "Zugriff von Mitarbeitern auf zentrale Datenschutz-Dokumentation",
    };
    // Hyphens are not counted in the order: "Datenschutzerklärung" precedes
    // "Datenschutz-Folgenabschätzung" because e comes before f. With the hyphen counted by its
    // character code, the second would come first.
    const QStringList org4_1 = {
        "Datenschutzerklärung",
        "Datenschutz-Folgenabschätzung",
        "Externer Datenschutzbeauftragter",
        "Externer Informationssicherheitsbeauftragter",
        "Information über Art. 13 und 14 DSGVO",
        "Interner Datenschutzbeauftragter",
        "Interner Informationssicherheitsbeauftragter",
        "Jährliche Sensibilisierung der Mitarbeiter",
        "Mitarbeiter geschult",
        "Mitarbeiter zum Datengeheimnis verpflichtet",
        "Mitarbeiter zur Vertraulichkeit verpflichtet",
        "Prozess zur Bearbeitung von Auskunftsanfragen",
    };
    const QStringList tech4_2 = {
        "Einsatz von Firewall",
        "Einsatz von Spamfilter",
        "Einsatz von Virenscanner",
        "Intrusion Detection System (IDS)",
        "Intrusion Prevention System (IPS)",
        "Regelm. Aktualisierung Firewall",
        "Regelm. Aktualisierung Spamfilter",
        "Regelm. Aktualisierung Virenscanner",
    };
    // Some items here are longer than 100 characters, so whatever displays them must cope with
    // long lines.
    const QStringList org4_2 = {
        "Dokumentation Prozess zur Erkennung und Meldung von Sicherheitsvorfällen/Datenpannen an Aufsichtsbehörden",
        "Dokumentation von Datenpannen",
        "Dokumentation von Sicherheitsvorfällen",
        "Dokumentation zum Umgang mit Sicherheitsvorfällen",
        "Einbindung von 0 DSB und 0 ISB in Sicherheitsvorfälle und Datenpannen",
        "Formaler Prozeß und Verantwortlichkeiten zur Nachbearbeitung von Sicherheitsvorfällen und Datenpannen",
        "Sichere Aufbewahrung der Dokumentation",
    };
    const QStringList tech4_3 = {
        "Einfache Ausübung des Widerrufs",
        "Erhebung nur erforderlicher Daten",
        "Information über Widerrufsrecht",
    };
    const QStringList org4_3 = {
        "Dokumentation der regelm. Prüfung",
        "Regelm. Prüfung der Datenerhebung",
    };
    // Section 4.4 has organisational measures only. The empty list still fills its half of the
    // pair, so that 4.4 and the section after it keep their index; the same holds for the
    // technical list of 5.1.
    const QStringList tech4_4 = {};
    const QStringList org4_4 = {
        "Auftragsverarbeitungsvertrag nach EU-Standard-Vertragsklauseln",
        "Auswahl des Auftragnehmers unter Sorgfaltsgesichtspunkten",
        "Bei längerer Zusammenarbeit: Laufende Überprüfung des Auftragnehmers und seines Schutzniveaus",
        "Prüfung der vom Auftragnehmer getroffenen Sicherheitsmaßnahmen und deren Dokumentation",
        "Regelung zum Einsatz weiterer Subunternehmer",
        "Schriftliche Weisungen an den Auftragnehmer ",
        "Sicherstellung der Vernichtung von Daten nach Beendigung des Auftrags",
        "Vereinbarung wirksamer Kontrollrechte gegenüber dem Auftragnehmer",
        "Verpflichtung der Mitarbeiter des Auftragnehmers auf Datengeheimnis",
        "Verpflichtung zur Bestellung eines Datenschutzbeauftragten durch den Auftragnehmer bei vorliegender Bestellpflicht",
    };
    const QStringList tech5_1 = {};
    // This order is shown as it stands. The first item is the statement that the "...für" items
    // continue, so it has to stay on top, and a new built-in item must be placed by hand. The rest
    // is alphabetical: "...für Übersetzung" stands before "...für Unterrichtsplanung", as Ü is
    // filed with U and b comes before n.
    const QStringList org5_1 = {
        "Wir setzen Auftragsverarbeiter ein",
        "...für Aktenvernichtung",
        "...für Amtsärztliche Untersuchungen",
        "...für Antragsbearbeitung",
        "...für Arbeitszeiterfassung",
        "...für Archivierung",
        "...für Beschaffung",
        "...für Bewerbungsverfahren",
        "...für Bürokommunikation",
        "...für Cloud-Services",
        "...für Digitalisierung von Dokumenten",
        "...für Domain-Providing",
        "...für E-Mail Hosting",
        "...für Erfassung und Überwachung der nichtakademischen Heilberufe",
        "...für Fahrerlaubnisregister",
        "...für Fehlzeiten",
        "...für Finanzbuchhaltung",
        "...für Firmenparkplatzverwaltung",
        "...für Internetservices",
        "...für Kaffeekasse",
        "...für Lohn-, Gehalts- und Bezügeabrechnung",
        "...für Meldewesen",
        "...für Nutzungsprotokollierungen",
        "...für Personalaktenführung",
        "...für Personalvermittlung",
        "...für Rats- und Bürgerinformationssysteme",
        "...für Reisekosten",
        "...für Schülerverwaltung",
        "...für Softwareentwicklung",
        "...für Telefondatenerfassung",
        "...für Übersetzung",
        "...für Unterrichtsplanung",
        "...für Urlaubsplanung",
        "...für Videoüberwachung",
        "...für Wählerverzeichnis",
        "...für Webdesign",
        "...für Webhosting",
        "...für Werbung",
        "...für Zeiterfassung",
        "...für Zeugniserstellung",
    };
    // Entries are found by index: 1.1 to 1.5 are 0 to 4, 2.1 and 2.2 are 5 and 6, 3.1 is 7, 4.1 to
    // 4.4 are 8 to 11, and 5.1 is 12. Both halves of a pair are QStringLists, so swapped or
    // misplaced names still compile but put items under the wrong heading. A new section needs its
    // pair at the matching place. Copying the lists into the result is cheap, as QStringList
    // shares its data until a copy is changed.
    return {
        {tech1_1, org1_1}, {tech1_2, org1_2}, {tech1_3, org1_3}, {tech1_4, org1_4}, {tech1_5, org1_5},
        {tech2_1, org2_1}, {tech2_2, org2_2}, {tech3_1, org3_1}, {tech4_1, org4_1}, {tech4_2, org4_2},
        {tech4_3, org4_3}, {tech4_4, org4_4}, {tech5_1, org5_1},
    };
}

} // namespace TomCatalog
