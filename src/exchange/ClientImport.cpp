/*
 * Reads an exchange file back and creates a new client folder from it, in two separate phases.
 * Read and the two Check functions turn bytes into a TPlan: TChecker walks the JSON once, converts
 * values with FromJson and throws EExchangeError at the first fault, and nothing is written up to
 * then. Write takes a finished plan, builds all files in a staging folder and moves that folder to
 * the client's place as its last step. NameProblem judges the client's name separately, because
 * Write takes the name from its caller and not from the plan. The message functions put the
 * outcome into words for the user.
 */
#include "exchange/ClientImport.h"

#include "activities/ActivityFiles.h"
#include "activities/JpegFile.h"
#include "activities/RiskMatrix.h"
#include "clients/ClientStore.h"
#include "clients/ClientValidation.h"
#include "commondata/DepartmentFiles.h"
#include "commondata/SubcontractorFiles.h"
#include "commondata/TomFiles.h"
#include "exchange/ClientExchange.h"
#include "exchange/ExchangeStaging.h"
#include "platform/Clock.h"
#include "platform/PendingEvents.h"
#include "storage/AtomicFile.h"
#include "storage/DataFolder.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>
#include <QTextCodec>

namespace ClientImport {

// Empty unless someone sets it, hence the test before each call. Write calls it with the path
// inside the client after each planned ini file and each attachment, but not after the pictures or
// a client.ini that it adds itself. An exception thrown from it takes the same way as a failed
// write: the staging folder is removed and the exception passed on.
std::function<void(const QString& path)> AfterFileWritten;

namespace {

using namespace ExchangeFields;

const QString FileSection = QString::fromLatin1(Stamps::Section);

// Marked noreturn, so the checks below can go on after a call without an else or a return:
// whatever follows may rely on the refused condition being false.
[[noreturn]] void refuse(const QString& place, const QString& reason)
{
    throw EExchangeError(place, reason);
}

// Sorts the parser's codes into the few cases a user can act on, such as a file that was cut off.
// Other syntax errors share the general sentence at the end. The byte position is added by the
// caller.
QString parseReason(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject:
    case QJsonParseError::UnterminatedArray:
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("Die Datei endet mitten im Inhalt; sie ist unvollständig.");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("Die Datei ist kein UTF-8-Text.");
    case QJsonParseError::DocumentTooLarge:
    case QJsonParseError::DeepNesting:
        return QStringLiteral("Die Datei ist zu groß oder zu tief verschachtelt.");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("Nach dem Ende des Inhalts folgt weiterer Text.");
    default:
        break;
    }
    return QStringLiteral("Die Datei ist kein gültiges JSON.");
}

// Refuses properties that `allowed` does not name.
void onlyKnown(const QJsonObject& object, const QString& place, const QStringList& allowed)
{
    // An unknown property is refused and not skipped, so a misspelt key is reported instead of its
    // data being lost in silence. QJsonObject iterates in key order, so of several unknown keys
    // the first in that order is named.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!allowed.contains(it.key()))
            refuse(Child(place, it.key()), QStringLiteral("Diese Eigenschaft ist hier unbekannt."));
    }
}

// Folds only the letters A to Z, by adding 32 to the code: "A" is 65 and becomes 97, "a". Umlauts
// keep their case, so "Ärzte" and "ärzte" remain two names here, whereas toLower would make them
// one and refuse a file that holds both.
QString sameKeyCase(const QString& text)
{
    QString lower = text;
    for (QChar& c : lower) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return lower;
}

// Walks one document and collects the files to write. Each method gets the JSON value together
// with its place, a path such as "/activities/controller", which a refusal shows to the user.
// Every fault leaves by exception, so there is no error state to query. One object serves one
// document, since the plan is only ever added to.
class TChecker
{
public:
    // Complete only once Root has returned. After an exception it holds whatever was read up to
    // the fault and must not be used.
    TPlan Plan;

