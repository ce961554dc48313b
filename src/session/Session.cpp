/*
 * Holds the open client and is the way through which its data is changed. A save checks that the
 * client may be written, writes the files, brings the activity lists up to date and only then
 * sends its signal, so receivers find the new state. The lock tells who may write, while the read
 * record tells whether a file changed since it was read. After a conflict the client is read again
 * or, for an index, the save is repeated. The data folder has to be set before a client is.
 */
#include "session/Session.h"

#include "activities/ActivityIndex.h"
#include "clients/ClientStore.h"
#include "commondata/TomFiles.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "session/ActivityList.h"
#include "session/ActivityTableModel.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "team/FileChecks.h"

#include <QFileInfo>

namespace {
// How many times a save of an index is run again when another program wrote the index between
// its reading and its writing (two users saving at the same moment without locks).
constexpr int IndexMergeAttempts = 5;
} // namespace

// The enums are registered so that signals carrying them can also be queued or recorded. The read
// record is put into the store here and again in SetStore, because the file code reports to it
// through the store. Each list is created before the model that connects to it.
TSession::TSession(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<TActivitySide>("TActivitySide");
    qRegisterMetaType<TSaveKind>("TSaveKind");
    qRegisterMetaType<TTomKind>("TTomKind");
    FStore.OverwritePauseMs = TStoreContext::ProgramOverwritePauseMs;
    FStore.PictureReplacePauseMs = TStoreContext::ProgramPictureReplacePauseMs;
    FLock = new Team::TClientLock(this);
    FRecord = std::make_shared<Team::TReadRecord>(FStore.Key);
    FStore.Checks = FRecord;
    connect(FLock, &Team::TClientLock::Changed, this, &TSession::lockChanged);
    for (const TActivitySide side : {sideResp, sideProcessor}) {
        FActivities[side] = new TActivityList(side, this);
        FModels[side] = new TActivityTableModel(*FActivities[side], this);
    }
}

void TSession::resetActivities()
{
    for (TActivityList* list : FActivities) {
        // A list without entries is left alone, which spares its views a needless reset. Deleted
        // entries count as well, so a model that shows only its emptied row is still reset.
        if (!list->Entries().isEmpty())
            list->Reset(ActivityIndex::TIndex());
    }
}

// Closes the client without sending clientChanged; a SetClient for the new folder has to follow
// before CurrentClient gives one again.
void TSession::SetDataFolder(const QString& folder)
{
    FDataFolder = folder;
    FClient.reset();
    FLock->Release();
    FRecord->Clear();
    resetActivities();
    // No write may leave the data folder through a link.
    const std::shared_ptr<IWriteFaults> faults = FStore.Guard.Faults;
    // The new guard replaces the old one as a whole, so the faults object is carried over by hand.
    FStore.Guard = TWriteGuard::Inside(folder);
    FStore.Guard.Faults = faults;
}

void TSession::SetScrambleKey(const TScrambleKey& key)
{
    FStore.Key = key;
    FRecord->SetScrambleKey(key);
    refreshClient();
}

// Takes over the given store except for three things that belong to the session: the guarded
// folder, the read record and the login name.
void TSession::SetStore(const TStoreContext& store)
{
    const QString guarded = FStore.Guard.Folder;
    FStore = store;
    FStore.Guard.Folder = guarded;
    // What was read stays known whatever store a tool or test puts in.
    FStore.Checks = FRecord;
    FStore.LoginName = FSettings.UserName;
    refreshClient();
}

// The client folder is built from the store and the scrambling flag, so a setter that changes
// either while a client is open has to call this. Folder and name stay, and nothing is read again.
void TSession::refreshClient()
{
    if (FClient)
        FClient = TClientFolder(FStore, FClient->DataFolder(), FClient->Name(), FSettings.EncryptFiles);
}

// The user name is not among the stored settings, so the one in `settings` is ignored and the
// session keeps its own; SetUserName changes it.
void TSession::SetSettings(const TCommonSettings& settings)
{
    const QString user = FSettings.UserName;
    FSettings = settings;
    FSettings.UserName = user;
    // The client's files follow the scrambling setting from the next write on.
    refreshClient();
    emit settingsChanged();
}

