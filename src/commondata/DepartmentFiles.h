#pragma once

#include "commondata/CommonDataLists.h"
#include "commondata/RecordFile.h"
#include "storage/ClientFolder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// "departments.ini" of a client: the departments with their contact person. Departments are
// added and edited, never deleted; an edit keeps the id that activities refer to.
namespace DepartmentFiles {

// What may be typed or pasted into the fields.
inline const QString NameChars = QStringLiteral(
    "abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ0123456789 -()&.,+-@");
inline const QString PhoneChars = QStringLiteral("0123456789 -()+-");
inline const QString MailChars = QStringLiteral(
    "abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ0123456789-._@");

constexpr int NameMaxLength = 50;       // department, first and last name, phone, fax, mail
constexpr int SalutationMaxLength = 25; // salutation and title

// Suggestions of the two drop-downs, in their order.
const QStringList& Salutations();
const QStringList& Titles();

struct TDepartment {
    int Id = 0;
    QString Department;
    QString Salutation;
    QString Title;
    QString FirstName;
    QString LastName;
    QString Phone;
    QString Fax;
    QString Mail;
};

// Every field cut down to its characters and trimmed, so that nothing the dialog would not let
// through reaches a section name or a value.
TDepartment Cleaned(const TDepartment& d);

// "%s-%s-%s" of department, first name and last name.
QString SectionName(const QString& department, const QString& firstName, const QString& lastName);
QString SectionName(const TDepartment& d);
// The section of a list row (caption, salutation, title, first name, last name, id).
QString SectionOfRow(const CommonDataLists::TRow& row);
// The row every department list shows.
CommonDataLists::TRow ListRow(const TDepartment& d);

// The checks of "OK", in their order.
enum class TCheck { Ok, NoDepartment, NoFirstName, NoLastName };
TCheck Check(const TDepartment& d);
QString CheckMessage(TCheck check);

// The stored texts of a section; the id is left to the caller (the dialogs take it as a number,
// the record matches it as stored).
TDepartment FromSection(const TConfigFile& file, const QString& section);
// The contact person as every listing names them: salutation, title, first and last name, the
// parts that are there, each after one blank.
QString ContactName(const TDepartment& d);

// The department of a section; false when the section does not exist.
bool Read(const TClientFolder& client, const QString& section, TDepartment& d);

using TSaveResult = RecordFile::TSaveResult;

// Adds the department (cleaned) with the next id; `d` receives the cleaned values and the id.
// Exists: a section of that name (A-Z case ignored) is there already; nothing is written.
// Throws EVelloxError when the file cannot be read or written.
TSaveResult Add(const TClientFolder& client, TDepartment& d, const QDateTime& now);

// Writes the department of section `currSection` anew under the name of `d`, keeping its id.
// A changed name moves the section to the end of the file; otherwise it is rewritten in place.
// `d` receives the cleaned values and the id. Missing: no section `currSection`.
TSaveResult Edit(const TClientFolder& client, const QString& currSection, TDepartment& d, const QDateTime& now);

// The main department that the set-up assistant records: written (cleaned) with the next id
// into its section, whose keys are overwritten when a section of that name exists. The file's
// stamps follow the assistant's rule: while "version" is 1 (or absent) the file is stamped as
// new, with creation date and author, and keeps version 1; a later version goes up by one.
// `d` receives the stored values and the id. Returns whether the section existed. Throws
// EVelloxError when the file cannot be read or written.
bool SaveMainDepartment(const TClientFolder& client, TDepartment& d, const QDateTime& now);

} // namespace DepartmentFiles