    // Checks the format and its version before anything else, so that a foreign or differently
    // versioned file gets that explanation and not a complaint about some unknown property. The
    // parts that follow are optional, and one that is absent adds no file to the plan.
    void Root(const QJsonObject& root)
    {
        const QString place;
        // A missing "format" gives an undefined value, which is unequal to the text and is refused
        // as well.
        if (root.value(QStringLiteral("format")) != ClientExchange::Format) {
            refuse(QStringLiteral("/format"), QStringLiteral("Die Datei ist keine Austauschdatei eines Mandanten "
                                                             "(\"format\" ist nicht \"vellox-client\")."));
        }
        const QJsonValue version = root.value(QStringLiteral("formatVersion"));
        // JSON numbers arrive as doubles. 1 and 1.0 both pass, 1.5 and 2 are refused with their
        // value, and the text "1" is refused with "(keine)" because it is not a number.
        if (!version.isDouble() || version.toDouble() != ClientExchange::FormatVersion) {
            refuse(QStringLiteral("/formatVersion"),
                   QStringLiteral("Die Datei hat die Version %1 des Austauschformats; dieses Programm liest nur die "
                                  "Version %2. Exportieren Sie den Mandanten mit einem passenden Programmstand.")
                       .arg(version.isDouble() ? QString::number(version.toDouble()) : QStringLiteral("(keine)"))
                       .arg(ClientExchange::FormatVersion));
        }
        onlyKnown(root, place,
                  {QStringLiteral("@context"), QStringLiteral("@type"), QStringLiteral("format"),
                   QStringLiteral("formatVersion"), QStringLiteral("exported"), QStringLiteral("name"),
                   QStringLiteral("client"), QStringLiteral("categories"), QStringLiteral("departments"),
                   QStringLiteral("subcontractors"), QStringLiteral("toms"), QStringLiteral("todo"),
                   QStringLiteral("activities")});
        // Both must be objects when present, but their contents are not looked at and do not reach
        // the plan.
        for (const char* key : {"@context", "exported"}) {
            if (root.contains(QString::fromLatin1(key)))
                CheckedObject(root.value(QString::fromLatin1(key)), QStringLiteral("/") + QString::fromLatin1(key));
        }
        if (root.contains(QStringLiteral("@type")) && root.value(QStringLiteral("@type")) != QStringLiteral("Client"))
            refuse(QStringLiteral("/@type"), QStringLiteral("Erwartet wird \"Client\"."));
        // Only the text and its length are checked here. Whether a client can bear this name is
        // decided by NameProblem, so that a file with an unsuitable name can still be read and
        // given another one.
        Plan.Name = CheckedText(root.value(QStringLiteral("name")), QStringLiteral("/name"), EntryMaxLength, false);
        if (root.contains(QStringLiteral("client")))
            Versioned(root.value(QStringLiteral("client")), QStringLiteral("/client"), DataFolder::ClientFile,
                      QStringLiteral("CLIENT"), ClientVersion(), false);
        if (root.contains(QStringLiteral("categories")))
            Categories(root.value(QStringLiteral("categories")));
        if (root.contains(QStringLiteral("departments")))
            Records(root.value(QStringLiteral("departments")), QStringLiteral("/departments"),
                    DataFolder::DepartmentsFile, Department(), 3 * DepartmentFiles::NameMaxLength + 2);
        if (root.contains(QStringLiteral("subcontractors")))
            Records(root.value(QStringLiteral("subcontractors")), QStringLiteral("/subcontractors"),
                    DataFolder::SubcontractorsFile, Subcontractor(),
                    SubcontractorFiles::FieldMaxLength + SubcontractorFiles::ServiceMaxLengthEdit + 1);
        if (root.contains(QStringLiteral("toms")))
            Toms(root.value(QStringLiteral("toms")));
        if (root.contains(QStringLiteral("todo")))
            Todo(root.value(QStringLiteral("todo")));
        if (root.contains(QStringLiteral("activities"))) {
            const QJsonObject activities = CheckedObject(root.value(QStringLiteral("activities")),
                                                         QStringLiteral("/activities"));
            onlyKnown(activities, QStringLiteral("/activities"),
                      {QStringLiteral("controller"), QStringLiteral("processor")});
            if (activities.contains(QStringLiteral("controller")))
                Side(activities.value(QStringLiteral("controller")), QStringLiteral("/activities/controller"),
                     sideResp);
            if (activities.contains(QStringLiteral("processor")))
                Side(activities.value(QStringLiteral("processor")), QStringLiteral("/activities/processor"),
                     sideProcessor);
        }
    }

private:
    // "stamp" of a file object, as the file's section "FILE".
    void Stamp(const QJsonObject& object, const QString& place, TIniFile& file)
    {
        // Must run before the other sections are appended: Write looks for the stamp only in the
        // first section of client.ini. Without "stamp" no section is added. The table needs its
        // namespace here because this method has the same name.
        if (object.contains(QStringLiteral("stamp"))) {
            const QString at = Child(place, QStringLiteral("stamp"));
            file.Sections.append({FileSection, FromJson(ExchangeFields::Stamp(),
                                                        CheckedObject(object.value(QStringLiteral("stamp")), at), at)});
        }
    }

