#include "shell/UnMain.h"

#include "activities/ActivityIndex.h"
#include "commondata/TomFiles.h"
#include "session/ActivityList.h"
#include "shell/Accounts.h"
#include "shell/Addresses.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnCommonDataPage.h"
#include "shell/UnLogin.h"
#include "shell/UnSplashScreen.h"
#include "storage/AtomicFile.h"
#include "storage/ClientFiles.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "team/FileChecks.h"
#include "team/UnTeamBar.h"
#include "ui/Guard.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"
#include "ui/OpenUrl.h"
#include "ui/ScreenFit.h"

#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

const QString TfrmMain::Caption = QStringLiteral("DS-GVO - Vellox Verarbeitungsverzeichnis");

namespace {
constexpr int StartupExtraMs = 500;
constexpr int SplashWaitStepMs = 500;
constexpr int SplashWaitMaxMs = 300000;
// Temporary files older than this run are leftovers of an interrupted one.
const QDateTime RunStarted = QDateTime::currentDateTime();

QIcon icon(const char* name)
{
    return QIcon(QStringLiteral(":/icons/%1-22.png").arg(QLatin1String(name)));
}

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The places of the commands, in the order the menus and the toolbar show them. Commands with
// other names follow at the end.
const QStringList& commandOrder(ICommandHost::TMenu menu)
{
    using M = ICommandHost::TMenu;
    static const QStringList file{"mnuFileSend",
                                  "mnuFilePrint",
                                  "mnuFileExport",
                                  "mnuFileSepExchange",
                                  "mnuFileExportClient",
                                  "mnuFileImportClient",
                                  "mnuFileImportActivities",
                                  "mnuFileSepAudit",
                                  "mnuFileChanges",
                                  "mnuFileAsOf",
                                  "mnuFileCheck",
                                  "mnuFileSepExit",
                                  "mnuFileExit"};
    static const QStringList client{"mnuClientNew", "mnuClientEdit", "mnuClientDelete", "mnuClientClients"};
    static const QStringList activity{"mnuProcessAssist", "mnuProcessNew",      "mnuProcessDelete",
                                      "mnuProcessEdit",   "mnuProcessEvaluate", "mnuProcessSearch"};
    static const QStringList view{"mnuViewClientBar", "mnuViewQuickSelect"};
    static const QStringList extras{"mnuExtrasSettings", "mnuExtrasBackup", "mnuExtrasSecurity", "mnuExtrasUpdate"};
    static const QStringList help{"mnuHelpHelp", "mnuHelpInfo"};
    static const QStringList toolBar{"toolbtnNewClient", "toolbtnSend",   "toolbtnPrint",
                                     "toolbtnSettings",  "toolbtnBackup", "toolbtnSecurity",
                                     "toolbtnUpdate",    "toolbtnHelp",   "toolbtnInfo"};
    static const QStringList clientPopup{"popClientNew", "popClientEdit", "popClientDelete"};
    static const QStringList print{"popPrintComplete", "popPrintSep1",       "popPrintGeneralForm",
                                   "popPrintShedules", "popPrintToms",       "popPrintSep2",
                                   "popPrintOverview", "popPrintEvaluation", "popPrintProfiling",
                                   "popPrintScoring",  "popPrintRisks",      "popPrintSoftware",
                                   "popPrintSep3",     "popPrintDepart",     "popPrintSubcontractors",
                                   "popPrintSep4",     "popPrintShedule"};
    switch (menu) {
    case M::File:
        return file;
    case M::Client:
        return client;
    case M::Activity:
        return activity;
    case M::View:
        return view;
    case M::Extras:
        return extras;
    case M::Help:
        return help;
    case M::ToolBar:
        return toolBar;
    case M::Print:
        return print;
    case M::ClientPopup:
        return clientPopup;
    }
    return file;
}

// The commands that change the current client: disabled while someone else works in it. The
// dialogs of the common data and of the client refuse with the bar's text instead.
const QStringList& writingCommands()
{
    static const QStringList names{"toolbtnRespAdd",    "toolbtnPcAdd",  "toolbtnRespDelete", "toolbtnPCDelete",
                                   "toolbtnRespAssist", "mnuProcessNew", "mnuProcessDelete",  "mnuProcessAssist"};
    return names;
}

// A bad value in the settings file is reported and costs only itself: the start goes on.
TCommonSettings readSettings(const QString& dataFolder, const TStoreContext& store)
{
    // The settings dialog writes nothing over settings another user saved since they were read.
    const QString file = DataFolder::Join(dataFolder, DataFolder::SettingsFile);
    try {
        Team::ForgetRead(store, file);
        Team::NoteRead(store, file);
    } catch (const EVelloxError&) {
        // unreadable: reading the settings says so
    }
    return CommonSettings::Load(dataFolder, store, [] { ui::ReportError(nullptr, ui::CurrentError()); });
}

int rankOf(const QStringList& order, const QObject* object)
{
    const int rank = object ? order.indexOf(object->objectName()) : -1;
    return rank < 0 ? order.size() : rank;
}

} // namespace

