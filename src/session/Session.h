#pragma once

#include "activities/ActivityFiles.h"
#include "commondata/DepartmentFiles.h"
#include "commondata/SubcontractorFiles.h"
#include "commondata/TomKind.h"
#include "session/CommonSettings.h"
#include "storage/ClientFolder.h"

#include <QObject>
#include <QStringList>

#include <optional>

class QTextDocument;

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

    const TCommonSettings& Settings() const { return FSettings; }
    // Takes the new settings (the user name stays as it is) and emits settingsChanged.
    void SetSettings(const TCommonSettings& settings);

    // The logged-in user; empty without accounts (stamps then carry the system account).
    const QString& UserName() const { return FSettings.UserName; }
    void SetUserName(const QString& name);

    // The client the windows show; none while the data folder holds no client.
    const std::optional<TClientFolder>& Client() const { return FClient; }
    bool HasClient() const { return FClient.has_value(); }
    // Selects a client of the data folder by name (an empty name: none) and emits clientChanged.
    // Throws EVelloxError for a name that would leave the data folder.
    void SetClient(const QString& name);
    // The current client; throws EVelloxError when there is none.
    const TClientFolder& CurrentClient() const;

    // ---- requests ----

    // The views are to be built anew from the files of the data folder, with its first client
    // selected (after a restore or a change of the data folder).
    void RequestReload();
    // Activity `number` of `side` is to be opened in its revision editor.
    void RequestEditActivity(TActivitySide side, int number);

    // ---- saves: each writes, then tells the views ----

    // An activity editor's confirmed save (ActivityFiles::SaveActivity); emits activitySaved when
    // the activity file and its index entry were written.
    ActivityFiles::TActivitySaveResult SaveActivity(TActivitySide side, TSaveKind kind, int number,
                                                    const TActivityRecord& record);
    // Marks activity `number` deleted in its index; emits activityDeleted.
    void DeleteActivity(TActivitySide side, int number);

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
    // Also renames the subcontractor in the index of processor activities, which shows the names.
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
    void editActivityRequested(TActivitySide side, int number);

    // `row` is the activity's grid row as its index now holds it (number first).
    void activitySaved(TActivitySide side, int number, const QStringList& row, TSaveKind kind);
    void activityDeleted(TActivitySide side, int number);
    // `row`: caption and columns of the lists (CommonDataLists::TRow), the id last.
    void departmentSaved(const QStringList& row, TSaveKind kind);
    // `oldName`: the name the processor index entries were renamed from; empty when the index
    // did not change.
    void subcontractorSaved(const QStringList& row, TSaveKind kind, const QString& oldName);
    // `title` as in the file name; the attachment's caption is TomFiles::Caption(kind, title).
    void tomsChanged(TTomKind kind, const QString& title, TSaveKind saveKind);

private:
    QString FDataFolder;
    TCommonSettings FSettings;
    std::optional<TClientFolder> FClient;
};

Q_DECLARE_METATYPE(TActivitySide)
Q_DECLARE_METATYPE(TSaveKind)
Q_DECLARE_METATYPE(TTomKind)
