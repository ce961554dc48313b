#pragma once

#include "commondata/DepartmentFiles.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Fachabteilung und Ansprechpartner anlegen": a new department with its contact person. OK
// checks the required fields in their order and adds the department to departments.ini; the
// dialog then closes with Accepted and Saved() holds what was written. The opener puts the
// row into the lists.
class TfrmDepartmentAdd : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmDepartmentAdd)

public:
    TfrmDepartmentAdd(QWidget* parent, const QString& clientFolder, bool encrypted);

    // After Accepted: the department as stored, with its id.
    const DepartmentFiles::TDepartment& Saved() const { return FSaved; }

protected:
    DepartmentFiles::TDepartment Data() const;
    void SetData(const DepartmentFiles::TDepartment& d);

    // Writes the checked department; false (after a message) when the dialog stays open.
    virtual bool Store(DepartmentFiles::TDepartment& d);
    // Shows the error of a failed save.
    void SaveFailed(const QString& message);

    void showEvent(QShowEvent* event) override;

    const QString FSaveDir;
    const bool FEncrypted;

    QLineEdit* edtDepartment;
    QComboBox* cbSalutation;
    QComboBox* cbTitle;
    QLineEdit* edtFirstName;
    QLineEdit* edtLastName;
    QLineEdit* edtPhone;
    QLineEdit* edtFax;
    QLineEdit* edtMail;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void buildUi();
    void okClicked();

    DepartmentFiles::TDepartment FSaved;
};
