/*
 * Runs the dialog that saves the data folder to an archive or restores it from one. The radio
 * group picks the input page and the caption of the OK button, and okClicked starts createBackup
 * or restore from the same selection. Both work inside the click handler: they take the client
 * locks, set the busy state, show the progress page and feed it through progress(). A restore
 * first passes through takeSafetyBackup, which shares writeBackup and the path field of the backup
 * page with createBackup. After a failure the input page returns; after a success the dialog
 * closes.
 */
#include "backup/UnBackup.h"

#include "backup/BackupFiles.h"
#include "backup/RestoreRun.h"
#include "platform/Clock.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"
#include "ui/RadioGroup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int PathMaxLength = 1024;
constexpr int DialogWidth = 520;

const QString BackupPasswordTitle = QStringLiteral("Sicherungsdatei mit Kennwort schützen");
const QString BackupPasswordText = QStringLiteral(
    "Wenn Sie kein Kennwort eingeben, wird die Sicherungsdatei nicht mit einem Kennwort geschützt. Bewahren Sie "
    "das Kennwort gut auf. Wenn Sie das Kennwort vergessen, können Sie die Datensicherung nicht mehr öffnen.");
const QString RestorePasswordTitle = QStringLiteral("Kennwort");
const QString RestorePasswordText = QStringLiteral(
    "Wenn die Sicherungsdatei mit einem Kennwort geschützt ist, geben Sie hier das Kennwort ein:");

// The hourglass for as long as a backup or restore runs; messages show with the normal cursor.
class TWaitCursor
{
public:
    // Qt keeps override cursors on a stack, so this push needs exactly one matching restore.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { Release(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
    void Release()
    {
        // The destructor calls Release again after an explicit call; the flag keeps that second
        // call from popping a cursor pushed by other code.
        if (FActive)
            QApplication::restoreOverrideCursor();
        FActive = false;
    }

private:
    bool FActive = true;
};

QLabel* addLabel(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // The password texts are longer than one line of the fixed dialog width, so they have to wrap.
    label->setWordWrap(true);
    return label;
}

QLineEdit* addPathField(const QString& objectName, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    // Typing is blocked: the text comes from setPath, after a proposal or a choice in the picker.
    field->setReadOnly(true);
    field->setMaxLength(PathMaxLength);
    return field;
}

QLineEdit* addPasswordField(const QString& objectName, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setEchoMode(QLineEdit::Password);
    // The field stops input at the maximum length, so checkPasswords tests only the lower limit.
    field->setMaxLength(BackupFiles::MaxPasswordLength);
    return field;
}

QToolButton* addPickerButton(const QString& objectName, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(QIcon(QStringLiteral(":/icons/folder-16.png")));
    button->setToolTip(hint);
    return button;
}

QLabel* addHeading(const QString& objectName, const QString& text, QWidget* parent)
{
    QLabel* label = addLabel(objectName, text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Pages "sichern" and "wiederherstellen" share their upper part: the file row, then the
// password heading and its text.
struct TFilePage {
    QGridLayout* Grid;
    QLineEdit* Path;
    QToolButton* Picker;
};

// The role becomes part of the object names: "Backup" gives tsBackup, lblBackupFile, edtBackupFile
// and btnBackupFile. Grid rows 0 to 2 are filled here, and the caller appends its password rows
// through the returned grid. Qt's parent chain owns the widgets, so the returned pointers must not
// be deleted.
TFilePage addFilePage(QStackedWidget* pages, const QString& role, const QString& pickerHint, const QString& title,
                      const QString& text)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("ts") + role);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(addLabel(QStringLiteral("lbl%1File").arg(role), QStringLiteral("Sicherungsdatei:"), page), 0, 0);
    QLineEdit* path = addPathField(QStringLiteral("edt%1File").arg(role), page);
    grid->addWidget(path, 0, 1);
    QToolButton* picker = addPickerButton(QStringLiteral("btn%1File").arg(role), pickerHint, page);
    grid->addWidget(picker, 0, 2);
    grid->addWidget(addHeading(QStringLiteral("lbl%1PasswordTitle").arg(role), title, page), 1, 0, 1, 3);
    grid->addWidget(addLabel(QStringLiteral("lbl%1PasswordText").arg(role), text, page), 2, 0, 1, 3);
    pages->addWidget(page);
    return {grid, path, picker};
}

