#pragma once

#include "reports/ReportContext.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The records the registers sort before they print them. The fields they are sorted by hold the
// values as stored (escaped when printed), so that the order is that of the stored texts; the
// composed lines (phone and fax, mail, address, service) are HTML with the values escaped.

struct TDepartment {
    QString Department;
    QString Contact;
    QString PhoneFax;
    QString Mail;
};

struct TSubcontractor {
    QString Subcontractor;
    QString Contact;
    QString Address;
    QString PhoneFax;
    QString Mail;
    QString Service;
};

// Flags of a software entry: the rights R, M, D and the types I, S, C.
enum TSoftwarePerm : unsigned { swpRead = 1u, swpModify = 2u, swpDelete = 4u };
enum TSoftwareType : unsigned { swtIndividual = 1u, swtStandard = 2u, swtCloud = 4u };

// One software entry of an activity paired with one data category of that activity.
struct TSoftware {
    QString Software;
    QString DataCategory;
    int ProcessingId = 0;
    QString Processing;
    unsigned SoftwarePerm = 0;
    unsigned SoftwareType = 0;
};

// One entry of the evaluation register, its texts as stored.
struct TEvalItem {
    int ProcessId = 0;
    QString Process;      // "-nicht gefunden-" without "process"
    QString State;        // translated: "Aktiv", "Pausiert", "Gelöscht" or as stored
    QString Risk;         // the label of the current version's risk; empty without activity file
    QStringList SubItems; // "process_changed" of every version as stored, newest first
};

// An activity of the profiling, scoring or risk register: "process_id" and "process_name" as
// stored.
struct TListedActivity {
    QString Number;
    QString Name;
};
enum class TActivityListKind { Profiling, Scoring, Risks };

enum TSoftwareSort { swsBySoftware, swsByDataCategory };
enum TSoftwareCount { swcSoftware, swcDataCaregory };

namespace RegisterRecords {

// Texts compare ordinally with a-z taken as A-Z; the process number sorts the higher one first.
int CompareSoftware(const TSoftware& a, const TSoftware& b, TSoftwareSort order);
int CompareDepartment(const TDepartment& a, const TDepartment& b);
int CompareSubcontractor(const TSubcontractor& a, const TSubcontractor& b);

// Stable: records that compare equal keep their order.
void SortSoftware(QVector<TSoftware>& records, TSoftwareSort order);
void SortDepartments(QVector<TDepartment>& records);
void SortSubcontractros(QVector<TSubcontractor>& records);

// The rows a grouping cell of a software table spans: the records from `from` on that equal the
// record at `from` exactly in the field of `kind` and, with `alsoSecond`, in the other of the two
// fields too, counted up to the first one that does not. Counting only neighbours keeps a
// group whose name differs from the next one's only in letter case ("office", "Office") from
// spanning rows of the other.
int GetItemCount(const QVector<TSoftware>& records, int from, TSoftwareCount kind, bool alsoSecond);

// Every department of "departments.ini" in file order; contact name and mail line only when the
// run prints department contacts. Sorted.
QVector<TDepartment> getDepartmentsSorted(TReportContext& ctx);
// Every subcontractor of "subcontractors.ini", sorted.
QVector<TSubcontractor> getSubcontractorsSorted(TReportContext& ctx);
// Every software entry of the side's active activities paired with each of their data
// categories, in index order; empty for shtNone.
QVector<TSoftware> getSoftwareAll(TReportContext& ctx, TSheduleType side);

// The responsible party's active activities that serve profiling, scoring, or carry a high risk
// in their current version, in index order.
QVector<TListedActivity> getListedActivities(TReportContext& ctx, TActivityListKind kind);
// Every entry of the side's index up to the first gap, whatever its state; nothing when the
// index is missing or for shtNone.
std::optional<QVector<TEvalItem>> getEvaluation(TReportContext& ctx, TSheduleType side);

} // namespace RegisterRecords
