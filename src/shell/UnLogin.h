#pragma once

#include "shell/Accounts.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Anmeldung": asks for user name and password at start while accounts exist. Accepted means
// logged in; the caller then takes UserName() as the author of every later stamp
// (TSession::SetUserName) and as Settings.UserName. Rejected ("Beenden") ends the program.
class TfrmLogin final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmLogin)

public:
    // Height added while the confirmation field shows.
    static constexpr int ConfirmRowHeight = 32;

    // `store`: how the accounts file is read and written (the session's).
    TfrmLogin(QWidget* parent, const QString& usersFile, const TStoreContext& store);

    // The user name as typed (trimmed); valid after Accepted.
    const QString& UserName() const { return FUser.UserName; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshUser();
    void setConfirmationShown(bool shown);
    void loginClicked();
    void refuse(const Accounts::TLoginCheck& check);

    const QString FUsersFile;
    const TStoreContext FStore;
    TUser FUser;
    bool FConfirmationShown = false;

    QLabel* lblUser;
    QLineEdit* edtUser;
    QLabel* lblPwd;
    QLineEdit* edtPwd;
    QLabel* lblPwdConfirm;
    QLineEdit* edtPwdConfirm;
    QPushButton* btnLogin;
    QPushButton* btnClose;
};
