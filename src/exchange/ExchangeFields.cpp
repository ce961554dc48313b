/*
 * Converts values between the text kept in config files and JSON, driven by tables that give each
 * field its stored key, JSON name, kind and limits. On export, ToJson walks a table, turns each
 * stored text into a JSON value and nests it along the slashes in the field's name. On import,
 * FromJson flattens the object back into such paths, refuses unknown properties and returns
 * checked stored texts in table order. The Checked functions serve that import path, and each
 * refusal is thrown as an EExchangeError that carries the place of the bad value. The tables are
 * function-local statics, built on first use and handed out by const reference.
 */
#include "exchange/ExchangeFields.h"

#include "activities/ActivityLists.h"
#include "activities/EditorRules.h"
#include "activities/RiskCriteria.h"
#include "clients/ClientValidation.h"
#include "commondata/DepartmentFiles.h"
#include "commondata/SubcontractorFiles.h"
#include "storage/ZelClasses.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

#include <cmath>
#include <limits>

namespace ExchangeFields {

namespace {

using K = TKind;

// The largest int, for ids and counters that have no limit of their own; CheckedInteger needs some
// upper bound before it narrows a double.
constexpr int Big = std::numeric_limits<int>::max();
// A multi-line field holds 1024 typed characters; each line break takes two in the files.
constexpr int MemoStored = 2 * EditorRules::MemoMaxLength;
constexpr int AddressStored = 2 * ClientFiles::TextMaxLength;
// Names, users and index texts: no dialog cuts them, the grid shows 4096 characters of them.
constexpr int NameMax = EntryMaxLength;
constexpr int IndexTextMax = 65536;
// Upper end of "risk_total"; an import takes 0 to 3 and refuses 4.
constexpr int RiskMax = 3;

// Without a name the JSON property is called like the stored key. The same default holds in the
// other helpers that take a name.
TField text(const char* key, int max, const char* name = nullptr)
{
    return {key, name ? name : key, K::Text, max, 0};
}
TField memo(const char* key, int max, const char* name = nullptr)
{
    return {key, name ? name : key, K::Memo, max, 0};
}
// Callers pass the range as min, max, while TField takes Max before Min. Swapping the two in the
// initialiser would make every number fall outside its range.
TField integer(const char* key, int min, int max, const char* name = nullptr)
{
    return {key, name ? name : key, K::Integer, max, min};
}
TField flag(const char* key)
{
    return {key, key, K::Bool, 0, 0};
}
TField date(const char* key)
{
    return {key, key, K::Date, 0, 0};
}
// The kind decides how an entry looks: a plain string for List, an object with named booleans for
// Flags3 and Flags6. On import the entry length is enforced by entryText, which uses
// EntryMaxLength directly.
TField list(const char* key, TKind kind = K::List, const char* name = nullptr)
{
    return {key, name ? name : key, kind, EntryMaxLength, 0};
}

// The risk keys live on as "risk": {"severity": {"a": ..}, "likelihood": {..}, "total": n}.
void appendRisk(TTable& table)
{
    // Pairs lie flat in the list, the stored key at an even index and its JSON path right after
    // it: index 0 holds SeverityKey(0), index 1 "risk/severity/a". The list is static because the
    // fields are built from constData() pointers, so the bytes have to stay alive as long as the
    // table.
    static const QList<QByteArray> keys = [] {
        QList<QByteArray> k;
        for (int i = 0; i < RiskCriteria::Count; ++i)
            k << RiskCriteria::SeverityKey(i).toLatin1() << QByteArray("risk/severity/") + char('a' + i);
        for (int i = 0; i < RiskCriteria::Count; ++i)
            k << RiskCriteria::LikelihoodKey(i).toLatin1() << QByteArray("risk/likelihood/") + char('a' + i);
        return k;
    }();
    // Steps over whole pairs, so i is the stored key and i + 1 its JSON path.
    for (int i = 0; i + 1 < keys.size(); i += 2)
        table << integer(keys[i].constData(), RiskCriteria::MinValue, RiskCriteria::MaxValue, keys[i + 1].constData());
    // Stored flat as "risk_total" but nested in JSON beside severity and likelihood. IndexEntry
    // keeps the same key flat in JSON too.
    table << integer("risk_total", 0, RiskMax, "risk/total");
}

// Being noreturn, it lets callers go on after a failed check without an else or a return, as
// toJson does with its parsed numbers.
[[noreturn]] void refuse(const QString& place, const QString& reason)
{
    throw EExchangeError(place, reason);
}

QString typeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("ein Wahrheitswert");
    case QJsonValue::Double:
        return QStringLiteral("eine Zahl");
    case QJsonValue::String:
        return QStringLiteral("ein Text");
    case QJsonValue::Array:
        return QStringLiteral("eine Liste");
    case QJsonValue::Object:
        return QStringLiteral("ein Objekt");
    // Undefined is what QJsonObject::value gives for an absent property, so a missing flag in a
    // list entry is reported as "nichts".
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nichts");
}

[[noreturn]] void wrongType(const QString& place, const QString& expected, const QJsonValue& value)
{
    refuse(place, QStringLiteral("Erwartet wird %1, die Datei enthält %2.").arg(expected, typeName(value)));
}

// Only characters below 0x20 count as control characters. A tab passes in both modes, CR and LF
// only in multi-line text.
bool hasControl(const QString& text, bool multiLine)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 || c == QLatin1Char('\t'))
            continue;
        if (multiLine && (c == QLatin1Char('\r') || c == QLatin1Char('\n')))
            continue;
        return true;
    }
    return false;
}

