#pragma once

#include "backup/EncryptedZipFile.h"
#include "backup/SafeRestore.h"
#include "team/ClientLock.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TRadioGroup;

// "Datensicherung": writes the data folder into a backup archive, or restores it from one after
// taking a safety backup. It changes nothing but the data folder: after a restore the owner
// reloads whatever it shows (Restored()).
class TfrmBackup final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmBackup)

public:
    enum TPage { pgBackup, pgRestore, pgProgress };

    TfrmBackup(const QString& dataFolder, QWidget* parent = nullptr);

    // True once the data folder holds other content than at opening: after a successful
    // restore, and after a failed one that could not put the old content back.
    bool DataFolderChanged() const { return FDataFolderChanged; }

    // Takes the lock of every client for the time of a backup or a restore (set by the command;
    // none: no locks). A restore is refused while others hold one.
    std::function<std::unique_ptr<Team::TFolderLocks>()> LockClients;

public slots:
    // "Abbrechen" and Escape; refused while a backup or restore runs.
    void reject() override;

signals:
    // The data folder now holds the restored backup; views of it are to be reloaded.
    void Restored();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void choose(int index);
    void showPage(TPage page);
    void setBusy(bool busy);
    void okClicked();
    void chooseBackupFile();
    void chooseRestoreFile();
    void setPath(QLineEdit* field, const QString& path);
    void progress(const TZipProgress& step);

    void createBackup();
    bool checkPasswords();
    // Writes a backup to the "sichern" page's path; false with the error text (empty when the
    // file existed and the user was told so) when it failed. `leftOut` gets what the backup
    // could not hold (links, special files).
    bool writeBackup(const QString& password, QString* error, QStringList* leftOut = nullptr);
    void restore();
    bool takeSafetyBackup();

    const QString FDataFolder;
    bool FBusy = false;
    bool FDataFolderChanged = false;
    // The path field holds the proposed name, not one the user chose: each safety backup then
    // gets a new proposal of its own.
    bool FBackupPathProposed = true;
    // The safety backup of the current restore attempt; every attempt takes its own, since the
    // data may have changed since the last one.
    QString FSafetyPath;
    QString FSafetyPassword;

    TRadioGroup* rgBackup;
    QStackedWidget* pcBackup;
    QLineEdit* edtBackupFile;
    QToolButton* btnBackupFile;
    QLineEdit* edtPassword;
    QLineEdit* edtPasswordConfirm;
    QLineEdit* edtRestoreFile;
    QToolButton* btnRestoreFile;
    QLineEdit* edtRestorePassword;
    QLabel* lblWait;
    QProgressBar* pbProgress;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
