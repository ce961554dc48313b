#pragma once

#include "activities/UnRespProcAdd.h"

// "Verarbeitungstätigkeit ändern": the activity editor with the latest version of an activity
// loaded. "OK" appends the next version to the activity file and overwrites the row of its
// number in the grid; the result is Accepted only after a successful save.
class TfrmRespProcEdit final : public TfrmRespProcAdd
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmRespProcEdit)

public:
    static const QString Caption;

    // Reads activity `procId` of the session's current client; a missing file opens an empty
    // form. Throws EVelloxError when the file cannot be read.
    TfrmRespProcEdit(QWidget* parent, TSession& session, int procId);

    int ProcId() const { return FProcId; }

private:
    const int FProcId;
};
