#pragma once

#include "storage/ZelClasses.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// What departments.ini and subcontractors.ini share: the header of a save and the id counter.
namespace RecordFile {

// A file saved for the first time gets version 1 and all stamps; an existing one (even one
// without "version", which then counts as 1) a new version.
void StampSave(TConfigFile& file, bool existed, const QDateTime& now);

// The next id: "ids" (0 when absent) + 1, written back to "ids".
int TakeNextId(TConfigFile& file);

enum class TSaveResult {
    Saved,
    Exists,  // another entry has that section name (A-Z case ignored); nothing written
    Missing, // the entry to edit is not in the file (any more); nothing written
};

// A department or subcontractor of the same section name exists.
inline const QString ExistsMessage = QStringLiteral("Dieser Eintrag existiert bereits!");

// The entry to edit was not found.
inline const QString MissingMessage = QStringLiteral(
    "Dieser Eintrag wurde in der Datei nicht gefunden und kann nicht gespeichert werden!");

// The error shown when a save failed, with the system's own text.
QString SaveFailedMessage(const QString& systemMessage);

// The records of departments.ini or subcontractors.ini in file order: every section but the
// stamps ("FILE").
QStringList Sections(const TConfigFile& file);

// Section names are matched with A-Z case ignored.
bool IsSameSectionIgnoringCase(const QString& a, const QString& b);

// Adds a record: cleaned, refused when its section exists, stamped, given the next id and written
// at the end of the file. Saved explicitly, so that a refusal or a failure half way writes nothing.
// On success `record` is the stored form with its id.
template <typename TRecord, typename Clean, typename Section, typename Write>
TSaveResult AddRecord(const QString& path, const TFileMode& mode, TRecord& record, const QDateTime& now, Clean clean,
                      Section sectionOf, Write write)
{
    TRecord c = clean(record);
    const QString section = sectionOf(c);
    const bool existed = QFileInfo::exists(path);
    TConfigFile file(path, mode);
    file.SetAutoSave(false);
    if (file.SectionExists(section))
        return TSaveResult::Exists;
    StampSave(file, existed, now);
    c.Id = TakeNextId(file);
    write(file, section, c);
    file.Save();
    record = c;
    return TSaveResult::Saved;
}

// Writes the record of section `currSection` anew under the section of the cleaned `record`,
// keeping its id. A changed section name (even in letter case only) moves the record to the end
// of the file; otherwise it is rewritten in place. Refused (nothing written) when `currSection`
// is missing or another record has the new section name (A-Z case ignored). On success `record`
// is the stored form with its id; `oldName` (when given) receives key `nameKey` of the record as
// it was.
template <typename TRecord, typename Clean, typename Section, typename Write>
TSaveResult EditRecord(const QString& path, const TFileMode& mode, const QString& currSection, TRecord& record,
                       const QDateTime& now, Clean clean, Section sectionOf, Write write,
                       const QString& nameKey = QString(), QString* oldName = nullptr)
{
    TRecord c = clean(record);
    const QString section = sectionOf(c);
    TConfigFile file(path, mode);
    file.SetAutoSave(false);
    // Without it, the edit would make a second record without id.
    if (!file.SectionExists(currSection))
        return TSaveResult::Missing;
    if (oldName)
        *oldName = file.ReadString(currSection, nameKey, QString());
    c.Id = file.ReadInteger(currSection, QStringLiteral("id"), 0);
    if (!IsSameSectionIgnoringCase(section, currSection) && file.SectionExists(section))
        return TSaveResult::Exists;
    if (section != currSection)
        file.DeleteSection(currSection);
    StampSave(file, true, now);
    write(file, section, c);
    file.Save();
    record = c;
    return TSaveResult::Saved;
}

} // namespace RecordFile
