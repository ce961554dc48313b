/*
 * Shows a failed save's message; a failure without one just returns false, silently.
 */
#include "activities/UnActivitySave.h"

#include "ui/MsgBox.h"

bool ReportActivitySave(QWidget* parent, const ActivityFiles::TActivitySaveResult& result)
{
    if (!result.Saved && !result.Message.isEmpty())
        MsgBox::Error(parent, result.Message);
    return result.Saved;
}
