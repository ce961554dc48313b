/*
 * Reuses the subcontractor form to change a stored record: LoadRecord() fills the fields from the
 * section CurrSection(), and Store() saves under that section, even after a rename.
 */
#include "commondata/UnSubcontractorEdit.h"

#include "session/Session.h"
#include "ui/InputFilter.h"

#include <QPlainTextEdit>

using namespace SubcontractorFiles;

TfrmSubcontractorEdit::TfrmSubcontractorEdit(QWidget* parent, TSession& session)
    : TfrmSubcontractorAdd(parent, session)
{
    setObjectName(QStringLiteral("frmSubcontractorEdit"));
    setWindowTitle(QStringLiteral("Subunternehmer bearbeiten"));
    // The base constructor has already created memService with the limit for new entries, so this
    // call must follow it.
    InputFilter::SetMaxLength(memService, ServiceMaxLengthEdit);
}

void TfrmSubcontractorEdit::LoadRecord()
{
    TSubcontractor s;
    try {
        FNoted = std::make_unique<Team::TNotedRead>(FSession.Store(), FSession.CurrentClient().SubcontractorsFile());
        Read(FSession.CurrentClient(), CurrSection(), s);
    } catch (...) {
        SetData(s);
        throw;
    }
    SetData(s);
}

bool TfrmSubcontractorEdit::Store()
{
    TSession::TSubcontractorEdit result;
    // SavedBy understands just the save result, so the lambda keeps the whole struct for the old
    // name and index error.
    if (!SavedBy([this, &result] {
            result = FSession.EditSubcontractor(CurrSection(), FSaved);
            return result.Result;
        }))
        return false;
    FOldName = result.OldName;
    // The subcontractor is saved; a failure here leaves only the names shown in the index.
    if (!result.IndexError.isEmpty())
        SaveFailed(result.IndexError);
    return true;
}