    // An object with "stamp" and "versions" ([{"version": n, ...}]); returns the version
    // numbers in the order given.
    QVector<int> Versioned(const QJsonValue& value, const QString& place, const QString& path, const QString& prefix,
                           const TTable& table, bool typed, TIniFile* out = nullptr)
    {
        // Shared by client.ini and the activity files. `typed` stands for an activity, whose
        // object also carries "@type" and "number"; Side checks those two, and they are admitted
        // here only so that onlyKnown does not refuse them.
        const QJsonObject object = CheckedObject(value, place);
        QStringList allowed{QStringLiteral("stamp"), QStringLiteral("versions")};
        if (typed)
            allowed << QStringLiteral("@type") << QStringLiteral("number");
        onlyKnown(object, place, allowed);
        TIniFile file{path, {}};
        Stamp(object, place, file);
        const QString versionsAt = Child(place, QStringLiteral("versions"));
        const QJsonArray versions = CheckedArray(object.value(QStringLiteral("versions")), versionsAt);
        QVector<int> numbers;
        for (int i = 0; i < versions.size(); ++i) {
            const QString at = Child(versionsAt, i);
            const QJsonObject version = CheckedObject(versions[i], at);
            if (typed)
                TypeOf(version, at);
            // The upper bound is the largest number of nine digits, which is also the longest that
            // the export recognises in a section name.
            const int number = CheckedInteger(version.value(QStringLiteral("version")),
                                              Child(at, QStringLiteral("version")), 1, 999999999);
            // Two versions of one number would lead to the same section, where the keys of the
            // second would be written over those of the first.
            if (numbers.contains(number))
                refuse(Child(at, QStringLiteral("version")),
                       QStringLiteral("Die Version %1 steht zweimal in der Datei.").arg(number));
            numbers << number;
            // Number 3 with the prefix "VERSION" becomes the section "VERSION3". The order of the
            // file is kept, so the versions need not be sorted.
            file.Sections.append({prefix + QString::number(number),
                                  FromJson(table, version, at, {QStringLiteral("version"), QStringLiteral("@type")})});
        }
        // With `out` the caller receives the file and adds it to the plan itself. Side needs this
        // to draw the risk picture's values from the same sections.
        if (out)
            *out = file;
        else
            Plan.Files.append(file);
        return numbers;
    }

    // The type may be left out, since the place in the document already says what the object is. A
    // different one is refused.
    void TypeOf(const QJsonObject& object, const QString& place)
    {
        if (object.contains(QStringLiteral("@type"))
            && object.value(QStringLiteral("@type")) != QStringLiteral("dpv:Process"))
            refuse(Child(place, QStringLiteral("@type")), QStringLiteral("Erwartet wird \"dpv:Process\"."));
    }

    void Categories(const QJsonValue& value)
    {
        const QString place = QStringLiteral("/categories");
        const QJsonObject object = CheckedObject(value, place);
        onlyKnown(object, place, {QStringLiteral("stamp"), QStringLiteral("lists"), QStringLiteral("backup")});
        TIniFile file{DataFolder::CategoriesFile, {}};
        Stamp(object, place, file);
        // The same pairs of key and section as in the export. A list that is not given leaves its
        // section out of the file.
        for (const auto& [name, section] :
             {std::pair{"lists", "CATEGORIES"}, std::pair{"backup", "CATEGORIES-BACKUP"}}) {
            const QString key = QString::fromLatin1(name);
            if (!object.contains(key))
                continue;
            const QString at = Child(place, key);
            file.Sections.append({QString::fromLatin1(section),
                                  FromJson(ExchangeFields::Categories(), CheckedObject(object.value(key), at), at)});
        }
        Plan.Files.append(file);
    }

