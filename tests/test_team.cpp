/*
 * Exercises how several users share one data folder: who may write to a client, who is shown the
 * read-only text, and what happens when two of them save the same file. Before each test a new
 * folder is built and "anna" opens the client in it, so she holds the lock unless the test gives
 * it up. The other side is played by a second process driven line by line through TOtherUser, by a
 * second session in this process, or by files written by hand. Results are checked on disk as well
 * as in the session, because the files are what the users really share.
 */
#include "activities/ActivityFiles.h"
#include "activities/ActivityNumbers.h"
#include "backup/BackupFiles.h"
#include "backup/EncryptedZipFile.h"
#include "backup/SafeRestore.h"
#include "commondata/DepartmentFiles.h"
#include "session/ActivityList.h"
#include "shell/Accounts.h"
#include "shell/UserAccounts.h"
#include "storage/AtomicFile.h"
#include "storage/ZelClasses.h"
#include "support/TestStore.h"
#include "support/Tmpfs.h"
#include "team/ClientLock.h"
#include "team/FileChecks.h"
#include "team_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/time.h>
#include <utime.h>

namespace {
// Also the name of the client's folder below the data folder, which is why tests build paths such
// as Client + "/client.ini" from it.
const QString Client = QStringLiteral("Muster GmbH");

QString value(const QString& path, const QString& section, const QString& key)
{
    return TConfigFile::ForReading(path, TestStore::Mode(false)).ReadString(section, key, QStringLiteral("<none>"));
}

// Gives an empty array for a file that cannot be opened as well as for an empty one, so two
// missing files would compare as equal.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Moves the access and modification times into the past and leaves the content alone. Call it
// after the last write to the file, since writing sets the modification time to now again.
void setAge(const QString& path, int seconds)
{
    const QDateTime then = QDateTime::currentDateTime().addSecs(-seconds);
    utimbuf times{then.toSecsSinceEpoch(), then.toSecsSinceEpoch()};
    ::utime(QFile::encodeName(path).constData(), &times);
}

// A lock as another program would have left it.
void writeLock(const QString& path, const QString& host, qint64 pid, const QDateTime& heartbeatUtc)
{
    // Callers pass a UTC time, so ISODate writes it with a trailing "Z" and it reads back as the
    // same moment in any time zone. Since and heartbeat get the same value, as in a lock that was
    // just taken.
    const QString text = TConfigFile::Marker + "\r\n\r\n[LOCK]\r\nuser=carla\r\nhost=" + host + "\r\npid="
                         + QString::number(pid) + "\r\ntoken=fremd\r\nsince=" + heartbeatUtc.toString(Qt::ISODate)
                         + "\r\nheartbeat=" + heartbeatUtc.toString(Qt::ISODate) + "\r\n\r\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}
} // namespace

// Several users on one data folder: the client lock, the read-only session, the checks that no
// save replaces what another user wrote, and the numbers of new activities.
class TestTeam : public QObject
{
    Q_OBJECT

private:
    // Declared before FSession so that it is destroyed after it: a session that ends removes its
    // lock from this folder.
    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<TSession> FSession;

    QString clientPath() const { return FFolder->FilePath(Client); }
    QString lockFile() const { return TeamTest::LockFile(clientPath()); }
    // Asks the session for its current client, so tests use this and indexFile() while a client is
    // set. lockFile() needs the fixture's folder alone and can also be checked after
    // SetClient(QString()) or after the session is gone.
    QString activityFile(int n) const { return FSession->CurrentClient().ActivityFile(sideResp, n); }
    QString indexFile() const { return FSession->CurrentClient().IndexFile(sideResp); }

    void openAs(TSession& session, const QString& user, const QString& host, int staleMs = 120000)
    {
        // The settings and the name must be in place before OpenSession, because loading the
        // client takes the lock and writes user and host into it. The default limit of 120000 ms
        // is two minutes; a test that waits for a lock to go stale sets a shorter one.
        session.SetTeamSettings(TeamTest::Settings(user, host, staleMs));
        session.SetUserName(user);
        FFolder->OpenSession(session, Client);
    }

private slots:
    // Qt Test runs this before each test function and before each data row, so no test sees the
    // locks or activity numbers of another.
    void init()
    {
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("editor"));
        FSession = std::make_unique<TSession>();
        openAs(*FSession, QStringLiteral("anna"), QStringLiteral("pc-anna"));
    }
    void cleanup()
    {
        // The session goes first, while the folder with its lock file still exists.
        FSession.reset();
        FFolder.reset();
    }

    // ---- the lock ----

