/*
 * Turns a client's folder into one JSON document and writes it to a file. Export builds the root
 * object, reading each stored file through a TConfigFile opened for reading and converting its
 * sections with ToJson and the field tables of ExchangeFields. Each helper returns one part of the
 * tree and passes on a place, the file's path inside the client folder, so that a value that does
 * not convert can be reported with its origin. WriteFile runs Export, then Bytes, then a size
 * check, and touches the disk last. The size limits are those of ClientImport, which reads the
 * result back.
 */
#include "exchange/ClientExchange.h"

#include "commondata/TomFiles.h"
#include "exchange/ClientImport.h"
#include "exchange/ExchangeFields.h"
#include "platform/Clock.h"
#include "platform/PendingEvents.h"
#include "platform/VersionInfo.h"
#include "storage/AtomicFile.h"
#include "storage/DataFolder.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>

namespace ClientExchange {

namespace {

using namespace ExchangeFields;

const QString FileSection = QString::fromLatin1(Stamps::Section);

// Gives the path below the client's folder, which serves as the place in error messages. It stays
// the same wherever the data folder lies.
QString relative(const TClientFolder& client, const QString& path)
{
    return QDir(client.Path()).relativeFilePath(path);
}

// The sections named prefix + number, in file order, with their numbers.
QVector<QPair<int, QString>> numberedSections(const TConfigFile& file, const QString& prefix)
{
    // The number has no leading zero and at most nine digits, so toInt cannot overflow. With the
    // prefix "VERSION", "version12" gives 12, while "VERSION0", "VERSION012" and "VERSION" alone
    // are passed over. The prefix goes into the pattern unescaped and must therefore be free of
    // regex characters.
    const QRegularExpression form(QStringLiteral("^") + prefix + QStringLiteral("([1-9][0-9]{0,8})$"),
                                  QRegularExpression::CaseInsensitiveOption);
    QStringList sections;
    file.GetSections(&sections);
    QVector<QPair<int, QString>> found;
    for (const QString& section : sections) {
        const QRegularExpressionMatch match = form.match(section);
        const bool twice = std::any_of(found.begin(), found.end(), [&](const auto& f) {
            return f.second.compare(section, Qt::CaseInsensitive) == 0;
        });
        // A second header of a name is invisible to every reader.
        if (match.hasMatch() && !twice)
            found.append({match.captured(1).toInt(), section});
    }
    return found;
}

// Leaves "stamp" out when the file has no such section, so that an import does not create a
// section that was never there.
void insertStamp(QJsonObject& object, const TConfigFile& file, const QString& place)
{
    if (file.SectionExists(FileSection))
        object.insert(QStringLiteral("stamp"), ToJson(Stamp(), file, FileSection, place));
}

// Builds the object for files that keep one section per version. With an empty `type` no "@type"
// is written, as for client.ini; the activities pass "dpv:Process". A file without a matching
// section still gets "versions", as an empty array.
QJsonObject versioned(const TConfigFile& file, const QString& prefix, const TTable& table, const QString& place,
                      const QString& type = QString())
{
    QJsonObject object;
    insertStamp(object, file, place);
    QJsonArray versions;
    for (const auto& [number, section] : numberedSections(file, prefix)) {
        QJsonObject version = ToJson(table, file, section, place);
        // The number comes from the section's name and not from a stored key, and it is inserted
        // after the table's keys, since insert replaces a value already there.
        version.insert(QStringLiteral("version"), number);
        if (!type.isEmpty())
            version.insert(QStringLiteral("@type"), type);
        versions.append(version);
    }
    object.insert(QStringLiteral("versions"), versions);
    return object;
}

// departments.ini and subcontractors.ini: every section but "FILE", in file order.
QJsonObject records(const TConfigFile& file, const TTable& table, const QString& place)
{
    QJsonObject object;
    insertStamp(object, file, place);
    QStringList sections;
    file.GetSections(&sections);
    QJsonArray list;
    QStringList seen;
    for (const QString& section : sections) {
        if (section.compare(FileSection, Qt::CaseInsensitive) == 0 || seen.contains(section, Qt::CaseInsensitive))
            continue;
        // The first spelling of a name counts and is exported as it stands. Of "Vertrieb" and a
        // later "VERTRIEB" only the first becomes a record.
        seen << section;
        QJsonObject record = ToJson(table, file, section, place);
        record.insert(QStringLiteral("section"), section);
        list.append(record);
    }
    object.insert(QStringLiteral("records"), list);
    return object;
}

// Each list is left out when its section does not exist, which keeps a missing section apart from
// one that exists without entries.
QJsonObject categories(const TConfigFile& file, const QString& place)
{
    QJsonObject object;
    insertStamp(object, file, place);
    for (const auto& [name, section] : {std::pair{"lists", "CATEGORIES"}, std::pair{"backup", "CATEGORIES-BACKUP"}}) {
        if (file.SectionExists(QString::fromLatin1(section)))
            object.insert(QString::fromLatin1(name), ToJson(Categories(), file, QString::fromLatin1(section), place));
    }
    return object;
}

QJsonArray todo(const TConfigFile& file)
{
    QJsonArray list;
    const QString section = QStringLiteral("todo");
    // The keys count up from 1 without gaps, and the first missing one ends the list: with the
    // keys 1, 2 and 4 the result has two entries.
    for (int n = 1; file.KeyExists(section, QString::number(n)); ++n)
        list.append(file.ReadString(section, QString::number(n), QString()));
    return list;
}

// Reads the attachments as bytes and stores them as JSON text. An unreadable or oversized one ends
// the whole export with an exception, so that no file lacks an attachment without notice.
QJsonArray toms(const TClientFolder& client)
{
    QJsonArray list;
    QTextCodec* codec = QTextCodec::codecForName("Windows-1252");
    for (const TomFiles::TTomEntry& entry : TomFiles::List(client.Path())) {
        QFile file(entry.FileName);
        // Both texts go into a single arg call, so a "%2" inside the file name is not taken for
        // the place of the error text.
        if (!file.open(QIODevice::ReadOnly))
            throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                                 .arg(QDir::toNativeSeparators(entry.FileName), file.errorString()),
                             entry.FileName);
        // Checked before readAll, so an oversized file is never loaded. The import applies the
        // same limit to the text, which has one character per byte. The shift by 20 turns bytes
        // into MB.
        if (file.size() > ClientImport::MaxRtfBytes) {
            throw EExchangeError(
                relative(client, entry.FileName),
                QStringLiteral("Die Anlage ist größer als %1 MB.").arg(ClientImport::MaxRtfBytes >> 20));
        }
        // RTF is 8-bit text; Windows-1252 gives every byte a character of its own and back.
        list.append(QJsonObject{{QStringLiteral("kind"), TomKindText(entry.Kind)},
                                {QStringLiteral("title"), entry.Title},
                                {QStringLiteral("rtf"), codec->toUnicode(file.readAll())}});
    }
    return list;
}

// Exports the index and the activity files of one side independently of each other. The index is
// left out when its file is missing, while "records" is written even when it is empty.
QJsonObject side(const TClientFolder& client, TActivitySide side)
{
    QJsonObject object;
    const QString indexFile = client.IndexFile(side);
    if (QFileInfo::exists(indexFile)) {
        const TConfigFile index = TConfigFile::ForReading(indexFile, client.FileMode());
        const QString place = relative(client, indexFile);
        QJsonObject json;
        insertStamp(json, index, place);
        QJsonArray entries;
        // Entries are read up to the first gap in the numbering, so their numbers run 1, 2, 3 as
        // the import demands.
        for (int n = 1; index.SectionExists(QString::number(n)); ++n) {
            QJsonObject entry = ToJson(IndexEntry(side), index, QString::number(n), place);
            entry.insert(QStringLiteral("number"), n);
            entries.append(entry);
        }
        json.insert(QStringLiteral("entries"), entries);
        object.insert(QStringLiteral("index"), json);
    }
    // Every activity file, also one that no index entry names (a save whose index failed).
    const QRegularExpression name(side == sideResp ? QStringLiteral("^va([1-9][0-9]{0,8})\\.ini$")
                                                   : QStringLiteral("^av([1-9][0-9]{0,8})\\.ini$"));
    // Only names such as "va12.ini" yield a number. "vaindex.ini" has no digits after the prefix
    // and is passed over, as is "va012.ini" with its leading zero.
    QVector<int> numbers;
    const QDir procs(client.ProcsFolder());
    for (const QFileInfo& info : procs.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = name.match(info.fileName());
        if (match.hasMatch())
            numbers << match.captured(1).toInt();
    }
    // Sorted by value, because an order by file name would put va10.ini before va2.ini.
    std::sort(numbers.begin(), numbers.end());
    QJsonArray list;
    for (int n : numbers) {
        PendingEvents::Process();
        const QString path = client.ActivityFile(side, n);
        const TConfigFile file = TConfigFile::ForReading(path, client.FileMode());
        // versioned() sets "@type" on each version; the record around them gets its own "@type"
        // and its number from the file name below.
        QJsonObject record = versioned(file, QStringLiteral("VERSION"), ActivityVersion(side), relative(client, path),
                                       QStringLiteral("dpv:Process"));
        record.insert(QStringLiteral("@type"), QStringLiteral("dpv:Process"));
        record.insert(QStringLiteral("number"), n);
        list.append(record);
    }
    object.insert(QStringLiteral("records"), list);
    return object;
}

// Reads `path` of the client when it exists and hands it to `fn`.
template <typename Fn>
void withFile(QJsonObject& root, const char* name, const TClientFolder& client, const QString& path, Fn fn)
{
    // A missing file leaves the key out of the root, and the import then plans no such file.
    if (!QFileInfo::exists(path))
        return;
    const TConfigFile file = TConfigFile::ForReading(path, client.FileMode());
    root.insert(QString::fromLatin1(name), fn(file, relative(client, path)));
}

} // namespace

