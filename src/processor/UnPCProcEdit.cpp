/*
 * Runs the whole constructor of the add form first, then changes name and title and loads the
 * stored version.
 */
#include "processor/UnPCProcEdit.h"

const QString TfrmPCProcEdit::Caption = QStringLiteral("Auftragsverarbeitung ändern");

TfrmPCProcEdit::TfrmPCProcEdit(QWidget* parent, TSession& session, int procId)
    : TfrmPCProcAdd(parent, session)
    , FProcId(procId)
{
    setObjectName(QStringLiteral("frmPCProcEdit"));
    setWindowTitle(Caption);
    OpenStored(procId);
}