// Works on a copy of the store, so the session's guard stays on the present folder. The session's
// settings do not change either: the caller gets the saved ones back and hands them to
// SetSettings.
TCommonSettings TSession::SaveSettings(const QString& dataFolder, const TCommonSettings& settings) const
{
    // A folder just chosen is guarded as the data folder it is about to become.
    TStoreContext store = FStore;
    store.Guard.Folder = TWriteGuard::Inside(dataFolder).Folder;
    CommonSettings::Save(dataFolder, settings, store);
    TCommonSettings saved = settings;
    // The helper program may have come or gone since the start.
    CommonSettings::LookForHtmlpress(saved);
    return saved;
}

void TSession::SetUserName(const QString& name)
{
    FSettings.UserName = name;
    FStore.LoginName = name;
    refreshClient();
}

// An empty name closes the client. Otherwise the order matters: the client is set, the lock is
// tried, and then the lists are read. If reading fails, the client stays set with empty lists, and
// both signals still go out before the exception, so that no view keeps rows of the client before.
void TSession::SetClient(const QString& name)
{
    if (name.isEmpty()) {
        FClient.reset();
        FLock->Release();
        FRecord->Clear();
        resetActivities();
        emit clientChanged();
        emit lockChanged();
        return;
    }
    const TClientFolder client(FStore, FDataFolder, name, FSettings.EncryptFiles);
    // Setting the same client again keeps the record, so files that open editors have read are
    // still checked when they are saved.
    if (!FClient || FClient->Path() != client.Path())
        FRecord->Clear();
    FClient = client;
    // Before anything is read: whoever works in the client now.
    FLock->Acquire(FClient->Path(), FStore.Author(), FStore.Guard);
    try {
        readLists();
    } catch (...) {
        resetActivities();
        emit clientChanged();
        emit lockChanged();
        throw;
    }
    emit clientChanged();
    emit lockChanged();
}

// Needs an open client. If either index cannot be read, the exception leaves before the first
// Reset and both lists stay as they were.
void TSession::readLists()
{
    for (const TActivitySide side : {sideResp, sideProcessor}) {
        // Stamped before they are read: a change in between shows at the next save.
        FRecord->Forget(FClient->IndexFile(side));
        FRecord->Note(FClient->IndexFile(side), Team::TReadUse::Watch);
    }
    // Both read before either list changes: a list never shows half a client.
    ActivityIndex::TIndex resp = ActivityIndex::Read(*FClient, sideResp);
    ActivityIndex::TIndex processor = ActivityIndex::Read(*FClient, sideProcessor);
    FActivities[sideResp]->Reset(std::move(resp));
    FActivities[sideProcessor]->Reset(std::move(processor));
}

void TSession::ReloadClient()
{
    if (!FClient)
        return;
    readLists();
    emit clientReloaded();
}

// ---- several users ----

void TSession::SetTeamSettings(const Team::TTeamSettings& settings)
{
    FLock->SetSettings(settings);
}

// False without a client, so RequireWritable lets that case pass and CurrentClient raises the
// error for it.
bool TSession::IsReadOnly() const
{
    return FClient.has_value() && !FLock->Writable();
}

// A client that another user is working in (lsOther) cannot be taken over; only a released or
// stale lock can.
bool TSession::CanTakeOver() const
{
    return FClient.has_value()
           && (FLock->State() == Team::TClientLock::lsReleased || FLock->State() == Team::TClientLock::lsStale);
}

QString TSession::ReadOnlyText() const
{
    if (!FClient)
        return QString();
    switch (FLock->State()) {
    case Team::TClientLock::lsOther:
        return Team::ReadOnlyText(FLock->Holder());
    case Team::TClientLock::lsReleased:
        return Team::ReleasedText(FLock->Holder());
    case Team::TClientLock::lsStale:
        return Team::StaleText(FLock->Holder());
    default:
        return QString();
    }
}

QString TSession::LockNote() const
{
    return FClient && FLock->TakenOver() ? Team::TakenOverNote(*FLock->TakenOver()) : QString();
}

// Returns true only when the lock was won and the lists were read again, since the former holder
// may have saved in the meantime. lockChanged goes out even if the lock was not won, because the
// holder may be a different one now.
bool TSession::TakeOverClient()
{
    if (!FClient)
        return false;
    if (!QFileInfo(FClient->Path()).isDir()) {
        // The client is gone (deleted or renamed by the other): the data folder as it is now.
        emit reloadRequested();
        return false;
    }
    FLock->Acquire(FClient->Path(), FStore.Author(), FStore.Guard);
    emit lockChanged();
    if (!FLock->Writable())
        return false;
    ReloadClient();
    return true;
}

