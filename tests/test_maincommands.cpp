/*
 * Drives the main window through its named commands and checks the menus, buttons, dialogs, print
 * requests and files that result. open() builds a session and a window over a fresh data folder,
 * installs the command groups and initializes the window; the tests then find commands by object
 * name and trigger them. Print commands normally end in a recorder that fills FRequests, while
 * tests of real dialogs call onModal() just before the trigger, because the trigger blocks until
 * the dialog closes. init() and cleanup() surround every test function and data row, so the
 * window, session and folder are never carried from one to the next.
 */
#include "backup/BackupFiles.h"
#include "backup/UnBackup.h"
#include "backup/UnBackupCommands.h"
#include "clients/UnClientCommands.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "platform/VersionInfo.h"
#include "reports/PrintCommands.h"
#include "reports/UnPrint.h"
#include "reports/UnReportCommands.h"
#include "session/CommonSettings.h"
#include "session/Session.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnMain.h"
#include "shell/UnSettings.h"
#include "shell/UnSettingsCommands.h"
#include "storage/AtomicFile.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/TestStore.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"
#include "ui/RadioGroup.h"
#include "update/UnInfo.h"
#include "update/UnUpdate.h"
#include "update/UnUpdateCommands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

// The data tables carry these enums through addColumn() and QFETCH, which need them known to Qt's
// meta type system. The macro has to stand at global scope, so it cannot move into the unnamed
// namespace below.
Q_DECLARE_METATYPE(TPrintMode)
Q_DECLARE_METATYPE(TPrintExec)
Q_DECLARE_METATYPE(TSheduleType)

namespace {

// The tests expect Muster to be the client shown right after open(), with selectable activities.
// Verein has no activities and serves as the client that is not shown first.
const QString Muster = QStringLiteral("Muster GmbH");
const QString Verein = QStringLiteral("Verein e.V.");

// The values are the tab indexes handed to setCurrentIndex(), so they must follow the order of the
// window's pages. The data tables cast them to int because their column is declared as int.
enum TShownPage { pgResp = 0, pgPC = 1, pgCore = 2 };

QStringList names(const QList<QAction*>& actions)
{
    // Keeps the order of the actions and includes hidden ones and separators, so a comparison with
    // a list checks position and completeness as well as presence.
    QStringList result;
    for (const QAction* action : actions)
        result << action->objectName();
    return result;
}

QStringList visibleNames(const QList<QAction*>& actions)
{
    // Separators count here too: they are actions with a visible flag of their own, and the
    // expected lists name them.
    QStringList result;
    for (const QAction* action : actions) {
        if (action->isVisible())
            result << action->objectName();
    }
    return result;
}

QStringList enabledNames(const QList<QAction*>& actions)
{
    // Hidden entries are left out even if they are enabled, and separators are skipped because
    // their enabled flag means nothing to the user.
    QStringList result;
    for (const QAction* action : actions) {
        if (action->isVisible() && !action->isSeparator() && action->isEnabled())
            result << action->objectName();
    }
    return result;
}

// Runs `fn` on the modal dialog of type T once it shows; whatever else shows is closed, so that
// a wrong dialog fails the test instead of blocking it.
template <class T>
void onModal(bool* found, std::function<void(T*)> fn)
{
    // The zero timer fires in the next event loop that runs, which is meant to be the one the
    // dialog starts inside trigger(). Call this directly before the trigger: an event loop run in
    // between would use up the timer while no dialog is open. `found` is kept as a pointer, so the
    // flag must outlive the timer.
    QTimer::singleShot(0, [found, fn] {
        QWidget* modal = QApplication::activeModalWidget();
        // With no modal widget at all the cast gives null and neither branch runs, so *found stays
        // false and the caller's QVERIFY(found) fails.
        if (auto* dialog = qobject_cast<T*>(modal)) {
            *found = true;
            fn(dialog);
            // One that stays open against the test's intent must not block it.
            if (dialog->isVisible())
                dialog->reject();
        } else if (modal) {
            // Closing the unexpected dialog lets trigger() return; *found is left false, which is
            // how the test learns of it.
            modal->close();
        }
    });
}

} // namespace

// The main window's commands of the report, settings, backup, update and info dialogs: where
// they stand, when they are enabled and shown, and what each opens.
class TestMainCommands : public QObject
{
    Q_OBJECT

private:
    // The order of these three members matters: members are destroyed in reverse, so the window
    // goes before the session it was built on, and the session before the folder.
    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<TSession> FSession;
    std::unique_ptr<TfrmMain> FMain;
    // Filled by the recorder that open() installs, in the order of the triggers. init() empties it
    // for each test, and toolBarPrint() empties it between two commands.
    QList<TPrintRequest> FRequests;

    // The window with every command of these dialogs; print requests are recorded instead of
    // shown unless `realPrint`.
    TfrmMain* open(bool realPrint = false)
    {
        // Each test calls this once. cleanup() has destroyed the earlier window by then, so
        // replacing the session cannot leave a window that refers to the old one.
        FSession = std::make_unique<TSession>();
        FMain = std::make_unique<TfrmMain>(*FSession);
        FMain->OnClientDialog = [](ShellRules::TStartupDialog) {};
        InstallClientCommands(*FMain, *FSession);
        if (realPrint)
            InstallReportCommands(*FMain, *FSession);
        else
            InstallReportCommands(*FMain, *FSession,
                                  [this](QWidget*, const TPrintRequest& request) { FRequests << request; });
        // All command groups are installed before Initialize(), so the window's first update
        // already finds their actions.
        InstallSettingsCommands(*FMain, *FSession);
        InstallBackupCommands(*FMain, *FSession);
        InstallUpdateCommands(*FMain, *FSession);
        // Null tells the caller that initialization failed, so QVERIFY(open()) ends the test
        // there. The window itself stays in FMain until cleanup().
        return FMain->Initialize() ? FMain.get() : nullptr;
    }

