#pragma once

#include "storage/AtomicFile.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QNetworkReply;
class QUrl;

enum TCompLanguage { claGerman, claEnglish };

// The stages of a transfer, numbered as the platform's download notifications number them.
enum TDownloadStage {
    dstFindingResource = 1,
    dstConnecting = 2,
    dstBeginDownload = 4,
    dstDownloading = 5,
    dstEndDownload = 6,
};

class TZelDownload;
using TDownloadStateEvent = std::function<void(TZelDownload* sender, const QString& state, qint64 bytesReceived,
                                               qint64 bytesTotal, int percent)>;
using TDownloadStatusEvent = std::function<void(TZelDownload* sender, int statusCode, const QString& statusText)>;
using TDownloadErrorEvent = std::function<void(TZelDownload* sender, const QString& caption, const QString& text)>;

// Sizes with one decimal in GB, MB or KB (1024 based), below 1000 bytes whole " Byte"; with the
// separators of `locale`.
QString ByteToAutoFormat(qint64 bytes, const QLocale& locale = QLocale());

// Downloads one file over HTTPS (plain HTTP only from this computer) into a local file, blocking
// while the event loop runs, with progress events and cancellation. One download runs at a time
// in the whole program.
class TZelDownload final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TZelDownload)

public:
    explicit TZelDownload(QObject* parent = nullptr);
    ~TZelDownload() override;

    TCompLanguage Language = claGerman;
    // Asks every cache on the way for a fresh copy.
    bool ClearCache = true;
    // A transfer that receives nothing for this long fails, so that a stalled server cannot
    // hold the program.
    int TransferTimeout = 30000;
    // The whole download must be done within this many milliseconds (0: no limit), so that a
    // server that sends a byte now and then cannot hold the program either.
    int Deadline = 10 * 60 * 1000;
    // The largest answer taken; a larger one fails as soon as it is announced or reached, and
    // nothing of it is kept (0: no limit).
    qint64 MaxBytes = qint64(512) * 1024 * 1024;
    // How the file is written: the download folder is no part of the data folder, so nothing is
    // guarded; tests put their faults here.
    TWriteGuard WriteGuard;
    // Redirects followed at most; each one only to HTTPS, or from plain HTTP of this computer to
    // the same host (see IsAllowedRedirect).
    static constexpr int MaxRedirects = 5;

    // Why the last download failed.
    enum class TFailure { None, Refused, Network, Redirect, TooLarge, Deadline, Stopped, Save };

    TDownloadStateEvent OnStateChange;
    TDownloadStatusEvent OnFindingResource;
    TDownloadStatusEvent OnConnecting;
    TDownloadStatusEvent OnBeginDownload;
    TDownloadStatusEvent OnEndDownload;
    // Shows a failure of a download that is not silent (caption "Download", error icon).
    TDownloadErrorEvent OnShowError;

    // Downloads `url` into `fileName`; true when the file exists afterwards. A failed or stopped
    // download leaves no file behind.
    bool Download(const QString& url, const QString& fileName, bool silent);
    bool StartDownload(const QString& url, const QString& fileName) { return Download(url, fileName, true); }
    void StopDownload();
    void CancelDownload() { StopDownload(); }
    static bool IsProcessing();

    // The failure text of the last download; empty after a success.
    QString LastError() const { return FLastError; }
    TFailure LastFailure() const { return FFailure; }
    // For TFailure::Save: why the file could not be written (a full disk, a read-only folder),
    // in German with the system's message.
    QString SaveError() const { return FSaveError; }

    // Whether an address may be fetched: HTTPS, or HTTP to this computer (tests, local mirrors).
    static bool IsAllowedAddress(const QString& url);
    // Whether a redirect from `from` to `to` may be followed: to HTTPS, or from plain HTTP of
    // this computer to the same host; never from HTTPS down to HTTP.
    static bool IsAllowedRedirect(const QUrl& from, const QUrl& to);

    // The texts of the progress notifications, in `language`.
    static QString ConnectingText(TCompLanguage language, const QString& url);
    static QString DownloadingText(TCompLanguage language, const QString& url, qint64 received, qint64 total,
                                   const QLocale& locale = QLocale());

private:
    bool fail(const QString& text, bool silent);
    bool transfer(const QString& url, const QString& fileName);
    void notify(TDownloadStage stage, const QString& statusText, qint64 received, qint64 total);
    QString text(const char* german, const char* english) const;

    QString FLastError;
    TFailure FFailure = TFailure::None;
    QString FSaveError;
    QString FUrl;
    TDownloadStage FStage = dstFindingResource;
    bool FStopRequested = false;
    QPointer<QNetworkReply> FReply;
};