    // Serves departments and subcontractors, whose sections are named by their entries and not by
    // numbers. The name therefore comes from the property "section", and `sectionMax` limits its
    // length.
    void Records(const QJsonValue& value, const QString& place, const QString& path, const TTable& table,
                 int sectionMax)
    {
        const QJsonObject object = CheckedObject(value, place);
        onlyKnown(object, place, {QStringLiteral("stamp"), QStringLiteral("records")});
        TIniFile file{path, {}};
        Stamp(object, place, file);
        const QString recordsAt = Child(place, QStringLiteral("records"));
        const QJsonArray records = CheckedArray(object.value(QStringLiteral("records")), recordsAt);
        // Starts with the stamp's section, so an entry called "file" or "FILE" is refused as a
        // duplicate. Otherwise its keys would land among those of the stamp.
        QSet<QString> seen{sameKeyCase(FileSection)};
        for (int i = 0; i < records.size(); ++i) {
            const QString at = Child(recordsAt, i);
            const QJsonObject record = CheckedObject(records[i], at);
            const QString sectionAt = Child(at, QStringLiteral("section"));
            const QString section = CheckedText(record.value(QStringLiteral("section")), sectionAt, sectionMax, false);
            if (section.isEmpty())
                refuse(sectionAt, QStringLiteral("Der Name des Eintrags fehlt."));
            // Section names are matched with A-Z case ignored: a second one would be invisible.
            if (seen.contains(sameKeyCase(section)))
                refuse(sectionAt, QStringLiteral("Der Eintrag \"%1\" steht zweimal in der Datei oder heißt wie der "
                                                 "Abschnitt \"FILE\".")
                                      .arg(section));
            seen.insert(sameKeyCase(section));
            file.Sections.append({section, FromJson(table, record, at, {QStringLiteral("section")})});
        }
        Plan.Files.append(file);
    }

    // Checks the attachments and keeps their encoded bytes in the plan, so that Write has no
    // conversion left that could fail.
    void Toms(const QJsonValue& value)
    {
        const QString place = QStringLiteral("/toms");
        const QJsonArray toms = CheckedArray(value, place);
        QSet<QString> seen;
        QTextCodec* codec = QTextCodec::codecForName("Windows-1252");
        for (int i = 0; i < toms.size(); ++i) {
            const QString at = Child(place, i);
            const QJsonObject tom = CheckedObject(toms[i], at);
            onlyKnown(tom, at, {QStringLiteral("kind"), QStringLiteral("title"), QStringLiteral("rtf")});
            const QString kindAt = Child(at, QStringLiteral("kind"));
            const QString kind = CheckedText(tom.value(QStringLiteral("kind")), kindAt, 2, false);
            if (kind != QLatin1String("VA") && kind != QLatin1String("AV"))
                refuse(kindAt, QStringLiteral("Erwartet wird \"VA\" oder \"AV\"."));
            const QString titleAt = Child(at, QStringLiteral("title"));
            const QString title = CheckedText(tom.value(QStringLiteral("title")), titleAt, TomFiles::TitleMaxLength,
                                              false);
            // The title becomes part of a file name. It must pass FilterTitle unchanged and is not
            // corrected, because two different titles could otherwise turn into one.
            if (title.isEmpty() || TomFiles::FilterTitle(title) != title) {
                refuse(titleAt,
                       QStringLiteral("Der Titel \"%1\" ist als Name einer Anlage nicht möglich: erlaubt sind "
                                      "Buchstaben, Ziffern, Leerzeichen und die Zeichen \"-\", \"(\" und \")\".")
                           .arg(title));
            }
            // The kind is part of the key, so "VA" and "AV" may each have an attachment of the
            // same title. Case is ignored because the title ends up in a file name, and Windows
            // does not tell such names apart by case.
            if (seen.contains(kind + title.toLower()))
                refuse(titleAt, QStringLiteral("Die Anlage \"%1\" steht zweimal in der Datei.").arg(title));
            seen.insert(kind + title.toLower());
            const QString rtfAt = Child(at, QStringLiteral("rtf"));
            const QJsonValue rtfValue = tom.value(QStringLiteral("rtf"));
            if (!rtfValue.isString())
                refuse(rtfAt, QStringLiteral("Erwartet wird der RTF-Text der Anlage."));
            const QString rtf = rtfValue.toString();
            // Counts characters. Each becomes one byte in Windows-1252, so once canEncode below
            // has passed, the limit holds for the file too.
            if (rtf.size() > MaxRtfBytes)
                refuse(rtfAt, QStringLiteral("Die Anlage ist größer als %1 MB.").arg(MaxRtfBytes >> 20));
            if (!rtf.startsWith(QLatin1String("{\\rtf")))
                refuse(rtfAt, QStringLiteral("Der Text ist kein RTF-Dokument (er beginnt nicht mit \"{\\rtf\")."));
            // Asked before encoding, because fromUnicode would replace a character it cannot
            // represent without reporting an error.
            if (!codec->canEncode(rtf))
                refuse(rtfAt, QStringLiteral("Der RTF-Text enthält Zeichen außerhalb von Windows-1252."));
            Plan.Toms.append(
                {DataFolder::TomFolder + QLatin1Char('/') + kind + QLatin1Char('_') + title + QStringLiteral(".rtf"),
                 codec->fromUnicode(rtf)});
        }
    }

