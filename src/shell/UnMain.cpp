#include "shell/UnMain.h"

#include "activities/ActivityFiles.h"
#include "commondata/TomFiles.h"
#include "platform/Desktop.h"
#include "shell/Accounts.h"
#include "shell/Addresses.h"
#include "shell/UnLogin.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnCommonDataPage.h"
#include "shell/UnSplashScreen.h"
#include "storage/AtomicFile.h"
#include "storage/ClientFiles.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "storage/UnAddClient.h"
#include "storage/UnEditClient.h"
#include "storage/ZelClasses.h"
#include "ui/MsgBox.h"

#include <QActionGroup>
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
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
} // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Caption);
    setMinimumSize(600, 600);
    resize(1100, 760);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    createCentralArea();
    createMenus();
    createToolBar();
    statusBar()->setObjectName(QStringLiteral("StatusBar"));

    FStartupTimer.setSingleShot(true);
    connect(&FStartupTimer, &QTimer::timeout, this, &TfrmMain::onStartupTimer);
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
    layout->addWidget(FCentralStack, 1);
    setCentralWidget(central);

    connect(FTabBar, &QTabBar::currentChanged, this, &TfrmMain::onTabChanged);
    connect(FPages, &QTabWidget::currentChanged, this, &TfrmMain::onPageChanged);
    for (TActivityPage* page : {FRespPage, FPcPage}) {
        connect(page, &TActivityPage::DeleteRequested, this, [this, page] { DeleteActivity(page); });
        connect(page, &TActivityPage::EditRequested, this, [this, page] { EditActivity(page); });
    }
}

void TfrmMain::createMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("Datei"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* quit = file->addAction(QStringLiteral("Beenden"), this, &QWidget::close);
    quit->setObjectName(QStringLiteral("mnuFileExit"));
    quit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));

    QMenu* client = menuBar()->addMenu(QStringLiteral("Mandant"));
    client->setObjectName(QStringLiteral("mnuClient"));
    QAction* newClient = client->addAction(icon("list-add"), QStringLiteral("Neuer Mandant"), this, &TfrmMain::NewClient);
    newClient->setObjectName(QStringLiteral("mnuClientNew"));
    FMenuEditClient = client->addAction(QStringLiteral("Mandant bearbeiten"), this, &TfrmMain::EditClient);
    FMenuEditClient->setObjectName(QStringLiteral("mnuClientEdit"));
    FMenuDeleteClient = client->addAction(QStringLiteral("Mandant löschen"), this, &TfrmMain::DeleteClient);
    FMenuDeleteClient->setObjectName(QStringLiteral("mnuClientDelete"));
    FClientSubMenu = client->addMenu(QStringLiteral("Mandant"));
    FClientSubMenu->setObjectName(QStringLiteral("mnuClientClients"));
    connect(client, &QMenu::aboutToShow, this, &TfrmMain::updateMenus);

    QMenu* process = menuBar()->addMenu(QStringLiteral("Verarbeitungstätigkeit"));
    process->setObjectName(QStringLiteral("mnuProcess"));
    FMenuDeleteActivity = process->addAction(QStringLiteral("Löschen"), this, [this] {
        if (TActivityPage* page = currentActivityPage())
            DeleteActivity(page);
    });
    FMenuDeleteActivity->setObjectName(QStringLiteral("mnuProcessDelete"));
    FMenuDeleteActivity->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    FMenuEditActivity = process->addAction(QStringLiteral("Bearbeiten"), this, [this] {
        if (TActivityPage* page = currentActivityPage())
            EditActivity(page);
    });
    FMenuEditActivity->setObjectName(QStringLiteral("mnuProcessEdit"));
    FMenuEditActivity->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(process, &QMenu::aboutToShow, this, &TfrmMain::updateMenus);

    QMenu* view = menuBar()->addMenu(QStringLiteral("Ansicht"));
    view->setObjectName(QStringLiteral("mnuView"));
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
    QAction* helpPage = help->addAction(QStringLiteral("Hilfe"), this, [this] { OpenURL(Addresses::HelpPage()); });
    helpPage->setObjectName(QStringLiteral("mnuHelpHelp"));
    helpPage->setShortcut(QKeySequence(Qt::Key_F1));

    // The client pop-up menu: its first item shows only when the toolbar button opens it.
    FPopupNewClient = FClientPopup->addAction(QStringLiteral("Neuer Mandant"), this, &TfrmMain::NewClient);
    FPopupNewClient->setObjectName(QStringLiteral("popClientNew"));
    FPopupNewClient->setVisible(false);
    FPopupEditClient = FClientPopup->addAction(QStringLiteral("Mandant bearbeiten"), this, &TfrmMain::EditClient);
    FPopupEditClient->setObjectName(QStringLiteral("popClientEdit"));
    FPopupDeleteClient = FClientPopup->addAction(QStringLiteral("Mandant löschen"), this, &TfrmMain::DeleteClient);
    FPopupDeleteClient->setObjectName(QStringLiteral("popClientDelete"));
    FClientPopup->addSeparator();
}

