#pragma once

#include "session/CommonSettings.h"
#include "shell/UserAccounts.h"

#include <QDialog>

#include <functional>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TRadioGroup;

// "Einstellungen": the data folder, scrambling, user accounts, evaluation intervals, display
// work-arounds and the error reporting of this run. The user commands change the accounts file at
// once; everything else is written on OK ("system_0x03.ini", backup "system_0x04.ini"). The caller
// then takes Settings(). Whatever the dialog's result, DataFolderChanged() tells that the stored
// data folder is now DataFolder() (a changed folder whose settings then failed to save stays
// changed), and the caller reloads from it.
class TfrmSettings final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSettings)

public:
    enum class TPage { Storage, Security, Evaluation, Troubleshooting, Debugger };

    TfrmSettings(QWidget* parent, const QString& dataFolder, const TCommonSettings& settings,
                 TPage page = TPage::Storage);

    // After OK: the settings as written (user name as given), with htmlpress looked for anew and
    // DebugHook as this run now reports errors.
    const TCommonSettings& Settings() const { return FSettings; }
    bool DataFolderChanged() const { return FDataFolderChanged; }
    const QString& DataFolder() const { return FDataFolder; }

    QTabWidget* PageControl = nullptr;
    // "Speicherort"
    QLineEdit* edtSaveDir = nullptr;
    QToolButton* btnSelectDir = nullptr;
    // "Sicherheit"
    TRadioGroup* rgEncryption = nullptr;
    QListWidget* lstUsers = nullptr;
    QAction* actNewUser = nullptr;
    QAction* actEditUser = nullptr;
    QAction* actDeleteUser = nullptr;
    QAction* actResetPassword = nullptr;
    // "Evaluierung"
    QSpinBox* edtEvalAfterCreation = nullptr;
    QSpinBox* edtEvalHighRisk = nullptr;
    QSpinBox* edtEvalRisk = nullptr;
    QSpinBox* edtEvalLowRisk = nullptr;
    QCheckBox* chbEvalOnStartup = nullptr;
    // "Problembehandlung"
    QCheckBox* chbNoToolBarDropDown = nullptr;
    QCheckBox* chbNoToolBarPopup = nullptr;
    QCheckBox* chbManualRepaint = nullptr;
    QCheckBox* chbHtmlpress = nullptr;
    QLabel* lblHtmlpress = nullptr;
    QFrame* pnlHtmlpress = nullptr;
    QPushButton* btnHtmlpressInstall = nullptr;
    QPushButton* btnHtmlpressInfo = nullptr;
    // "Debugger"
    TRadioGroup* rgDebugger = nullptr;

    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QWidget* createStoragePage();
    QWidget* createSecurityPage();
    QWidget* createEvaluationPage();
    QWidget* createTroubleshootingPage();
    QWidget* createDebuggerPage();
    void showSettings();
    void loadUsers();
    void selectDir();
    void updateUserActions();

    QString askName(const QString& caption, UserAccounts::TCommand command, QString name, const QString& edited);
    bool runCommand(UserAccounts::TCommand command, const QString& name, const std::function<void()>& change);
    void placeUser(const QString& name);
    void newUser();
    void editUser();
    void deleteUser();
    void resetPassword();

    void showHtmlpressFound(bool found);
    void installHtmlpress();
    void okClicked();

    QString FDataFolder;
    TCommonSettings FSettings;
    bool FDataFolderChanged = false;
};