// Checks one caption before it is joined into a list. An entry holding a separator would be split
// differently when the stored text is read back.
QString entryText(const QJsonValue& value, const QString& place)
{
    QString entry = CheckedText(value, place, EntryMaxLength, false);
    for (const QChar c : {QLatin1Char('|'), QLatin1Char(';')}) {
        if (entry.contains(c)) {
            refuse(place, QStringLiteral("Ein Listeneintrag darf kein \"%1\" enthalten: das Zeichen trennt in den "
                                         "Dateien die Einträge.")
                              .arg(c));
        }
    }
    // Refused here, the error points at the single entry; the test FromJson makes on the joined
    // text can only name the whole list.
    if (TConfigFile::IsEscapeWord(entry))
        refuse(place,
               QStringLiteral("Der Eintrag \"") + entry + QStringLiteral("\"") + TConfigFile::EscapeWordRefusal());
    return entry;
}

// ---- stored text to JSON ----

QJsonValue listToJson(const QString& stored, int flagCount)
{
    // FlagCount is set before loading, so that LoadCheckedData gets a list that already knows its
    // number of flag columns.
    TCheckList list;
    list.FlagCount = flagCount;
    LoadCheckedData(stored, list, ActivityLists::EntrySeparator, ActivityLists::FlagSeparator);
    QJsonArray array;
    const QStringList& names = FlagNames(flagCount);
    for (const TListEntry& entry : list.Items) {
        if (flagCount == 0) {
            array.append(entry.Caption);
            continue;
        }
        QJsonObject object{{QStringLiteral("caption"), entry.Caption}};
        // Flags are read from column 1 on: names[0] belongs to column 1, names[2] to column 3.
        // Only a column equal to FlagSet becomes true, any other text becomes false.
        for (int i = 0; i < flagCount; ++i)
            object.insert(names[i], ActivityLists::ColumnText(entry, i + 1) == ActivityLists::FlagSet);
        array.append(object);
    }
    return array;
}

QJsonValue idsToJson(const QString& stored)
{
    // Expects every id to be closed by a separator. With S as the separator, "3S7S" splits into
    // "3", "7" and "" and gives [3, 7], while "3S7" gives [3]. An empty text splits into one empty
    // part, which is dropped, so the result is an empty array.
    QJsonArray array;
    QStringList parts = stored.split(ActivityLists::EntrySeparator);
    parts.removeLast(); // text after the last separator is no entry
    for (const QString& part : parts) {
        bool ok = false;
        const int id = part.toInt(&ok);
        // Every reader skips what is no number; so does the exchange file.
        if (ok && id >= 0)
            array.append(id);
    }
    return array;
}

