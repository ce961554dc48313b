#pragma once

#include "commondata/DepartmentFiles.h"
#include "commondata/UnRecordForm.h"

class QComboBox;
class QLineEdit;

// "Fachabteilung und Ansprechpartner anlegen": a new department with its contact person. OK
// checks the required fields in their order and adds the department to departments.ini through
// the session, which tells the lists; the dialog then closes with Accepted and Saved() holds
// what was written.
class TfrmDepartmentAdd : public TRecordDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmDepartmentAdd)

public:
    TfrmDepartmentAdd(QWidget* parent, TSession& session);

    // After Accepted: the department as stored, with its id.
    const DepartmentFiles::TDepartment& Saved() const { return FSaved; }

protected:
    DepartmentFiles::TDepartment Data() const;
    void SetData(const DepartmentFiles::TDepartment& d);

    QList<QWidget*> Fields() const override;
    TRefusal CheckInput() override;
    bool Store() override;
    void showEvent(QShowEvent* event) override;

    // The checked input, and after Store() the department as stored.
    DepartmentFiles::TDepartment FSaved;

    QLineEdit* edtDepartment;
    QComboBox* cbSalutation;
    QComboBox* cbTitle;
    QLineEdit* edtFirstName;
    QLineEdit* edtLastName;
    QLineEdit* edtPhone;
    QLineEdit* edtFax;
    QLineEdit* edtMail;

private:
    void buildUi();
};
