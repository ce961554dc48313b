#pragma once

#include "activities/ActivityFiles.h"

class QWidget;

// The editors' side of a confirmed save: a failure that carries a message is shown as an error
// box; the editor stays open either way. Returns whether the activity was saved.
bool ReportActivitySave(QWidget* parent, const ActivityFiles::TActivitySaveResult& result);
