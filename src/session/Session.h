#pragma once

#include "activities/ActivityFiles.h"
#include "activities/ActivityNumbers.h"
#include "commondata/DepartmentFiles.h"
#include "commondata/SubcontractorFiles.h"
#include "commondata/TomKind.h"
#include "session/CommonSettings.h"
#include "storage/ClientFiles.h"
#include "storage/ClientFolder.h"
#include "team/ClientLock.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTextDocument;
namespace Team {
class TReadRecord;
}
class TActivityList;
class TActivityTableModel;

// What the windows share: the data folder, the settings, the logged-in user, the current client,
// and the news of every change. Windows never reach into each other; they save through the
// session, whose save methods write and then emit the matching signal, and they listen to its
// signals to bring their views up to date. One session lives for the whole run; the main window
// and every dialog get it by reference.
class TSession final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSession)

public:
    explicit TSession(QObject* parent = nullptr);

    // ---- state ----

    const QString& DataFolder() const { return FDataFolder; }
    // Also the folder no write may leave through a link.
    void SetDataFolder(const QString& folder);

    // How the files of the data folder are read and written: the write guard of the data
    // folder, the scrambling key, the user of the stamps, the pauses. Every reader and writer
    // gets it from here, with the client's paths (TClientFolder) or as Store().Mode(...).
    const TStoreContext& Store() const { return FStore; }
    // The key of the settings store, read at start (TScrambleKey::FromSettings).
    void SetScrambleKey(const TScrambleKey& key);
    // Replaces the whole store but its guard, which follows the data folder (tools and tests:
    // no pauses, a seam for faults).
    void SetStore(const TStoreContext& store);

    const TCommonSettings& Settings() const { return FSettings; }
    // Takes the new settings (the user name stays as it is) and emits settingsChanged.
    void SetSettings(const TCommonSettings& settings);
    // The settings dialog's save: writes the stored fields of `settings` into the settings file
    // of `dataFolder` (the current one, or the one just chosen), after a backup copy of the old
    // file, and returns them with htmlpress looked for anew. Takes nothing yet. Throws
    // EVelloxError when the file cannot be written; it is then as it was.
    TCommonSettings SaveSettings(const QString& dataFolder, const TCommonSettings& settings) const;

    // The logged-in user; empty without accounts (stamps then carry the system account).
    const QString& UserName() const { return FSettings.UserName; }
    void SetUserName(const QString& name);

    // The client the windows show; none while the data folder holds no client.
    const std::optional<TClientFolder>& Client() const { return FClient; }
    bool HasClient() const { return FClient.has_value(); }
    // Selects a client of the data folder by name (an empty name: none), reads the indexes of
    // both sides into the activity lists and emits clientChanged. Throws EVelloxError for a name
    // that would leave the data folder, EFileError when an index cannot be read (the lists are
    // empty then, the client selected).
    void SetClient(const QString& name);
    // The current client; throws EVelloxError when there is none.
    const TClientFolder& CurrentClient() const;

    // The activities of a side of the current client (empty without one), and the model the
    // grids show them through.
    const TActivityList& Activities(TActivitySide side) const { return *FActivities[side]; }
    TActivityTableModel& ActivityModel(TActivitySide side) const { return *FModels[side]; }

    // ---- several users of one data folder ----

    // The intervals of the client locks, and who they name (tests).
    void SetTeamSettings(const Team::TTeamSettings& settings);
    const Team::TTeamSettings& TeamSettings() const { return FLock->Settings(); }
    // The current client's lock, as SetClient took it (or found another's).
    const Team::TClientLock& Lock() const { return *FLock; }
    // Someone else works in the current client: it is shown for reading, every save is refused.
    bool IsReadOnly() const;
    // The other has let go of the client (or its lock went stale): "Jetzt bearbeiten" may take it.
    bool CanTakeOver() const;
    // The bar's text while read-only ("Mandant wird seit hh:mm von ... bearbeitet – nur Lesen");
    // empty otherwise.
    QString ReadOnlyText() const;
    // A stale lock was taken over when the client was loaded: whose; empty otherwise.
    QString LockNote() const;
    // "Jetzt bearbeiten": takes the lock of the current client and reads the client anew (the other
    // may have changed it); true when it is writable now.
    bool TakeOverClient();
    // Reads the current client's activity lists anew and emits clientReloaded (a file was found
    // changed by another user).
    void ReloadClient();
    // An editor shows what it read of `path`: its save is refused when the file changed meanwhile.
    // Called before the file is read; ForgetRead when the editor closes.
    void NoteRead(const QString& path);
    void ForgetRead(const QString& path);
    // Throws EVelloxError with ReadOnlyText() while the current client is read-only.
    void RequireWritable() const;

    // ---- requests ----

    // The views are to be built anew from the files of the data folder, with its first client
    // selected (after a restore or a change of the data folder).
    void RequestReload();

    // A new activity's number, taken with its (still empty) file (ActivityNumbers::Reserve); the
    // editor saves under it and keeps it for a repeated save. Throws EVelloxError.
    ActivityNumbers::TReservation ReserveActivityNumber(TActivitySide side);
    // Gives the number back when nothing was saved under it; true when it did.
    bool ReleaseActivityNumber(TActivitySide side, const ActivityNumbers::TReservation& reservation);

    // The revision editors of both sides (set by the activity commands): each opens activity n of
    // the current client and tells whether a new version was saved.
    using TActivityEditor = std::function<bool(int number)>;
    void SetActivityEditor(TActivitySide side, TActivityEditor editor);
    // Opens activity `number` of `side` in its revision editor; true when it was saved there.
    // Nothing opens (false) while no editor is set.
    bool EditActivity(TActivitySide side, int number);

    // ---- saves: each writes, then tells the views ----

    // An activity editor's confirmed save (ActivityFiles::SaveActivity); when the activity file
    // and its index entry were written, the list of the side takes the entry and activitySaved
    // is emitted.
    ActivityFiles::TActivitySaveResult SaveActivity(TActivitySide side, TSaveKind kind, int number,
                                                    const TActivityRecord& record);
    // Marks activity `number` deleted in its index and in the list; emits activityDeleted.
    void DeleteActivity(TActivitySide side, int number);

    // A new client from the new-client dialog (ClientStore::CreateClient): its folder,
    // client.ini and categories.ini in the data folder. Throws EVelloxError (the dialog shows it
    // and stays open). Emits clientSaved.
    void CreateClient(const TClientData& data);
    struct TClientEdit {
        QString Name;        // where the client's data are now
        QString RenameError; // the folder could not be renamed; the data stay under the old name
    };
    // A new version of the master data of client `name` (ClientStore::WriteClientEdit) and,
    // when the name changed, the folder renamed. Throws EVelloxError when the data cannot be
    // written. Emits clientSaved.
    TClientEdit EditClient(const QString& name, const TClientData& data);
    // Moves the folder of client `name` to the recycle bin; true when that happened (the views
    // then load another client), else false with the German reason in `reason`. Emits
    // clientDeleted.
    bool DeleteClient(const QString& name, QString* reason = nullptr);

    // Departments and subcontractors (DepartmentFiles, SubcontractorFiles); `record` receives the
    // stored form. A refusal (Exists, Missing) writes nothing and emits nothing.
    DepartmentFiles::TSaveResult AddDepartment(DepartmentFiles::TDepartment& record);
    DepartmentFiles::TSaveResult EditDepartment(const QString& section, DepartmentFiles::TDepartment& record);
    // The main department of the set-up assistant (DepartmentFiles::SaveMainDepartment), also
    // over a section of the same name; emits departmentSaved.
    void SaveMainDepartment(DepartmentFiles::TDepartment& record);
    SubcontractorFiles::TSaveResult AddSubcontractor(SubcontractorFiles::TSubcontractor& record);

    struct TSubcontractorEdit {
        SubcontractorFiles::TSaveResult Result = SubcontractorFiles::TSaveResult::Saved;
        QString OldName;
        // The subcontractor was saved but its new name could not be written into the processor
        // index; the text of that failure.
        QString IndexError;
    };
    // Also renames the subcontractor in the index of processor activities, which shows the names,
    // and in the processor list.
    TSubcontractorEdit EditSubcontractor(const QString& section, SubcontractorFiles::TSubcontractor& record);

    // Writes a new TOM attachment of the current client (TomFiles::Save) and emits tomsChanged.
    // Throws EVelloxError (EFileError with the text to show).
    void AddTom(TTomKind kind, const QString& title, const QTextDocument& document);
    // Writes an existing attachment file anew and emits tomsChanged for its kind and title.
    void SaveTom(const QString& fileName, const QTextDocument& document);

