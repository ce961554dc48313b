/*
 * Builds the JSON Schema of a client's exchange file as a QJsonObject. Small builders (text,
 * integer, array, object) yield fragments; field() picks one by the kind of a table entry, and
 * table() hangs the results into a closed object, nesting where a name holds slashes. versioned(),
 * records(), side() and toms() wrap these in the shapes the sections need, and Schema() joins the
 * sections with the shared definitions at the root. No state is kept between calls; the result
 * follows from the tables and constants.
 */
#include "exchange/ExchangeSchema.h"

#include "commondata/DepartmentFiles.h"
#include "commondata/SubcontractorFiles.h"
#include "commondata/TomFiles.h"
#include "exchange/ClientExchange.h"
#include "exchange/ClientImport.h"
#include "exchange/ExchangeFields.h"

#include <QJsonArray>

#include <limits>

namespace ExchangeSchema {

namespace {

using namespace ExchangeFields;

constexpr int Big = std::numeric_limits<int>::max();
// Versions and record numbers run from 1 to this; nine digits still fit a 32-bit int.
constexpr int MaxNumber = 999999999;

// The name must be a key that defs() inserts, or the pointer leads nowhere.
QJsonObject ref(const char* name)
{
    return {{QStringLiteral("$ref"), QStringLiteral("#/$defs/") + QString::fromLatin1(name)}};
}

QJsonObject integer(int min, int max)
{
    return {{QStringLiteral("type"), QStringLiteral("integer")},
            {QStringLiteral("minimum"), min},
            {QStringLiteral("maximum"), max}};
}

// Control characters but the tab; multi-line texts also keep CR and LF.
const QString OneLine = QStringLiteral("^[^\\x00-\\x08\\x0a-\\x1f]*$");
// Unlike OneLine this leaves 0x0a and 0x0d out of the excluded ranges. Both patterns are anchored
// at either end, because a JSON Schema pattern is otherwise content with a match in any part of
// the text.
const QString MultiLine = QStringLiteral("^[^\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]*$");

// The escape sequences of the store would read back as line breaks.
QJsonObject noEscape()
{
    // Matches "|chr:#10|" and "|chr:#13|"; without anchors it finds them anywhere in the text.
    return {{QStringLiteral("pattern"), QStringLiteral("\\|chr:#1[03]\\|")}};
}

// Allowed characters and forbidden sequences need two patterns, but an object holds the key
// "pattern" once; the second therefore sits in a schema of its own under "not".
QJsonObject text(int max, bool multiLine = false)
{
    return {{QStringLiteral("type"), QStringLiteral("string")},
            {QStringLiteral("maxLength"), max},
            {QStringLiteral("pattern"), multiLine ? MultiLine : OneLine},
            {QStringLiteral("not"), noEscape()}};
}

QJsonObject array(const QJsonObject& items, int maxItems = MaxItems)
{
    return {{QStringLiteral("type"), QStringLiteral("array")},
            {QStringLiteral("maxItems"), maxItems},
            {QStringLiteral("items"), items}};
}

// A closed object: a property missing from the given ones is an error, so the caller has to pass
// each name that may occur. With no required names the keyword is left out and all properties are
// optional.
QJsonObject object(const QJsonObject& properties, const QStringList& required = QStringList())
{
    QJsonObject o{{QStringLiteral("type"), QStringLiteral("object")},
                  {QStringLiteral("additionalProperties"), false},
                  {QStringLiteral("properties"), properties}};
    if (!required.isEmpty())
        o.insert(QStringLiteral("required"), QJsonArray::fromStringList(required));
    return o;
}

QJsonObject flags(int count)
{
    QJsonObject properties{{QStringLiteral("caption"), ref("entry")}};
    QStringList required{QStringLiteral("caption")};
    for (const QString& name : FlagNames(count)) {
        properties.insert(name, QJsonObject{{QStringLiteral("type"), QStringLiteral("boolean")}});
        required << name;
    }
    return array(object(properties, required));
}

// Texts and integers are written out with the limits of their table entry. Dates and the list-like
// kinds look the same in every table, so they point to a shared definition.
QJsonObject field(const TField& f)
{
    QJsonObject schema;
    // There is no default branch, so a compiler can warn about a kind without a case. Such a kind
    // would get a schema with a description alone, which accepts any value.
    switch (f.Kind) {
    case TKind::Text:
        schema = text(f.Max);
        break;
    case TKind::Memo:
        schema = text(f.Max, true);
        break;
    case TKind::Integer:
        schema = integer(f.Min, f.Max);
        break;
    case TKind::Bool:
        schema = {{QStringLiteral("type"), QStringLiteral("boolean")}};
        break;
    case TKind::Date:
        schema = ref("date");
        break;
    case TKind::List:
        schema = ref("list");
        break;
    case TKind::Flags3:
        schema = ref("rights");
        break;
    case TKind::Flags6:
        schema = ref("software");
        break;
    case TKind::Ids:
        schema = ref("ids");
        break;
    }
    // Draft 2020-12 allows a description beside "$ref"; drafts up to 7 ignore the neighbours of a
    // reference.
    schema.insert(QStringLiteral("description"), QStringLiteral("stored as \"%1\"").arg(QString::fromLatin1(f.Key)));
    return schema;
}

// Puts `schema` at the path of a nested name ("risk/severity/a").
void insertPath(QJsonObject& properties, const QStringList& path, const QJsonObject& schema)
{
    if (path.size() == 1) {
        properties.insert(path.first(), schema);
        return;
    }
    // toObject() returns a copy, so each level is changed and then put back into its parent.
    // "risk/severity/a" ends up under risk, properties, severity, properties, a; a later
    // "risk/severity/b" finds the two outer objects and adds to them.
    QJsonObject inner = properties.value(path.first()).toObject();
    if (inner.isEmpty())
        inner = object(QJsonObject());
    QJsonObject innerProperties = inner.value(QStringLiteral("properties")).toObject();
    insertPath(innerProperties, path.mid(1), schema);
    inner.insert(QStringLiteral("properties"), innerProperties);
    properties.insert(path.first(), inner);
}

// The extra properties are the starting set to which the table's fields are added; a field of the
// same name would replace the caller's property.
QJsonObject table(const TTable& t, QJsonObject extra = QJsonObject(), const QStringList& required = QStringList())
{
    for (const TField& f : t)
        insertPath(extra, QString::fromLatin1(f.Name).split(QLatin1Char('/')), field(f));
    return object(extra, required);
}

// The versions are required, the stamp is not, and each version must carry its number. The typed
// form adds a required record number, and an "@type" to the file and to its versions that may be
// missing but must have the fixed value if present.
QJsonObject versioned(const TTable& t, bool typed)
{
    QJsonObject versionExtra{{QStringLiteral("version"), integer(1, MaxNumber)}};
    QJsonObject properties{{QStringLiteral("stamp"), ref("stamp")}};
    if (typed) {
        const QJsonObject type{{QStringLiteral("const"), QStringLiteral("dpv:Process")}};
        versionExtra.insert(QStringLiteral("@type"), type);
        properties.insert(QStringLiteral("@type"), type);
        properties.insert(QStringLiteral("number"), integer(1, MaxNumber));
    }
    properties.insert(QStringLiteral("versions"), array(table(t, versionExtra, {QStringLiteral("version")})));
    return object(properties, typed ? QStringList{QStringLiteral("number"), QStringLiteral("versions")}
                                    : QStringList{QStringLiteral("versions")});
}

QJsonObject records(const TTable& t, int sectionMax)
{
    const QJsonObject record = table(t, {{QStringLiteral("section"), text(sectionMax)}}, {QStringLiteral("section")});
    return object({{QStringLiteral("stamp"), ref("stamp")}, {QStringLiteral("records"), array(record)}},
                  {QStringLiteral("records")});
}

QJsonObject side(TActivitySide s)
{
    const QJsonObject entry = table(IndexEntry(s), {{QStringLiteral("number"), integer(1, MaxNumber)}},
                                    {QStringLiteral("number")});
    const QJsonObject index = object({{QStringLiteral("stamp"), ref("stamp")},
                                      {QStringLiteral("entries"), array(entry)}},
                                     {QStringLiteral("entries")});
    return object({{QStringLiteral("index"), index},
                   {QStringLiteral("records"), array(versioned(ActivityVersion(s), true))}},
                  {QStringLiteral("records")});
}

QJsonObject toms()
{
    // insert() replaces the value of an existing key: the narrower pattern takes the place of the
    // one from text(), while the length limit stays.
    QJsonObject title = text(TomFiles::TitleMaxLength);
    title.insert(QStringLiteral("minLength"), 1);
    title.insert(QStringLiteral("pattern"), QStringLiteral("^[a-zA-Z0-9äöüßÄÖÜ ()-]+$"));
    // Windows-1252 has one byte per character, so the limit in characters is also the limit in
    // bytes.
    const QJsonObject rtf{{QStringLiteral("type"), QStringLiteral("string")},
                          {QStringLiteral("maxLength"), int(ClientImport::MaxRtfBytes)},
                          {QStringLiteral("pattern"), QStringLiteral("^\\{\\\\rtf")},
                          {QStringLiteral("description"),
                           QStringLiteral("the RTF file, its bytes as Windows-1252 characters")}};
    const QJsonObject kind{{QStringLiteral("enum"), QJsonArray{QStringLiteral("VA"), QStringLiteral("AV")}}};
    return array(
        object({{QStringLiteral("kind"), kind}, {QStringLiteral("title"), title}, {QStringLiteral("rtf"), rtf}},
               {QStringLiteral("kind"), QStringLiteral("title"), QStringLiteral("rtf")}));
}

QJsonObject defs()
{
    // A bar ends an entry of a stored list and a semicolon separates its flags, so neither may
    // occur inside an entry.
    QJsonObject entry = text(EntryMaxLength);
    entry.insert(QStringLiteral("pattern"), QStringLiteral("^[^|;\\x00-\\x08\\x0a-\\x1f]*$"));
    // An entry holds no bar, yet joining could complete an escape: the entries "a" and "chr:#13"
    // are stored as "a|chr:#13|". So an entry that is exactly such a word is refused, while
    // "chr:#13x" passes.
    entry.insert(QStringLiteral("not"), QJsonObject{{QStringLiteral("enum"), QJsonArray{QStringLiteral("chr:#13"),
                                                                                        QStringLiteral("chr:#10")}}});
    const QJsonObject date{
        {QStringLiteral("type"), QJsonArray{QStringLiteral("string"), QStringLiteral("null")}},
        {QStringLiteral("pattern"), QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$")},
        {QStringLiteral("description"), QStringLiteral("local date and time as stored; null for a date stored empty")}};
    return {
        {QStringLiteral("entry"), entry},
        {QStringLiteral("date"), date},
        {QStringLiteral("list"), array(ref("entry"))},
        {QStringLiteral("rights"), flags(3)},
        {QStringLiteral("software"), flags(6)},
        {QStringLiteral("ids"), array(integer(0, Big))},
        {QStringLiteral("stamp"), table(Stamp())},
    };
}

} // namespace

// Sections are optional: a file with nothing but format, version and name is valid. "@context" and
// "exported" accept any object, as their content is not described.
QJsonObject Schema()
{
    const QJsonObject categories = object({{QStringLiteral("stamp"), ref("stamp")},
                                           {QStringLiteral("lists"), table(Categories())},
                                           {QStringLiteral("backup"), table(Categories())}});
    // The limits of the section names are sums: three full names and two more characters for
    // departments; a field, a service and one more character for subcontractors.
    const QJsonObject properties{
        {QStringLiteral("@context"), QJsonObject{{QStringLiteral("type"), QStringLiteral("object")}}},
        {QStringLiteral("@type"), QJsonObject{{QStringLiteral("const"), QStringLiteral("Client")}}},
        {QStringLiteral("format"), QJsonObject{{QStringLiteral("const"), ClientExchange::Format}}},
        {QStringLiteral("formatVersion"), QJsonObject{{QStringLiteral("const"), ClientExchange::FormatVersion}}},
        {QStringLiteral("exported"), QJsonObject{{QStringLiteral("type"), QStringLiteral("object")}}},
        {QStringLiteral("name"), text(EntryMaxLength)},
        {QStringLiteral("client"), versioned(ClientVersion(), false)},
        {QStringLiteral("categories"), categories},
        {QStringLiteral("departments"), records(Department(), 3 * DepartmentFiles::NameMaxLength + 2)},
        {QStringLiteral("subcontractors"),
         records(Subcontractor(), SubcontractorFiles::FieldMaxLength + SubcontractorFiles::ServiceMaxLengthEdit + 1)},
        {QStringLiteral("toms"), toms()},
        {QStringLiteral("todo"), array(text(EntryMaxLength))},
        {QStringLiteral("activities"),
         object({{QStringLiteral("controller"), side(sideResp)}, {QStringLiteral("processor"), side(sideProcessor)}})},
    };
    QJsonObject schema = object(properties,
                                {QStringLiteral("format"), QStringLiteral("formatVersion"), QStringLiteral("name")});
    schema.insert(QStringLiteral("$schema"), QStringLiteral("https://json-schema.org/draft/2020-12/schema"));
    schema.insert(QStringLiteral("$id"),
                  QStringLiteral("https://www.norvane.de/vellox/exchange/vellox-client-1.schema.json"));
    schema.insert(QStringLiteral("title"), QStringLiteral("Vellox: ein Mandant als Austauschdatei"));
    schema.insert(QStringLiteral("description"),
                  QStringLiteral("A whole client of Vellox, the record of processing activities of Art. 30 GDPR: "
                                 "its files with every stored key, their history and the TOM attachments. Property "
                                 "names are the stored keys except where noted; \"@context\" maps the Art. 30 "
                                 "fields to the W3C Data Privacy Vocabulary (https://w3id.org/dpv#)."));
    // The definitions must sit at the root, where the "#/$defs/" pointers of ref() look for them.
    schema.insert(QStringLiteral("$defs"), defs());
    return schema;
}

} // namespace ExchangeSchema
