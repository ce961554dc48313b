/*
 * Checks one client folder and adds what it notices to the caller's findings. Run goes in a fixed
 * order: walk lists the folder tree and notes activity files and risk pictures in FWalk,
 * checkCommonFiles checks the client's shared files and collects the ids of departments and
 * subcontractors, and checkSide compares each side's index with the noted files and opens the
 * regular ones. The later steps rely on what the earlier ones stored. Single files are read by
 * CheckConfigFile; the comparisons across files are made here.
 */
#include "cli/ConfigFileCheck.h"
#include "cli/FolderCheck.h"

#include "activities/ActivityFiles.h"
#include "commondata/TomFiles.h"
#include "storage/Common.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "storage/ZelClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace FolderCheck {

namespace {

using ExchangeFields::TTable;

// Prefix of the HTML that vellox-cli converts to PDF inside "REPORTS"; removed after the run.
const QString CliReportPrefix = QStringLiteral(".vellox-cli-");
// No data folder nests deeper; a deeper tree is not walked further.
constexpr int MaxDepth = 16;

// The caller passes wanted in lower case already, since only name is folded.
bool isFolded(const QString& name, const char* wanted)
{
    return LowerAZ(name) == QLatin1String(wanted);
}

// A section named by a number in decimal (no sign, no leading zero), as the index readers take
// them; 0 for any other name.
int entryNumber(const QString& name)
{
    // Nine digits make at most 999999999, so toInt below cannot overflow. "12" gives 12; "0",
    // "012" and a name of ten digits give 0.
    if (name.isEmpty() || name.size() > 9 || name.front() == QLatin1Char('0'))
        return 0;
    for (const QChar c : name) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return 0;
    }
    return name.toInt();
}

// A missing key and a value that is no integer both give def. Callers choose it to suit: -1 for
// the ids of records, the entry's own number in checkNumbers, 0 for "ids" and "version".
int storedInteger(const TKeyLine* key, int def)
{
    if (!key)
        return def;
    try {
        return TConfigFile::TextToInteger(TConfigFile::Unescape(key->Value));
    } catch (const EConvertError&) {
        return def; // reported with the values
    }
}

// The text is unescaped before the split, so these are the entries the program gets after reading.
// A separator closes each entry: "3|7|" splits into "3", "7" and an empty part, which is dropped;
// of "3|7" only "3" remains.
QStringList listEntries(const TKeyLine* key)
{
    if (!key)
        return {};
    QStringList parts = TConfigFile::Unescape(key->Value).split(QLatin1Char('|'));
    // There is a last part even for an empty text, because split then returns one empty string.
    parts.removeLast();
    return parts;
}

QString sideLetters(TActivitySide side)
{
    return side == sideResp ? QStringLiteral("va") : QStringLiteral("av");
}

// Regular is false for a link or a folder with the name of an activity file: it counts as present
// but is not parsed as one.
struct TActivityFile {
    QString Relative;
    bool Regular = false;
};

// What walk found, for the later steps. Files is indexed by TActivitySide, whose values must
// therefore be 0 and 1. The maps are sorted by number, so that checkIds gets the highest one from
// lastKey.
struct TClientWalk {
    QMap<int, TActivityFile> Files[2];
    QMap<int, QString> Pictures; // number -> relative path (regular files only)
    QSet<int> LinkedPictures;
    // Set when a folder cannot be listed or when a link stands in the client's own folder or among
    // the activities.
    bool Unread = false;
};

// Holds references to the store and the findings, which must outlive it. The results pile up in
// its fields, so an object serves for one Run.
class TClientCheck
{
public:
    TClientCheck(const QString& dataFolder, const QString& name, const TStoreContext& store, TFindings& findings)
        : FRoot(DataFolder::Join(dataFolder, name))
        , FName(name)
        , FStore(store)
        , FFindings(findings)
    {
    }