// Maps record keys to vocabulary terms. Several keys may share one term, as "cat_normal" and
// "cat_special" do, so the JSON keys and not the terms tell the fields apart. A key without an
// entry falls under "@vocab".
QJsonObject Context()
{
    // Gives the compact form, for instance "dpv:hasPurpose", which a JSON-LD processor expands
    // through the "dpv" prefix declared in the same context.
    const auto dpv = [](const char* term) { return QStringLiteral("dpv:") + QString::fromLatin1(term); };
    const auto dateTerm = QJsonObject{{QStringLiteral("@type"), QStringLiteral("xsd:dateTime")}};
    QJsonObject context{
        {QStringLiteral("@version"), 1.1},
        {QStringLiteral("@vocab"), Vocabulary},
        {QStringLiteral("dpv"), QStringLiteral("https://w3id.org/dpv#")},
        {QStringLiteral("xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema#")},
        // The Art. 30 fields of an activity.
        {QStringLiteral("purpose"), dpv("hasPurpose")},
        {QStringLiteral("computing"), dpv("hasProcessing")},
        {QStringLiteral("victims"), dpv("hasDataSubject")},
        {QStringLiteral("cat_normal"), dpv("hasPersonalData")},
        {QStringLiteral("cat_special"), dpv("hasPersonalData")},
        {QStringLiteral("reci_internal"), dpv("hasRecipient")},
        {QStringLiteral("reci_external"), dpv("hasRecipient")},
        {QStringLiteral("controller"), dpv("hasDataController")},
        {QStringLiteral("processing_law"), dpv("hasLegalBasis")},
        {QStringLiteral("transfer_law"), dpv("hasLegalBasis")},
        {QStringLiteral("transfer_reci"), dpv("hasThirdCountry")},
        {QStringLiteral("toms"), dpv("hasTechnicalOrganisationalMeasure")},
        {QStringLiteral("risk"), dpv("hasRisk")},
        {QStringLiteral("del_deadline"), dpv("hasStorageCondition")},
        // The client's master data.
        {QStringLiteral("resp_data"), dpv("hasDataController")},
        {QStringLiteral("resp_deputy"), dpv("hasJointDataControllers")},
        {QStringLiteral("resp_agent"), dpv("hasRepresentative")},
        {QStringLiteral("resp_privacy_officer"), dpv("hasDataProtectionOfficer")},
        {QStringLiteral("pc_data"), dpv("hasDataProcessor")},
        {QStringLiteral("pc_deputy"), dpv("hasDataProcessor")},
        {QStringLiteral("pc_agent"), dpv("hasRepresentative")},
        {QStringLiteral("pc_privacy_officer"), dpv("hasDataProtectionOfficer")},
    };
    // These terms set only a type, so their name still comes from "@vocab" while their value is
    // read as a date and time.
    for (const char* term : {"created", "date_created", "date_added", "date_edited", "date_deleted", "date_imported",
                             "process_start", "process_changed"})
        context.insert(QString::fromLatin1(term), dateTerm);
    return context;
}