    // The entries are a plain array, and the keys arise from the position: the first one gets "1".
    // They thus have no gaps, which matters because the export stops reading at the first missing
    // number.
    void Todo(const QJsonValue& value)
    {
        const QString place = QStringLiteral("/todo");
        const QJsonArray todo = CheckedArray(value, place);
        TSection section{QStringLiteral("todo"), {}};
        for (int i = 0; i < todo.size(); ++i)
            section.Values.append(
                {QString::number(i + 1), CheckedText(todo[i], Child(place, i), EntryMaxLength, false)});
        Plan.Files.append({DataFolder::ToDoFile, {section}});
    }

    // Plans the index and the activity files of one side. The two are not compared, so an activity
    // without an index entry is taken over, just as the export writes it.
    void Side(const QJsonValue& value, const QString& place, TActivitySide side)
    {
        const QJsonObject object = CheckedObject(value, place);
        onlyKnown(object, place, {QStringLiteral("index"), QStringLiteral("records")});
        // A common beginning for both kinds of file: with "index.ini" it gives "vaindex.ini", with
        // the number 12 "va12.ini", each in the folder of the activities.
        const QString prefix = DataFolder::ProcsFolder
                               + (side == sideResp ? QStringLiteral("/va") : QStringLiteral("/av"));
        if (object.contains(QStringLiteral("index"))) {
            const QString at = Child(place, QStringLiteral("index"));
            const QJsonObject index = CheckedObject(object.value(QStringLiteral("index")), at);
            onlyKnown(index, at, {QStringLiteral("stamp"), QStringLiteral("entries")});
            TIniFile file{prefix + QStringLiteral("index.ini"), {}};
            Stamp(index, at, file);
            const QString entriesAt = Child(at, QStringLiteral("entries"));
            const QJsonArray entries = CheckedArray(index.value(QStringLiteral("entries")), entriesAt);
            for (int i = 0; i < entries.size(); ++i) {
                const QString entryAt = Child(entriesAt, i);
                const QJsonObject entry = CheckedObject(entries[i], entryAt);
                // Readers walk the entries 1, 2, ... and stop at the first gap.
                CheckedInteger(entry.value(QStringLiteral("number")), Child(entryAt, QStringLiteral("number")), i + 1,
                               i + 1);
                // The name comes from the position, which the check above has just found equal to
                // the entry's number.
                file.Sections.append(
                    {QString::number(i + 1), FromJson(IndexEntry(side), entry, entryAt, {QStringLiteral("number")})});
            }
            Plan.Files.append(file);
        }
        const QString recordsAt = Child(place, QStringLiteral("records"));
        const QJsonArray records = CheckedArray(object.value(QStringLiteral("records")), recordsAt);
        QSet<int> numbers;
        for (int i = 0; i < records.size(); ++i) {
            PendingEvents::Process();
            const QString at = Child(recordsAt, i);
            const QJsonObject record = CheckedObject(records[i], at);
            TypeOf(record, at);
            const int number = CheckedInteger(record.value(QStringLiteral("number")),
                                              Child(at, QStringLiteral("number")), 1, 999999999);
            // Two records of one number would have the same path, and writing the second would
            // touch the file of the first.
            if (numbers.contains(number))
                refuse(Child(at, QStringLiteral("number")),
                       QStringLiteral("Die Tätigkeit Nr. %1 steht zweimal in der Datei.").arg(number));
            numbers.insert(number);
            TIniFile file;
            // Fills the local file and leaves the plan alone, since `out` is given. The path
            // carries the activity's number, while the numbers inside the object are those of its
            // versions.
            Versioned(record, at, prefix + QString::number(number) + QStringLiteral(".ini"), QStringLiteral("VERSION"),
                      ActivityVersion(side), true, &file);
            Plan.Files.append(file);
            // The conditional yields the counter itself, so the increment reaches the plan.
            // Deleted activities are counted like the others, which DoneMessage tells the user.
            ++(side == sideResp ? Plan.RespActivities : Plan.ProcessorActivities);
            // Only the controller's activities get a risk picture; for the processor's side none
            // is planned.
            if (side == sideResp)
                Plan.Pictures.append(Picture(number, file));
        }
    }

