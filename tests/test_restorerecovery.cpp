// A restore cut short at any moment leaves the data folder old or new, never a mix, once the
// next start has run its recovery.
#include "backup/BackupFiles.h"
#include "backup/FileTree.h"
#include "backup/RestoreJournal.h"
#include "backup/SafeRestore.h"
#include "backup_support.h"
#include "storage/DataFolder.h"
#include "support/DataFolderFixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

using BackupTest::leftovers;
using BackupTest::Tree;
using BackupTest::Without;
using TTree = QMap<QString, QByteArray>;

namespace {

TTree dataOf(const QString& folder)
{
    return Without(Tree(folder), QStringLiteral("Backup"));
}

// The working folder of the one restore that was cut short, found by its journal.
QString workingFolder(const QString& dataFolder)
{
    const QFileInfo info(dataFolder);
    const QStringList journals = QDir(info.absolutePath())
                                     .entryList({QStringLiteral(".") + info.fileName()
                                                 + QStringLiteral(".restore-*.journal")},
                                                QDir::Files | QDir::Hidden);
    return journals.size() == 1 ? info.absolutePath() + QLatin1Char('/') + journals.first().chopped(8) : QString();
}

} // namespace

class TestRestoreRecovery : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataFolderFixture> FData;
    std::unique_ptr<QTemporaryDir> FOther;
    QString FArchive;
    TTree FOld;
    TTree FNew;

    QString data() const { return FData->Path(); }

    // Runs a child to its end, checks what it did and gives how long it took (at least 20 ms):
    // the time over which the kills of a test spread.
    static void oneRun(const std::function<void(QProcess&)>& start, const std::function<void()>& check, qint64* runTime)
    {
        QElapsedTimer timer;
        QProcess child;
        start(child);
        timer.start();
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        *runTime = qMax<qint64>(timer.elapsed(), 20);
        check();
    }

    // The fixture as it is now (old) and a backup of it changed (new): one client more, one
    // file changed, one file gone.
    void makeBackup()
    {
        FData->WriteFile(QStringLiteral("Neu GmbH/client.ini"), "[CLIENT1]\r\nclient=Neu GmbH\r\n");
        FData->WriteFile(QStringLiteral("Backup-Service GmbH/PROCS/va1.ini"), "neue Fassung");
        QVERIFY(QFile::remove(FData->FilePath(QStringLiteral("system_0x03.ini"))));
        FArchive = FOther->filePath(QStringLiteral("neu.zrk"));
        BackupFiles::WriteBackup(data(), FArchive, QString());
        FNew = dataOf(data());
        FData = std::make_unique<DataFolderFixture>(QStringLiteral("backup"));
        FOld = dataOf(data());
        QVERIFY(FOld != FNew);
    }

