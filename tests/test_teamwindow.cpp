/*
 * Checks the main window next to a second user: the bar and the disabled commands while the other
 * holds the lock, the takeover after the release, the warning about a file saved by someone else
 * during an edit, and the refusal of a restore. init prepares a new data folder for each test, but
 * the test calls open() itself, so that it can put the other user in place before the window loads
 * the client. Message boxes take their answers from a queue that must be filled before the click
 * that shows them. The editor and the backup dialog block their caller, so their checks are
 * started from a timer beforehand.
 */
#include "activities/UnActivityCommands.h"
#include "activities/UnRespProcEdit.h"
#include "backup/BackupFiles.h"
#include "backup/UnBackup.h"
#include "backup/UnBackupCommands.h"
#include "clients/UnClientCommands.h"
#include "commondata/UnCommonDataCommands.h"
#include "commondata/UnTomCommands.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnMain.h"
#include "storage/ZelClasses.h"
#include "support/TestStore.h"
#include "team/UnTeamBar.h"
#include "team_support.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {
const QString Client = QStringLiteral("Muster GmbH");

QString value(const QString& path, const QString& section, const QString& key)
{
    return TConfigFile::ForReading(path, TestStore::Mode(false)).ReadString(section, key, QStringLiteral("<none>"));
}

// Runs `check` once the modal editor that `open` starts is on the screen.
void withEditor(const std::function<void()>& open, const std::function<void(TfrmRespProcEdit*)>& check)
{
    // Stays false if no visible editor turns up, so a check that never ran fails the test instead
    // of passing unnoticed.
    bool seen = false;
    // open() returns after the editor is closed, so the timer has to be set first; it fires inside
    // the editor's own event loop. The check must close the editor, or open() would not come back.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<TfrmRespProcEdit*>(w); editor && editor->isVisible()) {
                seen = true;
                check(editor);
                return;
            }
        }
    });
    open();
    QVERIFY(seen);
}
} // namespace

// The main window while another user works in the client, and the message of a file changed
// behind an editor's back.
class TestTeamWindow : public QObject
{
    Q_OBJECT

private:
    // The order follows the dependence: the window refers to the session, and the session works in
    // the folder. Taking them down goes the other way round.
    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<TSession> FSession;
    std::unique_ptr<TfrmMain> FMain;

