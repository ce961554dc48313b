/*
 * Fetches one file over HTTP(S) into a local file and blocks the caller until it is done, while a
 * nested event loop keeps signals and callbacks running. Download() checks the arguments, clears
 * the old copy and calls transfer(), which follows redirects itself, writes chunks as they arrive
 * and commits the file only when it is complete. Progress goes out through notify() to the
 * callbacks. FFailure holds the first reason that ended a transfer, and later steps leave it
 * alone. StopDownload() may be called from a callback or another event; it sets FStopRequested and
 * aborts the current reply.
 */
#include "update/ZelDownload.h"

#include "storage/AtomicFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// Shared by all instances: only one download runs at a time in the program.
bool gProcessing = false;

// Holds gProcessing for the length of a scope, so that every return from Download() clears it.
class ProcessingMark
{
public:
    ProcessingMark() { gProcessing = true; }
    ~ProcessingMark() { gProcessing = false; }
    ProcessingMark(const ProcessingMark&) = delete;
    ProcessingMark& operator=(const ProcessingMark&) = delete;
};

// Units are powers of 1024, though the texts call them KB, MB and GB.
constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;
constexpr qint64 GiB = 1024 * MiB;

// An unknown or zero total gives 0. The result is rounded, so 995 of 1000 bytes (99.5) already
// shows as 100.
int percentOf(qint64 received, qint64 total)
{
    return total > 0 ? int(std::lround(double(received) * 100.0 / double(total))) : 0;
}

bool isSuccessStatus(const QNetworkReply* reply)
{
    // A reply without an HTTP status gives 0 here and so is no success.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status < 300;
}

} // namespace

QString ByteToAutoFormat(qint64 bytes, const QLocale& locale)
{
    if (bytes >= GiB)
        return locale.toString(double(bytes) / double(GiB), 'f', 1) + QStringLiteral(" GB");
    if (bytes >= MiB)
        return locale.toString(double(bytes) / double(MiB), 'f', 1) + QStringLiteral(" MB");
    // Plain bytes end at 999, not at 1023: 1000 bytes are 0.977 KB and show as "1.0 KB", 1536 as
    // "1.5 KB".
    if (bytes < 1000)
        return locale.toString(bytes) + QStringLiteral(" Byte");
    return locale.toString(double(bytes) / double(KiB), 'f', 1) + QStringLiteral(" KB");
}

TZelDownload::TZelDownload(QObject* parent)
    : QObject(parent)
{
}

TZelDownload::~TZelDownload()
{
    if (FReply)
        FReply->abort();
}

bool TZelDownload::IsProcessing()
{
    return gProcessing;
}