QLineEdit* addPasswordRow(QGridLayout* grid, const QString& role, const QString& caption)
{
    QWidget* page = grid->parentWidget();
    // After addFilePage the grid has three rows, so the first password row gets index 3 and the
    // next one 4. The field spans columns 1 and 2, which puts it below both the path and its
    // picker.
    const int row = grid->rowCount();
    grid->addWidget(addLabel(QStringLiteral("lbl") + role, caption, page), row, 0);
    QLineEdit* field = addPasswordField(QStringLiteral("edt") + role, page);
    grid->addWidget(field, row, 1, 1, 2);
    return field;
}

} // namespace

TfrmBackup::TfrmBackup(const QString& dataFolder, QWidget* parent)
    : QDialog(parent)
    , FDataFolder(dataFolder)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Datensicherung"));
    // The widget pointers have no value until buildUi has run, so setPath and choose must come
    // after it.
    buildUi();
    // The default folder exists from the start, so that both pickers open in it.
    QDir().mkpath(BackupFiles::DefaultFolder(FDataFolder));
    setPath(edtBackupFile, BackupFiles::DefaultPath(FDataFolder, Clock::Now()));
    choose(0);
}

void TfrmBackup::buildUi()
{
    auto* main = new QVBoxLayout(this);
    rgBackup = new TRadioGroup(QStringLiteral("rgBackup"), QStringLiteral("Datensicherung"),
                               {QStringLiteral("erstellen"), QStringLiteral("wiederherstellen")}, this);
    main->addWidget(rgBackup);
    connect(rgBackup, &TRadioGroup::Clicked, this, &TfrmBackup::choose);

    pcBackup = new QStackedWidget(this);
    pcBackup->setObjectName(QStringLiteral("pcBackup"));
    main->addWidget(pcBackup);

    TFilePage backup = addFilePage(pcBackup, QStringLiteral("Backup"), QStringLiteral("Sicherungsdatei wählen"),
                                   BackupPasswordTitle, BackupPasswordText);
    edtBackupFile = backup.Path;
    btnBackupFile = backup.Picker;
    edtPassword = addPasswordRow(backup.Grid, QStringLiteral("Password"), QStringLiteral("Kennwort:"));
    edtPasswordConfirm = addPasswordRow(backup.Grid, QStringLiteral("PasswordConfirm"),
                                        QStringLiteral("Kennwort bestätigen:"));
    // rowCount() is one past the last used row, 5 on this page, so an empty row takes the spare
    // height and the fields stay together at the top.
    backup.Grid->setRowStretch(backup.Grid->rowCount(), 1);
    connect(btnBackupFile, &QToolButton::clicked, this, &TfrmBackup::chooseBackupFile);

    TFilePage restore = addFilePage(pcBackup, QStringLiteral("Restore"), QStringLiteral("Datensicherung wählen"),
                                    RestorePasswordTitle, RestorePasswordText);
    edtRestoreFile = restore.Path;
    btnRestoreFile = restore.Picker;
    edtRestorePassword = addPasswordRow(restore.Grid, QStringLiteral("RestorePassword"), QStringLiteral("Kennwort:"));
    restore.Grid->setRowStretch(restore.Grid->rowCount(), 1);
    connect(btnRestoreFile, &QToolButton::clicked, this, &TfrmBackup::chooseRestoreFile);

    auto* progressPage = new QWidget(pcBackup);
    progressPage->setObjectName(QStringLiteral("tsProgress"));
    auto* progressBox = new QVBoxLayout(progressPage);
    progressBox->setContentsMargins(0, 0, 0, 0);
    progressBox->addStretch();
    lblWait = addLabel(QStringLiteral("lblWait"), QStringLiteral("Bitte warten..."), progressPage);
    lblWait->setAlignment(Qt::AlignHCenter);
    progressBox->addWidget(lblWait);
    pbProgress = new QProgressBar(progressPage);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setTextVisible(false);
    progressBox->addWidget(pbProgress);
    progressBox->addStretch();
    pcBackup->addWidget(progressPage);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    main->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmBackup::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmBackup::reject);

    setFixedWidth(DialogWidth);
}

