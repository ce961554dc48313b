#pragma once

#include "activities/ActivityLists.h"
#include "activities/Risk.h"
#include "activities/RiskCriteria.h"
#include "storage/ClientFolder.h"

#include <QDateTime>
#include <QString>

// A first save creates the activity; an edit appends a version to it.
enum TSaveKind { skNew, skEdited };

// One version of an activity as the editors hand it over. The lists hold the editor's rows,
// ticked or not: the activity keeps the ticked ones, the client's selection lists all of them.
// A record read back from a file holds the stored (ticked) entries only.
struct TActivityRecord {
    int ProcessId = 0; // read back only: "process_id" of the version (0 when absent)
    QString ProcessName;
    QDateTime ProcessStart; // for a processor activity the date of the contract
    QDateTime ProcessChanged;
    // "responsible" as stored: the department numbers each followed by "|" (GetResponsibleId),
    // or for a processor activity the free text naming the client.
    QString Responsible;
    QString Purpose;      // responsible party only
    TCheckList Computing; // processor only: categories of processing, stored as "purpose"
    bool Profiling = false;
    bool Scoring = false;
    QString Method;
    TCheckList ProcessingLaw;
    TCheckList Victims;
    TCheckList CatNormal;
    TCheckList CatSpecial;
    TCheckList ReciInternal{ActivityLists::RecipientFlags, {}};
    TCheckList ReciExternal{ActivityLists::RecipientFlags, {}};
    bool Transfer = false;
    QString TransferDesc;
    QString TransferReci;
    QString TransferReason;
    TCheckList TransferLaw;
    bool TransferLaw4911 = false;
    bool TransferLaw4912 = false;
    QString TransferWaranties;
    TCheckList DelDeadline;
    TCheckList Software{ActivityLists::SoftwareFlags, {}};
    // Processor only: the ticked subcontractors' ids each followed by "|", and their names joined
    // by ", " for the index (the names are not kept in the activity file).
    QString Subcontractors;
    QString SubcontractorNames;
    RiskCriteria::TRatings RiskSev = RiskCriteria::StartRatings();
    RiskCriteria::TRatings RiskProhab = RiskCriteria::StartRatings();
    int RiskTotal = rskNone;
    TCheckList Toms;
};
