#pragma once

#include "commondata/SubcontractorFiles.h"
#include "commondata/UnRecordForm.h"

class QLineEdit;
class QPlainTextEdit;

// "Subunternehmer anlegen": a new subcontractor. OK checks the required fields in their order
// and adds the subcontractor to subcontractors.ini through the session, which tells the lists;
// the dialog then closes with Accepted and Saved() holds what was written.
class TfrmSubcontractorAdd : public TRecordDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSubcontractorAdd)

public:
    TfrmSubcontractorAdd(QWidget* parent, TSession& session);

    // After Accepted: the subcontractor as stored, with its id.
    const SubcontractorFiles::TSubcontractor& Saved() const { return FSaved; }

protected:
    SubcontractorFiles::TSubcontractor Data() const;
    void SetData(const SubcontractorFiles::TSubcontractor& s);

    QList<QWidget*> Fields() const override;
    TRefusal CheckInput() override;
    bool Store() override;
    void showEvent(QShowEvent* event) override;

    // The checked input, and after Store() the subcontractor as stored.
    SubcontractorFiles::TSubcontractor FSaved;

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

private:
    void buildUi();
};
