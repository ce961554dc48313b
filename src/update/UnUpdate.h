#pragma once

#include "update/UpdateSettings.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TZelDownload;

// "Updates suchen": looks for a newer version on the maker's server, and when the user wants it,
// downloads the package, checks the maker's signature and opens it with the system's package
// installer. exec() returns Accepted only when the installer was started: the caller then ends
// the program.
class TfrmUpdate final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmUpdate)

public:
    static constexpr int CheckDelay = 1500;

    TfrmUpdate(QWidget* parent, const TUpdateSettings& settings);
    ~TfrmUpdate() override;

    // The check; the dialog starts it once, CheckDelay ms after it is shown.
    void RunCheck();

    QLabel* lblInfo = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    // "Abbrechen", Escape and the close button: stop a running download and close.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool download(const QString& url, const QString& fileName, qint64 maxBytes, int deadlineMs);
    void saveFailed();
    void upToDate();
    void finish(DialogCode result);
    void setMarquee(bool marquee);

    TUpdateSettings FSettings;
    TZelDownload* FDownload = nullptr;
    QTimer* FCheckTimer = nullptr;
    bool FChecked = false;
    bool FCancelled = false;
};