// For files an editor has open: a change by others makes the save fail. The index files are noted
// with Watch instead, and their changes are asked for after a save with TakeWatchedChange.
void TSession::NoteRead(const QString& path)
{
    FRecord->Note(path, Team::TReadUse::Refuse);
}

void TSession::ForgetRead(const QString& path)
{
    FRecord->Forget(path);
}

void TSession::RequireWritable() const
{
    if (IsReadOnly())
        throw EVelloxError(ReadOnlyText());
}

// Runs a save that must not be repeated on its own, because its editor shows old data. On a
// conflict the client is read again and the same exception goes on to the caller. The conflict is
// taken from the record first, so that a later SaveActivity does not meet it as its own.
template <typename TSave>
auto TSession::checked(TSave&& save) -> decltype(save())
{
    try {
        return save();
    } catch (const Team::EFileChanged&) {
        FRecord->TakeConflict();
        ReloadClient();
        throw;
    }
}

// Repeats a save of the index when the index itself changed in between; a conflict over another
// file goes straight to the caller. `save` must therefore read the index anew on each run. The
// limit of 5 counts the first run: after four conflicts it is tried once more, and the fifth
// conflict is thrown.
template <typename TSave>
auto TSession::mergingIndex(TActivitySide side, TSave&& save) -> decltype(save())
{
    // Both sides are compared as absolute paths, because the same file can be spelled in different
    // ways.
    const QString index = QFileInfo(CurrentClient().IndexFile(side)).absoluteFilePath();
    for (int attempt = 1;; ++attempt) {
        try {
            return save();
        } catch (const Team::EFileChanged& e) {
            if (attempt >= IndexMergeAttempts || QFileInfo(e.FileName()).absoluteFilePath() != index)
                throw;
            FRecord->TakeConflict();
        }
    }
}

// Later use of the reference needs the client to stay open, as it leads into FClient.
const TClientFolder& TSession::CurrentClient() const
{
    if (!FClient)
        throw EVelloxError(QStringLiteral("Kein Mandant angelegt"));
    return *FClient;
}

void TSession::RequestReload()
{
    emit reloadRequested();
}

void TSession::SetActivityEditor(TActivitySide side, TActivityEditor editor)
{
    FEditors[side] = std::move(editor);
}

// False when no editor was set for the side.
bool TSession::EditActivity(TActivitySide side, int number)
{
    return FEditors[side] ? FEditors[side](number) : false;
}

ActivityNumbers::TReservation TSession::ReserveActivityNumber(TActivitySide side)
{
    RequireWritable();
    return ActivityNumbers::Reserve(CurrentClient(), side, FLock->Settings().StaleMs);
}

// Does not ask for write access, so a reserved number can be given back even after the client
// became read-only.
bool TSession::ReleaseActivityNumber(TActivitySide side, const ActivityNumbers::TReservation& reservation)
{
    return ActivityNumbers::Release(CurrentClient(), side, reservation);
}

// Unlike the other saves, this one reports a read-only client in the result's message instead of
// throwing. A failed save sends no activitySaved; if a conflict caused it, the lists are read
// again first.
ActivityFiles::TActivitySaveResult TSession::SaveActivity(TActivitySide side, TSaveKind kind, int number,
                                                          const TActivityRecord& record)
{
    ActivityFiles::TActivitySaveResult result;
    if (IsReadOnly()) {
        result.Message = ReadOnlyText();
        return result;
    }
    const TClientFolder& client = CurrentClient();
    // Nobody holds the client: saves of others that run at once go one after the other.
    std::optional<Team::TWriteMutex> oneAtATime;
    // Under the session's own lock others cannot write, so no mutex is needed. Otherwise it is
    // held until the function returns, which covers the repeats and the reading of the lists.
    if (FLock->State() != Team::TClientLock::lsOwn)
        oneAtATime.emplace(client.Path());
    result = ActivityFiles::SaveActivity(client, side, kind, number, record);
    QString conflict = FRecord->TakeConflict();
    const QString index = QFileInfo(client.IndexFile(side)).absoluteFilePath();
    // The activity file is written; another user's save changed the index meanwhile: the entry
    // goes into the index as it is now.
    for (int attempt = 1; !result.Saved && attempt < IndexMergeAttempts && !conflict.isEmpty()
                          && QFileInfo(conflict).absoluteFilePath() == index;
         ++attempt) {
        result.Message.clear();
        // Only the index step is repeated, up to four times after the first try. Each run records
        // its own conflict, which decides whether the loop goes on: one over another file, or
        // none, ends it.
        result.Saved = ActivityFiles::UpdateIndex(client, side, number, record, kind, &result.Message, &result.Entry);
        conflict = FRecord->TakeConflict();
        if (result.Saved)
            ActivityFiles::UpdateCategories(client, side, record);
    }
    if (!result.Saved) {
        // An editor's file changed behind its back: nothing written, the views show the new state.
        if (!conflict.isEmpty())
            ReloadClient();
        return result;
    }
    // If others changed the index, storing the one entry would leave their entries out of the
    // lists, so both are read anew. Otherwise the single entry is enough and the views keep their
    // other rows.
    if (FRecord->TakeWatchedChange(client.IndexFile(side)) || !conflict.isEmpty()) {
        // Others saved into the client too: the lists take all of it.
        readLists();
        emit clientReloaded();
    } else {
        FActivities[side]->Store(result.Entry, kind);
    }
    emit activitySaved(side, number, kind);
    return result;
}

