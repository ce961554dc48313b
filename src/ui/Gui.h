#pragma once

#include <QIcon>

// Set-up shared by both programs' entry points.
namespace Gui {

// Routes the logic layer's pending-events calls to the event loop, at most every few
// milliseconds so that long scans do not spend their time in the event loop.
void InstallPendingEventsHook();

// The user interface speaks German: Qt's own texts (buttons of message boxes, context menus of
// text fields) come from its German translation when that is installed.
void InstallGermanTranslation();

// The platform's style with corrections: titles of group boxes are given the width they are
// drawn in (some styles measure the ink, which cuts a closing bracket); password fields show "*".
void InstallStyle();

// Makes the program's pictures (":/icons/...") available; call once after the application.
void InitResources();

// The program's own icon in the sizes it ships (after InitResources).
QIcon ApplicationIcon();

// A stored name (client, department, attachment) as the caption of a tab, menu item or button:
// every "&" doubled, so that it shows as it is instead of marking a shortcut key.
QString CaptionOf(const QString& name);

} // namespace Gui