TfrmMain::TfrmMain(TSession& session, QWidget* parent)
    : QMainWindow(parent)
    , FSession(session)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Caption);
    setMinimumSize(600, 600);
    resize(1100, 760);
    ScreenFit::FitToScreen(this, true); // centred, and no larger than the screen

    createCentralArea();
    createMenus();
    createToolBar();
    statusBar()->setObjectName(QStringLiteral("StatusBar"));

    FStartupTimer.setSingleShot(true);
    connect(&FStartupTimer, &QTimer::timeout, this, &TfrmMain::onStartupTimer);
    connectSession();
}

// ---- the session's news ----

void TfrmMain::connectSession()
{
    connect(&FSession, &TSession::settingsChanged, this, &TfrmMain::styleToolButtons);
    // A restore or another data folder: the first client of what is there now.
    connect(&FSession, &TSession::reloadRequested, this, ui::Guarded(this, [this] {
        // A restore brings its own settings file back; what is shown and written from
        // now on follows it, not the settings of the data that was replaced.
        FSession.SetSettings(readSettings(FSession.DataFolder(), FSession.Store()));
        LoadData(QString());
    }));
    // The grids follow the session's lists by themselves; a new activity is selected.
    connect(&FSession, &TSession::activitySaved, this, [this](TActivitySide side, int number, TSaveKind kind) {
        if (kind == skNew)
            SelectActivityRow(side, number);
    });
    connect(&FSession, &TSession::departmentSaved, this, [this](const QStringList& row, TSaveKind kind) {
        FCorePage->ShowSavedRow(TCommonDataPage::lstDepartments, row, kind == skNew);
    });
    connect(&FSession, &TSession::subcontractorSaved, this, [this](const QStringList& row, TSaveKind kind) {
        FCorePage->ShowSavedRow(TCommonDataPage::lstSubcontractors, row, kind == skNew);
    });
    connect(&FSession, &TSession::lockChanged, this, &TfrmMain::updateTeam);
    // Another user changed a file: what the pages show of the client comes from the files again.
    connect(&FSession, &TSession::clientReloaded, this, ui::Guarded(this, [this] { showClientData(); }));
    connect(&FSession, &TSession::tomsChanged, this, [this](TTomKind, const QString&, TSaveKind kind) {
        // An edit keeps the attachment's name, so only a new one changes the list.
        if (kind == skNew && FSession.HasClient())
            FCorePage->SetToms(TomFiles::List(FSession.Client()->Path()));
    });
}

// ---- layout ----

