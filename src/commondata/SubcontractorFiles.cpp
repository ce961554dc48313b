/*
 * Turns subcontractor records into sections of a client's ini file and back, and checks and
 * formats them for lists and listings. Add and Edit give RecordFile the cleaning, the section
 * naming and the section writer, so this code settles what a record looks like while RecordFile
 * handles the file. The section name is built from name and services, so a change to either also
 * changes the key the record is stored under. Neither Add nor Edit calls Check; a caller that
 * wants the checks runs them beforehand.
 */
#include "commondata/SubcontractorFiles.h"

#include "commondata/RecordFile.h"
#include "storage/Common.h"
#include "storage/ZelClasses.h"

#include <QFileInfo>

namespace SubcontractorFiles {
namespace {

// The trim has to come last, because dropping a character can leave a blank at an end: with
// NameChars, "# Meier" first becomes " Meier" and then "Meier".
QString clean(const QString& text, const QString& chars)
{
    return TrimEx(text, chars).trimmed();
}

// The keys must stay the same as those in FromSection, and "subcontractor" is also the key Edit
// passes on for the old name.
void writeSection(TConfigFile& file, const QString& section, const TSubcontractor& s)
{
    file.WriteInteger(section, QStringLiteral("id"), s.Id);
    file.WriteString(section, QStringLiteral("subcontractor"), s.Name);
    file.WriteString(section, QStringLiteral("contact"), s.Contact);
    file.WriteString(section, QStringLiteral("street"), s.Street);
    file.WriteString(section, QStringLiteral("zip"), s.Zip);
    file.WriteString(section, QStringLiteral("town"), s.Town);
    file.WriteString(section, QStringLiteral("country"), s.Country);
    file.WriteString(section, QStringLiteral("phone"), s.Phone);
    file.WriteString(section, QStringLiteral("fax"), s.Fax);
    file.WriteString(section, QStringLiteral("mail"), s.Mail);
    file.WriteString(section, QStringLiteral("service"), s.Service);
}

} // namespace

// Starts from an empty record, so a new field has to be added here too or it is lost on every
// save.
TSubcontractor Cleaned(const TSubcontractor& s)
{
    TSubcontractor c;
    c.Id = s.Id;
    c.Name = clean(s.Name, NameChars);
    c.Contact = clean(s.Contact, NameChars);
    c.Street = clean(s.Street, NameChars);
    // ZipChars holds neither blank nor hyphen, so "D-10115" is stored as "D10115".
    c.Zip = clean(s.Zip, ZipChars);
    c.Town = clean(s.Town, NameChars);
    c.Country = clean(s.Country, NameChars);
    c.Phone = clean(s.Phone, PhoneChars);
    c.Fax = clean(s.Fax, PhoneChars);
    c.Mail = clean(s.Mail, MailChars);
    c.Service = clean(s.Service, NameChars);
    return c;
}

QString SectionName(const QString& name, const QString& service)
{
    return name + QLatin1Char('-') + service;
}

QString SectionName(const TSubcontractor& s)
{
    return SectionName(s.Name, s.Service);
}

// The indexes 0 and 3 follow the column order of ListRow; reordering the columns there means
// changing them here.
QString SectionOfRow(const CommonDataLists::TRow& row)
{
    return SectionName(row.value(0), row.value(3));
}

CommonDataLists::TRow ListRow(const TSubcontractor& s)
{
    return {s.Name, s.Zip, s.Town, s.Service, QString::number(s.Id)};
}

// Reports only the first failure. Contact, phone, fax and mail are optional. A field of blanks
// counts as filled, so the record should have been through Cleaned first.
TCheck Check(const TSubcontractor& s)
{
    if (s.Name.isEmpty())
        return TCheck::NoName;
    if (s.Street.isEmpty())
        return TCheck::NoStreet;
    if (s.Zip.isEmpty())
        return TCheck::NoZip;
    if (s.Town.isEmpty())
        return TCheck::NoTown;
    if (s.Country.isEmpty())
        return TCheck::NoCountry;
    // Also catches an empty text: nine characters are refused, ten pass.
    if (s.Service.size() < ServiceMinLength)
        return TCheck::ShortService;
    return TCheck::Ok;
}

QString CheckMessage(TCheck check)
{
    switch (check) {
    case TCheck::NoName:
        return QStringLiteral("Geben Sie den Namen des Subunternehmers ein!");
    case TCheck::NoStreet:
        return QStringLiteral("Geben Sie eine Straße ein mit Hausnummer ein!");
    case TCheck::NoZip:
        return QStringLiteral("Geben Sie eine Postleitzahl ein!");
    case TCheck::NoTown:
        return QStringLiteral("Geben Sie einen Ort ein!");
    case TCheck::NoCountry:
        return QStringLiteral("Geben Sie ein Land ein!");
    case TCheck::ShortService:
        // The 10 in this text is written out and has to follow ServiceMinLength.
        return QStringLiteral("Geben Sie die Verarbeitungstätigkeiten von personenbezogenen Daten an, die dieser "
                              "Subunternehmer in Ihrem Auftrag durchführt! Die Beschreibung der "
                              "Verarbeitungstätigkeiten muss mindestens 10 Zeichen lang sein!");
    case TCheck::Ok:
        break;
    }
    return QString();
}

// When the section does not exist, `s` keeps its former content.
bool Read(const TClientFolder& client, const QString& section, TSubcontractor& s)
{
    const TConfigFile file = TConfigFile::ForReading(client.SubcontractorsFile(), client.FileMode());
    if (!file.SectionExists(section))
        return false;
    s = FromSection(file, section);
    // Must come after the assignment above, which replaces the whole record and resets the id to
    // 0.
    s.Id = file.ReadInteger(section, QStringLiteral("id"), 0);
    return true;
}

TSubcontractor FromSection(const TConfigFile& file, const QString& section)
{
    const auto read = [&](const char* key) { return file.ReadString(section, QLatin1String(key), QString()); };
    TSubcontractor s;
    s.Name = read("subcontractor");
    s.Contact = read("contact");
    s.Street = read("street");
    s.Zip = read("zip");
    s.Town = read("town");
    s.Country = read("country");
    s.Phone = read("phone");
    s.Fax = read("fax");
    s.Mail = read("mail");
    s.Service = read("service");
    return s;
}

QString Address(const TSubcontractor& s)
{
    // Each separator only between two parts that are there.
    const auto joined = [](const QString& a, const QString& b, const QString& separator) {
        return a.isEmpty() ? b : b.isEmpty() ? a : a + separator + b;
    };
    const QString comma = QStringLiteral(", ");
    // Joined from the inside out: town and country, then the postcode before them, then the
    // street. "Weg 1", "10115", "Berlin", "Deutschland" give "Weg 1, 10115 Berlin, Deutschland";
    // without a town the rest reads "10115 Deutschland".
    return joined(s.Street, joined(s.Zip, joined(s.Town, s.Country, comma), QStringLiteral(" ")), comma);
}

TSaveResult Add(const TClientFolder& client, TSubcontractor& s, const QDateTime& now)
{
    // SectionName is overloaded, so its bare name would be ambiguous as an argument; the lambda
    // picks the version for a whole record.
    return RecordFile::AddRecord(
        client.SubcontractorsFile(), client.FileMode(), s, now, Cleaned,
        [](const TSubcontractor& r) { return SectionName(r); }, writeSection);
}

TEditResult Edit(const TClientFolder& client, const QString& currSection, TSubcontractor& s, const QDateTime& now)
{
    TEditResult result;
    result.Result = RecordFile::EditRecord(
        client.SubcontractorsFile(), client.FileMode(), currSection, s, now, Cleaned,
        [](const TSubcontractor& r) { return SectionName(r); }, writeSection, QStringLiteral("subcontractor"),
        &result.OldName);
    return result;
}

} // namespace SubcontractorFiles
