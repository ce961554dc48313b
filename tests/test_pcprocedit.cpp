/*
 * Opens stored processor activities in the revision editor and checks what is loaded, what a save
 * appends and how the main window's commands reach the editors. Most tests work on activity 2,
 * which is paused, has two versions and refers to entries that no longer exist. open() shows an
 * editor directly on the session, while openMain() with runModal() goes through toolbar, keyboard,
 * menu and grid. The fixture, disk, clock and message boxes are set up anew for each run, and the
 * files are read back after clickOK().
 */
#include "activities/ActivityFiles.h"
#include "activities/EditorRules.h"
#include "activities/UnActivityCommands.h"
#include "editor_support.h"
#include "platform/Clock.h"
#include "processor/UnPCProcAdd.h"
#include "processor/UnPCProcEdit.h"
#include "processor/UnProcessorCommands.h"
#include "session/Session.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnMain.h"
#include "support/DataFolderFixture.h"
#include "support/FullDisk.h"
#include "support/TestStore.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace EditorTest;

namespace {
const QString Client = QStringLiteral("Muster GmbH");
// Used for the clock in init(). A revision takes it as its change date, while the creation date
// has to stay the stored one.
const QDateTime Now(QDate(2026, 3, 2), QTime(9, 15, 0));
} // namespace

