/*
 * Checks account lookup, the numbered login checks, password hashing and the login dialog against
 * an accounts file in a temporary data folder. init() makes a new folder and clears the message
 * box state; cleanup() fails a test that leaves a queued answer unused. Tests seed the file
 * through writeAccount(), run the Accounts functions or a TfrmLogin on it, and read the outcome
 * back with storedPwd(). The hash made once in initTestCase() stands in wherever an account needs
 * a hashed password.
 */
#include "shell/Accounts.h"
#include "shell/UnLogin.h"
#include "storage/DataFolder.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/TestStore.h"
#include "ui/Gui.h"
#include "ui/InputFilter.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Holds upper and lower case on purpose: tests type it as "max MUSTERMANN" or "max mustermann" and
// expect the same account.
const QString User = QStringLiteral("Max Mustermann");

// Finds a control by object name and widget type. A control that was renamed or changed its class
// ends the whole run here, so callers use the result without a null check.
template <typename T>
T* child(QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("control %s not found", name);
    return found;
}

} // namespace

// Qt Test runs the private slots as tests, except initTestCase(), init() and cleanup(). A slot
// ending in _data supplies the rows of its namesake, and init() and cleanup() run around each row,
// so rows cannot affect one another through the file.
class TestLogin : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init(). usersFile() dereferences it, so neither may be used before init() has
    // run.
    std::unique_ptr<DataFolderFixture> FFolder;
    QString FHash; // of "Geheim12!", made once: hashing is slow on purpose

    QString usersFile() const { return Accounts::GetUserConfigFile(FFolder->Path()); }

    // Adds or changes one account. The config file object ends with this method, so whatever is
    // called next opens the file afresh.
    void writeAccount(const QString& section, const QString& pwd)
    {
        TConfigFile file(usersFile(), TestStore::Mode(true));
        file.WriteString(section, QStringLiteral("pwd"), pwd);
    }

    QString storedPwd(const QString& section)
    {
        TConfigFile file(usersFile(), TestStore::Mode(true));
        // This object is for reading; with automatic saving off it is not meant to write to a file
        // whose contents and permissions the tests compare.
        file.SetAutoSave(false);
        return file.ReadString(section, QStringLiteral("pwd"), QStringLiteral("<none>"));
    }

    // Types into a field and leaves it, as the user does.
    static void enter(QLineEdit* field, const QString& text)
    {
        // setText() alone does not count as the user finishing the field. The focus event is sent
        // directly, so this works on a dialog that was never shown, and sendEvent() returns after
        // the handlers have run.
        field->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }

