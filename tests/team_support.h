/*
 * Supplies the multi-user tests with a second user: either a process of its own, driven by lines
 * over stdin and stdout, or a session in the same process that skips locking. Start passes the
 * fixed arguments followed by the command, NextLine reads the answers one by one, and Quit or Kill
 * ends a held client in an orderly or an abrupt way.
 */
#pragma once

#include "session/CommonSettings.h"
#include "session/Session.h"
#include "storage/DataFolder.h"
#include "support/DataFolderFixture.h"
#include "team_record.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <memory>

// The other user of the team tests: vellox_team_helper in a process of its own, with its own
// user and machine name (team_helper.cpp).
class TOtherUser final
{
public:
    TOtherUser(const QString& dataFolder, const QString& client, const QString& user = QStringLiteral("bernd"),
               const QString& host = QStringLiteral("pc-bernd"), int heartbeatMs = 100)
        : FArgs{dataFolder, client, user, host, QString::number(heartbeatMs)}
    {
        // Errors of the helper go to the test's own stderr, so NextLine reads nothing but answers
        // from stdout.
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~TOtherUser()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished(5000);
        }
    }
    TOtherUser(const TOtherUser&) = delete;
    TOtherUser& operator=(const TOtherUser&) = delete;

    void Start(const QStringList& command) { FProcess.start(QStringLiteral(VELLOX_TEAM_HELPER), FArgs + command); }
    // The next line it prints; empty when none came in time.
    QString NextLine(int ms = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        // Waits in steps of 50 ms until a whole line is there. A helper that has ended breaks the
        // wait early, since no more can come; a line left in the buffer is still returned below.
        while (!FProcess.canReadLine() && timer.elapsed() < ms) {
            if (!FProcess.waitForReadyRead(50) && FProcess.state() == QProcess::NotRunning)
                break;
        }
        return FProcess.canReadLine() ? QString::fromUtf8(FProcess.readLine()).trimmed() : QString();
    }
    void Quit()
    {
        FProcess.write("quit\n");
        FProcess.waitForBytesWritten(1000);
    }
    void Kill()
    {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }
    bool WaitForEnd(int ms = 10000) { return FProcess.waitForFinished(ms); }
    int ExitCode() const { return FProcess.exitCode(); }

private:
    QStringList FArgs;
    QProcess FProcess;
};

namespace TeamTest {

inline Team::TTeamSettings Settings(const QString& user, const QString& host, int staleMs = 120000)
{
    Team::TTeamSettings team;
    team.User = user;
    team.Host = host;
    // With a beat each 100 ms, the default staleMs of 120000 spans 1200 beats; a test of stale
    // locks passes a shorter one.
    team.HeartbeatMs = 100;
    team.WatchMs = 100;
    team.StaleMs = staleMs;
    return team;
}

// Another user's session in this process that takes no lock, as an older program would not.
inline void OpenWithoutLock(TSession& session, const DataFolderFixture& folder, const QString& client,
                            const QString& user)
{
    Team::TTeamSettings team = Settings(user, QStringLiteral("pc-") + user);
    team.Locking = false;
    session.SetTeamSettings(team);
    session.SetUserName(user);
    folder.OpenSession(session, client);
}

inline QString LockFile(const QString& clientFolder)
{
    return DataFolder::Join(clientFolder, DataFolder::LockFile);
}

} // namespace TeamTest