    // The picture shows the version that "FILE"/"version" names, as every reader takes it.
    static TPicture Picture(int number, const TIniFile& file)
    {
        TPicture picture;
        picture.Number = number;
        // Version 0 stands until the stamp names another. A text that is not a number also ends
        // there, because toInt then gives 0.
        QString current = ActivityFiles::VersionSection(0);
        for (const TSection& section : file.Sections) {
            if (section.Name != FileSection)
                continue;
            for (const auto& [key, text] : section.Values) {
                if (key == QLatin1String("version"))
                    current = ActivityFiles::VersionSection(text.toInt());
            }
        }
        // Takes the risk values from the current version alone. With "version" set to 3, the
        // values of versions 1 and 2 are passed over even if they differ. When no section has the
        // wanted name, severity and likelihood keep the values that TPicture starts with.
        for (const TSection& section : file.Sections) {
            if (section.Name != current)
                continue;
            for (const auto& [key, text] : section.Values) {
                for (int i = 0; i < RiskCriteria::Count; ++i) {
                    if (key == RiskCriteria::SeverityKey(i))
                        picture.Severity[std::size_t(i)] = text.toInt();
                    if (key == RiskCriteria::LikelihoodKey(i))
                        picture.Likelihood[std::size_t(i)] = text.toInt();
                }
            }
        }
        return picture;
    }
};

// Writes one planned file below `folder`. The parent folder is created first, since the path of an
// activity file contains a subfolder. Failures leave as exceptions, which Write uses to clean up.
void writeIni(const QString& folder, const TIniFile& plan, const TFileMode& mode)
{
    const QString path = folder + QLatin1Char('/') + plan.Path;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw EFileError(ClientStore::CreateFolderMessage(QDir::toNativeSeparators(QFileInfo(path).absolutePath())),
                         path);
    TConfigFile file(path, mode);
    // Switched off so that the many WriteString calls lead to a single write, made by Save at the
    // end.
    file.SetAutoSave(false);
    for (const TSection& section : plan.Sections) {
        for (const auto& [key, value] : section.Values)
            file.WriteString(section.Name, key, value);
    }
    file.Save();
}

} // namespace

// Adds the checks of the file itself to those of its contents. Faults found here name the file's
// path as their place, while faults in the contents name a path inside the JSON.
TPlan Read(const QString& fileName)
{
    const QString place = QDir::toNativeSeparators(fileName);
    QFile file(fileName);
    const QFileInfo info(fileName);
    if (!info.isFile())
        refuse(place, QStringLiteral("Die Datei gibt es nicht oder sie ist keine gewöhnliche Datei."));
    // Refuses by the reported size before the file is opened, so an oversized one costs no memory
    // and the message can state its size.
    if (info.size() > MaxFileBytes) {
        refuse(place, QStringLiteral("Die Datei ist mit %1 MB zu groß; eingelesen werden Dateien bis %2 MB.")
                          .arg(info.size() >> 20)
                          .arg(MaxFileBytes >> 20));
    }
    if (!file.open(QIODevice::ReadOnly))
        refuse(place, QStringLiteral("Die Datei kann nicht gelesen werden: ") + file.errorString());
    // Read no more than the limit, whatever the file has grown to since.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    // The one byte read beyond the limit shows up here: a result longer than the limit means that
    // the file has more than is allowed.
    if (bytes.size() > MaxFileBytes)
        refuse(place,
               QStringLiteral("Die Datei ist zu groß; eingelesen werden Dateien bis %1 MB.").arg(MaxFileBytes >> 20));
    try {
        return Check(bytes);
    } catch (const EExchangeError& e) {
        // An empty place means that the bytes as a whole are at fault, for instance because they
        // are not JSON. Check does not know the file, so its path is filled in here. Errors with a
        // place of their own pass through unchanged.
        if (!e.Place().isEmpty())
            throw;
        throw EExchangeError(place, e.Reason());
    }
}

