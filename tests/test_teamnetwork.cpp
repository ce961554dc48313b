/*
 * Runs the scenario of two users in one client over a real SMB mount. initTestCase starts smbd on
 * the loopback address, mounts its share with the kernel's CIFS client or else through FUSE, and
 * copies the editor test data onto it; where a step is not possible on the machine, it skips. The
 * test works through FDataFolder, the mounted path, while share() names the same folder on the
 * server's side, so a lock taken through the mount can be looked up where the server keeps it.
 * cleanupTestCase unmounts first and stops the server after that.
 */
#include "activities/ActivityIndex.h"
#include "storage/ZelClasses.h"
#include "support/TestStore.h"
#include "team/ClientLock.h"
#include "team_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSet>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <unistd.h>

namespace {
const QString Client = QStringLiteral("Muster GmbH");
// The SMB clients of the FUSE route find a server only on the standard port.
constexpr int SmbPort = 445;

// ExitCode keeps -1 when the program crashed or was killed at the time limit, so a comparison with
// 0 covers those cases too.
struct TRun {
    int ExitCode = -1;
    QString Output;
};

// Error output is merged into Output because the message of a failed mount is quoted in the skip
// text. A program that runs longer than 30 seconds is killed; the second wait collects its end,
// the exit status is then no longer NormalExit, and the result becomes -1.
TRun run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll()).trimmed()};
}

// The iterator returns a folder before the entries in it, so the target folder exists when its
// files are copied. A file that already exists at the target stays as it is, since QFile::copy
// does not overwrite.
void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The rest of the path keeps its leading slash: with from = "/data/editor", the path
        // "/data/editor/a/b.ini" leaves "/a/b.ini", which is appended to the target.
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}
} // namespace

// The same two-process test as on a local folder, on a folder that Samba shares on 127.0.0.1 and
// the kernel's CIFS client mounts; where the kernel has no CIFS client, the user-space SMB client
// smbnetfs mounts it through FUSE. As root; skipped where neither can mount it.
class TestTeamNetwork : public QObject
{
    Q_OBJECT

private:
    // Holds the shared folder, the mount point and smbd's configuration and state. It is declared
    // first and so destroyed last, after FServer; its removal deletes the whole tree, which is why
    // the share must be unmounted by then.
    QTemporaryDir FRoot;
    // The SMB port is the machine's: a second run of this test at the same time (another build
    // folder) waits for the first.
    QLockFile FPortLock{QDir::temp().filePath(QStringLiteral("vellox-test-smb-port.lock"))};
    QProcess FServer;
    QString FMount;
    QString FDataFolder; // the share as mounted
    // Tells cleanupTestCase whether there is anything to unmount, as a skip can come before or
    // after the mount.
    bool FMounted = false;

