#pragma once

#include <QDateTime>

// The one source of "now" for stamps, due dates and file names. Tests fix it.
namespace Clock {

QDateTime Now();
QDate Today();

// A valid value freezes the clock at that moment; an invalid one returns to the system clock.
void SetFixed(const QDateTime& now);
// Tests: every call of Now() returns the current value and then moves it on by `stepMs`, so that
// code taking the time more than once shows it. SetFixed ends it.
void SetStepping(const QDateTime& start, qint64 stepMs);

} // namespace Clock
