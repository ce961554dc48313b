/*
 * Turns the add form into an edit form, emptying edtProcess before OpenStored so that a missing
 * file leaves no opening text behind.
 */
#include "activities/UnRespProcEdit.h"

#include <QLineEdit>

const QString TfrmRespProcEdit::Caption = QStringLiteral("Verarbeitungstätigkeit ändern");

TfrmRespProcEdit::TfrmRespProcEdit(QWidget* parent, TSession& session, int procId)
    : TfrmRespProcAdd(parent, session)
    , FProcId(procId)
{
    setObjectName(QStringLiteral("frmRespProcEdit"));
    setWindowTitle(Caption);
    edtProcess->clear();
    OpenStored(procId);
}
