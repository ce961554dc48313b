#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QTcpServer>

// A small HTTP server on 127.0.0.1 for download tests: answers GET requests with fixed files,
// 404 for everything else, and can hold back or cut an answer.
class LocalHttpServer final : public QObject
{
    Q_OBJECT

public:
    // Listens on `host`, an address of this computer's loopback range.
    explicit LocalHttpServer(QObject* parent = nullptr, const QString& host = QStringLiteral("127.0.0.1"));

    // "http://<host>:<port>"
    QString BaseUrl() const;

    void Serve(const QString& path, const QByteArray& body);
    void Remove(const QString& path);
    // The answer to `path` waits `ms` milliseconds; a negative value never answers.
    void Delay(const QString& path, int ms);
    // The answer to `path` announces its full length but the connection closes after `bytes`.
    void CutAfter(const QString& path, int bytes);
    // `path` answers "302 Found" with `location` (an absolute or relative address).
    void Redirect(const QString& path, const QString& location);
    // `path` answers with bytes made as the client reads them: `announced` of them with that
    // length in the header, or without a length (-1) until the client hangs up (256 MiB at most).
    void Stream(const QString& path, qint64 announced);
    // `path` answers `body` one byte every `intervalMs` milliseconds, its length announced.
    void Trickle(const QString& path, const QByteArray& body, int intervalMs);
    // Bytes sent by the streams and trickles so far.
    qint64 BytesStreamed() const { return FStreamed; }

    // The paths asked for, in order.
    QStringList Requests() const { return FRequests; }
    // The raw header block of the last request.
    QByteArray LastHeaders() const { return FLastHeaders; }

private:
    void onConnection();
    void answer(class QTcpSocket* socket, const QString& path);
    void stream(class QTcpSocket* socket, qint64 announced);
    void trickle(class QTcpSocket* socket, const QByteArray& body, int intervalMs);

    QString FHost;
    QTcpServer FServer;
    QHash<QString, QString> FRedirects;
    QHash<QString, qint64> FStreams;
    QHash<QString, QPair<QByteArray, int>> FTrickles;
    qint64 FStreamed = 0;
    QHash<QString, QByteArray> FFiles;
    QHash<QString, int> FDelays;
    QHash<QString, int> FCuts;
    QStringList FRequests;
    QByteArray FLastHeaders;
};
