#include "platform/SingleInstance.h"

#include "platform/Desktop.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {
const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");
constexpr int ConnectTimeoutMs = 1000;
} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
{
    const QString base = name.isEmpty() ? QStringLiteral("Norvane.Vellox") : name;
    // Per user: the socket name carries the account id.
    FServerName = base + QLatin1Char('.') + QString::number(geteuid());
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Acquire()
{
    if (askRunningInstance())
        return false;

    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(FServerName)) {
        // A socket file left by a crashed instance: nobody answered above, so it is stale.
        QLocalServer::removeServer(FServerName);
        if (!FServer->listen(FServerName))
            return true; // run without the guard rather than not at all
    }
    connect(FServer, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

bool SingleInstance::askRunningInstance() const
{
    QLocalSocket socket;
    socket.connectToServer(FServerName);
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.write(RaiseRequest);
    socket.waitForBytesWritten(ConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
            if (socket->readAll().contains(RaiseRequest.trimmed()))
                emit RaiseRequested();
        });
    }
}
