/*
 * Answers HTTP requests on the loopback address from byte arrays held in memory. Each connection
 * collects its request until the header block ends, then the path is recorded and the answer is
 * sent after that path's delay, and the connection closes. Everything runs on the event loop of
 * the server's thread, so a client that blocks this thread gets no answer.
 */
#include "support/LocalHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

#include <stdexcept>

LocalHttpServer::LocalHttpServer(QObject* parent)
    : QObject(parent)
{
    // Port 0 lets the system pick a free port, so servers running side by side do not collide;
    // BaseUrl reports the one chosen.
    if (!FServer.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("LocalHttpServer: cannot listen");
    connect(&FServer, &QTcpServer::newConnection, this, &LocalHttpServer::onConnection);
}

QString LocalHttpServer::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(FServer.serverPort());
}

void LocalHttpServer::Serve(const QString& path, const QByteArray& body)
{
    // The key must equal the request target exactly, with its leading slash and any query string.
    FFiles.insert(path, body);
}

void LocalHttpServer::Remove(const QString& path)
{
    FFiles.remove(path);
}

void LocalHttpServer::Delay(const QString& path, int ms)
{
    FDelays.insert(path, ms);
}

void LocalHttpServer::CutAfter(const QString& path, int bytes)
{
    FCuts.insert(path, bytes);
}

void LocalHttpServer::onConnection()
{
    while (QTcpSocket* socket = FServer.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A request may arrive in several pieces. The lambda's copy of the pointer keeps the
        // buffer alive between them.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            FLastHeaders = buffer->left(end);
            // "GET /a.zip HTTP/1.1" splits into three parts, of which the second is the path. A
            // line without a space gives an empty path. The method is not looked at.
            const QList<QByteArray> request = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->clear();
            const QString path = request.size() >= 2 ? QString::fromLatin1(request.at(1)) : QString();
            FRequests.append(path);
            const int delay = FDelays.value(path, 0);
            // The request is already recorded, but the socket stays open without an answer until
            // the client gives up.
            if (delay < 0)
                return;
            // The client may disconnect during the delay, which deletes the socket; the guarded
            // pointer is then null and the answer is dropped.
            QPointer<QTcpSocket> alive(socket);
            QTimer::singleShot(delay, this, [this, alive, path] {
                if (alive)
                    answer(alive, path);
            });
        });
    }
}

void LocalHttpServer::answer(QTcpSocket* socket, const QString& path)
{
    QByteArray response;
    // Looked up after the delay, so a Serve or Remove made meanwhile still takes effect.
    if (!FFiles.contains(path)) {
        const QByteArray body("Not Found");
        response = "HTTP/1.1 404 Not Found\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body;
    } else {
        const QByteArray body = FFiles.value(path);
        response = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        // The length announced is that of the whole body: with 1000 bytes cut after 400, the
        // client is promised 1000 and receives 400.
        response += FCuts.contains(path) ? body.left(FCuts.value(path)) : body;
    }
    socket->write(response);
    // Closes only once the pending bytes have been written.
    socket->disconnectFromHost();
}
