/*
 * Drives the backup and restore dialog through its named child widgets, against a temporary data
 * folder and with a fixed clock. Message boxes and file pickers take queued answers instead of
 * waiting for a user, so each test queues them in the order the boxes will appear and only then
 * clicks. Every test function starts with a fresh fixture and cleared box state, and cleanup()
 * checks that no queued answer is left over. Tests that must prove nothing was lost take a
 * snapshot of the folder tree first and compare it afterwards, setting aside the one archive the
 * dialog was expected to add.
 */
#include "backup/BackupFiles.h"
#include "backup/SafeRestore.h"
#include "backup/UnBackup.h"
#include "backup/UnBackupCommands.h"
#include "backup_support.h"
#include "platform/Clock.h"
#include "support/DataFolderFixture.h"
#include "ui/Gui.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"
#include "ui/RadioGroup.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstdio>
#include <memory>

using BackupTest::Tree;
using BackupTest::Without;

namespace {

// Thirteen characters, one above the minimum of twelve that passwordRules() pins down. The tests
// for a wrong password use "Kennwort-1235", which has the same length and differs only in the last
// digit.
const QString Password = QStringLiteral("Kennwort-1234");
// Month, day and time have single digits, so the expected name 2026-05-06_07-08-09.zrk also shows
// the zero padding.
const QDateTime Opening(QDate(2026, 5, 6), QTime(7, 8, 9));

// Finds a control by object name at any depth below the dialog. The type has to match as well: a
// control with the right name but another class counts as not found. qFatal() ends the test
// program, so callers may use the result without a null check. The dialog keeps ownership.
template <typename T>
T* child(QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("control %s not found", name);
    return found;
}

// Identifies the visible page by its object name, "tsBackup" or "tsRestore" in these tests.
QString pageOf(TfrmBackup& dialog)
{
    return child<QStackedWidget>(&dialog, "pcBackup")->currentWidget()->objectName();
}

// Keeps the order in which the boxes appeared, so one comparison checks texts, count and sequence
// together. Call MsgBox::ClearShown() before the step under test, or the earlier pickers are in
// the list too.
QStringList shownTexts()
{
    QStringList texts;
    for (const MsgBox::Shown& shown : MsgBox::ShownBoxes())
        texts.append(shown.text);
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it, also for
// every row of a data table. A slot ending in "_data" fills the table for the test of the same
// name. The helpers above the slots are not declared as slots and so are not run.
class TestBackupDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataFolderFixture> FData;

    QString data() const { return FData->Path(); }
    // The path a dialog opened at the fixed time proposes. It depends on the time alone and not on
    // whether the file exists, as the second dialog in createWithoutPasswordAndTwiceInOneSecond()
    // shows.
    QString defaultArchive() const { return BackupFiles::DefaultPath(data(), Opening); }

    // Leaves the dialog on the restore page with file and password filled in. The path is queued
    // before the click because the picker opens during the click. The picker is recorded as a
    // shown box, which is why callers that count boxes clear the list afterwards.
    static void chooseRestore(TfrmBackup& dialog, const QString& archive, const QString& password)
    {
        child<QRadioButton>(&dialog, "rgBackup_1")->click();
        MsgBox::QueueText(archive);
        child<QToolButton>(&dialog, "btnRestoreFile")->click();
        child<QLineEdit>(&dialog, "edtRestorePassword")->setText(password);
    }

    static void setPasswords(TfrmBackup& dialog, const QString& password, const QString& confirmation)
    {
        child<QLineEdit>(&dialog, "edtPassword")->setText(password);
        child<QLineEdit>(&dialog, "edtPasswordConfirm")->setText(confirmation);
    }

    // click() runs the connected code before it returns, so the answer to every box must be queued
    // beforehand, and the outcome can be checked on the next line.
    static void ok(TfrmBackup& dialog) { child<QPushButton>(&dialog, "btnOK")->click(); }

    // A backup of the fixture, then a change that a restore of it takes back.
    QString backupThenChange(const QString& password)
    {
        // The archive is written before the two changes, so it holds neither. Its name differs
        // from the default one, which keeps it from colliding with the safety backup the dialog
        // writes later. One change alters an existing file and the other adds a folder, so a
        // restore has to both overwrite and remove.
        const QString archive = FData->FilePath(QStringLiteral("Backup/vorher.zrk"));
        BackupFiles::WriteBackup(data(), archive, password);
        FData->WriteFile(QStringLiteral("Backup-Service GmbH/PROCS/va1.ini"), "geänderte Tätigkeit");
        FData->WriteFile(QStringLiteral("Neu GmbH/client.ini"), "neu");
        return archive;
    }

private slots:
    void initTestCase() { Gui::InstallStyle(); }

    // Repeats resets that cleanup() also makes, because a failed check in cleanup() returns at
    // once and skips the rest of it.
    void init()
    {
        FData = std::make_unique<DataFolderFixture>(QStringLiteral("backup"));
        MsgBox::SetTestMode(true);
        MsgBox::ResetTestState();
        Clock::SetFixed(Opening);
        SafeRestore::SetMoveForTests({});
    }
    void cleanup()
    {
        // A leftover answer means an expected box never appeared, or that the test stopped early
        // at a failed check.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
        // Needed even though the test that installs a replacement also removes it: a failed check
        // leaves that test early, and the replacement refers to local variables that are gone by
        // then.
        SafeRestore::SetMoveForTests({});
        Clock::SetFixed(QDateTime());
        FData.reset();
    }

    void opening()
    {
        // Replaces the fixture from init() with one that has no Backup folder, so the checks below
        // can show that constructing the dialog creates it.
        FData = std::make_unique<DataFolderFixture>();
        QVERIFY(!QFileInfo::exists(FData->FilePath(QStringLiteral("Backup"))));
        TfrmBackup dialog(data());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Datensicherung"));
        QVERIFY(QFileInfo(FData->FilePath(QStringLiteral("Backup"))).isDir());

        auto* path = child<QLineEdit>(&dialog, "edtBackupFile");
        QCOMPARE(path->text(), data() + QStringLiteral("/Backup/2026-05-06_07-08-09.zrk"));
        QCOMPARE(path->toolTip(), path->text());
        QVERIFY(path->isReadOnly());
        QCOMPARE(path->maxLength(), 1024);
        QVERIFY(child<QLineEdit>(&dialog, "edtRestoreFile")->isReadOnly());
        for (const char* name : {"edtPassword", "edtPasswordConfirm", "edtRestorePassword"}) {
            auto* field = child<QLineEdit>(&dialog, name);
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            QCOMPARE(field->maxLength(), 50);
            // Eleven characters must give eleven asterisks; the umlaut counts as one character
            // although it takes two bytes in UTF-8. Qt takes the mask character from the widget
            // style, so another style could change this result.
            field->setText(QStringLiteral("Kennwort-1ä"));
            QCOMPARE(field->displayText(), QStringLiteral("***********"));
            field->clear();
        }
        QCOMPARE(child<QToolButton>(&dialog, "btnBackupFile")->toolTip(), QStringLiteral("Sicherungsdatei wählen"));
        QCOMPARE(child<QToolButton>(&dialog, "btnRestoreFile")->toolTip(), QStringLiteral("Datensicherung wählen"));

        auto* choice = child<TRadioGroup>(&dialog, "rgBackup");
        QCOMPARE(choice->title(), QStringLiteral("Datensicherung"));
        QCOMPARE(choice->ItemIndex(), 0);
        QCOMPARE(child<QPushButton>(&dialog, "btnOK")->text(), QStringLiteral("Sichern"));
        QCOMPARE(pageOf(dialog), QStringLiteral("tsBackup"));
        // Both directions are checked: the radio buttons switch the page, and the caption of the
        // OK button follows the choice.
        child<QRadioButton>(&dialog, "rgBackup_1")->click();
        QCOMPARE(child<QPushButton>(&dialog, "btnOK")->text(), QStringLiteral("Wiederherstellen"));
        QCOMPARE(pageOf(dialog), QStringLiteral("tsRestore"));
        child<QRadioButton>(&dialog, "rgBackup_0")->click();
        QCOMPARE(pageOf(dialog), QStringLiteral("tsBackup"));

        child<QPushButton>(&dialog, "btnCancel")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Covers the whole test: opening, switching pages and cancelling must not bring up a
        // single box.
        QVERIFY(MsgBox::ShownBoxes().isEmpty());
    }

    void pickers()
    {
        TfrmBackup dialog(data());
        auto* path = child<QLineEdit>(&dialog, "edtBackupFile");
        // Without an extension ".zrk" is appended. The folder need not exist, since picking only
        // fills the field and writes nothing.
        MsgBox::QueueText(QStringLiteral("/anderswo/Sicherung"));
        child<QToolButton>(&dialog, "btnBackupFile")->click();
        QCOMPARE(path->text(), QStringLiteral("/anderswo/Sicherung.zrk"));
        QCOMPARE(MsgBox::ShownBoxes().last().kind, MsgBox::Kind::SaveFile);
        // An extension in capitals is accepted as it is; a case-sensitive comparison would give
        // "ALT.ZRK.zrk".
        MsgBox::QueueText(QStringLiteral("/anderswo/ALT.ZRK"));
        child<QToolButton>(&dialog, "btnBackupFile")->click();
        QCOMPARE(path->text(), QStringLiteral("/anderswo/ALT.ZRK"));
        QCOMPARE(path->toolTip(), path->text());
        // An empty text stands for a cancelled picker, which must leave the earlier choice in
        // place.
        MsgBox::QueueText(QString());
        child<QToolButton>(&dialog, "btnBackupFile")->click();
        QCOMPARE(path->text(), QStringLiteral("/anderswo/ALT.ZRK"));

        chooseRestore(dialog, FData->FilePath(QStringLiteral("Backup/2020-01-01_00-00-00.zrk")), QString());
        QCOMPARE(MsgBox::ShownBoxes().last().kind, MsgBox::Kind::OpenFile);
        QCOMPARE(child<QLineEdit>(&dialog, "edtRestoreFile")->text(),
                 FData->FilePath(QStringLiteral("Backup/2020-01-01_00-00-00.zrk")));
    }

    void createWithoutPasswordAndTwiceInOneSecond()
    {
        // Taken before the dialog opens, so the new archive is not in the list of files it is
        // expected to contain.
        const auto before = Tree(data());
        {
            TfrmBackup dialog(data());
            MsgBox::QueueAnswer(MsgBox::Ok);
            ok(dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(MsgBox::ShownBoxes().last().text,
                     QStringLiteral("Die Datensicherung wurde erfolgreich erstellt!"));
            QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Information);
        }
        TEncryptedZipFile archive;
        archive.Open(defaultArchive(), TZipMode::zmRead);
        // One entry for each file outside the Backup folder: earlier backups are not packed into a
        // new one.
        QCOMPARE(archive.Count(), Without(before, QStringLiteral("Backup")).size());
        QVERIFY(!archive.Entry(0).Encrypted);
        archive.Close();

        // Keeps the bytes of the first archive, to prove at the end that the refused second
        // attempt did not touch it.
        const QByteArray first = Tree(data()).value(QStringLiteral("Backup/2026-05-06_07-08-09.zrk"));
        // The clock stands still, so this dialog proposes the same file name again, as happens
        // when two backups are made within one second.
        TfrmBackup again(data());
        MsgBox::QueueAnswer(MsgBox::Ok);
        ok(again);
        QCOMPARE(MsgBox::ShownBoxes().last().text,
                 QStringLiteral("Die Sicherungsdatei \"") + defaultArchive() + QStringLiteral("\" existiert bereits!"));
        QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Warning);
        QCOMPARE(again.result(), int(QDialog::Rejected));
        QCOMPARE(pageOf(again), QStringLiteral("tsBackup"));
        QCOMPARE(Tree(data()).value(QStringLiteral("Backup/2026-05-06_07-08-09.zrk")), first);
    }