signals:
    void settingsChanged();
    void clientChanged();
    void reloadRequested();
    // The lock of the current client changed hands (taken over, let go, lost) or was taken.
    void lockChanged();
    // The current client was read anew from its files (another user changed one): the views
    // refresh what they show of it (addresses, common data); the grids follow their lists.
    void clientReloaded();

    // The list of `side` holds the entry as its index now does.
    void activitySaved(TActivitySide side, int number, TSaveKind kind);
    void activityDeleted(TActivitySide side, int number);
    // `name`: where the client's data are now.
    void clientSaved(const QString& name, TSaveKind kind);
    void clientDeleted(const QString& name);
    // `row`: caption and columns of the lists (CommonDataLists::TRow), the id last.
    void departmentSaved(const QStringList& row, TSaveKind kind);
    // `oldName`: the name the processor index entries were renamed from; empty when the index
    // did not change.
    void subcontractorSaved(const QStringList& row, TSaveKind kind, const QString& oldName);
    // `title` as in the file name; the attachment's caption is TomFiles::Caption(kind, title).
    void tomsChanged(TTomKind kind, const QString& title, TSaveKind saveKind);

private:
    // The current client again, with the store and scrambling as they are now.
    void refreshClient();
    void resetActivities();
    void readLists();
    // Runs a save; when it found a file changed by another user, the client is read anew.
    template <typename TSave>
    auto checked(TSave&& save) -> decltype(save());
    // A save of an index that found it changed by another program is run again on the new index.
    template <typename TSave>
    auto mergingIndex(TActivitySide side, TSave&& save) -> decltype(save());

    QString FDataFolder;
    TStoreContext FStore;
    TCommonSettings FSettings;
    std::optional<TClientFolder> FClient;
    TActivityList* FActivities[2];
    TActivityTableModel* FModels[2];
    TActivityEditor FEditors[2];
    Team::TClientLock* FLock;
    std::shared_ptr<Team::TReadRecord> FRecord;
};

Q_DECLARE_METATYPE(TActivitySide)
Q_DECLARE_METATYPE(TSaveKind)
Q_DECLARE_METATYPE(TTomKind)