    void lockNamesTheUserAndGoesWithTheClient()
    {
        QVERIFY(!FSession->IsReadOnly());
        // Kept as a copy of the first state, so that the later heartbeat and the unchanged start
        // time can be compared with it.
        const std::optional<Team::TLockHolder> holder = Team::ReadLock(lockFile());
        QVERIFY(holder && holder->Readable);
        QCOMPARE(holder->User, QStringLiteral("anna"));
        QCOMPARE(holder->Host, QStringLiteral("pc-anna"));
        QCOMPARE(holder->Pid, QCoreApplication::applicationPid());
        // The heartbeat is renewed; the moment it was taken stays.
        QTRY_VERIFY(Team::ReadLock(lockFile())->Heartbeat > holder->Heartbeat);
        QCOMPARE(Team::ReadLock(lockFile())->Since, holder->Since);
        // Three ways through the lock's life: unloading the client removes it, loading takes it
        // anew, and destroying the session removes it without an explicit unload.
        FSession->SetClient(QString());
        QVERIFY(!QFileInfo::exists(lockFile()));
        FSession->SetClient(Client);
        QVERIFY(QFileInfo::exists(lockFile()));
        FSession.reset(); // the end of the program
        QVERIFY(!QFileInfo::exists(lockFile()));
    }

    // The other process reports one line per step: first how it opened the client, then how its
    // save ended. Both lines must carry the same text, which this process works out for itself
    // from the lock file.
    void secondProcessOpensReadOnlyAndCannotSave()
    {
        const QByteArray index = bytesOf(indexFile());
        TOtherUser bernd(FFolder->Path(), Client);
        bernd.Start({QStringLiteral("try-save")});
        const QString expected = Team::ReadOnlyText(*Team::ReadLock(lockFile()));
        // The middle of the text is the time the lock was taken, which differs from run to run, so
        // just the start and the end are compared literally.
        QVERIFY(expected.startsWith(QStringLiteral("Mandant wird seit ")));
        QVERIFY(expected.endsWith(QStringLiteral(" von anna auf pc-anna bearbeitet – nur Lesen")));
        QCOMPARE(bernd.NextLine(), QStringLiteral("readonly ") + expected);
        QCOMPARE(bernd.NextLine(), QStringLiteral("refused ") + expected);
        QVERIFY(bernd.WaitForEnd());
        // Byte equality shows that the refused save did not even rewrite the index with the same
        // values.
        QCOMPARE(bytesOf(indexFile()), index);
        QCOMPARE(Team::ReadLock(lockFile())->User, QStringLiteral("anna"));
    }

    void releasedLockIsOfferedAndTaken()
    {
        // Anna has to let go of the client first, or bernd would be the one to open it read-only.
        FSession->SetClient(QString());
        TOtherUser bernd(FFolder->Path(), Client);
        bernd.Start({QStringLiteral("hold")});
        // Waiting for this line makes sure that bernd holds the lock before anna loads the client
        // again.
        QCOMPARE(bernd.NextLine(), QStringLiteral("writable"));
        FSession->SetClient(Client);
        QVERIFY(FSession->IsReadOnly());
        QVERIFY(!FSession->CanTakeOver());
        const QString text = FSession->ReadOnlyText();
        QVERIFY2(text.endsWith(QStringLiteral(" von bernd auf pc-bernd bearbeitet – nur Lesen")), qPrintable(text));
        // Every save is refused with that text, and nothing is written.
        const QByteArray index = bytesOf(indexFile());
        // Saving an activity reports the refusal in its result, so that the caller can show the
        // message. Deleting, adding a department and reserving a number throw EVelloxError
        // instead.
        const ActivityFiles::TActivitySaveResult refused = FSession->SaveActivity(sideResp, skEdited, 1,
                                                                                  TeamTest::Record("X"));
        QVERIFY(!refused.Saved);
        QCOMPARE(refused.Message, text);
        QVERIFY_EXCEPTION_THROWN(FSession->DeleteActivity(sideResp, 1), EVelloxError);
        DepartmentFiles::TDepartment department{0, "Einkauf", "Frau", "", "Eva", "Muster", "", "", ""};
        QVERIFY_EXCEPTION_THROWN(FSession->AddDepartment(department), EVelloxError);
        QVERIFY_EXCEPTION_THROWN(FSession->ReserveActivityNumber(sideResp), EVelloxError);
        QCOMPARE(bytesOf(indexFile()), index);

        // Set up before bernd quits, so that the signal cannot be missed.
        QSignalSpy lockChanged(FSession.get(), &TSession::lockChanged);
        bernd.Quit();
        QCOMPARE(bernd.NextLine(), QStringLiteral("released"));
        // The session notices the missing lock while the event loop runs, hence the polling. It
        // merely offers the client at this point; write access comes with TakeOverClient().
        QTRY_VERIFY(FSession->CanTakeOver());
        QVERIFY(lockChanged.count() >= 1);
        QVERIFY(FSession->TakeOverClient());
        QVERIFY(!FSession->IsReadOnly());
        QCOMPARE(Team::ReadLock(lockFile())->User, QStringLiteral("anna"));
        // The same call threw while bernd held the lock. The deletion is recorded as the state
        // "del" in the entry, which stays in the index.
        FSession->DeleteActivity(sideResp, 1);
        QCOMPARE(value(indexFile(), "1", "state"), QStringLiteral("del"));
    }