    // An empty refusal means the password is accepted. The rows also fix the order of the checks:
    // "kurz" is both too short and different from its confirmation, and the mismatch is what gets
    // reported.
    void passwordRules_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("11 characters") << "Kennwort-12" << "Kennwort-12" << BackupFiles::PasswordTooShortMessage;
        // The boundary: eleven characters are refused in the row above, twelve pass.
        QTest::newRow("12 characters") << "Kennwort-123" << "Kennwort-123" << "";
        QTest::newRow("empty confirmation") << "Kennwort-123" << "" << BackupFiles::PasswordMismatchMessage;
        // An empty password normally means no encryption, but a filled confirmation shows that one
        // was intended, so it is refused.
        QTest::newRow("only the confirmation") << "" << "Kennwort-123" << BackupFiles::PasswordMismatchMessage;
        QTest::newRow("different") << "Kennwort-123" << "Kennwort-124" << BackupFiles::PasswordMismatchMessage;
        QTest::newRow("short and different") << "kurz" << "kürzer" << BackupFiles::PasswordMismatchMessage;
        QTest::newRow("umlauts and euro") << "Schlüssel-ÄÖÜ€" << "Schlüssel-ÄÖÜ€" << "";
        // Thirteen characters and confirmed correctly, so only the check of the character set can
        // refuse it.
        QTest::newRow("no Windows-1252 byte") << "Пароль-123456" << "Пароль-123456" << BackupFiles::PasswordCharactersMessage;
        // clang-format on
    }
    void passwordRules()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, refusal);
        TfrmBackup dialog(data());
        setPasswords(dialog, password, confirmation);
        // One answer serves both outcomes, as a refusal and a success each show exactly one box.
        MsgBox::QueueAnswer(MsgBox::Ok);
        ok(dialog);
        if (!refusal.isEmpty()) {
            QCOMPARE(MsgBox::ShownBoxes().last().text, refusal);
            QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Warning);
            QVERIFY(Marking::IsMarked(child<QLineEdit>(&dialog, "edtPassword")));
            // Rejected is also the result a QDialog starts with, so this says the dialog was not
            // accepted, not that it was closed.
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            // The refusal has to come before anything is written.
            QVERIFY(!QFileInfo::exists(defaultArchive()));
            return;
        }
        QCOMPARE(MsgBox::ShownBoxes().last().text, BackupFiles::CreatedMessage);
        TEncryptedZipFile archive(password);
        archive.Open(defaultArchive(), TZipMode::zmRead);
        QVERIFY(archive.Entry(0).Encrypted);
        // Reading the entry shows that the password given in the dialog really decrypts the
        // archive; the flag alone would not.
        QCOMPARE(archive.Read(0).isEmpty(), false);
    }

    void createFailureShowsTheError()
    {
        TfrmBackup dialog(data());
        // The folder "fehlt" does not exist, which makes creating the archive fail. The last check
        // of this test makes sure the dialog does not create the folder to get around that.
        MsgBox::QueueText(FData->FilePath(QStringLiteral("fehlt/neu.zrk")));
        child<QToolButton>(&dialog, "btnBackupFile")->click();
        MsgBox::QueueAnswer(MsgBox::Ok);
        ok(dialog);
        const MsgBox::Shown shown = MsgBox::ShownBoxes().last();
        QVERIFY2(shown.text.startsWith(QStringLiteral("Die Datensicherung konnte nicht erstellt werden!\rFehler: ")),
                 qPrintable(shown.text));
        // The text must be longer than its fixed beginning, so an actual cause follows "Fehler: "
        // without the test depending on its wording.
        QVERIFY(shown.text.size()
                > QStringLiteral("Die Datensicherung konnte nicht erstellt werden!\rFehler: ").size());
        QCOMPARE(shown.icon, MsgBox::Icon::Error);
        QCOMPARE(pageOf(dialog), QStringLiteral("tsBackup"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!QFileInfo::exists(FData->FilePath(QStringLiteral("fehlt"))));
    }

    void restoreNeedsAFile()
    {
        TfrmBackup dialog(data());
        child<QRadioButton>(&dialog, "rgBackup_1")->click();
        MsgBox::QueueAnswer(MsgBox::Ok);
        ok(dialog);
        QCOMPARE(MsgBox::ShownBoxes().last().text, QStringLiteral("Wählen Sie eine Sicherungsdatei!"));
        QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Warning);
        // The missing file is noticed before the safety backup, so no archive is written for a
        // restore that cannot start.
        QVERIFY(!QFileInfo::exists(defaultArchive()));
    }

    void wrongThenRightPassword()
    {
        const QString archive = backupThenChange(Password);
        const auto before = Tree(data());
        TfrmBackup dialog(data());
        QSignalSpy restored(&dialog, &TfrmBackup::Restored);
        chooseRestore(dialog, archive, QStringLiteral("Kennwort-1235"));
        // Drops the picker recorded by chooseRestore(), so the list starts with the first box of
        // the restore.
        MsgBox::ClearShown();
        // Two boxes are due: the extraction error with its cause, then the message that the data
        // is unchanged.
        MsgBox::QueueAnswer(MsgBox::Ok);
        MsgBox::QueueAnswer(MsgBox::Ok);
        ok(dialog);
        QCOMPARE(shownTexts(),
                 (QStringList{BackupFiles::ExtractFailedMessage(EZipInvalidPassword().Message(),
                                                                data() + QStringLiteral("/Backup"), data()),
                              BackupFiles::RestoreFailedUnchangedMessage}));
        // In German, and the password named as the cause.
        QVERIFY(shownTexts().first().contains(QStringLiteral("Meldung: Das Kennwort ist falsch")));
        QCOMPARE(MsgBox::ShownBoxes().at(0).icon, MsgBox::Icon::Error);
        QCOMPARE(MsgBox::ShownBoxes().at(1).icon, MsgBox::Icon::Error);
        QVERIFY(MsgBox::ShownBoxes().at(1).text.startsWith(
            QStringLiteral("Die Wiederherstellung ist fehlgeschlagen!\r\rStellen Sie sicher")));
        // Nothing lost: the data as before, and a safety backup of it beside the others.
        auto after = Tree(data());
        // remove() returns how many entries it took out. One line thus proves that the safety
        // backup exists and takes it out of the comparison that follows.
        QVERIFY(after.remove(QStringLiteral("Backup/2026-05-06_07-08-09.zrk")) == 1);
        QCOMPARE(after, before);
        QCOMPARE(restored.count(), 0);
        QVERIFY(!dialog.DataFolderChanged());
        QCOMPARE(pageOf(dialog), QStringLiteral("tsRestore"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The dialog has to stay usable, since the second attempt below runs in the same one.
        QVERIFY(child<QPushButton>(&dialog, "btnOK")->isEnabled());

        // A change made before the next attempt: that attempt takes a safety backup of its own,
        // in a file of its own, which holds the change.
        FData->WriteFile(QStringLiteral("Neu GmbH/dazwischen.ini"), "dazwischen");
        child<QLineEdit>(&dialog, "edtRestorePassword")->setText(Password);
        MsgBox::ClearShown();
        MsgBox::QueueAnswer(MsgBox::Ok);
        ok(dialog);
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Die Wiederherstellung war erfolgreich!")});
        QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Information);
        QCOMPARE(restored.count(), 1);
        QVERIFY(dialog.DataFolderChanged());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // A second, temporary fixture supplies the original content to compare with, as the file
        // in this one has been changed and restored.
        QCOMPARE(
            FData->ReadFile(QStringLiteral("Backup-Service GmbH/PROCS/va1.ini")),
            DataFolderFixture(QStringLiteral("backup")).ReadFile(QStringLiteral("Backup-Service GmbH/PROCS/va1.ini")));
        QVERIFY(!QFileInfo::exists(FData->FilePath(QStringLiteral("Neu GmbH"))));

        // The first attempt used up the default name and the clock has not moved, so the dialog
        // itself goes on to a name ending in "_2".
        const QString second = data() + QStringLiteral("/Backup/2026-05-06_07-08-09_2.zrk");
        QCOMPARE(child<QLineEdit>(&dialog, "edtBackupFile")->text(), second);
        const auto namesIn = [](const QString& path) {
            TEncryptedZipFile safety;
            safety.Open(path, TZipMode::zmRead);
            QStringList names;
            for (int i = 0; i < safety.Count(); ++i)
                names.append(safety.Entry(i).Name);
            return names;
        };
        // The first safety backup holds the state before the first attempt and must not have been
        // overwritten by the second.
        QVERIFY(namesIn(defaultArchive()).contains(QStringLiteral("Neu GmbH/client.ini")));
        QVERIFY(!namesIn(defaultArchive()).contains(QStringLiteral("Neu GmbH/dazwischen.ini")));
        QVERIFY(namesIn(second).contains(QStringLiteral("Neu GmbH/dazwischen.ini")));
    }

    void everyAttemptAsksWhenItsSafetyBackupFails()
    {
        // The user's own path for the safety backup: the first attempt writes it, the second
        // finds it there, says so and asks as for any failed safety backup.
        const QString archive = backupThenChange(Password);
        const auto before = Tree(data());
        const QString chosen = FData->FilePath(QStringLiteral("Backup/meine.zrk"));
        TfrmBackup dialog(data());
        // A path picked by the user is kept for later attempts, unlike the default name, which
        // gets a number. That is what makes the second attempt below collide with the first.
        MsgBox::QueueText(chosen);
        child<QToolButton>(&dialog, "btnBackupFile")->click();
        chooseRestore(dialog, archive, QStringLiteral("Kennwort-1235"));
        MsgBox::QueueAnswer(MsgBox::Ok);
        MsgBox::QueueAnswer(MsgBox::Ok);
        ok(dialog);
        QVERIFY(QFileInfo::exists(chosen));

        child<QLineEdit>(&dialog, "edtRestorePassword")->setText(Password);
        MsgBox::ClearShown();
        // Ok closes the warning about the existing file, No declines to restore without a safety
        // backup.
        MsgBox::QueueAnswer(MsgBox::Ok);
        MsgBox::QueueAnswer(MsgBox::No);
        ok(dialog);
        // The question is built with an empty error text, as the box before it has already told
        // the cause.
        QCOMPARE(shownTexts(), (QStringList{BackupFiles::AlreadyPresentMessage(chosen),
                                            BackupFiles::SafetyBackupFailedQuestion(QString())}));
        QCOMPARE(MsgBox::ShownBoxes().at(1).defaultButton, MsgBox::No);
        auto after = Tree(data());
        // Only the archive from the first attempt has been added. The second wrote no file under
        // another name, and the declined restore changed nothing.
        QVERIFY(after.remove(QStringLiteral("Backup/meine.zrk")) == 1);
        QCOMPARE(after, before);
        QCOMPARE(pageOf(dialog), QStringLiteral("tsRestore"));
    }

    void backupNamesWhatItLeftOut()
    {
        QTemporaryDir outside;
        // One link leads to a folder outside the data folder, the other to a file inside it. Both
        // are left out, so where a link points makes no difference.
        QVERIFY(QFile::link(outside.path(), FData->FilePath(QStringLiteral("Verknüpfter Mandant"))));
        QVERIFY(QFile::link(FData->FilePath(QStringLiteral("system_0x03.ini")),
                            FData->FilePath(QStringLiteral("Backup-Service GmbH/Einstellungen.ini"))));
        TfrmBackup dialog(data());
        MsgBox::QueueAnswer(MsgBox::Ok);
        ok(dialog);
        // Links left out do not make the backup a failure: the dialog is accepted and the box
        // stays an information.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const MsgBox::Shown shown = MsgBox::ShownBoxes().last();
        QCOMPARE(shown.icon, MsgBox::Icon::Information);
        QCOMPARE(shown.text,
                 BackupFiles::CreatedMessage
                     + QStringLiteral("\r\rNicht gesichert wurden diese Verknüpfungen (symbolische Links) und "
                                      "Sonderdateien im Datenordner; was sie enthalten oder worauf sie "
                                      "verweisen, ist nicht in der Sicherung:\r"
                                      "Backup-Service GmbH/Einstellungen.ini\rVerknüpfter Mandant"));
        // Without links the message is the plain one.
        QCOMPARE(BackupFiles::LeftOutNote({}), QString());
    }

    void safetyBackupFails()
    {
        const QString archive = backupThenChange(QString());
        const auto before = Tree(data());
        TfrmBackup dialog(data());
        MsgBox::QueueText(FData->FilePath(QStringLiteral("fehlt/sicher.zrk")));
        child<QToolButton>(&dialog, "btnBackupFile")->click();
        chooseRestore(dialog, archive, QString());
        MsgBox::ClearShown();
        // Here the error and the question share one box, so a single answer is enough. When the
        // file exists already, as further down, a warning comes first.
        MsgBox::QueueAnswer(MsgBox::No);
        ok(dialog);
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown question = MsgBox::ShownBoxes().first();
        QVERIFY2(question.text.startsWith(QStringLiteral(
                     "Die Datensicherung vor der Wiederherstellung ist gescheitert!\rFehler: Das Archiv")),
                 qPrintable(question.text));
        QVERIFY(question.text.endsWith(QStringLiteral(
            "\r\rMöchten Sie die gewählte Sicherungsdatei trotzem wiederherstellen? Die Änderungen können nicht rückgängig gemacht werden!")));
        QCOMPARE(question.icon, MsgBox::Icon::Error);
        QCOMPARE(question.buttons, MsgBox::Yes | MsgBox::No);
        // Pressing Enter without reading must not start a restore that cannot be undone.
        QCOMPARE(question.defaultButton, MsgBox::No);
        QCOMPARE(Tree(data()), before);
        QCOMPARE(pageOf(dialog), QStringLiteral("tsRestore"));

        // The safety backup's file exists already: said so, then the same question; Yes restores.
        MsgBox::QueueText(archive);
        child<QRadioButton>(&dialog, "rgBackup_0")->click();
        child<QToolButton>(&dialog, "btnBackupFile")->click();
        child<QRadioButton>(&dialog, "rgBackup_1")->click();
        MsgBox::ClearShown();
        // In order: the warning about the existing file, the question, and the success message.
        MsgBox::QueueAnswer(MsgBox::Ok);
        MsgBox::QueueAnswer(MsgBox::Yes);
        MsgBox::QueueAnswer(MsgBox::Ok);
        QSignalSpy restored(&dialog, &TfrmBackup::Restored);
        ok(dialog);
        QCOMPARE(MsgBox::ShownBoxes().size(), 3);
        // The path chosen for the safety backup is the very archive to be restored. Overwriting it
        // would replace the old state with the changed one, and the restore would then bring "Neu
        // GmbH" back instead of removing it.
        QCOMPARE(MsgBox::ShownBoxes().at(0).text, BackupFiles::AlreadyPresentMessage(archive));
        QCOMPARE(MsgBox::ShownBoxes().at(0).icon, MsgBox::Icon::Warning);
        QCOMPARE(MsgBox::ShownBoxes().at(1).text, BackupFiles::SafetyBackupFailedQuestion(QString()));
        QCOMPARE(MsgBox::ShownBoxes().at(2).text, BackupFiles::RestoredMessage);
        QCOMPARE(restored.count(), 1);
        QVERIFY(!QFileInfo::exists(FData->FilePath(QStringLiteral("Neu GmbH"))));
    }

    void startTellsWhatAnInterruptedRestoreLeft_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        // With 0 no move fails. Six moves take the old entries out and the seventh brings in the
        // first new one, so a stop at the eighth leaves the new data partly in place and recovery
        // completes it.
        QTest::newRow("finished") << 0 << int(MsgBox::Icon::Information) << "Sie ist jetzt abgeschlossen";
        // The seventh move, the first one in, fails and starts the undo. The eighth is then the
        // first step back, and recovery has to carry on in that direction.
        QTest::newRow("undone") << 7 << int(MsgBox::Icon::Warning) << "Sie ist jetzt rückgängig gemacht";
    }
    void startTellsWhatAnInterruptedRestoreLeft()
    {
        QFETCH(int, failAt);
        QFETCH(int, icon);
        QFETCH(QString, text);
        const QString archive = backupThenChange(QString());
        // The process dies at the eighth move: half way in, or, after the seventh failed, in
        // the undo.
        QVERIFY(BackupTest::CutShortRestore(data(), archive, QString(), 8, failAt));
        MsgBox::QueueAnswer(MsgBox::Ok);
        BackupCommands::RecoverInterruptedRestore(nullptr, data());
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        QCOMPARE(int(MsgBox::ShownBoxes().first().icon), icon);
        QVERIFY2(MsgBox::ShownBoxes().first().text.contains(text), qPrintable(MsgBox::ShownBoxes().first().text));
        // The next start has nothing to tell.
        BackupCommands::RecoverInterruptedRestore(nullptr, data());
        // Still one box, so the first call also cleared away whatever told it of the interrupted
        // restore.
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
    }

    void failedReplaceFallsBackToTheSafetyBackup_data()
    {
        QTest::addColumn<bool>("safetyRestoreWorks");
        // Both rows fail the restore and its undo in the same way. They differ in whether the
        // moves work again when the safety backup is put back.
        QTest::newRow("safety backup restored") << true;
        QTest::newRow("safety backup fails too") << false;
    }
    void failedReplaceFallsBackToTheSafetyBackup()
    {
        QFETCH(bool, safetyRestoreWorks);
        const QString archive = backupThenChange(Password);
        const auto before = Tree(data());
        // Six entries to move out, then the second move in fails and so does its undo: the
        // restore cannot put the old content back by itself.
        int calls = 0;
        // Calls 1 to 6 move the old entries out and call 7 moves the first new one in. Call 8
        // fails, and so does call 9, the first step of the undo. From call 10 on the safety backup
        // is being restored, and those moves succeed or fail depending on the row.
        SafeRestore::SetMoveForTests([&](const QString& from, const QString& to) {
            ++calls;
            if ((calls >= 8 && calls <= 9) || (!safetyRestoreWorks && calls > 9))
                return false;
            return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        });
        TfrmBackup dialog(data());
        // This password belongs to the safety backup and differs from the archive's, so the
        // fallback works only if the dialog uses the right one for each. The confirmation stays
        // empty, yet only two boxes are expected: a restore does not insist on it.
        setPasswords(dialog, QStringLiteral("Sicherheit-123"), QString());
        chooseRestore(dialog, archive, Password);
        MsgBox::ClearShown();
        MsgBox::QueueAnswer(MsgBox::Ok);
        MsgBox::QueueAnswer(MsgBox::Ok);
        QSignalSpy restored(&dialog, &TfrmBackup::Restored);
        ok(dialog);
        // Removed while the local variables it refers to still exist, and before the checks, which
        // may leave the function early.
        SafeRestore::SetMoveForTests({});
        QCOMPARE(MsgBox::ShownBoxes().size(), 2);
        QVERIFY(MsgBox::ShownBoxes().at(0).text.startsWith(
            QStringLiteral("Die Wiederherstellung ist fehlgeschlagen!\rMeldung: ")));
        QCOMPARE(MsgBox::ShownBoxes().at(1).text, BackupFiles::RestoreFailedMessage(safetyRestoreWorks));
        QCOMPARE(MsgBox::ShownBoxes().at(1).icon, MsgBox::Icon::Error);
        QCOMPARE(restored.count(), 0);
        QCOMPARE(pageOf(dialog), QStringLiteral("tsRestore"));
        // When the safety backup was restored the folder is as before and counts as unchanged.
        // When that failed too, the folder is in an unknown state and must be reported as changed.
        QCOMPARE(dialog.DataFolderChanged(), !safetyRestoreWorks);
        if (safetyRestoreWorks) {
            // Back as it was (the safety backup was written with the "sichern" page's password),
            // and no working folder left behind.
            auto after = Tree(data());
            QVERIFY(after.remove(QStringLiteral("Backup/2026-05-06_07-08-09.zrk")) == 1);
            QCOMPARE(after, before);
            const QFileInfo info(data());
            // The working folder lies beside the data folder, not in it, so the tree comparison
            // above would miss it. Its name starts with a dot, hence the Hidden filter.
            QCOMPARE(QDir(info.absolutePath())
                         .entryList({"." + info.fileName() + ".restore-*"}, QDir::AllEntries | QDir::Hidden),
                     QStringList());
        } else {
            // The working folder now holds the only unpacked copy of the old data, so it must be
            // kept and the message must say where it is.
            QVERIFY(MsgBox::ShownBoxes().at(0).text.contains(QStringLiteral("Die bisherigen Daten liegen in")));
            QVERIFY(!BackupTest::leftovers(data()).isEmpty());
            // Cleared away here because the dialog leaves these folders in place on purpose.
            BackupTest::RemoveWorkingFolders(data());
            QCOMPARE(BackupTest::leftovers(data()), QStringList());
        }
    }
};

// Supplies main() with the QApplication that widgets need. The class with Q_OBJECT is defined in a
// source file, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestBackupDialog)
#include "test_backupdialog.moc"
