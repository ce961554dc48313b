#pragma once

#include "commondata/UnDepartmentAdd.h"

// "Fachabteilung und Ansprechpartner bearbeiten": the new-department dialog with its own load
// and save. The opener names the department's section before the dialog shows; the edit keeps
// the id, so activities show the changed values without being touched.
class TfrmDepartmentEdit final : public TfrmDepartmentAdd
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmDepartmentEdit)

public:
    TfrmDepartmentEdit(QWidget* parent, const QString& clientFolder, bool encrypted);

    // The section of the selected row: "%s-%s-%s" of its caption, first and last name.
    void SetCurrSection(const QString& section) { FCurrSection = section; }
    const QString& CurrSection() const { return FCurrSection; }

protected:
    bool Store(DepartmentFiles::TDepartment& d) override;
    void showEvent(QShowEvent* event) override;

private:
    QString FCurrSection;
    bool FLoaded = false;
};
