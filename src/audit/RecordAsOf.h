#pragma once

#include "reports/ReportContext.h"
#include "reports/ReportRun.h"
#include "storage/ClientFolder.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

// The record as of a date ("Verzeichnis zum Stichtag"): the record's cover sheet, activity sheets
// and TOM attachments, built by the record's own builders from, for each activity, the version in
// force at the end of that day. Activities created later are left out, those deleted by then too.
// Where the files do not keep a fact of that day, the safe reading is taken and the closing note
// says which:
// - a deletion without a stored date (older deletions) may lie after the day: the activity is
//   printed, with a note;
// - attachments, departments and subcontractors keep no history: they show their state of today;
// - the risk picture exists for the latest version only: an older version goes without it.
namespace RecordAsOf {

// What the builders ask, answered from the client's files for `day`.
std::shared_ptr<const IRecordVersions> Versions(const TClientFolder& client, const QDate& day);

// The closing note of the record for `side` as of `day`, as one HTML block.
QStringList ClosingNote(const TClientFolder& client, TActivitySide side, const QDate& day);

// The options of the run: "Vorblatt", "Verarbeitungstätigkeiten", "TOM Anlagen" of `side`, the
// versions of `day` and the closing note.
TReportRunOptions Options(const TClientFolder& client, TActivitySide side, const QDate& day, const QString& application,
                          const QString& version);

} // namespace RecordAsOf