private slots:
    void initTestCase()
    {
        Gui::InstallStyle();
        FHash = Accounts::HashPassword(QStringLiteral("Geheim12!"));
    }

    void init()
    {
        FFolder = std::make_unique<DataFolderFixture>();
        // Must come before a dialog can open a box: tests queue the answers and afterwards inspect
        // the recorded boxes.
        MsgBox::SetTestMode(true);
        MsgBox::ResetTestState();
    }
    void cleanup()
    {
        // An answer left over means a box the test counted on did not appear. If this fails, the
        // macro returns before the reset below, and the next init() replaces the folder instead.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
        FFolder.reset();
    }

    // The password fields mask each character with "*", the user field shows the name.
    void passwordFieldsShowStars()
    {
        // No account has been written here; masking is a property of the fields and needs no
        // accounts file.
        TfrmLogin dialog(nullptr, usersFile(), TStoreContext());
        for (const char* name : {"edtUser", "edtPwd", "edtPwdConfirm"})
            child<QLineEdit>(&dialog, name)->setText(QStringLiteral("Jörg 1!"));
        QCOMPARE(child<QLineEdit>(&dialog, "edtUser")->displayText(), QStringLiteral("Jörg 1!"));
        // "Jörg 1!" has seven characters, the umlaut and the blank counting as one each, hence
        // seven stars. displayText() is what is drawn, while text() would give the password
        // itself.
        QCOMPARE(child<QLineEdit>(&dialog, "edtPwd")->displayText(), QStringLiteral("*******"));
        QCOMPARE(child<QLineEdit>(&dialog, "edtPwdConfirm")->displayText(), QStringLiteral("*******"));
    }

    // The column "check" holds the number of the failed check, 0 for a pass. Rows with an empty
    // "stored" are first logins and need a confirmation; rows with a stored password leave it
    // empty.
    void checks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<int>("check");
        // Compared for failed checks only; in the passing rows the value is a filler.
        QTest::addColumn<bool>("focusUser");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("1 no name") << "" << "  " << "x" << "x" << 1 << true << "Geben Sie einen Benutzernamen ein!";
        // "x" would also be too short, so the number 2 shows that the user is judged before the
        // password.
        QTest::newRow("2 unknown user") << "" << "Erika" << "x" << "x" << 2 << true
                                        << "Der Nutzer \"Erika\" existiert nicht!";
        QTest::newRow("3 no password") << "" << User << "" << "" << 3 << false << "Geben Sie ein Kennwort ein!";
        QTest::newRow("4 confirmation differs") << "" << User << "Kennwort1!" << "Kennwort2!" << 4 << false
            << "Das bestätigte Kennwort stimmt nicht mit dem Kennwort überein!\rHinweis: Bei der ersten Anmeldung müssen Sie ein Kennwort festlegen!";
        // The comparison with the name ignores letter case. This password has no digit or special
        // character either, so 5 must be decided before 7.
        QTest::newRow("5 password is the name") << "" << User << "max MUSTERMANN" << "max MUSTERMANN" << 5 << false
            << "Benutzername und Kennwort dürfen nicht identisch sein!";
        // Seven characters with digits and "!", so the length is the one rule it breaks.
        QTest::newRow("6 seven characters") << "" << User << "Abc12!x" << "Abc12!x" << 6 << false
            << "Das Kennwort ist zu kurz!\rKennwörter müssen mindestens 8 Zeichen lang sein!";
        // clang-format on
        const QString unsafe = QStringLiteral(
            "Das eingegebene Kennwort ist unsicher!\rKennwörter müssen Sonderzeichen und Zahlen enthalten!");
        // clang-format off
        QTest::newRow("7 eight lower-case letters") << "" << User << "abcdefgh" << "abcdefgh" << 7 << false << unsafe;
        // Nine characters, but a blank does not count as a special character.
        QTest::newRow("7 letters and a blank") << "" << User << "Abcd efgh" << "Abcd efgh" << 7 << false << unsafe;
        // The euro sign is U+20AC, far above 255, so it counts no more than a letter does.
        QTest::newRow("7 signs above 255 do not count") << "" << User << "abcdefg€" << "abcdefg€" << 7 << false << unsafe;
        // Digits alone are enough, as is the single "!" in the next row.
        QTest::newRow("eight digits pass") << "" << User << "12345678" << "12345678" << 0 << false << "";
        QTest::newRow("seven letters and ! pass") << "" << User << "abcdefg!" << "abcdefg!" << 0 << false << "";
        // The counterpart to the euro row: "ä" is U+00E4, which is 228 and within 255, so it
        // counts as a special character.
        QTest::newRow("umlaut passes") << "" << User << "abcdefgä" << "abcdefgä" << 0 << false << "";
        // clang-format on
        const QString wrong = QStringLiteral(
            "Das Kennwort ist falsch! Stellen Sie sicher, dass die Feststelltaste nicht aktiv ist und versuchen Sie es erneut!");
        // clang-format off
        QTest::newRow("hash matches") << "<hash>" << User << "Geheim12!" << "" << 0 << false << "";
        QTest::newRow("8 hash, other case") << "<hash>" << User << "geheim12!" << "" << 8 << false << wrong;
        // Four characters pass here because the rules for length and signs apply when a password
        // is first set, not when a stored one is entered.
        QTest::newRow("clear text matches") << "klar" << User << "klar" << "" << 0 << false << "";
        QTest::newRow("8 clear text, other case") << "klar" << User << "Klar" << "" << 8 << false << wrong;
        QTest::newRow("short old password still valid") << "abc" << "MAX mustermann" << "abc" << "" << 0 << false << "";
        // clang-format on
    }
    void checks()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typedName);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(int, check);
        QFETCH(bool, focusUser);
        QFETCH(QString, message);
        // The marker "<hash>" becomes the shared hash; other values are stored as they stand. The
        // account is written for the row with "Erika" too, so that name is unknown in a file that
        // does have an account.
        writeAccount(User, stored == QLatin1String("<hash>") ? FHash : stored);
        const TUser user = Accounts::LookUp(usersFile(), typedName, TStoreContext());
        const Accounts::TLoginCheck result = Accounts::CheckLogin(user, password, confirmation);
        QCOMPARE(result.Number, check);
        QCOMPARE(result.Message, message);
        if (check != 0)
            QCOMPARE(result.Focus == Accounts::TLoginCheck::TFocus::User, focusUser);
    }

    void lookUpIgnoresLetterCase()
    {
        writeAccount(QStringLiteral("Erika Muster"), QString());
        writeAccount(User, QStringLiteral("klar"));
        // The outer blanks go and the typed letter case stays in UserName, while Section carries
        // the spelling of the file. Later writes need Section to hit the existing entry.
        const TUser user = Accounts::LookUp(usersFile(), QStringLiteral("  max MUSTERMANN "), TStoreContext());
        QVERIFY(user.UserExists);
        QCOMPARE(user.UserName, QStringLiteral("max MUSTERMANN"));
        QCOMPARE(user.Section, User);
        QCOMPARE(user.Pwd, QStringLiteral("klar"));
        // The beginning of a name is no match.
        QVERIFY(!Accounts::LookUp(usersFile(), QStringLiteral("Max"), TStoreContext()).UserExists);
        QVERIFY(Accounts::HasAccounts(usersFile(), TStoreContext()));
        // A file that does not exist counts as having no accounts.
        QVERIFY(!Accounts::HasAccounts(FFolder->FilePath(QStringLiteral("fehlt.ini")), TStoreContext()));
        // The accounts file is always scrambled.
        QVERIFY(!FFolder->ReadFile(DataFolder::AccountsFile).contains("Mustermann"));
    }

    void hashes()
    {
        QVERIFY(FHash.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(Accounts::IsHashed(FHash));
        QVERIFY(Accounts::VerifyPassword(FHash, QStringLiteral("Geheim12!")));
        QVERIFY(!Accounts::VerifyPassword(FHash, QStringLiteral("Geheim12")));
        // Every hash has its own salt.
        QVERIFY(Accounts::HashPassword(QStringLiteral("Geheim12!")) != FHash);
        // A clear-text value is compared as it stands, even one that looks like a hash of
        // another kind.
        QVERIFY(Accounts::VerifyPassword(QStringLiteral("$argon2i$x"), QStringLiteral("$argon2i$x")));
        // An empty stored password must not match an empty entry, or an account without a password
        // would open without setting one.
        QVERIFY(!Accounts::VerifyPassword(QString(), QString()));
    }

    // Follows one account from no password to a stored hash, with a refused attempt in between.
    void firstLoginStoresAHash()
    {
        writeAccount(QStringLiteral("Erika Muster"), FHash);
        writeAccount(User, QString());
        // The login has to store the hash although the file is read-only, and the last line of the
        // test expects the write permission to be gone again.
        QFile::setPermissions(usersFile(), QFileDevice::ReadOwner | QFileDevice::ReadUser);

        TfrmLogin dialog(nullptr, usersFile(), TStoreContext());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Anmeldung"));
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        auto* user = child<QLineEdit>(&dialog, "edtUser");
        auto* pwd = child<QLineEdit>(&dialog, "edtPwd");
        auto* confirm = child<QLineEdit>(&dialog, "edtPwdConfirm");
        QCOMPARE(pwd->echoMode(), QLineEdit::Password);
        QCOMPARE(confirm->echoMode(), QLineEdit::Password);
        QCOMPARE(user->maxLength(), 50);
        const int height = dialog.height();
        // isHidden() is asked because the dialog is never shown in this test; isVisible() would be
        // false for every control.
        QVERIFY(confirm->isHidden());

        // A user without password gets the confirmation field, the dialog grows by 32 pixels.
        enter(user, QStringLiteral("  max mustermann "));
        QCOMPARE(user->text(), QStringLiteral("max mustermann"));
        QVERIFY(!confirm->isHidden());
        QVERIFY(!child<QLabel>(&dialog, "lblPwdConfirm")->isHidden());
        QCOMPARE(dialog.height(), height + 32);
        // This account has a password, so the field goes and the height returns to the start. The
        // next switch must give height + 32 again, not + 64.
        enter(user, QStringLiteral("erika muster"));
        QVERIFY(confirm->isHidden());
        QCOMPARE(dialog.height(), height);
        enter(user, QStringLiteral("max mustermann"));
        QCOMPARE(dialog.height(), height + 32);

        enter(pwd, QStringLiteral(" abcdefgh "));
        QCOMPARE(pwd->text(), QStringLiteral("abcdefgh"));
        enter(confirm, QStringLiteral("abcdefgh"));
        // Queued before the click, since the box is answered while click() is still running.
        MsgBox::QueueAnswer(MsgBox::Ok);
        child<QPushButton>(&dialog, "btnLogin")->click();
        QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Warning);
        QVERIFY(MsgBox::ShownBoxes().last().text.startsWith(QStringLiteral("Das eingegebene Kennwort ist unsicher!")));
        QVERIFY(Marking::IsMarked(pwd));
        // Rejected is also the result of a dialog that has not finished, so this shows that the
        // login was not accepted; the next line shows that nothing was stored.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(storedPwd(User), QString());

        // Enter straight from the field: the blanks still go.
        pwd->setText(QStringLiteral("abcdefg1 "));
        confirm->setText(QStringLiteral(" abcdefg1"));
        child<QPushButton>(&dialog, "btnLogin")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.UserName(), QStringLiteral("max mustermann"));
        const QString stored = storedPwd(User);
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(Accounts::VerifyPassword(stored, QStringLiteral("abcdefg1")));
        // The other account in the file keeps its hash untouched.
        QCOMPARE(storedPwd(QStringLiteral("Erika Muster")), FHash);
        QVERIFY(!(QFile::permissions(usersFile()) & QFileDevice::WriteOwner));
    }

    void clearTextPasswordIsReplacedAtLogin()
    {
        writeAccount(User, QStringLiteral("alt"));
        TfrmLogin dialog(nullptr, usersFile(), TStoreContext());
        enter(child<QLineEdit>(&dialog, "edtUser"), QStringLiteral("MAX MUSTERMANN"));
        QVERIFY(child<QLineEdit>(&dialog, "edtPwdConfirm")->isHidden());

        enter(child<QLineEdit>(&dialog, "edtPwd"), QStringLiteral("Alt"));
        MsgBox::QueueAnswer(MsgBox::Ok);
        child<QPushButton>(&dialog, "btnLogin")->click();
        QVERIFY(MsgBox::ShownBoxes().last().text.startsWith(QStringLiteral("Das Kennwort ist falsch!")));
        // A failed attempt must leave the clear text in place; it is replaced after a login that
        // succeeds.
        QCOMPARE(storedPwd(User), QStringLiteral("alt"));

        enter(child<QLineEdit>(&dialog, "edtPwd"), QStringLiteral("alt"));
        child<QPushButton>(&dialog, "btnLogin")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.UserName(), QStringLiteral("MAX MUSTERMANN"));
        const QString stored = storedPwd(User);
        QVERIFY(Accounts::IsHashed(stored));
        QVERIFY(Accounts::VerifyPassword(stored, QStringLiteral("alt")));
        QVERIFY(!FFolder->ReadFile(DataFolder::AccountsFile).contains("alt"));

        // A hashed password is left as it is.
        QVERIFY(!Accounts::CompleteLogin(usersFile(), Accounts::LookUp(usersFile(), User, TStoreContext()),
                                         QStringLiteral("alt"), TStoreContext()));
        // Hashing again would give a different text because of the new salt, so equality proves
        // the entry was not rewritten.
        QCOMPARE(storedPwd(User), stored);
    }

    void unknownUserAndQuit()
    {
        writeAccount(User, FHash);
        TfrmLogin dialog(nullptr, usersFile(), TStoreContext());
        // Shown here, unlike in the other tests, because hasFocus() needs an active window.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* user = child<QLineEdit>(&dialog, "edtUser");
        QVERIFY(user->hasFocus());
        user->setText(QStringLiteral("Niemand"));
        child<QLineEdit>(&dialog, "edtPwd")->setText(QStringLiteral("Geheim12!"));
        MsgBox::QueueAnswer(MsgBox::Ok);
        child<QPushButton>(&dialog, "btnLogin")->click();
        QCOMPARE(MsgBox::ShownBoxes().last().text, QStringLiteral("Der Nutzer \"Niemand\" existiert nicht!"));
        QVERIFY(user->hasFocus());
        QVERIFY(Marking::IsMarked(user));
        QVERIFY(dialog.isVisible());

        child<QPushButton>(&dialog, "btnClose")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The result is Rejected from the start, so the closed window is the real proof that the
        // button worked.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(storedPwd(User), FHash);
    }
};

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLogin)
#include "test_login.moc"
