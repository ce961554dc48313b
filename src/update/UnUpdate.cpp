/*
 * Leads the user through an update in one straight sequence, RunCheck(): fetch the version file,
 * compare, ask, fetch the package and its signature, verify, ask again and open the package. One
 * TZelDownload serves the three transfers, and each holds RunCheck() in a nested event loop that
 * keeps the dialog responsive. So reject() can run in the middle of a transfer; FCancelled then
 * tells RunCheck() to return without a message. The other ways out go through finish(), with
 * Accepted only after the package was opened.
 */
#include "update/UnUpdate.h"

#include "ui/MsgBox.h"
#include "ui/OpenUrl.h"
#include "update/UpdateCheck.h"
#include "update/ZelDownload.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace UpdateCheck;

TfrmUpdate::TfrmUpdate(QWidget* parent, const TUpdateSettings& settings)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , FSettings(settings)
    , FDownload(new TZelDownload(this))
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Updates suchen"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    lblInfo = new QLabel(QStringLiteral("Updates werden gesucht..."), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    setMarquee(true);
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setDefault(true);
    auto* row = new QHBoxLayout();
    row->addStretch();
    row->addWidget(btnCancel);
    layout->addWidget(lblInfo);
    layout->addWidget(ProgressBar);
    layout->addLayout(row);
    // The height comes from the filled layout, so this has to follow the last addition to it.
    setFixedSize(380, sizeHint().height());

    connect(btnCancel, &QPushButton::clicked, this, &TfrmUpdate::reject);

    FDownload->Language = claGerman;
    FDownload->ClearCache = true;
    // The first state of a transfer comes before anything is requested and carries 0 percent, so
    // it already ends the marquee.
    FDownload->OnStateChange = [this](TZelDownload*, const QString&, qint64, qint64, int percent) {
        setMarquee(false);
        ProgressBar->setValue(percent);
    };

    FCheckTimer = new QTimer(this);
    FCheckTimer->setObjectName(QStringLiteral("TimerCheck"));
    FCheckTimer->setSingleShot(true);
    FCheckTimer->setInterval(CheckDelay);
    // A coarse timer may fire up to 5 % early; the wait is meant to be the full 1.5 seconds.
    FCheckTimer->setTimerType(Qt::PreciseTimer);
    connect(FCheckTimer, &QTimer::timeout, this, &TfrmUpdate::RunCheck);
}

TfrmUpdate::~TfrmUpdate() = default;

void TfrmUpdate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown again; neither a running wait nor a finished check is started anew.
    if (!FChecked && !FCheckTimer->isActive())
        FCheckTimer->start();
}

void TfrmUpdate::setMarquee(bool marquee)
{
    // The range 0..0 is Qt's busy indicator. The other branch runs on each progress message and
    // touches the range only once.
    if (marquee)
        ProgressBar->setRange(0, 0);
    else if (ProgressBar->maximum() != 100)
        ProgressBar->setRange(0, 100);
}

// Closes without going through reject(), so FCancelled stays false for an end that the user did
// not ask for.
void TfrmUpdate::finish(DialogCode result)
{
    QDialog::done(result);
}

void TfrmUpdate::reject()
{
    // RunCheck() may be waiting further down the stack inside Download(). Stopping the transfer
    // ends that wait, and the flag keeps it from showing a message or closing a second time.
    FCancelled = true;
    FCheckTimer->stop();
    FDownload->StopDownload();
    QDialog::reject();
}

bool TfrmUpdate::download(const QString& url, const QString& fileName, qint64 maxBytes, int deadlineMs)
{
    // Set before each transfer, because the package has other limits than the version file and the
    // signature. The download itself stays silent; the dialog shows its own texts.
    FDownload->MaxBytes = maxBytes;
    FDownload->Deadline = deadlineMs;
    return FDownload->Download(url, fileName, true);
}

void TfrmUpdate::saveFailed()
{
    MsgBox::Show(this, MsgBox::AppTitle,
                 SaveFailedText(FSettings.TempFolder, FDownload->SaveError(), FSettings.DownloadPage),
                 MsgBox::Icon::Error, MsgBox::Ok);
    finish(Rejected);
}

