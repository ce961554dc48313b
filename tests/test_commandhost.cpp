/*
 * Drives a real main window and session over a fixture data folder and checks what a user would
 * see: grid rows, menu order, enabled and visible commands, message boxes. The tests build session
 * and window through open(), after init() has put the folder in place; cleanup() takes the three
 * down in reverse order. Test commands come from command(), whose guard turns an exception into a
 * report, so the error tests can count reports in the recorded boxes or in a handler of their own.
 * Changes are made through the session or directly in the files and are then read back from the
 * window.
 */
#include "activities/UnActivityCommands.h"
#include "activities/UnRespProcEdit.h"
#include "clients/UnClientCommands.h"
#include "session/ActivityList.h"
#include "session/Session.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnMain.h"
#include "storage/Errors.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/GridRows.h"
#include "support/TestStore.h"
#include "ui/Guard.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {
// The client the window opens with. Its name is also the name of its folder below the data folder,
// so file paths are built from it.
const QString Client = QStringLiteral("Muster GmbH");

// Keeps the order of the list, so one comparison checks place as well as presence. An action
// without an object name shows up as an empty string.
QStringList names(const QList<QAction*>& actions)
{
    QStringList result;
    for (const QAction* action : actions)
        result << action->objectName();
    return result;
}
} // namespace

// The main window as the subsystems meet it: the session's news reach its views, commands take
// their places and states through the command host, and errors stop at the command.
class TestCommandHost : public QObject
{
    Q_OBJECT

private:
    // Declared in order of dependence: the session works in the folder and the window is built on
    // the session. Members are destroyed in reverse, so the order holds even without cleanup().
    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<TSession> FSession;
    std::unique_ptr<TfrmMain> FMain;

    // Returns null when Initialize() fails, so QVERIFY(open()) ends a test before it touches a
    // window that is not ready. Call it once per test: a second call would replace the session
    // while the old window still stands on it.
    TfrmMain* open()
    {
        FSession = std::make_unique<TSession>();
        FMain = std::make_unique<TfrmMain>(*FSession);
        // Set before Initialize(), so that a startup dialog asked for during it meets this empty
        // handler instead of waiting for a user.
        FMain->OnClientDialog = [](ShellRules::TStartupDialog) {};
        InstallClientCommands(*FMain, *FSession);
        return FMain->Initialize() ? FMain.get() : nullptr;
    }

    // Needs a successful open() first, as FMain is null until then.
    TActivityGrid* respGrid() const { return FMain->RespPage()->Grid(); }