class TestPCProcEdit : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<TSession> FSession;
    std::shared_ptr<TFullDisk> FDisk;
    std::unique_ptr<TfrmMain> FMain;
    // Editors are deleted by cleanup() through this pointer. It turns null if the dialog goes away
    // earlier, which makes that delete harmless.
    QPointer<TfrmPCProcEdit> FEditor;

    QString client() const { return FFolder->FilePath(Client); }
    QString procs(const QString& name) const { return FFolder->FilePath(Client + QStringLiteral("/PROCS/") + name); }

    // `number` is the id in the index and in the file name: 2 stands for av2.ini. The result is
    // null if the window does not become active in time.
    TfrmPCProcEdit* open(int number)
    {
        FEditor = new TfrmPCProcEdit(nullptr, *FSession, number);
        FEditor->show();
        return QTest::qWaitForWindowActive(FEditor) ? FEditor.data() : nullptr;
    }

    TfrmMain* openMain()
    {
        FMain = std::make_unique<TfrmMain>(*FSession);
        FMain->OnClientDialog = [](ShellRules::TStartupDialog) {};
        if (!FMain->Initialize())
            return nullptr;
        // Both sets of commands are installed only on an initialized window. Without them the
        // toolbar, the menu and the grid's keys would have no editors to open in
        // mainWindowCommands().
        InstallActivityCommands(*FMain, *FSession);
        InstallProcessorCommands(*FMain, *FSession);
        return FMain.get();
    }

    void clickOK() { child<QPushButton>(FEditor, QStringLiteral("btnOK"))->click(); }

    // Runs `action`, which opens a modal editor of type T; `onOpen` acts on it while it shows.
    template <class T>
    QString runModal(const std::function<void()>& action, const std::function<void(T*)>& onOpen)
    {
        // Stays empty if no editor of type T is the active modal window, so the caller's
        // comparison with a caption fails. It can be captured by reference because action()
        // returns only after the modal editor has closed.
        QString title;
        // Queued before action() runs, since that call blocks; the timer then fires in the
        // editor's event loop. `onOpen` has to close the editor, otherwise action() would not come
        // back.
        QTimer::singleShot(0, [&title, onOpen] {
            if (auto* editor = qobject_cast<T*>(QApplication::activeModalWidget())) {
                title = editor->windowTitle();
                onOpen(editor);
            }
        });
        action();
        return title;
    }

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        MsgBox::SetTestMode(true);
    }
    // Runs before each test function and each data row, so a version appended by one of them is
    // not there for the next.
    void init()
    {
        MsgBox::ResetTestState();
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("processor"));
        FSession = std::make_unique<TSession>();
        FFolder->OpenSession(*FSession, Client);
        FDisk = TFullDisk::In(*FSession);
        Clock::SetFixed(Now);
    }
    void cleanup()
    {
        // Editor and main window refer to the session and are destroyed before it; the folder with
        // the files goes last.
        delete FEditor;
        FMain.reset();
        FSession.reset();
        Clock::SetFixed(QDateTime());
        FDisk.reset();
        FFolder.reset();
        // Fails a test in which a box with a queued answer did not appear.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
    }

    // The latest version fills the form; stored entries missing from the suggestions come back.
    void loadsLatestVersion()
    {
        QVERIFY(open(2));
        QCOMPARE(FEditor->windowTitle(), QStringLiteral("Auftragsverarbeitung ändern"));
        // Version 1 of this activity bears the name "Sicherung", so "Backup" proves that the last
        // version was read.
        QCOMPARE(child<QLineEdit>(FEditor, QStringLiteral("edtProcess"))->text(), QStringLiteral("Backup"));
        QCOMPARE(FEditor->ProcTitle(), QStringLiteral("Backup"));
        QCOMPARE(child<QLabel>(FEditor, QStringLiteral("lblProcId"))->text(), QStringLiteral("2"));
        auto* start = child<QDateTimeEdit>(FEditor, QStringLiteral("dtpStart"));
        QVERIFY(!start->isEnabled());
        QCOMPARE(start->dateTime(), QDateTime(QDate(2026, 1, 15), QTime(8, 0)));
        auto* changed = child<QDateTimeEdit>(FEditor, QStringLiteral("dtpChanged"));
        QVERIFY(!changed->isEnabled());
        // Shows the current moment and not the date stored with the last change, because saving
        // will write it as the new one.
        QCOMPARE(changed->dateTime(), Now);
        QCOMPARE(child<QPlainTextEdit>(FEditor, QStringLiteral("memResponsible"))->toPlainText(),
                 QStringLiteral("Kunde AG\nKundenweg 1"));

        TCheckListView* computing = list(FEditor, QStringLiteral("Computing"));
        // This caption is not among the suggestions of categories.ini. The row has to be added
        // while loading, or the next save would silently drop the category.
        QCOMPARE(row(computing, QStringLiteral("Altkategorie"))->checkState(0), Qt::Checked);
        QCOMPARE(row(computing, QStringLiteral("Datensicherung"))->checkState(0), Qt::Checked);
        QCOMPARE(row(computing, QStringLiteral("Webhosting"))->checkState(0), Qt::Unchecked);
        QCOMPARE(row(list(FEditor, QStringLiteral("CatSpecial")), QStringLiteral("Gesundheitsdaten"))->checkState(0),
                 Qt::Checked);

        QVERIFY(child<QCheckBox>(FEditor, QStringLiteral("chbTransfer"))->isChecked());
        QVERIFY(child<QWidget>(FEditor, QStringLiteral("memTransferDesc"))->isEnabled());
        QCOMPARE(child<QPlainTextEdit>(FEditor, QStringLiteral("memTransferReason"))->toPlainText(),
                 QStringLiteral("Kosten"));
        QVERIFY(child<QCheckBox>(FEditor, QStringLiteral("chbArt4911"))->isChecked());
        QCOMPARE(row(list(FEditor, QStringLiteral("TransferLaw")), QStringLiteral("Standardvertragsklauseln"))
                     ->checkState(0),
                 Qt::Checked);

        // Read only and cloud as stored, although a fresh row reads, changes, deletes, standard.
        TCheckListView* software = list(FEditor, QStringLiteral("Software"));
        QCOMPARE(software->Columns(row(software, QStringLiteral("DATEV"))), (QStringList{"x", "", "", "", "", "x"}));

        // Subcontractor 2 is ticked; the stored id 9 has no row and is ignored.
        const TCheckList subcontractors = list(FEditor, QStringLiteral("Subcontractor"))->List();
        // Two rows exist, although the activity refers to ids 2 and 9. Only ticked rows are
        // collected into the id list, so the result is "2|" without the 9.
        QCOMPARE(subcontractors.Items.size(), 2);
        QCOMPARE(GetResponsibleId(subcontractors, ActivityLists::SubcontractorIdColumn, QStringLiteral("|")),
                 QStringLiteral("2|"));
        QCOMPARE(row(list(FEditor, QStringLiteral("TOM")), QStringLiteral("AV KUNDEN"))->checkState(0), Qt::Checked);
        QVERIFY(takesTomNews(*FSession, FEditor, TTomKind::tkAV));
    }

    // Confirming an unchanged activity appends the same contents as the next version and makes
    // the paused entry active again, keeping its creation date.
    void savesNextVersion()
    {
        QVERIFY(open(2));
        clickOK();
        // value(0) yields an empty entry when the list is empty, so building the failure text
        // cannot run past its end.
        QVERIFY2(MsgBox::ShownBoxes().isEmpty(), qPrintable(MsgBox::ShownBoxes().value(0).text));
        QCOMPARE(FEditor->result(), int(QDialog::Accepted));

        const QString file = procs(QStringLiteral("av2.ini"));
        QCOMPARE(value(file, QStringLiteral("FILE"), QStringLiteral("version")), QStringLiteral("3"));
        QCOMPARE(value(file, QStringLiteral("FILE"), QStringLiteral("date_created")),
                 QStringLiteral("15.01.2026 08:00:00"));
        // Earlier versions are history: appending VERSION3 must leave VERSION1 with its old name.
        QCOMPARE(value(file, QStringLiteral("VERSION1"), QStringLiteral("process_name")), QStringLiteral("Sicherung"));
        const QStringList keys = keysOf(file, QStringLiteral("VERSION3"));
        QCOMPARE(keys, keysOf(file, QStringLiteral("VERSION2")));
        // Compares the new version with the previous one key by key. Only "created" and
        // "process_changed" move to the fixed clock, "subcontractors" loses the id without a row,
        // and "author" is left out of the comparison.
        for (const QString& key : keys) {
            const QString now = value(file, QStringLiteral("VERSION3"), key);
            const QString before = value(file, QStringLiteral("VERSION2"), key);
            if (key == QLatin1String("created") || key == QLatin1String("process_changed"))
                QCOMPARE(now, TConfigFile::DateToText(Now));
            else if (key == QLatin1String("subcontractors"))
                QCOMPARE(now, QStringLiteral("2|"));
            else if (key != QLatin1String("author"))
                QVERIFY2(now == before, qPrintable(key + QStringLiteral(": ") + now));
        }

        const QString index = procs(QStringLiteral("avindex.ini"));
        // A revision keeps its number, so the counter does not move, in contrast to saving a new
        // activity.
        QCOMPARE(value(index, QStringLiteral("FILE"), QStringLiteral("ids")), QStringLiteral("4"));
        QCOMPARE(keysOf(index, QStringLiteral("2")),
                 (QStringList{"state", "date_created", "date_edited", "id", "process", "agent", "purpose", "victims",
                              "cat", "reci", "transfer", "del", "tom"}));
        QCOMPARE(value(index, QStringLiteral("2"), QStringLiteral("state")), QStringLiteral("active"));
        QCOMPARE(value(index, QStringLiteral("2"), QStringLiteral("date_created")),
                 QStringLiteral("15.01.2026 08:00:00"));
        QCOMPARE(value(index, QStringLiteral("2"), QStringLiteral("date_edited")), TConfigFile::DateToText(Now));
        // The category that was added while loading stands behind the suggestions, and the index
        // text follows that row order instead of sorting anew.
        QCOMPARE(value(index, QStringLiteral("2"), QStringLiteral("purpose")),
                 QStringLiteral("Datensicherung, Altkategorie"));
        QCOMPARE(value(index, QStringLiteral("2"), QStringLiteral("cat")),
                 QStringLiteral("Adressdaten, Gesundheitsdaten"));
        QCOMPARE(value(index, QStringLiteral("2"), QStringLiteral("reci")), QStringLiteral("Hosting AG Berlin"));
        // The stored category that was missing is a suggestion again (after the others, as loaded).
        QVERIFY(value(FFolder->FilePath(Client + QStringLiteral("/categories.ini")), QStringLiteral("CATEGORIES"),
                      QStringLiteral("computing"))
                    .endsWith(QStringLiteral("|Altkategorie|")));
    }

    void nameCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("otherName"); // given to the active entry 1 first
        QTest::addColumn<bool>("taken");
        QTest::newRow("renamed to another active") << QStringLiteral("Webhosting") << QString() << true;
        QTest::newRow("kept while another active bears it")
            << QStringLiteral("Backup") << QStringLiteral("Backup") << false;
        QTest::newRow("renamed to a deleted one") << QStringLiteral("Altvertrag") << QString() << false;
    }
    void nameCheck()
    {
        QFETCH(QString, name);
        QFETCH(QString, otherName);
        QFETCH(bool, taken);
        // Gives entry 1 the name of activity 2 directly in the index. The block ends the life of
        // the file object before the editor is opened.
        if (!otherName.isEmpty()) {
            TConfigFile index(procs(QStringLiteral("avindex.ini")), TestStore::Mode(false));
            index.WriteString(QStringLiteral("1"), QStringLiteral("process"), otherName);
        }
        QVERIFY(open(2));
        child<QLineEdit>(FEditor, QStringLiteral("edtProcess"))->setText(name);
        // Queued only where the refusal is expected; in the accepted cases a leftover answer would
        // make cleanup() fail.
        if (taken)
            MsgBox::QueueAnswer(MsgBox::Ok);
        clickOK();
        const QString file = procs(QStringLiteral("av2.ini"));
        if (taken) {
            QCOMPARE(MsgBox::ShownBoxes().size(), 1);
            QCOMPARE(MsgBox::ShownBoxes().first().text,
                     QStringLiteral("Auftragsverarbeitungstätigkeit \"Webhosting\" ist bereits vorhanden!"));
            // A refused name leaves the file at version 2, while an accepted one appears in
            // VERSION3 and in the index.
            QCOMPARE(value(file, QStringLiteral("FILE"), QStringLiteral("version")), QStringLiteral("2"));
            QVERIFY(FEditor->isVisible());
        } else {
            QVERIFY(MsgBox::ShownBoxes().isEmpty());
            QCOMPARE(value(file, QStringLiteral("VERSION3"), QStringLiteral("process_name")), name);
            // The second data row gets here although entry 1 is active under the same name: a name
            // that was not changed is not refused. The third shows that a deleted entry's name is
            // free.
            QCOMPARE(value(procs(QStringLiteral("avindex.ini")), QStringLiteral("2"), QStringLiteral("process")), name);
        }
    }

    // A failed version writes nothing else and keeps the dialog open without a message.
    void failedVersionWritesNothingElse()
    {
        QVERIFY(open(2));
        // Both files are kept byte for byte, so that even a rewrite with equal values would be
        // noticed.
        const QByteArray index = FFolder->ReadFile(Client + QStringLiteral("/PROCS/avindex.ini"));
        const QByteArray file = FFolder->ReadFile(Client + QStringLiteral("/PROCS/av2.ini"));
        FDisk->FailSave(10);
        MsgBox::QueueAnswer(MsgBox::Ok);
        clickOK();
        // The editor stays open and says why.
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        QVERIFY(MsgBox::ShownBoxes().first().text.contains(QStringLiteral("Datenträger ist voll")));
        QVERIFY(FEditor->isVisible());
        QCOMPARE(FFolder->ReadFile(Client + QStringLiteral("/PROCS/av2.ini")), file);
        QCOMPARE(FFolder->ReadFile(Client + QStringLiteral("/PROCS/avindex.ini")), index);
    }

    // The processor page: "Neu" (toolbar, Insert, the menu's "Neu" while the page shows) opens
    // the new-activity editor; Enter and a double click open the revision editor, whose save
    // refreshes the selected row.
    void mainWindowCommands()
    {
        TfrmMain* main = openMain();
        QVERIFY(main);
        TActivityPage* page = main->ProcessorPage();
        // The menu's "Neu" depends on the page that shows, so the processor page has to be in
        // front before the commands are tried.
        main->PageControl()->setCurrentWidget(page);
        TActivityGrid* grid = page->Grid();
        QCOMPARE(grid->DataRowCount(), 2); // the active entries 1 and 4
        // Leaving the editor asks for confirmation; the "Yes" is queued first because
        // CancelClicked() shows the question before it returns.
        const auto closeIt = [](TfrmPCProcAdd* editor) {
            MsgBox::QueueAnswer(MsgBox::Yes);
            editor->CancelClicked();
        };
        auto* add = main->findChild<QAction*>(QStringLiteral("toolbtnPcAdd"));
        QVERIFY(add);
        QCOMPARE(add->text(), QStringLiteral("Neu"));
        // The revision editor derives from the one for new activities and would match the type as
        // well. Comparing the caption tells which of them was opened.
        QCOMPARE(runModal<TfrmPCProcAdd>([add] { add->trigger(); }, closeIt), TfrmPCProcAdd::Caption);
        QCOMPARE(runModal<TfrmPCProcAdd>([grid] { QTest::keyClick(grid, Qt::Key_Insert); }, closeIt),
                 TfrmPCProcAdd::Caption);
        auto* menuNew = main->findChild<QAction*>(QStringLiteral("mnuProcessNew"));
        QVERIFY(menuNew);
        QCOMPARE(runModal<TfrmPCProcAdd>([menuNew] { menuNew->trigger(); }, closeIt), TfrmPCProcAdd::Caption);

        // Data rows count from 1 in the grid: with two of them, row 2 is the last and holds
        // activity 4.
        grid->SelectRow(2);
        QCOMPARE(grid->Cell(0, 2), QStringLiteral("4"));
        const QString title = runModal<TfrmPCProcEdit>(
            [grid] { QTest::keyClick(grid, Qt::Key_Return); },
            [](TfrmPCProcEdit* editor) {
                QCOMPARE(editor->ProcId(), 4);
                editor->findChild<QLineEdit*>(QStringLiteral("edtProcess"))->setText(QStringLiteral("Spiegelung"));
                // Saving inside the callback closes the editor, which lets the key press return
                // and runModal() deliver the title.
                editor->OkClicked();
            });
        QCOMPARE(title, TfrmPCProcEdit::Caption);
        // The save of activity 4 added no box, so the count still stems from the editors cancelled
        // before.
        QCOMPARE(MsgBox::ShownBoxes().size(), 3); // the three cancel questions
        QCOMPARE(grid->DataRowCount(), 2);
        QCOMPARE(grid->Cell(0, 2), QStringLiteral("4"));
        // The row was refreshed in place: the same number at the same position, now with the new
        // name.
        QCOMPARE(grid->Cell(1, 2), QStringLiteral("Spiegelung "));
        QCOMPARE(grid->Cell(6, 2), QStringLiteral("Hosting AG "));
        QCOMPARE(value(procs(QStringLiteral("av4.ini")), QStringLiteral("FILE"), QStringLiteral("version")),
                 QStringLiteral("2"));

        // A double click opens the revision editor too; it closes without a change.
        const QString again = runModal<TfrmPCProcEdit>([grid] { emit grid->doubleClicked(grid->model()->index(1, 1)); },
                                                       [](TfrmPCProcEdit* editor) {
                                                           // An unchanged editor asks before closing as well,
                                                           // so this path needs an answer of its own.
                                                           MsgBox::QueueAnswer(MsgBox::Yes);
                                                           editor->CancelClicked();
                                                       });
        QCOMPARE(again, TfrmPCProcEdit::Caption);
        // Closed editors free themselves and with that leave the session's news.
        QTRY_VERIFY(main->findChildren<TActivityEditor*>().isEmpty());
    }
};

QTEST_MAIN(TestPCProcEdit)
#include "test_pcprocedit.moc"