void TfrmUpdate::upToDate()
{
    setMarquee(false);
    ProgressBar->setValue(ProgressBar->maximum());
    MsgBox::Show(this, MsgBox::AppTitle, UpToDateText(MsgBox::AppTitle), MsgBox::Icon::Information, MsgBox::Ok);
    finish(Rejected);
}

void TfrmUpdate::RunCheck()
{
    if (FChecked)
        return;
    // Set before the first transfer, whose event loop could otherwise let a second check in.
    FChecked = true;
    FCheckTimer->stop();

    // A search that the user stopped ends without a verdict.
    const bool versionLoaded = download(FSettings.VersionUrl(), FSettings.LocalVersionFile(), MaxVersionFileBytes,
                                        FSettings.VersionDeadlineMs);
    if (FCancelled)
        return;
    // A copy that cannot be saved is no sign of being up to date.
    if (!versionLoaded && FDownload->LastFailure() == TZelDownload::TFailure::Save)
        return saveFailed();
    // Any other failed transfer ends with the same message as finding no newer version.
    if (!versionLoaded)
        return upToDate();
    setMarquee(false);
    ProgressBar->setValue(ProgressBar->maximum());

    const TVersionFile versionFile = ReadVersionFile(FSettings.LocalVersionFile());
    if (!versionFile.Ok || versionFile.Version.isEmpty() || FSettings.InstalledVersion.isEmpty())
        return upToDate();
    // Only Newer goes on; a version that cannot be compared (Failed) counts as no update.
    if (CompareVersions(FSettings.InstalledVersion, versionFile.Version) != TVersionOrder::Newer)
        return upToDate();

    if (MsgBox::Show(this, MsgBox::AppTitle,
                     UpdateQuestion(MsgBox::AppTitle, FSettings.InstalledVersion, versionFile.Version,
                                    versionFile.Details),
                     MsgBox::Icon::Question, MsgBox::Yes | MsgBox::No)
        != MsgBox::Yes)
        return finish(Rejected);

    // "Abbrechen" stays usable: the package may be large and the server slow.
    setWindowTitle(QStringLiteral("Update laden"));
    lblInfo->setText(QStringLiteral("Updates werden geladen..."));
    const QString package = FSettings.LocalSetupFile();
    if (!download(FSettings.SetupUrl(), package, FSettings.SetupMaxBytes, FSettings.SetupDeadlineMs)) {
        // reject() has already closed the dialog here.
        if (FCancelled)
            return;
        if (FDownload->LastFailure() == TZelDownload::TFailure::Save)
            return saveFailed();
        MsgBox::Show(this, MsgBox::AppTitle, DownloadFailedText(FSettings.ServiceMail, FSettings.DownloadPage),
                     MsgBox::Icon::Error, MsgBox::Ok);
        return finish(Rejected);
    }

    // The package is started only with a valid signature of the maker; anything else goes.
    const QString signature = package + QStringLiteral(".sig");
    const bool signatureLoaded = download(FSettings.SetupUrl() + QStringLiteral(".sig"), signature, MaxVersionFileBytes,
                                          FSettings.VersionDeadlineMs);
    // The package is complete but its signature was not checked, so it does not stay on the disk.
    if (FCancelled) {
        QFile::remove(package);
        return;
    }
    // The order matters: the signature is verified only when both files arrived. Whatever fails,
    // both are removed and the same text is shown.
    if (!QFileInfo::exists(package) || !signatureLoaded || !VerifySignature(package, signature, FSettings.PublicKey)) {
        QFile::remove(package);
        QFile::remove(signature);
        MsgBox::Show(this, MsgBox::AppTitle, DamagedText(FSettings.ServiceMail, FSettings.DownloadPage),
                     MsgBox::Icon::Error, MsgBox::Ok);
        return finish(Rejected);
    }

    // Declining leaves the verified package in the folder; the next download to that name replaces
    // it.
    if (MsgBox::Show(this, QStringLiteral("Update jetzt installieren?"), InstallReadyText(MsgBox::AppTitle),
                     MsgBox::Icon::Question, MsgBox::Ok | MsgBox::Cancel)
        != MsgBox::Ok)
        return finish(Rejected);
    // When the package cannot be opened the result is Rejected, so the caller keeps the program
    // running.
    if (!ui::OpenURL(this, package))
        return finish(Rejected);
    finish(Accepted);
}
