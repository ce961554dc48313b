#pragma once

#include "activities/ActivityRecord.h"
#include "shell/CommonSettings.h"
#include "shell/ScheduleIndex.h"
#include "shell/ShellRules.h"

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

// The main window of Vellox: the clients as tabs, their pages and the commands.
class TfrmMain final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMain)

public:
    static const QString Caption;

    explicit TfrmMain(QWidget* parent = nullptr);

    // Reads the data folder and the settings and runs the login; false when the login was
    // cancelled and the program is to end. Then loads the first client.
    bool Initialize();

    bool LoadSettings();
    void LoadData(const QString& client);

    TCommonSettings Settings;
    QString SaveDir() const { return FSaveDir; }
    // The selected client's name; empty when there is none.
    QString CurrentClient() const;
    QString GetCurrSaveDir() const;

    // Opens an address or file with the system's handler; a failure offers Retry.
    bool OpenURL(const QString& url);

    // While the splash screen exists, no dialog opens on loading a client.
    void SetSplashScreen(TfrmSplashScreen* splash);

    TActivityPage* RespPage() const { return FRespPage; }
    TActivityPage* ProcessorPage() const { return FPcPage; }
    TCommonDataPage* CommonDataPage() const { return FCorePage; }
    QTabWidget* PageControl() const { return FPages; }
    QTabBar* ClientTabs() const { return FTabBar; }
    QMenu* ClientPopupMenu() const { return FClientPopup; }
    QMenu* ClientSubMenu() const { return FClientSubMenu; }
    QToolBar* MainToolBar() const { return FToolBar; }

    // Commands carried out by other parts of the program are connected here by them.
    std::function<void(ShellRules::TStartupDialog)> OnClientDialog;
    std::function<void(TActivitySide side, int number, const QString& fileName)> OnEditActivity;
    std::function<void()> OnCloseSearch;

    // The dialog the start-up timer opens (also called by tests).
    void RunStartupDialogs();

    // The commands, public for the menus of other parts and for tests.
    void NewClient();
    void EditClient();
    void DeleteClient();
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
    void onTabChanged(int index);
    void onPageChanged(int index);
    void onStartupTimer();
    void updateMenus();
    void setClientBarVisible(bool tabsShown);
    // The two drop-down buttons of the toolbar follow the work-around settings.
    void styleToolButtons();
    void onNewClientButton();
    void runClientDialog(ShellRules::TStartupDialog dialog);
    TActivityPage* currentActivityPage() const;
    bool respHasActivities() const;
    bool todoExists() const;

    QString FSaveDir;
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

    QMenu* FClientPopup = nullptr;
    QMenu* FClientSubMenu = nullptr;
    QAction* FPopupNewClient = nullptr;
    QAction* FPopupEditClient = nullptr;
    QAction* FPopupDeleteClient = nullptr;
    QAction* FMenuEditClient = nullptr;
    QAction* FMenuDeleteClient = nullptr;
    QAction* FMenuDeleteActivity = nullptr;
    QAction* FMenuEditActivity = nullptr;
    QAction* FViewClientBar = nullptr;
    QAction* FViewQuickSelect = nullptr;
    QToolBar* FToolBar = nullptr;
    QToolButton* FNewClientButton = nullptr;
    QList<QAction*> FClientItems;

    QPointer<TfrmSplashScreen> FSplash;
    QTimer FStartupTimer;
};
