#pragma once

#include "activities/ActivityRecord.h"

#include <QDateTime>

namespace TeamTest {

// A small activity of the responsible party, enough for a save.
inline TActivityRecord Record(const QString& name)
{
    TActivityRecord r;
    r.ProcessName = name;
    r.ProcessStart = QDateTime(QDate(2026, 1, 2), QTime(8, 0));
    r.ProcessChanged = r.ProcessStart;
    r.Responsible = QStringLiteral("1|");
    r.Purpose = QStringLiteral("Zweck von ") + name;
    return r;
}

} // namespace TeamTest
