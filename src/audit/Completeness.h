#pragma once

#include "activities/ActivityRecord.h"
#include "reports/ReportDocument.h"
#include "storage/ClientFiles.h"
#include "storage/ClientFolder.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// The completeness check ("Vollständigkeitsprüfung"): every active activity of a side and the
// client's master data against what Art. 30 Abs. 1 lit. a-g and Abs. 2 lit. a-d DS-GVO ask. The
// editors refuse most gaps when they save, but not all of them (the risk assessment, the
// placeholders of the address fields, the client text of a processor activity), and files from
// elsewhere may hold any gap; what the record must say and does not is a finding.
namespace Completeness {

struct TFinding {
    QString Text;    // "Zweck der Verarbeitung fehlt"
    QString Article; // "Art. 30 Abs. 1 S. 2 lit. b DS-GVO"
};

struct TActivityFindings {
    int Number = 0;
    QString Name;
    QVector<TFinding> Findings;
};

struct TResult {
    TActivitySide Side = sideResp;
    // The master data of the side (the cover sheet).
    QVector<TFinding> Client;
    // Every active activity in index order, complete ones with no finding.
    QVector<TActivityFindings> Activities;

    int IncompleteCount() const;
    bool IsComplete() const { return Client.isEmpty() && IncompleteCount() == 0; }
};

// The findings of one version of an activity. `tomCaptions` are the captions of the side's
// attachments that exist ("VA DATENSICHERUNG"); a reference to any other is a finding.
QVector<TFinding> CheckActivity(const TActivityRecord& record, TActivitySide side, const QStringList& tomCaptions);

// The findings of the side's master data.
QVector<TFinding> CheckClient(const TClientData& data, TActivitySide side);

// The whole check of a side of the client, from its files as they are now. Throws EFileError
// when a file cannot be read.
TResult Check(const TClientFolder& client, TActivitySide side);

// What the grid marker of an activity shows: number -> tool tip, for incomplete activities only.
QHash<int, QString> MarkerTexts(const TResult& result);
// The same for the one active activity `number`, from its file as it is now; empty when it is
// complete. Throws EFileError when the file cannot be read.
QString MarkerText(const TClientFolder& client, TActivitySide side, int number);
// "Unvollständig:" and one line per finding with its article.
QString ToolTip(const QVector<TFinding>& findings);

// The question before "Senden", naming the first `named` incomplete activities; empty when
// nothing is missing.
QString SendQuestion(const TResult& result, int named = 5);

// The report "Prüfbericht": per activity what is missing, with the article, in the frame of the
// record; `now` gives its date "Erstellt:".
TReportDocument Document(const TResult& result, const QDateTime& now, const QString& application,
                         const QString& version);

// How an address field reads: empty, still the dialog's placeholder lines, a name alone, or a
// name with contact data. The placeholders are the lines the new-client and processor dialogs
// preset ("Name", "Straße", ...).
enum class TAddress { Empty, Placeholder, NameOnly, NoName, Complete };
TAddress ReadAddress(const QString& text);

} // namespace Completeness