// The order of the inserts does not show in the file, since QJsonObject keeps its keys sorted.
// "toms" and "activities" are present even for a client that has neither; the parts that go
// through withFile depend on their files.
QJsonObject Export(const TClientFolder& client, const QString& author)
{
    QJsonObject root{
        {QStringLiteral("@context"), Context()},
        {QStringLiteral("@type"), QStringLiteral("Client")},
        {QStringLiteral("format"), Format},
        {QStringLiteral("formatVersion"), FormatVersion},
        {QStringLiteral("exported"),
         QJsonObject{{QStringLiteral("date"), IsoDate(Clock::Now())},
                     {QStringLiteral("author"), author},
                     {QStringLiteral("program"), QStringLiteral("Vellox ") + VersionInfo::FileVersion()}}},
        {QStringLiteral("name"), client.Name()},
    };
    withFile(root, "client", client, client.ClientFile(), [](const TConfigFile& f, const QString& place) {
        return versioned(f, QStringLiteral("CLIENT"), ClientVersion(), place);
    });
    withFile(root, "categories", client, client.CategoriesFile(), categories);
    withFile(root, "departments", client, client.DepartmentsFile(),
             [](const TConfigFile& f, const QString& place) { return records(f, Department(), place); });
    withFile(root, "subcontractors", client, client.SubcontractorsFile(),
             [](const TConfigFile& f, const QString& place) { return records(f, Subcontractor(), place); });
    withFile(root, "todo", client, client.TodoFile(), [](const TConfigFile& f, const QString&) { return todo(f); });
    root.insert(QStringLiteral("toms"), toms(client));
    root.insert(QStringLiteral("activities"), QJsonObject{{QStringLiteral("controller"), side(client, sideResp)},
                                                          {QStringLiteral("processor"), side(client, sideProcessor)}});
    return root;
}

