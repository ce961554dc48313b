#include "commondata/UnSubcontractorEdit.h"

#include "commondata/UnRecordForm.h"
#include "platform/Clock.h"
#include "storage/Errors.h"
#include "ui/InputFilter.h"
#include "ui/MsgBox.h"

#include <QPlainTextEdit>

using namespace SubcontractorFiles;

TfrmSubcontractorEdit::TfrmSubcontractorEdit(QWidget* parent, const QString& clientFolder, bool encrypted)
    : TfrmSubcontractorAdd(parent, clientFolder, encrypted)
{
    setObjectName(QStringLiteral("frmSubcontractorEdit"));
    setWindowTitle(QStringLiteral("Subunternehmer bearbeiten"));
    InputFilter::SetMaxLength(memService, ServiceMaxLengthEdit);
}

void TfrmSubcontractorEdit::showEvent(QShowEvent* event)
{
    if (!FLoaded) {
        FLoaded = true;
        TSubcontractor s;
        try {
            Read(FSaveDir, FEncrypted, FCurrSection, s);
        } catch (const EVelloxError& e) {
            MsgBox::Error(this, e.Message());
        }
        SetData(s);
    }
    TfrmSubcontractorAdd::showEvent(event);
}

bool TfrmSubcontractorEdit::Store(TSubcontractor& s)
{
    TEditResult result;
    try {
        result = Edit(FSaveDir, FEncrypted, FCurrSection, s, Clock::Now());
    } catch (const EVelloxError& e) {
        SaveFailed(e.Message());
        return false;
    }
    if (RecordForm::Refused(this, result.Result))
        return false;
    FOldName = result.OldName;
    // The subcontractor is saved; a failure here leaves only the names shown in the index.
    if (FOldName != s.Name) {
        try {
            FIndexRenamed = RenameInProcessorIndex(FSaveDir, FEncrypted, FOldName, s.Name);
        } catch (const EVelloxError& e) {
            SaveFailed(e.Message());
        }
    }
    return true;
}
