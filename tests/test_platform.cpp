#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/SingleInstance.h"
#include "storage/UnDataFolderChange.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        MsgBox::SetTestMode(true);
        MsgBox::ResetTestState();
    }
    void cleanup()
    {
        QCOMPARE(MsgBox::PendingAnswers(), 0);
        Desktop::SetOpenHandler(nullptr);
        Clock::SetFixed(QDateTime());
    }

    void boxesTakeQueuedAnswersAndAreRecorded()
    {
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
        QCOMPARE(shown[0].defaultButton, MsgBox::Retry);
        QCOMPARE(shown[1].caption, QStringLiteral("DS-GVO - Vellox Verarbeitungverzeichnis"));
        QCOMPARE(shown[1].buttons, MsgBox::Yes | MsgBox::No);
        QCOMPARE(shown[1].defaultButton, MsgBox::No);
        QCOMPARE(shown[2].icon, MsgBox::Icon::Warning);
        QCOMPARE(shown[2].text, QStringLiteral("Bitte füllen"));
        QCOMPARE(shown[2].buttons, MsgBox::Buttons(MsgBox::Ok));
    }

    void inputsAndPickers()
    {
        MsgBox::QueueText(QStringLiteral("Neuer Eintrag"));
        MsgBox::QueueText(QString(), false);
        MsgBox::QueueText(QStringLiteral("/tmp/x.zrk"));
        MsgBox::QueueText(QString());
        QString value = QStringLiteral("alt");
        QVERIFY(MsgBox::InputQuery(nullptr, QStringLiteral("Neu"), QStringLiteral("Bezeichnung:"), value));
        QCOMPARE(value, QStringLiteral("Neuer Eintrag"));
        QVERIFY(!MsgBox::InputQuery(nullptr, QStringLiteral("Neu"), QStringLiteral("Bezeichnung:"), value));
        QCOMPARE(value, QStringLiteral("Neuer Eintrag"));
        QCOMPARE(MsgBox::OpenFileName(nullptr, QStringLiteral("Öffnen"), QString(), QString()), QStringLiteral("/tmp/x.zrk"));
        QVERIFY(MsgBox::FolderName(nullptr, QStringLiteral("Ordner"), QString()).isEmpty());
        QCOMPARE(MsgBox::ShownBoxes().size(), 4);
        QCOMPARE(MsgBox::ShownBoxes()[3].kind, MsgBox::Kind::Folder);
    }

    void unansweredBoxEndsTheRunInsteadOfWaiting()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELLOX_UNANSWERED_BOX"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(20000));
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        QVERIFY(child.readAllStandardError().contains("no answer queued"));
    }

    void openHandsFilesAndAddressesToTheSystem()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bericht.html"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QList<QUrl> opened;
        bool handlerResult = true;
        Desktop::SetOpenHandler([&](const QUrl& url) {
            opened << url;
            return handlerResult;
        });
        QVERIFY(Desktop::Open(file).Ok());
        QVERIFY(Desktop::Open(QStringLiteral("https://example.org/recht?x=1")).Ok());
        QCOMPARE(opened, (QList<QUrl>{QUrl::fromLocalFile(file), QUrl(QStringLiteral("https://example.org/recht?x=1"))}));
        QCOMPARE(Desktop::Open(dir.filePath(QStringLiteral("fehlt.html"))).Code, 2);
        QCOMPARE(Desktop::Open(dir.filePath(QStringLiteral("kein/ordner.html"))).Code, 3);
        handlerResult = false;
        QCOMPARE(Desktop::Open(file).Code, 31);
        QCOMPARE(opened.size(), 3);
    }

    void trash()
    {
        // A user whose data folder holds no trash yet: the trash is made, nothing lands in the
        // working directory.
        QTemporaryDir home;
        QTemporaryDir work;
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(work.path());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("neu/share")).toLocal8Bit());
        const QString client = home.filePath(QStringLiteral("daten/Muster GmbH"));
        QVERIFY(QDir().mkpath(client + QStringLiteral("/PROCS")));
        const bool moved = Desktop::MoveToTrash(client);
        QDir::setCurrent(oldCwd);
        QVERIFY(moved);
        QVERIFY(!QFileInfo::exists(client));
        QVERIFY(QFileInfo(home.filePath(QStringLiteral("neu/share/Trash/files/Muster GmbH/PROCS"))).isDir());
        QVERIFY(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(!Desktop::MoveToTrash(client));
    }

    void secondInstanceRaisesTheFirst()
    {
        const QString name = QStringLiteral("VelloxTest.") + QUuid::createUuid().toString(QUuid::Id128);
        SingleInstance first(name);
        QSignalSpy raised(&first, &SingleInstance::RaiseRequested);
        QVERIFY(first.Acquire());
        SingleInstance second(name);
        QVERIFY(!second.Acquire());
        QTRY_COMPARE(raised.count(), 1);
    }

    void dataFolderChangeAsksAndWarns()
    {
        QTemporaryDir root;
        QDir(root.path()).mkpath(QStringLiteral("alt/Muster"));
        QDir(root.path()).mkpath(QStringLiteral("neu"));
        const QString oldPath = root.filePath(QStringLiteral("alt"));
        const QString missing = root.filePath(QStringLiteral("fehlt"));

        MsgBox::QueueAnswer(MsgBox::Ok);
        QCOMPARE(ChangeDataFolderInteractive(nullptr, oldPath, missing), DataFolder::TChangeResult::Missing);
        QCOMPARE(MsgBox::ShownBoxes().last().text,
                 QStringLiteral("Ordner: \"") + missing + QStringLiteral("\" existiert nicht!\rGeben Sie einen gültigen Speicherordner an"));

        MsgBox::QueueAnswer(MsgBox::Yes);
        QCOMPARE(ChangeDataFolderInteractive(nullptr, oldPath, root.filePath(QStringLiteral("neu"))),
                 DataFolder::TChangeResult::Changed);
        const MsgBox::Shown& question = MsgBox::ShownBoxes().last();
        QCOMPARE(question.icon, MsgBox::Icon::Warning);
        QCOMPARE(question.defaultButton, MsgBox::No);
        QVERIFY(question.text.startsWith(QStringLiteral("Möchten Sie die alten Dateien in den neuen Speicherort kopieren?\r")));
        QVERIFY(QFileInfo(root.filePath(QStringLiteral("neu/Muster"))).isDir());
        QVERIFY(!QApplication::overrideCursor());
    }

    void clockCanBeFixed()
    {
        const QDateTime fixed(QDate(2027, 1, 2), QTime(3, 4, 5));
        Clock::SetFixed(fixed);
        QCOMPARE(Clock::Now(), fixed);
        QCOMPARE(Clock::Today(), fixed.date());
        Clock::SetFixed(QDateTime());
        QVERIFY(qAbs(Clock::Now().secsTo(QDateTime::currentDateTime())) < 5);
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("VELLOX_UNANSWERED_BOX")) {
        MsgBox::SetTestMode(true);
        MsgBox::Warning(nullptr, QStringLiteral("Niemand antwortet"));
        return 0;
    }
    TestPlatform test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_platform.moc"