private slots:
    void init()
    {
        FData = std::make_unique<DataFolderFixture>(QStringLiteral("backup"));
        FOther = std::make_unique<QTemporaryDir>();
        SafeRestore::SetMoveForTests({});
    }
    void cleanup()
    {
        SafeRestore::SetMoveForTests({});
        FData.reset();
        FOther.reset();
    }

    void interruptedReplace_data()
    {
        QTest::addColumn<int>("killAt");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("endsNew");
        // Five entries go out, five come in: moves 1-5 out, 6-10 in.
        QTest::newRow("at the first move out") << 1 << 0 << true;
        QTest::newRow("half way out") << 3 << 0 << true;
        QTest::newRow("all out, none in") << 6 << 0 << true;
        QTest::newRow("half way in") << 8 << 0 << true;
        QTest::newRow("at the last move in") << 10 << 0 << true;
        // The third move in fails and the restore undoes what it did: a kill during that
        // undo is undone to the end at the next start.
        QTest::newRow("while undoing a failed replace") << 10 << 8 << false;
    }
    void interruptedReplace()
    {
        QFETCH(int, killAt);
        QFETCH(int, failAt);
        QFETCH(bool, endsNew);
        makeBackup();
        QVERIFY(BackupTest::CutShortRestore(data(), FArchive, QString(), killAt, failAt));
        const TTree mixed = dataOf(data());
        if (killAt > 1)
            QVERIFY(mixed != FOld && mixed != FNew);
        QVERIFY(!workingFolder(data()).isEmpty());

        const SafeRestore::TRecovery recovery = SafeRestore::RecoverInterrupted(data());
        QCOMPARE(recovery.Outcome,
                 endsNew ? SafeRestore::TRecovery::roCompleted : SafeRestore::TRecovery::roRolledBack);
        QCOMPARE(dataOf(data()), endsNew ? FNew : FOld);
        QCOMPARE(leftovers(data()), QStringList());
        const QString message = SafeRestore::RecoveryMessage(recovery, data());
        QVERIFY2(message.contains(endsNew ? QStringLiteral("abgeschlossen") : QStringLiteral("rückgängig gemacht")),
                 qPrintable(message));
        QVERIFY(message.contains(QDir::toNativeSeparators(FArchive)));
        // Done once: the next start finds nothing.
        QCOMPARE(SafeRestore::RecoverInterrupted(data()).Outcome, SafeRestore::TRecovery::roNothing);
    }

    void incompleteNewContentIsUndone()
    {
        makeBackup();
        QVERIFY(BackupTest::CutShortRestore(data(), FArchive, QString(), 8));
        // Something took an entry of the new content away meanwhile: going forward would not
        // give the backup's content, so the start goes back.
        const QString staging = workingFolder(data());
        const QStringList waiting =
            QDir(staging + QStringLiteral("/new")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QVERIFY(!waiting.isEmpty());
        QVERIFY(FileTree::RemoveTree(staging + QStringLiteral("/new/") + waiting.last()));
        const SafeRestore::TRecovery recovery = SafeRestore::RecoverInterrupted(data());
        QCOMPARE(recovery.Outcome, SafeRestore::TRecovery::roRolledBack);
        QCOMPARE(dataOf(data()), FOld);
        QCOMPARE(leftovers(data()), QStringList());
    }

    void leftoversWithoutJournalGo()
    {
        const TTree before = Tree(data());
        const QFileInfo info(data());
        const QString beside = info.absolutePath() + QStringLiteral("/.") + info.fileName()
                               + QStringLiteral(".restore-");
        // Cut short while extracting; an unfinished journal write; a working folder of an
        // earlier version inside the data folder, and one in the backup folder.
        BackupTest::WriteFile(beside + QStringLiteral("Ab12Cd/new/Mandant/client.ini"), "halb");
        BackupTest::WriteFile(beside + QStringLiteral("Ab12Cd.journal.xY7zQ1"), "{\"kind\":");
        BackupTest::WriteFile(data() + QStringLiteral("/.vellox-restore-Ef34Gh/old/system_0x01.ini"), "alt");
        BackupTest::WriteFile(data() + QStringLiteral("/Backup/.vellox-restore-Ij56Kl/new/a.ini"), "neu");
        const SafeRestore::TRecovery recovery = SafeRestore::RecoverInterrupted(data());
        QCOMPARE(recovery.Outcome, SafeRestore::TRecovery::roNothing);
        QVERIFY(SafeRestore::RecoveryMessage(recovery, data()).isEmpty());
        QCOMPARE(leftovers(data()), QStringList());
        QCOMPARE(Tree(data()), before);
    }

    void unreadableJournalKeepsEverything()
    {
        const QFileInfo info(data());
        const QString root = info.absolutePath() + QStringLiteral("/.") + info.fileName()
                             + QStringLiteral(".restore-Zz99Yy");
        BackupTest::WriteFile(root + QStringLiteral("/old/system_0x03.ini"), "alt");
        BackupTest::WriteFile(root + QStringLiteral(".journal"), "{\"kind\": \"etwas anderes\"}");
        const TTree before = Tree(data());
        const SafeRestore::TRecovery recovery = SafeRestore::RecoverInterrupted(data());
        QCOMPARE(recovery.Outcome, SafeRestore::TRecovery::roFailed);
        QCOMPARE(recovery.WorkingFolder, root);
        QVERIFY(SafeRestore::RecoveryMessage(recovery, data()).contains(root));
        QCOMPARE(Tree(data()), before);
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/old/system_0x03.ini")));
        QVERIFY(QFileInfo::exists(root + QStringLiteral(".journal")));
        QVERIFY(FileTree::RemoveTree(root));
        QVERIFY(QFile::remove(root + QStringLiteral(".journal")));
    }

    void journalRefusesNamesOutsideItsFolders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "..";
        QTest::newRow("path") << "Mandant/../../x";
        QTest::newRow("absolute") << "/etc";
        QTest::newRow("empty") << "";
    }
    void journalRefusesNamesOutsideItsFolders()
    {
        QFETCH(QString, name);
        const QString path = FOther->filePath(QStringLiteral("x.journal"));
        RestoreJournal::TJournal journal;
        journal.Out = QStringList{QStringLiteral("Mandant"), name};
        RestoreJournal::Write(path, journal, TWriteGuard());
        RestoreJournal::TJournal read;
        QVERIFY(!RestoreJournal::Read(path, &read));
        journal.Out.removeLast();
        RestoreJournal::Write(path, journal, TWriteGuard());
        QVERIFY(RestoreJournal::Read(path, &read));
        QCOMPARE(read.Out, QStringList{QStringLiteral("Mandant")});
    }

    // A child process restores a data folder of a few hundred entries and is killed at a random
    // moment, again and again; after the start-up recovery the folder is old or new, by checksum.
    void killedRestoreIsOldOrNew()
    {
        const QString oldFolder = FOther->filePath(QStringLiteral("alt"));
        const QString newFolder = FOther->filePath(QStringLiteral("neu"));
        for (int i = 0; i < 80; ++i) {
            const QString client = QStringLiteral("%1/Mandant %2/").arg(oldFolder).arg(i, 3, 10, QLatin1Char('0'));
            BackupTest::WriteFile(client + QStringLiteral("client.ini"), "alt " + QByteArray::number(i));
            BackupTest::WriteFile(client + QStringLiteral("PROCS/va1.ini"), BackupTest::noise(2000, quint32(i)));
        }
        BackupTest::WriteFile(oldFolder + QStringLiteral("/system_0x03.ini"), "[Settings]\r\nalt\r\n");
        QVERIFY(QDir().mkpath(newFolder));
        QCOMPARE(DataFolder::CopyFolderContent(oldFolder, newFolder, TWriteGuard()), 0);
        for (int i = 0; i < 80; i += 2)
            BackupTest::WriteFile(
                QStringLiteral("%1/Mandant %2/client.ini").arg(newFolder).arg(i, 3, 10, QLatin1Char('0')), "neu");
        for (int i = 0; i < 30; ++i)
            BackupTest::WriteFile(QStringLiteral("%1/Neu %2/client.ini").arg(newFolder).arg(i, 3, 10, QLatin1Char('0')),
                                  "neu");
        const QString archive = FOther->filePath(QStringLiteral("neu.zrk"));
        BackupFiles::WriteBackup(newFolder, archive, QStringLiteral("Kennwort-1234"));
        const TTree oldTree = dataOf(oldFolder);
        const TTree newTree = dataOf(newFolder);

        const QString dataFolder = FOther->filePath(QStringLiteral("Daten"));
        const auto start = [&](QProcess& child) {
            QVERIFY(FileTree::RemoveTree(dataFolder) || !QFileInfo::exists(dataFolder));
            // A plain copy: the program's own copies each file to the disk, which is slow here.
            QCOMPARE(BackupTest::RunTool(QStringLiteral("cp"), {"-a", oldFolder, dataFolder}).ExitCode, 0);
            // Each top-level move 2 ms slower, as on a slow disk: the replace phase takes most
            // of the run.
            child.start(QStringLiteral(VELLOX_RESTORE_HELPER),
                        {dataFolder, archive, QStringLiteral("Kennwort-1234"), "2"});
            QVERIFY(child.waitForStarted());
            QVERIFY(child.waitForReadyRead(10000));
            QVERIFY(child.readLine().startsWith("started"));
        };

        // One run to its end gives the time over which the kills spread.
        qint64 runTime = 0;
        oneRun(
            start, [&] { QCOMPARE(dataOf(dataFolder), newTree); }, &runTime);
        if (QTest::currentTestFailed())
            return;

        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("run time %lld ms, seed %u", runTime, seed);
        QRandomGenerator random(seed);
        constexpr int Rounds = 8;
        int cutInReplace = 0;
        int endedOld = 0;
        int endedNew = 0;
        for (int round = 0; round < Rounds; ++round) {
            QProcess child;
            start(child);
            QThread::msleep(unsigned(random.bounded(int(runTime))));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            if (!workingFolder(dataFolder).isEmpty())
                ++cutInReplace;
            const SafeRestore::TRecovery recovery = SafeRestore::RecoverInterrupted(dataFolder);
            const TTree after = dataOf(dataFolder);
            QVERIFY2(after == oldTree || after == newTree,
                     qPrintable(QStringLiteral("round %1 (seed %2): a mix of old and new").arg(round).arg(seed)));
            QCOMPARE(leftovers(dataFolder), QStringList());
            (after == newTree ? endedNew : endedOld) += 1;
            if (recovery.Outcome == SafeRestore::TRecovery::roCompleted)
                QCOMPARE(after, newTree);
        }
        qInfo("%d of %d rounds cut short in the replace phase; %d ended old, %d new", cutInReplace, Rounds, endedOld,
              endedNew);
        QVERIFY2(cutInReplace > 0, "no kill fell into the replace phase");
    }

    // A child process writes a backup of a few hundred files, its entries on several threads,
    // and is killed at a random moment, again and again: the archive is there whole or not at
    // all, and nothing that passes for a backup is left beside it.
    void killedBackupIsWholeOrNone()
    {
        const QString dataFolder = FOther->filePath(QStringLiteral("Daten"));
        for (int i = 0; i < 400; ++i) {
            BackupTest::WriteFile(QStringLiteral("%1/Mandant %2/PROCS/va%3.ini").arg(dataFolder).arg(i % 20).arg(i),
                                  BackupTest::noise(3000, quint32(i)));
        }
        const QString backups = FOther->filePath(QStringLiteral("Sicherungen"));
        QVERIFY(QDir().mkpath(backups));
        const QString archive = backups + QStringLiteral("/neu.zrk");
        const auto start = [&](QProcess& child) {
            QFile::remove(archive);
            child.start(QStringLiteral(VELLOX_RESTORE_HELPER),
                        {QStringLiteral("--backup"), dataFolder, archive, QStringLiteral("Kennwort-1234")});
            QVERIFY(child.waitForStarted());
            QVERIFY(child.waitForReadyRead(10000));
            QVERIFY(child.readLine().startsWith("started"));
        };
        const auto wholeOrNone = [&](const QString& round) {
            if (!QFileInfo::exists(archive))
                return;
            TEncryptedZipFile written(QStringLiteral("Kennwort-1234"));
            written.Open(archive, TZipMode::zmRead);
            QVERIFY2(written.Count() == 400, qPrintable(round));
            for (int i = 0; i < written.Count(); ++i)
                QCOMPARE(written.Read(i).size(), 3000);
        };

        qint64 runTime = 0;
        oneRun(
            start,
            [&] {
                QVERIFY(QFileInfo::exists(archive));
                wholeOrNone(QStringLiteral("whole run"));
            },
            &runTime);
        if (QTest::currentTestFailed())
            return;
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("run time %lld ms, seed %u", runTime, seed);
        QRandomGenerator random(seed);
        for (int round = 0; round < 8; ++round) {
            QProcess child;
            start(child);
            QThread::msleep(unsigned(random.bounded(int(runTime))));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            wholeOrNone(QStringLiteral("round %1 (seed %2)").arg(round).arg(seed));
            // At most libzip's temporary file of the archive ("neu.zrk.XXXXXX.part"), which is no
            // backup by its name.
            static const QRegularExpression temporary(QStringLiteral("^neu\\.zrk\\.[A-Za-z0-9]{6}\\.part$"));
            for (const QString& name : QDir(backups).entryList(QDir::Files | QDir::Hidden)) {
                QVERIFY2(name == QLatin1String("neu.zrk") || temporary.match(name).hasMatch(), qPrintable(name));
                if (name != QLatin1String("neu.zrk"))
                    QFile::remove(backups + QLatin1Char('/') + name);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestRestoreRecovery)
#include "test_restorerecovery.moc"