// The reverse of fromJson. Numbers, flags and dates that can't be parsed stop the export with the
// given place; text is handed on as stored, since the length limits of the table are applied on
// import.
QJsonValue toJson(const TField& field, const QString& stored, const QString& place)
{
    switch (field.Kind) {
    case K::Text:
    case K::Memo:
        return stored;
    case K::Integer: {
        bool ok = false;
        // Blanks around the number are tolerated, an empty value is not: " 12 " gives 12, "" is
        // refused. The range of the field is not tested here.
        const int value = stored.trimmed().toInt(&ok);
        if (!ok)
            refuse(place, QStringLiteral("\"%1\" ist keine ganze Zahl.").arg(stored.left(40)));
        return value;
    }
    case K::Bool: {
        bool ok = false;
        const int value = stored.trimmed().toInt(&ok);
        if (!ok)
            refuse(place, QStringLiteral("\"%1\" ist kein Wahrheitswert (1 oder 0).").arg(stored.left(40)));
        // Any non-zero number counts as true, so a stored "2" is exported as true and comes back
        // from an import as "1".
        return value != 0;
    }
    case K::Date: {
        // An empty date is a valid state and travels as null; fromJson turns null back into the
        // empty text.
        if (stored.isEmpty())
            return QJsonValue::Null;
        QDateTime value;
        try {
            // The conversion error is translated into a refusal, so that callers get the place
            // along with the reason.
            value = TConfigFile::TextToDate(stored);
        } catch (const EConvertError&) {
            refuse(place, QStringLiteral("\"%1\" ist kein Datum.").arg(stored.left(40)));
        }
        return IsoDate(value);
    }
    case K::List:
        return listToJson(stored, 0);
    case K::Flags3:
        return listToJson(stored, ActivityLists::RecipientFlags);
    case K::Flags6:
        return listToJson(stored, ActivityLists::SoftwareFlags);
    case K::Ids:
        return idsToJson(stored);
    }
    return stored;
}

// Walks down one level per call and writes the value at the last name. The path must hold at least
// one name.
void insertPath(QJsonObject& object, const QStringList& path, const QJsonValue& value)
{
    if (path.size() == 1) {
        object.insert(path.first(), value);
        return;
    }
    // A level that doesn't exist yet yields an empty object, one made by an earlier field is
    // extended. Because inner is a copy, it has to be inserted again after the recursive call, or
    // the new value would be lost.
    QJsonObject inner = object.value(path.first()).toObject();
    insertPath(inner, path.mid(1), value);
    object.insert(path.first(), inner);
}

// ---- JSON to stored text ----

QString listFromJson(const QJsonValue& value, const QString& place, int flagCount)
{
    // The reverse of listToJson. Each entry is closed with a separator, the last one included, and
    // an empty array gives an empty text. Order and duplicates are kept.
    const QJsonArray array = CheckedArray(value, place);
    const QStringList& names = FlagNames(flagCount);
    QString stored;
    for (int i = 0; i < array.size(); ++i) {
        const QString at = Child(place, i);
        if (flagCount == 0) {
            stored += entryText(array[i], at) + ActivityLists::EntrySeparator;
            continue;
        }
        const QJsonObject entry = CheckedObject(array[i], at);
        // Unknown properties are refused before the caption is looked for, so a misspelt "caption"
        // is reported under the name it has in the file.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() != QLatin1String("caption") && !names.contains(it.key()))
                refuse(Child(at, it.key()), QStringLiteral("Diese Eigenschaft ist hier unbekannt."));
        }
        if (!entry.contains(QStringLiteral("caption")))
            refuse(Child(at, QStringLiteral("caption")), QStringLiteral("Die Bezeichnung des Eintrags fehlt."));
        stored += entryText(entry.value(QStringLiteral("caption")), Child(at, QStringLiteral("caption")));
        // Flags are written in the order of FlagNames, whatever their order in JSON, because
        // listToJson finds them by column. Each is required: an absent one is not a bool and is
        // refused, not taken as false.
        for (const QString& name : names) {
            const QJsonValue flagValue = entry.value(name);
            if (!flagValue.isBool())
                wrongType(Child(at, name), QStringLiteral("ein Wahrheitswert (true oder false)"), flagValue);
            stored += ActivityLists::FlagSeparator + (flagValue.toBool() ? ActivityLists::FlagSet : QString());
        }
        // Every flag is led by a separator and one more closes the row. For read and delete set
        // but not change, the caption is followed by separator, FlagSet, separator, separator,
        // FlagSet, separator, and then the entry separator.
        stored += ActivityLists::FlagSeparator + ActivityLists::EntrySeparator;
    }
    return stored;
}

