#pragma once

#include <functional>

// Long loops of the logic layer let the user interface repaint and react in between.
// The GUI installs QCoreApplication::processEvents here; without a GUI it is a no-op.
namespace PendingEvents {

void SetHook(std::function<void()> hook);
void Process();

} // namespace PendingEvents
