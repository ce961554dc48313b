/*
 * Checks the session object: its data folder, settings and selected client, the lists of
 * activities it holds, and the saves that go through it. Most tests connect a spy to a signal,
 * make a change in a real folder and then compare the signal's arguments, the session's lists and
 * the files on disk. An activity's list entry is up to date before its signal goes out, and a save
 * that fails or is refused sends none. The last tests open the files directly and show that
 * reading leaves content and modification time as they were.
 */
#include "activities/ActivityFiles.h"
#include "commondata/DepartmentFiles.h"
#include "commondata/SubcontractorFiles.h"
#include "commondata/TomFiles.h"
#include "platform/Clock.h"
#include "session/ActivityList.h"
#include "session/Session.h"
#include "storage/ClientFolder.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/FullDisk.h"
#include "support/GridRows.h"
#include "support/TestStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
const QString Client = QStringLiteral("Muster GmbH");
const QDateTime Now(QDate(2026, 3, 2), QTime(9, 15, 0));

// Opens the file anew on each call, so the value comes from the disk and not from anything the
// session holds. The default tells a missing key from an empty value.
QString iniValue(const QString& path, const QString& section, const QString& key)
{
    const TConfigFile file = TConfigFile::ForReading(path, TestStore::Mode(false));
    return file.ReadString(section, key, QStringLiteral("<none>"));
}
} // namespace

// The session: its state, the paths of a client, and the saves that write and then tell.
class TestSession : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<TSession> FSession;
    std::shared_ptr<TFullDisk> FDisk;

    // The result is the client selected at the time of the call, so it follows SetClient; with
    // none selected, CurrentClient throws.
    const TClientFolder& client() const { return FSession->CurrentClient(); }

