#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

// A small HTTP server on 127.0.0.1 for download tests: answers GET requests with fixed files,
// 404 for everything else, and can hold back or cut an answer.
class LocalHttpServer final : public QObject
{
    Q_OBJECT

public:
    explicit LocalHttpServer(QObject* parent = nullptr);

    // "http://127.0.0.1:<port>"
    QString BaseUrl() const;

    void Serve(const QString& path, const QByteArray& body);
    void Remove(const QString& path);
    // The answer to `path` waits `ms` milliseconds; a negative value never answers.
    void Delay(const QString& path, int ms);
    // The answer to `path` announces its full length but the connection closes after `bytes`.
    void CutAfter(const QString& path, int bytes);

    // The paths asked for, in order.
    QStringList Requests() const { return FRequests; }
    // The raw header block of the last request.
    QByteArray LastHeaders() const { return FLastHeaders; }

private:
    void onConnection();
    void answer(class QTcpSocket* socket, const QString& path);

    QTcpServer FServer;
    QHash<QString, QByteArray> FFiles;
    QHash<QString, int> FDelays;
    QHash<QString, int> FCuts;
    QStringList FRequests;
    QByteArray FLastHeaders;
};
