/*
 * Qt Test suite for message boxes, opening files, the trash, the single running instance, changing
 * the data folder, and the clock. Much of what it sets is shared by the whole process: queued
 * answers, the open handler, the fixed clock and environment variables. Qt runs init before each
 * test and cleanup after it, so one test's queue does not feed the next. Dialog tests queue their
 * answers first, call the code, then read the list of recorded boxes. The program also serves as
 * its own child process: main takes a separate path when one environment variable is set.
 */
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/SingleInstance.h"
#include "storage/UnDataFolderChange.h"
#include "support/SmallDisk.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QtTest>

namespace {
// Restores environment variables at the end of a test.
class TEnvironment
{
public:
    // Saves the present values before the test changes them. Only the pointers to the names are
    // kept, so pass string literals or other text that outlives the object.
    explicit TEnvironment(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            FSaved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    }
    ~TEnvironment()
    {
        // An unset variable must be removed again, not set to empty text, because code that asks
        // whether it is set would see a difference. qgetenv returns an empty array in both cases,
        // hence the separate Set flag.
        for (const TSaved& saved : qAsConst(FSaved)) {
            if (saved.Set)
                qputenv(saved.Name, saved.Value);
            else
                qunsetenv(saved.Name);
        }
    }

private:
    struct TSaved {
        const char* Name;
        QByteArray Value;
        bool Set;
    };
    QVector<TSaved> FSaved;
};
} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    // Several tests check the number or index of recorded boxes, so each must start with an empty
    // record.
    void init()
    {
        MsgBox::SetTestMode(true);
        MsgBox::ResetTestState();
    }
    void cleanup()
    {
        // An answer left in the queue means the code showed fewer boxes than the test expected,
        // and that fails the test.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
        // The handler set by a test captures that test's local variables by reference, so it must
        // not stay installed once the test has returned.
        Desktop::SetOpenHandler(nullptr);
        Clock::SetFixed(QDateTime());
    }

    void boxesTakeQueuedAnswersAndAreRecorded()
    {
        // Answers are used in the order they are queued: Retry goes to Show, Yes to AskYesNo, Ok
        // to Warning. A plain warning uses up an answer too.
        MsgBox::QueueAnswer(MsgBox::Retry);
        MsgBox::QueueAnswer(MsgBox::Yes);
        MsgBox::QueueAnswer(MsgBox::Ok);
        QCOMPARE(MsgBox::Show(nullptr, QStringLiteral("Titel"), QStringLiteral("Fehler!"), MsgBox::Icon::Error,
                              MsgBox::Retry | MsgBox::Cancel),
                 MsgBox::Retry);
        QVERIFY(MsgBox::AskYesNo(nullptr, QStringLiteral("Löschen?")));
        MsgBox::Warning(nullptr, QStringLiteral("Bitte füllen"));

        const QList<MsgBox::Shown>& shown = MsgBox::ShownBoxes();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].caption, QStringLiteral("Titel"));
        QCOMPARE(shown[0].icon, MsgBox::Icon::Error);
        QCOMPARE(shown[0].buttons, MsgBox::Retry | MsgBox::Cancel);
        // Show was given no default button here, and Retry, not Cancel, is recorded as the
        // default.
        QCOMPARE(shown[0].defaultButton, MsgBox::Retry);
        QCOMPARE(shown[1].caption, QStringLiteral("DS-GVO - Vellox Verarbeitungverzeichnis"));
        QCOMPARE(shown[1].buttons, MsgBox::Yes | MsgBox::No);
        // A yes/no question defaults to No, so pressing Enter by habit does not confirm a
        // deletion.
        QCOMPARE(shown[1].defaultButton, MsgBox::No);
        QCOMPARE(shown[2].icon, MsgBox::Icon::Warning);
        QCOMPARE(shown[2].text, QStringLiteral("Bitte füllen"));
        // QCOMPARE needs the same type on both sides, so the single button is turned into a button
        // set.
        QCOMPARE(shown[2].buttons, MsgBox::Buttons(MsgBox::Ok));
    }

    void inputsAndPickers()
    {
        MsgBox::QueueText(QStringLiteral("Neuer Eintrag"));
        // The second argument false stands for a cancelled input. The query then returns false and
        // value keeps "Neuer Eintrag" from the call before.
        MsgBox::QueueText(QString(), false);
        MsgBox::QueueText(QStringLiteral("/tmp/x.zrk"));
        // Empty text for a picker comes back as an empty folder name.
        MsgBox::QueueText(QString());
        QString value = QStringLiteral("alt");
        QVERIFY(MsgBox::InputQuery(nullptr, QStringLiteral("Neu"), QStringLiteral("Bezeichnung:"), value));
        QCOMPARE(value, QStringLiteral("Neuer Eintrag"));
        QVERIFY(!MsgBox::InputQuery(nullptr, QStringLiteral("Neu"), QStringLiteral("Bezeichnung:"), value));
        QCOMPARE(value, QStringLiteral("Neuer Eintrag"));
        QCOMPARE(MsgBox::OpenFileName(nullptr, QStringLiteral("Öffnen"), QString(), QString()),
                 QStringLiteral("/tmp/x.zrk"));
        QVERIFY(MsgBox::FolderName(nullptr, QStringLiteral("Ordner"), QString()).isEmpty());
        QCOMPARE(MsgBox::ShownBoxes().size(), 4);
        QCOMPARE(MsgBox::ShownBoxes()[3].kind, MsgBox::Kind::Folder);
    }

    // Starts this same executable again with a variable that sends main into showing a box with
    // nothing queued. The box must end the child with a message on standard error. If the box
    // returned, main would exit with 0 and the check below would fail.
    void unansweredBoxEndsTheRunInsteadOfWaiting()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELLOX_UNANSWERED_BOX"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(20000));
        // Either ending is accepted, a crash exit or a non-zero exit code.
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        QVERIFY(child.readAllStandardError().contains("no answer queued"));
    }

    void openHandsFilesAndAddressesToTheSystem()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bericht.html"));
        QFile f(file);
        // Opening for writing creates an empty file, which is enough since Open only has to find
        // it.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QList<QUrl> opened;
        bool handlerResult = true;
        // Takes the place of the desktop's own handler and records each address. handlerResult is
        // captured by reference, so changing it later changes what the handler returns.
        Desktop::SetOpenHandler([&](const QUrl& url) {
            opened << url;
            return handlerResult;
        });
        QVERIFY(Desktop::Open(file).Ok());
        QVERIFY(Desktop::Open(QStringLiteral("https://example.org/recht?x=1")).Ok());
        QCOMPARE(opened,
                 (QList<QUrl>{QUrl::fromLocalFile(file), QUrl(QStringLiteral("https://example.org/recht?x=1"))}));
        // Code 2 means the folder exists but the file does not; code 3, on the next line, means
        // the folder itself is missing.
        QCOMPARE(Desktop::Open(dir.filePath(QStringLiteral("fehlt.html"))).Code, 2);
        QCOMPARE(Desktop::Open(dir.filePath(QStringLiteral("kein/ordner.html"))).Code, 3);
        handlerResult = false;
        QCOMPARE(Desktop::Open(file).Code, 31);
        // Two successful calls and the refused one make three. The two missing paths never reached
        // the handler.
        QCOMPARE(opened.size(), 3);
    }

    void trash()
    {
        // A user whose data folder holds no trash yet: the trash is made, nothing lands in the
        // working directory.
        QTemporaryDir home;
        // An empty working directory, so that anything dropped there by mistake shows up in the
        // check below.
        QTemporaryDir work;
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(work.path());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("neu/share")).toLocal8Bit());
        const QString client = home.filePath(QStringLiteral("daten/Muster GmbH"));
        QVERIFY(QDir().mkpath(client + QStringLiteral("/PROCS")));
        const bool moved = Desktop::MoveToTrash(client);
        // Restored before the first check on the result, because a failing QVERIFY leaves the
        // function at once and would keep the process in a folder that is about to be deleted.
        QDir::setCurrent(oldCwd);
        QVERIFY(moved);
        QVERIFY(!QFileInfo::exists(client));
        // The folder keeps its name and its contents in the trash.
        QVERIFY(QFileInfo(home.filePath(QStringLiteral("neu/share/Trash/files/Muster GmbH/PROCS"))).isDir());
        QVERIFY(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        // The source is gone after the first move, so a second move has to report failure.
        QVERIFY(!Desktop::MoveToTrash(client));
    }

    // A move of something that is not there, or one the system refuses, says why; nothing moves.
    void trashFailuresSayWhy_data()
    {
        QTest::addColumn<bool>("readOnlyDisk");
        QTest::newRow("not there") << false;
        QTest::newRow("read-only disk") << true;
    }
    void trashFailuresSayWhy()
    {
        QFETCH(bool, readOnlyDisk);
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("share")).toLocal8Bit());
        TSmallDisk disk(QStringLiteral("1m"));
        QString client = home.filePath(QStringLiteral("fehlt/Muster GmbH"));
        if (readOnlyDisk) {
            // Mounting depends on the rights of the user running the tests, so this row is
            // skipped, not failed, without them.
            if (!disk.Mounted())
                QSKIP("only root may mount a small disk");
            client = disk.FilePath(QStringLiteral("Muster GmbH"));
            // The folder has to be made before the remount, since nothing can be written
            // afterwards.
            QVERIFY(QDir().mkpath(client + QStringLiteral("/PROCS")));
            QVERIFY(disk.RemountReadOnly());
        }
        QString reason;
        QVERIFY(!Desktop::MoveToTrash(client, &reason));
        QVERIFY2(reason.contains(QLatin1Char('"') + client + QLatin1Char('"')), qPrintable(reason));
        QVERIFY2(reason.contains(
                     readOnlyDisk ? QStringLiteral("kann nicht in den Papierkorb verschoben werden. (Systemmeldung: ")
                                  : QStringLiteral("ist nicht vorhanden")),
                 qPrintable(reason));
        // With the read-only disk the folder must still be in place; in the other row it never
        // existed and must not have been created.
        QCOMPARE(QFileInfo(client + QStringLiteral("/PROCS")).isDir(), readOnlyDisk);
    }

    // The running instance answers from its own event loop, as it does in its own process; here
    // it runs in a thread of its own. A second start with another temporary folder (another
    // session, another display) still finds it in the user's runtime folder.
    void secondInstanceRaisesTheFirst_data()
    {
        QTest::addColumn<bool>("otherTempFolder");
        QTest::newRow("same session") << false;
        QTest::newRow("other temporary folder") << true;
    }
    void secondInstanceRaisesTheFirst()
    {
        QFETCH(bool, otherTempFolder);
        QTemporaryDir runtime;
        QTemporaryDir otherTemp;
        // Declared after the temporary folders, so the variables are restored before those folders
        // are removed.
        const TEnvironment environment({"XDG_RUNTIME_DIR", "TMPDIR"});
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        // The random part keeps test runs going on at the same time from finding each other's
        // instance.
        const QString name = QStringLiteral("VelloxTest.") + QUuid::createUuid().toString(QUuid::Id128);

        QThread thread;
        auto* first = new SingleInstance(name);
        first->moveToThread(&thread);
        QAtomicInt raised = 0;
        // With a direct connection the lambda runs in the thread that emits the signal, not in the
        // test's thread, so the counter is atomic.
        connect(
            first, &SingleInstance::RaiseRequested, first, [&raised] { raised.ref(); }, Qt::DirectConnection);
        thread.start();
        bool firstRuns = false;
        // Acquire runs in the thread that owns the object, and the blocking call returns only when
        // it is done, so firstRuns can be read safely afterwards.
        QMetaObject::invokeMethod(
            first, [first, &firstRuns] { firstRuns = first->Acquire(); }, Qt::BlockingQueuedConnection);
        // Set up before the first check, because a failing check returns early. The object is
        // deleted in its own thread while that event loop still runs; only then is the thread
        // stopped and waited for, as destroying a running QThread aborts the program.
        const auto stop = qScopeGuard([first, &thread] {
            QMetaObject::invokeMethod(
                first, [first] { delete first; }, Qt::BlockingQueuedConnection);
            thread.quit();
            thread.wait();
        });
        QVERIFY(firstRuns);
        QVERIFY(first->ServerName().startsWith(runtime.path() + QLatin1Char('/')));

        if (otherTempFolder)
            qputenv("TMPDIR", otherTemp.path().toLocal8Bit());
        SingleInstance second(name);
        QCOMPARE(second.ServerName(), first->ServerName());
        QVERIFY(!second.Acquire());
        // The signal arrives from the other thread at some later moment, so the check is repeated
        // until it holds or times out.
        QTRY_COMPARE(int(raised), 1);
    }

    // An instance that hangs (the socket takes the connection, nobody answers) does not keep the
    // user from working: the new start runs and takes the socket over.
    void unansweredInstanceLetsTheStartRun()
    {
        QTemporaryDir runtime;
        const TEnvironment environment({"XDG_RUNTIME_DIR"});
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        const QString name = QStringLiteral("VelloxTest.") + QUuid::createUuid().toString(QUuid::Id128);
        SingleInstance second(name);
        QLocalServer hung;
        // Listens on the very name the new start will use, but no event loop runs here, so a
        // connection is taken by the system and never answered.
        QVERIFY(hung.listen(second.ServerName()));
        QElapsedTimer waited;
        waited.start();
        QVERIFY(second.Acquire());
        QVERIFY(waited.elapsed() < 10000);
        // Shows that second really did connect to the hung server and did not just skip it.
        QVERIFY(hung.hasPendingConnections() || hung.waitForNewConnection(0));

        SingleInstance third(name);
        // Now second is the running instance, and third has to be turned away by it.
        QSignalSpy raised(&second, &SingleInstance::RaiseRequested);
        // The answering instance is this thread's; the new start waits in another.
        bool thirdRuns = true;
        auto* starter = QThread::create([&third, &thirdRuns] { thirdRuns = third.Acquire(); });
        starter->start();
        // The macro keeps this thread's event loop running while it waits, which lets second
        // answer. A plain wait on the thread would block that answer.
        QTRY_VERIFY_WITH_TIMEOUT(starter->isFinished(), 10000);
        delete starter;
        QVERIFY(!thirdRuns);
        QCOMPARE(raised.count(), 1);
    }

    // The runtime folder only when it is a folder of this user; else the temporary folder.
    void socketFolder_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("used");
        // "<dir>" is a placeholder, since the temporary folder does not exist until the test
        // itself runs. For "<dir>/fehlt" the result is a path nobody creates, so the temporary
        // folder is expected.
        QTest::newRow("own runtime folder") << QStringLiteral("<dir>") << true;
        QTest::newRow("not set") << QString() << false;
        QTest::newRow("missing folder") << QStringLiteral("<dir>/fehlt") << false;
        QTest::newRow("relative path") << QStringLiteral("laufzeit") << false;
    }
    void socketFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, used);
        QTemporaryDir dir;
        QTemporaryDir temp;
        const TEnvironment environment({"XDG_RUNTIME_DIR", "TMPDIR"});
        runtime.replace(QLatin1String("<dir>"), dir.path());
        if (runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        const QString folder = SingleInstance::RuntimeFolder();
        QCOMPARE(folder, used ? dir.path() : temp.path());
        // The socket must lie directly in the folder that RuntimeFolder reports.
        QCOMPARE(QFileInfo(SingleInstance(QStringLiteral("X")).ServerName()).path(), folder);
    }

    void dataFolderChangeAsksAndWarns()
    {
        QTemporaryDir root;
        QDir(root.path()).mkpath(QStringLiteral("alt/Muster"));
        QDir(root.path()).mkpath(QStringLiteral("neu"));
        const QString oldPath = root.filePath(QStringLiteral("alt"));
        const QString missing = root.filePath(QStringLiteral("fehlt"));

        // The message about the missing folder needs one Ok, and no copy question follows it.
        MsgBox::QueueAnswer(MsgBox::Ok);
        QCOMPARE(ChangeDataFolderInteractive(nullptr, oldPath, missing), DataFolder::TChangeResult::Missing);
        QCOMPARE(MsgBox::ShownBoxes().last().text,
                 QStringLiteral("Ordner: \"") + missing
                     + QStringLiteral("\" existiert nicht!\rGeben Sie einen gültigen Speicherordner an"));

        MsgBox::QueueAnswer(MsgBox::Yes);
        QCOMPARE(ChangeDataFolderInteractive(nullptr, oldPath, root.filePath(QStringLiteral("neu"))),
                 DataFolder::TChangeResult::Changed);
        // A reference into the recorded list, to be used only while no further box is shown.
        const MsgBox::Shown& question = MsgBox::ShownBoxes().last();
        QCOMPARE(question.icon, MsgBox::Icon::Warning);
        QCOMPARE(question.defaultButton, MsgBox::No);
        QVERIFY(question.text.startsWith(
            QStringLiteral("Möchten Sie die alten Dateien in den neuen Speicherort kopieren?\r")));
        // The answer Yes must have copied the folder from "alt" into "neu".
        QVERIFY(QFileInfo(root.filePath(QStringLiteral("neu/Muster"))).isDir());
        // No override cursor may be left over after the change, or the whole application would
        // keep showing it.
        QVERIFY(!QApplication::overrideCursor());
    }

    void clockCanBeFixed()
    {
        const QDateTime fixed(QDate(2027, 1, 2), QTime(3, 4, 5));
        Clock::SetFixed(fixed);
        QCOMPARE(Clock::Now(), fixed);
        QCOMPARE(Clock::Today(), fixed.date());
        // An invalid date and time gives the clock back to the system. The check allows under five
        // seconds either way, as the two times are read one after the other.
        Clock::SetFixed(QDateTime());
        QVERIFY(qAbs(Clock::Now().secsTo(QDateTime::currentDateTime())) < 5);
    }
};

int main(int argc, char* argv[])
{
    // Created ahead of both paths, since widgets need an application object.
    QApplication app(argc, argv);
    // Must come before the tests are run; otherwise the child would run the whole suite and start
    // further children. The return value 0 is reached only if the box came back without an answer.
    if (qEnvironmentVariableIsSet("VELLOX_UNANSWERED_BOX")) {
        MsgBox::SetTestMode(true);
        MsgBox::Warning(nullptr, QStringLiteral("Niemand antwortet"));
        return 0;
    }
    TestPlatform test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_platform.moc"
