#pragma once

#include "session/CommonSettings.h"
#include "shell/UserAccounts.h"
#include "team/FileChecks.h"

#include <QDialog>

#include <functional>
#include <memory>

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

// What the settings dialog hands back on OK: the data folder it works in and the one chosen, the
// settings as edited, and whether every error is to be reported for the rest of the run.
struct TSettingsEdit {
    QString DataFolder;
    QString ChosenFolder;
    TCommonSettings Settings;
    bool EveryError = false;
};

// What became of an edit: applied, and the data folder the dialog works in from now on (the
// chosen one once the change of the folder went through, even when a later step failed).
struct TSettingsApplied {
    bool Done = false;
    QString DataFolder;
};

// "Einstellungen": the data folder, scrambling, user accounts, evaluation intervals, display
// work-arounds and the error reporting of this run. The user commands change the accounts file at
// once; everything else is handed on OK to `apply` (the settings command, which writes
// "system_0x03.ini" with its backup "system_0x04.ini" through the session); the dialog closes
// when that went through and stays open otherwise. Whatever the dialog's result,
// DataFolderChanged() tells that the stored data folder is now DataFolder(), and the caller
// reloads from it.
class TfrmSettings final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSettings)

public:
    enum class TPage { Storage, Security, Evaluation, Troubleshooting, Debugger };
    // Shows its own messages; parented to the dialog.
    using TApply = std::function<TSettingsApplied(QWidget* dialog, const TSettingsEdit& edit)>;

    // `store` reads and writes the accounts file.
    TfrmSettings(QWidget* parent, const QString& dataFolder, const TCommonSettings& settings,
                 const TStoreContext& store, TApply apply, TPage page = TPage::Storage);

    // The edit handed to `apply` at the last OK.
    const TSettingsEdit& Edited() const { return FEdited; }
    bool DataFolderChanged() const { return FDataFolder != FOpenedFolder; }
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

    const QString FOpenedFolder;
    QString FDataFolder;
    const TCommonSettings FSettings;
    const TStoreContext FStore;
    std::unique_ptr<Team::TNotedRead> FUsersRead;
    const TApply FApply;
    TSettingsEdit FEdited;
};