// Works on bytes alone, without a file. Syntax errors are thrown with an empty place, which Read
// replaces by the file's path and RefusalMessage by "die Datei".
TPlan Check(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        throw EExchangeError(QString(),
                             parseReason(error.error)
                                 + QStringLiteral(" (Fehler bei Byte %1 von %2)").arg(error.offset).arg(bytes.size()));
    }
    // An array at the top level is valid JSON and passes the parser, so it has to be refused
    // separately.
    if (!document.isObject())
        throw EExchangeError(QString(), QStringLiteral("Die Datei enthält kein JSON-Objekt."));
    return Check(document.object());
}

// Uses a fresh checker for each call and returns the plan only when Root has come to its end, so a
// caller never sees a partial one.
TPlan Check(const QJsonObject& root)
{
    TChecker checker;
    checker.Root(root);
    return checker.Plan;
}

// Returns the message for a name that cannot be used, or an empty string for one that can.
QString NameProblem(const QString& dataFolder, const QString& name)
{
    // The first checks of the new-client dialog, with the rest of its form filled.
    const ClientValidation::TClientForm form{name, ClientValidation::TChoice::Yes, ClientValidation::TChoice::Yes,
                                             QStringLiteral("-"), QStringLiteral("-")};
    const ClientValidation::TCheckResult result = ClientValidation::CheckNewClient(dataFolder, form);
    if (result.Failed())
        return result.Message;
    // The dialog can limit what is typed, but a name from a file has not gone through that, so
    // each character is held against the same set here.
    const bool typeable = std::all_of(name.begin(), name.end(),
                                      [](QChar c) { return ClientValidation::NameChars.contains(c); });
    // CleanName has to leave the name as it is. A name that it would alter is refused and not
    // silently changed, so the user sees which name the client gets.
    if (!typeable || ClientValidation::CleanName(name) != name || name.size() > ClientValidation::NameMaxLength
        || !DataFolder::IsSafeName(name)) {
        return QStringLiteral(
                   "Der Name \"%1\" ist für einen Mandanten nicht möglich: erlaubt sind bis zu %2 Buchstaben, "
                   "Ziffern, Leerzeichen und die Zeichen \"&\", \"-\" und \".\", ohne Leerzeichen am Anfang "
                   "und Ende.")
            .arg(name)
            .arg(ClientValidation::NameMaxLength);
    }
    return QString();
}

