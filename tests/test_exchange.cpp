// The exchange file of a whole client: the round trip of the fixture clients through export and
// import, the JSON Schema in docs/ (equal to the one the program builds, and accepting the
// exports as python's jsonschema reads them), hostile files refused with the first bad place and
// nothing written, and writes that fail on a full or read-only disk or are killed half way.
#include "activities/ActivityFiles.h"
#include "activities/JpegFile.h"
#include "exchange/ClientExchange.h"
#include "exchange/ClientImport.h"
#include "exchange/ExchangeSchema.h"
#include "exchange/ExchangeStaging.h"
#include "platform/Clock.h"
#include "storage/AtomicFile.h"
#include "storage/ClientFiles.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/SmallDisk.h"
#include "support/TestStore.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

#include <functional>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QDateTime Moment(QDate(2026, 4, 2), QTime(9, 30, 0));
const QString Python = QStringLiteral("/usr/bin/python3");
const QString SchemaFile = QStringLiteral(VELLOX_SOURCE_DIR "/docs/vellox-client.schema.json");

// The parts of an export that the import may change: the export's own note, the folder name and
// the stamps of the import.
QJsonObject comparable(QJsonObject root)
{
    root.remove(QStringLiteral("exported"));
    root.remove(QStringLiteral("name"));
    QJsonObject client = root.value(QStringLiteral("client")).toObject();
    QJsonObject stamp = client.value(QStringLiteral("stamp")).toObject();
    stamp.remove(QStringLiteral("date_imported"));
    stamp.remove(QStringLiteral("author_imported"));
    client.insert(QStringLiteral("stamp"), stamp);
    root.insert(QStringLiteral("client"), client);
    return root;
}

QStringList tree(const QString& folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(folder).relativeFilePath(it.next());
    paths.sort();
    return paths;
}

// Sets the value at a JSON Pointer ("/a/0/b"), creating nothing on the way.
QJsonValue setAt(const QJsonValue& node, QStringList path, const QJsonValue& value)
{
    if (path.isEmpty())
        return value;
    const QString head = path.takeFirst();
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        const int i = head.toInt();
        array[i] = setAt(array.at(i), path, value);
        return array;
    }
    QJsonObject object = node.toObject();
    object.insert(head, setAt(object.value(head), path, value));
    return object;
}

QJsonObject changed(const QJsonObject& root, const QString& pointer, const QJsonValue& value)
{
    return setAt(root, pointer.mid(1).split(QLatin1Char('/')), value).toObject();
}

bool hasJsonSchema()
{
    if (!QFileInfo::exists(Python))
        return false;
    return QProcess::execute(Python, {QStringLiteral("-c"), QStringLiteral("import jsonschema")}) == 0;
}

} // namespace

class TestExchange : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFolderFixture> FFolder;

    TClientFolder client(const QString& name, bool encrypted = false) const
    {
        return TClientFolder::AtPath(FFolder->FilePath(name), encrypted);
    }

    QJsonObject exported(const QString& name) const
    {
        return ClientExchange::Export(client(name), QStringLiteral("Prüferin"));
    }

    // The refusal of `bytes`: the place it names; nothing may have been written.
    QString refusedPlace(const QByteArray& bytes)
    {
        const QStringList before = tree(FFolder->Path());
        try {
            const ClientImport::TPlan plan = ClientImport::Check(bytes);
            ClientImport::Write(plan, FFolder->Path(), QStringLiteral("Neu"), TestStore::Mode(false),
                                QStringLiteral("x"));
        } catch (const ExchangeFields::EExchangeError& e) {
            if (tree(FFolder->Path()) != before)
                return QStringLiteral("(written)");
            return e.Place();
        }
        return QStringLiteral("(accepted)");
    }

