/*
 * Answers HTTP requests on a loopback port from tables that the test fills by path. A request is
 * collected until its headers end, recorded, held back for the path's delay and then answered in
 * the way set for that path. Plain answers are written at once, while streams and trickles go on
 * from socket and timer signals, so the owning thread needs a running event loop. The tables are
 * read at the time of the answer, so a test can change them between requests.
 */
#include "support/LocalHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

#include <stdexcept>

LocalHttpServer::LocalHttpServer(QObject* parent, const QString& host)
    : QObject(parent)
    , FHost(host)
{
    const QHostAddress address(host);
    if (!address.isLoopback())
        throw std::runtime_error("LocalHttpServer: only loopback addresses");
    // Port 0 lets the system pick a free port, which BaseUrl() then reports.
    if (!FServer.listen(address, 0))
        throw std::runtime_error("LocalHttpServer: cannot listen");
    connect(&FServer, &QTcpServer::newConnection, this, &LocalHttpServer::onConnection);
}

QString LocalHttpServer::BaseUrl() const
{
    return QStringLiteral("http://%1:%2").arg(FHost).arg(FServer.serverPort());
}

void LocalHttpServer::Serve(const QString& path, const QByteArray& body)
{
    FFiles.insert(path, body);
}

void LocalHttpServer::Remove(const QString& path)
{
    FFiles.remove(path);
}

// A negative delay means that the request is recorded but never answered.
void LocalHttpServer::Delay(const QString& path, int ms)
{
    FDelays.insert(path, ms);
}

void LocalHttpServer::CutAfter(const QString& path, int bytes)
{
    FCuts.insert(path, bytes);
}

void LocalHttpServer::Redirect(const QString& path, const QString& location)
{
    FRedirects.insert(path, location);
}

// A negative length sends no Content-Length, so only the closing of the connection ends the body.
void LocalHttpServer::Stream(const QString& path, qint64 announced)
{
    FStreams.insert(path, announced);
}

void LocalHttpServer::Trickle(const QString& path, const QByteArray& body, int intervalMs)
{
    FTrickles.insert(path, {body, intervalMs});
}

void LocalHttpServer::onConnection()
{
    while (QTcpSocket* socket = FServer.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Each connection has its own buffer, because the headers may arrive in several pieces.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            FLastHeaders = buffer->left(end);
            // "GET /a.zip HTTP/1.1" gives the path "/a.zip"; a query string would remain part of
            // it.
            const QList<QByteArray> request = buffer->left(buffer->indexOf("\r\n")).split(' ');
            // Makes the buffer ready for the next request on a connection that a redirect left
            // open.
            buffer->clear();
            const QString path = request.size() >= 2 ? QString::fromLatin1(request.at(1)) : QString();
            FRequests.append(path);
            const int delay = FDelays.value(path, 0);
            if (delay < 0)
                return;
            // The client may hang up during the delay, which deletes the socket; the pointer is
            // then null and no answer is tried.
            QPointer<QTcpSocket> alive(socket);
            QTimer::singleShot(delay, this, [this, alive, path] {
                if (alive)
                    answer(alive, path);
            });
        });
    }
}

// The first match wins: stream, trickle, redirect, file, and otherwise 404.
void LocalHttpServer::answer(QTcpSocket* socket, const QString& path)
{
    if (FStreams.contains(path))
        return stream(socket, FStreams.value(path));
    if (FTrickles.contains(path))
        return trickle(socket, FTrickles.value(path).first, FTrickles.value(path).second);
    QByteArray response;
    if (FRedirects.contains(path)) {
        // Kept open, as servers do: the client may ask the next address on the same connection.
        socket->write("HTTP/1.1 302 Found\r\nLocation: " + FRedirects.value(path).toUtf8()
                      + "\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    if (!FFiles.contains(path)) {
        const QByteArray body("Not Found");
        response = "HTTP/1.1 404 Not Found\r\nContent-Length: " + QByteArray::number(body.size())
                   + "\r\nConnection: close\r\n\r\n" + body;
    } else {
        const QByteArray body = FFiles.value(path);
        response = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                   + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        // Content-Length above still tells the full size, so with a cut at 10 of 100 bytes the
        // client sees the connection end 90 bytes early.
        response += FCuts.contains(path) ? body.left(FCuts.value(path)) : body;
    }
    socket->write(response);
    // Closes only after the pending bytes are written.
    socket->disconnectFromHost();
}

namespace {
const qint64 Chunk = 64 * 1024;
const qint64 Ceiling = qint64(256) * 1024 * 1024;
} // namespace

void LocalHttpServer::stream(QTcpSocket* socket, qint64 announced)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
    if (announced >= 0)
        head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
    socket->write(head + "Connection: close\r\n\r\n");
    // An announced length above the ceiling is still sent in the header, but the connection closes
    // once the ceiling is reached.
    const qint64 limit = announced >= 0 ? qMin(announced, Ceiling) : Ceiling;
    auto sent = std::make_shared<qint64>(0);
    const QByteArray block(int(Chunk), 'x');
    // More bytes only as the client takes them, so that memory stays small.
    const auto more = [this, socket, sent, limit, block] {
        // Stops filling at four chunks, 256 KiB, in the socket's queue; bytesWritten calls this
        // again when some have left.
        while (*sent < limit && socket->bytesToWrite() < 4 * Chunk) {
            // The last piece is shorter: a limit of 100 KiB goes out as 64 and then 36.
            const qint64 piece = qMin<qint64>(Chunk, limit - *sent);
            socket->write(block.constData(), piece);
            *sent += piece;
            // Counts bytes handed to the socket, which the client may not have received yet.
            FStreamed += piece;
        }
        if (*sent >= limit)
            socket->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

void LocalHttpServer::trickle(QTcpSocket* socket, const QByteArray& body, int intervalMs)
{
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
    // As a child of the socket the timer ends with it, so a client that hangs up stops the
    // trickle.
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<int>(0);
    // One byte goes out per tick and the close takes a tick of its own: 3 bytes at 100 ms leave at
    // about 100, 200 and 300 ms, and the connection closes at about 400.
    connect(timer, &QTimer::timeout, socket, [this, socket, timer, sent, body] {
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid(*sent, 1));
        ++*sent;
        ++FStreamed;
    });
    timer->start(intervalMs);
}
