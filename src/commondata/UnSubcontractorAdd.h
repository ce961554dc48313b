#pragma once

#include "commondata/SubcontractorFiles.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Subunternehmer anlegen": a new subcontractor. OK checks the required fields in their order
// and adds the subcontractor to subcontractors.ini; the dialog then closes with Accepted and
// Saved() holds what was written. The opener puts the row into the lists.
class TfrmSubcontractorAdd : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSubcontractorAdd)

public:
    TfrmSubcontractorAdd(QWidget* parent, const QString& clientFolder, bool encrypted);

    // After Accepted: the subcontractor as stored, with its id.
    const SubcontractorFiles::TSubcontractor& Saved() const { return FSaved; }

protected:
    SubcontractorFiles::TSubcontractor Data() const;
    void SetData(const SubcontractorFiles::TSubcontractor& s);

    // Writes the checked subcontractor; false (after a message) when the dialog stays open.
    virtual bool Store(SubcontractorFiles::TSubcontractor& s);
    void SaveFailed(const QString& message);

    void showEvent(QShowEvent* event) override;

    const QString FSaveDir;
    const bool FEncrypted;

    QLineEdit* edtName;
    QLineEdit* edtContact;
    QLineEdit* edtStreet;
    QLineEdit* edtZip;
    QLineEdit* edtTown;
    QLineEdit* edtCountry;
    QLineEdit* edtPhone;
    QLineEdit* edtFax;
    QLineEdit* edtMail;
    QPlainTextEdit* memService;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void buildUi();
    void okClicked();

    SubcontractorFiles::TSubcontractor FSaved;
};