void TfrmMain::createToolBar()
{
    FToolBar = addToolBar(QStringLiteral("Werkzeuge"));
    FToolBar->setObjectName(QStringLiteral("ToolBarMain"));
    FToolBar->setMovable(false);
    FToolBar->setIconSize(QSize(22, 22));
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    FNewClientButton = new QToolButton(FToolBar);
    FNewClientButton->setObjectName(QStringLiteral("toolbtnNewClient"));
    FNewClientButton->setText(QStringLiteral("Neuer Mandant"));
    FNewClientButton->setIcon(icon("list-add"));
    FNewClientButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(FNewClientButton, &QToolButton::clicked, this, &TfrmMain::onNewClientButton);
    FToolBar->addWidget(FNewClientButton);
    styleToolButtons();
    QAction* helpPage = FToolBar->addAction(icon("help-browser"), QStringLiteral("Hilfe"), this,
                                            [this] { OpenURL(Addresses::HelpPage()); });
    helpPage->setObjectName(QStringLiteral("toolbtnHelp"));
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
    FSaveDir = DataFolder::Location();
    AtomicFile::SetGuardedFolder(FSaveDir);
    const QString users = Accounts::GetUserConfigFile(FSaveDir);
    QString userName;
    bool guarded = false;
    try {
        guarded = Accounts::HasAccounts(users);
    } catch (const EVelloxError& e) {
        // Accounts that exist but cannot be read never let the program open unguarded.
        MsgBox::Error(nullptr, e.Message() + QStringLiteral("\r\rOhne lesbare Benutzerkonten kann sich niemand "
                                                            "anmelden. Das Programm wird beendet."));
        return false;
    }
    if (const QString problem = TConfigFile::ScrambleKeyProblem(); !problem.isEmpty())
        MsgBox::Warning(nullptr, problem);
    if (guarded) {
        TfrmLogin login(nullptr, users);
        if (login.exec() != QDialog::Accepted)
            return false;
        userName = login.UserName();
        SetLoginUserName(userName);
    }
    AtomicFile::RemoveLeftovers(FSaveDir, RunStarted);
    Settings = CommonSettings::Load(FSaveDir);
    Settings.UserName = userName;
    styleToolButtons();
    return true;
}

