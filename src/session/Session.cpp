/*
 * Holds the state the windows share and turns changes into a write followed by a signal. Except
 * for SaveTom, which gets a complete file name, the save methods resolve the client through
 * CurrentClient(), hand the work to the file modules and emit once the write has succeeded, so
 * listeners may read the files again at once. Set the data folder and the settings before
 * SetClient, which builds the client from both. An exception from a write reaches the caller and
 * skips the signal; only a failed index rename in EditSubcontractor is caught.
 */
#include "session/Session.h"

#include "activities/ActivityIndex.h"
#include "commondata/TomFiles.h"
#include "platform/Clock.h"
#include "storage/AtomicFile.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"

#include <QFileInfo>

TSession::TSession(QObject* parent)
    : QObject(parent)
{
    // Queued connections can carry these types as signal arguments only once they are registered
    // under the names used in the signal signatures.
    qRegisterMetaType<TActivitySide>("TActivitySide");
    qRegisterMetaType<TSaveKind>("TSaveKind");
    qRegisterMetaType<TTomKind>("TTomKind");
}

void TSession::SetDataFolder(const QString& folder)
{
    FDataFolder = folder;
    // The client belonged to the previous folder. No signal goes out here; SetClient selects the
    // next client and tells the views.
    FClient.reset();
    // No write may leave the data folder through a link.
    AtomicFile::SetGuardedFolder(folder);
}

void TSession::SetSettings(const TCommonSettings& settings)
{
    // Read before the assignment overwrites it; a user name carried by the passed settings is
    // dropped.
    const QString user = FSettings.UserName;
    FSettings = settings;
    FSettings.UserName = user;
    // The client's files follow the scrambling setting from the next write on.
    if (FClient && FClient->Encrypted() != FSettings.EncryptFiles)
        FClient = TClientFolder(FClient->DataFolder(), FClient->Name(), FSettings.EncryptFiles);
    // Emitted last, so that slots calling CurrentClient() already get the rebuilt client.
    emit settingsChanged();
}

void TSession::SetUserName(const QString& name)
{
    FSettings.UserName = name;
    SetLoginUserName(name);
}

// If building the TClientFolder throws, the assignment has not happened yet: the previous client
// stays selected and no signal is emitted.
void TSession::SetClient(const QString& name)
{
    if (name.isEmpty())
        FClient.reset();
    else
        FClient = TClientFolder(FDataFolder, name, FSettings.EncryptFiles);
    emit clientChanged();
}

// The reference points into the session's own FClient. SetClient, SetDataFolder and SetSettings
// can replace or destroy that object, so do not keep it across those calls.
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

void TSession::RequestEditActivity(TActivitySide side, int number)
{
    emit editActivityRequested(side, number);
}

ActivityFiles::TActivitySaveResult TSession::SaveActivity(TActivitySide side, TSaveKind kind, int number,
                                                         const TActivityRecord& record)
{
    const ActivityFiles::TActivitySaveResult result =
        ActivityFiles::SaveActivity(CurrentClient(), side, kind, number, record);
    // Both conditions count: the signal's row comes from result.Row, which may be absent. The
    // caller gets the result either way.
    if (result.Saved && result.Row)
        emit activitySaved(side, number, result.Row->Cells, kind);
    return result;
}

void TSession::DeleteActivity(TActivitySide side, int number)
{
    ActivityIndex::MarkDeleted(CurrentClient(), side, number);
    emit activityDeleted(side, number);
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
    // There is no refusal to test for here. The returned flag only decides whether listeners are
    // told of a changed entry or a new one.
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
    // The comparison is exact, so a change of letter case alone also renames the index entries.
    if (edit.OldName != record.Name) {
        try {
            indexRenamed = ActivityIndex::RenameSubcontractor(client, edit.OldName, record.Name);
        } catch (const EVelloxError& e) {
            // Letting this exception out would skip the signal below, although the record has
            // already been written.
            result.IndexError = e.Message();
        }
    }
    // The old name is passed on only if the index really changed; it is empty when the name stayed
    // the same, no entry was renamed or the rename failed.
    emit subcontractorSaved(SubcontractorFiles::ListRow(record), skEdited, indexRenamed ? edit.OldName : QString());
    return result;
}

void TSession::AddTom(TTomKind kind, const QString& title, const QTextDocument& document)
{
    TomFiles::Save(TomFiles::FileName(CurrentClient().Path(), kind, title), document);
    emit tomsChanged(kind, title, skNew);
}

void TSession::SaveTom(const QString& fileName, const QTextDocument& document)
{
    TomFiles::Save(fileName, document);
    // The name is kind + "_" + title + ".rtf", as the attachment list reads it.
    const QString name = QFileInfo(fileName).fileName();
    // "AV_Cloud.rtf" gives tkAV, and mid(3) with the cut at the first dot gives "Cloud". A name
    // without the "AV_" prefix counts as tkVA, whose prefix is taken to be three characters long
    // as well.
    const TTomKind kind = name.startsWith(QLatin1String("AV_"), Qt::CaseInsensitive) ? TTomKind::tkAV : TTomKind::tkVA;
    emit tomsChanged(kind, name.mid(3).section(QLatin1Char('.'), 0, 0), skEdited);
}