    // Makes an action whose object name is `name`; the host finds the place of a command by that
    // name. Needs open() first, because the window is both the receiver and the guard's window.
    QAction* command(const QString& name, std::function<void()> run)
    {
        auto* action = new QAction(name);
        action->setObjectName(name);
        // The guard catches what `run` throws, so no exception travels through Qt's signal code.
        // With the window as context object the connection ends when the window does.
        QObject::connect(action, &QAction::triggered, FMain.get(), ui::Guarded(FMain.get(), std::move(run)));
        return action;
    }

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        // Boxes are recorded and answered from a queue from here on; a real one would stop the run
        // until somebody clicked it.
        MsgBox::SetTestMode(true);
    }
    void init()
    {
        // Drops the boxes and answers of the test before, so that checks such as "one box shown"
        // count from zero.
        MsgBox::ResetTestState();
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("editor"));
    }
    void cleanup()
    {
        // Comes first because the handlers set in the tests hold a reference to a local list,
        // which is gone by now. An error reported while the window closes must not reach them.
        ui::SetErrorHandler(nullptr);
        // The window goes before the session it was built on, and the folder last, once nobody
        // works in it.
        FMain.reset();
        FSession.reset();
        FFolder.reset();
        // An answer still queued means that a box the test expected never came up.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
    }

    // An edit saved through the session updates the row of its number, whichever row is
    // selected; a new one is added and selected; a deleted one leaves.
    void savedRowsFindTheirNumber()
    {
        QVERIFY(open());
        TActivityGrid* grid = respGrid();
        QCOMPARE(grid->DataRowCount(), 2);
        // Row 1 is selected while activity 2 is saved. An update that went to the selected row
        // would change Cell(1, 1) and fail below.
        grid->SelectRow(1);
        const QString firstName = grid->Cell(1, 1);

        TActivityRecord record = ActivityFiles::ReadProcess(FSession->CurrentClient(), sideResp, 2);
        record.ProcessName = QStringLiteral("Bewerbungen neu");
        QVERIFY(FSession->SaveActivity(sideResp, skEdited, 2, record).Saved);
        QCOMPARE(grid->FindRow(2), 2);
        // Cell() takes the column first, then the row. The grid's text ends in a blank that the
        // record lacks: "Bewerbungen neu" is saved, "Bewerbungen neu " is shown.
        QCOMPARE(grid->Cell(1, 2), QStringLiteral("Bewerbungen neu "));
        QCOMPARE(grid->Cell(1, 1), firstName);
        QCOMPARE(grid->SelectedRow(), 1);

        // The same record saved as new under number 3, next to the two present, adds a third row
        // and moves the selection from row 1 to it.
        record.ProcessName = QStringLiteral("Ganz neu");
        QVERIFY(FSession->SaveActivity(sideResp, skNew, 3, record).Saved);
        QCOMPARE(grid->DataRowCount(), 3);
        QCOMPARE(FMain->FindActivityRow(sideResp, 3), 3);
        QCOMPARE(FMain->SelectedActivity(sideResp), 3);

        // Numbers are not row positions. With 2 gone, number 3 moves up from row 3 to row 2, and
        // looking for 2 gives 0, the answer for "no such row".
        FSession->DeleteActivity(sideResp, 2);
        QCOMPARE(grid->DataRowCount(), 2);
        QCOMPARE(FMain->FindActivityRow(sideResp, 2), 0);
        QCOMPARE(FMain->FindActivityRow(sideResp, 3), 2);
    }

    void findAndSelectRows()
    {
        QVERIFY(open());
        QCOMPARE(FMain->CurrentSide(), std::optional<TActivitySide>(sideResp));
        QVERIFY(FMain->SelectActivityRow(sideResp, 2));
        QCOMPARE(respGrid()->SelectedRow(), 2);
        // SelectedActivity() gives a number, which Find() turns into the list's entry. GridRow()
        // builds the same texts the grid shows, so value 1 matches column 1, trailing blank
        // included.
        QCOMPARE(GridRow(*FSession->Activities(sideResp).Find(FMain->SelectedActivity(sideResp))).value(1),
                 QStringLiteral("Bewerbungen "));
        // There is no 9 among the two activities: the call says false and leaves the selection
        // where it was.
        QVERIFY(!FMain->SelectActivityRow(sideResp, 9));
        QCOMPARE(respGrid()->SelectedRow(), 2);
        // Tabs 0 and 1 are the two activity pages. Tab 2 belongs to neither side, so there is no
        // current side rather than a default one.
        FMain->PageControl()->setCurrentIndex(2);
        QCOMPARE(FMain->CurrentSide(), std::nullopt);
    }

    // Commands take their places in the program's menus; unknown ones follow at the end.
    void menuPlaces()
    {
        QVERIFY(open());
        // Added as search, assist, evaluate, but expected as assist, evaluate, search around the
        // entries already there. The place comes from the object name, not from the order of the
        // calls.
        FMain->AddMenuCommand(ICommandHost::TMenu::Activity, command(QStringLiteral("mnuProcessSearch"), [] {}));
        FMain->AddMenuCommand(ICommandHost::TMenu::Activity, command(QStringLiteral("mnuProcessAssist"), [] {}));
        FMain->AddMenuCommand(ICommandHost::TMenu::Activity, command(QStringLiteral("mnuProcessEvaluate"), [] {}));
        auto* process = FMain->findChild<QMenu*>(QStringLiteral("mnuProcess"));
        QCOMPARE(names(process->actions()), (QStringList{"mnuProcessAssist", "mnuProcessNew", "mnuProcessDelete",
                                                         "mnuProcessEdit", "mnuProcessEvaluate", "mnuProcessSearch"}));

        // Added after "mnuFileExit" was in the menu, yet placed before it.
        FMain->AddMenuCommand(ICommandHost::TMenu::File, command(QStringLiteral("mnuFileSend"), [] {}));
        QCOMPARE(names(FMain->findChild<QMenu*>(QStringLiteral("mnuFile"))->actions()),
                 (QStringList{"mnuFileSend", "mnuFileExit"}));

        // "Extras" appears with its first command, before "?".
        QVERIFY(!FMain->findChild<QMenu*>(QStringLiteral("mnuExtras")));
        // Again added against the expected order: settings must end up above update.
        FMain->AddMenuCommand(ICommandHost::TMenu::Extras, command(QStringLiteral("mnuExtrasUpdate"), [] {}));
        FMain->AddMenuCommand(ICommandHost::TMenu::Extras, command(QStringLiteral("mnuExtrasSettings"), [] {}));
        auto* extras = FMain->findChild<QMenu*>(QStringLiteral("mnuExtras"));
        QVERIFY(extras);
        QCOMPARE(names(extras->actions()), (QStringList{"mnuExtrasSettings", "mnuExtrasUpdate"}));
        // Read by caption, because the order of the menus in the bar is what counts here, umlauts
        // included.
        QStringList bar;
        for (const QAction* a : FMain->menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, (QStringList{"Datei", "Mandant", "Verarbeitungstätigkeit", "Ansicht", "Extras", "?"}));

        // The toolbar follows the same rule: print goes between the buttons for a new client and
        // for help, info goes to the end.
        FMain->AddMenuCommand(ICommandHost::TMenu::ToolBar, command(QStringLiteral("toolbtnPrint"), [] {}));
        FMain->AddMenuCommand(ICommandHost::TMenu::ToolBar, command(QStringLiteral("toolbtnInfo"), [] {}));
        QCOMPARE(names(FMain->MainToolBar()->actions()),
                 (QStringList{"toolbtnNewClient", "toolbtnPrint", "toolbtnHelp", "toolbtnInfo"}));

        // The print menu is no part of the menu bar, so it is looked up by its own object name.
        FMain->AddMenuCommand(ICommandHost::TMenu::Print, command(QStringLiteral("popPrintShedule"), [] {}));
        FMain->AddMenuCommand(ICommandHost::TMenu::Print, command(QStringLiteral("popPrintComplete"), [] {}));
        QCOMPARE(names(FMain->findChild<QMenu*>(QStringLiteral("PopupMenuPrint"))->actions()),
                 (QStringList{"popPrintComplete", "popPrintShedule"}));
    }

    // A command is enabled as its state says, and follows page, selection and client.
    void commandStates()
    {
        QVERIFY(open());
        QAction* always = command(QStringLiteral("always"), [] {});
        QAction* onPage = command(QStringLiteral("onPage"), [] {});
        QAction* onResp = command(QStringLiteral("onResp"), [] {});
        QAction* onRow = command(QStringLiteral("onRow"), [] {});
        FMain->AddMenuCommand(ICommandHost::TMenu::Activity, always);
        FMain->AddMenuCommand(ICommandHost::TMenu::Activity, onPage, ICommandHost::TState::ActivityPage);
        FMain->AddMenuCommand(ICommandHost::TMenu::Activity, onResp, ICommandHost::TState::RespPage);
        FMain->AddMenuCommand(ICommandHost::TMenu::Activity, onRow, ICommandHost::TState::SelectedRow);
        // After open() the first page shows with a row selected, so the conditions of all four
        // commands hold at once.
        QVERIFY(always->isEnabled() && onPage->isEnabled() && onResp->isEnabled() && onRow->isEnabled());

        respGrid()->clearSelection();
        // Row 0 is no data row, so this leaves nothing that would satisfy SelectedRow.
        respGrid()->SelectRow(0);
        QVERIFY(!onRow->isEnabled());
        // The other side's activity page meets ActivityPage but not RespPage, which tells the two
        // states apart.
        FMain->PageControl()->setCurrentIndex(1);
        QVERIFY(onPage->isEnabled());
        QVERIFY(!onResp->isEnabled());
        FMain->PageControl()->setCurrentIndex(2);
        QVERIFY(!onPage->isEnabled());
        QVERIFY(always->isEnabled());
        // Going back must enable the commands again: states are worked out anew on each change,
        // not just switched off.
        FMain->PageControl()->setCurrentIndex(0);
        respGrid()->SelectRow(1);
        QVERIFY(onRow->isEnabled() && onResp->isEnabled());
    }

    // Visibility follows its own state; "DataRows" asks for activities in the grid that shows.
    void visibilityAndDataRows()
    {
        FFolder.reset(); // its end clears the setting of the data folder
        // The old fixture has to be gone before this one is made. A plain assignment would build
        // the new one first and destroy the old one after it, wiping the new setting.
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("mainwindow"));
        QVERIFY(open());
        QAction* onRows = command(QStringLiteral("onRows"), [] {});
        QAction* respOnly = command(QStringLiteral("respOnly"), [] {});
        QAction* line = command(QStringLiteral("line"), [] {});
        // A separator is placed and hidden by the host like a command.
        line->setSeparator(true);
        // The third argument decides whether the command is enabled, the fourth whether it is
        // visible.
        FMain->AddMenuCommand(ICommandHost::TMenu::Print, onRows, ICommandHost::TState::DataRows,
                              ICommandHost::TState::ActivityPage);
        FMain->AddMenuCommand(ICommandHost::TMenu::Print, respOnly, ICommandHost::TState::Always,
                              ICommandHost::TState::RespPage);
        FMain->AddMenuCommand(ICommandHost::TMenu::Print, line, ICommandHost::TState::Always,
                              ICommandHost::TState::ActivityPage);
        QVERIFY(onRows->isVisible() && onRows->isEnabled() && respOnly->isVisible() && line->isVisible());
        // Both sides must have entries, or DataRows would fail on the second page below for lack
        // of data and not because of the page.
        QVERIFY(FSession->Activities(sideResp).HasListed() && FSession->Activities(sideProcessor).HasListed());

        FMain->PageControl()->setCurrentIndex(1);
        QVERIFY(onRows->isVisible() && onRows->isEnabled());
        QVERIFY(!respOnly->isVisible());
        FMain->PageControl()->setCurrentIndex(2);
        QVERIFY(!onRows->isVisible() && !line->isVisible());

        // A client without activities.
        FMain->LoadData(QStringLiteral("Verein e.V."));
        QVERIFY(!FSession->Activities(sideResp).HasListed());
        // The page condition holds, only the rows are missing, so the command is shown but
        // disabled. That respOnly shows again means loading a client also went back from tab 2 to
        // the first page.
        QVERIFY(onRows->isVisible() && !onRows->isEnabled() && respOnly->isVisible());

        // The row that deleting the last activity leaves behind is no selected data row.
        FMain->LoadData(Client);
        QAction* onRow = command(QStringLiteral("onRow"), [] {});
        FMain->AddMenuCommand(ICommandHost::TMenu::Activity, onRow, ICommandHost::TState::SelectedRow);
        respGrid()->SelectRow(1);
        QVERIFY(onRow->isEnabled());
        FSession->DeleteActivity(sideResp, 1);
        FSession->DeleteActivity(sideResp, 2);
        respGrid()->SelectRow(1);
        // The grid does report row 1 as selected although no activity is left, so the state cannot
        // rest on SelectedRow() alone.
        QCOMPARE(respGrid()->SelectedRow(), 1);
        QVERIFY(!onRow->isEnabled());
        QVERIFY(!FSession->Activities(sideResp).HasListed());
    }

    // Drop-down buttons: on a page with its own menu, on the toolbar with a host menu that follows
    // the work-around for plain buttons; a host menu opens below its toolbar button.
    void dropDowns()
    {
        QVERIFY(open());
        FMain->move(20, 40); // within the screen, so that the menu can stand where asked
        FMain->show();
        // Visibility and screen positions are checked below, and they mean little before the
        // window is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));
        auto* pageMenu = new QMenu(FMain.get());
        QAction* pageCommand = command(QStringLiteral("pageCommand"), [] {});
        FMain->AddPageCommand(ICommandHost::TPage::Resp, pageCommand, true, ICommandHost::TRole::Plain, pageMenu);
        auto* pageButton = qobject_cast<QToolButton*>(FMain->RespPage()->ToolBar()->widgetForAction(pageCommand));
        QCOMPARE(pageButton->menu(), pageMenu);
        // In this mode a click on the button runs the command and only the arrow opens the menu.
        QCOMPARE(pageButton->popupMode(), QToolButton::MenuButtonPopup);
        QVERIFY(FMain->RespPage()->PopupMenu()->actions().contains(pageCommand));
        // The menu hangs on the button, not on the action. The action also stands in the page's
        // context menu, where a menu of its own would turn it into a submenu.
        QVERIFY(!pageCommand->menu());

        QAction* print = command(QStringLiteral("toolbtnPrint"), [] {});
        QAction* entry = command(QStringLiteral("popPrintComplete"), [] {});
        FMain->AddMenuCommand(ICommandHost::TMenu::ToolBar, print);
        FMain->AddMenuCommand(ICommandHost::TMenu::Print, entry);
        FMain->SetDropDownMenu(print, ICommandHost::TMenu::Print);
        auto* button = qobject_cast<QToolButton*>(FMain->MainToolBar()->widgetForAction(print));
        auto* printMenu = FMain->findChild<QMenu*>(QStringLiteral("PopupMenuPrint"));
        QCOMPARE(button->menu(), printMenu);
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
        // A copy with one flag changed is set back, so the other settings keep their values.
        TCommonSettings settings = FSession->Settings();
        settings.FixItToolBarNoDropDown = true;
        FSession->SetSettings(settings);
        // The same button loses its menu at once, without being made anew or the window being
        // reopened.
        QVERIFY(!button->menu());
        QCOMPARE(button->popupMode(), QToolButton::DelayedPopup);

        QCoreApplication::processEvents(); // the toolbar lays out its new button
        FMain->PopupMenu(ICommandHost::TMenu::Print, print);
        QVERIFY(printMenu->isVisible());
        // The menu's top left corner meets the button's bottom left corner. The point (0, height)
        // is in the button's own coordinates and has to be mapped to the screen.
        QCOMPARE(printMenu->pos(), button->mapToGlobal(QPoint(0, button->height())));
        // An open popup holds mouse and keyboard, so it is closed before the window is taken down.
        printMenu->hide();
    }

    // An error thrown inside a command is shown once through ui::ReportError; the program and
    // its window go on, and the next command runs.
    void errorsStopAtTheCommand()
    {
        QVERIFY(open());
        FMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));
        int ran = 0;
        QAction* failing = command(QStringLiteral("mnuExtrasBackup"), [] {
            throw EFileError(QStringLiteral("Die Datei \"x\" kann nicht gelesen werden"), QStringLiteral("x"));
        });
        QAction* working = command(QStringLiteral("mnuExtrasUpdate"), [&ran] { ++ran; });
        FMain->AddMenuCommand(ICommandHost::TMenu::Extras, failing);
        FMain->AddMenuCommand(ICommandHost::TMenu::Extras, working);

        // Exactly one answer for the one box expected.
        MsgBox::QueueAnswer(MsgBox::Ok);
        failing->trigger();
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        QCOMPARE(MsgBox::ShownBoxes().first().text, QStringLiteral("Die Datei \"x\" kann nicht gelesen werden"));
        QCOMPARE(MsgBox::ShownBoxes().first().icon, MsgBox::Icon::Error);
        // Gives a report that was only queued the chance to show up before the boxes are counted
        // again.
        QCoreApplication::processEvents();
        QCOMPARE(MsgBox::ShownBoxes().size(), 1); // no second box from the event loop's net
        QVERIFY(FMain->isVisible());
        working->trigger();
        QCOMPARE(ran, 1);

        // The one place errors go can be replaced (the error report); it gets the type too.
        QList<ui::TReportedError> reported;
        ui::SetErrorHandler([&reported](QWidget*, const ui::TReportedError& e) { reported << e; });
        failing->trigger();
        // An exception from the standard library, not one of the program's own types, must take
        // the same way.
        QAction* plain = command(QStringLiteral("plain"), [] { throw std::runtime_error("kaputt"); });
        FMain->AddMenuCommand(ICommandHost::TMenu::Extras, plain);
        plain->trigger();
        // Still the one box from before: with a handler set, errors go to it and no box opens, so
        // no answer is queued for these two.
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        QCOMPARE(reported.size(), 2);
        QCOMPARE(reported[0].ClassName, QStringLiteral("EFileError"));
        QVERIFY(reported[0].Error);
        QCOMPARE(reported[1].Message, QStringLiteral("kaputt"));
        QCOMPARE(reported[1].ClassName, QStringLiteral("std::runtime_error"));
    }

    // A damaged activity file fails the edit command where it starts, not in the event loop.
    void failingEditorIsReported()
    {
        QVERIFY(open());
        // Makes the window's side answer the session's edit requests; without it EditActivity()
        // below would open no editor.
        InstallActivityCommands(*FMain, *FSession);
        {
            // The inner block ends the file object, so the change is complete before the editor
            // reads the file.
            TConfigFile file(FFolder->FilePath(Client + QStringLiteral("/PROCS/va2.ini")), TestStore::Mode(false));
            // A word where the editor's loading has to convert a value, which ends in
            // EConvertError.
            file.WriteString(QStringLiteral("VERSION3"), QStringLiteral("risk_sev_a"), QStringLiteral("viel"));
        }
        QList<ui::TReportedError> reported;
        ui::SetErrorHandler([&reported](QWidget*, const ui::TReportedError& e) { reported << e; });
        FSession->EditActivity(sideResp, 2);
        // Counted right after the call, with no events run in between: the error was reported
        // before EditActivity() came back.
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported[0].ClassName, QStringLiteral("EConvertError"));
        // No half-built editor may stay behind as a child of the window.
        QVERIFY(FMain->findChildren<TfrmRespProcEdit*>().isEmpty());
    }

    // The session's call opens the revision editor of that activity.
    void editRequestOpensTheEditor()
    {
        QVERIFY(open());
        InstallActivityCommands(*FMain, *FSession);
        int opened = 0;
        // Set up beforehand, because EditActivity() does not return while the modal editor is
        // open. The timer fires in the editor's own event loop, notes its number and closes it,
        // which lets the call return.
        QTimer::singleShot(0, [&opened] {
            if (auto* editor = qobject_cast<TfrmRespProcEdit*>(QApplication::activeModalWidget())) {
                opened = editor->ProcId();
                editor->reject();
            }
        });
        FSession->EditActivity(sideResp, 2);
        // 0 would mean that no revision editor was the active modal window.
        QCOMPARE(opened, 2);
        // The processor's request is not for this side.
        FSession->EditActivity(sideProcessor, 2);
        // Keeps events running while it waits, as a closed editor may be deleted only later.
        QTRY_VERIFY(FMain->findChildren<TfrmRespProcEdit*>().isEmpty());
    }

    // A reload (after a restore, another data folder) shows the first client of the folder.
    void reloadSelectsTheFirstClient()
    {
        FFolder.reset(); // its end clears the setting of the data folder
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("mainwindow"));
        QVERIFY(open());
        // Moves away from the first client, so that the reload has something to undo.
        FMain->LoadData(QStringLiteral("Verein e.V."));
        QCOMPARE(FSession->Client()->Name(), QStringLiteral("Verein e.V."));
        FSession->RequestReload();
        // Window and session are asked separately, since both must have moved to the same client.
        QCOMPARE(FMain->CurrentClient(), Client);
        QCOMPARE(FSession->Client()->Name(), Client);
    }

    // A reload builds the views anew from the files.
    void reloadRebuildsTheViews()
    {
        QVERIFY(open());
        {
            // Written straight to the index file, past the session, as another program would do
            // it.
            TConfigFile index(FFolder->FilePath(Client + QStringLiteral("/PROCS/vaindex.ini")), TestStore::Mode(false));
            index.WriteString(QStringLiteral("1"), QStringLiteral("process"), QStringLiteral("Von außen"));
        }
        // The grid still shows the old name, so the change seen below is the work of the reload
        // and not of the write.
        QCOMPARE(respGrid()->Cell(1, 1), QStringLiteral("Lohnabrechnung "));
        FSession->RequestReload();
        QCOMPARE(respGrid()->Cell(1, 1), QStringLiteral("Von außen "));
        QCOMPARE(FSession->Client()->Name(), Client);
    }
};

// Builds a main() with the application object the widgets need. The class with Q_OBJECT stands in
// a source file, so its moc output has to be included after it.
QTEST_MAIN(TestCommandHost)
#include "test_commandhost.moc"
