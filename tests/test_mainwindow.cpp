/*
 * Drives the main window the way a user would, against a temporary data folder, and checks what
 * the tabs, grids, menus, message boxes and files on disk show afterwards. Each test starts with a
 * fresh fixture folder; most then call open(), which builds a session and a window on it and lets
 * the window load the first client. Message boxes run in test mode, so answers are queued before
 * the action that asks, and dialogs that follow a client load are recorded in a list. Modal
 * dialogs are operated from zero-delay timers set just before the blocking call. A few tests need
 * no window and check the layout rules, settings loader, file lister or a bare grid directly.
 */
#include "clients/ClientStore.h"
#include "clients/UnClientCommands.h"
#include "commondata/CommonDataLists.h"
#include "commondata/TomFiles.h"
#include "editor_support.h"
#include "home/TestHome.h"
#include "platform/Desktop.h"
#include "platform/SettingsStore.h"
#include "session/ActivityList.h"
#include "session/ActivityTableModel.h"
#include "session/CommonSettings.h"
#include "session/Session.h"
#include "shell/ShellRules.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnCommonDataPage.h"
#include "shell/UnMain.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/GridRows.h"
#include "support/TestStore.h"
#include "ui/Guard.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"
#include "ui/OpenUrl.h"
#include "ui/RadioGroup.h"
#include "ui/ScreenFit.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

#include <unistd.h>

using ShellRules::TStartupDialog;
// QFETCH and addColumn carry the value inside a QVariant, which needs the enum registered as a
// metatype. The macro has to stand at global scope, ahead of the first use in
// startupDialogs_data().
Q_DECLARE_METATYPE(ShellRules::TStartupDialog)

namespace {
// Returns one text line per entry below `root`, made of path and content hash, so two calls
// compare equal only if the same names with the same contents are there. Timestamps and
// permissions do not enter it.
QByteArray folderDigest(const QString& root)
{
    QStringList entries;
    // Hidden entries and folders are walked too, so a stray temporary file or a newly made empty
    // folder also changes the result.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The lock says who has the client open; it is no data.
        if (DataFolder::IsLockFileName(it.fileName()))
            continue;
        QFile f(path);
        QByteArray hash;
        // Folders, and files that cannot be opened, keep an empty hash and count by their path
        // alone.
        if (it.fileInfo().isFile() && f.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
        entries << path + QLatin1Char(':') + QString::fromLatin1(hash);
    }
    // QDirIterator promises no order; without sorting, two walks over an unchanged folder could
    // differ.
    entries.sort();
    return entries.join(QLatin1Char('\n')).toUtf8();
}
} // namespace

// Holds the fixture, session and window that the tests share. The window is built on the session
// and the session works on the fixture's folder, so they are created in that order and taken down
// in reverse. Qt Test runs init() before and cleanup() after each test row, which keeps the rows
// independent of each other.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // The data folder on disk. noClient() swaps it for an empty one before opening the window.
    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<TSession> FSession;
    // Takes *FSession in its constructor, so it must be gone before the session is replaced or
    // released.
    std::unique_ptr<TfrmMain> FMain;
    // Stands in for the user's data directory, where the desktop trash lives on Linux, so that
    // deleted clients do not land in the real trash. It removes itself at the end of the run.
    QTemporaryDir FTrashHome;
    // The dialogs the window wanted to show after loading a client, oldest first. Tests read
    // last() for the most recent load, or compare the whole list to prove that just one was asked
    // for.
    QList<TStartupDialog> FDialogs;

    // Starts the program's window as far as Initialize() takes it and returns it, or null if the
    // start was refused. FMain owns the window, so the pointer is good until the next open() or
    // cleanup().
    TfrmMain* open()
    {
        // The old window goes first: the assignment to FSession on the next line destroys the
        // session it was built on.
        FMain.reset();
        FSession = std::make_unique<TSession>();
        FMain = std::make_unique<TfrmMain>(*FSession);
        // Set before Initialize(), because that call already loads the first client and asks for
        // its dialog. Recording the request keeps a modal dialog from blocking the test.
        FMain->OnClientDialog = [this](TStartupDialog d) { FDialogs << d; };
        InstallClientCommands(*FMain, *FSession);
        if (!FMain->Initialize())
            return nullptr;
        return FMain.get();
    }

    // Reads one value through a new TConfigFile, so the tests see what was written to disk and not
    // what the session holds in memory.
    QString indexValue(const QString& file, const QString& section, const QString& key)
    {
        TConfigFile ini(FFolder->FilePath(file), TestStore::Mode(false));
        // Reading must not write the file back, or the check itself would alter what later checks
        // look at.
        ini.SetAutoSave(false);
        // The marker tells a missing key apart from a key with an empty value.
        return ini.ReadString(section, key, QStringLiteral("<none>"));
    }

