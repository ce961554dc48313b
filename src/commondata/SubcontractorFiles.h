#pragma once

#include "commondata/CommonDataLists.h"
#include "commondata/RecordFile.h"
#include "storage/ClientFolder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// "subcontractors.ini" of a client: the further processors the client engages. Subcontractors
// are added and edited, never deleted; an edit keeps the id that processor activities refer
// to. The index of processor activities shows their names, which the session's save of a
// renamed subcontractor updates there.
namespace SubcontractorFiles {

// What may be pasted into the fields (and, except for the postcode, typed).
inline const QString NameChars = QStringLiteral(
    "abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ0123456789 -()&.,+-@");
inline const QString ZipTypedChars = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
// Umlauts and "ß" survive a paste, although they cannot be typed.
inline const QString ZipChars = QStringLiteral("abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ0123456789");
inline const QString PhoneChars = QStringLiteral("0123456789 -()+-");
inline const QString MailChars = QStringLiteral(
    "abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ0123456789-._@");

constexpr int FieldMaxLength = 50;
constexpr int ZipMaxLength = 10;
constexpr int ServiceMaxLengthNew = 250;
constexpr int ServiceMaxLengthEdit = 255;
constexpr int ServiceMinLength = 10;

struct TSubcontractor {
    int Id = 0;
    QString Name;
    QString Contact;
    QString Street;
    QString Zip;
    QString Town;
    QString Country;
    QString Phone;
    QString Fax;
    QString Mail;
    QString Service;
};

// Every field cut down to its characters and trimmed; the services text thereby stays one line.
TSubcontractor Cleaned(const TSubcontractor& s);

// "%s-%s" of name and services.
QString SectionName(const QString& name, const QString& service);
QString SectionName(const TSubcontractor& s);
// The section of a list row (name, postcode, town, services, id).
QString SectionOfRow(const CommonDataLists::TRow& row);
CommonDataLists::TRow ListRow(const TSubcontractor& s);

// The checks of "OK", in their order.
enum class TCheck { Ok, NoName, NoStreet, NoZip, NoTown, NoCountry, ShortService };
TCheck Check(const TSubcontractor& s);
QString CheckMessage(TCheck check);

// The stored texts of a section; the id is left to the caller, as for departments.
TSubcontractor FromSection(const TConfigFile& file, const QString& section);
// The address as every listing shows it: "street, zip town, country", empty parts and their
// separators left out.
QString Address(const TSubcontractor& s);

// The subcontractor of a section; false when the section does not exist.
bool Read(const TClientFolder& client, const QString& section, TSubcontractor& s);

using TSaveResult = RecordFile::TSaveResult;

// As for departments: the next id, refused when the section name (A-Z case ignored) exists.
TSaveResult Add(const TClientFolder& client, TSubcontractor& s, const QDateTime& now);

struct TEditResult {
    TSaveResult Result = TSaveResult::Saved;
    // The name the file held before, for the rename in the index.
    QString OldName;
};
// Writes the subcontractor of `currSection` anew, keeping its id; a changed section name
// moves it to the end of the file. Missing: no section `currSection`.
TEditResult Edit(const TClientFolder& client, const QString& currSection, TSubcontractor& s, const QDateTime& now);

} // namespace SubcontractorFiles
