#pragma once

#include <QDateTime>

// The one source of "now" for stamps, due dates and file names. Tests fix it.
namespace Clock {

QDateTime Now();
QDate Today();

// A valid value freezes the clock at that moment; an invalid one returns to the system clock.
void SetFixed(const QDateTime& now);

} // namespace Clock