    // The user-space SMB client: the share appears as <mount>/127.0.0.1/team.
    bool mountFuse()
    {
        if (!QFileInfo(QStringLiteral("/usr/bin/smbnetfs")).isExecutable()
            || !QFileInfo::exists(QStringLiteral("/dev/fuse")))
            return false;
        // Its settings in the test's own home; it refuses ones that others may read.
        const QString smb = QDir::homePath() + QStringLiteral("/.smb");
        QDir().mkpath(smb);
        QFile::setPermissions(smb, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QList<QPair<QString, QByteArray>> files{
            {QStringLiteral("smb.conf"), "[global]\n  client min protocol = SMB2\n"},
            {QStringLiteral("smbnetfs.conf"), "auth \"guest\" \"\"\nsmb_query_browsers \"false\"\n"},
            {QStringLiteral("smbnetfs.auth"), ""},
            {QStringLiteral("smbnetfs.host"), ""}};
        for (const auto& [name, content] : files) {
            QFile file(smb + QLatin1Char('/') + name);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write(content);
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        // run() waits for the command to end, so this counts on smbnetfs detaching itself. If it
        // stayed in the foreground, it would be killed after 30 seconds and count as failed.
        if (run(QStringLiteral("/usr/bin/smbnetfs"), {FMount}).ExitCode != 0)
            return false;
        // Set before the share is looked for: the mount exists from here on and has to be undone
        // even if the folder does not appear and this method returns false.
        FMounted = true;
        FDataFolder = FMount + QStringLiteral("/127.0.0.1/team");
        // A mounted file system does not mean that the server was reached yet. Up to 50 waits of
        // 100 ms give the share about 5 seconds to show up as a folder.
        for (int i = 0; i < 50 && !QFileInfo(FDataFolder).isDir(); ++i)
            QThread::msleep(100);
        if (!QFileInfo(FDataFolder).isDir())
            return false;
        qInfo("smbnetfs (FUSE) mount of //127.0.0.1/team");
        return true;
    }

    QString share() const { return FRoot.filePath(QStringLiteral("share")); }

private slots:
    // A skip in here also skips the test function, but cleanupTestCase still runs, so each step
    // leaves a state that cleanup can tell from FMounted and FServer.
    void initTestCase()
    {
        if (::geteuid() != 0)
            QSKIP("mounting a network file system needs root");
        const QString smbd = QStringLiteral("/usr/sbin/smbd");
        if (!QFileInfo(smbd).isExecutable() || !QFileInfo(QStringLiteral("/sbin/mount.cifs")).isExecutable())
            QSKIP("samba and cifs-utils are not installed");
        // With 0 the lock does not go stale by age. The default of 30 seconds would let a waiting
        // run take the port lock from one that is still busy.
        FPortLock.setStaleLockTime(0);
        if (!FPortLock.tryLock(5 * 60 * 1000))
            QSKIP("another run of this test holds the SMB port");
        for (const char* folder : {"share", "mnt", "state", "cache", "private", "lock", "pid", "log"})
            QDir().mkpath(FRoot.filePath(QLatin1String(folder)));
        const QString config = FRoot.filePath(QStringLiteral("smb.conf"));
        QFile conf(config);
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // The state folders lie below FRoot, apart from those of a Samba installed on the machine.
        // The guest settings and "force user" work together: the mount logs in without an account,
        // and its file operations run as root, who owns the folders created above.
        conf.write(
            QStringLiteral("[global]\n"
                           "  bind interfaces only = yes\n  interfaces = 127.0.0.1\n  smb ports = %1\n"
                           "  state directory = %2/state\n  cache directory = %2/cache\n"
                           "  private dir = %2/private\n  lock directory = %2/lock\n  pid directory = %2/pid\n"
                           "  log file = %2/log/smbd.log\n  map to guest = bad user\n  server role = standalone\n"
                           "  disable spoolss = yes\n  load printers = no\n"
                           "[team]\n  path = %2/share\n  read only = no\n  guest ok = yes\n  force user = root\n")
                .arg(SmbPort)
                .arg(FRoot.path())
                .toUtf8());
        // Closing flushes the text to disk before smbd is started and reads it.
        conf.close();
        FServer.setProcessChannelMode(QProcess::MergedChannels);
        // In a process group of its own: at its end smbd signals its whole group.
        FServer.start(smbd, {QStringLiteral("--foreground"), QStringLiteral("--configfile=") + config});
        if (!FServer.waitForStarted(5000))
            QSKIP("smbd cannot be started");
        QTcpSocket probe;
        bool listening = false;
        // A started process does not listen at once. Up to 100 attempts, each with at most 100 ms
        // for the connection and 100 ms of pause, add up to about 20 seconds.
        for (int i = 0; i < 100 && !listening; ++i) {
            probe.connectToHost(QStringLiteral("127.0.0.1"), SmbPort);
            listening = probe.waitForConnected(100);
            // Brings the socket back to the unconnected state, which the next connectToHost needs.
            probe.abort();
            if (!listening)
                QThread::msleep(100);
        }
        // Listening, and it is ours (not another server that holds the port).
        if (!listening || FServer.state() != QProcess::Running)
            QSKIP(qPrintable(QStringLiteral("smbd did not start: ") + QString::fromLocal8Bit(FServer.readAll())));
        FMount = FRoot.filePath(QStringLiteral("mnt"));
        // "actimeo=1" lets the client answer from cached file attributes for at most one second,
        // so changes to the lock file are noticed soon; "noperm" leaves the permission checks to
        // the server.
        const TRun mount = run(QStringLiteral("mount"),
                               {QStringLiteral("-t"), QStringLiteral("cifs"), QStringLiteral("//127.0.0.1/team"),
                                FMount, QStringLiteral("-o"),
                                QStringLiteral("port=%1,guest,vers=3.0,noperm,cache=strict,actimeo=1").arg(SmbPort)});
        if (mount.ExitCode == 0) {
            FMounted = true;
            FDataFolder = FMount;
            qInfo("kernel CIFS mount of //127.0.0.1/team");
        } else {
            qInfo("no kernel CIFS mount: %s", qPrintable(mount.Output.section(QLatin1Char('\n'), 0, 0)));
            if (!mountFuse())
                QSKIP(qPrintable(QStringLiteral("the kernel cannot mount CIFS here (%1), and smbnetfs (FUSE) is not "
                                                "usable; smbd ran on 127.0.0.1:%2")
                                     .arg(mount.Output.section(QLatin1Char('\n'), 0, 0))
                                     .arg(SmbPort)));
        }
        copyTree(DataFolderFixture::TestDataPath(QStringLiteral("editor")), FDataFolder);
    }
    void cleanupTestCase()
    {
        // The server is still running at this point, as an unmount may hang when its server is
        // gone. fusermount is the second attempt, for a FUSE mount that umount does not release.
        if (FMounted && run(QStringLiteral("umount"), {FMount}).ExitCode != 0)
            run(QStringLiteral("fusermount"), {QStringLiteral("-u"), FMount});
        if (FServer.state() != QProcess::NotRunning) {
            FServer.terminate();
            if (!FServer.waitForFinished(5000))
                FServer.kill();
        }
    }

    // Three stages on one client: anna holds the lock and bernd is refused; bernd holds it, is
    // killed, and anna takes over; nobody holds it and two processes save at the same time.
    // TOtherUser is a separate process that is steered by command words and answers in lines.
    void twoProcessesOnAShare()
    {
        TSession anna;
        anna.SetTeamSettings(TeamTest::Settings(QStringLiteral("anna"), QStringLiteral("pc-anna"), 2000));
        DataFolderFixture::NoPauses(anna);
        anna.SetDataFolder(FDataFolder);
        TCommonSettings settings;
        settings.EncryptFiles = false;
        anna.SetSettings(settings);
        anna.SetClient(Client);
        QVERIFY(!anna.IsReadOnly());
        const QString lockFile = TeamTest::LockFile(DataFolder::Join(FDataFolder, Client));
        // The lock is seen through the server, in the folder it shares.
        QVERIFY(QFileInfo::exists(DataFolder::Join(DataFolder::Join(share(), Client), DataFolder::LockFile)));

        // The second opens read-only and cannot save.
        {
            TOtherUser bernd(FDataFolder, Client);
            bernd.Start({QStringLiteral("try-save")});
            // Built on this side from the lock file that anna holds, so the other process must
            // arrive at the same words from the same file.
            const QString expected = Team::ReadOnlyText(*Team::ReadLock(lockFile));
            QCOMPARE(bernd.NextLine(), QStringLiteral("readonly ") + expected);
            QCOMPARE(bernd.NextLine(), QStringLiteral("refused ") + expected);
            QVERIFY(bernd.WaitForEnd());
        }
        // A holder whose heartbeat stops is taken over.
        anna.SetClient(QString());
        {
            TOtherUser bernd(FDataFolder, Client);
            bernd.Start({QStringLiteral("hold")});
            QCOMPARE(bernd.NextLine(), QStringLiteral("writable"));
            // Entered after bernd's "writable", so the lock is certainly his and anna has to come
            // in read-only.
            anna.SetClient(Client);
            QVERIFY(anna.IsReadOnly());
            // A killed process cannot release its lock, so the file stays behind without being
            // renewed.
            bernd.Kill();
        }
        // The retrying check keeps the event loop running for up to 8 seconds, so the session's
        // timers can notice that the lock has gone quiet.
        QTRY_VERIFY_WITH_TIMEOUT(anna.CanTakeOver(), 8000);
        QVERIFY(anna.TakeOverClient());
        QCOMPARE(Team::ReadLock(lockFile)->User, QStringLiteral("anna"));
        anna.SetClient(QString());

        // Two new activities at once without locks: two numbers, two whole files, both listed.
        TOtherUser first(FDataFolder, Client, QStringLiteral("anna"), QStringLiteral("pc-anna"));
        TOtherUser second(FDataFolder, Client);
        first.Start({QStringLiteral("save-new"), QStringLiteral("5"), QStringLiteral("Anna")});
        second.Start({QStringLiteral("save-new"), QStringLiteral("5"), QStringLiteral("Bernd")});
        QFile(DataFolder::Join(FDataFolder, QStringLiteral("go"))).open(QIODevice::WriteOnly);
        // Each process saves 5 activities and reports their numbers in one line; the two lines
        // joined by a blank and split again give 10 entries.
        const QStringList numbers = (first.NextLine(60000) + QLatin1Char(' ') + second.NextLine(60000))
                                        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(numbers.size(), 10);
        // A set drops duplicates, so 10 entries mean that no number was given out twice.
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), 10);
        const TClientFolder client(FDataFolder, Client, false);
        for (const QString& number : numbers) {
            const TConfigFile file = TConfigFile::ForReading(client.ActivityFile(sideResp, number.toInt()),
                                                             TestStore::Mode(false));
            QCOMPARE(file.ReadString(QStringLiteral("FILE"), QStringLiteral("version"), QString()),
                     QStringLiteral("1"));
        }
        // The 10 new activities come on top of the 2 that the test data brings.
        QCOMPARE(ActivityIndex::Read(client, sideResp).Entries.size(), 12);
    }
};

QTEST_MAIN(TestTeamNetwork)
#include "test_teamnetwork.moc"