// Runs for a click in the radio group and once from the constructor, so it sets the item index
// itself. Index 0 leads to the backup page, any other value to the restore page.
void TfrmBackup::choose(int index)
{
    rgBackup->SetItemIndex(index);
    btnOK->setText(index == 0 ? QStringLiteral("Sichern") : QStringLiteral("Wiederherstellen"));
    showPage(index == 0 ? pgBackup : pgRestore);
}

void TfrmBackup::showPage(TPage page)
{
    // The enum value serves as the stack index, so buildUi has to add the pages in the order of
    // TPage: backup 0, restore 1, progress 2.
    pcBackup->setCurrentIndex(page);
    // Without the reset a second attempt would start with the bar where the last one stopped.
    if (page == pgProgress)
        pbProgress->setValue(0);
}

void TfrmBackup::setBusy(bool busy)
{
    // reject and closeEvent ask this flag; disabled buttons alone would leave Escape and the
    // window's close button working. A path that ends a run but keeps the dialog open must call
    // setBusy(false), or the user could no longer close it.
    FBusy = busy;
    rgBackup->setEnabled(!busy);
    btnOK->setEnabled(!busy);
    btnCancel->setEnabled(!busy);
}

void TfrmBackup::reject()
{
    if (!FBusy)
        QDialog::reject();
}