QString fromJson(const TField& field, const QJsonValue& value, const QString& place)
{
    switch (field.Kind) {
    case K::Text:
        return CheckedText(value, place, field.Max, false);
    case K::Memo:
        return CheckedText(value, place, field.Max, true);
    case K::Integer:
        // Writing the checked number anew gives one plain form: a JSON 3.0 is stored as "3".
        return QString::number(CheckedInteger(value, place, field.Min, field.Max));
    case K::Bool:
        if (!value.isBool())
            wrongType(place, QStringLiteral("ein Wahrheitswert (true oder false)"), value);
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case K::Date: {
        if (value.isNull())
            return QString();
        if (!value.isString())
            wrongType(place, QStringLiteral("ein Datum (\"JJJJ-MM-TTThh:mm:ss\") oder null"), value);
        // A wrong form and an impossible calendar date both arrive as an invalid QDateTime, so one
        // test covers them. The message quotes at most 40 characters of the input.
        const QDateTime date = FromIsoDate(value.toString());
        if (!date.isValid()) {
            refuse(
                place,
                QStringLiteral("\"%1\" ist kein Datum der Form JJJJ-MM-TTThh:mm:ss.").arg(value.toString().left(40)));
        }
        return TConfigFile::DateToText(date);
    }
    case K::List:
        return listFromJson(value, place, 0);
    case K::Flags3:
        return listFromJson(value, place, ActivityLists::RecipientFlags);
    case K::Flags6:
        return listFromJson(value, place, ActivityLists::SoftwareFlags);
    case K::Ids: {
        const QJsonArray array = CheckedArray(value, place);
        // Ids run from 0 up, matching idsToJson, which skips negative ones. Each is closed with a
        // separator; without the one at the end, the last id would be dropped when read back.
        QString stored;
        for (int i = 0; i < array.size(); ++i)
            stored += QString::number(CheckedInteger(array[i], Child(place, i), 0, Big))
                      + ActivityLists::EntrySeparator;
        return stored;
    }
    }
    return QString();
}

// The object's properties as paths ("risk/severity/a"), nested objects opened where the table
// nests its names.
void flatten(const TTable& table, const QJsonObject& object, const QString& prefix, const QString& place,
             const QStringList& extra, QHash<QString, QJsonValue>& out)
{
    // Puts every leaf value into out under its full path. For {"risk": {"severity": {"a": 2}}} the
    // function calls itself twice and stores 2 under "risk/severity/a", the form in which the
    // table names that field.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString path = prefix + it.key();
        const QString at = Child(place, it.key());
        // Extra names are passed over at the top level only, where the caller deals with them
        // itself. Inside a nested object the same name would be refused as unknown.
        if (prefix.isEmpty() && extra.contains(it.key()))
            continue;
        // The added slash makes the match stop at a whole name: "risk" opens for "risk/total" but
        // not for a flat "risk_total".
        const bool nests = std::any_of(table.begin(), table.end(), [&](const TField& f) {
            return QString::fromLatin1(f.Name).startsWith(path + QLatin1Char('/'));
        });
        if (nests) {
            flatten(table, CheckedObject(it.value(), at), path + QLatin1Char('/'), at, extra, out);
            continue;
        }
        // A property the table doesn't list is an error rather than ignored, so no data of the
        // file is dropped silently.
        const bool known = std::any_of(table.begin(), table.end(),
                                       [&](const TField& f) { return QLatin1String(f.Name) == path; });
        if (!known)
            refuse(at, QStringLiteral("Diese Eigenschaft ist hier unbekannt."));
        out.insert(path, it.value());
    }
}

} // namespace

// The base class gets the joined "place: reason" text, while both parts are kept apart for callers
// that word their own message.
EExchangeError::EExchangeError(const QString& place, const QString& reason)
    : EVelloxError(place + QStringLiteral(": ") + reason)
    , FPlace(place)
    , FReason(reason)
{
}

// The order of the names is the order of the flag columns in the stored lists; moving one would
// assign existing flags to another right. The software names start with the three rights, so both
// kinds share columns 1 to 3. Any other count gives an empty list.
const QStringList& FlagNames(int flagCount)
{
    static const QStringList none;
    static const QStringList rights{QStringLiteral("read"), QStringLiteral("change"), QStringLiteral("delete")};
    static const QStringList software = rights
                                        + QStringList{QStringLiteral("individual"), QStringLiteral("standard"),
                                                      QStringLiteral("cloud")};
    if (flagCount == ActivityLists::RecipientFlags)
        return rights;
    if (flagCount == ActivityLists::SoftwareFlags)
        return software;
    return none;
}

