#pragma once

#include "processor/UnPCProcAdd.h"

// "Auftragsverarbeitung ändern": the processor's editor with the latest version of an activity
// loaded. "OK" appends the next version to the activity file, makes the index entry active
// again and overwrites the row of its number in the grid; the result is Accepted only after a
// successful save.
class TfrmPCProcEdit final : public TfrmPCProcAdd
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPCProcEdit)

public:
    static const QString Caption;

    // Reads activity `procId` of the session's current client; a missing file opens an empty
    // form. Throws EVelloxError when the file cannot be read.
    TfrmPCProcEdit(QWidget* parent, TSession& session, int procId);

    int ProcId() const { return FProcId; }

private:
    const int FProcId;
};
