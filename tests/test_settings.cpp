/*
 * Drives the settings dialog and the functions for stored settings and accounts against a
 * fixture's data folder, then checks the files, the session and the controls. A typical test seeds
 * a file through TConfigFile, builds a TfrmSettings, works its widgets directly and clicks OK,
 * which goes through applier() to SettingsCommands::Apply on the test's session. Results are then
 * read back from disk, mostly with a fresh TStoreContext, so that a value living only in memory
 * does not pass. Message boxes run in test mode: their answers must be queued before the click
 * that opens them, and the boxes shown are checked afterwards. The box queue, the URL handler, the
 * debugger switch and the settings store outlive a single test, so init() and cleanup() set them
 * back around each one.
 */
#include "platform/Desktop.h"
#include "platform/ExceptionTracking.h"
#include "platform/SettingsStore.h"
#include "session/CommonSettings.h"
#include "session/Session.h"
#include "shell/Accounts.h"
#include "shell/UnDebugger.h"
#include "shell/UnSettings.h"
#include "shell/UnSettingsCommands.h"
#include "shell/UserAccounts.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/FullDisk.h"
#include "support/TestStore.h"
#include "ui/MsgBox.h"
#include "ui/RadioGroup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QStorageInfo>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

#include <unistd.h>

namespace {

// Section name for the writers below. settingsKeys() compares with its own literal "[Settings]",
// so the two have to be changed together.
const QString Settings = QStringLiteral("Settings");

// The keys of section "Settings" in file order.
QStringList settingsKeys(const QString& fileName)
{
    // The file on disk is scrambled, so its keys can only be read through TConfigFile. The writers
    // in these tests call no save of their own and rely on auto save; a reader switches it off so
    // that looking at the file cannot rewrite it.
    TConfigFile file(fileName, TestStore::Mode(true));
    file.SetAutoSave(false);
    QStringList keys;
    bool inside = false;
    // Each section header sets or clears the flag, so "[Other]" ends the collecting and a later
    // "[Settings]" would resume it. A line such as "eval_risk=100" gives "eval_risk"; the cut is
    // at the first '=', so a value may contain one too.
    for (const QString& line : file.Items()) {
        if (line.startsWith(QLatin1Char('['))) {
            inside = line == QStringLiteral("[Settings]");
            continue;
        }
        if (inside && line.contains(QLatin1Char('=')))
            keys << line.left(line.indexOf(QLatin1Char('=')));
    }
    return keys;
}

// Returns the texts in row order, so a comparison with a fixed list checks the sorting as well as
// the content.
QStringList listEntries(const QListWidget* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

// Leaves a field as the user does, so that its correction runs.
QLineEdit* editOf(QSpinBox* field)
{
    // QSpinBox keeps its line edit behind a protected accessor, so it is looked up as a child
    // widget instead.
    return field->findChild<QLineEdit*>();
}

// Puts the text in and then reports the loss of focus. sendEvent() delivers at once and does not
// take ownership, so the event may live on the stack and the field's correction has run when this
// returns. The field needs no real focus for it.
void leave(QSpinBox* field, const QString& text)
{
    editOf(field)->setText(text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// Makes a file unchangeable even for root (the immutable attribute), or changeable again; false
// where that is not possible.
bool setImmutable(const QString& path, bool on)
{
    // Only exit code 0 counts. QProcess::execute() returns a negative value when chattr cannot be
    // started or crashes, so a system without the tool also ends up as false.
    return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), path}) == 0;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a function of the same name with
// "_data" supplies rows. init() and cleanup() run around every such row, so no row sees the files
// of the one before.
class TestSettings : public QObject
{
    Q_OBJECT

private:
    // Owns the data folder the session is opened on, so it is created first and released last.
    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<TSession> FSession;
    // Makes writes through the session's store fail on demand. It is obtained from the open
    // session and therefore has to be fetched again for each test.
    std::shared_ptr<TFullDisk> FDisk;

    // OK as the settings command applies it, through the test's session.
    TfrmSettings::TApply applier()
    {
        // The lambda looks up FSession when OK is clicked, not when the dialog is built. The
        // dialogs are locals of the test functions and are gone before cleanup() resets the
        // session.
        return [this](QWidget* dialog, const TSettingsEdit& edit) {
            return SettingsCommands::Apply(dialog, *FSession, edit);
        };
    }

    QString usersFile() const { return Accounts::GetUserConfigFile(FFolder->Path()); }
    QString settingsFile() const { return FFolder->FilePath(DataFolder::SettingsFile); }

    // Seeds the accounts file from "name=pwd" entries, one section per user in the order given.
    // storedUsers() reads the same form back, so a test can compare the two lists directly.
    void writeUsers(const QStringList& users)
    {
        TConfigFile file(usersFile(), TestStore::Mode(true));
        for (const QString& entry : users) {
            // The first '=' separates name and password, because a stored hash has more of them:
            // "Max Mustermann=$argon2id$v=19..." gives the name "Max Mustermann" and keeps the
            // rest whole. "Max=" gives an empty password. Every entry needs its '='; without one
            // the whole text would be taken both as name and as password.
            const int eq = entry.indexOf(QLatin1Char('='));
            file.WriteString(entry.left(eq), QStringLiteral("pwd"), entry.mid(eq + 1));
        }
    }

    // Gives the sections in file order, not sorted, so tests can tell whether a command kept a
    // user's place or moved the user to the end. No file counts as no users.
    QStringList storedUsers()
    {
        QStringList users;
        if (!QFileInfo::exists(usersFile()))
            return users;
        TConfigFile file(usersFile(), TestStore::Mode(true));
        file.SetAutoSave(false);
        QStringList sections;
        file.GetSections(&sections);
        for (const QString& section : sections)
            users << section + QLatin1Char('=') + file.ReadString(section, QStringLiteral("pwd"), QString());
        return users;
    }

    // Selects the row of a user, which must exist exactly once. QVERIFY2 only returns from this
    // helper: the test is marked as failed, but the caller carries on with the selection
    // unchanged.
    static void select(TfrmSettings& dialog, const QString& user)
    {
        const QList<QListWidgetItem*> found = dialog.lstUsers->findItems(user, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(user));
        dialog.lstUsers->setCurrentItem(found.first());
    }

private slots:
    // The folder must exist before the session opens on it, and the session must be open before
    // TFullDisk::In() can attach to it.
    void init()
    {
        FFolder = std::make_unique<DataFolderFixture>();
        FSession = std::make_unique<TSession>();
        FFolder->OpenSession(*FSession, QString());
        FDisk = TFullDisk::In(*FSession);
        MsgBox::SetTestMode(true);
        // Drops boxes and answers of earlier tests, so that ShownBoxes().last() and
        // ShownBoxes().isEmpty() speak about the current test alone.
        MsgBox::ResetTestState();
        // Takes every URL without opening it, so no browser starts during a run. htmlpressPanel()
        // puts its own handler in place to record what is opened.
        Desktop::SetOpenHandler([](const QUrl&) { return true; });
        // htmlpressPanel() stores this path outside the data folder, so a new folder alone does
        // not clear it.
        SettingsStore::Remove(SettingsStore::Store::Htmlpress, QStringLiteral("AppPath"));
    }
    void cleanup()
    {
        // An answer still in the queue means that a box the test expected never opened. This fails
        // the test even where its own checks did not notice.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
        // The switch belongs to the process, not to the session. debuggerModeForThisRunOnly()
        // turns it on, and cancelWritesNothing() relies on finding it off.
        Debugger::DisableHoookDebugger();
        // The handler of htmlpressPanel() holds a reference to a local list, so it must not be
        // called once that test has returned.
        Desktop::SetOpenHandler(nullptr);
        SettingsStore::Remove(SettingsStore::Store::Htmlpress, QStringLiteral("AppPath"));
        // Released in the reverse order of init(): the session goes before the folder it works in.
        FSession.reset();
        FDisk.reset();
        FFolder.reset();
    }

    // ---- the settings file ----

    void okWritesTheSettingsInOrderWithBackup()
    {
        {
            // An earlier file: keys in another order, a key of its own, another section.
            TConfigFile file(settingsFile(), TestStore::Mode(true));
            // The known keys are seeded in an order that differs from the one a save writes, with
            // an unknown key in their midst. The result then shows both that the order is set by
            // the save and that the unknown key survives.
            file.WriteBool(Settings, QStringLiteral("fixit_htmlpress"), false);
            file.WriteString(Settings, QStringLiteral("eigener_wert"), QStringLiteral("bleibt"));
            file.WriteInteger(Settings, QStringLiteral("eval_risk"), 100);
            file.WriteInteger(Settings, QStringLiteral("encryption"), 0);
            file.WriteString(QStringLiteral("Other"), QStringLiteral("key"), QStringLiteral("value"));
        }
        // Read after the writer above has gone out of scope, so these are the finished bytes of
        // the earlier file. The backup must match them exactly.
        const QByteArray before = FFolder->ReadFile(DataFolder::SettingsFile);

        // The dialog gets default settings instead of those of the seeded file. What is saved
        // therefore comes from the dialog: eval_risk stands at 100 in the file and must end up as
        // 60.
        TCommonSettings settings;
        settings.UserName = QStringLiteral("Erika");
        FSession->SetUserName(settings.UserName);
        TfrmSettings dialog(nullptr, FFolder->Path(), settings, FSession->Store(), applier());
        // Index 1 is "do not encrypt"; opensWithTheSettingsShown() checks the same mapping in the
        // other direction.
        dialog.rgEncryption->Button(1)->click();
        dialog.edtEvalAfterCreation->setValue(7);
        dialog.edtEvalHighRisk->setValue(30);
        dialog.edtEvalRisk->setValue(60);
        dialog.edtEvalLowRisk->setValue(300);
        dialog.chbEvalOnStartup->setChecked(false);
        dialog.chbNoToolBarDropDown->setChecked(true);
        dialog.btnOK->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // A successful save is silent, so no box at all may have appeared.
        QVERIFY(MsgBox::ShownBoxes().isEmpty());

        QCOMPARE(FFolder->ReadFile(DataFolder::SettingsBackupFile), before);
        // The unknown key keeps its place ahead of the ten known ones, which follow in their fixed
        // order. fixit_htmlpress, first in the seeded file, is now last.
        QCOMPARE(settingsKeys(settingsFile()),
                 QStringList({"eigener_wert", "encryption", "eval_onstartup", "eval_aftercreation", "eval_highrisk",
                              "eval_risk", "eval_lowrisk", "fixit_notoolbardropdown", "fixit_notoolbarpopup",
                              "fixit_manualrepaint", "fixit_htmlpress"}));
        // Always scrambled.
        QVERIFY(!FFolder->ReadFile(DataFolder::SettingsFile).contains("eval_risk"));
        // A save changes the section "Settings"; other sections in the same file have to come
        // through it untouched.
        TConfigFile file(settingsFile(), TestStore::Mode(true));
        file.SetAutoSave(false);
        QCOMPARE(file.ReadString(QStringLiteral("Other"), QStringLiteral("key"), QString()), QStringLiteral("value"));

        // Loaded with a fresh context, so the values come from the file and not from the session.
        // FixItManualRepaint reads as true although the test never set it, because that check box
        // cannot be cleared.
        const TCommonSettings read = CommonSettings::Load(FFolder->Path(), TStoreContext());
        QCOMPARE(read.EncryptFiles, false);
        QCOMPARE(read.EvalOnStartup, false);
        QCOMPARE(read.EvalAfterCreationDays, 7);
        QCOMPARE(read.EvalHighRiskDays, 30);
        QCOMPARE(read.EvalRiskDays, 60);
        QCOMPARE(read.EvalLowRiskDays, 300);
        QCOMPARE(read.FixItToolBarNoDropDown, true);
        QCOMPARE(read.FixItToolBarNoPopup, false);
        QCOMPARE(read.FixItManualRepaint, true);

        // The session has to hold the new values at once, without reading the file again.
        const TCommonSettings& handed = FSession->Settings();
        QCOMPARE(handed.EncryptFiles, false);
        QCOMPARE(handed.EvalRiskDays, 60);
        QCOMPARE(handed.FixItToolBarNoDropDown, true);
        // The user name is not among the stored keys, so it can only arrive here if it is carried
        // over from the settings the dialog was given.
        QCOMPARE(handed.UserName, QStringLiteral("Erika"));
        QCOMPARE(handed.DebugHook, false);
        QVERIFY(!dialog.DataFolderChanged());
    }

    void firstSaveCreatesTheFileWithoutBackup()
    {
        // A first start's data folder does not exist yet; OK creates it with the settings.
        const QString folder = FFolder->FilePath(QStringLiteral("neu"));
        // The dialog works on a subfolder that nobody has created, while the session stays open on
        // the fixture's own folder.
        TfrmSettings dialog(nullptr, folder, TCommonSettings(), FSession->Store(), applier());
        dialog.btnOK->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The names are spelled out instead of being taken from DataFolder, so a change to the
        // names on disk shows up here. With no earlier settings file there is nothing to copy,
        // hence no backup.
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/system_0x03.ini")));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/system_0x04.ini")));
    }

    void cancelWritesNothing()
    {
        // An accounts file has to exist, or its unchanged content could not be checked after
        // Cancel.
        writeUsers({QStringLiteral("Max=")});
        const QByteArray users = FFolder->ReadFile(DataFolder::AccountsFile);
        TfrmSettings dialog(nullptr, FFolder->Path(), TCommonSettings(), FSession->Store(), applier());
        dialog.rgEncryption->Button(1)->click();
        dialog.edtEvalRisk->setValue(12);
        // Switching the debugger on takes effect with OK alone, so after Cancel the process-wide
        // switch must still be off.
        dialog.rgDebugger->Button(0)->click();
        dialog.btnCancel->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!QFileInfo::exists(settingsFile()));
        QVERIFY(!QFileInfo::exists(FFolder->FilePath(DataFolder::SettingsBackupFile)));
        QVERIFY(!QFileInfo::exists(FFolder->FilePath(DataFolder::AccountsBackupFile)));
        QCOMPARE(FFolder->ReadFile(DataFolder::AccountsFile), users);
        QVERIFY(!Debugger::HookDebuggerEnabled());
    }

    void failedSaveKeepsTheDialogOpen()
    {
        {
            // Gives the failing save an earlier file to lose; the test would prove little on an
            // empty folder.
            TConfigFile file(settingsFile(), TestStore::Mode(true));
            file.WriteInteger(Settings, QStringLiteral("eval_risk"), 100);
        }
        const QByteArray before = FFolder->ReadFile(DataFolder::SettingsFile);
        TfrmSettings dialog(nullptr, FFolder->Path(), TCommonSettings(), FSession->Store(), applier());
        dialog.edtEvalRisk->setValue(12);
        // Armed after the dialog is built and just before OK, so that the fault hits the save.
        FDisk->FailSave(10);
        // The error box opens and closes within the click below, so its answer has to be waiting
        // beforehand.
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.btnOK->click();
        QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Error);
        // Rejected is 0, which is also the result of a dialog that has not finished. Here it tells
        // that OK did not accept the dialog.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(FFolder->ReadFile(DataFolder::SettingsFile), before);
    }

    // A backup copy that fails on a full disk says why (the disk-full text), and the file it
    // was to protect stays as it was.
    void fullDiskAtTheBackupCopyTellsWhy_data()
    {
        QTest::addColumn<bool>("accounts");
        QTest::newRow("settings") << false;
        QTest::newRow("user accounts") << true;
    }
    void fullDiskAtTheBackupCopyTellsWhy()
    {
        QFETCH(bool, accounts);
        // The fault set through FDisk acts on the session's store, so both commands must use this
        // context; a fresh TStoreContext would not do.
        const TStoreContext store = FSession->Store();
        // Held back in a lambda because it may run only after the files are prepared and the fault
        // is armed.
        const auto change = [&] {
            if (accounts)
                UserAccounts::AddUser(FFolder->Path(), QStringLiteral("Moritz"), store);
            else
                CommonSettings::Save(FFolder->Path(), TCommonSettings(), store);
        };
        // Both files are created first, because a backup copy is made only of a file that already
        // exists.
        UserAccounts::AddUser(FFolder->Path(), QStringLiteral("Erika"), store);
        CommonSettings::Save(FFolder->Path(), TCommonSettings(), store);
        const QString fileName = accounts ? DataFolder::AccountsFile : DataFolder::SettingsFile;
        const QByteArray before = FFolder->ReadFile(fileName);
        FDisk->FailWrite(10); // the backup copy is the next write
        // Stays empty when nothing is thrown, so a change that wrongly succeeds fails both text
        // checks below.
        QString message;
        try {
            change();
        } catch (const EFileError& e) {
            message = e.Message();
        }
        // The pattern runs from the closing quote of the first file name to the opening quote of
        // the second, so the test needs neither path.
        QVERIFY2(message.contains(QStringLiteral("\" kann nicht nach \"")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Der Datenträger ist voll")), qPrintable(message));
        QCOMPARE(FFolder->ReadFile(fileName), before);
    }

    void toolbarKeys_data()
    {
        // An empty string in the first two columns means that the key is left out of the file,
        // which is different from a key with an empty value.
        QTest::addColumn<QString>("dropDown");
        QTest::addColumn<QString>("popup");
        QTest::addColumn<bool>("noDropDown");
        QTest::addColumn<bool>("noPopup");
        // clang-format off
        QTest::newRow("neither key") << "" << "" << false << false;
        // Without a key of its own, the drop-down setting takes its value from the popup key:
        // popup "1" alone turns both on.
        QTest::newRow("old shared key holds both") << "" << "1" << true << true;
        // As soon as the drop-down key exists it decides for itself, so "0" stays off beside a
        // popup key of "1".
        QTest::newRow("own key wins") << "0" << "1" << false << true;
        QTest::newRow("own key alone") << "1" << "0" << true << false;
        // clang-format on
    }
    void toolbarKeys()
    {
        QFETCH(QString, dropDown);
        QFETCH(QString, popup);
        QFETCH(bool, noDropDown);
        QFETCH(bool, noPopup);
        {
            TConfigFile file(settingsFile(), TestStore::Mode(true));
            // Written in each row so that the file and its section exist even when neither toolbar
            // key is added.
            file.WriteInteger(Settings, QStringLiteral("encryption"), 0);
            if (!dropDown.isEmpty())
                file.WriteString(Settings, QStringLiteral("fixit_notoolbardropdown"), dropDown);
            if (!popup.isEmpty())
                file.WriteString(Settings, QStringLiteral("fixit_notoolbarpopup"), popup);
        }
        const TCommonSettings read = CommonSettings::Load(FFolder->Path(), TStoreContext());
        QCOMPARE(read.FixItToolBarNoDropDown, noDropDown);
        QCOMPARE(read.FixItToolBarNoPopup, noPopup);
    }

    // ---- opening and the controls ----

    void opensWithTheSettingsShown()
    {
        // The names tell sorting by language from sorting by character code. By code the order
        // would be Anna, max, zora, Ömer, since Ö comes after all plain letters; the list has to
        // show Ömer between max and zora.
        writeUsers({QStringLiteral("zora="), QStringLiteral("Anna="), QStringLiteral("Ömer="), QStringLiteral("max=")});
        TCommonSettings settings;
        settings.EncryptFiles = false;
        settings.EvalOnStartup = false;
        // The four day values differ from each other, so two fields that were mixed up would be
        // noticed.
        settings.EvalAfterCreationDays = 3;
        settings.EvalHighRiskDays = 44;
        settings.EvalRiskDays = 55;
        settings.EvalLowRiskDays = 66;
        settings.FixItToolBarNoPopup = true;
        settings.DebugHook = true;
        TfrmSettings dialog(nullptr, FFolder->Path(), settings, FSession->Store(), applier(),
                            TfrmSettings::TPage::Security);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Einstellungen"));
        // The last constructor argument picks the page the dialog opens on; the first page would
        // be "Speicherort".
        QCOMPARE(dialog.PageControl->tabText(dialog.PageControl->currentIndex()), QStringLiteral("Sicherheit"));
        QStringList pages;
        for (int i = 0; i < dialog.PageControl->count(); ++i)
            pages << dialog.PageControl->tabText(i);
        QCOMPARE(pages, QStringList({"Speicherort", "Sicherheit", "Evaluierung", "Problembehandlung", "Debugger"}));
        QCOMPARE(dialog.edtSaveDir->text(), FFolder->Path());
        QVERIFY(dialog.edtSaveDir->isReadOnly());
        QCOMPARE(dialog.edtSaveDir->maxLength(), 1024);
        // EncryptFiles is false, and the second button stands for that. The debugger group below
        // works the same way: DebugHook set to true selects index 0.
        QCOMPARE(dialog.rgEncryption->ItemIndex(), 1);
        QCOMPARE(listEntries(dialog.lstUsers), QStringList({"Anna", "max", "Ömer", "zora"})); // by the language
        QCOMPARE(dialog.edtEvalAfterCreation->value(), 3);
        QCOMPARE(dialog.edtEvalHighRisk->value(), 44);
        QCOMPARE(dialog.edtEvalRisk->value(), 55);
        QCOMPARE(dialog.edtEvalLowRisk->value(), 66);
        QVERIFY(!dialog.chbEvalOnStartup->isChecked());
        QVERIFY(!dialog.chbNoToolBarDropDown->isChecked());
        QVERIFY(dialog.chbNoToolBarPopup->isChecked());
        QCOMPARE(dialog.rgDebugger->ItemIndex(), 0);
        // Nothing selected: only "Neuer Benutzer" works.
        QVERIFY(dialog.actNewUser->isEnabled());
        QVERIFY(!dialog.actEditUser->isEnabled());
        QVERIFY(!dialog.actDeleteUser->isEnabled());
        QVERIFY(!dialog.actResetPassword->isEnabled());
        // A selected user switches on the three commands that need one. Creating a user does not
        // depend on the selection.
        select(dialog, QStringLiteral("max"));
        QVERIFY(dialog.actEditUser->isEnabled() && dialog.actDeleteUser->isEnabled()
                && dialog.actResetPassword->isEnabled());
    }

    void dayFields_data()
    {
        // Holds the object name of the spin box, by which dayFields() finds the widget and picks
        // the loaded value to compare.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("saved");
        // clang-format off
        QTest::newRow("empty becomes 1") << "edtEvalHighRisk" << "" << 1;
        // Typing 0 or nothing is allowed for the moment; the value is raised to 1 when the field
        // is left.
        QTest::newRow("0 becomes 1") << "edtEvalRisk" << "0" << 1;
        QTest::newRow("in range") << "edtEvalLowRisk" << "365" << 365;
        // Only the refused key press is lost and the rest still counts: "1a2" leaves 12, and "1.5"
        // leaves 15 instead of 1 or 2.
        QTest::newRow("letters refused") << "edtEvalLowRisk" << "1a2" << 12;
        QTest::newRow("a point refused") << "edtEvalLowRisk" << "1.5" << 15;
        // The third digit is not taken, so "300" stops at 30. edtEvalLowRisk takes three digits,
        // as the row with 365 shows.
        QTest::newRow("two digits at most") << "edtEvalAfterCreation" << "300" << 30;
        QTest::newRow("above the range") << "edtEvalHighRisk" << "999" << 99;
        // clang-format on
    }
    void dayFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, saved);
        TfrmSettings dialog(nullptr, FFolder->Path(), TCommonSettings(), FSession->Store(), applier(),
                            TfrmSettings::TPage::Evaluation);
        auto* box = dialog.findChild<QSpinBox*>(field);
        // A misspelt object name in a row would give null and crash at the next line; this turns
        // it into a plain failure.
        QVERIFY(box);
        // The field opens with a value in it, and typed digits would otherwise be added to that
        // value.
        editOf(box)->clear();
        // Real key presses pass through the field's validation one by one, which setting the text
        // directly would bypass.
        QTest::keyClicks(box, typed);
        // Hands the field the text that survived the typing, so that only the correction on
        // leaving is added. In the empty row the text is still empty here and becomes 1.
        leave(box, editOf(box)->text());
        QCOMPARE(box->value(), saved);
        dialog.btnOK->click();
        const TCommonSettings read = CommonSettings::Load(FFolder->Path(), TStoreContext());
        // Compares the one stored value that belongs to the field of this row; the last branch
        // stands for edtEvalLowRisk.
        const int stored = field == QLatin1String("edtEvalAfterCreation") ? read.EvalAfterCreationDays
                           : field == QLatin1String("edtEvalHighRisk")    ? read.EvalHighRiskDays
                           : field == QLatin1String("edtEvalRisk")        ? read.EvalRiskDays
                                                                          : read.EvalLowRiskDays;
        QCOMPARE(stored, saved);
    }

    void manualRepaintCannotBeCleared()
    {
        TfrmSettings dialog(nullptr, FFolder->Path(), TCommonSettings(), FSession->Store(), applier(),
                            TfrmSettings::TPage::Troubleshooting);
        QVERIFY(dialog.chbManualRepaint->isChecked());
        // A click toggles an ordinary check box, so the second check shows that this one refuses
        // to be cleared.
        dialog.chbManualRepaint->click();
        QVERIFY(dialog.chbManualRepaint->isChecked());
    }

    void htmlpressPanel()
    {
        TCommonSettings settings;
        settings.FixItHtmlpressExists = false;
        TfrmSettings dialog(nullptr, FFolder->Path(), settings, FSession->Store(), applier(),
                            TfrmSettings::TPage::Troubleshooting);
        // isHidden() reports the state of the panel itself. isVisible() would be false in any
        // case, because the dialog is never shown on screen.
        QVERIFY(!dialog.pnlHtmlpress->isHidden());
        QVERIFY(!dialog.chbHtmlpress->isEnabled());

        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.btnHtmlpressInfo->click();
        QVERIFY(MsgBox::ShownBoxes().last().text.startsWith(
            QStringLiteral("Zum externen Drucken von PDF-Dateien wird die Datei „htmlpress.exe“ benötigt.")));

        // Cancelled: nothing is opened.
        QList<QUrl> opened;
        // Replaces the handler from init() and records each URL. It refers to the local list,
        // which is why cleanup() takes it out again.
        Desktop::SetOpenHandler([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        MsgBox::QueueAnswer(MsgBox::Cancel);
        dialog.btnHtmlpressInstall->click();
        QVERIFY(opened.isEmpty());

        // The setup is opened; meanwhile the helper program was installed.
        const QString helper = FFolder->FilePath(QStringLiteral("htmlpress"));
        // The helper and its stored path are put in place before the click, because the whole
        // exchange, from the offer to the question after the installation, takes place inside that
        // one click.
        FFolder->WriteFile(QStringLiteral("htmlpress"), "#!/bin/sh\n");
        SettingsStore::Write(SettingsStore::Store::Htmlpress, QStringLiteral("AppPath"), helper);
        // The first OK agrees to open the setup, the second confirms that the installation is
        // done.
        MsgBox::QueueAnswer(MsgBox::Ok);
        MsgBox::QueueAnswer(MsgBox::Ok);
        // Forgets the boxes shown so far, so that at(0) and at(1) are those of the next click. The
        // answers queued just before stay in the queue.
        MsgBox::ClearShown();
        dialog.btnHtmlpressInstall->click();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().toString(), QStringLiteral("https://www.norvane.de/downloads/htmlpress-setup.deb"));
        QCOMPARE(MsgBox::ShownBoxes().size(), 2);
        QCOMPARE(MsgBox::ShownBoxes().at(0).buttons, MsgBox::Buttons(MsgBox::Ok | MsgBox::Cancel));
        QCOMPARE(MsgBox::ShownBoxes().at(0).icon, MsgBox::Icon::Information);
        QVERIFY(MsgBox::ShownBoxes().at(0).text.startsWith(
            QStringLiteral("Klicken Sie auf „OK“, um jetzt die Setupdateien")));
        QVERIFY(MsgBox::ShownBoxes().at(1).text.startsWith(
            QStringLiteral("Klicken Sie nach der Installation von Htmlpress")));
        // After the second box the dialog looks for the helper again: the panel goes away, and the
        // check box becomes usable and is ticked at the same time.
        QVERIFY(dialog.pnlHtmlpress->isHidden());
        QVERIFY(dialog.chbHtmlpress->isEnabled());
        QVERIFY(dialog.chbHtmlpress->isChecked());

        dialog.btnOK->click();
        // The helper that was found, with its path, reaches the session only through OK.
        QVERIFY(FSession->Settings().FixItHtmlpressExists);
        QVERIFY(FSession->Settings().FixItHtmlpress);
        QCOMPARE(FSession->Settings().FixItHtmlpressPath, helper);
    }

    void debuggerModeForThisRunOnly()
    {
        TfrmSettings on(nullptr, FFolder->Path(), TCommonSettings(), FSession->Store(), applier(),
                        TfrmSettings::TPage::Debugger);
        // DebugHook is false by default, which shows as the second button; the first one switches
        // the debugger mode on.
        QCOMPARE(on.rgDebugger->ItemIndex(), 1);
        on.rgDebugger->Button(0)->click();
        on.btnOK->click();
        // OK has two effects here: it turns on the switch of the running process and hands the
        // value to the session, from which the second dialog takes it.
        QVERIFY(Debugger::HookDebuggerEnabled());
        QVERIFY(FSession->Settings().DebugHook);
        // Never stored.
        QVERIFY(!FFolder->ReadFile(DataFolder::SettingsFile).isEmpty());
        // The line above makes sure that there is a file with content, since a missing key in a
        // missing file would prove nothing.
        QVERIFY(!settingsKeys(settingsFile()).contains(QStringLiteral("debughook")));
        QVERIFY(!CommonSettings::Load(FFolder->Path(), TStoreContext()).DebugHook);

        // Built from the session's settings, not from the file, so it has to show the mode the
        // first dialog switched on.
        TfrmSettings off(nullptr, FFolder->Path(), FSession->Settings(), FSession->Store(), applier(),
                         TfrmSettings::TPage::Debugger);
        QCOMPARE(off.rgDebugger->ItemIndex(), 0);
        off.rgDebugger->Button(1)->click();
        off.btnOK->click();
        QVERIFY(!Debugger::HookDebuggerEnabled());
        QVERIFY(!FSession->Settings().DebugHook);
    }

    // ---- the data folder ----

    void dataFolderChange()
    {
        DataFolderFixture target;
        // Back to this test's folder: the second fixture pointed the stored folder at itself.
        SettingsStore::Write(SettingsStore::Store::Vellox, DataFolder::SaveDirValue, FFolder->Path());
        TfrmSettings dialog(nullptr, FFolder->Path(), TCommonSettings(), FSession->Store(), applier());

        // Answers the folder chooser with a path that does not exist. The chooser accepts it; the
        // check comes with OK.
        MsgBox::QueueText(FFolder->FilePath(QStringLiteral("fehlt")));
        dialog.btnSelectDir->click();
        QCOMPARE(MsgBox::ShownBoxes().last().caption, QStringLiteral("Datenbank-Speicherordner wählen:"));
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.btnOK->click();
        QCOMPARE(MsgBox::ShownBoxes().last().text,
                 DataFolder::MissingFolderMessage(FFolder->FilePath(QStringLiteral("fehlt"))));
        // A refused folder leaves the dialog unaccepted and nothing written. The same dialog is
        // used again below, so it must still work after the refusal.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!QFileInfo::exists(settingsFile()));

        MsgBox::QueueText(target.Path());
        dialog.btnSelectDir->click();
        MsgBox::QueueAnswer(MsgBox::No); // copy the old files? No
        dialog.btnOK->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.DataFolderChanged());
        QCOMPARE(dialog.DataFolder(), target.Path());
        // The location of the data folder is kept in the settings store and not in the settings
        // file, as that file can only be found once the folder is known.
        QCOMPARE(SettingsStore::Read(SettingsStore::Store::Vellox, DataFolder::SaveDirValue).toString(), target.Path());
        // The settings go to the folder that is read at the next start.
        QVERIFY(QFileInfo::exists(target.FilePath(DataFolder::SettingsFile)));
        QVERIFY(!QFileInfo::exists(settingsFile()));
    }

    // ---- user commands ----

    void userCommands_data()
    {
        QTest::addColumn<QStringList>("before"); // "name=pwd" sections of the accounts file
        QTest::addColumn<QString>("command");    // new, edit, delete, reset
        // The user selected before the command runs; empty for "new", which needs no selection.
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("typed");    // answers of the input boxes; "<cancel>" cancels
        QTest::addColumn<QStringList>("messages"); // every box shown after the input boxes, in order
        QTest::addColumn<QStringList>("after");    // sections afterwards
        // The names as the dialog lists them, sorted, while "after" follows the file. A new Erika
        // Muster is appended behind Max Mustermann in the file but stands before him in the list.
        QTest::addColumn<QStringList>("list");

        const QString hash = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA");
        const QString max = QStringLiteral("Max Mustermann=") + hash;
        // clang-format off
        QTest::newRow("new user") << QStringList{max} << "new" << "" << QStringList{"  Erika Muster "}
                                  << QStringList{"Benutzer \"Erika Muster\" wurde angelegt!\rDer Nutzer wird beim nächsten Programmstart aufgefordert ein Kennwort einzugeben."}
                                  << QStringList{max, "Erika Muster="} << QStringList{"Erika Muster", "Max Mustermann"};
        // No accounts file is written for an empty "before", so here the command has to create it.
        QTest::newRow("first user creates the file") << QStringList{} << "new" << "" << QStringList{"Erika"}
                                  << QStringList{"Benutzer \"Erika\" wurde angelegt!\rDer Nutzer wird beim nächsten Programmstart aufgefordert ein Kennwort einzugeben."}
                                  << QStringList{"Erika="} << QStringList{"Erika"};
        // Without the '%' and the outer spaces, " % " is empty. The dialog complains and asks
        // again, so a second input is needed to end the loop by cancelling.
        QTest::newRow("empty name asks again") << QStringList{max} << "new" << "" << QStringList{" % ", "<cancel>"}
                                  << QStringList{"Geben Sie einen Benutzernamen ein!"} << QStringList{max}
                                  << QStringList{"Max Mustermann"};
        QTest::newRow("51 characters") << QStringList{max} << "new" << "" << QStringList{QString(51, 'a'), "<cancel>"}
                                  << QStringList{"Der Benutzername ist zu lang! Es sind maximal 50 Zeichen möglich!"}
                                  << QStringList{max} << QStringList{"Max Mustermann"};
        // The limit itself is allowed: 50 characters pass, 51 are refused in the row above.
        QTest::newRow("50 characters pass") << QStringList{} << "new" << "" << QStringList{QString(50, 'a')}
                                  << QStringList{"Benutzer \"" + QString(50, 'a') + "\" wurde angelegt!\rDer Nutzer wird beim nächsten Programmstart aufgefordert ein Kennwort einzugeben."}
                                  << QStringList{QString(50, 'a') + "="} << QStringList{QString(50, 'a')};
        // Names are compared without regard to case, so two users cannot differ in case alone.
        QTest::newRow("duplicate in another case") << QStringList{max} << "new" << ""
                                  << QStringList{"max MUSTERMANN", "<cancel>"}
                                  << QStringList{"Der Benutzer \"max MUSTERMANN\" ist bereits vorhanden!"}
                                  << QStringList{max} << QStringList{"Max Mustermann"};
        QTest::newRow("% removed") << QStringList{} << "new" << "" << QStringList{"%Erika% Mus%ter"}
                                  << QStringList{"Benutzer \"Erika Muster\" wurde angelegt!\rDer Nutzer wird beim nächsten Programmstart aufgefordert ein Kennwort einzugeben."}
                                  << QStringList{"Erika Muster="} << QStringList{"Erika Muster"};
        // A renamed user loses the password and moves to the end of the file: Moritz now follows
        // Erika, although Max stood before her.
        QTest::newRow("rename") << QStringList{max, "Erika="} << "edit" << "Max Mustermann" << QStringList{"Moritz"}
                                  << QStringList{"Benutzer \"Moritz\" wurde bearbeitet!"}
                                  << QStringList{"Erika=", "Moritz="} << QStringList{"Erika", "Moritz"};
        QTest::newRow("rename to the same name clears the password") << QStringList{max} << "edit" << "Max Mustermann"
                                  << QStringList{"Max Mustermann"}
                                  << QStringList{"Benutzer \"Max Mustermann\" wurde bearbeitet!"}
                                  << QStringList{"Max Mustermann="} << QStringList{"Max Mustermann"};
        // The user being renamed does not count as a duplicate of himself, so changing only the
        // case of the name is allowed.
        QTest::newRow("rename in another case") << QStringList{max} << "edit" << "Max Mustermann"
                                  << QStringList{"MAX MUSTERMANN"}
                                  << QStringList{"Benutzer \"MAX MUSTERMANN\" wurde bearbeitet!"}
                                  << QStringList{"MAX MUSTERMANN="} << QStringList{"MAX MUSTERMANN"};
        // Compare with the row above: the typed name matches a user other than the selected one,
        // so it is refused and both passwords stay.
        QTest::newRow("rename to another user's name refused") << QStringList{max, "Erika=x"} << "edit" << "Erika"
                                  << QStringList{"max mustermann", "<cancel>"}
                                  << QStringList{"Ein anderer Benutzer mit dem Namen \"max mustermann\" ist bereits vorhanden!"}
                                  << QStringList{max, "Erika=x"} << QStringList{"Erika", "Max Mustermann"};
        QTest::newRow("edit cancelled") << QStringList{max} << "edit" << "Max Mustermann" << QStringList{"<cancel>"}
                                  << QStringList{} << QStringList{max} << QStringList{"Max Mustermann"};
        // "<question>" stands for the confirmation box, whose text is checked in userCommands()
        // itself.
        QTest::newRow("delete") << QStringList{max, "Erika=x"} << "delete" << "Erika" << QStringList{}
                                  << QStringList{"<question>", "Benutzer \"Erika\" wurde gelöscht!"}
                                  << QStringList{max} << QStringList{"Max Mustermann"};
        // "delete-no" triggers the same action as "delete" but answers the confirmation with No.
        QTest::newRow("delete answered No") << QStringList{max} << "delete-no" << "Max Mustermann" << QStringList{}
                                  << QStringList{"<question>"} << QStringList{max} << QStringList{"Max Mustermann"};
        // Unlike a rename, a reset only empties the password, and the user keeps the place in the
        // file.
        QTest::newRow("reset password") << QStringList{max, "Erika=x"} << "reset" << "Max Mustermann" << QStringList{}
                                  << QStringList{"Kennwort von Benutzer \"Max Mustermann\" wurde gelöscht!\rDer Nutzer wird beim nächsten Programmstart aufgefordert ein neues Kennwort einzugeben."}
                                  << QStringList{"Max Mustermann=", "Erika=x"} << QStringList{"Erika", "Max Mustermann"};
        // clang-format on
    }
    void userCommands()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, command);
        QFETCH(QString, selected);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, after);
        QFETCH(QStringList, list);
        if (!before.isEmpty())
            writeUsers(before);
        // Taken before the command runs; a successful command must leave exactly these bytes in
        // the backup.
        const QByteArray original = FFolder->ReadFile(DataFolder::AccountsFile);

        TfrmSettings dialog(nullptr, FFolder->Path(), TCommonSettings(), FSession->Store(), applier(),
                            TfrmSettings::TPage::Security);
        if (!selected.isEmpty())
            select(dialog, selected);
        // Passing false as the second argument makes the input box return as cancelled.
        for (const QString& text : typed) {
            if (text == QLatin1String("<cancel>"))
                MsgBox::QueueText(QString(), false);
            else
                MsgBox::QueueText(text);
        }
        // One answer per expected box. All texts are queued before all answers, even where a
        // message appears between two inputs, so input boxes draw on the texts and message boxes
        // on the answers.
        for (const QString& message : messages) {
            if (message == QLatin1String("<question>"))
                MsgBox::QueueAnswer(command == QLatin1String("delete-no") ? MsgBox::No : MsgBox::Yes);
            else
                MsgBox::QueueAnswer(MsgBox::Ok);
        }
        if (command == QLatin1String("new"))
            dialog.actNewUser->trigger();
        else if (command == QLatin1String("edit"))
            dialog.actEditUser->trigger();
        else if (command.startsWith(QLatin1String("delete")))
            dialog.actDeleteUser->trigger();
        else
            dialog.actResetPassword->trigger();

        // Reduces the boxes shown to the form of the "messages" column: input boxes are checked
        // and skipped, the confirmation becomes "<question>", and the rest count with their text.
        QStringList shown;
        MsgBox::Icon lastIcon = MsgBox::Icon::None;
        for (const MsgBox::Shown& box : MsgBox::ShownBoxes()) {
            if (box.kind == MsgBox::Kind::Input) {
                QCOMPARE(box.caption, command == QLatin1String("new") ? QStringLiteral("Nutzer anlegen")
                                                                      : QStringLiteral("Nutzer bearbeiten"));
                QCOMPARE(box.text, QStringLiteral("Vor- und Nachname:"));
                continue;
            }
            if (box.text.startsWith(QLatin1String("Sind Sie sicher"))) {
                QCOMPARE(box.icon, MsgBox::Icon::Warning);
                // No is the default button, so pressing Enter by habit does not delete a user.
                QCOMPARE(box.defaultButton, MsgBox::No);
                QVERIFY(box.text.contains(QStringLiteral("den Benutzer \"") + selected
                                          + QStringLiteral("\" jetzt löschen")));
                shown << QStringLiteral("<question>");
                continue;
            }
            shown << box.text;
            lastIcon = box.icon;
        }
        QCOMPARE(shown, messages);
        // The success messages contain " wurde ", which the refusals do not. Only after a success
        // are a backup and a file without write permission expected.
        if (!messages.isEmpty() && messages.last().contains(QLatin1String(" wurde "))) {
            QCOMPARE(lastIcon, MsgBox::Icon::Information);
            // Backup of the file as it was, then the file left read-only.
            QCOMPARE(FFolder->ReadFile(DataFolder::AccountsBackupFile), original);
            QVERIFY(!(QFile::permissions(usersFile())
                      & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)));
        } else if (!messages.isEmpty() && messages.last().contains(QLatin1String("vorhanden"))) {
            QCOMPARE(lastIcon, MsgBox::Icon::Warning);
        }
        // The file and the visible list are compared separately, since either could be right while
        // the other is out of date.
        QCOMPARE(storedUsers(), after);
        QCOMPARE(listEntries(dialog.lstUsers), list);
    }

    void deletingTheLastUserRemovesTheLogin()
    {
        writeUsers({QStringLiteral("Max=klar")});
        // Shows that there was a login to begin with, so that its absence at the end is due to the
        // deletion.
        QVERIFY(Accounts::HasAccounts(usersFile(), TStoreContext()));
        TfrmSettings dialog(nullptr, FFolder->Path(), TCommonSettings(), FSession->Store(), applier(),
                            TfrmSettings::TPage::Security);
        select(dialog, QStringLiteral("Max"));
        MsgBox::QueueAnswer(MsgBox::Yes);
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.actDeleteUser->trigger();
        QCOMPARE(dialog.lstUsers->count(), 0);
        // With the list empty nothing can be selected, so the command has to switch itself off.
        QVERIFY(!dialog.actDeleteUser->isEnabled());
        // The next start asks for no login.
        QVERIFY(!Accounts::HasAccounts(usersFile(), TStoreContext()));
    }

    // A damaged accounts file never reads as "no accounts": the start, the login, the list and
    // every command refuse it with its name, and nothing is written over it.
    void damagedAccountsFileIsRefused_data()
    {
        // Chooses the branch that builds the damaged bytes. "empty" has no branch of its own: the
        // buffer simply stays empty.
        QTest::addColumn<QString>("damage");
        QTest::newRow("empty") << "empty";
        QTest::newRow("cut in the marker line") << "cut marker";
        QTest::newRow("cut in a user's name") << "cut name";
        QTest::newRow("cut after \"pwd=\"") << "cut value";
        QTest::newRow("random bytes") << "random";
        QTest::newRow("NUL bytes before the marker") << "nul start";
        QTest::newRow("NUL byte in a user's name") << "nul name";
        QTest::newRow("bytes that do not decode") << "undecodable";
    }
    void damagedAccountsFileIsRefused()
    {
        QFETCH(QString, damage);
        writeUsers({QStringLiteral("Erika=$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"), QStringLiteral("Max=")});
        const QByteArray whole = FFolder->ReadFile(DataFolder::AccountsFile);
        QVERIFY(whole.startsWith("\xEF\xBB\xBF")); // every scrambled character takes two bytes
        // Where the lines start: the marker, an empty line, "[Erika]", "pwd=...".
        QList<int> starts{0};
        // Line breaks are not scrambled, so the start of each line can be found in the raw bytes.
        for (int at = whole.indexOf("\r\n"); at >= 0; at = whole.indexOf("\r\n", at + 2))
            starts << at + 2;
        // Guarantees that the indexes 2 and 3 used below exist.
        QVERIFY(starts.size() > 4);
        QByteArray bytes;
        if (damage == QLatin1String("cut marker")) {
            // 21 bytes are the 3 bytes of the byte order mark and 9 scrambled characters of two
            // bytes each, so the cut falls on a character boundary.
            bytes = whole.left(21);
        } else if (damage == QLatin1String("cut name")) {
            // Six bytes are three characters, so the file ends after "[Er".
            bytes = whole.left(starts.at(2) + 6);
        } else if (damage == QLatin1String("cut value")) {
            // Eight bytes are the four characters of "pwd=", so the line breaks off where the
            // password would start. Such a file must not pass for one whose user has an empty
            // password.
            bytes = whole.left(starts.at(3) + 8);
        } else if (damage == QLatin1String("random")) {
            // The fixed seed gives the same bytes on every run, so a failure can be repeated.
            QRandomGenerator random(29);
            for (int i = 0; i < 2048; ++i)
                bytes.append(char(random.bounded(256)));
        } else if (damage == QLatin1String("nul start")) {
            bytes = QByteArray(4, '\0') + whole;
        } else if (damage == QLatin1String("nul name")) {
            bytes = whole;
            // Four bytes into the line lies behind "[E", so the NUL byte lands inside the name
            // without splitting a character.
            bytes.insert(starts.at(2) + 4, '\0');
        } else if (damage == QLatin1String("undecodable")) {
            bytes = whole;
            // The byte 0xFF occurs nowhere in valid UTF-8, so this line cannot be decoded.
            bytes.insert(starts.at(2) + 4, '\xFF');
        }
        FFolder->WriteFile(DataFolder::AccountsFile, bytes);

        // True only if the call throws an EFileError that names the accounts file with its full
        // path in quotes. A call that returns normally gives false, and an exception of another
        // type is not caught here.
        const auto refused = [this](const std::function<void()>& read) {
            try {
                read();
            } catch (const EFileError& e) {
                return e.Message().contains(QStringLiteral("\"") + usersFile() + QStringLiteral("\""));
            }
            return false;
        };
        QVERIFY(refused([this] { Accounts::HasAccounts(usersFile(), TStoreContext()); }));
        QVERIFY(refused([this] { Accounts::LookUp(usersFile(), QStringLiteral("Erika"), TStoreContext()); }));
        QVERIFY(refused([this] { UserAccounts::List(usersFile(), TStoreContext()); }));
        QVERIFY(refused([this] { UserAccounts::AddUser(FFolder->Path(), QStringLiteral("Moritz"), TStoreContext()); }));
        // The refusal has to come before any writing: the damaged file keeps its bytes, and no
        // backup has been made of it either.
        QCOMPARE(FFolder->ReadFile(DataFolder::AccountsFile), bytes);
        QVERIFY(!QFileInfo::exists(Accounts::GetUserConfigBackupFile(FFolder->Path())));
    }

    // What the program itself leaves means what it says: no file or the marker line alone, no
    // login; a store written plain (a name that would scramble to a line break) holds accounts.
    void accountsFilesOfTheProgram()
    {
        QVERIFY(!Accounts::HasAccounts(usersFile(), TStoreContext()));
        // Adding a user and deleting the same one again leaves a file with content but without
        // users. That must read as "no login", unlike the damaged files above.
        UserAccounts::AddUser(FFolder->Path(), QStringLiteral("Erika"), TStoreContext());
        UserAccounts::DeleteUser(FFolder->Path(), QStringLiteral("Erika"), TStoreContext());
        QVERIFY(QFileInfo(usersFile()).size() > 0);
        QVERIFY(!Accounts::HasAccounts(usersFile(), TStoreContext()));
        // The next store has to start without a file, so that it is written plain from the
        // beginning.
        QVERIFY(QFile::remove(usersFile()));
        {
            TConfigFile plain(usersFile(), TestStore::Mode(false));
            plain.WriteString(QStringLiteral("Erika"), QStringLiteral("pwd"), QString());
        }
        // The section name can be read in the raw bytes, which proves that this file is not
        // scrambled. The default context must read it all the same.
        QVERIFY(FFolder->ReadFile(DataFolder::AccountsFile).contains("[Erika]"));
        QVERIFY(Accounts::HasAccounts(usersFile(), TStoreContext()));
        QVERIFY(Accounts::LookUp(usersFile(), QStringLiteral("erika"), TStoreContext()).UserExists);
    }

    void newUserSetsAPasswordAtTheNextLogin()
    {
        TfrmSettings dialog(nullptr, FFolder->Path(), TCommonSettings(), FSession->Store(), applier(),
                            TfrmSettings::TPage::Security);
        MsgBox::QueueText(QStringLiteral("Erika Muster"));
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.actNewUser->trigger();
        // The next start asks for a login; the new user's first password follows the rules.
        QVERIFY(Accounts::HasAccounts(usersFile(), TStoreContext()));
        // Looked up in lower case although the user was created as "Erika Muster": the login
        // ignores case just as the duplicate check does.
        const TUser user = Accounts::LookUp(usersFile(), QStringLiteral("erika muster"), TStoreContext());
        QVERIFY(user.UserExists);
        QVERIFY(user.Pwd.isEmpty());
        // Both passwords have eight characters and differ only in the last one. Letters alone are
        // refused with 7; with a digit the result is 0 and the login can be completed.
        QCOMPARE(Accounts::CheckLogin(user, QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh")).Number, 7);
        QCOMPARE(Accounts::CheckLogin(user, QStringLiteral("abcdefg1"), QStringLiteral("abcdefg1")).Number, 0);
        QVERIFY(Accounts::CompleteLogin(usersFile(), user, QStringLiteral("abcdefg1"), TStoreContext()));
        // Looks the user up again, because the object from before still carries the empty
        // password; only the file knows the new one.
        QVERIFY(
            Accounts::VerifyPassword(Accounts::LookUp(usersFile(), QStringLiteral("Erika Muster"), TStoreContext()).Pwd,
                                     QStringLiteral("abcdefg1")));
    }

    void readOnlyAccountsFileStillChanges()
    {
        // The file every command leaves read-only takes the next command all the same.
        writeUsers({QStringLiteral("Max=")});
        QFile::setPermissions(usersFile(), QFileDevice::ReadOwner | QFileDevice::ReadUser);
        TfrmSettings dialog(nullptr, FFolder->Path(), TCommonSettings(), FSession->Store(), applier(),
                            TfrmSettings::TPage::Security);
        MsgBox::QueueText(QStringLiteral("Erika"));
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.actNewUser->trigger();
        QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Information);
        // The new user is appended after the existing one, and the password entry of Max is
        // unchanged.
        QCOMPARE(storedUsers(), QStringList({"Max=", "Erika="}));
        // The command makes the file writable only for its own change; afterwards it must be
        // read-only again.
        QVERIFY(!(QFile::permissions(usersFile()) & QFileDevice::WriteOwner));
    }

    void failureTexts_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("command");
        // The first sentence of the expected message. It names the user the command was about, for
        // "edit" by the new name and not by the old one.
        QTest::addColumn<QString>("what");
        // clang-format off
        QTest::newRow("unchangeable file, new") << "immutable" << "new" << "Benutzer \"Erika\" kann nicht angelegt werden!";
        QTest::newRow("unchangeable file, edit") << "immutable" << "edit" << "Benutzer \"Erika\" kann nicht bearbeitet werden!";
        QTest::newRow("unchangeable file, delete") << "immutable" << "delete" << "Benutzer \"Max\" kann nicht gelöscht werden!";
        QTest::newRow("unchangeable file, reset") << "immutable" << "reset" << "Kennwort von Benutzer \"Max\" kann nicht gelöscht werden!";
        QTest::newRow("read-only folder, new") << "folder" << "new" << "Benutzer \"Erika\" kann nicht angelegt werden!";
        QTest::newRow("disk full, reset") << "full" << "reset" << "Kennwort von Benutzer \"Max\" kann nicht gelöscht werden!";
        QTest::newRow("unreadable file, new") << "unreadable" << "new" << "Benutzer \"Erika\" kann nicht angelegt werden!";
        // clang-format on
    }
    void failureTexts()
    {
        QFETCH(QString, fault);
        QFETCH(QString, command);
        QFETCH(QString, what);
        writeUsers({QStringLiteral("Max=klar")});
        QFile::setPermissions(usersFile(), QFileDevice::ReadOwner | QFileDevice::ReadUser);
        // Built before the fault is set, so the list is loaded from a file that can still be read.
        TfrmSettings dialog(nullptr, FFolder->Path(), TCommonSettings(), FSession->Store(), applier(),
                            TfrmSettings::TPage::Security);
        const QByteArray original = FFolder->ReadFile(DataFolder::AccountsFile);

        // The fault, as root or as a plain user can make it.
        const bool root = geteuid() == 0;
        bool immutable = false;
        // Remembered before any change, so that the guard below can restore it.
        const QFile::Permissions folderMode = QFile::permissions(FFolder->Path());
        if (fault == QLatin1String("immutable")) {
            // Root ignores permission bits, so only the immutable attribute keeps it from writing
            // the file.
            if (root) {
                immutable = setImmutable(usersFile(), true);
                if (!immutable)
                    QSKIP("chattr +i is not available here");
            }
            // A plain user cannot write a read-only file in a read-only folder.
            QFile::setPermissions(FFolder->Path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        } else if (fault == QLatin1String("folder")) {
            // Skipping here is possible without cleaning up, since the permissions have not been
            // changed yet.
            if (root)
                QSKIP("root writes into read-only folders");
            QFile::setPermissions(FFolder->Path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        } else if (fault == QLatin1String("full")) {
            FDisk->FailSave(16);
        } else {
            // A folder with the name of the file cannot be opened as a file, not even by root.
            QFile::remove(usersFile());
            QDir().mkdir(usersFile()); // a folder where the file should be
        }
        // Runs on every way out from here on, including a check that fails and returns early.
        // Otherwise the folder would stay locked when cleanup() releases the fixture.
        const auto undo = qScopeGuard([&] {
            if (immutable)
                setImmutable(usersFile(), false);
            QFile::setPermissions(FFolder->Path(), folderMode);
        });

        QString name = QStringLiteral("Erika");
        if (command == QLatin1String("new")) {
            MsgBox::QueueText(name);
            MsgBox::QueueAnswer(MsgBox::Ok);
            dialog.actNewUser->trigger();
        } else if (command == QLatin1String("edit")) {
            select(dialog, QStringLiteral("Max"));
            MsgBox::QueueText(name);
            MsgBox::QueueAnswer(MsgBox::Ok);
            dialog.actEditUser->trigger();
        } else {
            name = QStringLiteral("Max");
            select(dialog, name);
            // Deleting asks for confirmation first, so it needs a Yes before the OK for the error
            // box. Resetting a password goes straight to the error.
            if (command == QLatin1String("delete"))
                MsgBox::QueueAnswer(MsgBox::Yes);
            MsgBox::QueueAnswer(MsgBox::Ok);
            if (command == QLatin1String("delete"))
                dialog.actDeleteUser->trigger();
            else
                dialog.actResetPassword->trigger();
        }

        const MsgBox::Shown box = MsgBox::ShownBoxes().last();
        QCOMPARE(box.icon, MsgBox::Icon::Error);
        const QString folder = FFolder->Path();
        // The message names the drive of the data folder, which differs from machine to machine
        // and is therefore looked up.
        const QString drive = QStorageInfo(folder).rootPath();
        // Only the beginning is compared. What follows "Fehler: " comes from the system and
        // depends on the fault, so the test only demands that something is there.
        const QString expectedStart =
            what
            + QStringLiteral(
                "\r\rEinige Systemdateien können nicht gelesen und nicht geschrieben werden. Stellen Sie sicher, dass Sie die "
                "erforderlichen Rechte haben. Starten Sie dazu dieses Programm als Administrator neu. Sollte das Problem "
                "weiterhin bestehen, stellen Sie sicher, dass Laufwerk \"")
            + drive
            + QStringLiteral(
                "\" verfügbar und mindestens 1 MB Speicher frei ist, Sie die erforderlichen Rechte haben den Ordner \"")
            + folder
            + QStringLiteral(
                "\" zu lesen und in diesen zu schreiben und der Ordner nicht von einem anderen Programm verwendet "
                "wird. Dieses Problem kann auch bei bestimmten Antivirenprogrammen auftreten. Deaktivieren Sie Ihr "
                "Antivirenprogramm vorläufig, wenn das Problem weiterhin besteht und versuchen Sie es dann erneut."
                "\r\rFehler: ");
        QVERIFY2(box.text.startsWith(expectedStart), qPrintable(box.text));
        QVERIFY(box.text.size() > expectedStart.size()); // the system's message follows
        // Nothing changed: the list and the file are as they were.
        QCOMPARE(listEntries(dialog.lstUsers), QStringList({"Max"}));
        // In the "unreadable" rows a folder has taken the place of the file, so there is no
        // content left to compare.
        if (fault != QLatin1String("unreadable"))
            QCOMPARE(FFolder->ReadFile(DataFolder::AccountsFile), original);
    }
};

// Supplies main() with the QApplication that the widgets need. The include after it belongs to it:
// Q_OBJECT is used in a .cpp file, so the code moc generates has to be compiled in here.
QTEST_MAIN(TestSettings)
#include "test_settings.moc"
