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

#include <QFileInfo>

TSession::TSession(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<TActivitySide>("TActivitySide");
    qRegisterMetaType<TSaveKind>("TSaveKind");
    qRegisterMetaType<TTomKind>("TTomKind");
    FStore.OverwritePauseMs = TStoreContext::ProgramOverwritePauseMs;
    FStore.PictureReplacePauseMs = TStoreContext::ProgramPictureReplacePauseMs;
    for (const TActivitySide side : {sideResp, sideProcessor}) {
        FActivities[side] = new TActivityList(side, this);
        FModels[side] = new TActivityTableModel(*FActivities[side], this);
    }
}

void TSession::resetActivities()
{
    for (TActivityList* list : FActivities) {
        if (!list->Entries().isEmpty())
            list->Reset(ActivityIndex::TIndex());
    }
}

void TSession::SetDataFolder(const QString& folder)
{
    FDataFolder = folder;
    FClient.reset();
    resetActivities();
    // No write may leave the data folder through a link.
    const std::shared_ptr<IWriteFaults> faults = FStore.Guard.Faults;
    FStore.Guard = TWriteGuard::Inside(folder);
    FStore.Guard.Faults = faults;
}

void TSession::SetScrambleKey(const TScrambleKey& key)
{
    FStore.Key = key;
    refreshClient();
}

void TSession::SetStore(const TStoreContext& store)
{
    const QString guarded = FStore.Guard.Folder;
    FStore = store;
    FStore.Guard.Folder = guarded;
    FStore.LoginName = FSettings.UserName;
    refreshClient();
}

void TSession::refreshClient()
{
    if (FClient)
        FClient = TClientFolder(FStore, FClient->DataFolder(), FClient->Name(), FSettings.EncryptFiles);
}

void TSession::SetSettings(const TCommonSettings& settings)
{
    const QString user = FSettings.UserName;
    FSettings = settings;
    FSettings.UserName = user;
    // The client's files follow the scrambling setting from the next write on.
    refreshClient();
    emit settingsChanged();
}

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

void TSession::SetClient(const QString& name)
{
    if (name.isEmpty()) {
        FClient.reset();
        resetActivities();
        emit clientChanged();
        return;
    }
    FClient = TClientFolder(FStore, FDataFolder, name, FSettings.EncryptFiles);
    try {
        // Both read before either list changes: a list never shows half a client.
        ActivityIndex::TIndex resp = ActivityIndex::Read(*FClient, sideResp);
        ActivityIndex::TIndex processor = ActivityIndex::Read(*FClient, sideProcessor);
        FActivities[sideResp]->Reset(std::move(resp));
        FActivities[sideProcessor]->Reset(std::move(processor));
    } catch (...) {
        resetActivities();
        emit clientChanged();
        throw;
    }
    emit clientChanged();
}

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

bool TSession::EditActivity(TActivitySide side, int number)
{
    return FEditors[side] ? FEditors[side](number) : false;
}

ActivityFiles::TActivitySaveResult TSession::SaveActivity(TActivitySide side, TSaveKind kind, int number,
                                                         const TActivityRecord& record)
{
    const ActivityFiles::TActivitySaveResult result =
        ActivityFiles::SaveActivity(CurrentClient(), side, kind, number, record);
    if (result.Saved) {
        FActivities[side]->Store(result.Entry, kind);
        emit activitySaved(side, number, kind);
    }
    return result;
}

void TSession::DeleteActivity(TActivitySide side, int number)
{
    ActivityIndex::MarkDeleted(CurrentClient(), side, number);
    FActivities[side]->MarkDeleted(number);
    emit activityDeleted(side, number);
}

void TSession::CreateClient(const TClientData& data)
{
    ClientStore::CreateClient(FDataFolder, data, FStore.Mode(FSettings.EncryptFiles));
    emit clientSaved(data.Client, skNew);
}

TSession::TClientEdit TSession::EditClient(const QString& name, const TClientData& data)
{
    ClientStore::WriteClientEdit(DataFolder::ClientFolder(FDataFolder, name), data,
                                 FStore.Mode(FSettings.EncryptFiles));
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
    if (!Desktop::MoveToTrash(DataFolder::ClientFolder(FDataFolder, name), reason))
        return false;
    emit clientDeleted(name);
    return true;
}

DepartmentFiles::TSaveResult TSession::AddDepartment(DepartmentFiles::TDepartment& record)
{
    const auto result = DepartmentFiles::Add(CurrentClient(), record, Clock::Now());
    if (result == DepartmentFiles::TSaveResult::Saved)
        emit departmentSaved(DepartmentFiles::ListRow(record), skNew);
    return result;
}

DepartmentFiles::TSaveResult TSession::EditDepartment(const QString& section, DepartmentFiles::TDepartment& record)
{
    const auto result = DepartmentFiles::Edit(CurrentClient(), section, record, Clock::Now());
    if (result == DepartmentFiles::TSaveResult::Saved)
        emit departmentSaved(DepartmentFiles::ListRow(record), skEdited);
    return result;
}

void TSession::SaveMainDepartment(DepartmentFiles::TDepartment& record)
{
    const bool existed = DepartmentFiles::SaveMainDepartment(CurrentClient(), record, Clock::Now());
    emit departmentSaved(DepartmentFiles::ListRow(record), existed ? skEdited : skNew);
}

SubcontractorFiles::TSaveResult TSession::AddSubcontractor(SubcontractorFiles::TSubcontractor& record)
{
    const auto result = SubcontractorFiles::Add(CurrentClient(), record, Clock::Now());
    if (result == SubcontractorFiles::TSaveResult::Saved)
        emit subcontractorSaved(SubcontractorFiles::ListRow(record), skNew, QString());
    return result;
}

TSession::TSubcontractorEdit TSession::EditSubcontractor(const QString& section,
                                                         SubcontractorFiles::TSubcontractor& record)
{
    const TClientFolder& client = CurrentClient();
    const SubcontractorFiles::TEditResult edit = SubcontractorFiles::Edit(client, section, record, Clock::Now());
    TSubcontractorEdit result;
    result.Result = edit.Result;
    result.OldName = edit.OldName;
    if (edit.Result != SubcontractorFiles::TSaveResult::Saved)
        return result;
    // The subcontractor is saved; a failure here leaves only the names shown in the index.
    bool indexRenamed = false;
    if (edit.OldName != record.Name) {
        try {
            indexRenamed = ActivityIndex::RenameSubcontractor(client, edit.OldName, record.Name);
        } catch (const EVelloxError& e) {
            result.IndexError = e.Message();
        }
    }
    if (indexRenamed)
        FActivities[sideProcessor]->RenameInReci(edit.OldName, record.Name);
    emit subcontractorSaved(SubcontractorFiles::ListRow(record), skEdited, indexRenamed ? edit.OldName : QString());
    return result;
}

void TSession::AddTom(TTomKind kind, const QString& title, const QTextDocument& document)
{
    TomFiles::Save(TomFiles::FileName(CurrentClient().Path(), kind, title), document, FStore.Guard);
    emit tomsChanged(kind, title, skNew);
}

void TSession::SaveTom(const QString& fileName, const QTextDocument& document)
{
    TomFiles::Save(fileName, document, FStore.Guard);
    // The name is kind + "_" + title + ".rtf", as the attachment list reads it.
    const QString name = QFileInfo(fileName).fileName();
    const TTomKind kind = name.startsWith(QLatin1String("AV_"), Qt::CaseInsensitive) ? TTomKind::tkAV : TTomKind::tkVA;
    emit tomsChanged(kind, name.mid(3).section(QLatin1Char('.'), 0, 0), skEdited);
}