void TfrmMain::styleToolButtons()
{
    if (!FNewClientButton)
        return;
    if (Settings.FixItToolBarNoDropDown) {
        FNewClientButton->setMenu(nullptr);
        FNewClientButton->setPopupMode(QToolButton::DelayedPopup);
    } else {
        FNewClientButton->setMenu(FClientPopup);
        FNewClientButton->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // The pop-up offers "Neuer Mandant" itself only when the button opens it.
    FPopupNewClient->setVisible(Settings.FixItToolBarNoDropDown && !Settings.FixItToolBarNoPopup);
}

void TfrmMain::onNewClientButton()
{
    if (Settings.FixItToolBarNoDropDown && !Settings.FixItToolBarNoPopup) {
        FClientPopup->popup(FNewClientButton->mapToGlobal(QPoint(0, FNewClientButton->height())));
        return;
    }
    NewClient();
}

QString TfrmMain::CurrentClient() const
{
    const int index = FTabBar->currentIndex();
    return index >= 0 ? FTabBar->tabText(index) : QString();
}

QString TfrmMain::GetCurrSaveDir() const
{
    return ::GetCurrSaveDir(FSaveDir, CurrentClient());
}

void TfrmMain::addClientItem(QMenu* menu, const QString& name, int tabIndex, bool checked)
{
    auto* item = new TCustomMenuItem(name, tabIndex, menu);
    item->setCheckable(true);
    item->setChecked(checked);
    connect(item, &QAction::triggered, this, [this, item] {
        item->setChecked(FTabBar->currentIndex() == item->AssociatedTabIndex);
        LoadClient(item);
    });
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
    const QStringList clients = DataFolder::EnumerateClients(FSaveDir, &refused);
    // Told once, not at every reload.
    if (refused != FRefusedClients && !refused.isEmpty())
        MsgBox::Warning(this, DataFolder::RefusedClientsMessage(refused));
    FRefusedClients = refused;
    int selected = 0;
    for (int i = 0; i < clients.size(); ++i) {
        FTabBar->addTab(icon("system-users"), clients[i]);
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
    if (OnCloseSearch)
        OnCloseSearch();
    rebuildClients(client);

    const bool any = FTabBar->count() > 0;
    FPopupEditClient->setEnabled(any);
    FPopupDeleteClient->setEnabled(any);
    FClientButton->setVisible(any && FViewQuickSelect->isChecked());
    if (!any) {
        FRespPage->Grid()->SetRows({});
        FPcPage->Grid()->SetRows({});
        FCorePage->Clear();
        FCentralStack->setCurrentWidget(FNoClientLabel);
        return;
    }

    const QString folder = GetCurrSaveDir();
    const bool encrypted = Settings.EncryptFiles;
    try {
        const TClientData data = ClientFiles::ReadClient(folder, encrypted);
        FRespPage->SetAddressFields(data.RespData, data.RespAgent, data.RespPrivacyOfficer);
        FPcPage->SetAddressFields(data.PcData, data.PcAgent, data.PcPrivacyOfficer);
        FRespPage->Grid()->SetRows(
            ScheduleIndex::LoadShedule(ActivityFiles::IndexFileName(folder, sideResp), encrypted));
        FPcPage->Grid()->SetRows(ScheduleIndex::LoadShedule(ActivityFiles::IndexFileName(folder, sideProcessor), encrypted));
        FCorePage->SetDepartments(CommonDataLists::Departments(folder, encrypted));
        FCorePage->SetToms(TomFiles::List(folder));
        FCorePage->SetSubcontractors(CommonDataLists::Subcontractors(folder, encrypted));
    } catch (...) {
        FPages->setCurrentIndex(0);
        FCentralStack->setCurrentWidget(FPages);
        throw;
    }

    FPages->setCurrentIndex(0);
    FCentralStack->setCurrentWidget(FPages);
    FLoading = false;

    if (FSplash)
        return; // the start-up timer takes over
    runClientDialog(ShellRules::ClientDialog(respHasActivities(), todoExists(), Settings.EvalOnStartup));
}

bool TfrmMain::respHasActivities() const
{
    return FRespPage->Grid()->HasDataRows();
}

bool TfrmMain::todoExists() const
{
    return FTabBar->count() > 0 && QFileInfo::exists(GetToDoListFileName(FSaveDir, CurrentClient()));
}

void TfrmMain::runClientDialog(ShellRules::TStartupDialog dialog)
{
    if (dialog == ShellRules::TStartupDialog::NewClient) {
        NewClient();
        return;
    }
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
                                              Settings.EvalOnStartup));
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
    LoadData(FTabBar->tabText(index));
}

void TfrmMain::LoadClient(TCustomMenuItem* menuItem)
{
    if (!menuItem || menuItem->AssociatedTabIndex == FTabBar->currentIndex())
        return;
    const QString name = FTabBar->tabText(menuItem->AssociatedTabIndex);
    if (!MsgBox::AskYesNo(this, QStringLiteral("Möchten Sie jetzt zum Mandant \"") + name + QStringLiteral("\" wechseln?")))
        return;
    LoadData(name);
}

