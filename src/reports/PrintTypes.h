#pragma once

#include "activities/ActivityRecord.h"

// What the report dialog is opened for: the report kind, whether it is printed or sent, and
// which side of the client the page showing in the main window stands for.
enum TPrintMode {
    prComplete = 0,
    prGeneralForm = 1,
    prShedules = 2,
    prShedule = 3,
    prTOMs = 4,
    prOverview = 5,
    prEvaluation = 6,
    prProfiling = 7,
    prScoring = 8,
    prRisks = 9,
    prSoftware = 10,
    prDepart = 11,
    prSubcontractors = 12,
    prCoreData = 13,
};

enum TPrintExec { pexPrint = 0, pexSend = 1 };

// shtNone: neither activity page shows (the common data do).
enum TSheduleType { shtNone = 0, shtResp = 1, shtPC = 2 };

inline TActivitySide SideOf(TSheduleType side)
{
    return side == shtPC ? sideProcessor : sideResp;
}