void TfrmMain::createCentralArea()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 0);

    auto* strip = new QHBoxLayout;
    FStripStack = new QStackedWidget(central);
    FTabBar = new QTabBar(FStripStack);
    FTabBar->setObjectName(QStringLiteral("TabControlMain"));
    FTabBar->setExpanding(false);
    FTabBar->setDrawBase(true);
    FClientNameLabel = new QLabel(FStripStack);
    FClientNameLabel->setObjectName(QStringLiteral("lblClientName"));
    QFont larger = FClientNameLabel->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    larger.setBold(true);
    FClientNameLabel->setFont(larger);
    FStripStack->addWidget(FTabBar);
    FStripStack->addWidget(FClientNameLabel);
    FStripStack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FStripStack->setMinimumHeight(FTabBar->fontMetrics().height() * 2 + 8);

    FClientPopup = new QMenu(this);
    FClientPopup->setObjectName(QStringLiteral("PopupMenuClient"));
    FClientButton = new QToolButton(central);
    FClientButton->setObjectName(QStringLiteral("btnClients"));
    FClientButton->setToolTip(QStringLiteral("Mandant"));
    FClientButton->setIcon(icon("system-users"));
    FClientButton->setPopupMode(QToolButton::InstantPopup);
    FClientButton->setMenu(FClientPopup);
    strip->addWidget(FStripStack, 1);
    strip->addWidget(FClientButton);
    layout->addLayout(strip);

    FCentralStack = new QStackedWidget(central);
    FPages = new QTabWidget(FCentralStack);
    FPages->setObjectName(QStringLiteral("PageControlMain"));
    FRespPage = new TActivityPage(false, FPages);
    FPcPage = new TActivityPage(true, FPages);
    FRespPage->Grid()->SetActivityModel(&FSession.ActivityModel(sideResp));
    FPcPage->Grid()->SetActivityModel(&FSession.ActivityModel(sideProcessor));
    FCorePage = new TCommonDataPage(FPages);
    FPages->addTab(FRespPage, QStringLiteral("Verantwortlicher"));
    FPages->addTab(FPcPage, QStringLiteral("Auftragsverarbeitung"));
    FPages->addTab(FCorePage, QStringLiteral("Gemeinsame Daten"));
    FNoClientLabel = new QLabel(QStringLiteral("Kein Mandant angelegt"), FCentralStack);
    FNoClientLabel->setObjectName(QStringLiteral("lblNoClient"));
    FNoClientLabel->setAlignment(Qt::AlignCenter);
    QFont bold = FNoClientLabel->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    FNoClientLabel->setFont(bold);
    FCentralStack->addWidget(FPages);
    FCentralStack->addWidget(FNoClientLabel);
    FTeamBar = new TTeamBar(central);
    connect(FTeamBar, &TTeamBar::TakeOverClicked, this, ui::Guarded(this, [this] { takeOver(); }));
    layout->addWidget(FTeamBar);
    layout->addWidget(FCentralStack, 1);
    setCentralWidget(central);

    connect(FTabBar, &QTabBar::currentChanged, this, &TfrmMain::onTabChanged);
    connect(FPages, &QTabWidget::currentChanged, this, &TfrmMain::onPageChanged);
    for (TActivityPage* page : {FRespPage, FPcPage}) {
        connect(page, &TActivityPage::DeleteRequested, this, ui::Guarded(this, [this, page] { DeleteActivity(page); }));
        connect(page, &TActivityPage::EditRequested, this, ui::Guarded(this, [this, page] { EditActivity(page); }));
        connect(page, &TActivityPage::NewRequested, this, [this, page] { triggerNew(page); });
        connect(page->Grid(), &TActivityGrid::RowSelected, this, &TfrmMain::updateCommandStates);
    }
    for (int i = 0; i < 3; ++i) {
        connect(FCorePage->List(TCommonDataPage::TList(i)), &QTreeWidget::itemSelectionChanged, this,
                &TfrmMain::updateCommandStates);
    }
    connect(FCorePage, &TCommonDataPage::EntryActivated, this, [this](TCommonDataPage::TList list) {
        if (QAction* action = FEditCommands[list])
            action->trigger();
    });
}