void TfrmMain::NewClient()
{
    TfrmAddClient dialog(this, FSaveDir, Settings.EncryptFiles);
    if (dialog.exec() == QDialog::Accepted)
        LoadData(dialog.ClientName());
}

void TfrmMain::EditClient()
{
    if (FTabBar->count() == 0) {
        QApplication::beep();
        return;
    }
    TfrmEditClient dialog(this, FSaveDir, Settings.EncryptFiles, CurrentClient());
    if (dialog.exec() != QDialog::Accepted)
        return;
    LoadData(dialog.ClientName());
    dialog.RaiseRenameError();
}

void TfrmMain::DeleteClient()
{
    if (FTabBar->count() == 0) {
        QApplication::beep();
        return;
    }
    const QString name = CurrentClient();
    if (MsgBox::Show(this, MsgBox::AppTitle,
                     QStringLiteral("Sind Sie wirklich sicher, dass Sie den Mandant \"") + name
                         + QStringLiteral("\" löschen möchten?"),
                     MsgBox::Icon::Error, MsgBox::Yes | MsgBox::No, MsgBox::No)
        != MsgBox::Yes)
        return;
    if (Desktop::MoveToTrash(GetCurrSaveDir()))
        LoadData(QString());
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

void TfrmMain::onPageChanged(int)
{
    if (FPages->currentWidget() == FCorePage && OnCloseSearch)
        OnCloseSearch();
}

void TfrmMain::updateMenus()
{
    const bool any = FTabBar->count() > 0;
    FMenuEditClient->setEnabled(any);
    FMenuDeleteClient->setEnabled(any);
    const TActivityPage* page = currentActivityPage();
    const bool rowSelected = any && page && page->Grid()->SelectedRow() > 0;
    FMenuDeleteActivity->setEnabled(rowSelected);
    FMenuEditActivity->setEnabled(rowSelected);
}

void TfrmMain::DeleteActivity(TActivityPage* page)
{
    TActivityGrid* grid = page->Grid();
    const int row = grid->SelectedRow();
    if (!grid->HasDataRows() || row <= 0 || grid->Cell(0, row).isEmpty())
        return;
    if (MsgBox::Show(this, MsgBox::AppTitle, ScheduleIndex::DeleteQuestion(grid->Cell(1, row)), MsgBox::Icon::Warning,
                     MsgBox::Yes | MsgBox::No, MsgBox::No)
        != MsgBox::Yes)
        return;
    const TActivitySide side = page->IsProcessor() ? sideProcessor : sideResp;
    ScheduleIndex::MarkDeleted(ActivityFiles::IndexFileName(GetCurrSaveDir(), side), Settings.EncryptFiles,
                               grid->Cell(0, row));
    grid->DelRow(row);
}

void TfrmMain::EditActivity(TActivityPage* page)
{
    TActivityGrid* grid = page->Grid();
    const int row = grid->SelectedRow();
    if (row <= 0 || grid->Cell(0, row).isEmpty())
        return;
    const TActivitySide side = page->IsProcessor() ? sideProcessor : sideResp;
    const int number = grid->Cell(0, row).toInt();
    const QString fileName = ActivityFiles::ActivityFileName(GetCurrSaveDir(), side, number);
    if (!QFileInfo(fileName).isFile()) {
        MsgBox::Error(this, ScheduleIndex::MissingFileMessage(fileName));
        return;
    }
    if (OnEditActivity)
        OnEditActivity(side, number, fileName);
}

// ---- open ----

bool TfrmMain::OpenURL(const QString& url)
{
    for (;;) {
        const Desktop::OpenResult result = Desktop::Open(url);
        if (result.Ok())
            return true;
        const QString message = ShellRules::OpenFailureMessage(url, ShellRules::OpenFailureText(result.Code));
        if (MsgBox::Show(this, MsgBox::AppTitle, message, MsgBox::Icon::Error, MsgBox::Retry | MsgBox::Cancel)
            != MsgBox::Retry)
            return false;
    }
}