// No field here has a name of its own, so stored keys and JSON properties are the same.
const TTable& Stamp()
{
    static const TTable table{
        integer("version", 0, Big),
        integer("revision", 0, Big),
        date("date_created"),
        date("date_added"),
        date("date_edited"),
        text("author_created", NameMax),
        text("author_added", NameMax),
        text("author_edited", NameMax),
        integer("ids", 0, Big),
        date("date_imported"),
        text("author_imported", NameMax),
    };
    return table;
}

// The address blocks may hold line breaks and are therefore memos, with the doubled limit; the
// client name must fit on one line.
const TTable& ClientVersion()
{
    static const TTable table{
        text("author", NameMax),
        date("date_created"),
        date("date_added"),
        text("client", ClientValidation::NameMaxLength),
        flag("resp_group"),
        memo("resp_data", AddressStored),
        memo("resp_deputy", AddressStored),
        memo("resp_agent", AddressStored),
        memo("resp_privacy_officer", AddressStored),
        flag("pc_group"),
        memo("pc_data", AddressStored),
        memo("pc_deputy", AddressStored),
        memo("pc_agent", AddressStored),
        memo("pc_privacy_officer", AddressStored),
    };
    return table;
}

// Every field is a list of plain captions. Recipients and software carry no flags here, unlike the
// lists of the same subjects in ActivityVersion.
const TTable& Categories()
{
    static const TTable table{
        list("processing_law"),
        list("victim_people"),
        list("victim_people_av"),
        list("personal_data"),
        list("personal_data_av"),
        list("special_personal_data"),
        list("special_personal_data_av"),
        list("internal_recipients"),
        list("external_recipients"),
        list("computing"),
        list("basis_of_computing"),
        list("basis_of_computing_av"),
        list("deadline"),
        list("deadline_av"),
        list("software"),
        list("software_av"),
    };
    return table;
}

const TTable& Department()
{
    using namespace DepartmentFiles;
    // The limits come from DepartmentFiles through the using directive; NameMaxLength is not the
    // NameMax defined above.
    static const TTable table{
        integer("id", 0, Big),
        text("department", NameMaxLength),
        text("resp_salutation", SalutationMaxLength),
        text("resp_title", SalutationMaxLength),
        text("resp_firstname", NameMaxLength),
        text("resp_lastname", NameMaxLength),
        text("resp_phone", NameMaxLength),
        text("resp_fax", NameMaxLength),
        text("resp_mail", NameMaxLength),
    };
    return table;
}

const TTable& Subcontractor()
{
    using namespace SubcontractorFiles;
    // The limits are those of SubcontractorFiles, with a separate one for the zip and for the
    // service.
    static const TTable table{
        integer("id", 0, Big),
        text("subcontractor", FieldMaxLength),
        text("contact", FieldMaxLength),
        text("street", FieldMaxLength),
        text("zip", ZipMaxLength),
        text("town", FieldMaxLength),
        text("country", FieldMaxLength),
        text("phone", FieldMaxLength),
        text("fax", FieldMaxLength),
        text("mail", FieldMaxLength),
        text("service", ServiceMaxLengthEdit),
    };
    return table;
}

const TTable& IndexEntry(TActivitySide side)
{
    static const TTable resp{
        text("state", NameMax),
        date("date_created"),
        date("date_edited"),
        integer("id", 0, Big),
        text("process", NameMax),
        memo("agent", IndexTextMax),
        memo("purpose", IndexTextMax),
        memo("victims", IndexTextMax),
        memo("cat", IndexTextMax),
        memo("reci", IndexTextMax),
        memo("transfer", IndexTextMax),
        memo("del", IndexTextMax),
        integer("risk_total", 0, RiskMax),
        memo("tom", IndexTextMax),
        date("date_deleted"),
        text("author_deleted", NameMax),
    };
    // Derived from the table above, which is therefore initialised first: a field added there
    // appears on both sides unless it is removed here. As "risk_total" is taken out, an import
    // refuses it as unknown in a processor entry.
    static const TTable processor = [] {
        TTable t = resp;
        t.erase(std::remove_if(t.begin(), t.end(),
                               [](const TField& f) { return QLatin1String(f.Key) == "risk_total"; }),
                t.end());
        return t;
    }();
    return side == sideResp ? resp : processor;
}