void TfrmMain::createMenus()
{
    const auto command = [this](QMenu* menu, const QString& name, const QString& text, auto fn) {
        QAction* action = menu->addAction(text, this, ui::Guarded(this, fn));
        action->setObjectName(name);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("Datei"));
    file->setObjectName(QStringLiteral("mnuFile"));
    FMenus[int(TMenu::File)] = file;
    QAction* quit = command(file, QStringLiteral("mnuFileExit"), QStringLiteral("Beenden"), [this] { close(); });
    quit->setShortcut(
        QKeySequence(Qt::ALT | Qt::Key_F4)); // NOLINT(bugprone-suspicious-enum-usage): Qt 5 key + modifier

    // "Neuer Mandant", "Mandant bearbeiten" and "Mandant löschen" come from the client commands.
    QMenu* client = menuBar()->addMenu(QStringLiteral("Mandant"));
    client->setObjectName(QStringLiteral("mnuClient"));
    FMenus[int(TMenu::Client)] = client;
    FClientSubMenu = client->addMenu(QStringLiteral("Mandant"));
    FClientSubMenu->setObjectName(QStringLiteral("mnuClientClients"));
    FClientSubMenu->menuAction()->setObjectName(QStringLiteral("mnuClientClients"));

    QMenu* process = menuBar()->addMenu(QStringLiteral("Verarbeitungstätigkeit"));
    process->setObjectName(QStringLiteral("mnuProcess"));
    FMenus[int(TMenu::Activity)] = process;
    // "Neu" runs the "Neu" command of the page that shows.
    QAction* newActivity = FMenuNewActivity = command(process, QStringLiteral("mnuProcessNew"), QStringLiteral("Neu"),
                                                      [this] {
                                                          if (TActivityPage* page = currentActivityPage())
                                                              triggerNew(page);
                                                      });
    newActivity->setIcon(QIcon(QStringLiteral(":/icons/document-new-16.png")));
    newActivity->setShortcut(
        QKeySequence(Qt::CTRL | Qt::Key_N)); // NOLINT(bugprone-suspicious-enum-usage): Qt 5 key + modifier
    FMenuDeleteActivity = command(process, QStringLiteral("mnuProcessDelete"), QStringLiteral("Löschen"), [this] {
        if (TActivityPage* page = currentActivityPage())
            DeleteActivity(page);
    });
    FMenuDeleteActivity->setShortcut(
        QKeySequence(Qt::CTRL | Qt::Key_L)); // NOLINT(bugprone-suspicious-enum-usage): Qt 5 key + modifier
    FMenuEditActivity = command(process, QStringLiteral("mnuProcessEdit"), QStringLiteral("Bearbeiten"), [this] {
        if (TActivityPage* page = currentActivityPage())
            EditActivity(page);
    });
    FMenuEditActivity->setShortcut(
        QKeySequence(Qt::CTRL | Qt::Key_B)); // NOLINT(bugprone-suspicious-enum-usage): Qt 5 key + modifier
    FCommandStates.append({FMenuDeleteActivity, TState::SelectedRow, TState::Always});
    FCommandStates.append({FMenuEditActivity, TState::SelectedRow, TState::Always});

    QMenu* view = menuBar()->addMenu(QStringLiteral("Ansicht"));
    view->setObjectName(QStringLiteral("mnuView"));
    FMenus[int(TMenu::View)] = view;
    FViewClientBar = view->addAction(QStringLiteral("Mandant Auswahlleiste"));
    FViewClientBar->setObjectName(QStringLiteral("mnuViewClientBar"));
    FViewClientBar->setCheckable(true);
    FViewClientBar->setChecked(true);
    connect(FViewClientBar, &QAction::toggled, this, &TfrmMain::setClientBarVisible);
    FViewQuickSelect = view->addAction(QStringLiteral("Mandant Schnellauswahl"));
    FViewQuickSelect->setObjectName(QStringLiteral("mnuViewQuickSelect"));
    FViewQuickSelect->setCheckable(true);
    FViewQuickSelect->setChecked(true);
    connect(FViewQuickSelect, &QAction::toggled, this, [this](bool on) {
        FClientButton->setVisible(on && FTabBar->count() > 0);
        FClientButton->raise();
    });

    QMenu* help = menuBar()->addMenu(QStringLiteral("?"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    FMenus[int(TMenu::Help)] = help;
    QAction* helpPage = command(help, QStringLiteral("mnuHelpHelp"), QStringLiteral("Hilfe"),
                                [this] { ui::OpenURL(this, Addresses::HelpPage()); });
    helpPage->setShortcut(QKeySequence(Qt::Key_F1));

    for (QMenu* menu : FMenus) {
        if (menu)
            connect(menu, &QMenu::aboutToShow, this, &TfrmMain::updateCommandStates);
    }

    // The client pop-up menu: the client commands, then the clients.
    FClientPopup->addSeparator()->setObjectName(QStringLiteral("popClientSep"));
    connect(FClientPopup, &QMenu::aboutToShow, this, &TfrmMain::updateCommandStates);
}

void TfrmMain::createToolBar()
{
    FToolBar = addToolBar(QStringLiteral("Werkzeuge"));
    FToolBar->setObjectName(QStringLiteral("ToolBarMain"));
    FToolBar->setMovable(false);
    FToolBar->setIconSize(QSize(22, 22));
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction* helpPage = FToolBar->addAction(icon("help-browser"), QStringLiteral("Hilfe"), this,
                                            ui::Guarded(this, [this] { ui::OpenURL(this, Addresses::HelpPage()); }));
    helpPage->setObjectName(QStringLiteral("toolbtnHelp"));
    FToolBar->widgetForAction(helpPage)->setObjectName(helpPage->objectName());
}

// ---- settings and loading ----

void TfrmMain::SetSplashScreen(TfrmSplashScreen* splash)
{
    FSplash = splash;
}

bool TfrmMain::Initialize()
{
    if (!LoadSettings())
        return false;
    LoadData(QString());
    return true;
}

bool TfrmMain::LoadSettings()
{
    FSession.SetDataFolder(DataFolder::Location());
    // The key of the scrambled files, refused with a message when it would break characters.
    const TScrambleKey key = TScrambleKey::FromSettings();
    FSession.SetScrambleKey(key);
    const QString users = Accounts::GetUserConfigFile(FSession.DataFolder());
    bool guarded = false;
    try {
        guarded = Accounts::HasAccounts(users, FSession.Store());
    } catch (const EVelloxError& e) {
        // Accounts that exist but cannot be read never let the program open unguarded.
        MsgBox::Error(nullptr, e.Message()
                                   + QStringLiteral("\r\rOhne lesbare Benutzerkonten kann sich niemand "
                                                    "anmelden. Das Programm wird beendet."));
        return false;
    }
    if (!key.Problem.isEmpty())
        MsgBox::Warning(nullptr, key.Problem);
    if (guarded) {
        TfrmLogin login(nullptr, users, FSession.Store());
        if (login.exec() != QDialog::Accepted)
            return false;
        FSession.SetUserName(login.UserName());
    }
    AtomicFile::RemoveLeftovers(FSession.DataFolder(), RunStarted);
    FSession.SetSettings(readSettings(FSession.DataFolder(), FSession.Store()));
    return true;
}

void TfrmMain::styleToolButtons()
{
    const TCommonSettings& settings = FSession.Settings();
    for (const auto& [action, which] : qAsConst(FDropDowns)) {
        auto* button = action ? qobject_cast<QToolButton*>(FToolBar->widgetForAction(action)) : nullptr;
        if (!button)
            continue;
        button->setMenu(settings.FixItToolBarNoDropDown ? nullptr : menu(which));
        button->setPopupMode(settings.FixItToolBarNoDropDown ? QToolButton::DelayedPopup
                                                             : QToolButton::MenuButtonPopup);
    }
}

QString TfrmMain::CurrentClient() const
{
    return clientAt(FTabBar->currentIndex());
}

QString TfrmMain::clientAt(int tabIndex) const
{
    // The tab shows the name as a caption; the name itself travels with it.
    return tabIndex >= 0 ? FTabBar->tabData(tabIndex).toString() : QString();
}

void TfrmMain::addClientItem(QMenu* menu, const QString& name, int tabIndex, bool checked)
{
    auto* item = new TCustomMenuItem(Gui::CaptionOf(name), tabIndex, menu);
    item->setCheckable(true);
    item->setChecked(checked);
    connect(item, &QAction::triggered, this, ui::Guarded(this, [this, item] {
                item->setChecked(FTabBar->currentIndex() == item->AssociatedTabIndex);
                LoadClient(item);
            }));
    menu->addAction(item);
    FClientItems << item;
}

void TfrmMain::rebuildClients(const QString& client)
{
    for (QAction* item : qAsConst(FClientItems))
        delete item;
    FClientItems.clear();
    while (FTabBar->count() > 0)
        FTabBar->removeTab(0);

    QStringList refused;
    const QStringList clients = DataFolder::EnumerateClients(FSession.DataFolder(), &refused);
    // Told once, not at every reload.
    if (refused != FRefusedClients && !refused.isEmpty())
        MsgBox::Warning(this, DataFolder::RefusedClientsMessage(refused));
    FRefusedClients = refused;
    int selected = 0;
    for (int i = 0; i < clients.size(); ++i) {
        const int tab = FTabBar->addTab(icon("system-users"), Gui::CaptionOf(clients[i]));
        FTabBar->setTabData(tab, clients[i]);
        if (clients[i] == client)
            selected = i;
    }
    for (int i = 0; i < clients.size(); ++i) {
        const bool checked = client.isEmpty() ? i == 0 : clients[i] == client;
        addClientItem(FClientPopup, clients[i], i, checked);
        addClientItem(FClientSubMenu, clients[i], i, checked);
    }
    if (!clients.isEmpty())
        FTabBar->setCurrentIndex(selected);
    FCurrentTab = FTabBar->currentIndex();
    FClientNameLabel->setText(CurrentClient());

    if (clients.isEmpty()) {
        for (QMenu* menu : {FClientPopup, FClientSubMenu}) {
            QAction* none = menu->addAction(QStringLiteral("keine"));
            none->setEnabled(false);
            FClientItems << none;
        }
    }
}

void TfrmMain::LoadData(const QString& client)
{
    FLoading = true;
    // Whatever way this ends, a switch of the client tab is taken up again afterwards.
    const auto loaded = qScopeGuard([this] { FLoading = false; });
    rebuildClients(client);

    const bool any = FTabBar->count() > 0;
    FClientButton->setVisible(any && FViewQuickSelect->isChecked());
    if (!any) {
        FSession.SetClient(QString());
        FCorePage->Clear();
        FCentralStack->setCurrentWidget(FNoClientLabel);
        updateCommandStates();
        return;
    }

    try {
        // The session reads the client's activities; the grids show them through its models.
        FSession.SetClient(CurrentClient());
        showClientData();
    } catch (...) {
        FPages->setCurrentIndex(0);
        FCentralStack->setCurrentWidget(FPages);
        updateCommandStates();
        throw;
    }

    FPages->setCurrentIndex(0);
    FCentralStack->setCurrentWidget(FPages);
    FLoading = false;
    updateCommandStates();

    if (FSplash)
        return; // the start-up timer takes over
    runClientDialog(ShellRules::ClientDialog(respHasActivities(), todoExists(), FSession.Settings().EvalOnStartup));
}

void TfrmMain::showClientData()
{
    if (!FSession.HasClient())
        return;
    const TClientFolder& folder = FSession.CurrentClient();
    const TClientData data = ClientFiles::ReadClient(folder);
    FRespPage->SetAddressFields(data.RespData, data.RespAgent, data.RespPrivacyOfficer);
    FPcPage->SetAddressFields(data.PcData, data.PcAgent, data.PcPrivacyOfficer);
    FCorePage->SetDepartments(CommonDataLists::Departments(folder));
    FCorePage->SetToms(TomFiles::List(folder.Path()));
    FCorePage->SetSubcontractors(CommonDataLists::Subcontractors(folder));
}

void TfrmMain::updateTeam()
{
    FTeamBar->Update(FSession);
    updateCommandStates();
}

void TfrmMain::takeOver()
{
    if (!FSession.TakeOverClient())
        return;
    // Whatever the other saved is shown; the grids follow the session's lists by themselves.
    updateTeam();
}

bool TfrmMain::respHasActivities() const
{
    return FSession.Activities(sideResp).HasListed();
}

bool TfrmMain::todoExists() const
{
    return FSession.HasClient() && QFileInfo::exists(FSession.Client()->TodoFile());
}

void TfrmMain::runClientDialog(ShellRules::TStartupDialog dialog)
{
    if (dialog == ShellRules::TStartupDialog::NewClient) {
        // The client commands' "Neuer Mandant".
        if (auto* command = findChild<QAction*>(QStringLiteral("mnuClientNew")))
            command->trigger();
        return;
    }
    // The assistant writes: not while someone else works in the client.
    if (dialog == ShellRules::TStartupDialog::Assistant && FSession.IsReadOnly())
        return;
    if (dialog != ShellRules::TStartupDialog::None && OnClientDialog)
        OnClientDialog(dialog);
}

// ---- start-up ----

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FShownOnce)
        return;
    FShownOnce = true;
    FRespPage->Grid()->MakeNicer();
    FPcPage->Grid()->MakeNicer();
    if (FSplash) {
        FSplash->StartCloseTimer();
        FStartupTimer.start(FSplash->Interval() + StartupExtraMs);
    }
}

