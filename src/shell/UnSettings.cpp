/*
 * Builds the settings dialog from code, page by page, and moves values between its fields and a
 * settings record. The constructor creates the pages first and then calls showSettings(), which
 * copies the stored settings into the fields. From there nothing flows back until okClicked()
 * gathers the fields into one edit record and hands it to the callback the caller supplied; its
 * answer decides whether the dialog closes. The user commands are the exception: they go to the
 * accounts of the current data folder as soon as they are run, so they are no part of what OK
 * hands over. Those commands share one pattern: ask, run the change through runCommand(), and
 * touch the list on screen only if that succeeded.
 */
#include "shell/UnSettings.h"

#include "shell/Accounts.h"
#include "shell/Addresses.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "ui/DialogButtons.h"
#include "ui/MsgBox.h"
#include "ui/OpenUrl.h"
#include "ui/RadioGroup.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using UserAccounts::TCommand;

namespace {

// In characters. Limits the path field and the folder taken over in selectDir(), so both cut at
// the same place.
constexpr int MaxPathLength = 1024;

// Label texts such as this one may hold \r\n, because wrappedLabel() converts it to \n.
const QString SaveDirHint = QStringLiteral(
    "Hinweis: Sie können als Speicherort auch einen externen Datenträger oder ein Netzwerklaufwerk verwenden. "
    "Diese müssen jedoch vor jedem Programmstart verfügbar sein. Anderenfalls wird das Programm zurückgesetzt und "
    "der Standardspeicherort verwendet.\r\n\r\nWenn Sie dieses Programm portabel auf einem USB-Stick nutzen, achten "
    "Sie darauf, dass die Dateien ebenfalls auf dem USB-Stick gespeichert werden.");
const QString UsersHint = QStringLiteral(
    "Legen Sie hier die Benutzer für dieses Programm an. Sobald Sie einen Benutzer anlegen, kann dieses Programm "
    "nur noch von den angelegten und angemeldeten Nutzern gestartet werden.");
const QString EvaluationHint = QStringLiteral(
    "Verarbeitungstätigkeiten ändern sich mit der Zeit: neue Software, andere Empfänger, geänderte Fristen. "
    "Damit das Verzeichnis aktuell bleibt, legt Ihnen das Programm jede Verarbeitungstätigkeit regelmäßig zur "
    "Überprüfung (Evaluierung) vor. Je höher ihr Risiko, desto kürzer sollte der Abstand sein. Legen Sie hier "
    "fest, nach wie vielen Tagen eine Verarbeitungstätigkeit wieder vorgelegt wird.");
const QString DropDownHelp = QStringLiteral(
    "Hilft, wenn die Pfeile der Buttons „Neuer Mandant“ und „Drucken“ in der Toolbar nicht richtig angezeigt "
    "werden oder nicht reagieren. Die Menüs öffnen sich dann mit einem Klick auf den Button.");
const QString PopupHelp = QStringLiteral(
    "Hilft, wenn sich die Menüs der Toolbar-Buttons nicht öffnen oder an der falschen Stelle erscheinen. Die "
    "Buttons führen dann direkt ihre Funktion aus.");
const QString RepaintHelp = QStringLiteral(
    "Behebt Darstellungsfehler einiger Grafiktreiber, bei denen Steuerelemente nicht oder nur teilweise "
    "gezeichnet werden. Diese Einstellung ist immer eingeschaltet.");
const QString HtmlpressHelp = QStringLiteral(
    "PDF-Dateien werden vom Hilfsprogramm Htmlpress in einem eigenen Prozess erzeugt. Nutzen Sie diese "
    "Einstellung, wenn das Programm beim Erstellen von PDF-Dateien hängt oder abstürzt.");
const QString DebuggerWarning = QStringLiteral(
    "Achtung: Die erweiterte Fehlersuche zeigt jeden Fehler sofort mit einem Fehlerbericht an, auch Fehler, die "
    "das Programm selbst behandelt und die Sie sonst nicht bemerken würden. Es können daher viele Meldungen "
    "erscheinen. Schalten Sie sie nur ein, wenn Sie einem Problem auf den Grund gehen möchten oder der "
    "Hersteller Sie darum bittet. Die Einstellung gilt nur bis zum Ende dieser Programmsitzung.");
// The message box texts separate their paragraphs with \r\r and go to MsgBox as they are; they do
// not pass through wrappedLabel().
const QString HtmlpressDownloadQuestion = QStringLiteral(
    "Klicken Sie auf „OK“, um jetzt die Setupdateien von Htmlpress („htmlpress.exe“) zu laden. Führen Sie nach "
    "dem Download die Installation aus.\r\rDie Downloadgröße beträgt ca. 2,3 MB. Für die Installation wird ca. "
    "5,6 MB freier Festplattenspeicherplatz benötigt.");
const QString HtmlpressAfterDownload = QStringLiteral(
    "Klicken Sie nach der Installation von Htmlpress („htmlpress.exe“) auf „OK“, um die Funktion zur Nutzung "
    "eines externen FDP-Druckers zu aktivieren. Wenn Sie vor dem Abschluss der Installation auf „OK“ klicken, "
    "steht die Funktion zur Aktivierung eines externen PDF-Druckers erst nach einem Programneustart aktiviert.");
const QString HtmlpressInfo = QStringLiteral(
    "Zum externen Drucken von PDF-Dateien wird die Datei „htmlpress.exe“ benötigt. Die Datei „htmlpress.exe“ "
    "wurde im System nicht gefunden!\r\rSie können die externe Druckfunktion nachinstallieren, in dem Sie auf "
    "„Jetzt installieren“ klicken. Führen Sie nach dem Download das Installationsprogramm aus.");

// Works on a copy of the text, so the shared constants stay unchanged. The parent owns the label,
// and callers that need it later keep the returned pointer or find it by its object name.
QLabel* wrappedLabel(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")), parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Creates a field for a number of days from 1 to `maximum`. The range also applies to setValue():
// with a maximum of 365, a stored 400 is shown as 365 and a stored 0 as 1, and okClicked() then
// hands on the shown number.
QSpinBox* dayField(const QString& objectName, int maximum, QWidget* parent)
{
    auto* field = new QSpinBox(parent);
    field->setObjectName(objectName);
    field->setRange(1, maximum);
    // An empty field or a number below 1 becomes 1 when the field is left.
    field->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    field->setMinimumWidth(64);
    return field;
}

// "<before> [field] <after>" in one row of the grid.
void addDayRow(QGridLayout* grid, int row, const QString& before, QSpinBox* field, const QString& after)
{
    // The labels take their parent from the field, since the grid is not yet attached to the page
    // while createEvaluationPage() fills its rows.
    grid->addWidget(new QLabel(before, field->parentWidget()), row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(new QLabel(after, field->parentWidget()), row, 2);
}

// Adds a check box with its explanation below it. `helpLabel` is for callers that must reach the
// explanation later, for example to grey it out together with the box.
QCheckBox* fixItOption(QVBoxLayout* layout, const QString& objectName, const QString& caption, const QString& help,
                       QLabel** helpLabel = nullptr)
{
    // The layout must already be installed on a widget; otherwise this is null and the box and its
    // label would be created without a parent.
    QWidget* parent = layout->parentWidget();
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(objectName);
    // The label's name comes from the box's name with its three-letter prefix swapped:
    // "chbHtmlpress" gives "lblHtmlpress". Object names passed in therefore need a prefix of
    // exactly three letters.
    QLabel* label = wrappedLabel(help, QStringLiteral("lbl") + objectName.mid(3), parent);
    label->setContentsMargins(22, 0, 0, 6);
    layout->addWidget(box);
    layout->addWidget(label);
    if (helpLabel)
        *helpLabel = label;
    return box;
}

} // namespace

// Both folder members start with the same value, but only FDataFolder is replaced later, by the
// result of okClicked(). The settings are kept as a copy, so the caller's record is not changed
// through the fields; edits leave the dialog through `apply`.
TfrmSettings::TfrmSettings(QWidget* parent, const QString& dataFolder, const TCommonSettings& settings,
                           const TStoreContext& store, TApply apply, TPage page)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , FOpenedFolder(dataFolder)
    , FDataFolder(dataFolder)
    , FSettings(settings)
    , FStore(store)
    , FApply(std::move(apply))
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    resize(760, 540);

    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The order of the tabs must match the values of TPage, because the constructor casts `page`
    // straight to a tab index. A tab inserted or moved here without the same change there would
    // open the dialog on the wrong page.
    PageControl->addTab(createStoragePage(), QStringLiteral("Speicherort"));
    PageControl->addTab(createSecurityPage(), QStringLiteral("Sicherheit"));
    PageControl->addTab(createEvaluationPage(), QStringLiteral("Evaluierung"));
    PageControl->addTab(createTroubleshootingPage(), QStringLiteral("Problembehandlung"));
    PageControl->addTab(createDebuggerPage(), QStringLiteral("Debugger"));
    layout->addWidget(PageControl, 1);
    const TDialogButtons buttons = AddOkCancel(layout, this);
    btnOK = buttons.OK;
    btnCancel = buttons.Cancel;
    connect(btnOK, &QPushButton::clicked, this, &TfrmSettings::okClicked);

    // Needs all pages to exist, as it writes to fields that the create functions above assign.
    showSettings();
    PageControl->setCurrentIndex(static_cast<int>(page));
}

// ---- pages ----

QWidget* TfrmSettings::createStoragePage()
{
    // The dialog is only the first parent; addTab() hands the page over to the tab widget. The
    // same goes for the other pages.
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Speicherort Datenbank und Dateien"), page);
    group->setObjectName(QStringLiteral("grpSaveDir"));
    auto* groupLayout = new QVBoxLayout(group);
    auto* row = new QHBoxLayout;
    edtSaveDir = new QLineEdit(group);
    edtSaveDir->setObjectName(QStringLiteral("edtSaveDir"));
    // The path cannot be typed, so while the dialog is open it changes only through selectDir().
    // The field itself holds the chosen folder until OK.
    edtSaveDir->setReadOnly(true);
    edtSaveDir->setMaxLength(MaxPathLength);
    btnSelectDir = new QToolButton(group);
    btnSelectDir->setObjectName(QStringLiteral("btnSelectDir"));
    btnSelectDir->setToolTip(QStringLiteral("Ordner wählen"));
    btnSelectDir->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    row->addWidget(edtSaveDir, 1);
    row->addWidget(btnSelectDir);
    groupLayout->addLayout(row);
    groupLayout->addWidget(wrappedLabel(SaveDirHint, QStringLiteral("lblSaveDirHint"), group));
    layout->addWidget(group);
    layout->addStretch(1);
    connect(btnSelectDir, &QToolButton::clicked, this, &TfrmSettings::selectDir);
    return page;
}

QWidget* TfrmSettings::createSecurityPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // The order of the captions carries the meaning: index 0 stands for EncryptFiles being true
    // and index 1 for false. showSettings() and okClicked() both rely on it.
    rgEncryption = new TRadioGroup(
        QStringLiteral("rgEncryption"), QStringLiteral("Verschlüsselung"),
        {QStringLiteral("Dateien verschlüsseln"), QStringLiteral("Dateien nicht verschlüsseln")}, page);
    layout->addWidget(rgEncryption);

