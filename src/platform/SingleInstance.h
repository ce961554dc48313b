#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running instance per user. The first instance listens on a local socket in the user's
// runtime folder; a second start connects, asks the first to raise its window and ends when it
// answers. Without an answer within a time-out the second start runs normally.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    explicit SingleInstance(const QString& name = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process runs: it is the first instance and now listens, or the instance
    // found did not answer. False when another instance answered (it raises its window).
    bool Acquire();

    // The socket's path.
    QString ServerName() const { return FServerName; }
    // XDG_RUNTIME_DIR when it names a folder of this user, else the temporary folder.
    static QString RuntimeFolder();

signals:
    // Another start asked this instance to show its window.
    void RaiseRequested();

private:
    bool askRunningInstance() const;
    void onNewConnection();

    QString FServerName;
    QLocalServer* FServer = nullptr;
};