void TfrmMain::onStartupTimer()
{
    FStartupTimer.stop();
    for (int waited = 0; FSplash && waited < SplashWaitMaxMs; waited += SplashWaitStepMs)
        waitMs(SplashWaitStepMs);
    RunStartupDialogs();
}

void TfrmMain::RunStartupDialogs()
{
    runClientDialog(ShellRules::StartupDialog(FTabBar->count() > 0, respHasActivities(), todoExists(),
                                              FSession.Settings().EvalOnStartup));
}

// ---- clients ----

void TfrmMain::onTabChanged(int index)
{
    if (FLoading || index == FCurrentTab || index < 0)
        return;
    if (!MsgBox::AskYesNo(this, QStringLiteral("Möchten Sie jetzt zu einem anderen Mandant wechseln?"))) {
        const QSignalBlocker block(FTabBar);
        FTabBar->setCurrentIndex(FCurrentTab);
        return;
    }
    ui::RunGuarded(this, [this, index] { LoadData(clientAt(index)); });
}

void TfrmMain::LoadClient(TCustomMenuItem* menuItem)
{
    if (!menuItem || menuItem->AssociatedTabIndex == FTabBar->currentIndex())
        return;
    const QString name = clientAt(menuItem->AssociatedTabIndex);
    if (!MsgBox::AskYesNo(this,
                          QStringLiteral("Möchten Sie jetzt zum Mandant \"") + name + QStringLiteral("\" wechseln?")))
        return;
    LoadData(name);
}

