/*
 * Turns departments into sections of a client's departments file and back. The dialog's values
 * pass through Cleaned() before the section name is built from them, so the name and the stored
 * keys agree. Add and Edit leave the sequence of checks, stamps, id and save to the templates of
 * RecordFile and supply only the cleaning, the naming and the writing. SaveMainDepartment runs its
 * own sequence, as it may write over an existing section.
 */
#include "commondata/DepartmentFiles.h"

#include "commondata/RecordFile.h"
#include "storage/Common.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

#include <QFileInfo>

namespace DepartmentFiles {
namespace {

// The blank is among NameChars and PhoneChars, so blanks can remain at the ends once other
// characters are gone; hence trimmed() comes last.
QString clean(const QString& text, const QString& chars)
{
    return TrimEx(text, chars).trimmed();
}

// The key names must stay the same as those in FromSection() and, for the listed columns, in
// CommonDataLists::Departments().
void writeSection(TConfigFile& file, const QString& section, const TDepartment& d)
{
    file.WriteInteger(section, QStringLiteral("id"), d.Id);
    file.WriteString(section, QStringLiteral("department"), d.Department);
    file.WriteString(section, QStringLiteral("resp_salutation"), d.Salutation);
    file.WriteString(section, QStringLiteral("resp_title"), d.Title);
    file.WriteString(section, QStringLiteral("resp_firstname"), d.FirstName);
    file.WriteString(section, QStringLiteral("resp_lastname"), d.LastName);
    file.WriteString(section, QStringLiteral("resp_phone"), d.Phone);
    file.WriteString(section, QStringLiteral("resp_fax"), d.Fax);
    file.WriteString(section, QStringLiteral("resp_mail"), d.Mail);
}

} // namespace

const QStringList& Salutations()
{
    static const QStringList list{QStringLiteral("Herr"), QStringLiteral("Frau"), QStringLiteral("Divers")};
    return list;
}

const QStringList& Titles()
{
    static const QStringList list{QStringLiteral("B.A."),      QStringLiteral("B.Ed."),      QStringLiteral("B.Eng."),
                                  QStringLiteral("B.Sc."),     QStringLiteral("BBA"),        QStringLiteral("Dr."),
                                  QStringLiteral("Dr.-Ing."),  QStringLiteral("Graf"),       QStringLiteral("Gräfin"),
                                  QStringLiteral("LL.M."),     QStringLiteral("M. Res."),    QStringLiteral("M.A."),
                                  QStringLiteral("M.B.A."),    QStringLiteral("Dipl.-Ing."), QStringLiteral("M.B.Eng."),
                                  QStringLiteral("M.Ed."),     QStringLiteral("M.Eng."),     QStringLiteral("M.Sc."),
                                  QStringLiteral("MPH"),       QStringLiteral("PD"),         QStringLiteral("PhD"),
                                  QStringLiteral("Priv.Doz."), QStringLiteral("Prof."),      QStringLiteral("SJ")};
    return list;
}

// The id passes through unchanged. Phone and fax share one set of characters, while the set for
// mail has no blank.
TDepartment Cleaned(const TDepartment& d)
{
    TDepartment c;
    c.Id = d.Id;
    c.Department = clean(d.Department, NameChars);
    c.Salutation = clean(d.Salutation, NameChars);
    c.Title = clean(d.Title, NameChars);
    c.FirstName = clean(d.FirstName, NameChars);
    c.LastName = clean(d.LastName, NameChars);
    c.Phone = clean(d.Phone, PhoneChars);
    c.Fax = clean(d.Fax, PhoneChars);
    c.Mail = clean(d.Mail, MailChars);
    return c;
}

// "Einkauf", "Anna" and "Muster" give "Einkauf-Anna-Muster". The hyphen is also allowed inside the
// parts, so a section name cannot be split back into them; read the keys instead.
QString SectionName(const QString& department, const QString& firstName, const QString& lastName)
{
    return department + QLatin1Char('-') + firstName + QLatin1Char('-') + lastName;
}

QString SectionName(const TDepartment& d)
{
    return SectionName(d.Department, d.FirstName, d.LastName);
}

QString SectionOfRow(const CommonDataLists::TRow& row)
{
    // The indices follow the column order of ListRow(): 0 is the department, 3 the first name and
    // 4 the last name. Changing that order means changing them here.
    return SectionName(row.value(0), row.value(3), row.value(4));
}

CommonDataLists::TRow ListRow(const TDepartment& d)
{
    return {d.Department, d.Salutation, d.Title, d.FirstName, d.LastName, QString::number(d.Id)};
}

// Reports the first empty field only. It tests for empty texts, so a field of blanks counts as
// filled until Cleaned() has trimmed it.
TCheck Check(const TDepartment& d)
{
    if (d.Department.isEmpty())
        return TCheck::NoDepartment;
    if (d.FirstName.isEmpty())
        return TCheck::NoFirstName;
    if (d.LastName.isEmpty())
        return TCheck::NoLastName;
    return TCheck::Ok;
}

QString CheckMessage(TCheck check)
{
    switch (check) {
    case TCheck::NoDepartment:
        return QStringLiteral("Geben Sie den Namen der Fachabeteilung ein!");
    case TCheck::NoFirstName:
        return QStringLiteral("Geben Sie den Vornamen des Ansprechpartners ein!");
    case TCheck::NoLastName:
        return QStringLiteral("Geben Sie den Nachnamen des Ansprechpartners ein!");
    case TCheck::Ok:
        break;
    }
    // Ok has no message and yields a null string.
    return QString();
}

bool Read(const TClientFolder& client, const QString& section, TDepartment& d)
{
    const TConfigFile file = TConfigFile::ForReading(client.DepartmentsFile(), client.FileMode());
    // Without the section `d` stays as the caller passed it.
    if (!file.SectionExists(section))
        return false;
    d = FromSection(file, section);
    // Must follow the assignment above, which replaces the whole record and so sets the id back to
    // 0. A section without the key gives 0 as well.
    d.Id = file.ReadInteger(section, QStringLiteral("id"), 0);
    return true;
}

TDepartment FromSection(const TConfigFile& file, const QString& section)
{
    // An absent key is read as an empty text.
    const auto read = [&](const char* key) { return file.ReadString(section, QLatin1String(key), QString()); };
    TDepartment d;
    d.Department = read("department");
    d.Salutation = read("resp_salutation");
    d.Title = read("resp_title");
    d.FirstName = read("resp_firstname");
    d.LastName = read("resp_lastname");
    d.Phone = read("resp_phone");
    d.Fax = read("resp_fax");
    d.Mail = read("resp_mail");
    return d;
}

QString ContactName(const TDepartment& d)
{
    QStringList parts;
    for (const QString* part : {&d.Salutation, &d.Title, &d.FirstName, &d.LastName}) {
        // Empty parts are left out before joining, so "Frau", no title, "Anna" and "Muster" become
        // "Frau Anna Muster" without a double blank.
        if (!part->isEmpty())
            parts << *part;
    }
    return parts.join(QLatin1Char(' '));
}

TSaveResult Add(const TClientFolder& client, TDepartment& d, const QDateTime& now)
{
    // SectionName is overloaded and cannot be deduced as a template argument by its bare name; the
    // lambda picks the overload for a record.
    return RecordFile::AddRecord(
        client.DepartmentsFile(), client.FileMode(), d, now, Cleaned,
        [](const TDepartment& r) { return SectionName(r); }, writeSection);
}

TSaveResult Edit(const TClientFolder& client, const QString& currSection, TDepartment& d, const QDateTime& now)
{
    return RecordFile::EditRecord(
        client.DepartmentsFile(), client.FileMode(), currSection, d, now, Cleaned,
        [](const TDepartment& r) { return SectionName(r); }, writeSection);
}

bool SaveMainDepartment(const TClientFolder& client, TDepartment& d, const QDateTime& now)
{
    TDepartment c = Cleaned(d);
    // The name comes from the cleaned copy, as in Add() and Edit().
    const QString section = SectionName(c);
    TConfigFile file(client.DepartmentsFile(), client.FileMode());
    file.SetAutoSave(false);
    // Has to be asked before writeSection, which creates the section.
    const bool existed = file.SectionExists(section);
    // A file still at its first version counts as new, whether or not it exists.
    const int version = file.ReadInteger(QString::fromLatin1(Stamps::Section), QStringLiteral("version"), 1);
    // The version must be read before this call, because stamping changes it. A version of 3 is
    // passed on as a change, while 1 or no version is passed on as a new file.
    RecordFile::StampSave(file, version != 1, now);
    // An existing section gets a fresh id too: with "ids" at 4 the department is stored with id 5.
    c.Id = RecordFile::TakeNextId(file);
    writeSection(file, section, c);
    file.Save();
    // Copied only after Save(), so the caller's record is unchanged when saving throws.
    d = c;
    return existed;
}

} // namespace DepartmentFiles