// https may go to any host. Plain http is limited to these two names of the own machine, where the
// data does not cross a network.
bool TZelDownload::IsAllowedAddress(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    const QString host = address.host().toLower();
    return scheme == QLatin1String("http")
           && (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost"));
}

// A redirect to https is allowed from anywhere. One to plain http passes only from plain http on
// the same host name, so https cannot be led down to http, not even on the own machine; ports are
// not compared.
bool TZelDownload::IsAllowedRedirect(const QUrl& from, const QUrl& to)
{
    if (!IsAllowedAddress(to.toString()))
        return false;
    if (to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return true;
    return from.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
           && from.host().compare(to.host(), Qt::CaseInsensitive) == 0;
}

QString TZelDownload::ConnectingText(TCompLanguage language, const QString& url)
{
    // Keeps scheme and server and cuts the path. For an https address "://" stands at 5, so the
    // search for the next "/" starts at 8, behind the two slashes of the scheme.
    const int scheme = url.indexOf(QLatin1String("://"));
    const int slash = url.indexOf(QLatin1Char('/'), scheme < 0 ? 0 : scheme + 3);
    const QString server = slash < 0 ? url : url.left(slash);
    return (language == claGerman ? QStringLiteral("Verbinde mit %1...") : QStringLiteral("Connecting with %1..."))
        .arg(server);
}

QString TZelDownload::DownloadingText(TCompLanguage language, const QString& url, qint64 received, qint64 total,
                                      const QLocale& locale)
{
    QString name = url;
    // A final "/" goes first, or the name behind the last slash would be empty. An address without
    // any slash is used whole, as lastIndexOf() gives -1 and the cut starts at 0.
    if (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const double percent = total > 0 ? double(received) * 100.0 / double(total) : 0.0;
    // With 512 of 2048 bytes this reads "25.0 % [512 Byte von 2.0 KB]", the decimal sign following
    // the locale.
    const QString progress = locale.toString(percent, 'f', 1) + QStringLiteral(" % [")
                             + ByteToAutoFormat(received, locale)
                             + (language == claGerman ? QStringLiteral(" von ") : QStringLiteral(" from "))
                             + ByteToAutoFormat(total, locale) + QStringLiteral("]");
    // Both values go into one arg() call, which replaces them in a single pass. Chained calls
    // would take an escape such as "%20" in the name for a place marker.
    if (language == claGerman)
        return QStringLiteral("Datei %1 wird heruntergeladen\r%2...").arg(name, progress);
    return QStringLiteral("Downloading %1 (%2)...").arg(name, progress);
}

QString TZelDownload::text(const char* german, const char* english) const
{
    return QString::fromUtf8(Language == claGerman ? german : english);
}

// Records the message and returns false, so that callers can return its result directly. A reason
// already set by the transfer is kept; without one it becomes Refused. `silent` suppresses only
// OnShowError, not the stored message.
bool TZelDownload::fail(const QString& message, bool silent)
{
    if (FFailure == TFailure::None)
        FFailure = TFailure::Refused;
    FLastError = message;
    if (!silent && OnShowError)
        OnShowError(this, QStringLiteral("Download"), message);
    return false;
}

bool TZelDownload::Download(const QString& url, const QString& fileName, bool silent)
{
    FLastError.clear();
    FFailure = TFailure::None;
    FSaveError.clear();
    if (url.isEmpty() || !IsAllowedAddress(url))
        return fail(text("URL ist ungültig!", "Invalid URL!"), silent);
    if (fileName.isEmpty())
        return fail(text("Speicherort ist ungültig!", "Invalid FILENAME!"), silent);
    // Checked before the target is touched, since a running download may be writing to the same
    // name.
    if (gProcessing)
        return fail(text("Es läuft bereits ein Download.", "A download is already running."), silent);

    const QFileInfo target(fileName);
    if (!QDir().mkpath(target.absolutePath())) {
        const QString quoted = QLatin1Char('"') + fileName + QLatin1Char('"');
        return fail(Language == claGerman
                        ? quoted
                              + QStringLiteral(
                                  " konnte nicht erstellt werden, da nicht auf das Laufwerk geschrieben werden kann!")
                        : QStringLiteral("Could not create ") + quoted
                              + QStringLiteral(", because I could not write on disk!"),
                    silent);
    }
    // The old copy goes before the transfer, so that after a failure it cannot pass for the new
    // file. exists() follows links and is false for a dangling one, hence the second test. The
    // permissions are widened first because a read-only file may resist removal.
    if (target.exists() || target.isSymLink()) {
        QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QFile::remove(fileName);
    }

    // Lives until the function returns, so a download started from one of the callbacks below is
    // refused as well.
    const ProcessingMark running;
    FStopRequested = false;
    FUrl = url;
    if (!transfer(url, fileName) || !QFileInfo::exists(fileName)) {
        // transfer() leaves no reason for a plain network or server error such as a 404; it gets
        // its name here, before fail() would call it Refused.
        if (FFailure == TFailure::None)
            FFailure = FStopRequested ? TFailure::Stopped : TFailure::Network;
        if (OnStateChange)
            OnStateChange(this, text("Download zur Zeit nicht möglich", "Sorry, download ist not available"), 0, 0, 0);
        const QString quoted = QLatin1Char('"') + url + QLatin1Char('"');
        return fail(Language == claGerman
                        ? QStringLiteral("Die Datei ") + quoted
                              + QStringLiteral(" konnte nicht heruntergeladen werden!\r\rStellen Sie sicher, dass eine "
                                               "Verbindung zum Internet besteht und der gewählte Host erreichbar ist! "
                                               "Möglicherweise ist die Verbindung abgebrochen, eine Firewall hat die "
                                               "Verbindung getrennt, es ist nicht mehr genügend Platz zum Speichern "
                                               "vorhanden oder die Datei wurde nicht auf dem Server gefunden!")
                        : QStringLiteral("Sorry, could not download file ") + quoted
                              + QStringLiteral(". Ensure that there is a connection to the Internet and the host of "
                                               "the file is connectible. Possibility the connection was destroyed, a "
                                               "firewall closed the connection or there is not enouph space on disk "
                                               "for save!"),
                    silent);
    }
    return true;
}

// Without a reply but with a download marked as running, the flag alone has to do: transfer()
// looks at it after its first notifications and after each request. Aborting a reply makes it emit
// finished(), which ends the waiting loop.
void TZelDownload::StopDownload()
{
    if (!FReply && !gProcessing)
        return;
    FStopRequested = true;
    if (FStage == dstDownloading && OnStateChange)
        OnStateChange(this, text("Abbruch durch Benutzer", "Canelde by the user"), 0, 0, 0);
    if (FReply)
        FReply->abort();
}

// Reports a stage twice: OnStateChange gets the readable text with the numbers, then the stage's
// own event gets `statusText`. dstDownloading has no event of its own, so `status` stays null
// there. The callbacks run synchronously and may call StopDownload().
void TZelDownload::notify(TDownloadStage stage, const QString& statusText, qint64 received, qint64 total)
{
    FStage = stage;
    QString state;
    int percent = 0;
    TDownloadStatusEvent* status = nullptr;
    switch (stage) {
    case dstFindingResource:
        state = text("Datei wird im Internet gesucht...", "Searching in the Internet...");
        status = &OnFindingResource;
        break;
    case dstConnecting:
        state = ConnectingText(Language, FUrl);
        status = &OnConnecting;
        break;
    case dstBeginDownload:
        state = text("Datei gefunden, starte Download...", "File found! The download will start in a view seconds...");
        status = &OnBeginDownload;
        break;
    case dstDownloading:
        state = DownloadingText(Language, FUrl, received, total);
        percent = percentOf(received, total);
        break;
    case dstEndDownload:
        state = text("Download abgeschlossen", "Download finished");
        percent = percentOf(received, total);
        status = &OnEndDownload;
        break;
    }
    if (OnStateChange)
        OnStateChange(this, state, received, total, percent);
    if (status && *status)
        (*status)(this, stage, statusText);
}

bool TZelDownload::transfer(const QString& url, const QString& fileName)
{
    const QUrl address(url, QUrl::StrictMode);
    notify(dstFindingResource, address.host(), 0, 0);
    // The callback may just have asked to stop, and there is no reply yet that could be aborted.
    if (FStopRequested)
        return false;
    notify(dstConnecting, address.host(), 0, 0);
    if (FStopRequested)
        return false;

    // The file appears only complete: a failed or stopped transfer leaves nothing behind.
    std::optional<AtomicFile::TWriter> out;
    const auto saveFailed = [this](const EWriteError& e) {
        FFailure = TFailure::Save;
        FSaveError = e.Reason();
        return false;
    };
    // Opened before the first request, so that a folder that cannot be written to fails without
    // any traffic.
    try {
        out.emplace(fileName, WriteGuard);
    } catch (const EWriteError& e) {
        return saveFailed(e);
    }
    // Turns the exception into a result, because it is called from slots and Qt does not support
    // exceptions passing through its event loop.
    const auto append = [&out, &saveFailed](const QByteArray& bytes) {
        try {
            out->Append(bytes);
            return true;
        } catch (const EWriteError& e) {
            return saveFailed(e);
        }
    };
    // A limit of 0 or less means none; exactly MaxBytes is still allowed.
    const auto tooLarge = [this](qint64 bytes) { return MaxBytes > 0 && bytes > MaxBytes; };
    // The first reason stays: after a failed append() it is already Save, and this only aborts the
    // reply.
    const auto refuse = [this](TFailure failure) {
        if (FFailure == TFailure::None)
            FFailure = failure;
        if (FReply)
            FReply->abort();
    };

    QNetworkAccessManager manager;
    QEventLoop loop;
    // One timer for the whole transfer, across all redirects. The transfer timeout set on each
    // request only catches a connection that stands still; a server sending a few bytes now and
    // then is ended by this one.
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, [&] { refuse(TFailure::Deadline); });
    if (Deadline > 0)
        deadline.start(Deadline);

    bool begun = false;
    qint64 written = 0;
    qint64 total = -1;
    QUrl hop = address;
    // Declared after the manager, which is the reply's parent, so that it is destroyed first. The
    // other way round the manager would delete the reply and this pointer would do so again.
    std::unique_ptr<QNetworkReply> reply;
    // Redirects are followed here, one request per hop, so that every hop is checked before
    // anything is asked of it.
    for (int redirects = 0;; ++redirects) {
        QNetworkRequest request(hop);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(TransferTimeout);
        // The bytes as the server keeps them, so that the length received can be checked.
        request.setRawHeader("Accept-Encoding", "identity");
        if (ClearCache) {
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            request.setRawHeader("Cache-Control", "no-cache");
            request.setRawHeader("Pragma", "no-cache");
        }
        reply.reset(manager.get(request));
        QNetworkReply* current = reply.get();
        FReply = current;
        // The signal can come more than once for a reply, so `begun` lets the start be reported a
        // single time. An announced length above the limit ends the transfer here, before its body
        // is written.
        connect(current, &QNetworkReply::metaDataChanged, &loop, [&, current] {
            if (!isSuccessStatus(current))
                return;
            const QVariant announced = current->header(QNetworkRequest::ContentLengthHeader);
            if (announced.isValid() && tooLarge(announced.toLongLong()))
                return refuse(TFailure::TooLarge);
            if (!begun) {
                begun = true;
                notify(dstBeginDownload, url, 0, 0);
            }
        });
        connect(current, &QNetworkReply::readyRead, &loop, [&, current] {
            // The body of a redirect or an error page must not end up in the file, nor anything
            // that arrives after a refusal.
            if (!isSuccessStatus(current) || FFailure != TFailure::None)
                return;
            const QByteArray chunk = current->readAll();
            // The bytes really received are counted, as the announced length may be missing or
            // wrong. With a limit of 100, 90 written and a chunk of 20, the sum 110 is refused and
            // nothing of the chunk is saved.
            if (tooLarge(written + chunk.size()))
                return refuse(TFailure::TooLarge);
            if (!append(chunk))
                return refuse(TFailure::Save);
            written += chunk.size();
        });
        connect(current, &QNetworkReply::downloadProgress, &loop, [&, current](qint64 received, qint64 bytesTotal) {
            if (!isSuccessStatus(current))
                return;
            // Qt reports -1 when the length is unknown.
            total = bytesTotal;
            if (begun && !FStopRequested && FFailure == TFailure::None && received > 0)
                notify(dstDownloading, url, received, bytesTotal);
        });
        connect(current, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A reply that has already finished has sent its signal; a loop entered now would wait for
        // a quit that does not come again.
        if (!current->isFinished())
            loop.exec();

        const int status = current->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant target = current->attribute(QNetworkRequest::RedirectionTargetAttribute);
        // Goes on only for an error-free 3xx reply that names a target. Anything else, success
        // included, is the last hop and is judged below.
        if (FFailure != TFailure::None || FStopRequested || current->error() != QNetworkReply::NoError || status < 300
            || status >= 400 || !target.isValid())
            break;
        // The target may be relative: "/files/b" keeps the scheme and server of the current hop.
        const QUrl next = hop.resolved(target.toUrl());
        // With a limit of n redirects, at most n + 1 requests are made.
        if (redirects >= MaxRedirects || !IsAllowedRedirect(hop, next)) {
            FFailure = TFailure::Redirect;
            break;
        }
        hop = next;
    }
    deadline.stop();
    // From here StopDownload() has no reply to abort and can only set the flag.
    FReply = nullptr;

    // Takes bytes that no readyRead handler has fetched, under the same limit. A failed append()
    // sets FFailure and so makes the transfer incomplete below.
    if (reply->bytesAvailable() > 0 && isSuccessStatus(reply.get()) && FFailure == TFailure::None) {
        const QByteArray rest = reply->readAll();
        if (tooLarge(written + rest.size()))
            FFailure = TFailure::TooLarge;
        else if (append(rest))
            written += rest.size();
    }
    // A stop gets its own reason only when nothing else had ended the transfer before.
    if (FStopRequested && FFailure == TFailure::None)
        FFailure = TFailure::Stopped;
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    // A connection can end early without an error, so an announced length has to match exactly:
    // 990 bytes written of 1000 announced is a failure. Without an announced length, success
    // status and no error have to suffice.
    const bool complete = FFailure == TFailure::None && reply->error() == QNetworkReply::NoError
                          && isSuccessStatus(reply.get())
                          && (!announced.isValid() || announced.toLongLong() == written);
    if (!complete)
        return false; // the writer removes its temporary file
    // The commit can fail too, and then counts as a save error and not as a network one.
    try {
        out->Commit();
    } catch (const EWriteError& e) {
        return saveFailed(e);
    }
    // With an unknown total the bytes written stand in for it, so that a file with content ends at
    // 100 percent.
    notify(dstEndDownload, url, written, total < 0 ? written : total);
    return true;
}
