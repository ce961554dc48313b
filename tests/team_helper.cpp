// Another user on another machine, for the tests of several users on one data folder:
//   vellox_team_helper DATA_FOLDER CLIENT USER HOST HEARTBEAT_MS COMMAND [ARGS]
//   hold            opens the client, prints "writable" or "readonly <text>", then holds it (and
//                   renews the lock) until a line "quit" arrives on stdin or stdin closes
//   try-save        opens the client and tries to delete activity 1; prints "saved" or "refused <text>"
//   save-new N NAME without locks: waits for the file DATA_FOLDER/go, then saves N new activities
//                   NAME-1 ... NAME-N; prints the numbers
// Its own settings never touch the test's: it runs in the test's home, with no settings stored.
#include "activities/ActivityFiles.h"
#include "session/CommonSettings.h"
#include "session/Session.h"
#include "storage/Errors.h"
#include "team_record.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    // The risk picture of a save is drawn with the fonts of a GUI application (offscreen in tests).
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 7) {
        std::fputs("usage: vellox_team_helper DATA_FOLDER CLIENT USER HOST HEARTBEAT_MS COMMAND [ARGS]\n", stderr);
        return 2;
    }
    const QString dataFolder = args.at(1);
    const QString command = args.at(6);

    TSession session;
    TStoreContext store = session.Store();
    store.OverwritePauseMs = 0;
    store.PictureReplacePauseMs = 0;
    session.SetStore(store);
    session.SetDataFolder(dataFolder);
    TCommonSettings settings;
    settings.EncryptFiles = false;
    session.SetSettings(settings);
    session.SetUserName(args.at(3));
    Team::TTeamSettings team;
    team.Host = args.at(4);
    team.HeartbeatMs = args.at(5).toInt();
    team.WatchMs = team.HeartbeatMs;
    team.Locking = command != QLatin1String("save-new");
    session.SetTeamSettings(team);

    try {
        if (command == QLatin1String("save-new")) {
            const int count = args.value(7).toInt();
            const QString name = args.value(8);
            while (!QFileInfo::exists(dataFolder + QStringLiteral("/go")))
                QThread::usleep(200);
            session.SetClient(args.at(2));
            QStringList numbers;
            for (int i = 1; i <= count; ++i) {
                const ActivityNumbers::TReservation taken = session.ReserveActivityNumber(sideResp);
                const ActivityFiles::TActivitySaveResult result = session.SaveActivity(
                    sideResp, skNew, taken.Number, TeamTest::Record(QStringLiteral("%1-%2").arg(name).arg(i)));
                if (!result.Saved) {
                    say(QStringLiteral("failed ") + result.Message);
                    return 1;
                }
                numbers << QString::number(taken.Number);
            }
            say(numbers.join(QLatin1Char(' ')));
            return 0;
        }
        session.SetClient(args.at(2));
        if (command == QLatin1String("try-save")) {
            session.IsReadOnly() ? say(QStringLiteral("readonly ") + session.ReadOnlyText())
                                 : say(QStringLiteral("writable"));
            try {
                session.DeleteActivity(sideResp, 1);
                say(QStringLiteral("saved"));
            } catch (const EVelloxError& e) {
                say(QStringLiteral("refused ") + e.Message());
            }
            return 0;
        }
        if (command == QLatin1String("hold")) {
            session.IsReadOnly() ? say(QStringLiteral("readonly ") + session.ReadOnlyText())
                                 : say(QStringLiteral("writable"));
            QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
            QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
                char buffer[256];
                const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
                if (n <= 0 || QByteArray(buffer, int(n)).contains("quit"))
                    app.quit();
            });
            app.exec();
            session.SetClient(QString()); // lets go of the lock, as loading another client does
            say(QStringLiteral("released"));
            return 0;
        }
    } catch (const EVelloxError& e) {
        say(QStringLiteral("error ") + e.Message());
        return 1;
    }
    std::fputs("unknown command\n", stderr);
    return 2;
}
