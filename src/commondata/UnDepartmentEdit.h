#pragma once

#include "commondata/UnDepartmentAdd.h"
#include "team/FileChecks.h"

#include <memory>

// "Fachabteilung und Ansprechpartner bearbeiten": the new-department dialog with its own load
// and save. The opener names the department's section (SetCurrSection: "%s-%s-%s" of the
// selected row's caption, first and last name) before the dialog shows; the edit keeps the id,
// so activities show the changed values without being touched.
class TfrmDepartmentEdit final : public TfrmDepartmentAdd
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmDepartmentEdit)

public:
    TfrmDepartmentEdit(QWidget* parent, TSession& session);

protected:
    bool Store() override;
    void LoadRecord() override;

private:
    // What LoadRecord read: "OK" writes nothing over another user's change of it.
    std::unique_ptr<Team::TNotedRead> FNoted;
};
