/*
 * Asks for user name and password, and for a confirmation when an existing user has no password
 * stored yet. Leaving the name field looks the user up into FUser, which decides whether the
 * confirmation row shows. The login button repeats that lookup, then lets Accounts check the
 * entries and complete the login. A refused check marks a field and keeps the dialog open.
 */
#include "shell/UnLogin.h"

#include "storage/Errors.h"
#include "ui/InputFilter.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int DialogWidth = 440;
// The height without the confirmation row; setConfirmationShown adds ConfirmRowHeight to it.
constexpr int DialogHeight = 124;
constexpr int LabelLeft = 16;
constexpr int FieldLeft = 200;
constexpr int FieldWidth = 224;
constexpr int RowHeight = 24;
constexpr int FirstRowTop = 16;
constexpr int ButtonWidth = 100;
constexpr int ButtonHeight = 28;

QLineEdit* addField(QWidget* parent, const QString& objectName, int top, bool secret)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setGeometry(FieldLeft, top, FieldWidth, RowHeight);
    field->setMaxLength(Accounts::MaxLength);
    if (secret)
        field->setEchoMode(QLineEdit::Password);
    InputFilter::TrimOnExit(field);
    return field;
}

QLabel* addLabel(QWidget* parent, const QString& objectName, const QString& text, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // The label ends 4 pixels before the fields: 200 - 16 - 4 gives a width of 180.
    label->setGeometry(LabelLeft, top, FieldLeft - LabelLeft - 4, RowHeight);
    return label;
}

} // namespace

TfrmLogin::TfrmLogin(QWidget* parent, const QString& usersFile, const TStoreContext& store)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , FUsersFile(usersFile)
    , FStore(store)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Anmeldung"));

    // The distance between rows equals the height the dialog gains, so the third row fits exactly
    // into the added space.
    const int rowStep = ConfirmRowHeight;
    lblUser = addLabel(this, QStringLiteral("lblUser"), QStringLiteral("Benutzer:"), FirstRowTop);
    edtUser = addField(this, QStringLiteral("edtUser"), FirstRowTop, false);
    lblPwd = addLabel(this, QStringLiteral("lblPwd"), QStringLiteral("Kennwort:"), FirstRowTop + rowStep);
    edtPwd = addField(this, QStringLiteral("edtPwd"), FirstRowTop + rowStep, true);
    lblPwdConfirm = addLabel(this, QStringLiteral("lblPwdConfirm"), QStringLiteral("Kennwort bestätigen:"),
                             FirstRowTop + 2 * rowStep);
    edtPwdConfirm = addField(this, QStringLiteral("edtPwdConfirm"), FirstRowTop + 2 * rowStep, true);

    btnLogin = new QPushButton(QStringLiteral("Anmelden"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("Beenden"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    // editingFinished comes on Enter as well as on leaving the field, so a lookup may already have
    // run when loginClicked starts.
    connect(edtUser, &QLineEdit::editingFinished, this, &TfrmLogin::refreshUser);
    connect(btnLogin, &QPushButton::clicked, this, &TfrmLogin::loginClicked);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Set to true first so that the next call sees a change. With false it would return early, and
    // the buttons and the dialog would never get their first geometry.
    FConfirmationShown = true;
    setConfirmationShown(false);
    edtUser->setFocus();
}

void TfrmLogin::setConfirmationShown(bool shown)
{
    lblPwdConfirm->setVisible(shown);
    edtPwdConfirm->setVisible(shown);
    // Visibility is set on each call, but the geometry is worked out only when the state changes.
    if (shown == FConfirmationShown)
        return;
    FConfirmationShown = shown;
    const int height = DialogHeight + (shown ? ConfirmRowHeight : 0);
    // Without the extra row the buttons start at 124 - 28 - 16 = 80. Horizontally they begin at
    // 440 - 200 - 24 = 216 and 440 - 100 - 16 = 324, which leaves 8 pixels between them.
    const int buttonTop = height - ButtonHeight - 16;
    btnLogin->setGeometry(DialogWidth - 2 * ButtonWidth - 24, buttonTop, ButtonWidth, ButtonHeight);
    btnClose->setGeometry(DialogWidth - ButtonWidth - 16, buttonTop, ButtonWidth, ButtonHeight);
    setFixedSize(DialogWidth, height);
}

void TfrmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    edtUser->setFocus();
}

void TfrmLogin::refreshUser()
{
    try {
        FUser = Accounts::LookUp(FUsersFile, edtUser->text(), FStore);
    } catch (const EVelloxError& e) {
        // A failed lookup must not leave the previous user's data behind, so a fresh record takes
        // its place and carries only the typed name.
        FUser = TUser();
        FUser.UserName = edtUser->text().trimmed();
        MsgBox::Error(this, e.Message());
    }
    // A user with a stored password or one that does not exist gets no confirmation row.
    setConfirmationShown(FUser.UserExists && FUser.Pwd.isEmpty());
}

void TfrmLogin::loginClicked()
{
    // Enter may come straight from a field that was never left: take the fields as they are now.
    for (QLineEdit* field : {edtUser, edtPwd, edtPwdConfirm}) {
        // Passwords are trimmed like the name, so blanks at either end never count. setText is
        // skipped when nothing changes, since it would reset the cursor and the undo history.
        if (field->text() != field->text().trimmed())
            field->setText(field->text().trimmed());
    }
    // The user is read again so that the check works with the current name and the current state
    // of the file. This can also bring up the confirmation row, so FConfirmationShown is read only
    // afterwards.
    refreshUser();
    // Text left in a hidden confirmation field is ignored.
    const QString confirmation = FConfirmationShown ? edtPwdConfirm->text() : QString();
    const Accounts::TLoginCheck check = Accounts::CheckLogin(FUser, edtPwd->text(), confirmation);
    if (check.Failed()) {
        refuse(check);
        return;
    }
    try {
        Accounts::CompleteLogin(FUsersFile, FUser, edtPwd->text(), FStore);
    } catch (const EVelloxError& e) {
        // Without a stored first password there is no login; a password kept in clear is
        // simply replaced at a later login.
        if (FUser.Pwd.isEmpty()) {
            MsgBox::Error(this,
                          QStringLiteral("Das Kennwort kann nicht gespeichert werden!\r\rFehler: ") + e.Message());
            return;
        }
    }
    // Reached after a completed login and also when only the replacing of an existing password
    // failed.
    accept();
}

void TfrmLogin::refuse(const Accounts::TLoginCheck& check)
{
    // The message comes first and the focus is set after it is closed, so the cursor ends up in
    // the marked field.
    MsgBox::Warning(this, check.Message);
    // Anything other than the user name leads to the password field, a wrong confirmation
    // included.
    QLineEdit* field = check.Focus == Accounts::TLoginCheck::TFocus::User ? edtUser : edtPwd;
    Marking::Mark(field);
    field->setFocus();
}
