#pragma once

// Set-up shared by both programs' entry points.
namespace Gui {

// Routes the logic layer's pending-events calls to the event loop, at most every few
// milliseconds so that long scans do not spend their time in the event loop.
void InstallPendingEventsHook();

// Makes the program's pictures (":/icons/...") available; call once after the application.
void InitResources();

} // namespace Gui