// The two sides have separate tables because some stored keys mean different things. "responsible"
// is a list of ids called "departments" on one side and a text called "controller" on the other;
// "purpose" is a text on one side and a list called "computing" on the other. Reading a file with
// the wrong side's table would misread these values.
const TTable& ActivityVersion(TActivitySide side)
{
    static const TTable resp = [] {
        TTable t{
            text("author", NameMax),
            date("created"),
            integer("process_id", 0, Big),
            text("process_name", NameMax),
            date("process_start"),
            date("process_changed"),
            {"responsible", "departments", K::Ids, 0, 0},
            memo("purpose", MemoStored),
            flag("profiling"),
            flag("scoring"),
            memo("method", MemoStored),
            list("processing_law"),
            list("victims"),
            list("cat_normal"),
            list("cat_special"),
            list("reci_internal", K::Flags3),
            list("reci_external", K::Flags3),
            flag("transfer"),
            memo("transfer_desc", MemoStored),
            memo("transfer_reci", MemoStored),
            memo("transfer_reason", MemoStored),
            list("transfer_law"),
            flag("transfer_law_4911"),
            flag("transfer_law_4912"),
            memo("transfer_waranties", MemoStored),
            list("del_deadline"),
            list("software", K::Flags6),
        };
        // Added between "software" and "toms" because FromJson returns its values in table order.
        appendRisk(t);
        t << list("toms");
        return t;
    }();
    // Holds no risk fields and neither profiling nor scoring, so an import refuses these
    // properties for a processor activity.
    static const TTable processor{
        text("author", NameMax),
        date("created"),
        integer("process_id", 0, Big),
        text("process_name", NameMax),
        date("process_start"),
        date("process_changed"),
        memo("responsible", 2 * EditorRules::ClientTextMaxLength, "controller"),
        list("purpose", K::List, "computing"),
        list("victims"),
        list("cat_normal"),
        list("cat_special"),
        flag("transfer"),
        memo("transfer_desc", MemoStored),
        memo("transfer_reci", MemoStored),
        memo("transfer_reason", MemoStored),
        list("transfer_law"),
        flag("transfer_law_4911"),
        flag("transfer_law_4912"),
        memo("transfer_waranties", MemoStored),
        list("del_deadline"),
        list("software", K::Flags6),
        {"subcontractors", "subcontractors", K::Ids, 0, 0},
        list("toms"),
    };
    return side == sideResp ? resp : processor;
}

// ---- export ----

QJsonObject ToJson(const TTable& table, const TConfigFile& file, const QString& section, const QString& place)
{
    // A key that is absent from the section is left out of the object, while a key with an empty
    // value is exported, a text as "" and a date as null. The place of an error reads like "place
    // [section] key" and so points into the config file, not into JSON.
    QJsonObject object;
    for (const TField& field : table) {
        const QString key = QString::fromLatin1(field.Key);
        if (!file.KeyExists(section, key))
            continue;
        const QString stored = file.ReadString(section, key, QString());
        insertPath(object, QString::fromLatin1(field.Name).split(QLatin1Char('/')),
                   toJson(field, stored, place + QStringLiteral(" [") + section + QStringLiteral("] ") + key));
    }
    return object;
}

// ---- import ----

TStoredValues FromJson(const TTable& table, const QJsonObject& object, const QString& place, const QStringList& extra)
{
    // Flattening comes first, so an unknown property is refused before any value is converted. A
    // table field absent from the object is skipped without an error; a caller that requires it
    // has to check for it in the result.
    QHash<QString, QJsonValue> values;
    flatten(table, object, QString(), place, extra, values);
    TStoredValues stored;
    for (const TField& field : table) {
        const QString name = QString::fromLatin1(field.Name);
        const auto it = values.constFind(name);
        if (it == values.constEnd())
            continue;
        // Joined by hand because the name may already hold slashes that stand for levels. Child
        // would escape them and turn "risk/total" into "risk~1total", which names a different
        // place.
        const QString at = place + QLatin1Char('/') + name;
        QString text = fromJson(field, it.value(), at);
        // Tests the finished text once more: the pieces of a list were checked one by one, but
        // joining them with separators can form a sequence that none of them held.
        if (!TConfigFile::IsStorable(text))
            refuse(at, QStringLiteral("Der Wert enthält eine Zeichenfolge, die in den Dateien des Programms für einen "
                                      "Zeilenumbruch steht (\"|chr:#13|\" oder \"|chr:#10|\")."));
        stored.append({QString::fromLatin1(field.Key), text});
    }
    return stored;
}