    void staleHeartbeatIsTakenOverWithANote()
    {
        FSession->SetClient(QString());
        // A stale limit of 1500 ms keeps the test short. It is set while no client is loaded, so
        // the next SetClient works with it.
        FSession->SetTeamSettings(TeamTest::Settings(QStringLiteral("anna"), QStringLiteral("pc-anna"), 1500));
        TOtherUser bernd(FFolder->Path(), Client);
        bernd.Start({QStringLiteral("hold")});
        QCOMPARE(bernd.NextLine(), QStringLiteral("writable"));
        FSession->SetClient(Client);
        QVERIFY(FSession->IsReadOnly());
        // Its machine went down: the heartbeat stops, the lock stays.
        bernd.Kill();
        // Kill gives the process no chance to clean up, unlike Quit, after which the lock file is
        // gone.
        QVERIFY(QFileInfo::exists(lockFile()));
        // The last heartbeat must first become older than 1500 ms; waiting up to 5000 ms leaves
        // more than three times that.
        QTRY_VERIFY_WITH_TIMEOUT(FSession->CanTakeOver(), 5000);
        // The wording tells the two stages apart: "ist verwaist" while the lock is still bernd's
        // and is offered, "war verwaist" in the note once it has been taken over.
        QVERIFY2(FSession->ReadOnlyText().startsWith(QStringLiteral("Die Sperre von bernd auf pc-bernd ist verwaist")),
                 qPrintable(FSession->ReadOnlyText()));
        // Loading the client takes the stale lock over and says whose it was.
        FSession->SetClient(Client);
        // Setting the client that is already set still loads it again, and that load takes a stale
        // lock without TakeOverClient().
        QVERIFY(!FSession->IsReadOnly());
        QVERIFY2(FSession->LockNote().startsWith(QStringLiteral("Die Sperre von bernd auf pc-bernd war verwaist")),
                 qPrintable(FSession->LockNote()));
        QCOMPARE(Team::ReadLock(lockFile())->User, QStringLiteral("anna"));
    }

    // Whether a process is alive can be told for this machine alone. With the session's own host
    // "pc-anna" the dead process makes the lock stale despite its fresh heartbeat; with "pc-carla"
    // the heartbeat decides, and the lock is held.
    void lockOfAGoneProcessOnThisMachineIsStaleAtOnce()
    {
        // Removes the session's own lock, so that the one written by hand takes its place.
        FSession->SetClient(QString());
        // A process id that cannot be alive; the heartbeat is fresh.
        writeLock(lockFile(), QStringLiteral("pc-anna"), 0x3FFFFFF0, QDateTime::currentDateTimeUtc());
        FSession->SetClient(Client);
        QVERIFY(!FSession->IsReadOnly());
        QVERIFY(FSession->LockNote().contains(QStringLiteral("carla auf pc-anna")));
        // The same lock from another machine counts as held.
        FSession->SetClient(QString());
        // 0x3FFFFFF0 is 1073741808, far above the largest process id Linux gives out (4194304), so
        // no running process can match it by chance.
        writeLock(lockFile(), QStringLiteral("pc-carla"), 0x3FFFFFF0, QDateTime::currentDateTimeUtc());
        FSession->SetClient(Client);
        QVERIFY(FSession->IsReadOnly());
        QVERIFY(FSession->ReadOnlyText().contains(QStringLiteral("von carla auf pc-carla")));
    }