void TfrmMain::setClientBarVisible(bool tabsShown)
{
    FClientNameLabel->setText(CurrentClient());
    FStripStack->setCurrentWidget(tabsShown ? static_cast<QWidget*>(FTabBar) : FClientNameLabel);
}

void TfrmMain::BringToFront()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// ---- pages and activities ----

TActivityPage* TfrmMain::currentActivityPage() const
{
    QWidget* page = FPages->currentWidget();
    if (page == FRespPage)
        return FRespPage;
    if (page == FPcPage)
        return FPcPage;
    return nullptr;
}

TActivityPage* TfrmMain::page(TActivitySide side) const
{
    return side == sideResp ? FRespPage : FPcPage;
}

void TfrmMain::onPageChanged(int)
{
    updateCommandStates();
}

void TfrmMain::triggerNew(TActivityPage* page)
{
    QAction* action = FNewCommands[page->IsProcessor() ? sideProcessor : sideResp];
    if (action && action->isEnabled())
        action->trigger();
}

void TfrmMain::DeleteActivity(TActivityPage* page)
{
    const TActivitySide side = page->IsProcessor() ? sideProcessor : sideResp;
    const int number = SelectedActivity(side);
    const TActivityList::TEntry* entry = number > 0 ? FSession.Activities(side).Find(number) : nullptr;
    if (!entry || Team::RefusedWhileReadOnly(this, FSession))
        return;
    if (MsgBox::Show(this, MsgBox::AppTitle, ActivityIndex::DeleteQuestion(entry->Process), MsgBox::Icon::Warning,
                     MsgBox::Yes | MsgBox::No, MsgBox::No)
        != MsgBox::Yes)
        return;
    FSession.DeleteActivity(side, number);
}