// Throws when the client is read-only or the index cannot be written; the list is then unchanged
// and no signal goes out.
void TSession::DeleteActivity(TActivitySide side, int number)
{
    RequireWritable();
    std::optional<Team::TWriteMutex> oneAtATime;
    if (FLock->State() != Team::TClientLock::lsOwn)
        oneAtATime.emplace(CurrentClient().Path());
    mergingIndex(side, [&] { ActivityIndex::MarkDeleted(CurrentClient(), side, number); });
    if (FRecord->TakeWatchedChange(CurrentClient().IndexFile(side))) {
        readLists();
        emit clientReloaded();
    } else {
        FActivities[side]->MarkDeleted(number);
    }
    emit activityDeleted(side, number);
}

// Needs no write access to the open client, which stays the current one.
void TSession::CreateClient(const TClientData& data)
{
    ClientStore::CreateClient(FDataFolder, data, FStore.Mode(FSettings.EncryptFiles));
    emit clientSaved(data.Client, skNew);
}

// The data is written under the old name first and the folder renamed after that. A failed
// renaming therefore does not lose the edit: it is reported in RenameError, and the result and the
// signal carry the old name, which is still the one on disk.
TSession::TClientEdit TSession::EditClient(const QString& name, const TClientData& data)
{
    // Only the open client has a lock in this session, so only for it can write access be asked.
    if (FClient && FClient->Name() == name)
        RequireWritable();
    checked([&] {
        ClientStore::WriteClientEdit(DataFolder::ClientFolder(FDataFolder, name), data,
                                     FStore.Mode(FSettings.EncryptFiles));
    });
    TClientEdit result;
    result.Name = name;
    if (data.Client != name) {
        try {
            ClientStore::RenameClient(FDataFolder, name, data.Client);
            result.Name = data.Client;
        } catch (const EVelloxError& e) {
            result.RenameError = e.Message();
        }
    }
    emit clientSaved(result.Name, skEdited);
    return result;
}

bool TSession::DeleteClient(const QString& name, QString* reason)
{
    // When the folder cannot be moved, the lock is kept and no signal goes out.
    const bool current = FClient && FClient->Name() == name;
    if (current)
        RequireWritable();
    if (!Desktop::MoveToTrash(DataFolder::ClientFolder(FDataFolder, name), reason))
        return false;
    // The lock went with the folder.
    if (current)
        FLock->Release();
    emit clientDeleted(name);
    return true;
}

// The row in the signal is made from `record` after the save, so it shows what the save may have
// filled in. A result other than Saved sends no signal.
DepartmentFiles::TSaveResult TSession::AddDepartment(DepartmentFiles::TDepartment& record)
{
    RequireWritable();
    const auto result = checked([&] { return DepartmentFiles::Add(CurrentClient(), record, Clock::Now()); });
    if (result == DepartmentFiles::TSaveResult::Saved)
        emit departmentSaved(DepartmentFiles::ListRow(record), skNew);
    return result;
}

DepartmentFiles::TSaveResult TSession::EditDepartment(const QString& section, DepartmentFiles::TDepartment& record)
{
    RequireWritable();
    const auto result = checked([&] { return DepartmentFiles::Edit(CurrentClient(), section, record, Clock::Now()); });
    if (result == DepartmentFiles::TSaveResult::Saved)
        emit departmentSaved(DepartmentFiles::ListRow(record), skEdited);
    return result;
}

