/*
 * Saves one activity to disk and reads it back. SaveActivity() runs the stages in a fixed order:
 * SaveProcess() adds a version to the activity file and, for the responsible side, draws the risk
 * picture; UpdateIndex() then writes the activity's index entry; UpdateCategories() last passes
 * the lists on to the client's selection lists. A failure in the first two stages ends the save,
 * while one in the last does not undo its success. ReadProcess() goes the other way, taking the
 * current version number from the file and handing it to ReadVersion(). Data passes between the
 * stages as parameters and through the files, and exceptions while saving become return values.
 */
#include "activities/ActivityFiles.h"

#include "activities/JpegFile.h"
#include "activities/RiskMatrix.h"
#include "platform/Clock.h"
#include "platform/PendingEvents.h"
#include "storage/AtomicFile.h"
#include "storage/ClientFiles.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>

#include <exception>

namespace ActivityFiles {

namespace {

const QString FileSection = QString::fromLatin1(Stamps::Section);
const QString IdsKey = QStringLiteral("ids");
const QString Q = QStringLiteral("\"");
const QString CR = QStringLiteral("\r");

// The form of a list in the activity file. readList() takes it apart with the same two separators,
// so a change here must be made there too.
QString checkedData(const TCheckList& list)
{
    return GetListViewCheckedData(list, false, ActivityLists::EntrySeparator, ActivityLists::FlagSeparator);
}

// The form of a list in the index, with its own entry separator and an empty flag separator. It is
// not the form that readList() expects.
QString indexList(const TCheckList& list)
{
    return GetListViewCheckedData(list, true, ActivityLists::IndexSeparator, QString());
}

// Writes the record into section s. The side decides which keys are written, and ReadVersion()
// must match: a key written under a new name here would read back as missing. The process_id comes
// from the number parameter, not from the record's own ProcessId.
void writeVersion(TConfigFile& file, const QString& s, int number, const TActivityRecord& r, TActivitySide side,
                  const QDateTime& now, const QString& user)
{
    const bool resp = side == sideResp;
    file.WriteString(s, QStringLiteral("author"), user);
    file.WriteDate(s, QStringLiteral("created"), now);
    file.WriteInteger(s, QStringLiteral("process_id"), number);
    file.WriteString(s, QStringLiteral("process_name"), r.ProcessName);
    file.WriteDate(s, QStringLiteral("process_start"), r.ProcessStart);
    file.WriteDate(s, QStringLiteral("process_changed"), r.ProcessChanged);
    file.WriteString(s, QStringLiteral("responsible"), r.Responsible);
    // One key with two meanings: free text for the responsible side, the Computing list for a
    // processor. ReadVersion() makes the same distinction by side.
    file.WriteString(s, QStringLiteral("purpose"), resp ? r.Purpose : checkedData(r.Computing));
    if (resp) {
        file.WriteBool(s, QStringLiteral("profiling"), r.Profiling);
        file.WriteBool(s, QStringLiteral("scoring"), r.Scoring);
        file.WriteString(s, QStringLiteral("method"), r.Method);
        file.WriteString(s, QStringLiteral("processing_law"), checkedData(r.ProcessingLaw));
    }
    file.WriteString(s, QStringLiteral("victims"), checkedData(r.Victims));
    file.WriteString(s, QStringLiteral("cat_normal"), checkedData(r.CatNormal));
    file.WriteString(s, QStringLiteral("cat_special"), checkedData(r.CatSpecial));
    if (resp) {
        file.WriteString(s, QStringLiteral("reci_internal"), checkedData(r.ReciInternal));
        file.WriteString(s, QStringLiteral("reci_external"), checkedData(r.ReciExternal));
    }
    file.WriteBool(s, QStringLiteral("transfer"), r.Transfer);
    file.WriteString(s, QStringLiteral("transfer_desc"), r.TransferDesc);
    file.WriteString(s, QStringLiteral("transfer_reci"), r.TransferReci);
    file.WriteString(s, QStringLiteral("transfer_reason"), r.TransferReason);
    file.WriteString(s, QStringLiteral("transfer_law"), checkedData(r.TransferLaw));
    file.WriteBool(s, QStringLiteral("transfer_law_4911"), r.TransferLaw4911);
    file.WriteBool(s, QStringLiteral("transfer_law_4912"), r.TransferLaw4912);
    file.WriteString(s, QStringLiteral("transfer_waranties"), r.TransferWaranties);
    file.WriteString(s, QStringLiteral("del_deadline"), checkedData(r.DelDeadline));
    file.WriteString(s, QStringLiteral("software"), checkedData(r.Software));
    // The ratings belong to the responsible side and the subcontractors to the processor. Reading
    // a processor's version therefore gives the start values for the ratings.
    if (resp) {
        for (int i = 0; i < RiskCriteria::Count; ++i)
            file.WriteInteger(s, RiskCriteria::SeverityKey(i), r.RiskSev[std::size_t(i)]);
        for (int i = 0; i < RiskCriteria::Count; ++i)
            file.WriteInteger(s, RiskCriteria::LikelihoodKey(i), r.RiskProhab[std::size_t(i)]);
        file.WriteInteger(s, QStringLiteral("risk_total"), r.RiskTotal);
    } else {
        file.WriteString(s, QStringLiteral("subcontractors"), r.Subcontractors);
    }
    file.WriteString(s, QStringLiteral("toms"), checkedData(r.Toms));
}

// Draws the risk picture from the record's ratings and stores it. Each step that can fail returns
// its own message for the user, and the order matters: the target is checked before a folder is
// made, permissions are changed or a file is removed.
TSaveOutcome writePicture(const TClientFolder& client, int number, const TActivityRecord& record, TSaveKind kind)
{
    const QString picture = client.RiskPicture(number);
    const QString imgFolder = QFileInfo(picture).absolutePath();
    const QString procsFolder = QFileInfo(client.ProcsFolder()).absoluteFilePath();
    try {
        // Nothing is made, reset or removed through a link that leads out of the data folder.
        AtomicFile::ResolveTarget(picture, client.Store().Guard);
    } catch (const EWriteError& e) {
        return {false, PictureErrorMessage(QDir::toNativeSeparators(picture), QDir::toNativeSeparators(imgFolder),
                                           DriveOf(imgFolder), e.Reason())};
    }
    // mkpath() also succeeds when the folder is already there, so this fails only if it is missing
    // and cannot be made.
    if (!QDir().mkpath(imgFolder)) {
        return {false, FolderErrorMessage(QDir::toNativeSeparators(imgFolder), QDir::toNativeSeparators(procsFolder),
                                          DriveOf(imgFolder))};
    }
    if (QFileInfo::exists(picture)) {
        // A picture marked read-only could otherwise block its own replacement, so the owner's
        // read and write rights are added to those it has.
        QFile::setPermissions(picture, QFile::permissions(picture) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (kind == skEdited) {
            // Give a viewer that still holds the old picture the chance to let go of it.
            QFile::remove(picture);
            PendingEvents::Process();
            // A pause of 0 or less skips the sleep, but the pending events are still processed
            // twice. The sleep blocks this thread, so the events are handled before and after it.
            const int pause = client.Store().PictureReplacePauseMs;
            if (pause > 0)
                QThread::msleep(static_cast<unsigned long>(pause));
            PendingEvents::Process();
        }
    }
    QString error;
    const QImage image = RiskMatrix::RenderRiskPicture(record.RiskSev, record.RiskProhab);
    if (!JpegFile::Write(picture, image, JpegFile::RiskPictureQuality, client.Store().Guard, &error)) {
        return {false, PictureErrorMessage(QDir::toNativeSeparators(picture), QDir::toNativeSeparators(imgFolder),
                                           DriveOf(imgFolder), error)};
    }
    return {true, QString()};
}

// Ties a key of the client's selection lists to the record's member that feeds it. The pointer to
// member lets UpdateCategories() treat the lists of both sides in one loop.
struct TCategoryKey {
    const char* key;
    TCheckList TActivityRecord::*list;
    bool initialWhenAbsent; // back up the client's initial list when the key is missing
};

// The keys differ from those in the activity file: Victims is stored there as victims, but here as
// victim_people or victim_people_av. The tables are static, so the returned reference stays valid.
// Toms is in neither table, so a save does not pass it on to the selection lists.
const QVector<TCategoryKey>& categoryKeys(TActivitySide side)
{
    static const QVector<TCategoryKey> resp = {
        {"processing_law", &TActivityRecord::ProcessingLaw, false},
        {"victim_people", &TActivityRecord::Victims, false},
        {"personal_data", &TActivityRecord::CatNormal, false},
        {"special_personal_data", &TActivityRecord::CatSpecial, false},
        {"internal_recipients", &TActivityRecord::ReciInternal, false},
        {"external_recipients", &TActivityRecord::ReciExternal, false},
        {"basis_of_computing", &TActivityRecord::TransferLaw, false},
        {"deadline", &TActivityRecord::DelDeadline, false},
        {"software", &TActivityRecord::Software, false},
    };
    // Here computing is the one key that asks for the initial list when it is absent.
    static const QVector<TCategoryKey> processor = {
        {"computing", &TActivityRecord::Computing, true},
        {"victim_people_av", &TActivityRecord::Victims, false},
        {"personal_data_av", &TActivityRecord::CatNormal, false},
        {"special_personal_data_av", &TActivityRecord::CatSpecial, false},
        {"basis_of_computing_av", &TActivityRecord::TransferLaw, false},
        {"deadline_av", &TActivityRecord::DelDeadline, false},
        {"software_av", &TActivityRecord::Software, false},
    };
    return side == sideResp ? resp : processor;
}

TCheckList readList(const TConfigFile& file, const QString& section, const QString& key, int flagCount)
{
    TCheckList list;
    // The flag count is set before loading, because LoadCheckedData() receives the list with it.
    list.FlagCount = flagCount;
    LoadCheckedData(file.ReadString(section, key, QString()), list, ActivityLists::EntrySeparator,
                    ActivityLists::FlagSeparator);
    return list;
}

} // namespace

// ---- sections ----

QString VersionSection(int version)
{
    return QStringLiteral("VERSION%1").arg(version);
}

// ---- index ----

QVector<int> IndexEntryNumbers(const TConfigFile& index)
{
    // Counts up from 1 and stops at the first missing section: with sections 1, 2 and 4 the result
    // is 1 and 2. Entries of any state are included.
    QVector<int> numbers;
    for (int n = 1; index.SectionExists(QString::number(n)); ++n)
        numbers.append(n);
    return numbers;
}

// Stricter than CountsAsActive(): an entry without a state key reads as an empty string here,
// whereas there it takes StateActive as its default and counts.
bool IsListedEntry(const TConfigFile& index, int number)
{
    return index.ReadString(QString::number(number), QStringLiteral("state"), QString()) == StateActive;
}

bool CountsAsActive(const TConfigFile& index, int number)
{
    return index.ReadString(QString::number(number), QStringLiteral("state"), StateActive) == StateActive;
}

// An ids value of 7 gives 8, and an index without the key gives 1. Nothing is reserved: ids is
// raised when UpdateIndex() saves a new activity, so two calls before that return the same number.
int NextActivityNumber(const TClientFolder& client, TActivitySide side)
{
    const TConfigFile index = TConfigFile::ForReading(client.IndexFile(side), client.FileMode());
    return index.ReadInteger(FileSection, IdsKey, 0) + 1;
}

// A new activity starts at 0 with limit 1, so one listed entry of that name is enough. A renamed
// one starts at 1 with limit 2, so again one match decides. An edit that keeps its name starts at
// 0 with limit 2 and can reach only 1, so the answer is false. Names are compared exactly,
// including case.
bool IsNameTaken(const TClientFolder& client, TActivitySide side, const QString& name, TSaveKind kind,
                 const QString& originalName)
{
    const TConfigFile index = TConfigFile::ForReading(client.IndexFile(side), client.FileMode());
    // An edited activity that keeps its name may share it; a renamed one may not take another's.
    int count = (kind == skEdited && name != originalName) ? 1 : 0;
    const int limit = kind == skNew ? 1 : 2;
    // The walk ends at the first gap in the numbering, as in IndexEntryNumbers(). Pending events
    // are processed at each step because the index may be long.
    for (int n = 1;; ++n) {
        PendingEvents::Process();
        const QString section = QString::number(n);
        if (!index.SectionExists(section))
            break;
        if (index.ReadString(section, QStringLiteral("process"), QString()) == name && IsListedEntry(index, n)) {
            ++count;
            // One match settles each of the cases above, so the rest of the index need not be
            // searched.
            break;
        }
    }
    return count >= limit;
}

// ---- messages ----

QString FolderErrorMessage(const QString& imgFolder, const QString& procsFolder, const QString& drive)
{
    return QStringLiteral("Order ") + Q + imgFolder + Q + QStringLiteral(" kann nicht erstellt werden!") + CR + CR
           + QStringLiteral("Stellen Sie sicher, dass das Laufwerk ") + Q + drive + Q
           + QStringLiteral(" verfügbar ist, Sie die Rechte haben in den Ordner ") + Q + procsFolder + Q
           + QStringLiteral(" zu schreiben und auf dem Laufwerk ") + Q + drive + Q
           + QStringLiteral(" mindestens 1 MB Speicher frei ist. Versuchen Sie es dann erneut oder legen Sie den "
                            "Ordner manuell an.");
}

QString PictureErrorMessage(const QString& picture, const QString& imgFolder, const QString& drive,
                            const QString& error)
{
    return QStringLiteral("Risikomatrix ") + Q + picture + Q + QStringLiteral(" kann nicht erstellt werden!") + CR + CR
           + QStringLiteral("Stellen Sie sicher, dass die Datei nicht von einem anderen Programm verwendet wird, das "
                            "Laufwerk ")
           + Q + drive + Q + QStringLiteral(" verfügbar ist, Sie die Rechte haben in den Ordner ") + Q + imgFolder + Q
           + QStringLiteral(" zu schreiben und auf dem Laufwerk ") + Q + drive + Q
           + QStringLiteral(" mindestens 1 MB Speicher frei ist. Versuchen Sie es dann erneut!") + CR + CR
           + QStringLiteral("Fehler:") + CR + error;
}

// Finds the drive to name in an error message, even when the folder could not be made.
// QStorageInfo needs an existing path, so a missing folder is replaced by its parent. QDir::cdUp()
// moves only to a parent that exists; if no valid storage is found, the root path stands in.
QString DriveOf(const QString& path)
{
    QDir dir(QFileInfo(path).absoluteFilePath());
    while (!dir.exists() && !dir.isRoot()) {
        if (!dir.cdUp())
            break;
    }
    const QStorageInfo storage(dir.absolutePath());
    return QDir::toNativeSeparators(storage.isValid() ? storage.rootPath() : QDir::rootPath());
}

// ---- saving ----

TSaveOutcome SaveProcess(const TClientFolder& client, TActivitySide side, int number, const TActivityRecord& record,
                         TSaveKind kind)
{
    try {
        // Time and author are read once, before the file is opened, and go into the new version as
        // created and author.
        const QDateTime now = Clock::Now();
        const QString user = client.Store().Author();
        {
            // The block ends the life of the TConfigFile before the picture is drawn.
            TConfigFile file(client.ActivityFile(side, number), client.FileMode());
            // StampChange() returns the version number, which names the section that takes the
            // record: 3 gives VERSION3.
            const int version = Stamps::StampChange(file, 0, true);
            writeVersion(file, VersionSection(version), number, record, side, now, user);
        }
        // A processor activity has no risk rating and so no picture.
        if (side != sideResp)
            return {true, QString()};
        // If the picture fails, the whole save counts as failed although the activity file has
        // been dealt with by then. SaveActivity() then leaves the index as it is.
        return writePicture(client, number, record, kind);
    } catch (const EVelloxError& error) {
        return {false, error.Message()}; // names the file and the reason, a full disk for instance
    } catch (const std::exception&) {
        return {false, QString()};
    }
}

// Writes the activity's index entry and builds the same entry in memory, so that the caller need
// not read the index again. Both pointers may be null. The entry is handed over only on success,
// and a message is set only for an EVelloxError; other exceptions just return false. For a
// processor, SubcontractorNames must be filled by the caller, as ReadVersion() does not set it.
bool UpdateIndex(const TClientFolder& client, TActivitySide side, int number, const TActivityRecord& record,
                 TSaveKind kind, QString* message, ActivityIndex::TActivityEntry* written)
{
    using TEntry = ActivityIndex::TActivityEntry;
    TEntry entry;
    // Writes a value to the file, copies it to the entry's field and marks the key as present, so
    // that the three cannot drift apart. A null field skips the copy, which the two dates need
    // because they are stored as TStoredDate. The key is the bit's position in Present: key 3 sets
    // the value 8.
    const auto put = [&entry](TConfigFile& index, const QString& section, TEntry::TKey key, QString TEntry::*field,
                              const QString& value) {
        index.WriteString(section, TEntry::KeyNames().at(key), value);
        if (field)
            entry.*field = value;
        entry.Present |= quint32(1) << key;
    };
    try {
        const QDateTime now = Clock::Now();
        TConfigFile index(client.IndexFile(side), client.FileMode());
        Stamps::StampChange(index, 0, true);
        // Never down: a save of a lower number that ran at the same time may come second.
        if (kind == skNew)
            index.WriteInteger(FileSection, IdsKey, qMax(number, index.ReadInteger(FileSection, IdsKey, 0)));

        const QString s = QString::number(number);
        // The existing text is reused without being parsed and formatted again. An edit of an
        // entry that has no creation time gets the present one, like a new activity.
        const QString createdKey = QStringLiteral("date_created");
        // An edit keeps the entry's creation time exactly as stored.
        const QString created = (kind == skEdited && index.KeyExists(s, createdKey))
                                    ? index.ReadString(s, createdKey, QString())
                                    : TConfigFile::DateToText(now);
        const bool resp = side == sideResp;
        // Key by key in the order of the index; the entry takes what the file now holds.
        entry.Number = number;
        put(index, s, TEntry::keyState, &TEntry::State, StateActive);
        put(index, s, TEntry::keyCreated, nullptr, created);
        // On an edit this text comes from the file, so it goes through Escape() first; the text
        // for Edited has just been made by DateToText().
        entry.Created = ActivityIndex::TStoredDate(TConfigFile::Escape(created));
        put(index, s, TEntry::keyEdited, nullptr, TConfigFile::DateToText(now));
        entry.Edited = ActivityIndex::TStoredDate(TConfigFile::DateToText(now));
        put(index, s, TEntry::keyId, &TEntry::Id, QString::number(number));
        put(index, s, TEntry::keyProcess, &TEntry::Process, record.ProcessName);
        // The responsible side writes an empty agent instead of leaving the key out, so the key is
        // still marked as present.
        put(index, s, TEntry::keyAgent, &TEntry::Agent, resp ? QString() : record.Responsible);
        put(index, s, TEntry::keyPurpose, &TEntry::Purpose, resp ? record.Purpose : indexList(record.Computing));
        put(index, s, TEntry::keyVictims, &TEntry::Victims, indexList(record.Victims));
        // The index has one column for both kinds of data categories, so the normal and special
        // ones are joined, normal first.
        put(index, s, TEntry::keyCat, &TEntry::Cat,
            ConcatStrings({indexList(record.CatNormal), indexList(record.CatSpecial)}, ActivityLists::IndexSeparator));
        put(index, s, TEntry::keyReci, &TEntry::Reci,
            resp ? ConcatStrings({indexList(record.ReciInternal), indexList(record.ReciExternal)},
                                 ActivityLists::IndexSeparator)
                 : record.SubcontractorNames);
        put(index, s, TEntry::keyTransfer, &TEntry::Transfer, record.TransferDesc);
        put(index, s, TEntry::keyDel, &TEntry::Del, indexList(record.DelDeadline));
        // A processor's entry gets no risk key, and its bit in Present stays unset.
        if (resp)
            put(index, s, TEntry::keyRisk, &TEntry::RiskTotal, QString::number(record.RiskTotal));
        put(index, s, TEntry::keyTom, &TEntry::Tom, indexList(record.Toms));
    } catch (const EVelloxError& error) {
        if (message)
            *message = error.Message();
        return false;
    } catch (const std::exception&) {
        return false;
    }
    if (written)
        *written = entry;
    return true;
}

// Collects the captions of each list of the side and hands them to ReplaceCategories() in a single
// call. A failure is reported as false without a message.
bool UpdateCategories(const TClientFolder& client, TActivitySide side, const TActivityRecord& record)
{
    try {
        QList<QPair<QString, QString>> lists;
        QStringList initialWhenAbsent;
        for (const TCategoryKey& entry : categoryKeys(side)) {
            const QString key = QString::fromLatin1(entry.key);
            lists.append({key, GetListViewCaptionData(record.*entry.list, ActivityLists::EntrySeparator)});
            if (entry.initialWhenAbsent)
                initialWhenAbsent << key;
        }
        ClientFiles::ReplaceCategories(client, lists, initialWhenAbsent);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

TActivitySaveResult SaveActivity(const TClientFolder& client, TActivitySide side, TSaveKind kind, int number,
                                 const TActivityRecord& record)
{
    // Saved starts out unset and becomes true only after the activity file, the picture if there
    // is one, and the index have been written.
    TActivitySaveResult result;
    const TSaveOutcome saved = SaveProcess(client, side, number, record, kind);
    if (!saved.Ok) {
        result.Message = saved.Message;
        return result;
    }
    if (!UpdateIndex(client, side, number, record, kind, &result.Message, &result.Entry))
        return result;
    result.Saved = true;
    // The result is ignored on purpose: the activity and its index entry are already stored, so a
    // failure in the selection lists must not report the save as failed.
    UpdateCategories(client, side, record);
    return result;
}

// ---- reading ----

TActivityRecord ReadProcess(const TClientFolder& client, TActivitySide side, int number, int* version)
{
    const TConfigFile file = TConfigFile::ForReading(client.ActivityFile(side, number), client.FileMode());
    // A file without a version key gives 0, and ReadVersion() then looks in VERSION0. The caller
    // can get the number through the pointer, which may be null.
    const int v = file.ReadInteger(FileSection, QStringLiteral("version"), 0);
    if (version)
        *version = v;
    return ReadVersion(file, side, v);
}

// Reads any version by its number, not just the current one. Missing keys give empty texts and
// lists, false flags and the start value for the ratings, so a section that does not exist still
// yields a record. The side must be the one the file was written for, because it decides how
// purpose is read.
TActivityRecord ReadVersion(const TConfigFile& file, TActivitySide side, int version)
{
    const QString s = VersionSection(version);
    const auto text = [&](const char* key) { return file.ReadString(s, QString::fromLatin1(key), QString()); };
    const auto flag = [&](const char* key) { return file.ReadBool(s, QString::fromLatin1(key), false); };
    const auto list = [&](const char* key, int flags = 0) {
        return readList(file, s, QString::fromLatin1(key), flags);
    };

    TActivityRecord r;
    // toInt() gives 0 when the text is missing or is not a number.
    r.ProcessId = text("process_id").toInt();
    r.ProcessName = text("process_name");
    // An empty date is what an unset date was written as: read it as missing.
    const auto date = [&](const char* key) {
        const QString stored = text(key);
        return stored.isEmpty() ? QDateTime() : TConfigFile::TextToDate(stored);
    };
    r.ProcessStart = date("process_start");
    r.ProcessChanged = date("process_changed");
    r.Responsible = text("responsible");
    if (side == sideResp)
        r.Purpose = text("purpose");
    else
        r.Computing = list("purpose");
    r.Profiling = flag("profiling");
    r.Scoring = flag("scoring");
    r.Method = text("method");
    r.ProcessingLaw = list("processing_law");
    r.Victims = list("victims");
    r.CatNormal = list("cat_normal");
    r.CatSpecial = list("cat_special");
    // Recipients and software carry flags with each entry, so their flag counts are passed along;
    // the other lists use the default of 0.
    r.ReciInternal = list("reci_internal", ActivityLists::RecipientFlags);
    r.ReciExternal = list("reci_external", ActivityLists::RecipientFlags);
    r.Transfer = flag("transfer");
    r.TransferDesc = text("transfer_desc");
    r.TransferReci = text("transfer_reci");
    r.TransferReason = text("transfer_reason");
    r.TransferLaw = list("transfer_law");
    r.TransferLaw4911 = flag("transfer_law_4911");
    r.TransferLaw4912 = flag("transfer_law_4912");
    r.TransferWaranties = text("transfer_waranties");
    r.DelDeadline = list("del_deadline");
    r.Software = list("software", ActivityLists::SoftwareFlags);
    r.Subcontractors = text("subcontractors");
    for (int i = 0; i < RiskCriteria::Count; ++i) {
        r.RiskSev[std::size_t(i)] = file.ReadInteger(s, RiskCriteria::SeverityKey(i), RiskCriteria::StartValue);
        r.RiskProhab[std::size_t(i)] = file.ReadInteger(s, RiskCriteria::LikelihoodKey(i), RiskCriteria::StartValue);
    }
    // The stored number is turned back into a risk level by RiskFromOrdinal(); a missing key is
    // read as rskNone.
    r.RiskTotal = RiskFromOrdinal(file.ReadInteger(s, QStringLiteral("risk_total"), rskNone));
    r.Toms = list("toms");
    return r;
}

} // namespace ActivityFiles
