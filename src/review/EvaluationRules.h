#pragma once

#include "activities/ActivityIndex.h"
#include "session/CommonSettings.h"
#include "storage/ClientFolder.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

class TActivityList;

// The periodic review of activities: which index entries are due, by their creation and change
// dates and their overall risk, and the rows the evaluation dialog lists.
namespace EvaluationRules {

// What the due rule reads of an index entry.
struct TEntry {
    QString State;
    QDateTime Created;
    QDateTime Edited;
    int RiskTotal = 0;
};

// 30.12.1899 00:00, the moment a date stands for when the entry holds none.
QDateTime ZeroDateTime();

// "state" (default "active"), "date_created", "date_edited" (default ZeroDateTime()) and
// "risk_total" (default 0) of an index entry. A stored date or number that does not convert
// raises EConvertError.
TEntry ReadEntry(const ActivityIndex::TActivityEntry& entry);

// An entry is due when it is exactly "active" and either lies, never changed since it was
// created, in the first review window (from 3 days after creation for `EvalAfterCreationDays`
// days) or its risk's interval has passed since its last change. All comparisons are strict and
// use date and time as shown on the clock.
bool IsDue(const TEntry& entry, const QDateTime& now, const TCommonSettings& settings);

// One row of the dialog's list.
struct TRow {
    QString Id;      // "id", "-" when absent
    QString Process; // "process", "-" when absent
    QString Risk;    // the label of "risk_total", empty for no risk
    QString Edited;  // "date_edited" as "dd.mm.yyyy hh:nn"
};

// The due entries of a side's list (the session's: "1", "2", ... of its index up to the first
// missing number), in index order; nothing when the side has no index file. Throws
// EConvertError for a date or number that does not convert.
std::optional<QVector<TRow>> DueRows(const TActivityList& activities, const QDateTime& now,
                                     const TCommonSettings& settings);

// The texts of the dialog and its messages.
inline const QString Caption = QStringLiteral("Evaluierung");
QString IntroText();
QString NothingDueMessage();
QString CompletedMessage();

} // namespace EvaluationRules