void TfrmMain::EditActivity(TActivityPage* page)
{
    const TActivitySide side = page->IsProcessor() ? sideProcessor : sideResp;
    const int number = SelectedActivity(side);
    if (number <= 0)
        return;
    const QString fileName = FSession.CurrentClient().ActivityFile(side, number);
    if (!QFileInfo(fileName).isFile()) {
        MsgBox::Error(this, ActivityIndex::MissingFileMessage(fileName));
        return;
    }
    FSession.EditActivity(side, number);
}

// ---- command host ----

bool TfrmMain::stateHolds(TState state) const
{
    const bool client = FTabBar->count() > 0;
    const TActivityPage* shown = currentActivityPage();
    switch (state) {
    case TState::Always:
        return true;
    case TState::Client:
        return client;
    case TState::ActivityPage:
        return client && shown;
    case TState::RespPage:
        return client && shown == FRespPage;
    case TState::SelectedRow:
        return client && shown && shown->Grid()->SelectedDataRow() > 0;
    case TState::DataRows:
        return client && shown && shown->Grid()->HasDataRows();
    }
    return true;
}

void TfrmMain::updateCommandStates()
{
    const bool writable = !FSession.IsReadOnly();
    for (const TCommandState& command : qAsConst(FCommandStates)) {
        if (!command.Action)
            continue;
        const bool writing = writingCommands().contains(command.Action->objectName());
        command.Action->setEnabled(stateHolds(command.Enabled) && (writable || !writing));
        command.Action->setVisible(stateHolds(command.Visible));
    }
    FMenuNewActivity->setEnabled(writable);
    FRespPage->SetWritable(writable, writingCommands());
    FPcPage->SetWritable(writable, writingCommands());
}

QMenu* TfrmMain::menu(TMenu which)
{
    if (which == TMenu::ClientPopup)
        return FClientPopup;
    if (which == TMenu::Print) {
        if (!FPrintMenu) {
            FPrintMenu = new QMenu(this);
            FPrintMenu->setObjectName(QStringLiteral("PopupMenuPrint"));
            connect(FPrintMenu, &QMenu::aboutToShow, this, &TfrmMain::updateCommandStates);
        }
        return FPrintMenu;
    }
    if (which == TMenu::ToolBar)
        return nullptr;
    QMenu*& slot = FMenus[int(which)];
    if (!slot && which == TMenu::Extras) {
        // "Extras" stands before "?" and shows once it has a command.
        slot = new QMenu(QStringLiteral("Extras"), this);
        slot->setObjectName(QStringLiteral("mnuExtras"));
        menuBar()->insertMenu(FMenus[int(TMenu::Help)]->menuAction(), slot);
        connect(slot, &QMenu::aboutToShow, this, &TfrmMain::updateCommandStates);
    }
    return slot;
}