private slots:
    // Runs once before the first test. The environment variable and the test mode are process-wide
    // and stay in force for the whole run.
    void initTestCase()
    {
        Gui::InitResources();
        qputenv("XDG_DATA_HOME", FTrashHome.path().toLocal8Bit());
        MsgBox::SetTestMode(true);
    }
    // Clears the recorded boxes and dialogs, so that checks such as "exactly one box was shown"
    // count from zero in each row.
    void init()
    {
        MsgBox::ResetTestState();
        FDialogs.clear();
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("mainwindow"));
    }
    void cleanup()
    {
        // Window, session, folder: each is released before the thing it works on.
        FMain.reset();
        FSession.reset();
        FFolder.reset();
        // An answer still queued means an expected question was never asked, so the test fails
        // here even if its own checks passed. Tests must therefore queue exactly as many answers
        // as there will be boxes.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
        Desktop::SetOpenHandler(nullptr);
    }

    // Checks the state right after the start: first client chosen, both grids filled, one dialog
    // requested and the client menu ticked to match.
    void clientsAndGrids()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        QTabBar* tabs = main->ClientTabs();
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Muster GmbH"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Verein e.V."));
        QCOMPARE(main->CurrentClient(), QStringLiteral("Muster GmbH"));
        QCOMPARE(main->PageControl()->currentIndex(), 0);
        QVERIFY(main->PageControl()->isVisibleTo(main));

        // Sections 1, 2 and 4: the walk stops at the missing 3.
        TActivityGrid* resp = main->RespPage()->Grid();
        QCOMPARE(resp->DataRowCount(), 2);
        // Cell() takes the column first, then the row, and data rows count from 1. Cell(1, 2) is
        // thus the name in the second activity's row.
        QCOMPARE(resp->Cell(0, 1), QStringLiteral("1"));
        // Text cells carry a trailing blank, so the stored "Bewerbungen & Auswahl" is compared
        // with one at its end. The number column has none.
        QCOMPARE(resp->Cell(1, 2), QStringLiteral("Bewerbungen & Auswahl "));
        QCOMPARE(resp->Cell(3, 2), QStringLiteral("Auswahl geeigneter Bewerber\r\nzweite Zeile "));
        // A field without text shows as the single blank alone.
        QCOMPARE(resp->Cell(7, 1), QStringLiteral(" "));
        // Column 2 is hidden in the responsible party's grid and visible in the processor's grid,
        // checked further down.
        QVERIFY(resp->isColumnHidden(2));
        QCOMPARE(resp->SelectedRow(), 1);

        // "Active" in another case and "del" are not shown.
        TActivityGrid* pc = main->ProcessorPage()->Grid();
        QCOMPARE(pc->DataRowCount(), 1);
        QCOMPARE(pc->Cell(2, 1), QStringLiteral("Kunde AG "));
        QVERIFY(!pc->isColumnHidden(2));

        // Loaded without the splash screen: a client with activities gets the evaluation.
        QCOMPARE(FDialogs, QList<TStartupDialog>{TStartupDialog::Evaluation});

        QList<QAction*> items;
        for (QAction* a : main->ClientSubMenu()->actions())
            items << a;
        QCOMPARE(items.size(), 2);
        QVERIFY(items[0]->isChecked());
        QVERIFY(!items[1]->isChecked());
    }

    // Checks the lists of the common-data page, above all that sorting by a column ignores case.
    void commonDataLists()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        TCommonDataPage* core = main->CommonDataPage();
        QTreeWidget* departments = core->List(TCommonDataPage::lstDepartments);
        QCOMPARE(departments->topLevelItemCount(), 3);
        QCOMPARE(departments->topLevelItem(0)->text(0), QStringLiteral("buchhaltung"));
        core->SortList(TCommonDataPage::lstDepartments, 4);
        // Upper-case letters come before lower-case ones in plain character order, which would put
        // "Zander" ahead of "alt". Finding "alt" first and "Zander" last shows that case does not
        // count.
        QCOMPARE(departments->topLevelItem(0)->text(4), QStringLiteral("alt"));
        QCOMPARE(departments->topLevelItem(2)->text(4), QStringLiteral("Zander"));
        // Sorting by column 0 again restores the order seen at the start, so the list opens sorted
        // by its first column.
        core->SortList(TCommonDataPage::lstDepartments, 0);
        QCOMPARE(departments->topLevelItem(0)->text(0), QStringLiteral("buchhaltung"));
        QCOMPARE(departments->topLevelItem(2)->text(0), QStringLiteral("Vertrieb"));
        QCOMPARE(core->ColumnToSort(), 0);

        QTreeWidget* toms = core->List(TCommonDataPage::lstToms);
        QStringList listed;
        for (int i = 0; i < toms->topLevelItemCount(); ++i)
            listed << toms->topLevelItem(i)->text(0) + QLatin1Char('/') + toms->topLevelItem(i)->text(1);
        // Joining kind and title checks both columns and the order in one go: the kinds are
        // grouped, and the titles are in order within each.
        QCOMPARE(listed, (QStringList{"AV/Kunden", "AV/Version 1", "VA/Datensicherung", "VA/Zutritt"}));
        QCOMPARE(core->List(TCommonDataPage::lstSubcontractors)->topLevelItem(0)->text(3),
                 QStringLiteral("Rechenzentrum"));
    }

    // Each row names one file and the "kind/title" expected for it; an empty second column means
    // the file must not be listed.
    void tomFileNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("listed");
        // clang-format off
        QTest::newRow("lower-case prefix") << "va_Datensicherung.rtf" << "VA/Datensicherung";
        // The title ends at the first dot, not at the extension: "Version 1.2" loses its ".2" and
        // is listed as "Version 1".
        QTest::newRow("name to the first dot") << "VA_Version 1.2.rtf" << "VA/Version 1";
        QTest::newRow("extension in capitals") << "AV_Kunden.RTF" << "AV/Kunden";
        QTest::newRow("no prefix") << "Notiz.rtf" << "";
        // A prefix with nothing between it and the dot gives no title, so the file is left out.
        QTest::newRow("empty name") << "VA_.rtf" << "";
        QTest::newRow("other extension") << "VA_Plan.doc" << "";
        QTest::newRow("other prefix") << "XY_Fremd.rtf" << "";
        // clang-format on
    }
    // Calls the lister directly on a folder holding the one file, without a window or session.
    void tomFileNames()
    {
        QFETCH(QString, file);
        QFETCH(QString, listed);
        FFolder->WriteFile(QStringLiteral("M/TOM/") + file, "{\\rtf1 x}");
        const QVector<TomFiles::TTomEntry> entries = TomFiles::List(FFolder->FilePath(QStringLiteral("M")));
        // The count is checked first, so that reading entries[0] below cannot go past an empty
        // list.
        QCOMPARE(entries.size(), listed.isEmpty() ? 0 : 1);
        if (!entries.isEmpty())
            QCOMPARE(TomKindText(entries[0].Kind) + QLatin1Char('/') + entries[0].Title, listed);
    }

    // Checks a start on an empty data folder: the pages are hidden, the client menu holds a
    // disabled placeholder, and no client dialog is asked for.
    void noClient()
    {
        // Replaces the filled folder that init() made. This has to happen before open(), which
        // reads the folder.
        FFolder = std::make_unique<DataFolderFixture>();
        TfrmMain* main = open();
        QVERIFY(main);
        QCOMPARE(main->ClientTabs()->count(), 0);
        QVERIFY(!main->PageControl()->isVisibleTo(main));
        const QList<QAction*> items = main->ClientSubMenu()->actions();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0]->text(), QStringLiteral("keine"));
        QVERIFY(!items[0]->isEnabled());
        QVERIFY(FDialogs.isEmpty());
        // The start-up timer opens "Neuer Mandant"; cancelled, nothing changes.
        QString shownDialog;
        // RunStartupDialogs() blocks in the dialog's own event loop. The timer is queued
        // beforehand and fires inside that loop, where the dialog is the active modal widget; set
        // afterwards, it would never get its turn.
        QTimer::singleShot(0, [&shownDialog] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shownDialog = dialog->objectName();
                dialog->reject();
            }
        });
        main->RunStartupDialogs();
        QCOMPARE(shownDialog, QStringLiteral("frmAddClient"));
        // The dialog for a new client is opened by the window itself and does not pass through
        // OnClientDialog, so nothing is recorded.
        QVERIFY(FDialogs.isEmpty());
        // Deleting without a client only beeps.
        ClientCommands::DeleteClient(*main, *FSession);
        QVERIFY(MsgBox::ShownBoxes().isEmpty());
        // The filter does not ask for hidden entries, so only visible files and folders would
        // count as a change here.
        QVERIFY(QDir(FFolder->Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    // Creates a client through the real dialog and checks that it becomes the current one with its
    // files on disk.
    void newClientFromTheMainWindow()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        // Queued before NewClient(), which blocks until the dialog closes. A failing QVERIFY in
        // the lambda leaves only the lambda, not the test function.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("Neue Praxis"));
            dialog->findChild<TRadioGroup*>(QStringLiteral("rgRespGroup"))->SetItemIndex(1);
            dialog->findChild<TRadioGroup*>(QStringLiteral("rgPcGroup"))->SetItemIndex(1);
            dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        ClientCommands::NewClient(*main, *FSession);
        // The two clients of the fixture and the new one.
        QCOMPARE(main->ClientTabs()->count(), 3);
        QCOMPARE(main->CurrentClient(), QStringLiteral("Neue Praxis"));
        QVERIFY(QFileInfo::exists(FFolder->FilePath(QStringLiteral("Neue Praxis/categories.ini"))));
        // A new client has no activity: the assistant follows.
        QCOMPARE(FDialogs.last(), TStartupDialog::Assistant);
    }

    // Toggles the two view menu items and checks which widgets appear or vanish.
    void viewOptions()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        main->show();
        // isVisible() is true only when the widget and all its parents are shown, so the window
        // must really be on the screen for these checks.
        QVERIFY(QTest::qWaitForWindowExposed(main));
        auto* clientBar = main->findChild<QAction*>(QStringLiteral("mnuViewClientBar"));
        auto* quickSelect = main->findChild<QAction*>(QStringLiteral("mnuViewQuickSelect"));
        auto* nameLabel = main->findChild<QLabel*>(QStringLiteral("lblClientName"));
        auto* button = main->findChild<QWidget*>(QStringLiteral("btnClients"));
        QVERIFY(clientBar && quickSelect && nameLabel && button);
        QVERIFY(main->ClientTabs()->isVisible());
        QVERIFY(button->isVisible());
        clientBar->setChecked(false);
        QVERIFY(!main->ClientTabs()->isVisible());
        // With the tabs gone, the label is what still names the current client.
        QVERIFY(nameLabel->isVisible());
        QCOMPARE(nameLabel->text(), QStringLiteral("Muster GmbH"));
        clientBar->setChecked(true);
        QVERIFY(main->ClientTabs()->isVisible());
        quickSelect->setChecked(false);
        QVERIFY(!button->isVisible());
        quickSelect->setChecked(true);
        QVERIFY(button->isVisible());
    }

    // Switching clients, changing pages and sorting must leave the data folder byte for byte as it
    // was.
    void lookingChangesNothing()
    {
        // Taken before open(), so that anything the start itself writes would show as a difference
        // as well.
        const QByteArray before = folderDigest(FFolder->Path());
        TfrmMain* main = open();
        QVERIFY(main);
        // For the question that switching the tab on the next line brings up.
        MsgBox::QueueAnswer(MsgBox::Yes);
        main->ClientTabs()->setCurrentIndex(1);
        main->PageControl()->setCurrentIndex(2);
        main->CommonDataPage()->SortList(TCommonDataPage::lstDepartments, 3);
        QCOMPARE(folderDigest(FFolder->Path()), before);
    }

    // Walks through deletion in the grid and in the index file: refused, confirmed, down to the
    // last activity, and with nothing left to delete.
    void deleteActivity()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        TActivityGrid* grid = main->RespPage()->Grid();
        // Rows count from 1, so this is the activity called "Bewerbungen & Auswahl".
        grid->SelectRow(2);
        MsgBox::QueueAnswer(MsgBox::No);
        main->DeleteActivity(main->RespPage());
        QCOMPARE(grid->DataRowCount(), 2);
        const MsgBox::Shown question = MsgBox::ShownBoxes().last();
        // The question names the activity without the blank that its grid cell ends in.
        QCOMPARE(question.text, QString::fromUtf8("Sind Sie wirklich sicher, dass Sie die Verarbeitungstätigkeit "
                                                  "\"Bewerbungen & Auswahl\" jetzt löschen möchten?"));
        QCOMPARE(question.icon, MsgBox::Icon::Warning);
        // "No" is the default button, so a stray Return key does not delete.
        QCOMPARE(question.defaultButton, MsgBox::No);
        // Read from disk: a refused deletion must not have reached the index file.
        QCOMPARE(indexValue(QStringLiteral("Muster GmbH/PROCS/vaindex.ini"), QStringLiteral("2"),
                            QStringLiteral("state")),
                 QStringLiteral("active"));

        MsgBox::QueueAnswer(MsgBox::Yes);
        main->DeleteActivity(main->RespPage());
        QCOMPARE(grid->DataRowCount(), 1);
        QCOMPARE(grid->Cell(0, 1), QStringLiteral("1"));
        const QString index = QStringLiteral("Muster GmbH/PROCS/vaindex.ini");
        // Deleting marks the section "del" and keeps it in the file. The loader skips such
        // sections, so the number is not simply free in the file.
        QCOMPARE(indexValue(index, QStringLiteral("2"), QStringLiteral("state")), QStringLiteral("del"));
        // One deletion leaves the index file at version 5 and revision 4; the counters are written
        // together with the state.
        QCOMPARE(indexValue(index, QStringLiteral("FILE"), QStringLiteral("version")), QStringLiteral("5"));
        QCOMPARE(indexValue(index, QStringLiteral("FILE"), QStringLiteral("revision")), QStringLiteral("4"));
        QVERIFY(QFileInfo::exists(FFolder->FilePath(QStringLiteral("Muster GmbH/PROCS/vaindex.ini"))));

        // The last remaining activity leaves an emptied row; a reload shows only the header.
        grid->SelectRow(1);
        MsgBox::QueueAnswer(MsgBox::Yes);
        main->DeleteActivity(main->RespPage());
        QCOMPARE(grid->DataRowCount(), 1);
        // The row count stays 1 although no activity is left, so code that needs a real activity
        // has to ask HasDataRows() and not count rows.
        QCOMPARE(grid->Cell(0, 1), QString());
        QVERIFY(!grid->HasDataRows());
        QCOMPARE(indexValue(index, QStringLiteral("1"), QStringLiteral("state")), QStringLiteral("del"));
        main->DeleteActivity(main->RespPage()); // nothing left: no question
        main->LoadData(main->CurrentClient());
        QCOMPARE(grid->DataRowCount(), 0);
        // After the reload the client has no activity, which is the case for the assistant and no
        // longer for the evaluation.
        QCOMPARE(FDialogs.last(), TStartupDialog::Assistant);
    }

    // Editing needs the activity's own file: without it the user gets an error and the editor is
    // not called, with it the editor receives the activity's number.
    void editActivity()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        QList<int> opened;
        FSession->SetActivityEditor(sideResp, [&opened](int number) { return opened << number, false; });
        MsgBox::QueueAnswer(MsgBox::Ok);
        main->EditActivity(main->RespPage());
        // The fixture's index lists activity 1, but its file va1.ini does not exist, so the check
        // stops the command before the editor.
        QVERIFY(opened.isEmpty());
        const QString path = FFolder->FilePath(QStringLiteral("Muster GmbH/PROCS/va1.ini"));
        QCOMPARE(MsgBox::ShownBoxes().last().text,
                 QStringLiteral("Datei \"") + path
                     + QString::fromUtf8("\" wurde nicht gefunden oder kann nicht gelesen werden!\r\rStellen Sie "
                                         "sicher, dass die Datei vorhanden ist, Sie die erforderlichen Rechte haben "
                                         "die Datei zu lesen und die Datei nicht von einem anderen Programm "
                                         "verwendet wird!"));
        QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Error);
        // Once the file is there, the same command on the same row goes through. No answer is
        // queued, as no box may come up this time.
        FFolder->WriteFile(QStringLiteral("Muster GmbH/PROCS/va1.ini"), "[FILE]\r\nversion=1\r\n");
        main->EditActivity(main->RespPage());
        QCOMPARE(opened, QList<int>{1}); // the editor of the responsible party's side
    }

    // Compares the ways of switching clients: by tab, by the item of the current client and by the
    // item of another one.
    void clientSwitch()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        QTabBar* tabs = main->ClientTabs();
        MsgBox::QueueAnswer(MsgBox::No);
        // The tab bar changes first and the question comes in response to that, so a "No" has to
        // put the tab back to 0.
        tabs->setCurrentIndex(1);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(MsgBox::ShownBoxes().last().text,
                 QStringLiteral("Möchten Sie jetzt zu einem anderen Mandant wechseln?"));
        // Two rows, those of the first client: the refused switch loaded nothing.
        QCOMPARE(main->RespPage()->Grid()->DataRowCount(), 2);

        MsgBox::QueueAnswer(MsgBox::Yes);
        tabs->setCurrentIndex(1);
        QCOMPARE(main->CurrentClient(), QStringLiteral("Verein e.V."));
        // The second client has no activities, which is why the assistant is asked for next.
        QCOMPARE(main->RespPage()->Grid()->DataRowCount(), 0);
        QCOMPARE(FDialogs.last(), TStartupDialog::Assistant);

        // The menu item of the current client asks nothing.
        const int shown = MsgBox::ShownBoxes().size();
        // Menu items stand in the order of the tabs, so item 1 is the client just loaded.
        auto* current = qobject_cast<TCustomMenuItem*>(main->ClientSubMenu()->actions().at(1));
        QVERIFY(current && current->isChecked());
        main->LoadClient(current);
        QCOMPARE(MsgBox::ShownBoxes().size(), shown);

        auto* other = qobject_cast<TCustomMenuItem*>(main->ClientPopupMenu()->actions().last());
        QVERIFY(other);
        QCOMPARE(other->text(), QStringLiteral("Verein e.V."));
        // The variable is reused for the first client's item, since the switch has to lead away
        // from the current client.
        other = qobject_cast<TCustomMenuItem*>(main->ClientSubMenu()->actions().at(0));
        MsgBox::QueueAnswer(MsgBox::Yes);
        main->LoadClient(other);
        // The menu's question names the target client, whereas the one asked for a tab does not.
        QCOMPARE(MsgBox::ShownBoxes().last().text,
                 QStringLiteral("Möchten Sie jetzt zum Mandant \"Muster GmbH\" wechseln?"));
        QCOMPARE(main->CurrentClient(), QStringLiteral("Muster GmbH"));
    }

    // A client folder whose name holds "\\" is left out with one message naming it; switching
    // between the other clients works as before.
    void clientFolderWithBackslash()
    {
        // On Unix a backslash is an ordinary character in a file name, so this makes one folder
        // with that name and not two nested ones.
        QVERIFY(QDir(FFolder->Path()).mkdir(QStringLiteral("A\\Mandant")));
        QVERIFY(QDir(FFolder->Path()).mkdir(QStringLiteral("B\\Mandant")));
        // The warning comes up during the start, so its answer has to be queued before open().
        MsgBox::QueueAnswer(MsgBox::Ok);
        TfrmMain* main = open();
        QVERIFY(main);
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown warning = MsgBox::ShownBoxes().first();
        QCOMPARE(warning.icon, MsgBox::Icon::Warning);
        // Both folders stand in a single message, each on a line of its own; "\r" is the line
        // break in these texts.
        QVERIFY(warning.text.contains(QStringLiteral("\rA\\Mandant\rB\\Mandant\r")));
        QCOMPARE(main->ClientTabs()->count(), 2);
        QCOMPARE(main->CurrentClient(), QStringLiteral("Muster GmbH"));

        // From here on the usual question is asked once per switch, and the row counts 0 and 2
        // show that each switch loaded the right client.
        MsgBox::QueueAnswer(MsgBox::Yes);
        main->ClientTabs()->setCurrentIndex(1);
        QCOMPARE(main->CurrentClient(), QStringLiteral("Verein e.V."));
        QCOMPARE(main->RespPage()->Grid()->DataRowCount(), 0);
        MsgBox::QueueAnswer(MsgBox::Yes);
        main->ClientTabs()->setCurrentIndex(0);
        QCOMPARE(main->RespPage()->Grid()->DataRowCount(), 2);
        QCOMPARE(MsgBox::ShownBoxes().size(), 3); // the two questions, no second warning
    }

    // An accounts file that exists but cannot be read ends the program after its message; the
    // window never opens without a login.
    void unreadableAccountsEndTheProgram_data()
    {
        // The two rows reach the same refusal in different ways: a path that is no file at all,
        // and a file without read permission.
        QTest::addColumn<bool>("asFolder");
        QTest::newRow("a folder in its place") << true;
        QTest::newRow("no right to read it") << false;
    }
    void unreadableAccountsEndTheProgram()
    {
        QFETCH(bool, asFolder);
        const QString users = FFolder->FilePath(QStringLiteral("system_0x01.ini"));
        if (asFolder) {
            QVERIFY(QDir().mkpath(users));
        } else {
            {
                // The block destroys the file object before the permissions change, so its writing
                // is finished by then.
                TConfigFile file(users, TestStore::Mode(true));
                // One account makes the file a filled one. Failure can then come only from the
                // missing read permission, not from the rule about empty files.
                file.WriteString(QStringLiteral("Erika"), QStringLiteral("pwd"), QString());
            }
            // Leaves write permission for the owner alone, so opening the file for reading fails
            // for a normal user, the owner included.
            QVERIFY(QFile::setPermissions(users, QFileDevice::WriteOwner));
            // The other user must be able to enter and list the folder. Otherwise the start would
            // fail at the folder, before it gets to the accounts file.
            QVERIFY(QFile::setPermissions(FFolder->Path(), QFile::permissions(FFolder->Path()) | QFileDevice::ReadGroup
                                                               | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                               | QFileDevice::ExeOther));
            // "nobody" must find the data folder through the settings, wherever the clone lives.
            TestHome::LetOthersReadSettings();
        }
        MsgBox::QueueAnswer(MsgBox::Ok);
        // Built by hand instead of through open(), because only the Initialize() call may run
        // under the changed user.
        FMain.reset();
        FSession = std::make_unique<TSession>();
        FMain = std::make_unique<TfrmMain>(*FSession);
        // Starts as true, so the check below passes only if Initialize() really returned false.
        bool opened = true;
        {
            // Root reads everything; the check is made as the user "nobody" then.
            const bool dropRoot = !asFolder && ::geteuid() == 0;
            if (dropRoot && ::seteuid(65534) != 0)
                QSKIP("cannot drop root's right to read everything");
            // Only the effective user was changed, which lets the process become root again. The
            // guard does so at the end of the block, before any check can leave the function. If
            // it fails the run is aborted, as the tests that follow would run with the wrong
            // rights.
            const auto backToRoot = qScopeGuard([dropRoot] {
                if (dropRoot && ::seteuid(0) != 0)
                    qFatal("cannot return to root");
            });
            opened = FMain->Initialize();
        }
        QVERIFY(!opened);
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown error = MsgBox::ShownBoxes().first();
        QCOMPARE(error.icon, MsgBox::Icon::Error);
        QVERIFY2(error.text.contains(users), qPrintable(error.text));
        QVERIFY(error.text.contains(QStringLiteral("Das Programm wird beendet.")));
        // No client was loaded behind the refused start.
        QCOMPARE(FMain->ClientTabs()->count(), 0);
    }

    // Only a missing accounts file, or the marker line alone, means: no login. An empty file is
    // a damaged one (cut to nothing): the program ends after a message that names it.
    void emptyAccountsFileEndsTheProgram()
    {
        const QString users = FFolder->FilePath(QStringLiteral("system_0x01.ini"));
        // Creates the file with no bytes in it, as a write that was cut off would leave it.
        FFolder->WriteFile(QStringLiteral("system_0x01.ini"), QByteArray());
        MsgBox::QueueAnswer(MsgBox::Ok);
        FMain.reset();
        FSession = std::make_unique<TSession>();
        FMain = std::make_unique<TfrmMain>(*FSession);
        QVERIFY(!FMain->Initialize());
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown error = MsgBox::ShownBoxes().first();
        QCOMPARE(error.icon, MsgBox::Icon::Error);
        QVERIFY2(error.text.contains(QStringLiteral("\"") + users + QStringLiteral("\"")), qPrintable(error.text));
        QVERIFY(error.text.contains(QStringLiteral("Das Programm wird beendet.")));
        QCOMPARE(FMain->ClientTabs()->count(), 0);
        // The damaged file is left as it was found: the start neither fills it nor replaces it.
        QCOMPARE(FFolder->ReadFile(QStringLiteral("system_0x01.ini")), QByteArray());
    }

    // At start, what interrupted saves left beside the program's files is removed.
    void leftoversAreRemovedAtStart()
    {
        // The name is that of the real file plus a dot and six random-looking characters, the
        // pattern QSaveFile uses for its temporary copy.
        const QString leftover = FFolder->FilePath(QStringLiteral("Muster GmbH/client.ini.k3Jq9Z"));
        FFolder->WriteFile(QStringLiteral("Muster GmbH/client.ini.k3Jq9Z"), "halbe Kopie");
        QFile file(leftover);
        // setFileTime() works on an open file only.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Dated a day back, so that the copy stands for an old, abandoned save and not for one
        // still under way.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(open());
        QVERIFY(!QFileInfo::exists(leftover));
        // The real file beside it has almost the same name and must survive the clean-up.
        QVERIFY(QFileInfo::exists(FFolder->FilePath(QStringLiteral("Muster GmbH/client.ini"))));
    }

    // A "ScrambleKey" setting that would break characters is refused with a message at start.
    void refusedScrambleKeyIsReported()
    {
        // 0x0400 is 1024 in decimal, the form in which the message shows the refused value further
        // down.
        SettingsStore::Write(SettingsStore::Store::Vellox, QStringLiteral("ScrambleKey"), 0x0400);
        // The setting lives outside the fixture folder and would affect later tests. The guard
        // removes it even when a check returns early.
        const auto restore = qScopeGuard(
            [] { SettingsStore::Remove(SettingsStore::Store::Vellox, QStringLiteral("ScrambleKey")); });
        MsgBox::QueueAnswer(MsgBox::Ok);
        QVERIFY(open());
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        QCOMPARE(MsgBox::ShownBoxes().first().icon, MsgBox::Icon::Warning);
        QVERIFY(MsgBox::ShownBoxes().first().text.contains(QStringLiteral("\"ScrambleKey\"")));
        QVERIFY(MsgBox::ShownBoxes().first().text.contains(QStringLiteral("1024")));
        // The refused value is not used in part: the session works on with the default key.
        QCOMPARE(FSession->Store().Key.Key, TConfigFile::DefaultScrambleKey);
    }

    // "Mandant bearbeiten": the saved client is loaded again; a name that could not go to the
    // folder reaches the error report after that, and the client keeps its old name.
    void editClientReloadsAndReportsAFailedRename()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        // A plain file of the wanted name makes renaming the client's folder to "Gamma"
        // impossible.
        FFolder->WriteFile(QStringLiteral("Gamma"), "a file in the way");
        const QString clientFile = QStringLiteral("Muster GmbH/client.ini");
        // Noted before the dialog opens, so that the last line can show that exactly one save took
        // place.
        const int version = indexValue(clientFile, QStringLiteral("FILE"), QStringLiteral("version")).toInt();
        QList<ui::TReportedError> reported;
        ui::SetErrorHandler([&reported](QWidget*, const ui::TReportedError& e) { reported << e; });
        // The handler refers to the local list `reported` and must not outlive this function,
        // whichever way it is left.
        const auto noHandler = qScopeGuard([] { ui::SetErrorHandler(nullptr); });
        // Queued before trigger(), which does not return until the dialog is closed.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QStringLiteral("frmEditClient"));
            dialog->findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("Gamma"));
            dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        main->findChild<QAction*>(QStringLiteral("mnuClientEdit"))->trigger();
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.first().Message, QStringLiteral("Ordner \"Gamma\" kann nicht umbenannt werden!"));
        QCOMPARE(main->CurrentClient(), QStringLiteral("Muster GmbH"));
        // The version went up by one although the rename failed: the client's data is saved, and
        // only the name change is lost.
        QCOMPARE(indexValue(clientFile, QStringLiteral("FILE"), QStringLiteral("version")).toInt(), version + 1);
    }

    // Refuses the deletion once, then confirms it, and checks the folder on disk, the tabs and the
    // client that becomes current.
    void deleteClient()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        MsgBox::QueueAnswer(MsgBox::No);
        ClientCommands::DeleteClient(*main, *FSession);
        const MsgBox::Shown question = MsgBox::ShownBoxes().last();
        QCOMPARE(question.text,
                 QString::fromUtf8("Sind Sie wirklich sicher, dass Sie den Mandant \"Muster GmbH\" löschen möchten?"));
        QCOMPARE(question.icon, MsgBox::Icon::Error);
        QCOMPARE(question.defaultButton, MsgBox::No);
        // After "No" the folder is still there; only the second call may remove it.
        QVERIFY(QFileInfo::exists(FFolder->FilePath(QStringLiteral("Muster GmbH"))));

        MsgBox::QueueAnswer(MsgBox::Yes);
        ClientCommands::DeleteClient(*main, *FSession);
        QVERIFY(!QFileInfo::exists(FFolder->FilePath(QStringLiteral("Muster GmbH"))));
        QCOMPARE(main->ClientTabs()->count(), 1);
        // The deleted client was the current one, so the window moves on to the remaining client.
        QCOMPARE(main->CurrentClient(), QStringLiteral("Verein e.V."));
    }

    // A client folder that cannot go to the trash (here: gone behind the program's back) is
    // named with the reason, and the client stays where it was in the window.
    void deleteFailureIsShown()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        const QString folder = FFolder->FilePath(QStringLiteral("Muster GmbH"));
        // Removed only after open(), so the window still lists a client whose folder no longer
        // exists.
        QVERIFY(QDir(folder).removeRecursively());
        // Answers are used in the order they are queued: "Yes" for the question, then "Ok" for the
        // failure message.
        MsgBox::QueueAnswer(MsgBox::Yes);
        MsgBox::QueueAnswer(MsgBox::Ok);
        ClientCommands::DeleteClient(*main, *FSession);
        QCOMPARE(MsgBox::ShownBoxes().size(), 2);
        const MsgBox::Shown failure = MsgBox::ShownBoxes().last();
        QCOMPARE(failure.icon, MsgBox::Icon::Error);
        // The expected text comes from the same function the program uses; the startsWith() check
        // below pins down its wording independently.
        QCOMPARE(failure.text, ClientStore::DeleteFailedMessage(QStringLiteral("Muster GmbH"),
                                                                QLatin1Char('"') + folder
                                                                    + QStringLiteral("\" ist nicht vorhanden.")));
        QVERIFY(failure.text.startsWith(QString::fromUtf8("Der Mandant \"Muster GmbH\" kann nicht gelöscht werden!")));
        QCOMPARE(main->ClientTabs()->count(), 2);
        QCOMPARE(main->CurrentClient(), QStringLiteral("Muster GmbH"));
    }

    // Each row gives the lines of a settings file and the values expected from loading it. An
    // empty list means that no file is written at all.
    void settingsFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("encrypt");
        QTest::addColumn<bool>("evalOnStartup");
        QTest::addColumn<int>("highRisk");
        QTest::addColumn<bool>("htmlpress");
        QTest::newRow("missing file: defaults") << QStringList{} << true << true << 90 << false;
        // Also overrides both evaluation values, which shows that the defaults 90 and true give
        // way to what the file says.
        QTest::newRow("encryption 1 turns scrambling off")
            << QStringList{"[Settings]", "encryption=1", "eval_onstartup=0", "eval_highrisk=30"} << false << false << 30
            << false;
        // Scrambling stays on in the rows without an "encryption" key; 1 and 7 both turn it off.
        QTest::newRow("any other value too")
            << QStringList{"[Settings]", "encryption=7"} << false << true << 90 << false;
        // The wish alone is not enough: the result stays false as long as the tool cannot be
        // found.
        QTest::newRow("htmlpress wanted but missing")
            << QStringList{"[Settings]", "fixit_htmlpress=1"} << true << true << 90 << false;
    }
    void settingsFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, encrypt);
        QFETCH(bool, evalOnStartup);
        QFETCH(int, highRisk);
        QFETCH(bool, htmlpress);
        if (!lines.isEmpty()) {
            // Written through TConfigFile in the test's store mode, not as plain text. The object
            // is destroyed at the end of the block, before the settings are loaded.
            TConfigFile file(FFolder->FilePath(QStringLiteral("system_0x03.ini")), TestStore::Mode(true));
            // Skips the first entry, the "[Settings]" heading, because WriteString() is given the
            // section by name.
            for (const QString& line : lines.mid(1)) {
                // Splits at the first "=": in "eval_highrisk=30" it is at position 13, which gives
                // the key "eval_highrisk" and the value "30".
                const int eq = line.indexOf(QLatin1Char('='));
                file.WriteString(QStringLiteral("Settings"), line.left(eq), line.mid(eq + 1));
            }
        }
        const TCommonSettings s = CommonSettings::Load(FFolder->Path(), TStoreContext());
        QCOMPARE(s.EncryptFiles, encrypt);
        QCOMPARE(s.EvalOnStartup, evalOnStartup);
        QCOMPARE(s.EvalHighRiskDays, highRisk);
        // None of the rows sets this value or the one checked last, so both must show their
        // defaults throughout.
        QCOMPARE(s.EvalLowRiskDays, 365);
        QCOMPARE(s.FixItHtmlpress, htmlpress);
        QVERIFY(s.FixItManualRepaint);
    }

    void settingsValueNotANumberRaises()
    {
        {
            TConfigFile file(FFolder->FilePath(QStringLiteral("system_0x03.ini")), TestStore::Mode(true));
            file.WriteString(QStringLiteral("Settings"), QStringLiteral("eval_risk"), QStringLiteral("viel"));
        }
        // Called without an error collector, the loader lets the conversion error through to its
        // caller. The next test shows how the program's start deals with such a value.
        QVERIFY_EXCEPTION_THROWN(CommonSettings::Load(FFolder->Path(), TStoreContext()), EConvertError);
    }

    // A bad value costs only itself: after its report the start goes on with its default, reads
    // the other values and loads the clients.
    void badSettingsValueIsReportedAndTheStartGoesOn()
    {
        {
            // One bad and one good value in the same section: the good one must not be lost along
            // with the bad.
            TConfigFile file(FFolder->FilePath(QStringLiteral("system_0x03.ini")), TestStore::Mode(true));
            file.WriteString(QStringLiteral("Settings"), QStringLiteral("eval_highrisk"), QStringLiteral("9x0"));
            file.WriteString(QStringLiteral("Settings"), QStringLiteral("eval_risk"), QStringLiteral("120"));
        }
        QStringList reported;
        // Set before open(), since the report comes during the start. The handler refers to
        // locals, hence the guard that takes it out again.
        ui::SetErrorHandler([&](QWidget*, const ui::TReportedError& error) {
            QVERIFY(error.Error);
            reported << error.Message;
        });
        const auto restore = qScopeGuard([] { ui::SetErrorHandler(nullptr); });
        TfrmMain* main = open();
        QVERIFY(main);
        // Comparing the whole list shows that there was one report and that it names the offending
        // text.
        QCOMPARE(reported, QStringList{QStringLiteral("'9x0' ist kein gültiger Integerwert")});
        // 90 is the default that replaces "9x0", while 120 comes from the file.
        QCOMPARE(FSession->Settings().EvalHighRiskDays, 90);
        QCOMPARE(FSession->Settings().EvalRiskDays, 120);
        QCOMPARE(main->ClientTabs()->count(), 2);
        QCOMPARE(main->RespPage()->Grid()->DataRowCount(), 2);
        QCOMPARE(FDialogs, QList<TStartupDialog>{TStartupDialog::Evaluation});
    }

    // Lists the inputs of the two rules and the dialog each must choose: at the program's start,
    // and after a switch of clients.
    void startupDialogs_data()
    {
        QTest::addColumn<bool>("client");
        QTest::addColumn<bool>("activities");
        QTest::addColumn<bool>("todo");
        QTest::addColumn<bool>("evalOnStartup");
        QTest::addColumn<TStartupDialog>("atStart");
        QTest::addColumn<TStartupDialog>("onSwitch");
        // The rule for a switch is not told whether there is a client. It sees only "no
        // activities" and answers with the assistant.
        QTest::newRow("no client") << false << false << false << true << TStartupDialog::NewClient
                                   << TStartupDialog::Assistant;
        QTest::newRow("no activity") << true << false << false << true << TStartupDialog::Assistant
                                     << TStartupDialog::Assistant;
        // Open to-dos win over the evaluation, even with activities present and the evaluation
        // switched on.
        QTest::newRow("activities and todo")
            << true << true << true << true << TStartupDialog::Assistant << TStartupDialog::Assistant;
        QTest::newRow("activities") << true << true << false << true << TStartupDialog::Evaluation
                                    << TStartupDialog::Evaluation;
        // Switching the evaluation off affects only this case; the assistant does not depend on
        // it.
        QTest::newRow("evaluation switched off")
            << true << true << false << false << TStartupDialog::None << TStartupDialog::None;
    }
    void startupDialogs()
    {
        QFETCH(bool, client);
        QFETCH(bool, activities);
        QFETCH(bool, todo);
        QFETCH(bool, evalOnStartup);
        QFETCH(TStartupDialog, atStart);
        QFETCH(TStartupDialog, onSwitch);
        QCOMPARE(ShellRules::StartupDialog(client, activities, todo, evalOnStartup), atStart);
        QCOMPARE(ShellRules::ClientDialog(activities, todo, evalOnStartup), onSwitch);
    }

    // A large index fills the grid at once; a row's height is fitted to its text when it comes
    // into view, and its row header stays blank.
    // On a screen smaller than the window's 1100 x 760 it opens as large as the screen's available
    // area allows, inside it, frame included ("Datei" and the right edge showing). The test screen
    // (800 x 600) is lower than the window's least height: its title stays on the screen.
    void windowFitsTheScreen()
    {
        // Has to be active before show(), as the window is fitted when it comes up.
        ScreenFit::KeepWindowsOnScreen(); // as the program does
        const auto stop = qScopeGuard([] { ScreenFit::KeepWindowsOnScreen(false); });
        TfrmMain* main = open();
        QVERIFY(main);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        const QRect available = main->screen()->availableGeometry();
        const QRect frame = main->frameGeometry();
        // Makes sure the screen really is narrower than the window wants to be; on a larger one
        // the checks below would pass without proving anything.
        QVERIFY(available.width() < 1100);
        // QRect::right() is the last column inside the rectangle, so equality still means that the
        // frame is on the screen.
        QVERIFY2(frame.left() >= available.left() && frame.right() <= available.right(),
                 qPrintable(QStringLiteral("%1 to %2").arg(frame.left()).arg(frame.right())));
        // Rules out a window that fits merely because it is far too small; 40 pixels are left for
        // the frame.
        QVERIFY(main->width() > available.width() - 40);
        QCOMPARE(frame.top(), available.top());
        // The height is what remains of the available area after title bar and borders, unless the
        // window's minimum height is larger, which then wins.
        QCOMPARE(main->height(), qMax(main->minimumHeight(), available.height() - (frame.height() - main->height())));
    }

    // At the least window size (600 x 600) the address fields wrap long lines at their words (a
    // long word anywhere): no line runs beyond a field's right edge. More than 9 lines scroll.
    void addressFieldsWrapInANarrowWindow()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        // Set before show(), so that the first layout already uses the narrow width.
        main->resize(600, 600);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        main->PageControl()->setCurrentIndex(1);
        TActivityPage* page = main->ProcessorPage();
        // Three stored lines: one to be broken between words, one with commas, and one long word
        // without any blank, which has to break inside.
        page->SetAddressFields(QStringLiteral("Muster GmbH Informationstechnik und Datenverarbeitung als "
                                              "Auftragsverarbeiter\r\nHauptstraße 1, Hinterhaus, 3. Obergeschoss "
                                              "links\r\nPostfachnummerundnochmehrohneLeerzeichen"),
                               QStringLiteral("EU-Vertreter Ltd."), QString());
        auto* field = page->findChild<QPlainTextEdit*>(QStringLiteral("memPCData"));
        QVERIFY(field && field->isVisible());
        // The text is laid out late and a block reports zero lines until then, so the test waits
        // for the last block.
        QTRY_VERIFY(field->document()->lastBlock().layout()->lineCount() > 0);
        // The width usable for text: the viewport less the document's margin on both sides.
        const qreal room = field->viewport()->width() - 2 * field->document()->documentMargin();
        int lines = 0;
        for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next()) {
            QTextLayout* layout = block.layout();
            for (int i = 0; i < layout->lineCount(); ++i) {
                // The natural width is what the text of the line really takes up, so a line too
                // long for the field shows here.
                QVERIFY2(layout->lineAt(i).naturalTextWidth() <= room, qPrintable(block.text()));
                ++lines;
            }
        }
        QVERIFY(lines > 3); // the three lines wrapped
        QVERIFY(!field->horizontalScrollBar()->isVisible());
        QVERIFY(!field->verticalScrollBar()->isVisible());

        QStringList many;
        for (int i = 1; i <= 10; ++i)
            many << QString::number(i);
        // Nine lines just fit and ten do not, which tests the limit from both sides.
        page->SetAddressFields(many.mid(0, 9).join(QLatin1String("\r\n")), QString(), QString());
        QTRY_VERIFY(!field->verticalScrollBar()->isVisible());
        page->SetAddressFields(many.join(QLatin1String("\r\n")), QString(), QString());
        // The scroll bar appears only after the new text has been laid out, so its state is
        // polled.
        QTRY_VERIFY(field->verticalScrollBar()->isVisible());
    }

    // Checks on 2000 rows that only rows that have been in view are fitted, since measuring them
    // all would make loading slow.
    void gridFitsRowsInView()
    {
        // List, model and grid are declared in the order in which each depends on the one before,
        // so they are destroyed the other way round.
        TActivityList list(sideResp);
        TActivityTableModel model(list);
        // The tests pass false together with the responsible party's list and true together with
        // the processor's.
        TActivityGrid grid(false);
        grid.SetActivityModel(&model);
        grid.resize(900, 400);
        QVector<QStringList> rows;
        const QString tall = QStringLiteral(
            "Zweck mit viel Text, der in der schmalen Spalte über mehrere Zeilen umbricht");
        for (int i = 1; i <= 2000; ++i)
            rows << QStringList{QString::number(i), QStringLiteral("Verarbeitung"), "", tall, "", "", "", "", "", ""};
        // Filled after the model is attached, so the grid has to follow the reset, as it does when
        // a client is loaded.
        list.Reset(IndexOf(rows));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(grid.rowHeight(0) > ShellRules::MinDataRowHeight);
        // Row 1500 has the same long text as row 0 but has not been seen yet, so it still has the
        // least height.
        QCOMPARE(grid.rowHeight(1500), ShellRules::MinDataRowHeight);

        grid.scrollTo(grid.model()->index(1500, 1), QAbstractItemView::PositionAtTop);
        // The row now at the top is looked up instead of assumed, because fitting the rows can
        // shift them while scrolling.
        const int top = grid.rowAt(0);
        QVERIFY(top > 1000);
        QVERIFY(grid.rowHeight(top) > ShellRules::MinDataRowHeight);
        QCOMPARE(grid.model()->headerData(top, Qt::Vertical).toString(), QString());
        // Jumping over row 100 does not fit it.
        QCOMPARE(grid.rowHeight(100), ShellRules::MinDataRowHeight);

        // A height the user set stays while he scrolls away and back.
        grid.setRowHeight(top, 200);
        grid.scrollToTop();
        grid.scrollTo(grid.model()->index(top, 1), QAbstractItemView::PositionAtTop);
        QCOMPARE(grid.rowHeight(top), 200);
    }

    // Checks the pure layout rules with numbers, without any widget.
    void gridGeometry()
    {
        // The arguments are the total width, the number of columns and the hidden column. Of 833
        // pixels, 33 are set aside, and the other 800 go to the 8 columns that are neither the
        // number column nor hidden: 100 each. With -1 nothing is hidden, so 900 is shared by 9.
        QCOMPARE(ShellRules::ColumnWidths(833, 10, 2), (QVector<int>{23, 100, 0, 100, 100, 100, 100, 100, 100, 100}));
        QCOMPARE(ShellRules::ColumnWidths(933, 10, -1),
                 (QVector<int>{23, 100, 100, 100, 100, 100, 100, 100, 100, 100}));
        // Half way rounds to the even neighbour: (837 - 33) / 8 = 100.5.
        QCOMPARE(ShellRules::ColumnWidths(837, 10, 2).at(1), 100);
        // (845 - 33) / 8 = 101.5 goes up to 102, while 100.5 above goes down to 100. Together they
        // tell rounding to even from always rounding up or down.
        QCOMPARE(ShellRules::ColumnWidths(845, 10, 2).at(1), 102);
        // The height is the text height plus 4, kept between the first argument and 80: 100 and 76
        // give 80, 75 gives 79, and 20 gives 24, not less than the first argument.
        QCOMPARE(ShellRules::HeaderHeight(24, 100), 80);
        QCOMPARE(ShellRules::HeaderHeight(24, 76), 80);
        QCOMPARE(ShellRules::HeaderHeight(24, 75), 79);
        QCOMPARE(ShellRules::HeaderHeight(24, 20), 24);
        QList<int> shadedVisible, shadedHidden;
        for (int c = 0; c < 10; ++c) {
            if (ShellRules::IsShadedColumn(c, true))
                shadedVisible << c;
            if (ShellRules::IsShadedColumn(c, false))
                shadedHidden << c;
        }
        // The shading alternates over the visible columns. With column 2 shown the even ones from
        // 2 on are shaded; with it hidden the pattern moves to the odd ones, so two neighbours on
        // the screen never look alike.
        QCOMPARE(shadedVisible, (QList<int>{2, 4, 6, 8}));
        QCOMPARE(shadedHidden, (QList<int>{3, 5, 7, 9}));
    }

    // Compares two grids on the same model at different widths; the narrow one needs the higher
    // header.
    void gridHeaderGrowsForLongTexts()
    {
        TActivityList list(sideProcessor);
        TActivityTableModel model(list);
        TActivityGrid wide(true);
        wide.SetActivityModel(&model);
        wide.resize(1600, 300);
        wide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wide));
        // MakeNicer() is called once the grid is exposed, when its final width is known.
        wide.MakeNicer();
        TActivityGrid grid(true);
        grid.SetActivityModel(&model);
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.MakeNicer();
        // Narrow columns wrap "Gemeinsam Verantwortliche" and the like over more lines.
        QVERIFY(grid.Header()->HeaderHeight() > wide.Header()->HeaderHeight());
        // 80 is the upper limit of ShellRules::HeaderHeight().
        QVERIFY(grid.Header()->HeaderHeight() <= 80);
        QCOMPARE(grid.horizontalHeader()->height(), grid.Header()->HeaderHeight());
        list.Reset(IndexOf({{"1", "A & B"}}));
        // The "&" is plain text in a cell, with the usual blank at the end.
        QCOMPARE(grid.Cell(1, 1), QStringLiteral("A & B "));
        QVERIFY(grid.rowHeight(0) >= ShellRules::MinDataRowHeight);
    }

    // A name is shown as it is in the tabs and in both client menus: an "&" is no shortcut mark.
    // Switching by tab or menu item works with the name, not with its caption.
    void ampersandInClientNames_data()
    {
        // Each "&" is doubled in the caption, as Qt takes a single one for a shortcut mark: "A&&B"
        // becomes "A&&&&B".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // clang-format off
        QTest::newRow("one") << "Zweite Firma & Co. KG" << "Zweite Firma && Co. KG";
        QTest::newRow("two in a row") << "A&&B" << "A&&&&B";
        QTest::newRow("at the end") << "Zoo&" << "Zoo&&";
        // clang-format on
    }
    void ampersandInClientNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QVERIFY(QDir(FFolder->Path()).mkdir(name));
        // The new folder borrows a valid client.ini from the second client, which makes it a
        // client of its own.
        FFolder->WriteFile(name + QStringLiteral("/client.ini"),
                           FFolder->ReadFile(QStringLiteral("Verein e.V./client.ini")));
        TfrmMain* main = open();
        QVERIFY(main);
        QTabBar* tabs = main->ClientTabs();
        int tab = -1;
        // The place of the new client depends on how its name sorts, so its tab is searched for by
        // caption.
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == caption)
                tab = i;
        }
        QVERIFY2(tab >= 0, qPrintable(caption));
        for (QMenu* menu : {main->ClientPopupMenu(), main->ClientSubMenu()}) {
            QStringList texts;
            for (QAction* item : menu->actions()) {
                // Only client entries are of this type; the cast passes over other entries of the
                // menus.
                if (qobject_cast<TCustomMenuItem*>(item))
                    texts << item->text();
            }
            QVERIFY2(texts.contains(caption), qPrintable(texts.join(QLatin1Char('/'))));
            QVERIFY(!texts.contains(name));
        }

        // A name like "A&&B" can sort first and is then loaded at the start. Choosing it again
        // asks nothing, and a needless answer in the queue would fail cleanup().
        if (tabs->currentIndex() != tab)
            MsgBox::QueueAnswer(MsgBox::Yes);
        tabs->setCurrentIndex(tab);
        QCOMPARE(main->CurrentClient(), name);
        QCOMPARE(FSession->CurrentClient().Name(), name);

        // Some other client to go to, so that there is a way back to the one under test.
        const int other = tab == 0 ? 1 : 0;
        MsgBox::QueueAnswer(MsgBox::Yes);
        main->LoadClient(qobject_cast<TCustomMenuItem*>(main->ClientSubMenu()->actions().at(other)));
        // The tab's data holds the plain name, the tab's text the one with doubled "&".
        QCOMPARE(main->CurrentClient(), tabs->tabData(other).toString());
        auto* back = qobject_cast<TCustomMenuItem*>(main->ClientSubMenu()->actions().at(tab));
        QVERIFY(back);
        MsgBox::QueueAnswer(MsgBox::Yes);
        main->LoadClient(back);
        // The message box shows the name as it is, without doubling.
        QCOMPARE(MsgBox::ShownBoxes().last().text,
                 QStringLiteral("Möchten Sie jetzt zum Mandant \"") + name + QStringLiteral("\" wechseln?"));
        QCOMPARE(main->CurrentClient(), name);
    }

    // The number column is the grid's left edge: no strip of another colour runs beside the rows
    // or below them (the processor grid's white background shows any).
    void gridHasNoStripAtItsLeftEdge()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        // Tall enough to leave free space below the only row, where the background is examined.
        main->resize(1100, 900);
        main->PageControl()->setCurrentIndex(1);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        TActivityGrid* grid = main->ProcessorPage()->Grid();
        QCOMPARE(grid->model()->rowCount(), 1);
        QTest::qWait(20); // the column widths follow the window's final size
        // Grabs the whole grid with its frame and not just the viewport, so a strip between frame
        // and viewport would be in the picture.
        const QImage shot = grid->grab().toImage();
        const QColor background = grid->palette().color(QPalette::Base);
        const QPoint inViewport = grid->viewport()->mapTo(grid, QPoint(0, 0));
        // Ten pixels below the last row, converted from viewport to grid coordinates to match the
        // picture.
        const int below = inViewport.y() + grid->visualRect(grid->model()->index(0, 0)).bottom() + 10;
        QVERIFY(below < inViewport.y() + grid->viewport()->height());
        // Looks at the first eight pixels inside the frame, where a strip would run.
        for (int x = grid->frameWidth(); x < grid->frameWidth() + 8; ++x)
            QCOMPARE(QColor(shot.pixel(x, below)), background);
        // Beside the row, the number cell begins at the frame.
        QCOMPARE(inViewport.x(), grid->frameWidth());
    }

    // At the least width of the window, headings and cells break between words only: a word
    // wider than its column stays on its line rather than going on in the next.
    void gridBreaksBetweenWords()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        main->resize(600, 900);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QTest::qWait(20);
        TActivityGrid* grid = main->RespPage()->Grid();
        // Confirms that the column really is narrower than the word; otherwise a single line would
        // prove nothing.
        QVERIFY(grid->columnWidth(4) < grid->fontMetrics().horizontalAdvance(QStringLiteral("Betroffenengruppe")));
        // The rows of pixels in `area` of `shot` that hold text, counted as bands of lines.
        const auto textLines = [](const QImage& shot, const QRect& area) {
            // A line begins where a pixel row with dark points follows one without. Rows that read
            // blank, dark, dark, blank, dark give 2.
            int lines = 0;
            bool inLine = false;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                bool ink = false;
                // Stops at the first dark pixel of a row, as one is enough.
                for (int x = area.left(); x <= area.right() && !ink; ++x)
                    ink = qGray(shot.pixel(x, y)) < 110;
                if (ink && !inLine)
                    ++lines;
                inLine = ink;
            }
            return lines;
        };
        QHeaderView* header = grid->horizontalHeader();
        const QImage heading = header->grab().toImage();
        // Trimmed by a few pixels on each side, so that the section's borders are not counted as
        // text.
        const QRect section(header->sectionViewportPosition(4) + 2, 3, header->sectionSize(4) - 4,
                            header->height() - 6);
        QCOMPARE(header->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Betroffenengruppe"));
        QCOMPARE(textLines(heading, section), 1);

        // "Lohnabrechnung" in the first row's name cell.
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("Lohnabrechnung "));
        QVERIFY(grid->columnWidth(1) < grid->fontMetrics().horizontalAdvance(QStringLiteral("Lohnabrechnung")));
        // The highlight of the selected row could be dark enough to be taken for text.
        grid->clearSelection();
        const QImage cells = grid->viewport()->grab().toImage();
        const QRect cell = grid->visualRect(grid->model()->index(0, 1)).adjusted(2, 2, -3, -3);
        QCOMPARE(textLines(cells, cell), 1);
    }

    // Without a row header, a row is made higher or lower by its lower edge in the number column,
    // never below the least height.
    void gridRowsResizeByTheirEdge()
    {
        TActivityList list(sideResp);
        TActivityTableModel model(list);
        TActivityGrid grid(false);
        grid.SetActivityModel(&model);
        grid.resize(900, 400);
        list.Reset(IndexOf({{"1", "Eins"}, {"2", "Zwei"}}));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int before = grid.rowHeight(0);
        // The last pixel row of the first row, in the number column; the drag has to be started
        // there.
        const QPoint edge(grid.columnViewportPosition(0) + 10, grid.rowViewportPosition(0) + before - 1);
        QWidget* viewport = grid.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, edge);
        // Built by hand so that the move carries the pressed left button, as it does in a real
        // drag.
        QMouseEvent drag(QEvent::MouseMove, edge + QPoint(0, 40), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drag);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, edge + QPoint(0, 40));
        QCOMPARE(grid.rowHeight(0), before + 40);
        // The press on the edge was used for resizing and did not reach the selection.
        QCOMPARE(grid.SelectedRow(), 1); // the drag selected nothing new

        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, edge + QPoint(0, 40));
        // Goes 100 pixels above the old edge, more than the row is high, so the result shows the
        // lower limit at work.
        QMouseEvent shrink(QEvent::MouseMove, edge + QPoint(0, -100), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &shrink);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, edge + QPoint(0, -100));
        QCOMPARE(grid.rowHeight(0), ShellRules::MinDataRowHeight);
        // Away from an edge a click selects as always.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, grid.visualRect(model.index(1, 1)).center());
        // Row 1 of the model is row 2 for SelectedRow(), which counts from 1.
        QCOMPARE(grid.SelectedRow(), 2);
    }

    // The lines of a grid text: whole words, a word wider than the column cut with an ellipsis on
    // its own line, stored line breaks kept.
    void gridTextWrapsBetweenWords_data()
    {
        // Gives texts and column widths, with the number of lines where it does not depend on the
        // font; the other rows rely on the general checks alone.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lineCount"); // -1: as the font has it
        QTest::newRow("one long word") << "Betroffenengruppe" << 40 << 1;
        QTest::newRow("words of the headings") << "Übermittlung in Drittstaaten" << 60 << -1;
        QTest::newRow("a list") << "Beschäftigte, Bewerber, Kunden " << 70 << -1;
        QTest::newRow("room for all") << "Gemeinsam Verantwortliche" << 400 << 1;
        QTest::newRow("stored line break") << "Zweck\r\nzweite Zeile" << 400 << 2;
    }
    void gridTextWrapsBetweenWords()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, lineCount);
        const QFont font = QApplication::font();
        const QStringList lines = GridText::Lines(font, width, text);
        // The words expected, in order. Line breaks count as blanks, and SkipEmptyParts drops the
        // empty piece after a trailing blank. The loop takes words off the front as it meets them
        // in the lines.
        QStringList words = QString(text)
                                .replace(QLatin1String("\r\n"), QLatin1String(" "))
                                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QFontMetrics metrics(font);
        for (const QString& line : lines) {
            QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
            // 0x2026 is the ellipsis character. Without it, what is left has to be the beginning
            // of the next expected word.
            if (line.endsWith(QChar(0x2026))) {
                // An elided word stands alone and keeps its beginning.
                QVERIFY2(!words.isEmpty() && words.first().startsWith(line.chopped(1)), qPrintable(line));
                words.removeFirst();
                continue;
            }
            // Empty pieces are kept here, so a line with a blank at its start or end would fail
            // the comparison.
            for (const QString& word : line.split(QLatin1Char(' '))) {
                QVERIFY2(!words.isEmpty() && words.first() == word, qPrintable(line));
                words.removeFirst();
            }
        }
        // Anything left over is a word that the wrapping lost.
        QVERIFY2(words.isEmpty(), qPrintable(words.join(QLatin1Char('|'))));
        if (lineCount >= 0)
            QCOMPARE(lines.size(), lineCount);
        // The height has to agree with the lines: two lines are twice the font's height, with
        // nothing added.
        QCOMPARE(GridText::Height(font, width, text), lines.size() * QFontMetrics(font).height());
    }

    // The row left after deleting the last activity is no activity row: it is drawn as empty
    // even while selected, and the row commands of the page are off until a row is saved again.
    void emptiedRowIsNoActivityRow()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        main->resize(1100, 760);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        TActivityPage* page = main->RespPage();
        TActivityGrid* grid = page->Grid();
        auto* remove = page->findChild<QAction*>(QStringLiteral("toolbtnRespDelete"));
        auto* edit = page->findChild<QAction*>(QStringLiteral("toolbtnRespEdit"));
        QVERIFY(remove && edit);
        QVERIFY(remove->isEnabled() && edit->isEnabled());
        // Goes to the session directly, which asks no question, so no answers are queued; the grid
        // has to follow on its own.
        FSession->DeleteActivity(sideResp, 1);
        FSession->DeleteActivity(sideResp, 2);
        QCOMPARE(grid->DataRowCount(), 1);
        grid->SelectRow(1);
        QVERIFY(!remove->isEnabled());
        QVERIFY(!edit->isEnabled());
        // Zero stands for "no activity row", although the emptied row is selected. The row
        // commands depend on this.
        QCOMPARE(grid->SelectedDataRow(), 0);

        const QImage shot = grid->viewport()->grab().toImage();
        const QRect cell = grid->visualRect(grid->model()->index(0, 3));
        const QColor background = grid->palette().color(QPalette::Base);
        // Three points: the middle and a corner of a text cell, and the number cell. All must show
        // the plain background, so neither highlight nor shading is drawn.
        for (const QPoint& at : {cell.center(), cell.topLeft() + QPoint(3, 3),
                                 QPoint(grid->visualRect(grid->model()->index(0, 0)).center())})
            QCOMPARE(QColor(shot.pixel(at)), background);

        // Keys do nothing on it either.
        QSignalSpy editRequested(grid, &TActivityGrid::EditRequested);
        QSignalSpy deleteRequested(grid, &TActivityGrid::DeleteRequested);
        QTest::keyClick(grid, Qt::Key_Return);
        // The keys would otherwise ask for editing and deleting; the two spies must stay empty.
        QTest::keyClick(grid, Qt::Key_Delete);
        QVERIFY(editRequested.isEmpty() && deleteRequested.isEmpty());

        TActivityRecord record;
        record.ProcessName = QStringLiteral("Neu");
        // Saving a new activity turns the emptied row into a real one. It is still selected, so
        // the commands come back without another click.
        QVERIFY(FSession->SaveActivity(sideResp, skNew, 3, record).Saved);
        QCOMPARE(grid->SelectedDataRow(), 1);
        QVERIFY(remove->isEnabled() && edit->isEnabled());
    }

    // Outside its lists the common-data page scrolls by a quarter of the wheel's delta, once.
    void commonDataWheelStep()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        // Low enough that the page has something to scroll; the maximum is checked below.
        main->resize(1100, 500);
        main->PageControl()->setCurrentIndex(2);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        TCommonDataPage* page = main->CommonDataPage();
        QScrollBar* bar = page->ScrollArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 100);
        // Starting in the middle leaves room for a step either way, so the end of the range cannot
        // cut it short.
        bar->setValue(bar->maximum() / 2);
        QLabel* hint = nullptr;
        for (QLabel* label : page->findChildren<QLabel*>()) {
            // isVisible() is also true for a label scrolled out of sight; the visible region shows
            // whether part of it can really be seen.
            if (label->wordWrap() && label->isVisible() && !label->visibleRegion().isEmpty())
                hint = label;
        }
        QVERIFY(hint);
        // A delta of -120 moves the page 120 / 4 = 30 down. A second handling on the way up
        // through the parents would show as 60.
        QCOMPARE(EditorTest::wheelStep(page->ScrollArea(), hint, -120), 30);
        QCOMPARE(EditorTest::wheelStep(page->ScrollArea(), hint, 120), -30);
        QTreeWidget* list = page->List(TCommonDataPage::lstDepartments);
        page->ScrollArea()->ensureWidgetVisible(list);
        // Over a list the wheel belongs to that list, so the page stays where it is.
        QCOMPARE(EditorTest::wheelStep(page->ScrollArea(), list->viewport(), -120), 0);
    }

    // Checks both ways out of a failed open: trying again until it works, and giving up.
    void openUrlOffersRetry()
    {
        TfrmMain* main = open();
        QVERIFY(main);
        int calls = 0;
        // Fails on the first call and succeeds from the second on, so one "Retry" is enough.
        Desktop::SetOpenHandler([&](const QUrl&) { return ++calls > 1; });
        MsgBox::QueueAnswer(MsgBox::Retry);
        QVERIFY(ui::OpenURL(main, QStringLiteral("https://example.org/hilfe")));
        QCOMPARE(calls, 2);
        QCOMPARE(MsgBox::ShownBoxes().last().text,
                 QString::fromUtf8("Die URL \"https://example.org/hilfe\" kann nicht geöffnet werden!\r\rFehler:\r"
                                   "Windows kann kein Programm finden, um die Datei zu öffnen."));
        QCOMPARE(MsgBox::ShownBoxes().last().buttons, MsgBox::Retry | MsgBox::Cancel);
        MsgBox::QueueAnswer(MsgBox::Cancel);
        // By now the handler would report success, so this failure comes from the missing file and
        // has a reason text of its own.
        QVERIFY(!ui::OpenURL(main, FFolder->FilePath(QStringLiteral("fehlt.pdf"))));
        QVERIFY(MsgBox::ShownBoxes().last().text.endsWith(QLatin1String("Fehler:\rURL nicht gefunden")));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
