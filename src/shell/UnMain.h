#pragma once

#include "session/Session.h"
#include "shell/ShellRules.h"
#include "ui/CommandHost.h"
#include "ui/MainViews.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>

class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QToolButton;
class TActivityPage;
class TCommonDataPage;
class TfrmSplashScreen;
class TTeamBar;

// A client's entry in the client menus; it knows the tab it stands for.
class TCustomMenuItem final : public QAction
{
    Q_OBJECT

public:
    TCustomMenuItem(const QString& caption, int tabIndex, QObject* parent)
        : QAction(caption, parent)
        , AssociatedTabIndex(tabIndex)
    {
    }
    int AssociatedTabIndex;
};

// The main window of Vellox: the clients as tabs, their pages and the commands. It shows what
// the session holds (the activity grids are views of the session's lists) and follows the
// session's signals; the subsystems add their commands through its command host and ask its
// views through IMainViews.
class TfrmMain final : public QMainWindow, public ICommandHost, public IMainViews
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMain)

public:
    static const QString Caption;

    explicit TfrmMain(TSession& session, QWidget* parent = nullptr);

    // Reads the data folder and the settings and runs the login; false when the login was
    // cancelled and the program is to end. Then loads the first client.
    bool Initialize();

    bool LoadSettings();

    TSession& Session() const { return FSession; }
    // The selected client's name; empty when there is none.
    QString CurrentClient() const;

    // ICommandHost
    void AddPageCommand(TPage page, QAction* action, bool needsSelection, TRole role = TRole::Plain,
                        QMenu* dropDown = nullptr) override;
    void AddMenuCommand(TMenu menu, QAction* action, TState state = TState::Always,
                        TState visible = TState::Always) override;
    void SetDropDownMenu(QAction* toolBarCommand, TMenu menu) override;
    void PopupMenu(TMenu menu, QAction* toolBarCommand) override;
    IMainViews& Views() override { return *this; }
    QWidget* Window() override { return this; }

    // IMainViews
    std::optional<TActivitySide> CurrentSide() const override;
    int SelectedActivity(TActivitySide side) const override;
    int FindActivityRow(TActivitySide side, int number) const override;
    bool SelectActivityRow(TActivitySide side, int number) override;
    QStringList SelectedEntry(TPage list) const override;
    void OnPageShown(QObject* context, std::function<void()> fn) override;
    void LoadData(const QString& client) override;

    // While the splash screen exists, no dialog opens on loading a client.
    void SetSplashScreen(TfrmSplashScreen* splash);

    TActivityPage* RespPage() const { return FRespPage; }
    TActivityPage* ProcessorPage() const { return FPcPage; }
    TCommonDataPage* CommonDataPage() const { return FCorePage; }
    // The bar above the pages while someone else works in the client.
    TTeamBar* TeamBar() const { return FTeamBar; }
    QTabWidget* PageControl() const { return FPages; }
    QTabBar* ClientTabs() const { return FTabBar; }
    QMenu* ClientPopupMenu() const { return FClientPopup; }
    QMenu* ClientSubMenu() const { return FClientSubMenu; }
    QToolBar* MainToolBar() const { return FToolBar; }

    // Opens the assistant or the evaluation when a start or a client switch calls for it; set by
    // the program's entry point (and tests).
    std::function<void(ShellRules::TStartupDialog)> OnClientDialog;

    // The dialog the start-up timer opens (also called by tests).
    void RunStartupDialogs();

    // The commands, public for the menus of other parts and for tests.
    // "Löschen" and "Bearbeiten" of the page's selected activity.
    void DeleteActivity(TActivityPage* page);
    void EditActivity(TActivityPage* page);
    // Switches to a client after asking; `menuItem` is the clicked client menu item.
    void LoadClient(TCustomMenuItem* menuItem);
    void BringToFront();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createMenus();
    void createToolBar();
    void createCentralArea();
    void rebuildClients(const QString& client);
    void addClientItem(QMenu* menu, const QString& name, int tabIndex, bool checked);
    // The client of a tab (its name, not its caption).
    QString clientAt(int tabIndex) const;
    void onTabChanged(int index);
    void onPageChanged(int index);
    void onStartupTimer();
    void updateCommandStates();
    void connectSession();
    bool stateHolds(TState state) const;
    QMenu* menu(TMenu which);
    void placeAction(TMenu which, QWidget* container, QAction* action);
    TActivityPage* page(TActivitySide side) const;
    void triggerNew(TActivityPage* page);
    void setClientBarVisible(bool tabsShown);
    // The drop-down buttons of the toolbar follow the work-around settings.
    void styleToolButtons();
    void runClientDialog(ShellRules::TStartupDialog dialog);
    TActivityPage* currentActivityPage() const;
    bool respHasActivities() const;
    // The current client's addresses and common-data lists from its files.
    void showClientData();
    // The bar and the commands follow the lock of the current client.
    void updateTeam();
    void takeOver();
    bool todoExists() const;

    TSession& FSession;
    bool FLoading = false;
    QStringList FRefusedClients; // client folders already reported as unusable
    int FCurrentTab = -1;
    bool FShownOnce = false;

    QTabBar* FTabBar = nullptr;
    QLabel* FClientNameLabel = nullptr;
    QStackedWidget* FStripStack = nullptr;
    QToolButton* FClientButton = nullptr;
    QStackedWidget* FCentralStack = nullptr;
    QTabWidget* FPages = nullptr;
    QLabel* FNoClientLabel = nullptr;
    TActivityPage* FRespPage = nullptr;
    TActivityPage* FPcPage = nullptr;
    TCommonDataPage* FCorePage = nullptr;
    TTeamBar* FTeamBar = nullptr;

    QMenu* FClientPopup = nullptr;
    QMenu* FClientSubMenu = nullptr;
    QAction* FMenuNewActivity = nullptr;
    QAction* FMenuDeleteActivity = nullptr;
    QAction* FMenuEditActivity = nullptr;
    QAction* FViewClientBar = nullptr;
    QAction* FViewQuickSelect = nullptr;
    QToolBar* FToolBar = nullptr;
    QList<QAction*> FClientItems;
    // The menus by TMenu (File to Help); "Extras" and the print pop-up come with their first command.
    QMenu* FMenus[6] = {};
    QMenu* FPrintMenu = nullptr;
    // Commands whose enabled state and visibility follow the window; gone ones are skipped.
    struct TCommandState {
        QPointer<QAction> Action;
        TState Enabled;
        TState Visible;
    };
    QVector<TCommandState> FCommandStates;
    // Toolbar commands with a drop-down menu.
    QVector<QPair<QPointer<QAction>, TMenu>> FDropDowns;
    QAction* FNewCommands[2] = {nullptr, nullptr};
    QAction* FEditCommands[3] = {nullptr, nullptr, nullptr};

    QPointer<TfrmSplashScreen> FSplash;
    QTimer FStartupTimer;
};