void TfrmMain::placeAction(TMenu which, QWidget* container, QAction* action)
{
    const QStringList& order = commandOrder(which);
    const int rank = rankOf(order, action);
    QAction* before = nullptr;
    for (QAction* existing : container->actions()) {
        if (rankOf(order, existing) > rank) {
            before = existing;
            break;
        }
    }
    container->insertAction(before, action);
}

void TfrmMain::AddPageCommand(TPage which, QAction* action, bool needsSelection, TRole role, QMenu* dropDown)
{
    switch (which) {
    case TPage::Resp:
    case TPage::Processor: {
        const TActivitySide side = which == TPage::Resp ? sideResp : sideProcessor;
        // The page owns its commands.
        action->setParent(page(side));
        page(side)->AddCommand(action, needsSelection, dropDown);
        if (role == TRole::New)
            FNewCommands[side] = action;
        return;
    }
    case TPage::Departments:
    case TPage::Toms:
    case TPage::Subcontractors: {
        const auto list = which == TPage::Departments ? TCommonDataPage::lstDepartments
                          : which == TPage::Toms      ? TCommonDataPage::lstToms
                                                      : TCommonDataPage::lstSubcontractors;
        action->setParent(FCorePage);
        FCorePage->AddCommand(list, action, needsSelection);
        if (role == TRole::Edit)
            FEditCommands[list] = action;
        return;
    }
    }
}

QStringList TfrmMain::SelectedEntry(TPage which) const
{
    switch (which) {
    case TPage::Resp:
    case TPage::Processor:
        return {}; // an activity page's selection is SelectedActivity()
    case TPage::Departments:
        return FCorePage->SelectedRow(TCommonDataPage::lstDepartments);
    case TPage::Toms:
        return FCorePage->SelectedRow(TCommonDataPage::lstToms);
    case TPage::Subcontractors:
        return FCorePage->SelectedRow(TCommonDataPage::lstSubcontractors);
    }
    return {};
}

void TfrmMain::AddMenuCommand(TMenu which, QAction* action, TState state, TState visible)
{
    if (!action->parent())
        action->setParent(this);
    if (which == TMenu::ToolBar) {
        placeAction(which, FToolBar, action);
        // The button goes by the command's name.
        if (QWidget* button = FToolBar->widgetForAction(action))
            button->setObjectName(action->objectName());
    } else {
        placeAction(which, menu(which), action);
    }
    if (state != TState::Always || visible != TState::Always) {
        FCommandStates.append({action, state, visible});
        action->setEnabled(stateHolds(state));
        action->setVisible(stateHolds(visible));
    }
}

void TfrmMain::SetDropDownMenu(QAction* toolBarCommand, TMenu which)
{
    FDropDowns.append({toolBarCommand, which});
    styleToolButtons();
}

void TfrmMain::PopupMenu(TMenu which, QAction* toolBarCommand)
{
    QMenu* shown = menu(which);
    if (!shown)
        return;
    const QWidget* button = toolBarCommand ? FToolBar->widgetForAction(toolBarCommand) : nullptr;
    shown->popup(button && button->isVisible() ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos());
}

int TfrmMain::FindActivityRow(TActivitySide side, int number) const
{
    return page(side)->Grid()->FindRow(number);
}

bool TfrmMain::SelectActivityRow(TActivitySide side, int number)
{
    TActivityGrid* grid = page(side)->Grid();
    const int row = grid->FindRow(number);
    if (row <= 0)
        return false;
    grid->SelectRow(row);
    grid->scrollTo(grid->model()->index(row - 1, 0));
    return true;
}

int TfrmMain::SelectedActivity(TActivitySide side) const
{
    const TActivityGrid* grid = page(side)->Grid();
    return grid->NumberAt(grid->SelectedDataRow());
}

std::optional<TActivitySide> TfrmMain::CurrentSide() const
{
    if (FTabBar->count() == 0)
        return std::nullopt;
    if (const TActivityPage* shown = currentActivityPage())
        return shown->IsProcessor() ? sideProcessor : sideResp;
    return std::nullopt;
}

void TfrmMain::OnPageShown(QObject* context, std::function<void()> fn)
{
    connect(FPages, &QTabWidget::currentChanged, context, [fn = std::move(fn)](int) { fn(); });
}
