/*
 * Turns the new-department form into an editor that fills the inherited fields from the section
 * CurrSection() and saves FSaved back under it.
 */
#include "commondata/UnDepartmentEdit.h"

#include "session/Session.h"

using namespace DepartmentFiles;

TfrmDepartmentEdit::TfrmDepartmentEdit(QWidget* parent, TSession& session)
    : TfrmDepartmentAdd(parent, session)
{
    setObjectName(QStringLiteral("frmDepartmentEdit"));
    setWindowTitle(QStringLiteral("Fachabteilung und Ansprechpartner bearbeiten"));
}

void TfrmDepartmentEdit::LoadRecord()
{
    TDepartment d;
    try {
        FNoted = std::make_unique<Team::TNotedRead>(FSession.Store(), FSession.CurrentClient().DepartmentsFile());
        Read(FSession.CurrentClient(), CurrSection(), d);
    } catch (...) {
        // The fields are set even on failure, from whatever `d` holds, before the error travels
        // on.
        SetData(d);
        throw;
    }
    SetData(d);
}

bool TfrmDepartmentEdit::Store()
{
    return SavedBy([this] { return FSession.EditDepartment(CurrSection(), FSaved); });
}