QByteArray Bytes(const QJsonObject& root)
{
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The whole document is built in memory and measured before anything is written. A failed or
// refused export therefore leaves an existing file of that name as it was.
void WriteFile(const TClientFolder& client, const QString& fileName, const QString& author)
{
    const QByteArray bytes = Bytes(Export(client, author));
    // A file of exactly the limit passes, as it does in ClientImport::Read, which also refuses
    // only what is larger.
    if (bytes.size() > ClientImport::MaxFileBytes) {
        throw EVelloxError(
            QStringLiteral("Der Mandant ergäbe eine Datei von %1 MB; eingelesen werden Dateien bis %2 MB. "
                           "Es wurde nichts geschrieben.")
                .arg(bytes.size() >> 20)
                .arg(ClientImport::MaxFileBytes >> 20));
    }
    AtomicFile::Write(fileName, bytes, client.Store().Guard);
}

QString DoneMessage(const QString& fileName)
{
    return QStringLiteral("Der Mandant wurde in die Datei \"%1\" exportiert.").arg(QDir::toNativeSeparators(fileName));
}

QString FailedMessage(const QString& reason)
{
    // The reason is appended instead of being filled in with arg, so percent signs in it stay as
    // they are.
    return QStringLiteral("Der Mandant konnte nicht exportiert werden!\r\r") + reason;
}

} // namespace ClientExchange