    QAction* action(const QString& name) const
    {
        // Searches the whole child tree by object name and type, so a menu or button with the same
        // name does not match. An unknown name aborts the run through qFatal(), since QVERIFY
        // cannot be used in a method that returns a value.
        auto* found = FMain->findChild<QAction*>(name);
        if (!found)
            qFatal("no command %s", qPrintable(name));
        return found;
    }

    QMenu* printMenu() const { return FMain->findChild<QMenu*>(QStringLiteral("PopupMenuPrint")); }

    QToolButton* toolButton(const QString& name) const
    {
        // widgetForAction() gives the button the toolbar shows for the action. The result is null
        // if the action is not on the main toolbar or its widget is no QToolButton.
        return qobject_cast<QToolButton*>(FMain->MainToolBar()->widgetForAction(action(name)));
    }

    // Shows page `page` with row `row` of its grid selected (0: none).
    void showPage(int page, int row)
    {
        // The page is switched before the row is chosen, so the selection happens on the page that
        // shows. On pgCore the method stops here and `row` has no effect.
        FMain->PageControl()->setCurrentIndex(page);
        if (page == pgCore)
            return;
        TActivityGrid* grid = (page == pgResp ? FMain->RespPage() : FMain->ProcessorPage())->Grid();
        if (row > 0) {
            grid->SelectRow(row);
        } else {
            // Rows count from 1, so 0 can stand for no row. The view's own selection is dropped
            // first, then the grid is told 0.
            grid->clearSelection();
            grid->SelectRow(0);
        }
    }

    void setToolBarWorkArounds(bool noDropDown, bool noPopup)
    {
        // Changes a copy of the current settings and hands it back whole, so the other settings
        // keep their values. Going through SetSettings() lets the open window react as it does
        // after the settings dialog.
        TCommonSettings settings = FSession->Settings();
        settings.FixItToolBarNoDropDown = noDropDown;
        settings.FixItToolBarNoPopup = noPopup;
        FSession->SetSettings(settings);
    }

