#include "commondata/UnDepartmentEdit.h"

#include "commondata/UnRecordForm.h"
#include "platform/Clock.h"
#include "storage/Errors.h"
#include "ui/MsgBox.h"

using namespace DepartmentFiles;

TfrmDepartmentEdit::TfrmDepartmentEdit(QWidget* parent, const QString& clientFolder, bool encrypted)
    : TfrmDepartmentAdd(parent, clientFolder, encrypted)
{
    setObjectName(QStringLiteral("frmDepartmentEdit"));
    setWindowTitle(QStringLiteral("Fachabteilung und Ansprechpartner bearbeiten"));
}

void TfrmDepartmentEdit::showEvent(QShowEvent* event)
{
    if (!FLoaded) {
        FLoaded = true;
        TDepartment d;
        try {
            Read(FSaveDir, FEncrypted, FCurrSection, d);
        } catch (const EVelloxError& e) {
            MsgBox::Error(this, e.Message());
        }
        SetData(d);
    }
    TfrmDepartmentAdd::showEvent(event);
}

bool TfrmDepartmentEdit::Store(TDepartment& d)
{
    try {
        return !RecordForm::Refused(this, Edit(FSaveDir, FEncrypted, FCurrSection, d, Clock::Now()));
    } catch (const EVelloxError& e) {
        SaveFailed(e.Message());
        return false;
    }
}
