#pragma once

#include "clients/ClientValidation.h"
#include "storage/ClientFiles.h"

#include <QDialog>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class TRadioGroup;
class TSession;

// "Neuer Mandant": the master data of a new client. On OK the checks run in their order; when
// they pass, the dialog hands its data to the session, which writes the client's folder,
// client.ini and categories.ini, and the dialog closes with Accepted. The caller then loads the
// client ClientName() into the views.
class TfrmAddClient : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAddClient)

public:
    TfrmAddClient(QWidget* parent, TSession& session);

    // After Accepted: the name of the client's folder to select.
    const QString& ClientName() const { return FClientName; }

    // Index of the right column's mode.
    enum { pcModeSameAsLeft = 0, pcModeOther = 1 };

protected:
    // Build the dialog without presets (the edit dialog loads its values instead).
    struct TNoPresets {};
    TfrmAddClient(QWidget* parent, TSession& session, TNoPresets);

    ClientValidation::TClientForm Form() const;
    // The master data as the dialog holds them.
    TClientData Data() const;
    void SetData(const TClientData& data);
    // Sets the right column's mode without asking; enables or disables the right column.
    void SetPcMode(int mode);

    // The checks of OK; the edit dialog has its own name clash rule.
    virtual ClientValidation::TCheckResult Check() const;
    // Hands the data to the session's save; false (after a message) when that failed.
    virtual bool Store();

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    TSession& FSession;
    const QString FSaveDir;
    QString FClientName;

    QLineEdit* edtName;
    TRadioGroup* rgRespGroup;
    TRadioGroup* rgPcMode;
    TRadioGroup* rgPcGroup;
    QPlainTextEdit* memRespData;
    QPlainTextEdit* memRespDeputy;
    QPlainTextEdit* memRespAgent;
    QPlainTextEdit* memRespPrivacyOfficer;
    QPlainTextEdit* memPcData;
    QPlainTextEdit* memPcDeputy;
    QPlainTextEdit* memPcAgent;
    QPlainTextEdit* memPcPrivacyOfficer;
    QScrollArea* ScrollBox;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void buildUi();
    void applyPresets();
    void okClicked();
    void pcModeClicked(int index);
    void respGroupClicked(int index);
    void copyLeftToRight();
    void markFailure(const ClientValidation::TCheckResult& result);
    QPlainTextEdit* addressField(const QString& objectName, const QString& caption, QWidget* column);

    int FPcMode = pcModeSameAsLeft;
    QBoxLayout* FColumns = nullptr;
};