void TSession::SaveMainDepartment(DepartmentFiles::TDepartment& record)
{
    RequireWritable();
    // The save tells whether the main department was there before, and that chooses between an
    // edited and a new row.
    const bool existed = checked(
        [&] { return DepartmentFiles::SaveMainDepartment(CurrentClient(), record, Clock::Now()); });
    emit departmentSaved(DepartmentFiles::ListRow(record), existed ? skEdited : skNew);
}

SubcontractorFiles::TSaveResult TSession::AddSubcontractor(SubcontractorFiles::TSubcontractor& record)
{
    RequireWritable();
    const auto result = checked([&] { return SubcontractorFiles::Add(CurrentClient(), record, Clock::Now()); });
    if (result == SubcontractorFiles::TSaveResult::Saved)
        emit subcontractorSaved(SubcontractorFiles::ListRow(record), skNew, QString());
    return result;
}

// Runs in two steps that can fail separately. The subcontractor's own record comes first, and a
// conflict there throws. Then a changed name is carried into the processor index, where a failure
// only fills IndexError.
TSession::TSubcontractorEdit TSession::EditSubcontractor(const QString& section,
                                                         SubcontractorFiles::TSubcontractor& record)
{
    RequireWritable();
    const TClientFolder& client = CurrentClient();
    const SubcontractorFiles::TEditResult edit = checked(
        [&] { return SubcontractorFiles::Edit(client, section, record, Clock::Now()); });
    TSubcontractorEdit result;
    result.Result = edit.Result;
    result.OldName = edit.OldName;
    if (edit.Result != SubcontractorFiles::TSaveResult::Saved)
        return result;
    // The subcontractor is saved; a failure here leaves only the names shown in the index.
    bool indexRenamed = false;
    if (edit.OldName != record.Name) {
        try {
            indexRenamed = mergingIndex(sideProcessor, [&] {
                return ActivityIndex::RenameSubcontractor(client, edit.OldName, record.Name);
            });
        } catch (const EVelloxError& e) {
            result.IndexError = e.Message();
        }
    }
    // The record is asked only after the index was really renamed; otherwise the lists need no
    // change.
    if (indexRenamed && FRecord->TakeWatchedChange(client.IndexFile(sideProcessor))) {
        readLists();
        emit clientReloaded();
    } else if (indexRenamed) {
        FActivities[sideProcessor]->RenameInReci(edit.OldName, record.Name);
    }
    // The old name is passed on only if the index was renamed; an empty one tells receivers that
    // the activities still show what they did.
    emit subcontractorSaved(SubcontractorFiles::ListRow(record), skEdited, indexRenamed ? edit.OldName : QString());
    return result;
}

void TSession::AddTom(TTomKind kind, const QString& title, const QTextDocument& document)
{
    RequireWritable();
    TomFiles::Save(TomFiles::FileName(CurrentClient().Path(), kind, title), document, FStore.Guard);
    emit tomsChanged(kind, title, skNew);
}

void TSession::SaveTom(const QString& fileName, const QTextDocument& document)
{
    RequireWritable();
    // The attachment is no config file: the check that it is still what its editor read is made here.
    checked([&] {
        // Hands the record the file's present stamp to compare with the one noted at reading. It
        // has to happen before the save, which changes the stamp.
        FRecord->Loaded(fileName, TFileStamp::OfFile(fileName));
        TomFiles::Save(fileName, document, FStore.Guard);
    });
    // Without the new stamp, the next save from the same editor would take this one for a foreign
    // change.
    FRecord->Written(fileName, TFileStamp::OfFile(fileName));
    // The name is kind + "_" + title + ".rtf", as the attachment list reads it.
    const QString name = QFileInfo(fileName).fileName();
    // Both prefixes have three characters, which is what mid(3) skips: "AV_Plan.rtf" gives tkAV
    // and the title "Plan". A name without "AV_" counts as tkVA.
    const TTomKind kind = name.startsWith(QLatin1String("AV_"), Qt::CaseInsensitive) ? TTomKind::tkAV : TTomKind::tkVA;
    emit tomsChanged(kind, name.mid(3).section(QLatin1Char('.'), 0, 0), skEdited);
}
