#pragma once

#include "storage/ClientFolder.h"
#include "storage/Errors.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QPair>
#include <QString>
#include <QVector>

class TConfigFile;

// The keys of a client's files as the exchange file (a whole client as JSON) holds them: one
// table per kind of section, in the order the program writes the keys. The export turns stored
// texts into typed JSON values by these tables, the import checks and turns them back, and the
// JSON Schema in docs/ is generated from them, so the three never disagree.
namespace ExchangeFields {

enum class TKind {
    Text,    // one line
    Memo,    // may span lines; the files hold its line breaks as they were typed (CR LF)
    Integer, // Min..Max
    Bool,    // "1" / "0"
    Date,    // the store's date-time text; in JSON "yyyy-MM-ddTHH:mm:ss" (local time) or null
    List,    // "a|b|" as ["a", "b"]
    Flags3,  // "Buchhaltung;x;x;;|" as [{"caption", "read", "change", "delete"}]
    Flags6,  // software: also "individual", "standard", "cloud"
    Ids,     // "1|4|" as [1, 4]
};

struct TField {
    const char* Key;  // as stored
    const char* Name; // in the JSON object; "risk/severity/a" stands in nested objects
    TKind Kind;
    int Max; // characters of a text or of a list entry; the largest integer
    int Min; // the smallest integer
};

using TTable = QVector<TField>;

// The longest entry of a stored list: the readers cut entries there.
inline constexpr int EntryMaxLength = 255;
// Entries of one list, versions of one file, records of one kind: far beyond what users keep,
// short of what would stall the program.
inline constexpr int MaxItems = 100000;
// The flag names of a flagged entry, in their stored order.
const QStringList& FlagNames(int flagCount);

const TTable& Stamp();                             // "FILE" of every versioned file
const TTable& ClientVersion();                     // "CLIENT<n>" of client.ini
const TTable& Categories();                        // "CATEGORIES" and "CATEGORIES-BACKUP" of categories.ini
const TTable& Department();                        // a section of departments.ini
const TTable& Subcontractor();                     // a section of subcontractors.ini
const TTable& IndexEntry(TActivitySide side);      // "<n>" of vaindex.ini / avindex.ini
const TTable& ActivityVersion(TActivitySide side); // "VERSION<n>" of va<n>.ini / av<n>.ini

// A value that cannot go into or come out of an exchange file. Place() names where: the file,
// section and key of a stored value, or the JSON Pointer of a value read (RFC 6901, counted
// from 0); Reason() says why in German.
class EExchangeError : public EVelloxError
{
public:
    EExchangeError(const QString& place, const QString& reason);
    const QString& Place() const { return FPlace; }
    const QString& Reason() const { return FReason; }

private:
    QString FPlace;
    QString FReason;
};

// ---- export ----

// The table's keys that `section` holds, as typed JSON properties; keys that are not stored
// stay out. Throws EExchangeError naming `place` + key for a value that does not convert.
QJsonObject ToJson(const TTable& table, const TConfigFile& file, const QString& section, const QString& place);

// ---- import ----

// A key and the text to write, before the store's escapes.
using TStoredValues = QVector<QPair<QString, QString>>;

// The stored texts of the object's properties, in table order. `extra` names further
// properties the caller reads itself. Throws EExchangeError naming the JSON Pointer `place` +
// "/" + property for a property the table does not know, a wrong type, a text too long, a line
// break in a one-line text, an escape word of the store, a number out of range or a date that
// is no date.
TStoredValues FromJson(const TTable& table, const QJsonObject& object, const QString& place,
                       const QStringList& extra = QStringList());

// The checks of one text value, for the callers' own properties.
QString CheckedText(const QJsonValue& value, const QString& place, int maxLength, bool multiLine);
int CheckedInteger(const QJsonValue& value, const QString& place, int min, int max);
// An array (at most `maxItems` long); refused otherwise.
QJsonArray CheckedArray(const QJsonValue& value, const QString& place, int maxItems = MaxItems);
QJsonObject CheckedObject(const QJsonValue& value, const QString& place);

// JSON Pointer of a property below `place` (with "~" and "/" escaped).
QString Child(const QString& place, const QString& name);
QString Child(const QString& place, int index);

// The ISO form of a stored date ("2026-01-15T08:00:00"), and back; an invalid date: empty.
QString IsoDate(const QDateTime& value);
QDateTime FromIsoDate(const QString& text);

} // namespace ExchangeFields