    void openPrintMenu()
    {
        // popup() returns at once, unlike exec(), so the test can look at the open menu. Callers
        // hide it again when they are done.
        printMenu()->popup(QPoint(0, 0));
        // A failing QVERIFY returns from this helper only; the calling test is marked as failed
        // but goes on to its next line.
        QVERIFY(printMenu()->isVisible());
    }

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        // In test mode the message boxes take the answers queued by a test and record what they
        // would have shown, so no box waits for a user.
        MsgBox::SetTestMode(true);
        // Closing the main window is what the update command does; the test goes on.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init()
    {
        // Drops answers and recorded boxes left by an earlier test that stopped halfway, so they
        // cannot answer a box of this one.
        MsgBox::ResetTestState();
        FRequests.clear();
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("mainwindow"));
    }
    void cleanup()
    {
        // Takes down the window, then the session, then the folder, so nothing is destroyed while
        // something built on it is still there.
        FMain.reset();
        FSession.reset();
        FFolder.reset();
        Clock::SetFixed(QDateTime());
        // An answer still in the queue means that an expected message box never appeared, so the
        // test fails even if its own checks passed.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
    }

    // The commands take their places in the program's menus and on its toolbar.
    void places()
    {
        QVERIFY(open());
        // The lists are compared whole and in order, so an added, missing or moved command fails
        // the test.
        QCOMPARE(names(FMain->findChild<QMenu*>(QStringLiteral("mnuFile"))->actions()),
                 (QStringList{"mnuFileSend", "mnuFilePrint", "mnuFileExit"}));
        QCOMPARE(names(FMain->findChild<QMenu*>(QStringLiteral("mnuExtras"))->actions()),
                 (QStringList{"mnuExtrasSettings", "mnuExtrasBackup", "mnuExtrasSecurity", "mnuExtrasUpdate"}));
        QCOMPARE(names(FMain->findChild<QMenu*>(QStringLiteral("mnuHelp"))->actions()),
                 (QStringList{"mnuHelpHelp", "mnuHelpInfo"}));
        QCOMPARE(names(FMain->MainToolBar()->actions()),
                 (QStringList{"toolbtnNewClient", "toolbtnSend", "toolbtnPrint", "toolbtnSettings", "toolbtnBackup",
                              "toolbtnSecurity", "toolbtnUpdate", "toolbtnHelp", "toolbtnInfo"}));
        QCOMPARE(names(printMenu()->actions()),
                 (QStringList{"popPrintComplete", "popPrintSep1", "popPrintGeneralForm", "popPrintShedules",
                              "popPrintToms", "popPrintSep2", "popPrintOverview", "popPrintEvaluation",
                              "popPrintProfiling", "popPrintScoring", "popPrintRisks", "popPrintSoftware",
                              "popPrintSep3", "popPrintDepart", "popPrintSubcontractors", "popPrintSep4",
                              "popPrintShedule"}));
        QStringList captions;
        // Separators have an empty text, which gives the "" entries below. The last caption ends
        // in a space because the number of the selected activity is appended to it when the menu
        // opens.
        for (const QAction* a : printMenu()->actions())
            captions << a->text();
        QCOMPARE(captions,
                 (QStringList{"Verarbeitungsverzeichnis", "", "Vorblatt", "Verarbeitungstätigkeiten", "TOM Anlagen", "",
                              "Verzeichnisübersicht", "Evaluierungsverzeichnis", "Profilingverzeichnis",
                              "Scoringverzeichnis", "Risikoverzeichnis", "Softwareverzeichnis", "",
                              "Abteilungsverzeichnis", "Subunternehmer", "", "Verarbeitungstätigkeit "}));
        QCOMPARE(action(QStringLiteral("mnuFileSend"))->text(), QStringLiteral("Senden"));
        QCOMPARE(action(QStringLiteral("mnuFileSend"))->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
        QCOMPARE(action(QStringLiteral("mnuFilePrint"))->text(), QStringLiteral("Drucken"));
        QCOMPARE(action(QStringLiteral("mnuFilePrint"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        QCOMPARE(action(QStringLiteral("mnuExtrasSecurity"))->text(), QStringLiteral("Sicherheit"));
        QCOMPARE(action(QStringLiteral("toolbtnBackup"))->text(), QStringLiteral("Datensicherung"));

        // Each activity page has its "Drucken" with the drop-down of two entries; the grid's
        // pop-up menu has the plain command.
        for (const QString& side : {QStringLiteral("Resp"), QStringLiteral("PC")}) {
            // `side` is also the middle part of the object names: "toolbtn" + "Resp" + "Print"
            // gives toolbtnRespPrint, and "pop" + "PC" + "PrintOverview" gives popPCPrintOverview.
            TActivityPage* page = side == QLatin1String("Resp") ? FMain->RespPage() : FMain->ProcessorPage();
            QAction* print = action(QStringLiteral("toolbtn") + side + QStringLiteral("Print"));
            QVERIFY(page->PopupMenu()->actions().contains(print));
            // The action itself must carry no menu, or it would show as a submenu in the grid's
            // pop-up. The drop-down is attached to the toolbar button alone.
            QVERIFY(!print->menu());
            auto* button = qobject_cast<QToolButton*>(page->ToolBar()->widgetForAction(print));
            QVERIFY(button);
            // In this mode a click on the button's face triggers the command, and only the arrow
            // beside it opens the menu.
            QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
            QVERIFY(button->menu());
            QCOMPARE(names(button->menu()->actions()),
                     (QStringList{"pop" + side + "PrintOverview", "pop" + side + "PrintShedule"}));
        }
    }

    // Every entry opens the report dialog for its kind, print or send, the side of the page that
    // shows and its selected activity.
    void printEntries_data()
    {
        // The first three columns say what to do, the other four what the recorded request must
        // hold. `selected` is the selected row as text, so row 2 expects "2".
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("row");
        QTest::addColumn<TPrintMode>("mode");
        QTest::addColumn<TPrintExec>("exec");
        QTest::addColumn<TSheduleType>("side");
        QTest::addColumn<QString>("selected");

        QTest::newRow("Datei Senden") << "mnuFileSend" << int(pgResp) << 2 << prComplete << pexSend << shtResp << "2";
        QTest::newRow("Toolbar Senden AV") << "toolbtnSend" << int(pgPC) << 1 << prComplete << pexSend << shtPC << "1";
        QTest::newRow("Datei Drucken") << "mnuFilePrint" << int(pgResp) << 1 << prComplete << pexPrint << shtResp
                                       << "1";
        QTest::newRow("Toolbar Drucken AV")
            << "toolbtnPrint" << int(pgPC) << 1 << prComplete << pexPrint << shtPC << "1";
        QTest::newRow("Verarbeitungsverzeichnis")
            << "popPrintComplete" << int(pgResp) << 2 << prComplete << pexPrint << shtResp << "2";
        QTest::newRow("Vorblatt") << "popPrintGeneralForm" << int(pgPC) << 1 << prGeneralForm << pexPrint << shtPC
                                  << "1";
        QTest::newRow("Verarbeitungstätigkeiten")
            << "popPrintShedules" << int(pgResp) << 1 << prShedules << pexPrint << shtResp << "1";
        // The page of the common data has neither a side nor a selected activity, hence shtNone
        // and an empty string.
        QTest::newRow("TOM Anlagen") << "popPrintToms" << int(pgCore) << 0 << prTOMs << pexPrint << shtNone << "";
        QTest::newRow("Verzeichnisübersicht")
            << "popPrintOverview" << int(pgResp) << 2 << prOverview << pexPrint << shtResp << "2";
        QTest::newRow("Evaluierungsverzeichnis")
            << "popPrintEvaluation" << int(pgPC) << 1 << prEvaluation << pexPrint << shtPC << "1";
        QTest::newRow("Profilingverzeichnis")
            << "popPrintProfiling" << int(pgResp) << 1 << prProfiling << pexPrint << shtResp << "1";
        QTest::newRow("Scoringverzeichnis")
            << "popPrintScoring" << int(pgResp) << 1 << prScoring << pexPrint << shtResp << "1";
        QTest::newRow("Risikoverzeichnis")
            << "popPrintRisks" << int(pgResp) << 1 << prRisks << pexPrint << shtResp << "1";
        QTest::newRow("Softwareverzeichnis")
            << "popPrintSoftware" << int(pgPC) << 1 << prSoftware << pexPrint << shtPC << "1";
        QTest::newRow("Abteilungsverzeichnis")
            << "popPrintDepart" << int(pgCore) << 0 << prDepart << pexPrint << shtNone << "";
        QTest::newRow("Subunternehmer") << "popPrintSubcontractors" << int(pgResp) << 2 << prSubcontractors << pexPrint
                                        << shtResp << "2";
        QTest::newRow("Verarbeitungstätigkeit n")
            << "popPrintShedule" << int(pgResp) << 2 << prShedule << pexPrint << shtResp << "2";
        // The page's own button prints the single selected activity (prShedule), whereas the main
        // toolbar's button prints the whole register (prComplete).
        QTest::newRow("Seite Drucken") << "toolbtnRespPrint" << int(pgResp) << 2 << prShedule << pexPrint << shtResp
                                       << "2";
        QTest::newRow("Seite Drucken AV")
            << "toolbtnPCPrint" << int(pgPC) << 1 << prShedule << pexPrint << shtPC << "1";
        QTest::newRow("Seite Verzeichnisübersicht")
            << "popRespPrintOverview" << int(pgResp) << 1 << prOverview << pexPrint << shtResp << "1";
        QTest::newRow("Seite Verarbeitungstätigkeit")
            << "popRespPrintShedule" << int(pgResp) << 2 << prShedule << pexPrint << shtResp << "2";
        QTest::newRow("Seite AV Verarbeitungstätigkeit")
            << "popPCPrintShedule" << int(pgPC) << 1 << prShedule << pexPrint << shtPC << "1";
    }
    void printEntries()
    {
        QFETCH(QString, command);
        QFETCH(int, page);
        QFETCH(int, row);
        QFETCH(TPrintMode, mode);
        QFETCH(TPrintExec, exec);
        QFETCH(TSheduleType, side);
        QFETCH(QString, selected);
        QVERIFY(open());
        showPage(page, row);

        // trigger() does nothing on a disabled action, so the count of one below also proves that
        // the command was enabled on this page.
        action(command)->trigger();
        QCOMPARE(FRequests.size(), 1);
        const TPrintRequest& request = FRequests.first();
        QCOMPARE(request.Mode, mode);
        QCOMPARE(request.Exec, exec);
        QCOMPARE(request.Side, side);
        QCOMPARE(request.SelectedActivity, selected);
        // The caption's index follows from the side: shtResp gives 0, shtPC gives 1, and shtNone
        // falls through to 2, "Gemeinsame Daten".
        QCOMPARE(request.PageCaption, QStringList({"Verantwortlicher", "Auftragsverarbeitung", "Gemeinsame Daten"})
                                          .value(side == shtResp ? 0
                                                 : side == shtPC ? 1
                                                                 : 2));
        QCOMPARE(request.Client, FSession->CurrentClient());
        QCOMPARE(request.ClientName, Muster);
        QCOMPARE(request.Settings.EncryptFiles, FSession->Settings().EncryptFiles);
        // The footer names the program's own file version.
        QCOMPARE(request.Version, VersionInfo::FileVersion());
        // The recorder never calls OpenURL; the check is just that the request comes with it set.
        QVERIFY(request.OpenURL);
        // Sending signs with the page's "Name und Anschrift".
        if (exec == pexSend) {
            // The two sides expect different texts: the responsible party's page gives an address
            // block of several lines, the processor's page a single line. No row sends from the
            // third page, where sending is disabled.
            QCOMPARE(request.SenderBlock, side == shtResp
                                              ? QStringLiteral("Muster GmbH\nHauptstraße 1\n12345 Musterstadt")
                                              : QStringLiteral("Muster GmbH als Auftragsverarbeiter"));
        }
    }

    // The toolbar's "Drucken" and "Datei" > "Drucken" by the two work-arounds and the page.
    void toolBarPrint_data()
    {
        // In these rows a drop-down button opens the menu only on "Gemeinsame Daten", while a
        // plain button opens it on both pages tested. With noPopup set the menu never opens: an
        // activity page prints prComplete and the common data page prints prCoreData. The mode in
        // rows with `popup` true is a filler.
        QTest::addColumn<bool>("noDropDown");
        QTest::addColumn<bool>("noPopup");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("popup");
        QTest::addColumn<TPrintMode>("mode");

        QTest::newRow("drop-down, Verantwortlicher") << false << false << int(pgResp) << false << prComplete;
        QTest::newRow("drop-down, Auftragsverarbeitung") << false << true << int(pgPC) << false << prComplete;
        QTest::newRow("drop-down, Gemeinsame Daten") << false << false << int(pgCore) << true << prComplete;
        QTest::newRow("drop-down, no pop-up, Gemeinsame Daten") << false << true << int(pgCore) << false << prCoreData;
        QTest::newRow("plain, Verantwortlicher") << true << false << int(pgResp) << true << prComplete;
        QTest::newRow("plain, Gemeinsame Daten") << true << false << int(pgCore) << true << prComplete;
        QTest::newRow("plain, no pop-up, Verantwortlicher") << true << true << int(pgResp) << false << prComplete;
        QTest::newRow("plain, no pop-up, Gemeinsame Daten") << true << true << int(pgCore) << false << prCoreData;
    }
    void toolBarPrint()
    {
        QFETCH(bool, noDropDown);
        QFETCH(bool, noPopup);
        QFETCH(int, page);
        QFETCH(bool, popup);
        QFETCH(TPrintMode, mode);

        const TSheduleType side = page == pgResp ? shtResp : page == pgPC ? shtPC : shtNone;
        // The rule is first checked by itself, without a window. If this part passes and the rest
        // fails, the fault lies in how the window applies the rule.
        const PrintCommands::TToolBarPrint rule = PrintCommands::ToolBarPrint(noDropDown, noPopup, side);
        QCOMPARE(rule.ShowPopup, popup);
        // Where the menu opens, the user's choice in it decides the mode, so rule.Mode is not
        // compared.
        if (!popup)
            QCOMPARE(rule.Mode, mode);

        QVERIFY(open());
        FMain->move(20, 40); // within the screen, so that the menu can stand where asked
        FMain->show();
        // The button needs its final place on the screen before the menu's position can be
        // compared with it, so the test waits until the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));
        // Set while the window is already showing, so the commands must use the current settings
        // and not those read at start.
        setToolBarWorkArounds(noDropDown, noPopup);
        showPage(page, 1);
        // Both commands follow the same rule, and the menu opens at the toolbar's button even when
        // the command came from the "Datei" menu.
        for (const QString& command : {QStringLiteral("toolbtnPrint"), QStringLiteral("mnuFilePrint")}) {
            FRequests.clear();
            action(command)->trigger();
            QCOMPARE(printMenu()->isVisible(), popup);
            if (popup) {
                QVERIFY(FRequests.isEmpty());
                // Below the toolbar's button.
                const QToolButton* button = toolButton(QStringLiteral("toolbtnPrint"));
                // The expected point is the button's lower left corner in screen coordinates: x =
                // 0 and y = its height, mapped from the button.
                QCOMPARE(printMenu()->pos(), button->mapToGlobal(QPoint(0, button->height())));
                // Hidden again so that the next command starts with a closed menu and its
                // visibility check is not met by this one.
                printMenu()->hide();
            } else {
                QCOMPARE(FRequests.size(), 1);
                QCOMPARE(FRequests.first().Mode, mode);
                QCOMPARE(FRequests.first().Exec, pexPrint);
            }
        }
    }

    // The entries of the print pop-up shown and enabled when it opens, by page, activities and
    // selection.
    void printMenuRules_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("enabled");

        const QStringList all{"popPrintComplete",  "popPrintSep1",    "popPrintGeneralForm",    "popPrintShedules",
                              "popPrintToms",      "popPrintSep2",    "popPrintOverview",       "popPrintEvaluation",
                              "popPrintProfiling", "popPrintScoring", "popPrintRisks",          "popPrintSoftware",
                              "popPrintSep3",      "popPrintDepart",  "popPrintSubcontractors", "popPrintSep4",
                              "popPrintShedule"};
        // Despite its name this is the list for the processor's page: all entries but the three on
        // profiling, scoring and risks.
        QStringList noResp = all;
        for (const char* name : {"popPrintProfiling", "popPrintScoring", "popPrintRisks"})
            noResp.removeOne(QLatin1String(name));
        // On the common data page the separators popPrintSep2 and popPrintSep3 remain visible next
        // to each other, as no entry between them is shown there.
        const QStringList common{"popPrintToms", "popPrintSep2", "popPrintSep3", "popPrintDepart",
                                 "popPrintSubcontractors"};
        const QStringList allEnabled{"popPrintComplete",  "popPrintGeneralForm", "popPrintShedules",
                                     "popPrintToms",      "popPrintOverview",    "popPrintEvaluation",
                                     "popPrintProfiling", "popPrintScoring",     "popPrintRisks",
                                     "popPrintSoftware",  "popPrintDepart",      "popPrintSubcontractors",
                                     "popPrintShedule"};
        // Without a selected row just the entry for the single activity is disabled; the lists
        // still have activities to work on.
        QStringList withoutSelection = allEnabled;
        withoutSelection.removeOne(QStringLiteral("popPrintShedule"));
        // Without activities seven of the thirteen entries are disabled: overview, evaluation,
        // profiling, scoring, risks, software and the single activity. The six left here stay
        // enabled.
        const QStringList withoutRows{"popPrintComplete", "popPrintGeneralForm", "popPrintShedules",
                                      "popPrintToms",     "popPrintDepart",      "popPrintSubcontractors"};
        // enabledNames() skips hidden entries, so the three that the processor's page hides have
        // to leave this list as well.
        QStringList pcEnabled = allEnabled;
        for (const char* name : {"popPrintProfiling", "popPrintScoring", "popPrintRisks"})
            pcEnabled.removeOne(QLatin1String(name));

        QTest::newRow("Verantwortlicher, Zeile gewählt") << Muster << int(pgResp) << 2 << all << allEnabled;
        QTest::newRow("Verantwortlicher, keine Zeile") << Muster << int(pgResp) << 0 << all << withoutSelection;
        QTest::newRow("Auftragsverarbeitung, Zeile gewählt") << Muster << int(pgPC) << 1 << noResp << pcEnabled;
        QTest::newRow("Gemeinsame Daten") << Muster << int(pgCore) << 0 << common
                                          << QStringList{"popPrintToms", "popPrintDepart", "popPrintSubcontractors"};
        QTest::newRow("Verantwortlicher ohne Tätigkeiten") << Verein << int(pgResp) << 0 << all << withoutRows;
        // The same list of enabled entries serves both sides here, since the three entries hidden
        // on the processor's page are not in it.
        QTest::newRow("Auftragsverarbeitung ohne Tätigkeiten") << Verein << int(pgPC) << 0 << noResp << withoutRows;
    }
    void printMenuRules()
    {
        QFETCH(QString, client);
        QFETCH(int, page);
        QFETCH(int, row);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, enabled);
        QVERIFY(open());
        // open() already shows Muster, so only another client is loaded. This comes before
        // showPage(), so that the row is chosen in the grid of the right client.
        if (client != Muster)
            FMain->LoadData(client);
        showPage(page, row);

        // The menu is opened first because its entries are checked in the state they have while it
        // is open.
        openPrintMenu();
        QCOMPARE(visibleNames(printMenu()->actions()), shown);
        QCOMPARE(enabledNames(printMenu()->actions()), enabled);
        // The last entry names the selected activity.
        QCOMPARE(action(QStringLiteral("popPrintShedule"))->text(),
                 row > 0 && page != pgCore ? QStringLiteral("Verarbeitungstätigkeit ") + QString::number(row)
                                           : QStringLiteral("Verarbeitungstätigkeit "));
        printMenu()->hide();
    }

    // "Senden" needs an activity page, "Drucken" a client; the page's "Drucken" a selected row,
    // and its drop-down on the responsible party's page activities.
    void commandStates()
    {
        QVERIFY(open());
        QAction* fileSend = action(QStringLiteral("mnuFileSend"));
        QAction* toolSend = action(QStringLiteral("toolbtnSend"));
        QAction* filePrint = action(QStringLiteral("mnuFilePrint"));
        QAction* toolPrint = action(QStringLiteral("toolbtnPrint"));
        for (int page : {pgResp, pgPC}) {
            showPage(page, 1);
            QVERIFY(fileSend->isEnabled() && toolSend->isEnabled() && filePrint->isEnabled() && toolPrint->isEnabled());
        }
        // Printing remains possible here because the common data has reports of its own, while
        // sending needs one of the two activity pages.
        showPage(pgCore, 0);
        QVERIFY(!fileSend->isEnabled() && !toolSend->isEnabled());
        QVERIFY(filePrint->isEnabled() && toolPrint->isEnabled());
        // "Senden" does not depend on a selected row, but the page's own "Drucken" does; the same
        // page with row 1 enables it again.
        showPage(pgResp, 0);
        QVERIFY(toolSend->isEnabled());
        QVERIFY(!action(QStringLiteral("toolbtnRespPrint"))->isEnabled());
        showPage(pgResp, 1);
        QVERIFY(action(QStringLiteral("toolbtnRespPrint"))->isEnabled());

        // The drop-down of a page without activities.
        FMain->LoadData(Verein);
        for (const QString& side : {QStringLiteral("Resp"), QStringLiteral("PC")}) {
            auto* menu = FMain->findChild<QMenu*>(QStringLiteral("PopupMenu") + side + QStringLiteral("Print"));
            menu->popup(QPoint(0, 0));
            // Verein has no activities on either side, yet the two sides differ: the responsible
            // party's entries are disabled, the processor's stay enabled.
            const bool enabled = side == QLatin1String("PC");
            QCOMPARE(action(QStringLiteral("pop") + side + QStringLiteral("PrintOverview"))->isEnabled(), enabled);
            QCOMPARE(action(QStringLiteral("pop") + side + QStringLiteral("PrintShedule"))->isEnabled(), enabled);
            menu->hide();
        }
        FMain->LoadData(Muster);
        auto* respMenu = FMain->findChild<QMenu*>(QStringLiteral("PopupMenuRespPrint"));
        showPage(pgResp, 2);
        // Opened anew after the row was chosen, as the menu has to show the state and the number
        // of the current selection.
        respMenu->popup(QPoint(0, 0));
        QVERIFY(action(QStringLiteral("popRespPrintOverview"))->isEnabled());
        QCOMPARE(action(QStringLiteral("popRespPrintShedule"))->text(), QStringLiteral("Verarbeitungstätigkeit 2"));
        respMenu->hide();

        // Without any client nothing can be printed or sent.
        QDir(FFolder->Path()).removeRecursively();
        // The folder is created again empty, so the window finds a data folder without clients and
        // not a missing one. LoadData() then gets no name, as there is no client to ask for.
        QDir().mkpath(FFolder->Path());
        FMain->LoadData(QString());
        QVERIFY(!fileSend->isEnabled() && !toolSend->isEnabled() && !filePrint->isEnabled() && !toolPrint->isEnabled());
        // Checks the button widget too, since it has an enabled state of its own besides the
        // action's.
        QVERIFY(!FMain->MainToolBar()->widgetForAction(toolPrint)->isEnabled());
    }

    // The toolbar's "Drucken" is a drop-down button unless the settings ask for plain buttons.
    void printButtonStyle()
    {
        QVERIFY(open());
        // The same pointer is used after each change of settings, so the toolbar must restyle this
        // button in place. Replacing it by a new one would leave `print` dangling.
        QToolButton* print = toolButton(QStringLiteral("toolbtnPrint"));
        QCOMPARE(print->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(print->menu(), printMenu());
        setToolBarWorkArounds(true, false);
        QVERIFY(!print->menu());
        // DelayedPopup is QToolButton's default mode, so the button is back to a plain one.
        QCOMPARE(print->popupMode(), QToolButton::DelayedPopup);
        // Also turns noPopup on, which shows that this setting has no influence on the style of
        // the button.
        setToolBarWorkArounds(false, true);
        QCOMPARE(print->menu(), printMenu());
        QCOMPARE(print->popupMode(), QToolButton::MenuButtonPopup);
    }

    // Without the seam the entries open the report dialog itself, modally.
    void realReportDialog()
    {
        QVERIFY(open(true));
        FMain->show();
        showPage(pgPC, 1);
        bool found = false;
        // Starts with a mode other than the expected prDepart, so the comparison below can only
        // succeed if the dialog was read.
        TPrintMode mode = prComplete;
        TPrintExec exec = pexPrint;
        QString caption;
        // The values are copied out while the dialog is open and compared after trigger() has
        // returned. Capturing the locals by reference works because trigger() does not return
        // before the dialog is closed.
        onModal<TfrmPrint>(&found, [&](TfrmPrint* dialog) {
            mode = dialog->Mode();
            exec = dialog->Exec();
            caption = dialog->windowTitle();
            dialog->reject();
        });
        action(QStringLiteral("popPrintDepart"))->trigger();
        QVERIFY(found);
        QCOMPARE(mode, prDepart);
        QCOMPARE(exec, pexPrint);
        // The caption names the page that shows, even for the department list, which is printed
        // without a side on the common data page.
        QCOMPARE(caption, QStringLiteral("Drucken - Auftragsverarbeitung"));

        found = false;
        // onModal() serves one dialog only, so the second one needs a new call and `found` set
        // back to false.
        onModal<TfrmPrint>(&found, [&](TfrmPrint* dialog) {
            mode = dialog->Mode();
            exec = dialog->Exec();
            caption = dialog->windowTitle();
            dialog->reject();
        });
        action(QStringLiteral("toolbtnSend"))->trigger();
        QVERIFY(found);
        QCOMPARE(mode, prComplete);
        QCOMPARE(exec, pexSend);
        QCOMPARE(caption, QStringLiteral("Senden - Auftragsverarbeitung"));
    }

    // OK in the settings gives the session the new settings, which restyle the toolbar; cancel
    // changes nothing. "Sicherheit" opens on its page.
    void settings()
    {
        QVERIFY(open());
        QSignalSpy changed(FSession.get(), &TSession::settingsChanged);
        QSignalSpy reload(FSession.get(), &TSession::reloadRequested);
        bool found = false;
        int page = -1;
        onModal<TfrmSettings>(&found, [&](TfrmSettings* dialog) {
            page = dialog->PageControl->currentIndex();
            // Cancel comes first, while the session is untouched, so the count of zero below shows
            // that merely opening and leaving the dialog changes nothing.
            dialog->btnCancel->click();
        });
        action(QStringLiteral("toolbtnSecurity"))->trigger();
        QVERIFY(found);
        QCOMPARE(page, int(TfrmSettings::TPage::Security));
        QCOMPARE(changed.count(), 0);

        found = false;
        onModal<TfrmSettings>(&found, [&](TfrmSettings* dialog) {
            page = dialog->PageControl->currentIndex();
            // One setting that alters the toolbar and one that does not: the first is checked on
            // the buttons, the second in the session and in the file.
            dialog->chbNoToolBarDropDown->setChecked(true);
            dialog->chbEvalOnStartup->setChecked(false);
            dialog->btnOK->click();
        });
        action(QStringLiteral("mnuExtrasSettings"))->trigger();
        QVERIFY(found);
        QCOMPARE(page, int(TfrmSettings::TPage::Storage));
        // The spy has run since before the cancelled dialog, so one signal in total belongs to the
        // OK alone. No reload is requested because the data folder stayed the same.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(reload.count(), 0);
        QVERIFY(FSession->Settings().FixItToolBarNoDropDown);
        QVERIFY(!FSession->Settings().EvalOnStartup);
        // Both drop-down buttons of the toolbar are plain now.
        QVERIFY(!toolButton(QStringLiteral("toolbtnPrint"))->menu());
        auto* newClient = FMain->findChild<QToolButton*>(QStringLiteral("toolbtnNewClient"));
        QVERIFY(!newClient->menu());
        QCOMPARE(newClient->popupMode(), QToolButton::DelayedPopup);
        // Reads the file again instead of asking the session, which proves that OK also wrote the
        // settings to disk. The unchecked box is stored as "0".
        TConfigFile file = TConfigFile::ForReading(FFolder->FilePath(QStringLiteral("system_0x03.ini")),
                                                   TestStore::Mode(true));
        QCOMPARE(file.ReadString(QStringLiteral("Settings"), QStringLiteral("eval_onstartup"), QString()),
                 QStringLiteral("0"));
    }

    // Another data folder in the settings: the window shows the first client of the new one.
    void dataFolderChange()
    {
        QVERIFY(open());
        FMain->LoadData(Verein);
        QTemporaryDir other;
        // Each subfolder of a data folder counts as a client, so two empty ones are enough for two
        // tabs, with "Anderer Mandant" first.
        QVERIFY(QDir(other.path()).mkpath(QStringLiteral("Anderer Mandant")));
        QVERIFY(QDir(other.path()).mkpath(QStringLiteral("Zweiter Mandant")));
        QSignalSpy reload(FSession.get(), &TSession::reloadRequested);
        bool found = false;
        onModal<TfrmSettings>(&found, [&](TfrmSettings* dialog) {
            dialog->edtSaveDir->setText(other.path());
            // The answer has to be queued before the click, because the question appears inside
            // click().
            MsgBox::QueueAnswer(MsgBox::No); // copy the old files? No
            dialog->btnOK->click();
        });
        action(QStringLiteral("mnuExtrasSettings"))->trigger();
        QVERIFY(found);
        QCOMPARE(reload.count(), 1);
        QCOMPARE(FSession->DataFolder(), other.path());
        QCOMPARE(FSession->Store().Guard.Folder, QFileInfo(other.path()).absoluteFilePath());
        // The new folder must also be kept in the settings store outside the data folder, where
        // the next start can find it.
        QCOMPARE(SettingsStore::Read(SettingsStore::Store::Vellox, QStringLiteral("SaveDir")).toString(), other.path());
        QCOMPARE(FMain->ClientTabs()->count(), 2);
        QCOMPARE(FMain->CurrentClient(), QStringLiteral("Anderer Mandant"));
        QCOMPARE(FSession->Client()->Name(), QStringLiteral("Anderer Mandant"));
        // The new client's folder is empty, so rows here would be left over from the client shown
        // before.
        QCOMPARE(FMain->RespPage()->Grid()->DataRowCount(), 0);
    }

    // A restore reloads the window with the first client, before the dialog tells its success.
    void restoreReloads()
    {
        QVERIFY(open());
        const QString settingsFile = FFolder->FilePath(QStringLiteral("system_0x03.ini"));
        // The file object lives only inside the lambda, so it is gone before the next statement
        // reads the same file.
        const auto setHighRiskDays = [&](int days) {
            TConfigFile settings(settingsFile, TestStore::Mode(true));
            settings.WriteInteger(QStringLiteral("Settings"), QStringLiteral("eval_highrisk"), days);
        };
        // 45 goes into the backup and 30 replaces it afterwards, so the value found at the end
        // tells which state the session has.
        setHighRiskDays(45);
        const QString archive = FFolder->FilePath(QStringLiteral("Backup/vorher.zrk"));
        BackupFiles::WriteBackup(FFolder->Path(), archive, QString());
        {
            // Changes the first activity after the backup was made; the restore has to bring its
            // old name back. The inner block ends the file object's life before the test goes on.
            TConfigFile index(FFolder->FilePath(Muster + QStringLiteral("/PROCS/vaindex.ini")), TestStore::Mode(false));
            index.WriteString(QStringLiteral("1"), QStringLiteral("process"), QStringLiteral("Nach der Sicherung"));
        }
        setHighRiskDays(30);
        // The session must really hold the 30 before the restore. Otherwise finding 45 at the end
        // would not show that the settings were read again.
        FSession->SetSettings(CommonSettings::Load(FFolder->Path(), TStoreContext()));
        QCOMPARE(FSession->Settings().EvalHighRiskDays, 30);
        // Moves away from the first client, so that the return to Muster can only come from the
        // reload.
        FMain->LoadData(Verein);
        QCOMPARE(FMain->CurrentClient(), Verein);
        // The safety backup and the later backup get names of their own moments.
        Clock::SetFixed(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));

        bool found = false;
        QString clientWhenTold;
        onModal<TfrmBackup>(&found, [&](TfrmBackup* dialog) {
            // Selects the restore; the file choice then takes the queued path of the archive, and
            // the queued Ok answers the message at the end. The order counts, as each answer must
            // wait in the queue before the click that asks for it.
            dialog->findChild<QRadioButton*>(QStringLiteral("rgBackup_1"))->click();
            MsgBox::QueueText(archive);
            dialog->findChild<QToolButton*>(QStringLiteral("btnRestoreFile"))->click();
            MsgBox::QueueAnswer(MsgBox::Ok);
            dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            // Read as soon as the click returns, while trigger() is still running, so the reload
            // must have happened from within the dialog and not after it closed.
            clientWhenTold = FMain->CurrentClient();
        });
        QSignalSpy reload(FSession.get(), &TSession::reloadRequested);
        action(QStringLiteral("mnuExtrasBackup"))->trigger();
        QVERIFY(found);
        QCOMPARE(MsgBox::ShownBoxes().last().text, BackupFiles::RestoredMessage);
        QCOMPARE(reload.count(), 1);
        QCOMPARE(clientWhenTold, Muster);
        QCOMPARE(FMain->CurrentClient(), Muster);
        // The old name is back in the grid, so the window shows the restored data and not just the
        // right client.
        QCOMPARE(FMain->RespPage()->Grid()->Cell(1, 1), QStringLiteral("Lohnabrechnung "));
        // The settings came back with the data.
        QCOMPARE(FSession->Settings().EvalHighRiskDays, 45);

        // A backup leaves the window as it is.
        Clock::SetFixed(QDateTime(QDate(2026, 5, 6), QTime(7, 9, 0)));
        FMain->LoadData(Verein);
        found = false;
        // No radio button is clicked this time: the dialog opens with the backup selected.
        onModal<TfrmBackup>(&found, [&](TfrmBackup* dialog) {
            MsgBox::QueueAnswer(MsgBox::Ok);
            dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        action(QStringLiteral("toolbtnBackup"))->trigger();
        QVERIFY(found);
        // The spy still counts the one reload of the restore, so the backup added none, and Verein
        // stays on display.
        QCOMPARE(reload.count(), 1);
        QCOMPARE(FMain->CurrentClient(), Verein);
    }

    // The update dialog ends the program when it started the installer, and only then.
    void update_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("installerStarted");
        // `installerStarted` decides how the test ends the dialog: true accepts it, false rejects
        // it.
        QTest::newRow("Toolbar, installer") << "toolbtnUpdate" << true;
        QTest::newRow("Extras, installer") << "mnuExtrasUpdate" << true;
        QTest::newRow("Toolbar, cancelled") << "toolbtnUpdate" << false;
    }
    void update()
    {
        QFETCH(QString, command);
        QFETCH(bool, installerStarted);
        QVERIFY(open());
        // The window has to be on screen first; a window that was never shown would count as
        // closed in every row.
        FMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));
        bool found = false;
        onModal<TfrmUpdate>(&found, [installerStarted](TfrmUpdate* dialog) {
            // Accepting is how the dialog reports a started installer, so no installer has to run
            // for the test.
            if (installerStarted)
                dialog->accept();
            else
                dialog->reject();
        });
        action(command)->trigger();
        QVERIFY(found);
        // The main window closes exactly when the dialog was accepted. The test program survives
        // this because initTestCase() turned off quitting with the last window.
        QCOMPARE(FMain->isVisible(), !installerStarted);
    }

    void info()
    {
        QVERIFY(open());
        // The "Hilfe" menu and the toolbar must open the same dialog, with the program's file
        // version behind the "Version: " prefix.
        for (const QString& command : {QStringLiteral("mnuHelpInfo"), QStringLiteral("toolbtnInfo")}) {
            bool found = false;
            QString version;
            onModal<TfrmInfo>(&found, [&version](TfrmInfo* dialog) {
                // The label is read before accept(), while the dialog is sure to exist, and
                // compared after trigger() has returned.
                version = dialog->lblVersion->text();
                dialog->accept();
            });
            action(command)->trigger();
            QVERIFY(found);
            QCOMPARE(version, QStringLiteral("Version: ") + VersionInfo::FileVersion());
        }
    }
};

QTEST_MAIN(TestMainCommands)
#include "test_maincommands.moc"
