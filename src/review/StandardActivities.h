#pragma once

#include <QStringList>

// The catalogue of standard activities that the assistant offers. Each name serves as the new
// activity's name and as its purpose.
namespace StandardActivities {

// The 219 names, in the order the assistant lists them.
const QStringList& Names();

} // namespace StandardActivities