    // Puts user anna's session and window together with the commands the tests trigger. A window
    // of an earlier call is destroyed before its session is replaced, since it holds a reference
    // to it. The result is null if Initialize fails, so callers check it first.
    TfrmMain* open()
    {
        FMain.reset();
        FSession = std::make_unique<TSession>();
        FSession->SetTeamSettings(TeamTest::Settings(QStringLiteral("anna"), QStringLiteral("pc-anna")));
        FMain = std::make_unique<TfrmMain>(*FSession);
        // Does nothing, so a request for a start-up dialog does not stop the test.
        FMain->OnClientDialog = [](ShellRules::TStartupDialog) {};
        InstallClientCommands(*FMain, *FSession);
        InstallActivityCommands(*FMain, *FSession);
        InstallCommonDataCommands(*FMain, *FSession);
        InstallTomCommands(*FMain, *FSession);
        if (!FMain->Initialize())
            return nullptr;
        FMain->show();
        return FMain.get();
    }
    // The name is the action's object name. findChild gives null for an unknown one and the
    // callers use the result directly, so the name has to exist.
    QAction* action(const char* name) const { return FMain->findChild<QAction*>(QLatin1String(name)); }
    QString activityFile(int n) const { return FSession->CurrentClient().ActivityFile(sideResp, n); }
    // Does not return before the editor is closed, so the tests call it through withEditor.
    void editActivity(int number)
    {
        QVERIFY(FMain->SelectActivityRow(sideResp, number));
        FMain->EditActivity(FMain->RespPage());
    }

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        // From here on boxes are recorded and answered from the queue instead of waiting for a
        // user.
        MsgBox::SetTestMode(true);
    }
    void init()
    {
        MsgBox::ResetTestState();
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("editor"));
    }
    void cleanup()
    {
        FMain.reset();
        FSession.reset();
        FFolder.reset();
        // An answer left in the queue means that an expected box did not appear.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
    }

    // The line "writable" is the sign that the other process has the lock. The window is opened
    // after it, so it must come up read-only from the start.
    void readOnlyWhileAnotherUserWorks()
    {
        TOtherUser bernd(FFolder->Path(), Client);
        bernd.Start({QStringLiteral("hold")});
        QCOMPARE(bernd.NextLine(), QStringLiteral("writable"));
        QVERIFY(open());
        TTeamBar* bar = FMain->TeamBar();
        // The reference for the bar, the editor and the refusing dialogs, which all have to show
        // the same words.
        const QString text = FSession->ReadOnlyText();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->Text()->text(), text);
        QVERIFY2(text.endsWith(QStringLiteral(" von bernd auf pc-bernd bearbeitet – nur Lesen")), qPrintable(text));
        QVERIFY(!bar->TakeOverButton()->isVisible());

        // The commands that write are disabled; looking, printing and editing for reading are not.
        QVERIFY(FMain->SelectActivityRow(sideResp, 2));
        for (const char* name :
             {"toolbtnRespAdd", "toolbtnRespDelete", "mnuProcessNew", "mnuProcessDelete", "toolbtnPCDelete"})
            QVERIFY2(!action(name)->isEnabled(), name);
        QVERIFY(action("toolbtnRespEdit")->isEnabled());
        QVERIFY(action("mnuProcessEdit")->isEnabled());

        // The editor opens for reading: no "OK", the bar's text on top, closed without asking.
        withEditor([this] { editActivity(2); },
                   [&](TfrmRespProcEdit* editor) {
                       QVERIFY(!editor->findChild<QPushButton*>(QStringLiteral("btnOK"))->isVisible());
                       QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("lblReadOnly"))->text(), text);
                       editor->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                   });
        // The dialogs of the common data and of the client refuse with the text.
        for (const char* name : {"toolbtnCoreDepartAdd", "actTomAdd", "mnuClientEdit", "mnuClientDelete"}) {
            MsgBox::QueueAnswer(MsgBox::Ok);
            action(name)->trigger();
            QCOMPARE(MsgBox::ShownBoxes().last().text, text);
            QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Warning);
        }
        // Four commands gave four boxes, so opening and closing the editor before them showed
        // none.
        QCOMPARE(MsgBox::ShownBoxes().size(), 4);

        // The other lets go: the bar offers "Jetzt bearbeiten", which makes the client writable.
        bernd.Quit();
        // The lock is gone once this line arrives, but the window learns of it later, in its event
        // loop; hence the retrying check on the button.
        QCOMPARE(bernd.NextLine(), QStringLiteral("released"));
        QTRY_VERIFY(bar->TakeOverButton()->isVisible());
        QVERIFY(bar->Text()->text().startsWith(QStringLiteral("bernd auf pc-bernd hat den Mandanten freigegeben")));
        // The release alone does not make the client writable. The commands stay disabled until
        // the user clicks the button, which takes the lock.
        QVERIFY(!action("toolbtnRespAdd")->isEnabled());
        QTest::mouseClick(bar->TakeOverButton(), Qt::LeftButton);
        QVERIFY(!bar->isVisible());
        QVERIFY(!FSession->IsReadOnly());
        QVERIFY(action("toolbtnRespAdd")->isEnabled());
        QVERIFY(action("toolbtnRespDelete")->isEnabled());
        QVERIFY(action("mnuProcessNew")->isEnabled());
        // The lock file itself names anna now, so the takeover also holds for other users and not
        // just in this window.
        QCOMPARE(Team::ReadLock(TeamTest::LockFile(FFolder->FilePath(Client)))->User, QStringLiteral("anna"));
    }

    // Both users start from the same state of activity 2 and bernd saves first. Anna's "OK" must
    // then be refused, because it would replace his change; her text stays in the editor, while
    // the file and the grid carry his.
    void fileChangedBehindTheEditorIsToldAndKept()
    {
        QVERIFY(open());
        const QString file = activityFile(2);
        QString shown;
        withEditor([this] { editActivity(2); },
                   [&](TfrmRespProcEdit* editor) {
                       // Another user (an older program, without a lock) saves the activity meanwhile.
                       TSession bernd;
                       TeamTest::OpenWithoutLock(bernd, *FFolder, Client, QStringLiteral("bernd"));
                       TActivityRecord theirs = ActivityFiles::ReadProcess(bernd.CurrentClient(), sideResp, 2);
                       theirs.ProcessName = QStringLiteral("Geändert von Bernd");
                       QVERIFY(bernd.SaveActivity(sideResp, skEdited, 2, theirs).Saved);

                       editor->findChild<QLineEdit*>(QStringLiteral("edtProcess"))
                           ->setText(QStringLiteral("Geändert von Anna"));
                       // Queued before the click, because click() returns after the box was shown
                       // and answered.
                       MsgBox::QueueAnswer(MsgBox::Ok);
                       editor->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
                       // Copied now, since the question asked by "Abbrechen" below becomes the
                       // last box in the list.
                       shown = MsgBox::ShownBoxes().isEmpty() ? QString() : MsgBox::ShownBoxes().last().text;
                       // Nothing the user entered is lost: the editor stays open with it.
                       QVERIFY(editor->isVisible());
                       QCOMPARE(editor->findChild<QLineEdit*>(QStringLiteral("edtProcess"))->text(),
                                QStringLiteral("Geändert von Anna"));
                       // The editor still has unsaved input, so closing it asks; Yes gives the
                       // input up.
                       MsgBox::QueueAnswer(MsgBox::Yes);
                       editor->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                   });
        QVERIFY2(shown.startsWith(QStringLiteral("Die Datei \"") + QDir::toNativeSeparators(file)
                                  + QStringLiteral("\" wurde inzwischen von \"bernd\"")),
                 qPrintable(shown));
        // Every version has a section of its own, so the number in "FILE" is needed to find the
        // section with the current name.
        const QString version = value(file, "FILE", "version");
        QCOMPARE(value(file, ActivityFiles::VersionSection(version.toInt()), "process_name"),
                 QStringLiteral("Geändert von Bernd"));
        // The grid shows the other's state.
        QCOMPARE(FMain->RespPage()->Grid()->Cell(1, FMain->FindActivityRow(sideResp, 2)),
                 QStringLiteral("Geändert von Bernd "));
    }

    void restoreIsRefusedWhileAnotherUserWorks()
    {
        const QString archive = FFolder->FilePath(QStringLiteral("Backup/vorher.zrk"));
        QDir().mkpath(QFileInfo(archive).absolutePath());
        // A real archive, written before anyone holds a lock, so the refusal below comes from the
        // other user and not from an unusable file.
        BackupFiles::WriteBackup(FFolder->Path(), archive, QString());
        TOtherUser bernd(FFolder->Path(), Client);
        bernd.Start({QStringLiteral("hold")});
        QCOMPARE(bernd.NextLine(), QStringLiteral("writable"));
        QVERIFY(open());
        bool seen = false;
        // As in withEditor, the timer is set before the blocking call and fires while the dialog
        // is open.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<TfrmBackup*>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                seen = true;
                dialog->findChild<QRadioButton*>(QStringLiteral("rgBackup_1"))->click();
                // The queued text is the path that the file choice behind btnRestoreFile returns,
                // so it has to be there before the click.
                MsgBox::QueueText(archive);
                dialog->findChild<QToolButton*>(QStringLiteral("btnRestoreFile"))->click();
                MsgBox::QueueAnswer(MsgBox::Ok);
                dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
                // Ends the dialog's event loop, without which OpenBackup would not return.
                dialog->reject();
            }
        });
        BackupCommands::OpenBackup(FMain.get(), *FSession);
        QVERIFY(seen);
        const QString refusal = MsgBox::ShownBoxes().last().text;
        QVERIFY2(refusal.startsWith(QStringLiteral("Die Wiederherstellung ist nicht möglich, solange andere Benutzer")),
                 qPrintable(refusal));
        QVERIFY(refusal.contains(QStringLiteral("\"Muster GmbH\": bernd auf pc-bernd (seit ")));
        // Nothing was changed, not even a safety backup taken.
        QCOMPARE(QDir(QFileInfo(archive).absolutePath()).entryList(QDir::Files), QStringList{"vorher.zrk"});
        // The lock still belongs to bernd: the refused restore did not touch it.
        QCOMPARE(Team::ReadLock(TeamTest::LockFile(FFolder->FilePath(Client)))->User, QStringLiteral("bernd"));
    }
};

QTEST_MAIN(TestTeamWindow)
#include "test_teamwindow.moc"
