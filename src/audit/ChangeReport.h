#pragma once

#include "audit/ActivityHistory.h"
#include "reports/ReportDocument.h"
#include "storage/ClientFolder.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// The change report ("Änderungsbericht"): what changed in the activities of one side between two
// moments, compared version against version (the last version up to the start against the last
// version up to the end), with new and deleted activities and the master data of the side.
namespace ChangeReport {

struct TVersionRef {
    int Number = 0;
    QDateTime Created;
    QString Author;
};

// One field that differs. A list field names its removed and added entries; any other field its
// old and new text.
struct TFieldChange {
    QString Field;
    bool IsList = false;
    QString Old;
    QString New;
    QStringList Removed;
    QStringList Added;
};

struct TChangedActivity {
    int Number = 0;
    QString Name;
    TVersionRef Before;
    TVersionRef After;
    // The versions saved in the period, the last one being After.
    QVector<TVersionRef> Saved;
    QVector<TFieldChange> Changes;
};

struct TListedActivity {
    int Number = 0;
    QString Name;
    TVersionRef Version;
    // A deletion: when and by whom; an invalid moment when the index does not say.
    QDateTime DeletedAt;
    QString DeletedBy;
};

struct TChanges {
    TActivitySide Side = sideResp;
    QDateTime From;
    QDateTime To;
    QVector<TListedActivity> Added;
    QVector<TListedActivity> Deleted;
    QVector<TChangedActivity> Changed;
    // The side's master data (client.ini), and the versions compared.
    QVector<TFieldChange> Client;
    TVersionRef ClientBefore;
    TVersionRef ClientAfter;
};

// Names for the numbers an activity stores: departments and subcontractors by their "id".
struct TNames {
    QHash<QString, QString> Departments;
    QHash<QString, QString> Subcontractors;
};
TNames ReadNames(const TClientFolder& client);

// The fields of two versions of an activity that differ, in the order of the activity sheet.
QVector<TFieldChange> Diff(const TActivityRecord& before, const TActivityRecord& after, TActivitySide side,
                           const TNames& names);

// The changes of `histories` (one side) between `from` (exclusive) and `to` (inclusive).
TChanges Compute(const QVector<ActivityHistory::THistory>& histories, TActivitySide side, const QDateTime& from,
                 const QDateTime& to, const TNames& names);

// The whole report from the client's files.
TChanges Compute(const TClientFolder& client, TActivitySide side, const QDateTime& from, const QDateTime& to);

// The last submission: the time stamp of the newest file in "SEND" (from its name
// "yyyy-mm-dd_hh-nn-ss_...", else its modification time); invalid when there is none.
QDateTime LastSubmission(const TClientFolder& client);
// When the client was created ("FILE"/"date_created" of client.ini); invalid when not known.
// Together with LastSubmission the default start of the report.
QDateTime ClientCreated(const TClientFolder& client);

// The HTML document in the frame of the record. `application` and `version` make its footer,
// `now` its date "Erstellt:"; `sinceSubmission` says that the start is the last submission.
TReportDocument Document(const TChanges& changes, const QDateTime& now, bool sinceSubmission,
                         const QString& application, const QString& version);

} // namespace ChangeReport