// Nothing appears under the client's name until all files exist: they are written to the staging
// folder, which is moved as a whole at the end. The plan has to come from Check. The name is used
// as given, so NameProblem has to be asked beforehand.
void Write(const TPlan& plan, const QString& dataFolder, const QString& name, const TFileMode& mode,
           const QString& user)
{
    const QString target = DataFolder::ClientFolder(dataFolder, name);
    // Stands before the try because the handler needs the folder's path. If the creation itself
    // throws, the handler does not run.
    const QString staging = ExchangeStaging::Create(dataFolder);
    try {
        const QDateTime now = Clock::Now();
        bool clientFile = false;
        for (const TIniFile& file : plan.Files) {
            PendingEvents::Process();
            // A copy, because the stamp of client.ini is changed below and the plan must stay as
            // it was read.
            TIniFile written = file;
            // The client's history stays as it was; the import adds when and by whom.
            if (file.Path == DataFolder::ClientFile) {
                clientFile = true;
                // TChecker puts the stamp first when the file has one. A client.ini without it
                // gets an empty section at the front, so that the code below always finds the
                // stamp's values in the first place.
                if (written.Sections.isEmpty() || written.Sections.first().Name != FileSection)
                    written.Sections.prepend({FileSection, {}});
                auto& stamp = written.Sections.first().Values;
                // A client that had been imported once before brings these two keys along. They
                // are removed first, so that the appended ones are the only ones of their name.
                // All other values of the stamp keep their order.
                stamp.erase(std::remove_if(stamp.begin(), stamp.end(),
                                           [](const auto& v) {
                                               return v.first == QLatin1String("date_imported")
                                                      || v.first == QLatin1String("author_imported");
                                           }),
                            stamp.end());
                stamp.append({QStringLiteral("date_imported"), TConfigFile::DateToText(now)});
                stamp.append({QStringLiteral("author_imported"), user});
            }
            writeIni(staging, written, mode);
            if (AfterFileWritten)
                AfterFileWritten(file.Path);
        }
        // A document without a "client" part still gets a client.ini, holding only the time and
        // the user of the import.
        if (!clientFile) {
            writeIni(staging,
                     {DataFolder::ClientFile,
                      {{FileSection,
                        {{QStringLiteral("date_imported"), TConfigFile::DateToText(now)},
                         {QStringLiteral("author_imported"), user}}}}},
                     mode);
        }
        // The attachments are raw bytes and not ini files, so they bypass writeIni and are written
        // directly. Their folder is created with the first of them.
        for (const TRawFile& tom : plan.Toms) {
            const QString path = staging + QLatin1Char('/') + tom.Path;
            QDir().mkpath(QFileInfo(path).absolutePath());
            AtomicFile::Write(path, tom.Bytes, mode.Store.Guard);
            if (AfterFileWritten)
                AfterFileWritten(tom.Path);
        }
        // The exchange file holds no pictures, so they are drawn anew from the risk values that
        // the plan carries.
        for (const TPicture& picture : plan.Pictures) {
            PendingEvents::Process();
            // The staging folder is treated as a client of its own, so that the picture gets the
            // same relative path it will have after the move.
            const QString path = TClientFolder::AtPath(staging, mode.Encrypted, mode.Store).RiskPicture(picture.Number);
            QDir().mkpath(QFileInfo(path).absolutePath());
            QString error;
            // JpegFile reports a failure by its result and a text. It is turned into an exception
            // so that the handler below removes the staging folder.
            if (!JpegFile::Write(path, RiskMatrix::RenderRiskPicture(picture.Severity, picture.Likelihood),
                                 JpegFile::RiskPictureQuality, mode.Store.Guard, &error))
                throw EFileError(error, path);
        }
        // Has to remain the last step: whatever is written later would miss the staging folder,
        // and a failure before it leaves the target untouched.
        ExchangeStaging::MoveIntoPlace(staging, target);
    } catch (...) {
        // Also reached when the move fails. Whatever was thrown is passed on unchanged after the
        // folder has been removed, so the caller sees the original cause.
        QDir(staging).removeRecursively();
        throw;
    }
}

// Only the file name goes through arg. The place and the reason are appended, because they can
// contain text from the file in which a percent sign and a digit would be taken for a placeholder.
// It may promise that nothing was written, since such an error arises while the file is being
// checked.
QString RefusalMessage(const QString& fileName, const EExchangeError& error)
{
    return QStringLiteral("Die Datei \"%1\" kann nicht eingelesen werden.\r\r").arg(QDir::toNativeSeparators(fileName))
           + QStringLiteral("Erste fehlerhafte Stelle: ")
           + (error.Place().isEmpty() ? QStringLiteral("die Datei") : error.Place()) + QStringLiteral("\r")
           + error.Reason() + QStringLiteral("\r\rEs wurde nichts geschrieben.");
}

// Meant for failures of Write, which removes its staging folder before it passes the exception on.
QString WriteFailedMessage(const QString& reason)
{
    return QStringLiteral("Der Mandant konnte nicht angelegt werden; es wurde nichts geschrieben.\r\r") + reason;
}

// Uses the name the client was given, which may differ from the one in the plan. The two counts
// are those of the activity files and not of their versions.
QString DoneMessage(const QString& name, const TPlan& plan)
{
    return QStringLiteral(
               "Der Mandant \"%1\" wurde eingelesen: %2 Verarbeitungstätigkeiten als Verantwortlicher und %3 "
               "als Auftragsverarbeiter (gelöschte eingeschlossen).")
        .arg(name)
        .arg(plan.RespActivities)
        .arg(plan.ProcessorActivities);
}

} // namespace ClientImport