private slots:
    void init()
    {
        // The order matters: the session is opened on the folder, and the disk is then attached to
        // the session. cleanup() releases the session first, so it does not outlive the folder it
        // works on.
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("editor"));
        FSession = std::make_unique<TSession>();
        FFolder->OpenSession(*FSession, Client);
        FDisk = TFullDisk::In(*FSession);
        Clock::SetFixed(Now);
    }
    void cleanup()
    {
        FSession.reset();
        FDisk.reset();
        FFolder.reset();
        Clock::SetFixed(QDateTime());
    }

    void clientPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("relative");
        // The test creates no such folder; the rows compare path strings alone.
        const TClientFolder c(QStringLiteral("/daten"), QStringLiteral("Muster GmbH"), false);
        QTest::newRow("client.ini") << c.ClientFile() << "client.ini";
        QTest::newRow("categories.ini") << c.CategoriesFile() << "categories.ini";
        QTest::newRow("departments.ini") << c.DepartmentsFile() << "departments.ini";
        QTest::newRow("subcontractors.ini") << c.SubcontractorsFile() << "subcontractors.ini";
        QTest::newRow("todo.ini") << c.TodoFile() << "todo.ini";
        // The side picks the prefix of the file names: va for the responsible party, av for the
        // processor. The number follows without padding, so 7 gives va7.ini and 12 gives av12.ini.
        QTest::newRow("responsible party's index") << c.IndexFile(sideResp) << "PROCS/vaindex.ini";
        QTest::newRow("processor's index") << c.IndexFile(sideProcessor) << "PROCS/avindex.ini";
        QTest::newRow("activity 7") << c.ActivityFile(sideResp, 7) << "PROCS/va7.ini";
        QTest::newRow("processor activity 12") << c.ActivityFile(sideProcessor, 12) << "PROCS/av12.ini";
        QTest::newRow("risk picture 3") << c.RiskPicture(3) << "PROCS/IMG/va-risk3.jpg";
        QTest::newRow("TOM folder") << c.TomFolder() << "TOM";
        QTest::newRow("reports") << c.ReportsFolder() << "REPORTS";
        QTest::newRow("send") << c.SendFolder() << "SEND";
    }
    void clientPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, relative);
        QCOMPARE(path, QStringLiteral("/daten/Muster GmbH/") + relative);
    }

    void clientNamesStayInTheDataFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "..";
        QTest::newRow("slash") << "a/b";
        // Refused too, although a backslash is an ordinary character in a Linux file name.
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("empty") << "";
    }
    void clientNamesStayInTheDataFolder()
    {
        QFETCH(QString, name);
        QVERIFY_EXCEPTION_THROWN(TClientFolder(FFolder->Path(), name, false), EVelloxError);
    }

    void stateAndItsSignals()
    {
        // A session of its own, because the one from init() already has a client and this test
        // starts without one. The spies are connected before the first change so that none is
        // missed.
        TSession session;
        QSignalSpy settings(&session, &TSession::settingsChanged);
        QSignalSpy clientChanged(&session, &TSession::clientChanged);
        QSignalSpy reload(&session, &TSession::reloadRequested);
        session.SetDataFolder(FFolder->Path());
        QVERIFY(!session.HasClient());
        QVERIFY_EXCEPTION_THROWN(session.CurrentClient(), EVelloxError);

        session.SetUserName(QStringLiteral("erika"));
        TCommonSettings s;
        s.EncryptFiles = false;
        s.EvalRiskDays = 30;
        session.SetSettings(s);
        QCOMPARE(settings.size(), 1);
        QCOMPARE(session.Settings().EvalRiskDays, 30);
        QCOMPARE(session.UserName(), QStringLiteral("erika")); // kept across new settings

        session.SetClient(Client);
        QCOMPARE(clientChanged.size(), 1);
        QCOMPARE(session.Client()->Path(), FFolder->FilePath(Client));
        QVERIFY(!session.Client()->Encrypted());
        // The client's files follow the scrambling setting.
        s.EncryptFiles = true;
        // Only the settings change, yet the client already selected takes over the new flag. No
        // clientChanged goes out for it: the count of 2 below comes from selecting the client and
        // from clearing it.
        session.SetSettings(s);
        QVERIFY(session.Client()->Encrypted());
        session.SetClient(QString());
        QVERIFY(!session.HasClient());
        QCOMPARE(clientChanged.size(), 2);

        session.RequestReload();
        QCOMPARE(reload.size(), 1);
        // The revision editor of a side is a direct call to the editor that side's commands set.
        QList<int> edited;
        QVERIFY(!session.EditActivity(sideProcessor, 4));
        // The comma operator appends the number and then returns true, which EditActivity passes
        // on. Each side has its own editor, so the call for the other side still returns false and
        // adds nothing to the list.
        session.SetActivityEditor(sideProcessor, [&edited](int number) { return edited << number, true; });
        QVERIFY(session.EditActivity(sideProcessor, 4));
        QVERIFY(!session.EditActivity(sideResp, 4));
        QCOMPARE(edited, QList<int>{4});
    }

    void activitySaveTellsTheViews()
    {
        QSignalSpy saved(FSession.get(), &TSession::activitySaved);
        TActivityRecord record = ActivityFiles::ReadProcess(client(), sideResp, 2);
        record.ProcessName = QStringLiteral("Bewerbungen neu");
        const ActivityFiles::TActivitySaveResult result = FSession->SaveActivity(sideResp, skEdited, 2, record);
        QVERIFY(result.Saved);
        QCOMPARE(saved.size(), 1);
        const QList<QVariant> args = saved.first();
        QCOMPARE(args.at(0).value<TActivitySide>(), sideResp);
        QCOMPARE(args.at(1).toInt(), 2);
        // The list holds the row as the index now does before the signal goes out.
        const TActivityList::TEntry* entry = FSession->Activities(sideResp).Find(2);
        // Find returns null for a number the list does not hold, so the pointer is checked before
        // a row is built from it.
        QVERIFY(entry);
        const QStringList row = GridRow(*entry);
        QCOMPARE(row.value(0), QStringLiteral("2"));
        // The text in the row ends in a blank that the index does not have; the value read from
        // the file below is the bare name.
        QCOMPARE(row.value(1), QStringLiteral("Bewerbungen neu "));
        QCOMPARE(args.at(2).value<TSaveKind>(), skEdited);
        QCOMPARE(iniValue(client().IndexFile(sideResp), QStringLiteral("2"), QStringLiteral("process")),
                 QStringLiteral("Bewerbungen neu"));

        // A save that fails tells nobody.
        FDisk->FailSave(10);
        // Number 3 is not in use yet, so any trace of the failed save would show: Find(3) must
        // still return null afterwards.
        QVERIFY(!FSession->SaveActivity(sideResp, skNew, 3, record).Saved);
        FDisk->Off();
        QCOMPARE(saved.size(), 1);
        QVERIFY(!FSession->Activities(sideResp).Find(3));
    }

    void deleteTellsTheViews()
    {
        QSignalSpy deleted(FSession.get(), &TSession::activityDeleted);
        FSession->DeleteActivity(sideResp, 1);
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.first().at(1).toInt(), 1);
        // Deleting marks the activity's section in the index as "del" instead of removing it, so
        // the number stays in the index.
        QCOMPARE(iniValue(client().IndexFile(sideResp), QStringLiteral("1"), QStringLiteral("state")),
                 QStringLiteral("del"));
        QVERIFY(QFileInfo::exists(client().ActivityFile(sideResp, 2)));
    }

    // A client's activities are read into the lists when it is selected; the lists hold what the
    // saves wrote before their news go out, and nothing of a client that is no longer selected.
    void listsFollowTheClientAndTheSaves()
    {
        // The folder comes with two activities of the responsible party and no index for the
        // processor; the numbers expected below build on that.
        QCOMPARE(FSession->Activities(sideResp).ListedCount(), 2);
        QVERIFY(FSession->Activities(sideResp).IndexExists());
        QVERIFY(!FSession->Activities(sideProcessor).IndexExists());

        QStringList atTheNews;
        const auto listed = [this](TActivitySide side) {
            QStringList names;
            for (int i = 0; i < FSession->Activities(side).ListedCount(); ++i)
                names << FSession->Activities(side).Listed(i).Process;
            return names.join(QLatin1Char('|'));
        };
        // The lambdas run inside the save or delete, as sender and receiver live in one thread.
        // What they note is therefore the list as a view finds it when the signal arrives, not its
        // later state.
        connect(FSession.get(), &TSession::activitySaved, this, [&](TActivitySide side) { atTheNews << listed(side); });
        connect(FSession.get(), &TSession::activityDeleted, this,
                [&](TActivitySide side) { atTheNews << listed(side); });
        const QString first = FSession->Activities(sideResp).Find(1)->Process;
        const QString second = FSession->Activities(sideResp).Find(2)->Process;
        TActivityRecord record = ActivityFiles::ReadProcess(client(), sideResp, 1);
        record.ProcessName = QStringLiteral("Neu");
        QCOMPARE(FSession->Activities(sideResp).NextNumber(), 3);
        QVERIFY(FSession->SaveActivity(sideResp, skNew, 3, record).Saved);
        FSession->DeleteActivity(sideResp, 1);
        QCOMPARE(atTheNews, (QStringList{first + QLatin1Char('|') + second + QStringLiteral("|Neu"),
                                         second + QStringLiteral("|Neu")}));
        // The deleted activity still counts: 1 is marked "del", 2 and 3 are listed, so the next
        // number is 4 although only two are shown.
        QCOMPARE(FSession->Activities(sideResp).NextNumber(), 4);
        QCOMPARE(FSession->Activities(sideResp).Find(1)->State, QStringLiteral("del"));
        // What the list holds is what a fresh read of the index gives.
        const ActivityIndex::TIndex index = ActivityIndex::Read(client(), sideResp);
        // The loop walks just the entries read from the file, so this comparison of sizes is what
        // would catch an extra one in the session's list.
        QCOMPARE(index.Entries.size(), FSession->Activities(sideResp).Entries().size());
        for (const ActivityIndex::TActivityEntry& entry : index.Entries)
            QCOMPARE(GridRow(*FSession->Activities(sideResp).Find(entry.Number)), GridRow(entry));

        FSession->SetClient(QString());
        QVERIFY(FSession->Activities(sideResp).Entries().isEmpty());
        FSession->SetClient(Client);
        // Two again, but not the two from the start: activity 2 and the new activity 3, read back
        // from the index.
        QCOMPARE(FSession->Activities(sideResp).ListedCount(), 2);
        // Setting the data folder empties the lists even though the path is the same as before.
        FSession->SetDataFolder(FFolder->Path());
        QVERIFY(FSession->Activities(sideResp).Entries().isEmpty());
    }

    // The folder no write may leave is the session's data folder: a client folder that leads
    // out of it through a link is not written, and the list stays as it was.
    void writesStayInTheSessionsDataFolder()
    {
        QTemporaryDir outside;
        QVERIFY(QDir(outside.path()).mkpath(QStringLiteral("PROCS")));
        QVERIFY(QDir(FFolder->Path()).mkpath(QStringLiteral("Link")));
        // The client folder itself is real and lies inside the data folder; only its PROCS leads
        // out. Looking at the client's name or at the path of its folder would therefore not
        // reveal it.
        QVERIFY(
            QFile::link(outside.path() + QStringLiteral("/PROCS"), FFolder->FilePath(QStringLiteral("Link/PROCS"))));
        FSession->SetClient(QStringLiteral("Link"));
        QCOMPARE(FSession->Store().Guard.Folder, QFileInfo(FFolder->Path()).absoluteFilePath());
        TActivityRecord record;
        record.ProcessName = QStringLiteral("Draußen");
        const ActivityFiles::TActivitySaveResult result = FSession->SaveActivity(sideResp, skNew, 1, record);
        // The refusal comes back as a result with a message, not as an exception.
        QVERIFY(!result.Saved);
        QVERIFY2(result.Message.contains(QStringLiteral("außerhalb des Datenordners")), qPrintable(result.Message));
        QVERIFY(QDir(outside.path() + QStringLiteral("/PROCS")).isEmpty());
        QVERIFY(FSession->Activities(sideResp).Entries().isEmpty());
    }

    // Clients are saved through the session, which tells where the data are.
    void clientSavesTellTheViews()
    {
        QSignalSpy saved(FSession.get(), &TSession::clientSaved);
        TClientData data;
        data.Client = QStringLiteral("Neu");
        FSession->CreateClient(data);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.last().at(0).toString(), QStringLiteral("Neu"));
        QCOMPARE(saved.last().at(1).value<TSaveKind>(), skNew);
        QVERIFY(QFileInfo::exists(FFolder->FilePath(QStringLiteral("Neu/categories.ini"))));

        data.Client = QStringLiteral("Umbenannt");
        // The first argument is the client's present name, while data holds the new one. The
        // signal carries the new name, and the client's files are then found under it.
        const TSession::TClientEdit edit = FSession->EditClient(QStringLiteral("Neu"), data);
        QCOMPARE(edit.Name, QStringLiteral("Umbenannt"));
        QVERIFY(edit.RenameError.isEmpty());
        QCOMPARE(saved.last().at(0).toString(), QStringLiteral("Umbenannt"));
        QCOMPARE(saved.last().at(1).value<TSaveKind>(), skEdited);
        QCOMPARE(iniValue(FFolder->FilePath(QStringLiteral("Umbenannt/client.ini")), QStringLiteral("FILE"),
                          QStringLiteral("version")),
                 QStringLiteral("2"));

        // A failed write tells nobody and throws for the dialog to show.
        FDisk->FailSave(0);
        data.Client = QStringLiteral("Voll");
        // Unlike SaveActivity, which returns its failure, this call throws. No folder may remain
        // either, or a half-made client would stand among the others.
        QVERIFY_EXCEPTION_THROWN(FSession->CreateClient(data), EVelloxError);
        FDisk->Off();
        QCOMPARE(saved.size(), 2);
        QVERIFY(!QFileInfo::exists(FFolder->FilePath(QStringLiteral("Voll"))));
    }

    void departmentSavesTellTheViews()
    {
        QSignalSpy saved(FSession.get(), &TSession::departmentSaved);
        DepartmentFiles::TDepartment d;
        d.Department = QStringLiteral("Einkauf");
        d.FirstName = QStringLiteral("Max");
        d.LastName = QStringLiteral("Kauf");
        QCOMPARE(FSession->AddDepartment(d), DepartmentFiles::TSaveResult::Saved);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.last().at(0).toStringList(), DepartmentFiles::ListRow(d));
        QCOMPARE(saved.last().at(1).value<TSaveKind>(), skNew);

        // A refusal writes and tells nothing.
        DepartmentFiles::TDepartment twin = d;
        // Department, first name and last name are the same as in the entry just added, and these
        // three make up its key, as in "Einkauf-Max-Kauf" below.
        QCOMPARE(FSession->AddDepartment(twin), DepartmentFiles::TSaveResult::Exists);
        QCOMPARE(saved.size(), 1);

        d.FirstName = QStringLiteral("Moritz");
        // The entry is looked up under its old key while d already holds the new first name, so
        // the key has to be the one from before the change.
        QCOMPARE(FSession->EditDepartment(QStringLiteral("Einkauf-Max-Kauf"), d), DepartmentFiles::TSaveResult::Saved);
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.last().at(0).toStringList().value(3), QStringLiteral("Moritz"));
        QCOMPARE(saved.last().at(1).value<TSaveKind>(), skEdited);
        QCOMPARE(FSession->EditDepartment(QStringLiteral("Fehlt-A-B"), d), DepartmentFiles::TSaveResult::Missing);
        QCOMPARE(saved.size(), 2);
    }

    // The session's save of a renamed subcontractor also renames it in the processor index.
    void subcontractorRenameReachesTheIndex()
    {
        // Replaces the folder made by init() with one that has processor data, so the session has
        // to be opened again before client() is used.
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("processor"));
        FFolder->OpenSession(*FSession, Client);
        QSignalSpy saved(FSession.get(), &TSession::subcontractorSaved);
        const QString section = QStringLiteral("Hosting AG-Rechenzentrum und Serverbetrieb");
        SubcontractorFiles::TSubcontractor s;
        QVERIFY(SubcontractorFiles::Read(client(), section, s));
        const QString oldName = s.Name;
        s.Name = QStringLiteral("Web GmbH");
        const TSession::TSubcontractorEdit result = FSession->EditSubcontractor(section, s);
        QCOMPARE(result.Result, SubcontractorFiles::TSaveResult::Saved);
        QCOMPARE(result.OldName, oldName);
        QVERIFY(result.IndexError.isEmpty());
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().at(2).toString(), oldName);
        // Only the start is compared, so the field may hold more after the name.
        QVERIFY(iniValue(client().IndexFile(sideProcessor), QStringLiteral("1"), QStringLiteral("reci"))
                    .startsWith(QStringLiteral("Web GmbH")));

        // Only the services changed: the index stays, and the signal names no rename.
        const QByteArray index = FFolder->ReadFile(Client + QStringLiteral("/PROCS/avindex.ini"));
        s.Service = QStringLiteral("Serverbetrieb allein");
        // The rename has moved the entry to a key built from the new name and the old services.
        // This save changes the services but not the name, so no old name is reported and the
        // index keeps its bytes.
        QCOMPARE(FSession->EditSubcontractor(QStringLiteral("Web GmbH-Rechenzentrum und Serverbetrieb"), s).Result,
                 SubcontractorFiles::TSaveResult::Saved);
        QCOMPARE(saved.size(), 2);
        QVERIFY(saved.last().at(2).toString().isEmpty());
        QCOMPARE(FFolder->ReadFile(Client + QStringLiteral("/PROCS/avindex.ini")), index);
    }

    void tomSavesTellTheViews()
    {
        QSignalSpy changed(FSession.get(), &TSession::tomsChanged);
        QTextDocument document(QStringLiteral("Zutritt"));
        FSession->AddTom(TTomKind::tkAV, QStringLiteral("Archiv"), document);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.last().at(0).value<TTomKind>(), TTomKind::tkAV);
        QCOMPARE(changed.last().at(1).toString(), QStringLiteral("Archiv"));
        QCOMPARE(changed.last().at(2).value<TSaveKind>(), skNew);
        const QString file = TomFiles::FileName(client().Path(), TTomKind::tkAV, QStringLiteral("Archiv"));
        QVERIFY(QFileInfo(file).isFile());

        // SaveTom gets only the path and the text, so the kind and the name in the signal have to
        // be worked out from the file's path.
        FSession->SaveTom(file, document);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.last().at(0).value<TTomKind>(), TTomKind::tkAV);
        QCOMPARE(changed.last().at(1).toString(), QStringLiteral("Archiv"));
        QCOMPARE(changed.last().at(2).value<TSaveKind>(), skEdited);
    }

    // A reader never writes, whatever it is asked to do: content and time stay.
    void readersNeverWrite_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("plain, UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF[A]\r\nkey=wert\r\n") << false;
        // The letter e after the ß is written as \x65 because a hex escape takes in all hex digits
        // that follow: \xDFe would be read as one number.
        QTest::newRow("ANSI with an umlaut") << QByteArray("[A]\r\nkey=Gr\xFC\xDF\x65\r\n") << false;
        QTest::newRow("no marker, opened scrambled") << QByteArray("[A]\nkey=wert\n") << true;
    }
    void readersNeverWrite()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, encrypted);
        FFolder->WriteFile(QStringLiteral("lesen.ini"), content);
        const QString path = FFolder->FilePath(QStringLiteral("lesen.ini"));
        const QDateTime before = QFileInfo(path).lastModified();
        // Some time must pass before the file is opened, or a rewrite could get the same
        // modification time and go unnoticed.
        QThread::msleep(20);
        {
            // The inner block ends the reader's life before the checks, so a write made on
            // destruction would be caught as well.
            TConfigFile file = TConfigFile::ForReading(path, TestStore::Mode(encrypted));
            QCOMPARE(file.ReadString(QStringLiteral("A"), QStringLiteral("key"), QString()).isEmpty(), false);
            file.WriteString(QStringLiteral("A"), QStringLiteral("neu"), QStringLiteral("x"));
            file.SetAutoSave(true); // a reader stays a reader
            QVERIFY(!file.AutoSave());
        }
        QCOMPARE(FFolder->ReadFile(QStringLiteral("lesen.ini")), content);
        // The time catches a rewrite with identical bytes, which comparing the content would miss.
        QCOMPARE(QFileInfo(path).lastModified(), before);

        // A missing file stays missing.
        const QString missing = FFolder->FilePath(QStringLiteral("fehlt.ini"));
        {
            // Neither opening for reading nor setting a value may create the file, not even when
            // the reader is destroyed.
            TConfigFile file = TConfigFile::ForReading(missing, TestStore::Mode(encrypted));
            file.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
        }
        QVERIFY(!QFileInfo::exists(missing));
    }

    // The readers of the data (index walk, activity, lists, settings) leave the files alone.
    void loadingChangesNoFile()
    {
        const QString index = client().IndexFile(sideResp);
        const QByteArray before = FFolder->ReadFile(Client + QStringLiteral("/PROCS/vaindex.ini"));
        const QDateTime time = QFileInfo(index).lastModified();
        QThread::msleep(20);
        // The calls that follow read the same client by different routes; content and time of the
        // index are compared once, after the last of them.
        QCOMPARE(ActivityFiles::NextActivityNumber(client(), sideResp), 3);
        QVERIFY(ActivityFiles::IsNameTaken(client(), sideResp, QStringLiteral("Bewerbungen"), skNew));
        QVERIFY(!GridRow(client(), sideResp, 2).isEmpty());
        const TActivityRecord record = ActivityFiles::ReadProcess(client(), sideResp, 2);
        QCOMPARE(record.ProcessId, 2);
        QCOMPARE(FFolder->ReadFile(Client + QStringLiteral("/PROCS/vaindex.ini")), before);
        QCOMPARE(QFileInfo(index).lastModified(), time);
    }
};

// Supplies main(), which runs the private slots as tests. The moc output follows because the class
// is declared in this source file, not in a header.
QTEST_MAIN(TestSession)
#include "test_session.moc"