    // The result tells whether reading was hindered, not whether there are findings: an orphaned
    // file or a missing picture leaves it true, a folder that cannot be listed or an index that
    // cannot be read makes it false.
    bool Run()
    {
        walk(FRoot, QString(), 0);
        checkCommonFiles();
        for (const TActivitySide side : {sideResp, sideProcessor})
            checkSide(side);
        return !FWalk.Unread && !FUnread;
    }

private:
    QString rel(const QString& inClient) const { return FName + QLatin1Char('/') + inClient; }
    QString path(const QString& inClient) const { return FRoot + QLatin1Char('/') + inClient; }

    // Recursive; relative is empty for the client folder itself. Links, unreadable folders and
    // leftovers are reported on the spot, the rest is noted for later.
    void walk(const QString& folder, const QString& relative, int depth)
    {
        const QDir dir(folder);
        // On Unix a folder needs the read right to be listed and the execute right for its entries
        // to be reached.
        if (!QFileInfo(folder).isReadable() || !QFileInfo(folder).isExecutable()) {
            FFindings.Add(relative.isEmpty() ? FName : rel(relative), 0, TKind::Unreadable,
                          QStringLiteral("Der Ordner kann nicht gelesen werden."));
            FWalk.Unread = true;
            return;
        }
        if (depth > MaxDepth)
            return;
        // Without leading zeros and with at most nine digits, the number fits an int and two names
        // in a folder cannot mean the same number, so no insert below replaces another file.
        static const QRegularExpression activityFile(QStringLiteral("^(va|av)([1-9][0-9]{0,8})\\.ini$"));
        static const QRegularExpression picture(QStringLiteral("^va-risk([1-9][0-9]{0,8})\\.jpg$"));
        // Hidden and System bring in dot files and links whose target is gone.
        const QFileInfoList entries = dir.entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            const QString name = entry.fileName();
            const QString inClient = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
            if (entry.isSymLink()) {
                FFindings.Add(rel(inClient), 0, TKind::Link,
                              QStringLiteral("Das ist eine Verknüpfung nach \"%1\"; die Prüfung folgt ihr nicht, und "
                                             "die Datensicherung lässt sie aus.")
                                  .arg(entry.symLinkTarget()));
                // The readers of the record would follow it.
                if (relative.isEmpty() || relative == DataFolder::ProcsFolder)
                    FWalk.Unread = true;
            }
            if (relative == DataFolder::ProcsFolder) {
                const QRegularExpressionMatch match = activityFile.match(name);
                if (match.hasMatch()) {
                    const TActivitySide side = match.captured(1) == QLatin1String("va") ? sideResp : sideProcessor;
                    // Links and folders of this name are noted too, so that checkSide does not
                    // call the file missing on top of the finding they get anyway.
                    FWalk.Files[side].insert(match.captured(2).toInt(),
                                             {inClient, entry.isFile() && !entry.isSymLink()});
                }
            } else if (relative == DataFolder::ImagesFolder) {
                const QRegularExpressionMatch match = picture.match(name);
                if (match.hasMatch()) {
                    if (entry.isSymLink())
                        FWalk.LinkedPictures.insert(match.captured(1).toInt());
                    else if (entry.isFile())
                        FWalk.Pictures.insert(match.captured(1).toInt(), inClient);
                }
            }
            // Not following links keeps the walk inside the client folder and free of cycles.
            if (entry.isSymLink())
                continue;
            if (entry.isDir()) {
                walk(entry.filePath(), inClient, depth + 1);
                continue;
            }
            // The lock file is a finding only if StaleLockText returns a text; either way it skips
            // the test for leftovers below.
            if (relative.isEmpty() && name == DataFolder::LockFile) {
                const QString stale = StaleLockText(entry.filePath());
                if (!stale.isEmpty())
                    FFindings.Add(rel(inClient), 0, TKind::Leftover, stale);
                continue;
            }
            const QString leftover = LeftoverText(name);
            if (!leftover.isEmpty())
                FFindings.Add(rel(inClient), 0, TKind::Leftover, leftover);
            else if (relative == DataFolder::ReportsFolder && name.startsWith(CliReportPrefix))
                FFindings.Add(rel(inClient), 0, TKind::Leftover,
                              QStringLiteral("Das Dokument eines abgebrochenen Laufs von \"vellox-cli drucken\"."));
        }
    }

    // Checks one file and returns its lines for the comparisons. numbered is set for the indexes,
    // where checkNumbers words the findings about repeated numbers.
    TConfigLines check(const QString& inClient, TSchema schema, bool numbered = false)
    {
        TConfigCheck c;
        c.Path = path(inClient);
        c.Relative = rel(inClient);
        c.Mode = FStore.Mode(true);
        c.Schema = std::move(schema);
        c.NumberedSections = numbered;
        const QFileInfo info(c.Path);
        // exists() follows a link and is false when the target is gone, so links are asked for
        // separately. A missing file thus stays apart from one that is there but gave no lines;
        // only the latter sets FUnread.
        const bool there = info.exists() || info.isSymLink();
        TConfigLines lines = CheckConfigFile(c, FFindings);
        if (there && !lines.Read)
            FUnread = true;
        return lines;
    }

    // The ids of the records of departments.ini or subcontractors.ini.
    static QSet<int> recordIds(const TConfigLines& lines)
    {
        // Each section but the stamp is a record. One without a usable id gets -1 and stays out of
        // the set.
        QSet<int> ids;
        for (const TSectionLines& section : lines.Sections) {
            if (isFolded(section.Name, "file"))
                continue;
            const int id = storedInteger(section.Key(QStringLiteral("id")), -1);
            if (id >= 0)
                ids.insert(id);
        }
        return ids;
    }

    // The returned function refers to records, so the table must live until the check is done.
    static TSchema recordSchema(const TTable& records)
    {
        return [&records](const QString& section) {
            return isFolded(section, "file") ? &ExchangeFields::Stamp() : &records;
        };
    }

    void checkCommonFiles()
    {
        check(DataFolder::ClientFile, [](const QString& section) -> const TTable* {
            static const QRegularExpression version(QStringLiteral("^[Cc][Ll][Ii][Ee][Nn][Tt][0-9]+$"));
            if (isFolded(section, "file"))
                return &ExchangeFields::Stamp();
            return version.match(section).hasMatch() ? &ExchangeFields::ClientVersion() : nullptr;
        });
        check(DataFolder::CategoriesFile, [](const QString& section) -> const TTable* {
            if (isFolded(section, "file"))
                return &ExchangeFields::Stamp();
            if (isFolded(section, "categories") || isFolded(section, "categories-backup"))
                return &ExchangeFields::Categories();
            return nullptr;
        });
        FDepartmentIds = recordIds(check(DataFolder::DepartmentsFile, recordSchema(ExchangeFields::Department())));
        FSubcontractorIds = recordIds(
            check(DataFolder::SubcontractorsFile, recordSchema(ExchangeFields::Subcontractor())));
        // An empty schema: encoding and structure are checked, values are not.
        check(DataFolder::ToDoFile, TSchema());
    }

    // Compares one side's index with the files from walk in both directions, then checks each
    // activity file.
    void checkSide(TActivitySide side)
    {
        const QString letters = sideLetters(side);
        const QString indexRel = DataFolder::ProcsFolder + QLatin1Char('/') + letters + QStringLiteral("index.ini");
        const TConfigLines index = check(
            indexRel,
            [side](const QString& section) -> const TTable* {
                if (isFolded(section, "file"))
                    return &ExchangeFields::Stamp();
                return entryNumber(section) > 0 ? &ExchangeFields::IndexEntry(side) : nullptr;
            },
            true);
        const QMap<int, TActivityFile>& files = FWalk.Files[side];
        if (!index.Read && files.isEmpty())
            return;
        // An index that is there but cannot be read says nothing about its entries.
        const QFileInfo indexInfo(path(indexRel));
        // No index file at all is a known state too: it has no entries, so each activity file is
        // then reported as an orphan.
        const bool entriesKnown = index.Read || (!indexInfo.exists() && !indexInfo.isSymLink());

        // The pointers lead into index.Sections, so index must stay alive and unchanged while
        // entries is in use. The stamp and other names have the number 0 and are left out.
        QMap<int, const TSectionLines*> entries;
        for (const TSectionLines& section : index.Sections) {
            const int number = entryNumber(section.Name);
            if (number > 0)
                entries.insert(number, &section);
        }
        const QString indexFile = rel(indexRel);
        checkNumbers(index, entries, indexFile);
        // The program reads from 1 up to the first gap. With the entries 1, 2, 3, 5 and 6, visible
        // becomes 3, upperBound(4) finds 5, and a single finding at the line of [5] names the
        // missing [4].
        int visible = 0;
        while (entries.contains(visible + 1))
            ++visible;
        const auto hidden = entries.upperBound(visible + 1);
        if (hidden != entries.end())
            FFindings.Add(indexFile, hidden.value()->Line, TKind::Gap,
                          QStringLiteral(
                              "Den Eintrag [%1] gibt es nicht: ab dort liest das Programm keinen Eintrag mehr, "
                              "auch diesen nicht.")
                              .arg(visible + 1));
        checkIds(index, entries, files, indexFile);

        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            if (!files.contains(it.key())) {
                const TKeyLine* process = it.value()->Key(QStringLiteral("process"));
                const QString file = DataFolder::ProcsFolder + QLatin1Char('/') + letters + QString::number(it.key())
                                     + QStringLiteral(".ini");
                const QString name = process ? QStringLiteral(" \"") + TConfigFile::Unescape(process->Value)
                                                   + QLatin1Char('"')
                                             : QString();
                // name comes from the index and may itself contain "%3". Filling it in together
                // with file in one arg call keeps its text from being taken for a placeholder.
                FFindings.Add(
                    indexFile, it.value()->Line, TKind::MissingFile,
                    QStringLiteral("Zum Eintrag [%1]%2 fehlt die Datei \"%3\".").arg(it.key()).arg(name, file));
            }
        }
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            if (entriesKnown && !entries.contains(it.key()))
                FFindings.Add(rel(it.value().Relative), 0, TKind::Orphan,
                              QStringLiteral("Zu dieser Datei gibt es im Verzeichnis \"%1\" keinen Eintrag [%2]; das "
                                             "Programm zeigt und druckt die Verarbeitungstätigkeit nicht.")
                                  .arg(indexRel)
                                  .arg(it.key()));
            // walk has reported a link already; for a folder or device, check names what stands in
            // the file's place.
            if (!it.value().Regular) {
                if (!QFileInfo(path(it.value().Relative)).isSymLink())
                    check(it.value().Relative, TSchema()); // says what it is instead
                continue;
            }
            // The test against visible comes first: each number from 1 to visible is in entries,
            // so value() gives no null pointer here. Orphans and entries behind a gap count as
            // inactive.
            const bool active = it.key() <= visible && countsAsActive(*entries.value(it.key()));
            checkActivity(side, it.key(), it.value().Relative, active);
        }
    }

    // An entry without "state" counts as active, so its references and picture are checked.
    static bool countsAsActive(const TSectionLines& entry)
    {
        const TKeyLine* state = entry.Key(QStringLiteral("state"));
        return !state || TConfigFile::Unescape(state->Value) == ActivityFiles::StateActive;
    }

    // Reports numbers given twice and entries whose "id" differs from their section name. The
    // later sections of a repeated number come from Repeated, where parseLines puts them.
    void checkNumbers(const TConfigLines& index, const QMap<int, const TSectionLines*>& entries,
                      const QString& indexFile)
    {
        for (const TSectionLines& repeated : index.Repeated) {
            const int number = entryNumber(repeated.Name);
            if (number > 0 && entries.contains(number))
                FFindings.Add(indexFile, repeated.Line, TKind::Number,
                              QStringLiteral("Die Nummer %1 steht schon in Zeile %2; das Programm liest nur den ersten "
                                             "Eintrag.")
                                  .arg(number)
                                  .arg(entries.value(number)->Line));
        }
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            const TKeyLine* id = it.value()->Key(QStringLiteral("id"));
            // With the entry's own number as default, a missing or unreadable "id" does not
            // differ, so id is not null inside the if.
            const int stored = storedInteger(id, it.key());
            if (stored != it.key())
                FFindings.Add(indexFile, id->Line, TKind::Number,
                              QStringLiteral("Der Eintrag [%1] trägt die Nummer %2.").arg(it.key()).arg(stored));
        }
    }

    // A new activity is numbered from "ids", which must therefore not lie below the highest number
    // in use, be it an entry's or a file's. With entries up to 7, a file va9.ini and ids 7,
    // highest is 9 and the finding is added. A missing "ids" counts as 0.
    void checkIds(const TConfigLines& index, const QMap<int, const TSectionLines*>& entries,
                  const QMap<int, TActivityFile>& files, const QString& indexFile)
    {
        if (!index.Read)
            return;
        const int highest = std::max(entries.isEmpty() ? 0 : entries.lastKey(), files.isEmpty() ? 0 : files.lastKey());
        const TSectionLines* stamp = index.Section(QStringLiteral("FILE"));
        const TKeyLine* ids = stamp ? stamp->Key(QStringLiteral("ids")) : nullptr;
        const int given = storedInteger(ids, 0);
        if (given >= highest)
            return;
        FFindings.Add(indexFile,
                      ids     ? ids->Line
                      : stamp ? stamp->Line
                              : 1,
                      TKind::Ids,
                      QStringLiteral(
                          "\"ids\" ist %1, die höchste Nummer aber %2: eine neue Verarbeitungstätigkeit bekäme "
                          "eine Nummer, die es schon gibt.")
                          .arg(given)
                          .arg(highest));
    }

    // Encoding, structure and values are checked whatever the state. References and the picture
    // are looked up only for the version the stamp names, and only if active is set.
    void checkActivity(TActivitySide side, int number, const QString& inClient, bool active)
    {
        const TConfigLines lines = check(inClient, [side](const QString& section) -> const TTable* {
            // Both cases are written out: a case-insensitive Unicode match would also accept "ſ"
            // for "s".
            static const QRegularExpression version(QStringLiteral("^[Vv][Ee][Rr][Ss][Ii][Oo][Nn][0-9]+$"));
            if (isFolded(section, "file"))
                return &ExchangeFields::Stamp();
            return version.match(section).hasMatch() ? &ExchangeFields::ActivityVersion(side) : nullptr;
        });
        if (!lines.Read)
            return;
        const QString file = rel(inClient);
        const TSectionLines* stamp = lines.Section(QStringLiteral("FILE"));
        const TKeyLine* versionKey = stamp ? stamp->Key(QStringLiteral("version")) : nullptr;
        const int version = storedInteger(versionKey, 0);
        const TSectionLines* current = lines.Section(ActivityFiles::VersionSection(version));
        if (!current) {
            FFindings.Add(file,
                          versionKey ? versionKey->Line
                          : stamp    ? stamp->Line
                                     : 1,
                          TKind::Version,
                          versionKey
                              ? QStringLiteral("\"version\" nennt die Fassung %1, die es in der Datei nicht gibt: "
                                               "das Programm liest die Verarbeitungstätigkeit leer.")
                                    .arg(version)
                              : QStringLiteral("Der Datei fehlt \"version\" im Abschnitt \"[FILE]\": das Programm "
                                               "liest die Verarbeitungstätigkeit leer."));
            return;
        }
        if (!active)
            return;
        checkReferences(side, *current, file);
        if (side == sideResp)
            checkPicture(number);
    }

    void checkReferences(TActivitySide side, const TSectionLines& version, const QString& file)
    {
        const bool resp = side == sideResp;
        const TKeyLine* ids = version.Key(resp ? QStringLiteral("responsible") : QStringLiteral("subcontractors"));
        const QSet<int>& known = resp ? FDepartmentIds : FSubcontractorIds;
        // ids may be null; listEntries then returns nothing, so ids->Line is reached only with a
        // key.
        for (const QString& entry : listEntries(ids)) {
            bool ok = false;
            const int id = entry.toInt(&ok);
            if (ok && !known.contains(id))
                FFindings.Add(
                    file, ids->Line, TKind::Reference,
                    resp
                        ? QStringLiteral("Die Fachabteilung Nr. %1 gibt es in \"departments.ini\" nicht.").arg(id)
                        : QStringLiteral("Den Subunternehmer Nr. %1 gibt es in \"subcontractors.ini\" nicht.").arg(id));
        }
        const TKeyLine* toms = version.Key(QStringLiteral("toms"));
        if (!toms)
            return;
        const TTomKind kind = resp ? TTomKind::tkVA : TTomKind::tkAV;
        // The captions are read once per side, at the first activity with "toms". The optional
        // tells "not read yet" from a folder without captions, which would otherwise be read again
        // for each activity.
        if (!FTomCaptions[side]) {
            QStringList captions;
            for (const QString& caption : TomFiles::Captions(FRoot, kind))
                captions << TomFiles::UpperAZ(caption);
            FTomCaptions[side] = captions;
        }
        for (const QString& entry : listEntries(toms)) {
            // The caption stands before the first semicolon: "Zutritt;1;0" gives "Zutritt". Both
            // sides of the comparison go through UpperAZ.
            const QString caption = entry.section(QLatin1Char(';'), 0, 0).trimmed();
            if (!caption.isEmpty() && !FTomCaptions[side]->contains(TomFiles::UpperAZ(caption)))
                FFindings.Add(file, toms->Line, TKind::Reference,
                              QStringLiteral("Die TOM-Anlage \"%1\" gibt es im Ordner \"TOM\" nicht.").arg(caption));
        }
    }

    // Called only for active activities of sideResp. A folder with the picture's name is in
    // neither collection and counts as missing.
    void checkPicture(int number)
    {
        if (FWalk.LinkedPictures.contains(number))
            return; // named as a link
        const QString inClient = DataFolder::ImagesFolder + QStringLiteral("/va-risk%1.jpg").arg(number);
        if (!FWalk.Pictures.contains(number)) {
            FFindings.Add(rel(inClient), 0, TKind::RiskPicture,
                          QStringLiteral("Das Bild der Risikobewertung von Nr. %1 fehlt; das Verzeichnis zeigt die "
                                         "Verarbeitungstätigkeit ohne es.")
                              .arg(number));
            return;
        }
        QFile picture(path(inClient));
        if (!picture.open(QIODevice::ReadOnly)) {
            FFindings.Add(rel(inClient), 0, TKind::Unreadable,
                          QStringLiteral("Das Bild kann nicht gelesen werden: %1").arg(picture.errorString()));
            return;
        }
        // A JPEG file begins with the bytes FF D8 FF. From a file of fewer than three bytes read
        // returns less, so it fails the test as well.
        if (!picture.read(3).startsWith("\xFF\xD8\xFF"))
            FFindings.Add(rel(inClient), 0, TKind::RiskPicture,
                          QStringLiteral("Das Bild der Risikobewertung von Nr. %1 ist kein JPEG-Bild.").arg(number));
    }

    const QString FRoot;
    const QString FName;
    const TStoreContext& FStore;
    TFindings& FFindings;
    TClientWalk FWalk;
    bool FUnread = false;
    // Filled by checkCommonFiles and looked up by checkReferences.
    QSet<int> FDepartmentIds;
    QSet<int> FSubcontractorIds;
    std::optional<QStringList> FTomCaptions[2];
};

} // namespace

bool CheckClient(const QString& dataFolder, const QString& name, const TStoreContext& store, TFindings& findings)
{
    return TClientCheck(dataFolder, name, store, findings).Run();
}

} // namespace FolderCheck
