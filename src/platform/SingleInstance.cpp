#include "platform/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {
const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");
const QByteArray RaiseAnswer = QByteArrayLiteral("ok\n");
// How long a second start waits for the running instance to answer before it runs itself.
constexpr int AnswerTimeoutMs = 2000;
} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
{
    const QString base = name.isEmpty() ? QStringLiteral("Norvane.Vellox") : name;
    // Per user: the socket lies in the user's runtime folder (one per login, whatever the
    // display or the temporary folder of the session), and its name carries the account id.
    FServerName = RuntimeFolder() + QLatin1Char('/') + base + QLatin1Char('.') + QString::number(geteuid());
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::RuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QFileInfo folder(runtime);
        if (folder.isAbsolute() && folder.isDir() && folder.isWritable() && folder.ownerId() == geteuid())
            return QDir::cleanPath(folder.absoluteFilePath());
    }
    return QDir::tempPath();
}

bool SingleInstance::Acquire()
{
    if (askRunningInstance())
        return false;

    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(FServerName)) {
        // A socket file left by a crashed instance, or one of an instance that did not answer
        // above: this start takes over.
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
    QElapsedTimer waited;
    waited.start();
    const auto left = [&waited] { return int(qMax<qint64>(1, AnswerTimeoutMs - waited.elapsed())); };
    if (!socket.waitForConnected(left()))
        return false;
    socket.write(RaiseRequest);
    if (!socket.waitForBytesWritten(left()))
        return false;
    // Only an instance that answers ends this start; a hung one (or a stranger on the socket)
    // does not keep the user from working.
    QByteArray answer;
    while (!answer.contains('\n') && waited.elapsed() < AnswerTimeoutMs) {
        if (!socket.waitForReadyRead(left()))
            break;
        answer += socket.readAll();
    }
    socket.disconnectFromServer();
    return answer.startsWith(RaiseAnswer);
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
            if (!socket->readAll().contains(RaiseRequest.trimmed()))
                return;
            socket->write(RaiseAnswer);
            socket->flush();
            emit RaiseRequested();
        });
    }
}
