#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running instance per user. The first instance listens on a per-user local socket; a
// second start connects, asks the first to raise its window, and is told to end.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    explicit SingleInstance(const QString& name = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first instance and now listens. False when another
    // instance answered (it has been asked to raise its window).
    bool Acquire();

    QString ServerName() const { return FServerName; }

signals:
    // Another start asked this instance to show its window.
    void RaiseRequested();

private:
    bool askRunningInstance() const;
    void onNewConnection();

    QString FServerName;
    QLocalServer* FServer = nullptr;
};
