#pragma once

#include <QDateTime>
#include <QString>

class TConfigFile;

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

// Section names are matched with A-Z case ignored.
bool IsSameSectionIgnoringCase(const QString& a, const QString& b);

} // namespace RecordFile
