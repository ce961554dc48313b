/*
 * Reads and writes two INI files in a client's folder: the master data, where each save goes into
 * a new numbered section, and the selection lists, where a save overwrites the values and keeps
 * the previous ones in a backup section. Every function opens its own TConfigFile, so no state
 * passes between calls except through the files. The writers stamp the file first and write the
 * content after that; for a new version of the master data the number returned by the stamp names
 * the section. The built-in lists fill a new file and also stand in for values missing at a
 * backup.
 */
#include "storage/ClientFiles.h"

#include "platform/Clock.h"
#include "storage/DataFolder.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

namespace ClientFiles {
namespace {

// Taken from Stamps so that ReadClient looks up the version in the section the stamping code
// names; a separate literal here could drift from it.
const QString FileSection = QString::fromLatin1(Stamps::Section);
const QString CategoriesSection = QStringLiteral("CATEGORIES");
// Holds one earlier value per key: ReplaceCategories overwrites it on each save, so after two
// saves only the value from before the second is left.
const QString CategoriesBackupSection = QStringLiteral("CATEGORIES-BACKUP");

// For the functions that get a bare folder path. It has to give the same path as
// TClientFolder::ClientFile(), which ReadClient uses, or data written here would not be found
// again.
QString clientFile(const QString& clientFolder)
{
    return DataFolder::Join(clientFolder, DataFolder::ClientFile);
}

QString categoriesFile(const QString& clientFolder)
{
    return DataFolder::Join(clientFolder, DataFolder::CategoriesFile);
}

// The author comes from the store context of the file's mode and both dates from `now`;
// data.Author and data.DateCreated are ignored. Data read from version 2 and saved as version 3 is
// thus marked with who saved it and when, not with the values of version 2. A field added here
// needs its counterpart under the same key in ReadClient.
void writeClientSection(TConfigFile& file, int version, const TClientData& data, const QDateTime& now)
{
    const QString section = ClientSection(version);
    file.WriteString(section, QStringLiteral("author"), file.Mode().Store.Author());
    file.WriteDate(section, QStringLiteral("date_created"), now);
    file.WriteDate(section, QStringLiteral("date_added"), now);
    file.WriteString(section, QStringLiteral("client"), data.Client);
    file.WriteBool(section, QStringLiteral("resp_group"), data.RespGroup);
    file.WriteString(section, QStringLiteral("resp_data"), data.RespData);
    file.WriteString(section, QStringLiteral("resp_deputy"), data.RespDeputy);
    file.WriteString(section, QStringLiteral("resp_agent"), data.RespAgent);
    file.WriteString(section, QStringLiteral("resp_privacy_officer"), data.RespPrivacyOfficer);
    file.WriteBool(section, QStringLiteral("pc_group"), data.PcGroup);
    file.WriteString(section, QStringLiteral("pc_data"), data.PcData);
    file.WriteString(section, QStringLiteral("pc_deputy"), data.PcDeputy);
    file.WriteString(section, QStringLiteral("pc_agent"), data.PcAgent);
    file.WriteString(section, QStringLiteral("pc_privacy_officer"), data.PcPrivacyOfficer);
}

// A text field as the dialogs show it: no longer than the longest field takes, so that a
// damaged or hostile file with a huge value neither stalls the window nor fills the memory.
QString readText(const TConfigFile& file, const QString& section, const QString& key)
{
    // The limit counts UTF-16 units: a stored text of 5000 comes back as its first 4096. If that
    // data is saved again, the new section gets the cut text, while the older section keeps the
    // long one.
    return file.ReadString(section, key, QString()).left(TextMaxLength);
}

} // namespace

// Reader and writers both build the name here, so they agree on its form: a plain decimal without
// padding, 1 giving CLIENT1 and 12 giving CLIENT12.
QString ClientSection(int version)
{
    return QStringLiteral("CLIENT%1").arg(version);
}

TClientData ReadClient(const TClientFolder& client)
{
    const TConfigFile file = TConfigFile::ForReading(client.ClientFile(), client.FileMode());
    // With version 3 stored, everything below is read from CLIENT3 and the older sections are not
    // consulted. Where that section lacks a key, the default passed with it applies: empty text,
    // false or an invalid QDateTime.
    const QString section = ClientSection(file.ReadInteger(FileSection, QStringLiteral("version"), 1));
    TClientData data;
    data.Author = readText(file, section, QStringLiteral("author"));
    data.DateCreated = file.ReadDate(section, QStringLiteral("date_created"), QDateTime());
    data.Client = readText(file, section, QStringLiteral("client"));
    data.RespGroup = file.ReadBool(section, QStringLiteral("resp_group"), false);
    data.RespData = readText(file, section, QStringLiteral("resp_data"));
    data.RespDeputy = readText(file, section, QStringLiteral("resp_deputy"));
    data.RespAgent = readText(file, section, QStringLiteral("resp_agent"));
    data.RespPrivacyOfficer = readText(file, section, QStringLiteral("resp_privacy_officer"));
    data.PcGroup = file.ReadBool(section, QStringLiteral("pc_group"), false);
    data.PcData = readText(file, section, QStringLiteral("pc_data"));
    data.PcDeputy = readText(file, section, QStringLiteral("pc_deputy"));
    data.PcAgent = readText(file, section, QStringLiteral("pc_agent"));
    data.PcPrivacyOfficer = readText(file, section, QStringLiteral("pc_privacy_officer"));
    return data;
}

void CreateClientFile(const QString& clientFolder, const TClientData& data, const TFileMode& mode)
{
    // The clock is read once here, so the stamps and both dates in CLIENT1 carry the same moment.
    CreateClientFile(clientFolder, data, mode, Clock::Now());
}

void CreateClientFile(const QString& clientFolder, const TClientData& data, const TFileMode& mode, const QDateTime& now)
{
    TConfigFile file(clientFile(clientFolder), mode);
    Stamps::StampNew(file, Stamps::TNewStamp::WithAdded, now);
    // The number is fixed at 1, the same version ReadClient falls back to when the file names
    // none.
    writeClientSection(file, 1, data, now);
}

int WriteClientVersion(const QString& clientFolder, const TClientData& data, const TFileMode& mode)
{
    return WriteClientVersion(clientFolder, data, mode, Clock::Now());
}

int WriteClientVersion(const QString& clientFolder, const TClientData& data, const TFileMode& mode,
                       const QDateTime& now)
{
    TConfigFile file(clientFile(clientFolder), mode);
    // Has to run before the section is written, because its result is the section's number. For a
    // file at version 2 it gives 3: the data goes into CLIENT3, and CLIENT1 and CLIENT2 stay
    // untouched as history.
    const int version = Stamps::StampChange(file, 1, false, now);
    writeClientSection(file, version, data, now);
    return version;
}

// Each text is a run of entries, every one closed by a "|", the last included, so an entry may
// contain commas but no "|". Adjacent literals are joined with nothing between them: where a break
// falls inside an entry, the blank before it belongs to the text, as in "Politische " and
// "Meinung". Everything is built once, on the first call, and the returned reference stays valid
// afterwards. A changed text reaches newly created clients and the backup fallback, not files
// already written.
const QList<QPair<QString, QString>>& InitialCategories()
{
    static const QString victimPeople = QStringLiteral(
        "Azubis|Beschäftigte|Besucher|Besucher der Webseite|Betriebsarzt|Bewerber|Debitoren|Dritte|"
        "Interessenten|Klienten|Kreditoren|Kunden|Lehrkräfte|Lieferanten|Mandanten|Mitarbeiter|Mitglieder|"
        "Newsletter-Abonnenten|Patienten|Praktikanten|Schüler|Spender|");
    static const QString personalData = QStringLiteral(
        "Adressdaten|Angaben zu Lohnpfändungen|Auskunftsdaten|Bankverbindungen|Bonitätsdaten|IP-Adressen|"
        "Kommunikationsdaten|Kontaktdaten|Kundenhistorie|Lokalisierungsdaten|Nutzer Identifikatoren|"
        "Personenstammdaten|Planungs- und Steuerungsdaten|Scoringdaten|Vertragsabrechnungs- und "
        "Zahlungsdaten|Vertragsdaten|Vertragsstammdaten|");
    static const QString specialPersonalData = QStringLiteral(
        "Biometrische Daten|Genetische Daten|Gesundheitsdaten|Gewerkschaftszugehörigkeit|Politische "
        "Meinung|Rassische und ethnische Herkunft|Religiöse Überzeugung|Sexualleben und sexuelle "
        "Orientierung|Strafsachen und strafrechtliche Verurteilungen|Weltanschauliche Überzeugung|");
    static const QString internalRecipients = QStringLiteral(
        "Aufsichtsrat|Beschaffung|Buchhaltung|Controlling|Entscheidungsträger|Forschung und "
        "Entwicklung|Geschäftsführung|Inhaber|Logistik|Marketing und Vertrieb|Mitarbeiter|Mitglieder|"
        "Montage|Produktion|Service|Vorstand|Webmaster|");
    static const QString externalRecipients = QStringLiteral(
        "Auftragsverarbeiter|Auskunfteien|Banken|Behörden|Dritte|Dritt-Lieferanten|Entscheidungsträger "
        "(extern)|Finanzamt|Gläubiger bei Lohn-/Gehaltspfändung|Inkassodienstleister|Internet- und "
        "Webdienstleister|Kunden|Lieferanten|Logistik (Drittland)|Logistik (extern)|"
        "Muttergesellschaften|Öffentlichkeit|Postversand|Postversand (Drittland)|Rechtsberatung|"
        "Sozialversicherungsträger|Steuerberater|Träger der Betriebsrente|Vertriebsmitarbeiter|"
        "Webagentur|Webmaster (extern)|Zahlungsdienstleister|");
    static const QString computing = QStringLiteral(
        "Aktenvernichtung|Amtsärztliche Untersuchungen|Antragsbearbeitung|Arbeitszeiterfassung|"
        "Archivierung|Beschaffung|Bewerbungsverfahren|Bürokommunikation|Cloud-Services|Digitalisierung "
        "von Dokumenten|Domain-Providing|E-Mail Hosting|Erfassung und Überwachung der nichtakademischen "
        "Heilberufe|Fahrerlaubnisregister|Fehlzeiten|Finanzbuchhaltung|Firmenparkplatzverwaltung|"
        "Internetservices|Kaffeekasse|Lohn-, Gehalts- und Bezügeabrechnung|Meldewesen|"
        "Nutzungsprotokollierungen|Personalaktenführung|Personalvermittlung|Rats- und "
        "Bürgerinformationssysteme|Reisekosten|Schülerverwaltung|Softwareentwicklung|"
        "Telefondatenerfassung|Übersetzung|Unterrichtsplanung|Urlaubsplanung|Videoüberwachung|"
        "Wählerverzeichnis|Webdesign|Webhosting|Werbung|Zeiterfassung|Zeugniserstellung|");
    static const QString basisOfComputing = QStringLiteral(
        "Angemessenheitsbeschluss der Europäischen Kommission|Übermittlung auf Basis geeigneter "
        "Garantien nach Art. 46 DS-GVO|");
    static const QString deadline = QStringLiteral(
        "bei Aufforderung zur Löschung durch den Betroffenen|bei Widerruf des Betroffenen|"
        "Bewerbungsunterlagen nach vier Monaten nach Ende des Bewerbungsverfahrens|IP-Adressen nach der "
        "Verarbeitung|IP-Adressen nach der Verarbeitung, spätestens nach 14 Tagen|nach Ablauf von "
        "Gewährleistungs- und Garantiepflichten|nach Ablauf von handels- und steuerrechtlichen "
        "Aufbewahrungspflichten|nach Ablauf von sozialversicherungspflichtigen Aufbewahrungspflichten|"
        "nach Beendigung der Kundenbeziehung|nach Beendigung der Mitgliedschaft|nach Beendigung des "
        "Auftrags|nach Beendigung des Beschäftigungsverhältnisses|");
    // Four entries, all found word for word in the longer list above; a rewording there has to be
    // repeated here to keep the two alike.
    static const QString deadlineAv = QStringLiteral(
        "bei Aufforderung zur Löschung durch den Betroffenen|IP-Adressen nach der Verarbeitung|"
        "IP-Adressen nach der Verarbeitung, spätestens nach 14 Tagen|nach Beendigung des Auftrags|");
    static const QString software = QStringLiteral(
        "Betriebssystem Android|Betriebssystem Blackberry OS|Betriebssystem iOS|Betriebssystem Linux|"
        "Betriebssystem MacOS|Betriebssystem Microsoft Windows|Betriebssystem Symbian OS|Lexware "
        "Financial Office|Microsoft Office|Microsoft Outlook|Open Office|Thunderbird|");

    // Pairs in a list rather than a map, so that the order stays as written. A key and its _av
    // twin share one text, except for the deadlines; internal_recipients, external_recipients and
    // computing have no twin, so InitialCategory("computing_av") is empty. Keys must be unique:
    // InitialCategory stops at the first match and would never find a second entry.
    static const QList<QPair<QString, QString>> lists = {
        {QStringLiteral("victim_people"), victimPeople},
        {QStringLiteral("victim_people_av"), victimPeople},
        {QStringLiteral("personal_data"), personalData},
        {QStringLiteral("personal_data_av"), personalData},
        {QStringLiteral("special_personal_data"), specialPersonalData},
        {QStringLiteral("special_personal_data_av"), specialPersonalData},
        {QStringLiteral("internal_recipients"), internalRecipients},
        {QStringLiteral("external_recipients"), externalRecipients},
        {QStringLiteral("computing"), computing},
        {QStringLiteral("basis_of_computing"), basisOfComputing},
        {QStringLiteral("basis_of_computing_av"), basisOfComputing},
        {QStringLiteral("deadline"), deadline},
        {QStringLiteral("deadline_av"), deadlineAv},
        {QStringLiteral("software"), software},
        {QStringLiteral("software_av"), software},
    };
    return lists;
}

void CreateCategoriesFile(const QString& clientFolder, const TFileMode& mode)
{
    CreateCategoriesFile(clientFolder, mode, Clock::Now());
}

void CreateCategoriesFile(const QString& clientFolder, const TFileMode& mode, const QDateTime& now)
{
    TConfigFile file(categoriesFile(clientFolder), mode);
    Stamps::StampNew(file, Stamps::TNewStamp::Plain, now);
    for (const auto& [key, list] : InitialCategories())
        file.WriteString(CategoriesSection, key, list);
}

QString InitialCategory(const QString& key)
{
    // A linear scan over fifteen pairs with an exact, case-sensitive match. A key without a list
    // ends in a null string, which ReplaceCategories passes on as an empty default.
    for (const auto& [name, list] : InitialCategories()) {
        if (name == key)
            return list;
    }
    return QString();
}

// Keys not named in `lists` keep both their current value and their backup.
void ReplaceCategories(const TClientFolder& client, const QList<QPair<QString, QString>>& lists,
                       const QStringList& initialWhenAbsent)
{
    TConfigFile file(client.CategoriesFile(), client.FileMode());
    // The returned number is dropped, since the lists live in one fixed section and not in one per
    // version.
    Stamps::StampChange(file, 0, true);
    // A separate loop ahead of the writes, so that every backup reads the old value, even for a
    // key that occurs twice in `lists`. In a single loop the second occurrence would back up the
    // new value written by the first.
    for (const auto& [key, list] : lists) {
        // Only the key is needed, but a structured binding names both parts; this keeps compilers
        // quiet about the other.
        Q_UNUSED(list)
        const QString absent = initialWhenAbsent.contains(key) ? InitialCategory(key) : QString();
        // With "A|" stored and "A|B|" to be saved, the backup gets "A|". For a missing key it gets
        // the initial list if `initialWhenAbsent` names the key, and an empty text otherwise.
        file.WriteString(CategoriesBackupSection, key, file.ReadString(CategoriesSection, key, absent));
    }
    // Replaces the whole text of a key without merging: entries the new list leaves out survive
    // only in the backup.
    for (const auto& [key, list] : lists)
        file.WriteString(CategoriesSection, key, list);
}

} // namespace ClientFiles