private slots:
    void init()
    {
        Clock::SetFixed(Moment);
        FFolder = std::make_unique<DataFolderFixture>();
        for (const QString& source : {QStringLiteral("export/client"), QStringLiteral("reports/client")}) {
            const QString from = DataFolderFixture::TestDataPath(source);
            QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                QFile in(file);
                QVERIFY(in.open(QIODevice::ReadOnly));
                FFolder->WriteFile(QDir(from).relativeFilePath(file), in.readAll());
            }
        }
    }
    void cleanup()
    {
        ClientImport::AfterFileWritten = nullptr;
        FFolder.reset();
        Clock::SetFixed(QDateTime());
    }

    // Export, import under a new name, export again: the same file but for the import's stamps;
    // the new client's files read back to the same values, scrambled or not.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("both sides, versions, umlauts, euro") << QStringLiteral("Export GmbH") << false;
        QTest::newRow("scrambled") << QStringLiteral("Export GmbH") << true;
        QTest::newRow("gaps and deleted activities") << QStringLiteral("Muster GmbH") << false;
    }
    void roundTrip()
    {
        QFETCH(QString, source);
        QFETCH(bool, encrypted);
        const QJsonObject first = exported(source);
        const QString file = FFolder->FilePath(QStringLiteral("client.json"));
        ClientExchange::WriteFile(client(source), file, QStringLiteral("Prüferin"));

        const ClientImport::TPlan plan = ClientImport::Read(file);
        QCOMPARE(plan.Name, source);
        QVERIFY(!ClientImport::NameProblem(FFolder->Path(), source).isEmpty());
        QVERIFY(ClientImport::NameProblem(FFolder->Path(), QStringLiteral("Kopie & Söhne")).isEmpty());
        ClientImport::Write(plan, FFolder->Path(), QStringLiteral("Kopie & Söhne"), TestStore::Mode(encrypted),
                            QStringLiteral("Importeur"));

        const QJsonObject second = exported(QStringLiteral("Kopie & Söhne"));
        QCOMPARE(QJsonDocument(comparable(second)).toJson(), QJsonDocument(comparable(first)).toJson());
        const QJsonObject stamp =
            second.value(QStringLiteral("client")).toObject().value(QStringLiteral("stamp")).toObject();
        QCOMPARE(stamp.value(QStringLiteral("author_imported")).toString(), QStringLiteral("Importeur"));
        QCOMPARE(stamp.value(QStringLiteral("date_imported")).toString(), QStringLiteral("2026-04-02T09:30:00"));

        // The files themselves, through the program's readers.
        const TClientFolder original = client(source);
        const TClientFolder copy = client(QStringLiteral("Kopie & Söhne"), encrypted);
        QCOMPARE(ClientFiles::ReadClient(copy).RespData, ClientFiles::ReadClient(original).RespData);
        for (TActivitySide side : {sideResp, sideProcessor}) {
            const TConfigFile index = TConfigFile::ForReading(original.IndexFile(side), TestStore::Mode(false));
            for (int n : ActivityFiles::IndexEntryNumbers(index)) {
                if (!QFileInfo::exists(original.ActivityFile(side, n)))
                    continue;
                int v1 = 0;
                int v2 = 0;
                const TActivityRecord a = ActivityFiles::ReadProcess(original, side, n, &v1);
                const TActivityRecord b = ActivityFiles::ReadProcess(copy, side, n, &v2);
                QCOMPARE(v2, v1);
                QCOMPARE(b.ProcessName, a.ProcessName);
                QCOMPARE(b.Purpose, a.Purpose);
                QCOMPARE(b.TransferWaranties, a.TransferWaranties);
                QCOMPARE(GetListViewCheckedData(b.Software, false, QStringLiteral("|"), QStringLiteral(";")),
                         GetListViewCheckedData(a.Software, false, QStringLiteral("|"), QStringLiteral(";")));
                QCOMPARE(b.RiskSev, a.RiskSev);
                if (side == sideResp) {
                    QFile picture(copy.RiskPicture(n));
                    QVERIFY2(picture.open(QIODevice::ReadOnly), qPrintable(copy.RiskPicture(n)));
                    QVERIFY(!JpegFile::Decode(picture.readAll()).isNull());
                }
            }
        }
        // Scrambled files carry no readable text.
        const QByteArray raw = FFolder->ReadFile(QStringLiteral("Kopie & Söhne/PROCS/vaindex.ini"));
        QCOMPARE(raw.contains("Lohnabrechnung") || raw.contains("Kundenverwaltung"), !encrypted);
        // Nothing of the work is left.
        const QStringList top = QDir(FFolder->Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(std::none_of(top.begin(), top.end(), ExchangeStaging::IsStagingName), qPrintable(top.join(',')));
    }

    // The values a user sees in the file: ISO dates, numbers, lists as arrays, the DPV terms.
    void fileForm()
    {
        const QJsonObject root = exported(QStringLiteral("Export GmbH"));
        const QJsonObject context = root.value(QStringLiteral("@context")).toObject();
        QCOMPARE(context.value(QStringLiteral("dpv")).toString(), QStringLiteral("https://w3id.org/dpv#"));
        const QStringList dpvTerms{"hasPurpose",
                                   "hasDataSubject",
                                   "hasPersonalData",
                                   "hasRecipient",
                                   "hasDataController",
                                   "hasDataProcessor",
                                   "hasJointDataControllers",
                                   "hasRepresentative",
                                   "hasDataProtectionOfficer",
                                   "hasLegalBasis",
                                   "hasThirdCountry",
                                   "hasTechnicalOrganisationalMeasure",
                                   "hasRisk",
                                   "hasStorageCondition"};
        QStringList mapped;
        for (auto it = context.begin(); it != context.end(); ++it)
            mapped << it.value().toString();
        for (const QString& term : dpvTerms)
            QVERIFY2(mapped.contains(QStringLiteral("dpv:") + term), qPrintable(term));

        const QJsonObject record = root.value(QStringLiteral("activities"))
                                       .toObject()
                                       .value(QStringLiteral("controller"))
                                       .toObject()
                                       .value(QStringLiteral("records"))
                                       .toArray()
                                       .at(0)
                                       .toObject();
        QCOMPARE(record.value(QStringLiteral("@type")).toString(), QStringLiteral("dpv:Process"));
        const QJsonArray versions = record.value(QStringLiteral("versions")).toArray();
        QCOMPARE(versions.size(), 2);
        const QJsonObject v2 = versions.at(1).toObject();
        QCOMPARE(v2.value(QStringLiteral("process_start")).toString(), QStringLiteral("2026-01-15T08:00:00"));
        QCOMPARE(v2.value(QStringLiteral("departments")).toArray(), (QJsonArray{1, 2, 9}));
        QCOMPARE(v2.value(QStringLiteral("profiling")).toBool(), true);
        QCOMPARE(v2.value(QStringLiteral("purpose")).toString(), QStringLiteral("Löhne und Gehälter\r\nmonatlich"));
        QCOMPARE(v2.value(QStringLiteral("transfer_waranties")).toString(),
                 QStringLiteral("Standardvertragsklauseln, Vertragsstrafe 5.000 €"));
        QCOMPARE(v2.value(QStringLiteral("reci_internal")).toArray().at(0).toObject(),
                 (QJsonObject{{"caption", "Buchhaltung"}, {"read", true}, {"change", true}, {"delete", false}}));
        const QJsonObject risk = v2.value(QStringLiteral("risk")).toObject();
        QCOMPARE(risk.value(QStringLiteral("total")).toInt(), 2);
        QCOMPARE(risk.value(QStringLiteral("severity")).toObject().value(QStringLiteral("a")).toInt(), 90);
        // Version 1 holds two keys only, and so does its object.
        QCOMPARE(versions.at(0).toObject().keys(), (QStringList{"@type", "process_id", "process_name", "version"}));
        const QJsonObject processor = root.value(QStringLiteral("activities"))
                                          .toObject()
                                          .value(QStringLiteral("processor"))
                                          .toObject()
                                          .value(QStringLiteral("records"))
                                          .toArray()
                                          .at(0)
                                          .toObject()
                                          .value(QStringLiteral("versions"))
                                          .toArray()
                                          .at(0)
                                          .toObject();
        QCOMPARE(processor.value(QStringLiteral("computing")).toArray(),
                 (QJsonArray{"Lohnabrechnung", "Archivierung"}));
        QCOMPARE(processor.value(QStringLiteral("subcontractors")).toArray(), (QJsonArray{1, 2}));
        const QJsonArray toms = root.value(QStringLiteral("toms")).toArray();
        QCOMPARE(toms.size(), 2);
        QVERIFY(toms.at(1).toObject().value(QStringLiteral("rtf")).toString().startsWith(QStringLiteral("{\\rtf1")));
    }

    // docs/ holds the schema the program builds (VELLOX_REGENERATE=1 writes it anew), and the
    // schema accepts every export.
    void schema()
    {
        const QByteArray built = QJsonDocument(ExchangeSchema::Schema()).toJson(QJsonDocument::Indented);
        if (qEnvironmentVariableIsSet("VELLOX_REGENERATE")) {
            QFile out(SchemaFile);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(built);
        }
        QFile file(SchemaFile);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(SchemaFile));
        QCOMPARE(QJsonDocument::fromJson(file.readAll()), QJsonDocument::fromJson(built));

        if (!hasJsonSchema())
            QSKIP("python3-jsonschema is not installed");
        for (const QString& name : {QStringLiteral("Export GmbH"), QStringLiteral("Muster GmbH")}) {
            const QString json = FFolder->FilePath(name + QStringLiteral(".json"));
            ClientExchange::WriteFile(client(name), json, QStringLiteral("x"));
            QProcess python;
            python.start(Python, {QStringLiteral("-c"),
                                  QStringLiteral("import json,sys,jsonschema\n"
                                                 "s=json.load(open(sys.argv[1],encoding='utf-8'))\n"
                                                 "jsonschema.Draft202012Validator.check_schema(s)\n"
                                                 "v=jsonschema.Draft202012Validator(s)\n"
                                                 "d=json.load(open(sys.argv[2],encoding='utf-8'))\n"
                                                 "errs=sorted(v.iter_errors(d),key=lambda e:list(e.path))\n"
                                                 "[print('/'.join(map(str,e.path)),e.message) for e in errs[:5]]\n"
                                                 "bad=dict(d); bad['formatVersion']=2\n"
                                                 "print('refused' if not v.is_valid(bad) else 'accepted')\n"),
                                  SchemaFile, json});
            QVERIFY(python.waitForFinished(60000));
            QCOMPARE(python.exitCode(), 0);
            QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QStringLiteral("refused"));
        }
    }

    // A file the import refuses: the first bad place is named and nothing is written.
    void refused_data()
    {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("place");
        const QString v2 = QStringLiteral("/activities/controller/records/0/versions/1");
        QTest::newRow("wrong type") << v2 + "/profiling" << QJsonValue("ja") << v2 + "/profiling";
        QTest::newRow("number as text") << v2 + "/risk/severity/b" << QJsonValue("50") << v2 + "/risk/severity/b";
        QTest::newRow("rating out of range")
            << v2 + "/risk/likelihood/c" << QJsonValue(100) << v2 + "/risk/likelihood/c";
        QTest::newRow("too long") << v2 + "/process_name" << QJsonValue(QString(256, QLatin1Char('x')))
                                  << v2 + "/process_name";
        QTest::newRow("line break in a name") << v2 + "/process_name" << QJsonValue("a\nb") << v2 + "/process_name";
        QTest::newRow("escape word in a text")
            << v2 + "/purpose" << QJsonValue("Lohn|chr:#13|Gehalt") << v2 + "/purpose";
        QTest::newRow("escape word as entry")
            << v2 + "/victims" << QJsonValue(QJsonArray{"Kunden", "chr:#10"}) << v2 + "/victims/1";
        QTest::newRow("separator in entry") << v2 + "/victims" << QJsonValue(QJsonArray{"a|b"}) << v2 + "/victims/0";
        QTest::newRow("flag missing") << v2 + "/reci_external" << QJsonValue(QJsonArray{QJsonObject{{"caption", "x"}}})
                                      << v2 + "/reci_external/0/read";
        QTest::newRow("no date") << v2 + "/process_start" << QJsonValue("2026-13-45T00:00:00") << v2 + "/process_start";
        QTest::newRow("unknown key") << v2 + "/process_owner" << QJsonValue("x") << v2 + "/process_owner";
        QTest::newRow("unknown version of the format")
            << QStringLiteral("/formatVersion") << QJsonValue(2) << QStringLiteral("/formatVersion");
        QTest::newRow("no exchange file")
            << QStringLiteral("/format") << QJsonValue("other") << QStringLiteral("/format");
        QTest::newRow("title with a backslash")
            << QStringLiteral("/toms/0/title") << QJsonValue("..\\x") << QStringLiteral("/toms/0/title");
        QTest::newRow("title with ..") << QStringLiteral("/toms/0/title") << QJsonValue("../../x")
                                       << QStringLiteral("/toms/0/title");
        QTest::newRow("no RTF") << QStringLiteral("/toms/0/rtf") << QJsonValue("MZ\u0090")
                                << QStringLiteral("/toms/0/rtf");
        QTest::newRow("index with a gap")
            << QStringLiteral("/activities/controller/index/entries/1/number") << QJsonValue(3)
            << QStringLiteral("/activities/controller/index/entries/1/number");
        QTest::newRow("section twice") << QStringLiteral("/departments/records/1/section")
                                       << QJsonValue("PERSONALABTEILUNG-Erika-Muster")
                                       << QStringLiteral("/departments/records/1/section");
        QTest::newRow("version twice") << v2 + "/version" << QJsonValue(1) << v2 + "/version";
        QTest::newRow("fraction") << QStringLiteral("/client/versions/0/version") << QJsonValue(1.5)
                                  << QStringLiteral("/client/versions/0/version");
    }
    void refused()
    {
        QFETCH(QString, pointer);
        QFETCH(QJsonValue, value);
        QFETCH(QString, place);
        QJsonObject root = exported(QStringLiteral("Export GmbH"));
        root = changed(root, pointer, value);
        QCOMPARE(refusedPlace(QJsonDocument(root).toJson()), place);
    }

    // Files that are no exchange file at all.
    void notExchangeFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("truncated") << QByteArray("half");
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QTest::newRow("Windows-1252") << QByteArray("{\"name\": \"M\xfcller\"}");
        QTest::newRow("an array") << QByteArray("[1, 2]");
        QTest::newRow("empty") << QByteArray();
    }
    void notExchangeFiles()
    {
        QFETCH(QByteArray, bytes);
        if (bytes == "half") {
            const QByteArray whole = ClientExchange::Bytes(exported(QStringLiteral("Export GmbH")));
            bytes = whole.left(whole.size() / 2);
        }
        const QString file = FFolder->FilePath(QStringLiteral("in.json"));
        FFolder->WriteFile(QStringLiteral("in.json"), bytes);
        const QStringList before = tree(FFolder->Path());
        try {
            ClientImport::Read(file);
            QFAIL("accepted");
        } catch (const ExchangeFields::EExchangeError& e) {
            QCOMPARE(e.Place(), QDir::toNativeSeparators(file));
            const QString message = ClientImport::RefusalMessage(file, e);
            QVERIFY2(message.contains(QStringLiteral("Es wurde nichts geschrieben.")), qPrintable(message));
        }
        QCOMPARE(tree(FFolder->Path()), before);
    }

    // A huge file is refused by its size, before it is read.
    void hugeFile()
    {
        const QString file = FFolder->FilePath(QStringLiteral("huge.json"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(out.resize(ClientImport::MaxFileBytes + 1)); // sparse
        out.close();
        QElapsedTimer timer;
        timer.start();
        try {
            ClientImport::Read(file);
            QFAIL("accepted");
        } catch (const ExchangeFields::EExchangeError& e) {
            QVERIFY2(e.Reason().contains(QStringLiteral("zu groß")), qPrintable(e.Reason()));
        }
        QVERIFY(timer.elapsed() < 2000);
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("possible");
        QTest::newRow("new") << QStringLiteral("Müller & Söhne e.V.") << true;
        QTest::newRow("existing in other case") << QStringLiteral("export gmbh") << false;
        QTest::newRow("reserved") << QStringLiteral("BACKUP") << false;
        QTest::newRow("backslash") << QStringLiteral("a\\b") << false;
        QTest::newRow("dot dot") << QStringLiteral("..") << false;
        QTest::newRow("slash") << QStringLiteral("../x") << false;
        QTest::newRow("working folder") << QStringLiteral(".vellox_import_abcdef") << false;
        QTest::newRow("too long") << QString(51, QLatin1Char('a')) << false;
        QTest::newRow("blank at the end") << QStringLiteral("Name ") << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, possible);
        QCOMPARE(ClientImport::NameProblem(FFolder->Path(), name).isEmpty(), possible);
    }

    // A full disk or a read-only data folder: the import fails with the reason, and neither the
    // client nor the working folder is left.
    void diskFailures_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("full") << false;
        QTest::newRow("read-only") << true;
    }
    void diskFailures()
    {
        QFETCH(bool, readOnly);
        TSmallDisk disk(QStringLiteral("512k"));
        if (!disk.Mounted())
            QSKIP("needs root for a small tmpfs");
        QJsonObject root = exported(QStringLiteral("Export GmbH"));
        // An attachment larger than the disk.
        QString rtf = QStringLiteral("{\\rtf1 ") + QString(700 * 1024, QLatin1Char('x')) + QLatin1Char('}');
        root = changed(root, QStringLiteral("/toms/0/rtf"), rtf);
        const ClientImport::TPlan plan = ClientImport::Check(QJsonDocument(root).toJson());
        const QString data = disk.FilePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        if (readOnly)
            QVERIFY(disk.RemountReadOnly());
        try {
            ClientImport::Write(plan, data, QStringLiteral("Neu"), TestStore::Mode(false), QStringLiteral("x"));
            QFAIL("written");
        } catch (const EVelloxError& e) {
            QVERIFY(!e.Message().isEmpty());
        }
        QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // A killed import leaves no client, only its working folder, which the next start removes.
    void killed()
    {
        const ClientImport::TPlan plan = ClientImport::Check(
            ClientExchange::Bytes(exported(QStringLiteral("Export GmbH"))));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            int written = 0;
            ClientImport::AfterFileWritten = [&written](const QString&) {
                if (++written == 4)
                    ::kill(::getpid(), SIGKILL);
            };
            ClientImport::Write(plan, FFolder->Path(), QStringLiteral("Neu"), TestStore::Mode(false),
                                QStringLiteral("x"));
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY(WIFSIGNALED(status));
        QVERIFY(!QFileInfo::exists(FFolder->FilePath(QStringLiteral("Neu"))));
        const QStringList left = ExchangeStaging::RemoveLeftovers(FFolder->Path());
        QCOMPARE(left.size(), 1);
        QVERIFY(!QFileInfo::exists(left.first()));
        // A client's own folder is never taken for a working folder.
        QVERIFY(QFileInfo::exists(FFolder->FilePath(QStringLiteral("Export GmbH/client.ini"))));
    }

    // A client that exists by now is never replaced, not even an empty folder of that name.
    void neverOverAClient()
    {
        const ClientImport::TPlan plan = ClientImport::Check(
            ClientExchange::Bytes(exported(QStringLiteral("Export GmbH"))));
        QVERIFY(QDir().mkpath(FFolder->FilePath(QStringLiteral("Neu"))));
        QVERIFY_EXCEPTION_THROWN(ClientImport::Write(plan, FFolder->Path(), QStringLiteral("Neu"),
                                                     TestStore::Mode(false), QStringLiteral("x")),
                                 EVelloxError);
        QCOMPARE(QDir(FFolder->FilePath(QStringLiteral("Neu"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        const QStringList top = QDir(FFolder->Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY(std::none_of(top.begin(), top.end(), ExchangeStaging::IsStagingName));
    }
};

QTEST_MAIN(TestExchange)
#include "test_exchange.moc"