    auto* group = new QGroupBox(QStringLiteral("Benutzer"), page);
    group->setObjectName(QStringLiteral("grpUsers"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(wrappedLabel(UsersHint, QStringLiteral("lblUsersHint"), group));
    auto* toolBar = new QToolBar(group);
    toolBar->setObjectName(QStringLiteral("ToolBarUsers"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setIconSize(QSize(16, 16));
    // Creates an action that belongs to the toolbar. The icon name is completed to a resource
    // path, so "list-add" becomes ":/icons/list-add-16.png"; a new icon must be in the resources
    // under that pattern.
    const auto addAction = [toolBar](const char* name, const QString& caption, const char* icon) {
        QAction* action = toolBar->addAction(QIcon(QStringLiteral(":/icons/%1-16.png").arg(QLatin1String(icon))),
                                             caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    actNewUser = addAction("actNewUser", QStringLiteral("Neuer Benutzer"), "list-add");
    actEditUser = addAction("actEditUser", QStringLiteral("Benutzer bearbeiten"), "accessories-text-editor");
    actDeleteUser = addAction("actDeleteUser", QStringLiteral("Benutzer löschen"), "edit-delete");
    actResetPassword = addAction("actResetPassword", QStringLiteral("Kennwort zurücksetzen"), "system-lock-screen");
    groupLayout->addWidget(toolBar);
    lstUsers = new QListWidget(group);
    lstUsers->setObjectName(QStringLiteral("lstUsers"));
    lstUsers->setAccessibleName(QStringLiteral("Benutzer"));
    groupLayout->addWidget(lstUsers, 1);
    layout->addWidget(group, 1);

    connect(actNewUser, &QAction::triggered, this, &TfrmSettings::newUser);
    connect(actEditUser, &QAction::triggered, this, &TfrmSettings::editUser);
    connect(actDeleteUser, &QAction::triggered, this, &TfrmSettings::deleteUser);
    connect(actResetPassword, &QAction::triggered, this, &TfrmSettings::resetPassword);
    // The signal's item argument is dropped; editUser() looks up the current item itself. A double
    // click does not go through actEditUser, so the enabled state of that action does not guard
    // this path.
    connect(lstUsers, &QListWidget::itemDoubleClicked, this, &TfrmSettings::editUser);
    // Keeps the three commands that need a user in step with the selection. loadUsers() and
    // deleteUser() call the same method directly after they have changed the list.
    connect(lstUsers, &QListWidget::itemSelectionChanged, this, &TfrmSettings::updateUserActions);
    return page;
}

QWidget* TfrmSettings::createEvaluationPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(EvaluationHint, QStringLiteral("lblEvalHint"), page));
    auto* grid = new QGridLayout;
    edtEvalAfterCreation = dayField(QStringLiteral("edtEvalAfterCreation"), 30, page);
    edtEvalHighRisk = dayField(QStringLiteral("edtEvalHighRisk"), 365, page);
    edtEvalRisk = dayField(QStringLiteral("edtEvalRisk"), 365, page);
    edtEvalLowRisk = dayField(QStringLiteral("edtEvalLowRisk"), 365, page);
    addDayRow(grid, 0, QStringLiteral("Vorlage zur Korrektur nach der Erfassung für"), edtEvalAfterCreation,
              QStringLiteral("Tage nach 3 Tage Ruhezeit"));
    addDayRow(grid, 1, QStringLiteral("Verarbeitungstätigkeiten mit hohem Risiko nach"), edtEvalHighRisk,
              QStringLiteral("Tage"));
    addDayRow(grid, 2, QStringLiteral("Verarbeitungstätigkeiten mit Risiko nach"), edtEvalRisk, QStringLiteral("Tage"));
    addDayRow(grid, 3, QStringLiteral("Verarbeitungstätigkeiten mit geringem Risiko nach"), edtEvalLowRisk,
              QStringLiteral("Tage"));
    // Column 3 holds no widgets. It takes up the spare width, so the day fields stay close to
    // their texts when the dialog is widened.
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    chbEvalOnStartup = new QCheckBox(
        QStringLiteral("Automatisch beim Start prüfen. Anderenfalls müssen Sie die Evaluierung selbst aufrufen."),
        page);
    chbEvalOnStartup->setObjectName(QStringLiteral("chbEvalOnStartup"));
    layout->addWidget(chbEvalOnStartup);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmSettings::createTroubleshootingPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    chbNoToolBarDropDown = fixItOption(
        layout, QStringLiteral("chbNoToolBarDropDown"),
        QStringLiteral("Drop-Down-Buttons in der Toolbar im Hauptfenster durch normale Buttons ersetzen"),
        DropDownHelp);
    chbNoToolBarPopup = fixItOption(layout, QStringLiteral("chbNoToolBarPopup"),
                                    QStringLiteral("Popup-Menus in der Toolbar verhindern"), PopupHelp);
    chbManualRepaint = fixItOption(layout, QStringLiteral("chbManualRepaint"),
                                   QStringLiteral("Steuerelemente manuell zeichnen"), RepaintHelp);
    // The only option that keeps its help label, because showHtmlpressFound() enables and disables
    // the two together.
    chbHtmlpress = fixItOption(layout, QStringLiteral("chbHtmlpress"), QStringLiteral("Externen PDF-Drucker verwenden"),
                               HtmlpressHelp, &lblHtmlpress);

    // Takes the place of a usable option while the helper program is not found;
    // showHtmlpressFound() sets its visibility.
    pnlHtmlpress = new QFrame(page);
    pnlHtmlpress->setObjectName(QStringLiteral("pnlHtmlpress"));
    pnlHtmlpress->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QHBoxLayout(pnlHtmlpress);
    auto* missing = new QLabel(QStringLiteral("Der externe PDF-Drucker ist nicht installiert!"), pnlHtmlpress);
    missing->setObjectName(QStringLiteral("lblHtmlpressMissing"));
    btnHtmlpressInstall = new QPushButton(QStringLiteral("Jetzt installieren"), pnlHtmlpress);
    btnHtmlpressInstall->setObjectName(QStringLiteral("btnHtmlpressInstall"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one of these two buttons instead of the dialog's default button.
    btnHtmlpressInstall->setAutoDefault(false);
    btnHtmlpressInfo = new QPushButton(QStringLiteral("Info"), pnlHtmlpress);
    btnHtmlpressInfo->setObjectName(QStringLiteral("btnHtmlpressInfo"));
    btnHtmlpressInfo->setAutoDefault(false);
    panel->addWidget(missing, 1);
    panel->addWidget(btnHtmlpressInstall);
    panel->addWidget(btnHtmlpressInfo);
    layout->addWidget(pnlHtmlpress);
    layout->addStretch(1);

    // Always on: a click that clears it sets it again.
    connect(chbManualRepaint, &QCheckBox::toggled, this, [this](bool on) {
        // setChecked() emits toggled again, this time with true. That nested call fails the test
        // and does nothing, which ends the recursion after one step.
        if (!on)
            chbManualRepaint->setChecked(true);
    });
    connect(btnHtmlpressInstall, &QPushButton::clicked, this, &TfrmSettings::installHtmlpress);
    connect(btnHtmlpressInfo, &QPushButton::clicked, this,
            [this] { MsgBox::Show(this, MsgBox::AppTitle, HtmlpressInfo, MsgBox::Icon::Information, MsgBox::Ok); });
    return page;
}

QWidget* TfrmSettings::createDebuggerPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Erweiterte Fehlersuche"), page);
    group->setObjectName(QStringLiteral("grpDebugger"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(wrappedLabel(DebuggerWarning, QStringLiteral("lblDebuggerWarning"), group));
    // Here too the position is the value: index 0 means every error, index 1 only the unhandled
    // ones.
    rgDebugger = new TRadioGroup(QStringLiteral("rgDebugger"), QStringLiteral("Laufzeitdebugger"),
                                 {QStringLiteral("Alle Fehler debuggen (erweiterte Fehlersuche)"),
                                  QStringLiteral("Nur unbehandelte Fehler debuggen (empfohlen)")},
                                 group);
    groupLayout->addWidget(rgDebugger);
    layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

// ---- opening ----

void TfrmSettings::showSettings()
{
    // Shows the folder in use, which is also the one whose accounts loadUsers() lists below.
    edtSaveDir->setText(FDataFolder);
    rgEncryption->SetItemIndex(FSettings.EncryptFiles ? 0 : 1);
    loadUsers();
    edtEvalAfterCreation->setValue(FSettings.EvalAfterCreationDays);
    edtEvalHighRisk->setValue(FSettings.EvalHighRiskDays);
    edtEvalRisk->setValue(FSettings.EvalRiskDays);
    edtEvalLowRisk->setValue(FSettings.EvalLowRiskDays);
    chbEvalOnStartup->setChecked(FSettings.EvalOnStartup);
    chbNoToolBarDropDown->setChecked(FSettings.FixItToolBarNoDropDown);
    chbNoToolBarPopup->setChecked(FSettings.FixItToolBarNoPopup);
    chbManualRepaint->setChecked(FSettings.FixItManualRepaint);
    chbHtmlpress->setChecked(FSettings.FixItHtmlpress);
    // Enabling does not touch the check mark. If the option is stored as on but the helper is not
    // found, the box stays ticked and greyed, and okClicked() hands the tick on unchanged.
    showHtmlpressFound(FSettings.FixItHtmlpressExists);
    rgDebugger->SetItemIndex(FSettings.DebugHook ? 0 : 1);
}

// Fills the list from the accounts file of FDataFolder, not from the folder shown in the path
// field. If reading fails, the error is shown, the list stays empty and the dialog remains usable
// for the other settings.
void TfrmSettings::loadUsers()
{
    lstUsers->clear();
    try {
        // The user commands change nothing that another user changed since this list was read.
        FUsersRead.reset();
        // Created before List() reads the same file and held in a member, so it outlives this
        // method and is still there when a user command runs. The reset() above ends the previous
        // one first; a plain assignment would construct the new object while the old one still
        // existed.
        FUsersRead = std::make_unique<Team::TNotedRead>(FStore, Accounts::GetUserConfigFile(FDataFolder));
        lstUsers->addItems(UserAccounts::List(Accounts::GetUserConfigFile(FDataFolder), FStore));
    } catch (const EVelloxError& e) {
        MsgBox::Error(this, e.Message());
    }
    updateUserActions();
}

// The hint panel and the option exclude each other: either the panel offers the installation, or
// the check box can be used.
void TfrmSettings::showHtmlpressFound(bool found)
{
    pnlHtmlpress->setVisible(!found);
    chbHtmlpress->setEnabled(found);
    lblHtmlpress->setEnabled(found);
}

void TfrmSettings::selectDir()
{
    // An empty result leaves the path as it was. A chosen folder goes only into the field:
    // FDataFolder keeps its value, so the user commands go on working in the old folder until OK
    // has been applied.
    const QString folder = MsgBox::FolderName(this, QStringLiteral("Datenbank-Speicherordner wählen:"),
                                              edtSaveDir->text());
    if (!folder.isEmpty())
        edtSaveDir->setText(folder.left(MaxPathLength));
}

// Each step depends on the one before: consent, then opening the download, then a second look for
// the helper. Stopping at either of the first two leaves the page unchanged.
void TfrmSettings::installHtmlpress()
{
    if (MsgBox::Show(this, MsgBox::AppTitle, HtmlpressDownloadQuestion, MsgBox::Icon::Information,
                     MsgBox::Ok | MsgBox::Cancel)
        != MsgBox::Ok)
        return;
    if (!ui::OpenURL(this, Addresses::HtmlpressSetup()))
        return;
    // This box is the waiting point: the user installs the helper while it is open, and the search
    // below runs once it is closed. If the helper is still not found, the panel simply stays and
    // the button can be used again.
    MsgBox::Information(this, HtmlpressAfterDownload);
    QString path;
    if (CommonSettings::FixItHtmlpressIsInstalled(path)) {
        showHtmlpressFound(true);
        chbHtmlpress->setChecked(true);
    }
}

// ---- user commands ----

void TfrmSettings::updateUserActions()
{
    // Both tests are needed, because in Qt an item can be current without being selected. The
    // commands below repeat the check before they use the item.
    const bool selected = lstUsers->currentItem() && lstUsers->currentItem()->isSelected();
    actEditUser->setEnabled(selected);
    actDeleteUser->setEnabled(selected);
    actResetPassword->setEnabled(selected);
}

// Asks until the name is accepted or the input is cancelled; an empty result means cancelled, and
// callers stop on it. `name` is a copy that the loop reuses, so after a refusal the user corrects
// the last entry instead of starting over. `edited` is the present name when renaming and empty
// for a new user.
QString TfrmSettings::askName(const QString& caption, TCommand command, QString name, const QString& edited)
{
    // The names come from the list on screen, so the check compares with what was last loaded plus
    // this dialog's own changes, without reading the file again.
    QStringList users;
    for (int i = 0; i < lstUsers->count(); ++i)
        users << lstUsers->item(i)->text();
    for (;;) {
        if (!MsgBox::InputQuery(this, caption, QStringLiteral("Vor- und Nachname:"), name))
            return QString();
        // Cleaned before the check, so the name that was checked is exactly the name returned and
        // written.
        name = UserAccounts::CleanName(name);
        const QString refusal = UserAccounts::CheckName(command, name, users, edited);
        if (refusal.isEmpty())
            return name;
        MsgBox::Warning(this, refusal);
    }
}

// Runs a change of the accounts and reports whether it went through. Only EVelloxError is turned
// into a message; other exceptions pass on to the caller. `command` and `name` serve the failure
// text alone, the work itself is in `change`.
bool TfrmSettings::runCommand(TCommand command, const QString& name, const std::function<void()>& change)
{
    try {
        change();
        return true;
    } catch (const EVelloxError& e) {
        MsgBox::Error(this,
                      UserAccounts::FailureText(command, name, Accounts::GetUserConfigFile(FDataFolder), e.Message()));
    }
    return false;
}

// Inserts the name where it belongs in the sorted list and selects it, which also enables the
// commands for it. When renaming, the old entry must be gone before this call, or it would count
// in the position.
void TfrmSettings::placeUser(const QString& name)
{
    QStringList users;
    for (int i = 0; i < lstUsers->count(); ++i)
        users << lstUsers->item(i)->text();
    const int row = UserAccounts::SortedPosition(users, name);
    lstUsers->insertItem(row, name);
    lstUsers->setCurrentRow(row);
}

void TfrmSettings::newUser()
{
    const QString name = askName(QStringLiteral("Nutzer anlegen"), TCommand::New, QString(), QString());
    if (name.isEmpty())
        return;
    // Capturing by reference is fine here, since runCommand() calls the function before it
    // returns. The list is touched only after success, so a failed write leaves no entry without
    // an account.
    if (!runCommand(TCommand::New, name, [&] { UserAccounts::AddUser(FDataFolder, name, FStore); }))
        return;
    placeUser(name);
    MsgBox::Information(this, UserAccounts::DoneText(TCommand::New, name));
}

void TfrmSettings::editUser()
{
    QListWidgetItem* item = lstUsers->currentItem();
    if (!item || !item->isSelected())
        return;
    // Copied, because the item is deleted further down while the rename and the input dialog both
    // need the old name.
    const QString oldName = item->text();
    const QString name = askName(QStringLiteral("Nutzer bearbeiten"), TCommand::Edit, oldName, oldName);
    if (name.isEmpty())
        return;
    if (!runCommand(TCommand::Edit, name, [&] { UserAccounts::RenameUser(FDataFolder, oldName, name, FStore); }))
        return;
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete lstUsers->takeItem(lstUsers->row(item));
    placeUser(name);
    MsgBox::Information(this, UserAccounts::DoneText(TCommand::Edit, name));
}

void TfrmSettings::deleteUser()
{
    QListWidgetItem* item = lstUsers->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString name = item->text();
    const QString question =
        QStringLiteral("Sind Sie sicher, dass Sie den Benutzer \"") + name
        + QStringLiteral(
            "\" jetzt löschen möchten?\r\rWenn Sie diesen Benutzer löschen, kann er sich nicht mehr an "
            "diesem Programm anmelden.\r\rHinweis: Wenn Sie alle Benutzer löschen wird der Kennwortschutz "
            "aufgehoben und Sie können dieses Programm starten ohne, dass sich ein Benutzer anmelden muss.");
    // Any answer other than Yes leaves the account untouched.
    if (MsgBox::Show(this, MsgBox::AppTitle, question, MsgBox::Icon::Warning, MsgBox::Yes | MsgBox::No, MsgBox::No)
        != MsgBox::Yes)
        return;
    if (!runCommand(TCommand::Delete, name, [&] { UserAccounts::DeleteUser(FDataFolder, name, FStore); }))
        return;
    delete lstUsers->takeItem(lstUsers->row(item));
    // Removing the row may leave another user selected or none at all, so the commands are brought
    // in line before the message opens.
    updateUserActions();
    MsgBox::Information(this, UserAccounts::DoneText(TCommand::Delete, name));
}

// Works on the selected user without asking first. The name stays the same, so the list needs no
// change.
void TfrmSettings::resetPassword()
{
    QListWidgetItem* item = lstUsers->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString name = item->text();
    if (!runCommand(TCommand::ResetPassword, name, [&] { UserAccounts::ResetPassword(FDataFolder, name, FStore); }))
        return;
    MsgBox::Information(this, UserAccounts::DoneText(TCommand::ResetPassword, name));
}

// ---- OK ----

void TfrmSettings::okClicked()
{
    TSettingsEdit edit;
    // Both folders are passed, the one in use and the one in the field, so the callback can tell
    // whether the user chose a different one.
    edit.DataFolder = FDataFolder;
    edit.ChosenFolder = edtSaveDir->text();
    // Starts from the settings as they were at opening, so values without a field of their own
    // here, such as FixItHtmlpressExists, are handed on unchanged.
    edit.Settings = FSettings;
    edit.Settings.EncryptFiles = rgEncryption->ItemIndex() == 0;
    edit.Settings.EvalOnStartup = chbEvalOnStartup->isChecked();
    edit.Settings.EvalAfterCreationDays = edtEvalAfterCreation->value();
    edit.Settings.EvalHighRiskDays = edtEvalHighRisk->value();
    edit.Settings.EvalRiskDays = edtEvalRisk->value();
    edit.Settings.EvalLowRiskDays = edtEvalLowRisk->value();
    edit.Settings.FixItToolBarNoDropDown = chbNoToolBarDropDown->isChecked();
    edit.Settings.FixItToolBarNoPopup = chbNoToolBarPopup->isChecked();
    edit.Settings.FixItManualRepaint = chbManualRepaint->isChecked();
    edit.Settings.FixItHtmlpress = chbHtmlpress->isChecked();
    // Travels beside the settings rather than in them: Settings.DebugHook keeps the value it had
    // when the dialog opened.
    edit.EveryError = rgDebugger->ItemIndex() == 0;
    // Stored before the callback runs, so it holds the latest attempt even if that attempt is not
    // completed.
    FEdited = edit;
    const TSettingsApplied applied = FApply(this, edit);
    // Taken over even when the dialog stays open, so a further OK passes the returned folder as
    // the current one.
    FDataFolder = applied.DataFolder;
    // Without Done the dialog stays open with all entries as the user left them, and OK can be
    // pressed again.
    if (applied.Done)
        accept();
}
