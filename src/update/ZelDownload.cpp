#include "update/ZelDownload.h"

#include "storage/AtomicFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <cmath>
#include <optional>

namespace {

// Shared by all instances: only one download runs at a time in the program.
bool gProcessing = false;

class ProcessingMark
{
public:
    ProcessingMark() { gProcessing = true; }
    ~ProcessingMark() { gProcessing = false; }
    ProcessingMark(const ProcessingMark&) = delete;
    ProcessingMark& operator=(const ProcessingMark&) = delete;
};

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;
constexpr qint64 GiB = 1024 * MiB;

int percentOf(qint64 received, qint64 total)
{
    return total > 0 ? int(std::lround(double(received) * 100.0 / double(total))) : 0;
}

bool isSuccessStatus(const QNetworkReply* reply)
{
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

QString TZelDownload::ConnectingText(TCompLanguage language, const QString& url)
{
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
    if (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const double percent = total > 0 ? double(received) * 100.0 / double(total) : 0.0;
    const QString progress = locale.toString(percent, 'f', 1) + QStringLiteral(" % [") + ByteToAutoFormat(received, locale)
        + (language == claGerman ? QStringLiteral(" von ") : QStringLiteral(" from ")) + ByteToAutoFormat(total, locale)
        + QStringLiteral("]");
    if (language == claGerman)
        return QStringLiteral("Datei %1 wird heruntergeladen\r%2...").arg(name, progress);
    return QStringLiteral("Downloading %1 (%2)...").arg(name, progress);
}

QString TZelDownload::text(const char* german, const char* english) const
{
    return QString::fromUtf8(Language == claGerman ? german : english);
}

bool TZelDownload::fail(const QString& message, bool silent)
{
    FLastError = message;
    if (!silent && OnShowError)
        OnShowError(this, QStringLiteral("Download"), message);
    return false;
}

bool TZelDownload::Download(const QString& url, const QString& fileName, bool silent)
{
    FLastError.clear();
    if (url.isEmpty() || !IsAllowedAddress(url))
        return fail(text("URL ist ungültig!", "Invalid URL!"), silent);
    if (fileName.isEmpty())
        return fail(text("Speicherort ist ungültig!", "Invalid FILENAME!"), silent);
    if (gProcessing)
        return fail(text("Es läuft bereits ein Download.", "A download is already running."), silent);

    const QFileInfo target(fileName);
    if (!QDir().mkpath(target.absolutePath())) {
        const QString quoted = QLatin1Char('"') + fileName + QLatin1Char('"');
        return fail(Language == claGerman
                        ? quoted + QStringLiteral(" konnte nicht erstellt werden, da nicht auf das Laufwerk geschrieben werden kann!")
                        : QStringLiteral("Could not create ") + quoted + QStringLiteral(", because I could not write on disk!"),
                    silent);
    }
    if (target.exists() || target.isSymLink()) {
        QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QFile::remove(fileName);
    }

    const ProcessingMark running;
    FStopRequested = false;
    FUrl = url;
    if (!transfer(url, fileName) || !QFileInfo::exists(fileName)) {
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
    if (FStopRequested)
        return false;
    notify(dstConnecting, address.host(), 0, 0);
    if (FStopRequested)
        return false;

    // The file appears only complete: a failed or stopped transfer leaves nothing behind.
    std::optional<AtomicFile::TWriter> out;
    try {
        out.emplace(fileName, TWriteGuard()); // the download folder is no part of the data folder
    } catch (const EWriteError&) {
        return false;
    }
    const auto append = [&out](const QByteArray& bytes) {
        try {
            out->Append(bytes);
            return true;
        } catch (const EWriteError&) {
            return false;
        }
    };

    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    // Never from HTTPS down to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(TransferTimeout);
    // The bytes as the server keeps them, so that the length received can be checked.
    request.setRawHeader("Accept-Encoding", "identity");
    if (ClearCache) {
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setRawHeader("Cache-Control", "no-cache");
        request.setRawHeader("Pragma", "no-cache");
    }

    QNetworkReply* reply = manager.get(request);
    FReply = reply;
    bool begun = false;
    bool writeFailed = false;
    qint64 written = 0;
    qint64 total = -1;
    QEventLoop loop;
    connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (!begun && isSuccessStatus(reply)) {
            begun = true;
            notify(dstBeginDownload, url, 0, 0);
        }
    });
    connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (!isSuccessStatus(reply))
            return;
        const QByteArray chunk = reply->readAll();
        if (!append(chunk)) {
            writeFailed = true;
            reply->abort();
            return;
        }
        written += chunk.size();
    });
    connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 bytesTotal) {
        total = bytesTotal;
        if (begun && !FStopRequested && received > 0)
            notify(dstDownloading, url, received, bytesTotal);
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    FReply = nullptr;

    if (reply->bytesAvailable() > 0 && isSuccessStatus(reply) && !writeFailed) {
        const QByteArray rest = reply->readAll();
        writeFailed = !append(rest);
        written += rest.size();
    }
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool complete = !FStopRequested && !writeFailed && reply->error() == QNetworkReply::NoError
        && isSuccessStatus(reply) && (!announced.isValid() || announced.toLongLong() == written);
    if (!complete)
        return false; // the writer removes its temporary file
    try {
        out->Commit();
    } catch (const EWriteError&) {
        return false;
    }
    notify(dstEndDownload, url, written, total < 0 ? written : total);
    return true;
}