// Returns the text unchanged or throws; nothing is trimmed or cut. The length is counted in UTF-16
// units, so a CR LF pair takes two, as does a character outside the basic plane.
QString CheckedText(const QJsonValue& value, const QString& place, int maxLength, bool multiLine)
{
    if (!value.isString())
        wrongType(place, QStringLiteral("ein Text"), value);
    QString text = value.toString();
    if (text.size() > maxLength) {
        refuse(place, QStringLiteral("Der Text ist mit %1 Zeichen zu lang; höchstens %2 Zeichen sind möglich.")
                          .arg(text.size())
                          .arg(maxLength));
    }
    if (hasControl(text, multiLine)) {
        refuse(place, multiLine ? QStringLiteral("Der Text enthält ein Steuerzeichen.")
                                : QStringLiteral("Der Text muss in einer Zeile stehen (ohne Zeilenumbruch oder "
                                                 "Steuerzeichen)."));
    }
    if (!TConfigFile::IsStorable(text)) {
        refuse(place, QStringLiteral("Der Text enthält eine Zeichenfolge, die in den Dateien des Programms für einen "
                                     "Zeilenumbruch steht (\"|chr:#13|\" oder \"|chr:#10|\")."));
    }
    return text;
}

// JSON numbers are doubles, so whole numbers are recognised by their value: 3.0 passes, 3.5 is
// refused. Both limits are inclusive.
int CheckedInteger(const QJsonValue& value, const QString& place, int min, int max)
{
    if (!value.isDouble())
        wrongType(place, QStringLiteral("eine ganze Zahl"), value);
    const double number = value.toDouble();
    if (std::floor(number) != number)
        refuse(place, QStringLiteral("%1 ist keine ganze Zahl.").arg(number));
    // Has to come before the cast, because converting a double outside the range of int is
    // undefined. A value such as 1e300 passes the whole-number test and is stopped here.
    if (number < min || number > max)
        refuse(place, QStringLiteral("%1 liegt nicht zwischen %2 und %3.").arg(number, 0, 'f', 0).arg(min).arg(max));
    return int(number);
}

QJsonArray CheckedArray(const QJsonValue& value, const QString& place, int maxItems)
{
    if (!value.isArray())
        wrongType(place, QStringLiteral("eine Liste"), value);
    QJsonArray array = value.toArray();
    // A list of exactly maxItems entries is still accepted, and so is an empty one.
    if (array.size() > maxItems)
        refuse(place,
               QStringLiteral("Die Liste hat %1 Einträge; höchstens %2 sind möglich.").arg(array.size()).arg(maxItems));
    return array;
}

QJsonObject CheckedObject(const QJsonValue& value, const QString& place)
{
    // null is not an object either and is refused; an empty object passes.
    if (!value.isObject())
        wrongType(place, QStringLiteral("ein Objekt"), value);
    return value.toObject();
}

QString Child(const QString& place, const QString& name)
{
    QString escaped = name;
    // The tilde is escaped first: "a/b~c" becomes "a~1b~0c". The other way round, the tilde of a
    // fresh "~1" would be escaped again and give "~01".
    escaped.replace(QLatin1Char('~'), QLatin1String("~0")).replace(QLatin1Char('/'), QLatin1String("~1"));
    return place + QLatin1Char('/') + escaped;
}

// Indexes count from 0, as in JSON Pointer, and digits need no escaping.
QString Child(const QString& place, int index)
{
    return place + QLatin1Char('/') + QString::number(index);
}

// Writes whole seconds without a time zone, the form FromIsoDate accepts. An invalid date gives an
// empty string.
QString IsoDate(const QDateTime& value)
{
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) : QString();
}

QDateTime FromIsoDate(const QString& text)
{
    // Requires the full form with leading zeros, so a date without a time or with a zone suffix is
    // turned away. The digits alone prove no real date: "2024-02-30T10:00:00" matches, and only
    // fromString makes it invalid.
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}$"));
    if (!form.match(text).hasMatch())
        return QDateTime();
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

} // namespace ExchangeFields
