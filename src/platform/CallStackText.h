#pragma once

#include "platform/ExceptionTracking.h"

#include <QStringList>

// The lines of a recorded call stack, one per frame, each naming the module that holds the code,
// and where the debugging information allows, the function and the source line:
//   [00005581A2C3D4E5] vellox: TConfigFile::Save() (ZelClasses.cpp:540)
namespace CallStackText {

QStringList Lines(const ExceptionTracking::TStack& stack);

// The frame's address as the report writes it: at least 8 hexadecimal digits, upper case.
QString Address(quintptr address);

} // namespace CallStackText