void TfrmBackup::closeEvent(QCloseEvent* event)
{
    if (FBusy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TfrmBackup::setPath(QLineEdit* field, const QString& path)
{
    // The field holds native separators; createBackup, writeBackup, takeSafetyBackup and restore
    // convert them back before they work with the path.
    field->setText(QDir::toNativeSeparators(path));
    field->setToolTip(field->text());
    // The file name is the part worth seeing when the path is longer than the field.
    field->setCursorPosition(field->text().size());
}

void TfrmBackup::chooseBackupFile()
{
    // Starts in the folder of the current path, so a second choice begins where the first one
    // ended. An empty result leaves the field and the proposal flag as they were.
    QString path = MsgBox::SaveFileName(this, QStringLiteral("Sicherungsdatei wählen"),
                                        QFileInfo(edtBackupFile->text()).absolutePath(), BackupFiles::Filter);
    if (path.isEmpty())
        return;
    // A name without the extension gets it appended. The comparison ignores case, so an ending in
    // capitals is not doubled.
    if (!path.endsWith(BackupFiles::Extension, Qt::CaseInsensitive))
        path += BackupFiles::Extension;
    setPath(edtBackupFile, path);
    // From now on takeSafetyBackup keeps this path, even when the file already exists, instead of
    // replacing it with a new proposal.
    FBackupPathProposed = false;
}

void TfrmBackup::chooseRestoreFile()
{
    const QString path = MsgBox::OpenFileName(this, QStringLiteral("Datensicherung wählen"),
                                              BackupFiles::DefaultFolder(FDataFolder), BackupFiles::Filter);
    if (!path.isEmpty())
        setPath(edtRestoreFile, path);
}

void TfrmBackup::progress(const TZipProgress& step)
{
    // With minimum and maximum both 0, Qt shows an endless busy animation, so the maximum is at
    // least 1. Index is taken as zero-based: Index 4 with Count 5 sets the value 5, a full bar.
    // With Count 0 and Index 0 both maximum and value are 1.
    pbProgress->setMaximum(qMax(step.Count, 1));
    pbProgress->setValue(qMin(step.Index + 1, pbProgress->maximum()));
}

void TfrmBackup::okClicked()
{
    // A call that arrives during a run is dropped, so no second run can start inside the first.
    if (FBusy)
        return;
    if (rgBackup->ItemIndex() == 0)
        createBackup();
    else
        restore();
}

// The tests go from mismatch to length to characters, and the first one that fails supplies the
// refusal. Two empty fields pass and mean a backup without a password, while one empty and one
// filled field count as a mismatch. The focus moves to the first field after the warning is
// closed.
bool TfrmBackup::checkPasswords()
{
    const QString password = edtPassword->text();
    const QString confirmation = edtPasswordConfirm->text();
    QString refusal;
    if (password.isEmpty() && confirmation.isEmpty())
        return true;
    if (password != confirmation)
        refusal = BackupFiles::PasswordMismatchMessage;
    else if (password.size() < BackupFiles::MinPasswordLength)
        refusal = BackupFiles::PasswordTooShortMessage;
    else if (!TEncryptedZipFile::PasswordFitsCodePage(password))
        refusal = BackupFiles::PasswordCharactersMessage;
    else
        return true;
    MsgBox::Warning(this, refusal);
    Marking::Mark(edtPassword);
    edtPassword->setFocus();
    return false;
}

bool TfrmBackup::writeBackup(const QString& password, QString* error, QStringList* leftOut)
{
    const QString path = QDir::fromNativeSeparators(edtBackupFile->text());
    // createBackup has tested this before, but the file may have appeared while the locks were
    // being taken. For a safety backup to a path the user chose, this is the first test.
    if (QFileInfo::exists(path)) {
        MsgBox::Warning(this, BackupFiles::AlreadyPresentMessage(path));
        error->clear();
        return false;
    }
    try {
        // Failure arrives as an exception and becomes the false result with its text in `error`.
        // The callback updates the bar of this dialog, so the progress page has to be showing
        // before the call.
        const QStringList skipped = BackupFiles::WriteBackup(FDataFolder, path, password,
                                                             [this](const TZipProgress& step) { progress(step); });
        if (leftOut)
            *leftOut = skipped;
        return true;
    } catch (const EVelloxError& e) {
        *error = e.Message();
        return false;
    }
}

void TfrmBackup::createBackup()
{
    // The refusals come before the locks, the busy state and the change of page, so a plain return
    // leaves the dialog as it was.
    const QString path = QDir::fromNativeSeparators(edtBackupFile->text());
    if (QFileInfo::exists(path)) {
        MsgBox::Warning(this, BackupFiles::ExistsMessage(path));
        return;
    }
    if (!checkPasswords())
        return;
    TWaitCursor cursor;
    setBusy(true);
    showPage(pgProgress);
    // Nobody starts working in a client while it is being saved.
    const std::unique_ptr<Team::TFolderLocks> locks = LockClients ? LockClients() : nullptr;
    QString error;
    QStringList leftOut;
    const bool written = writeBackup(edtPassword->text(), &error, &leftOut);
    // The hourglass has to go before the message boxes below, and the controls must work again if
    // the dialog stays open. The locks live until the function returns, so HeldByOthers can still
    // be asked for the note.
    cursor.Release();
    setBusy(false);
    // Unlike a restore, a backup is not refused when others hold client locks; they only go into
    // the note of the success message.
    if (written) {
        MsgBox::Information(this, BackupFiles::CreatedMessage + BackupFiles::LeftOutNote(leftOut)
                                      + Team::BackupNote(locks ? locks->HeldByOthers() : QStringList()));
        accept();
        return;
    }
    MsgBox::Error(this, BackupFiles::CreateFailedMessage(error));
    showPage(pgBackup);
}

// True means the restore may go on: either the backup was written, or it failed and the user
// answered Yes. Path and password come from the backup page, although the user started from the
// restore page. FSafetyPath tells the two cases apart, because it stays empty when no backup was
// written.
bool TfrmBackup::takeSafetyBackup()
{
    // Cleared first, so that a failed attempt cannot hand over the archive of an earlier one.
    FSafetyPath.clear();
    // A proposed name that an earlier attempt used gives way to a new one.
    if (FBackupPathProposed && QFileInfo::exists(QDir::fromNativeSeparators(edtBackupFile->text())))
        setPath(edtBackupFile, BackupFiles::UnusedDefaultPath(FDataFolder, Clock::Now()));
    QString error;
    const QString password = edtPassword->text();
    if (writeBackup(password, &error)) {
        FSafetyPath = QDir::fromNativeSeparators(edtBackupFile->text());
        FSafetyPassword = password;
        return true;
    }
    // The hourglass of restore() is still active, so an arrow goes on top of the cursor stack for
    // the question. Popping it afterwards brings the hourglass back for the restore itself.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // Any answer other than Yes stops the restore.
    const bool goOn = MsgBox::Show(this, MsgBox::AppTitle, BackupFiles::SafetyBackupFailedQuestion(error),
                                   MsgBox::Icon::Error, MsgBox::Yes | MsgBox::No, MsgBox::No)
                      == MsgBox::Yes;
    QApplication::restoreOverrideCursor();
    return goOn;
}

void TfrmBackup::restore()
{
    const QString archive = QDir::fromNativeSeparators(edtRestoreFile->text());
    // An empty field, a missing file and a folder are refused alike, before anything is locked or
    // written.
    if (archive.isEmpty() || !QFileInfo(archive).isFile()) {
        MsgBox::Warning(this, BackupFiles::ChooseFileMessage);
        return;
    }
    // The clients' files are replaced: nobody may be working in one.
    const std::unique_ptr<Team::TFolderLocks> locks = LockClients ? LockClients() : nullptr;
    // Tested before the safety backup, so a refused restore leaves no additional archive behind.
    // Without a LockClients function `locks` is null and the restore goes on unlocked.
    if (locks && !locks->HeldByOthers().isEmpty()) {
        MsgBox::Warning(this, Team::RestoreRefusedMessage(locks->HeldByOthers()));
        return;
    }
    TWaitCursor cursor;
    setBusy(true);
    showPage(pgProgress);
    if (!takeSafetyBackup()) {
        // The user declined to go on without a safety backup. RestoreRun has not started yet, so
        // only the cursor, the busy state and the page need to be put back.
        cursor.Release();
        setBusy(false);
        showPage(pgRestore);
        return;
    }
    // The password of the restore page belongs to the chosen archive. The pair in braces describes
    // the safety backup, and its path is empty when the user went on without one.
    const RestoreRun::TOutcome outcome = RestoreRun::Restore(FDataFolder, archive, edtRestorePassword->text(),
                                                             {FSafetyPath, FSafetyPassword},
                                                             [this](const TZipProgress& step) { progress(step); });
    cursor.Release();
    setBusy(false);
    // Set before the signal and before accept, so that the value is ready for slots of Restored()
    // and for the code that continues after exec().
    FDataFolderChanged = outcome.DataFolderChanged();
    if (outcome.Success()) {
        // Directly connected slots finish within this call, so they have run before the success
        // message appears.
        emit Restored();
        MsgBox::Information(this, BackupFiles::RestoredMessage);
        accept();
        return;
    }
    // One failure can bring several messages, each in its own box. The dialog then stays open, so
    // the user can try another archive or password.
    for (const QString& message : RestoreRun::FailureMessages(outcome, archive, FDataFolder))
        MsgBox::Error(this, message);
    showPage(pgRestore);
}