    // Contents that are no proper lock, each with the part of the read-only text it must lead to.
    // A name that cannot be read is shown as "unbekannt".
    void hostileLockFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QByteArray() << "von unbekannt auf unbekannt";
        // The length is passed because the data contains zero bytes; without it the array would
        // end at the first one, which is the very first byte, and the row would repeat "empty".
        QTest::newRow("binary") << QByteArray("\x00\xff\x01[LOCK]\x00token=\xfe", 16) << "von unbekannt";
        QTest::newRow("huge") << QByteArray(200 * 1024, 'x') << "von unbekannt";
        // A heartbeat ahead of this machine's clock counts as fresh.
        QTest::newRow("names with line breaks") << QByteArray(
            "[LOCK]\r\nuser=a|chr:#13|b\\..\r\nhost=\r\ntoken=t\r\nheartbeat=2999-01-01T00:00:00Z\r\n\r\n")
                                                << "von a b\\.. auf unbekannt";
    }
    // Whatever the file contains, a fresh one must count as held. Treating an unreadable lock as
    // absent would let two users write at once.
    void hostileLockFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, shown);
        FSession->SetClient(QString());
        FFolder->WriteFile(Client + "/" + DataFolder::LockFile, content);
        // Fresh: held by someone, named as far as the file tells; old: taken over.
        FSession->SetClient(Client);
        QVERIFY(FSession->IsReadOnly());
        // In the row with line breaks, the encoded character 13 between "a" and "b" has to come
        // out as a space, so a name cannot break the message into lines; the empty host becomes
        // "unbekannt".
        QVERIFY2(FSession->ReadOnlyText().contains(shown), qPrintable(FSession->ReadOnlyText()));
        // A readable lock carries its own heartbeat, here in the year 2999, so ageing the file
        // would not make it stale. The rest applies to unreadable ones, for which the file's time
        // has to serve.
        if (Team::ReadLock(lockFile())->Readable)
            return;
        FSession->SetClient(QString());
        // 3600 seconds against the limit of 120 seconds from openAs().
        setAge(lockFile(), 3600);
        FSession->SetClient(Client);
        QVERIFY(!FSession->IsReadOnly());
        QCOMPARE(Team::ReadLock(lockFile())->User, QStringLiteral("anna"));
    }

    // The lock path is a symbolic link to a file outside the data folder. Taking the lock must
    // replace the link itself by a regular file and leave the file it points to as it was.
    void lockIsNeverWrittenThroughALink()
    {
        QTemporaryDir outside;
        const QString target = outside.filePath(QStringLiteral("fremd.txt"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("nicht anfassen");
        file.close();
        // The target is no readable lock, so its age counts. Made an hour old it is stale, and the
        // session really goes on to take the lock instead of opening read-only.
        setAge(target, 3600);
        FSession->SetClient(QString());
        QVERIFY(QFile::link(target, lockFile()));
        FSession->SetClient(Client);
        QVERIFY(!FSession->IsReadOnly());
        QCOMPARE(bytesOf(target), QByteArray("nicht anfassen"));
        QVERIFY(!QFileInfo(lockFile()).isSymLink());
        QCOMPARE(Team::ReadLock(lockFile())->User, QStringLiteral("anna"));
    }

    // Both rows start with a full disk and a lock already held; they differ in what then keeps a
    // second lock from being made.
    void lockOnAFullOrReadOnlyDisk_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("full") << false;
        QTest::newRow("read-only") << true;
    }
    void lockOnAFullOrReadOnlyDisk()
    {
        QFETCH(bool, readOnly);
        // A file system of its own, small enough to be filled quickly. Mounting it needs rights
        // that a normal user lacks, so the test is skipped there and not failed.
        TTmpfs disk(QStringLiteral("size=512k"));
        if (!disk.Mounted())
            QSKIP("mounting a tmpfs needs root");
        QDir().mkpath(disk.Path() + QLatin1Char('/') + Client);
        // A lock taken while there was room keeps its last heartbeat whole when the disk fills.
        TSession session;
        // A separate session on the small disk; FSession stays on the fixture's folder and takes
        // no part.
        session.SetTeamSettings(TeamTest::Settings(QStringLiteral("anna"), QStringLiteral("pc-anna")));
        session.SetDataFolder(disk.Path());
        session.SetClient(Client);
        QCOMPARE(session.Lock().State(), Team::TClientLock::lsOwn);
        const QString lock = TeamTest::LockFile(disk.Path() + QLatin1Char('/') + Client);
        const Team::TLockHolder before = *Team::ReadLock(lock);
        QVERIFY(fillUpTo(disk.Path(), 0));
        // Lock() hands out a const reference, and Beat() changes the lock, hence the cast. Calling
        // it directly tests the failing write at once, without waiting for the next heartbeat.
        const_cast<Team::TClientLock&>(session.Lock()).Beat();
        // An unchanged token in a readable file shows that the failed write did not cut off or
        // empty the lock that was there.
        QCOMPARE(Team::ReadLock(lock)->Token, before.Token);
        QVERIFY(Team::ReadLock(lock)->Readable);
        session.SetClient(QString());
        QVERIFY(!QFileInfo::exists(lock));
        // The removed lock freed its page.
        QVERIFY(readOnly ? disk.RemountReadOnly() : fillUpTo(disk.Path(), 0));
        // No lock can be made: the client works as it did without locks, and nothing is left.
        session.SetClient(Client);
        // lsUnlocked is not the same as read-only: a failure to create the lock must not keep the
        // user from working.
        QCOMPARE(session.Lock().State(), Team::TClientLock::lsUnlocked);
        QVERIFY(!session.IsReadOnly());
        // Hidden files are listed too, so that a temporary file left by the failed attempt would
        // show up.
        QCOMPARE(QDir(disk.Path() + QLatin1Char('/') + Client)
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        // A number that cannot be written is given back.
        try {
            // Two outcomes are accepted. Either the reservation itself throws EFileError, or it
            // succeeds, and then the save must report failure and the number must be released.
            const ActivityNumbers::TReservation taken = session.ReserveActivityNumber(sideResp);
            QVERIFY(
                !session.SaveActivity(sideResp, skNew, taken.Number, TeamTest::Record(QStringLiteral("Voll"))).Saved);
            QVERIFY(session.ReleaseActivityNumber(sideResp, taken));
        } catch (const EFileError&) {
        }
        // The client folder is empty, so the number would have been 1; whichever way the block
        // above went, its file must not remain.
        QVERIFY(!QFileInfo::exists(session.CurrentClient().ActivityFile(sideResp, 1)));
    }

    // ---- no silent overwrite ----

    void fileChangedBehindAnEditorIsNotOverwritten()
    {
        // The revision editor of activity 1 reads it...
        FSession->NoteRead(activityFile(1));
        // ...and another user (without a lock, as an older program would) saves a version meanwhile.
        TSession bernd;
        // Bernd's session writes although anna holds the lock, so the lock cannot help here. What
        // protects his version is the state of the file that anna's session noted when it read it.
        TeamTest::OpenWithoutLock(bernd, *FFolder, Client, QStringLiteral("bernd"));
        QVERIFY(bernd.SaveActivity(sideResp, skEdited, 1, TeamTest::Record(QStringLiteral("Von Bernd"))).Saved);
        const QByteArray bernds = bytesOf(activityFile(1));

        // Must exist before the save, because the refused save itself reloads the client.
        QSignalSpy reloaded(FSession.get(), &TSession::clientReloaded);
        const ActivityFiles::TActivitySaveResult refused = FSession->SaveActivity(
            sideResp, skEdited, 1, TeamTest::Record(QStringLiteral("Von Anna")));
        QVERIFY(!refused.Saved);
        QVERIFY2(refused.Message.startsWith(QStringLiteral("Die Datei \"") + QDir::toNativeSeparators(activityFile(1))
                                            + QStringLiteral("\" wurde inzwischen von \"bernd\"")),
                 qPrintable(refused.Message));
        QVERIFY(refused.Message.contains(QStringLiteral("wurde nichts gespeichert")));
        QCOMPARE(bytesOf(activityFile(1)), bernds);
        // The views show the other's state.
        QCOMPARE(reloaded.count(), 1);
        // Find(1) looks in the session's list in memory, which shows that the reload has already
        // happened when SaveActivity returns.
        QCOMPARE(FSession->Activities(sideResp).Find(1)->Process, QStringLiteral("Von Bernd"));
        // Told once: a second "OK" saves the user's version as the next one; the other's stays in
        // the history.
        QVERIFY(FSession->SaveActivity(sideResp, skEdited, 1, TeamTest::Record(QStringLiteral("Von Anna"))).Saved);
        // The number is read from the file, so the test does not depend on how many versions the
        // fixture starts with. Starting from version 1, Bernd's save would be 2 and Anna's 3, and
        // the checks would look at 3 and 2.
        const QString version = value(activityFile(1), "FILE", "version");
        QCOMPARE(value(activityFile(1), ActivityFiles::VersionSection(version.toInt()), "process_name"),
                 QStringLiteral("Von Anna"));
        QCOMPARE(value(activityFile(1), ActivityFiles::VersionSection(version.toInt() - 1), "process_name"),
                 QStringLiteral("Von Bernd"));
    }

    void writerReplacesNothingWrittenSinceItRead()
    {
        const QString path = FSession->CurrentClient().DepartmentsFile();
        // Opened before the other writer, and with the session's own store mode: the check belongs
        // to that mode and compares with the state found here.
        TConfigFile mine(path, FSession->Store().Mode(false));
        mine.WriteString(QStringLiteral("X"), QStringLiteral("y"), QStringLiteral("mine"));
        {
            // The inner block ends the other writer's life before mine.Save(); there is no
            // explicit Save(), the file is written when the object goes.
            TConfigFile theirs(path, TestStore::Mode(false));
            theirs.WriteString(QStringLiteral("X"), QStringLiteral("y"), QStringLiteral("theirs"));
        }
        QVERIFY_EXCEPTION_THROWN(mine.Save(), Team::EFileChanged);
        // Without this the destructor would try to save the refused change once more.
        mine.SetAutoSave(false);
        QCOMPARE(value(path, "X", "y"), QStringLiteral("theirs"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(clientPath()).entryList({QStringLiteral("departments.ini.*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    void dataFolderFilesAreWrittenOnlyAfterTheCheck()
    {
        // Settings: read at the start, saved by another user, then by this one.
        const QString settingsFile = DataFolder::Join(FFolder->Path(), DataFolder::SettingsFile);
        // Stands in for reading the settings at the start of the program; the later save is
        // compared with the state noted here.
        Team::NoteRead(FSession->Store(), settingsFile);
        TCommonSettings theirs;
        theirs.EvalHighRiskDays = 30;
        // The default TStoreContext plays the other user: it does not share what FSession's store
        // has noted, so this write goes through and makes the noted state outdated.
        CommonSettings::Save(FFolder->Path(), theirs, TStoreContext());
        TCommonSettings mine;
        mine.EvalHighRiskDays = 60;
        // The file must keep the other's 30 days and not get the 60 of this user.
        QVERIFY_EXCEPTION_THROWN(FSession->SaveSettings(FFolder->Path(), mine), Team::EFileChanged);
        QCOMPARE(CommonSettings::Load(FFolder->Path(), TStoreContext()).EvalHighRiskDays, 30);

        // Accounts: the list the settings dialog shows, a user added elsewhere, then one here.
        const QString users = Accounts::GetUserConfigFile(FFolder->Path());
        UserAccounts::AddUser(FFolder->Path(), QStringLiteral("Anna"), TStoreContext());
        // Notes the file while it lists Anna alone. Bernd is added after that, so adding Carla
        // through the session's store has to fail, though her name clashes with nobody's.
        const Team::TNotedRead listed(FSession->Store(), users);
        UserAccounts::AddUser(FFolder->Path(), QStringLiteral("Bernd"), TStoreContext());
        QVERIFY_EXCEPTION_THROWN(UserAccounts::AddUser(FFolder->Path(), QStringLiteral("Carla"), FSession->Store()),
                                 EVelloxError);
        // The extra parentheses are needed: QCOMPARE is a macro, and the comma inside the braces
        // would otherwise split the list into two arguments.
        QCOMPARE(UserAccounts::List(users, TStoreContext()), (QStringList{"Anna", "Bernd"}));
    }

    // ---- numbers of new activities ----

    void numbersAreTakenWithTheirFile()
    {
        // The fixture brings activities 1 and 2, so the first free number is 3. Reserving creates
        // the file at once, and this is why the second call gets 4 although nothing has been saved
        // yet.
        const ActivityNumbers::TReservation first = FSession->ReserveActivityNumber(sideResp);
        const ActivityNumbers::TReservation second = FSession->ReserveActivityNumber(sideResp);
        QCOMPARE(first.Number, 3);
        QCOMPARE(second.Number, 4);
        QVERIFY(QFileInfo(activityFile(3)).isFile() && QFileInfo(activityFile(4)).isFile());
        // Nothing saved: the number is free again.
        QVERIFY(FSession->ReleaseActivityNumber(sideResp, first));
        // Releasing deletes the reserved file, and the next reservation fills the gap at 3 even
        // though 4 is still taken.
        QVERIFY(!QFileInfo::exists(activityFile(3)));
        QCOMPARE(FSession->ReserveActivityNumber(sideResp).Number, 3);
        // A saved version keeps its number.
        QVERIFY(FSession->SaveActivity(sideResp, skNew, 3, TeamTest::Record(QStringLiteral("Drei"))).Saved);
        // Once the file holds a version, releasing returns false and leaves it alone; otherwise
        // closing an editor after saving could delete the activity.
        QVERIFY(!FSession->ReleaseActivityNumber(sideResp, {3, false}));
        QCOMPARE(value(activityFile(3), "VERSION1", "process_name"), QStringLiteral("Drei"));
    }

    void leftOverFilesOfUnfinishedSaves()
    {
        // Number 3 has a version but no index entry (its save never reached the index); number 4
        // was taken and never written. Both are older than the stale time.
        {
            // The block makes sure the file is written before setAge() below; a later write would
            // make it fresh again.
            TConfigFile file(activityFile(3), TestStore::Mode(false));
            file.WriteString(QStringLiteral("FILE"), QStringLiteral("version"), QStringLiteral("1"));
            file.WriteString(QStringLiteral("VERSION1"), QStringLiteral("process_name"), QStringLiteral("Verwaist"));
        }
        QFile(activityFile(4)).open(QIODevice::WriteOnly);
        // 600 seconds is five times the stale limit of 120 seconds, so neither file can pass for a
        // save still under way.
        setAge(activityFile(3), 600);
        setAge(activityFile(4), 600);
        const ActivityNumbers::TReservation taken = FSession->ReserveActivityNumber(sideResp);
        // Number 3 is passed over because its file holds a version; the empty, old file of number
        // 4 is used again.
        QCOMPARE(taken.Number, 4);
        // The saved activity is listed again, not continued by another.
        QCOMPARE(value(indexFile(), "3", "process"), QStringLiteral("Verwaist"));
        // The highest number in the index moves up to 3 along with the recovered entry.
        QCOMPARE(value(indexFile(), "FILE", "ids"), QStringLiteral("3"));
        QCOMPARE(value(activityFile(3), "FILE", "version"), QStringLiteral("1"));
        // A fresh file without entry belongs to a save under way: its number is left alone.
        QFile(activityFile(5)).open(QIODevice::WriteOnly);
        // 4 has just been reserved and the file of 5 is fresh, so 6 is the next free number.
        QCOMPARE(FSession->ReserveActivityNumber(sideResp).Number, 6);
    }

    void concurrentNewActivitiesWithoutLocksGetTheirOwnNumbers()
    {
        // This process must not hold the client while the two others save to it.
        FSession->SetClient(QString());
        constexpr int Count = 10;
        TOtherUser anna(FFolder->Path(), Client, QStringLiteral("anna"), QStringLiteral("pc-anna"));
        TOtherUser bernd(FFolder->Path(), Client);
        anna.Start({QStringLiteral("save-new"), QString::number(Count), QStringLiteral("Anna")});
        bernd.Start({QStringLiteral("save-new"), QString::number(Count), QStringLiteral("Bernd")});
        // Written after both processes have been started, as the signal that lets them begin
        // together; saves that ran one after the other would not test the race.
        FFolder->WriteFile(QStringLiteral("go"), QByteArray());
        // Each process answers with one line of the numbers it got. Joined and split at the spaces
        // they make 20 entries.
        const QStringList numbers = (anna.NextLine(60000) + QLatin1Char(' ') + bernd.NextLine(60000))
                                        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY(anna.WaitForEnd() && bernd.WaitForEnd());
        QCOMPARE(anna.ExitCode(), 0);
        QCOMPARE(bernd.ExitCode(), 0);
        QCOMPARE(numbers.size(), 2 * Count);
        QSet<QString> distinct(numbers.begin(), numbers.end());
        // Fewer than 20 distinct values would mean that both processes were given the same number.
        QCOMPARE(distinct.size(), 2 * Count);
        // Every file holds exactly its own activity, in one version.
        const TClientFolder client(FFolder->Path(), Client, false);
        QSet<QString> names;
        for (const QString& number : numbers) {
            const QString file = client.ActivityFile(sideResp, number.toInt());
            QCOMPARE(value(file, "FILE", "version"), QStringLiteral("1"));
            // A second version would mean that one process had continued the other's new activity.
            QCOMPARE(value(file, "VERSION2", "process_name"), QStringLiteral("<none>"));
            names << value(file, "VERSION1", "process_name");
        }
        // 20 different names show that no file was overwritten by the other process, which the
        // numbers alone would not reveal.
        QCOMPARE(names.size(), 2 * Count);
        // And the index lists every one of them.
        const ActivityIndex::TIndex index = ActivityIndex::Read(client, sideResp);
        // The fixture's 2 entries and the 20 new ones make 22. With the highest number also at 22,
        // the new activities took 3 to 22 without a gap.
        QCOMPARE(index.Entries.size(), 2 + 2 * Count);
        QCOMPARE(index.Ids, QString::number(2 + 2 * Count));
        // The file with the suffix ".write" beside the lock must not outlive the saves.
        QVERIFY(!QFileInfo::exists(lockFile() + QStringLiteral(".write")));
    }

    // ---- backup and restore ----

    void restoreRefusesWhileOthersWorkAndLocksStayOutOfBackups()
    {
        // Bernd keeps the client open during the backup, so a lock file really exists that could
        // get into the archive.
        FSession->SetClient(QString());
        TOtherUser bernd(FFolder->Path(), Client);
        bernd.Start({QStringLiteral("hold")});
        QCOMPARE(bernd.NextLine(), QStringLiteral("writable"));
        {
            const Team::TFolderLocks locks(FFolder->Path(), QStringLiteral("anna"), FSession->TeamSettings(),
                                           FSession->Store().Guard, QString());
            QCOMPARE(locks.HeldByOthers().size(), 1);
            QVERIFY2(locks.HeldByOthers().first().startsWith(
                         QStringLiteral("\"Muster GmbH\": bernd auf pc-bernd (seit ")),
                     qPrintable(locks.HeldByOthers().first()));
            QVERIFY(Team::RestoreRefusedMessage(locks.HeldByOthers()).contains(locks.HeldByOthers().first()));
        }
        const QString archive = FFolder->FilePath(QStringLiteral("Backup/team.zrk"));
        QDir().mkpath(QFileInfo(archive).absolutePath());
        BackupFiles::WriteBackup(FFolder->Path(), archive, QString());
        // Braces, because with round brackets the line would declare a function instead of an
        // object.
        TEncryptedZipFile zip{QString()};
        zip.Open(archive, TZipMode::zmRead);
        QStringList entries;
        for (int i = 0; i < zip.Count(); ++i)
            entries << zip.Entry(i).Name;
        zip.Close();
        // Shows that the client's files did get into the archive, so the missing lock is not just
        // the result of an empty backup.
        QVERIFY(entries.contains(Client + QStringLiteral("/PROCS/vaindex.ini")));
        // Joining the names lets one search cover the entries of all folders.
        QVERIFY(!entries.join(QLatin1Char('|')).contains(DataFolder::LockFile));

        // A lock that another program packed is not brought back.
        bernd.Quit();
        // Bernd's own lock is gone from here on, so a lock found after the restore could come from
        // the archive alone.
        QCOMPARE(bernd.NextLine(), QStringLiteral("released"));
        const QString packed = FFolder->FilePath(QStringLiteral("Backup/packed.zrk"));
        {
            QTemporaryDir source;
            const QString lock = source.filePath(QStringLiteral("lock"));
            const QString ini = source.filePath(QStringLiteral("client.ini"));
            // Opening for writing creates the file, and the temporary object closes it again at
            // once. Empty files will do, as the restore is judged by names.
            QFile(lock).open(QIODevice::WriteOnly);
            QFile(ini).open(QIODevice::WriteOnly);
            TEncryptedZipFile out{QString()};
            out.Open(packed, TZipMode::zmWrite);
            out.Add(lock, Client + QLatin1Char('/') + DataFolder::LockFile, TZipCompression::zcDeflate);
            out.Add(ini, Client + QStringLiteral("/client.ini"), TZipCompression::zcDeflate);
            out.Close();
        }
        QVERIFY(SafeRestore::RestoreArchive(FFolder->Path(), packed, QString()).Success);
        // The file packed next to the lock must arrive, which shows that the lock was left out on
        // its own and not the whole client folder.
        QVERIFY(QFileInfo::exists(FFolder->FilePath(Client + QStringLiteral("/client.ini"))));
        QVERIFY(!QFileInfo::exists(lockFile()));
    }

    // Anna still holds the lock in the old folder while it is copied. If it came along, the copy
    // would look as if someone were working in it.
    void anotherDataFolderGetsNoLocks()
    {
        // The copy into a new data folder leaves the lock behind; the old folder's lock goes.
        QTemporaryDir target;
        QCOMPARE(DataFolder::CopyFolderContent(FFolder->Path(), target.path(), TWriteGuard::Inside(target.path())), 0);
        QVERIFY(QFileInfo::exists(target.filePath(Client + QStringLiteral("/PROCS/vaindex.ini"))));
        QVERIFY(!QFileInfo::exists(TeamTest::LockFile(target.filePath(Client))));
        // Changing the data folder gives up the client in the old one, so its lock must be removed
        // there and not stay behind until it is stale.
        FSession->SetDataFolder(target.path());
        QVERIFY(!QFileInfo::exists(lockFile()));
    }
};

// Supplies main() with the application object that timers and signals need. The class with
// Q_OBJECT is defined in a .cpp, so moc's code for it has to be included after it, or linking
// fails.
QTEST_MAIN(TestTeam)
#include "test_team.moc"
