#pragma once

#include "activities/RiskCriteria.h"
#include "reports/ReportContext.h"
#include "reports/ReportHtml.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>

// A responsible department of an activity as the record lists it: the contact name only when
// the run prints department contacts.
struct TSheetDepartment {
    QString Name;
    QString Contact;
};

// A subcontractor of a processor activity: the address ("street, zip town, country", empty
// parts left out) only when the run prints subcontractor contacts.
struct TSheetSubcontractor {
    QString Name;
    QString Address;
    QString Service;
};

// The current version of one activity with everything its sheet shows, read once from the
// files: the one place the HTML sheets, the Word and OpenDocument files and the activity tables
// take an activity's fields from. Texts and list entries are the stored values (nothing
// escaped); lists keep their stored order, entries cut at 255 characters as every reader does.
struct TActivityFields {
    TActivitySide Side = sideResp;
    // The version read: the latest, or the one the run's version selector chose; 0 when the
    // selector leaves the activity out (nothing else is read then).
    int Version = 0;
    QString Number;      // "process_id" as stored
    int NumberValue = 0; // the same as a number, 0 when absent
    QString Name;
    QDateTime Start; // invalid when not stored
    QDateTime Changed;

    // The responsible party.
    QVector<TSheetDepartment> Departments; // the stored numbers found in departments.ini, file order
    QString Purpose;
    bool Profiling = false;
    bool Scoring = false;
    QString Method;
    QVector<QString> ProcessingLaw;
    QVector<ReportHtml::TFlaggedEntry> ReciInternal; // flags R, M, D; entries without caption left out
    QVector<ReportHtml::TFlaggedEntry> ReciExternal;
    int RiskTotal = 0;
    // The ratings of the criteria A to L as stored ("50" when absent).
    std::array<QString, RiskCriteria::Count> RiskSev;
    std::array<QString, RiskCriteria::Count> RiskProhab;
    QString RiskPicture; // the picture's path when the file is there

    // The processor.
    QString Client;             // "responsible": the client and every controller
    QVector<QString> Computing; // "purpose": categories of processing
    QVector<TSheetSubcontractor> Subcontractors;

    // Both sides.
    QVector<QString> Victims;
    QVector<QString> CatNormal;
    QVector<QString> CatSpecial;
    bool Transfer = false;
    QString TransferDesc;
    QString TransferReci;
    QString TransferReason;
    QVector<QString> TransferLaw;
    bool TransferLaw4911 = false;
    bool TransferLaw4912 = false;
    QString TransferWaranties;
    QVector<QString> DelDeadline;
    QVector<ReportHtml::TFlaggedEntry> Software; // flags R, M, D, I, S, C
    QVector<QString> Toms;                       // the non-empty entries
};

namespace ActivityFields {

// The fields of the current version ("FILE"/"version", 1 when absent) of an activity file, or of
// the version the run's selector chooses (TReportContext::ActivityVersion), with
// the departments and subcontractors it names. Reads only the keys the side's sheet prints.
// Throws EConvertError for a stored number or date that is none, EFileError for a file that
// cannot be read. The file must exist.
TActivityFields Read(TReportContext& ctx, TActivitySide side, const QString& fileName);

} // namespace ActivityFields
