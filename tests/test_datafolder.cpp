/*
 * Checks the storage layer against real files in a temporary data folder: which folders count as
 * clients, how paths and the save location are resolved, what client.ini and categories.ini
 * contain, how text is split and ordered, and how a data folder is copied. QtTest builds a new
 * fixture before each test function, or each data row, and drops it afterwards, so files never
 * carry over. The clock is the shared state: it is fixed once for the whole run, and expected date
 * stamps depend on it. Files are usually written through one route and inspected through another,
 * either raw bytes or a separately opened TConfigFile.
 */
#include "activities/ActivityFiles.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "storage/ClientFiles.h"
#include "storage/Common.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/GridRows.h"
#include "support/TestStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// QtTest finds the tests as private slots. A slot named like a test plus "_data" fills the table
// whose rows that test then fetches with QFETCH, so the two names and the column names and types
// must stay in step.
class TestDataFolder : public QObject
{
    Q_OBJECT

private:
    // Owned per test: created in init() and reset in cleanup(), so the folder's lifetime covers
    // exactly one test function or one data row.
    std::unique_ptr<DataFolderFixture> FFolder;

    // The store of these tests: files stamped by "Erika".
    static TStoreContext erika()
    {
        // LoginName is what Author() returns while it is set, which makes the author stamps
        // independent of the account that runs the tests.
        TStoreContext store;
        store.LoginName = QStringLiteral("Erika");
        return store;
    }

    static QStringList fileLines(const QString& path)
    {
        // Auto-save is switched off because this object is there to look at the file, not to
        // change what the tested code wrote.
        TConfigFile file(path, TestStore::Mode(false));
        file.SetAutoSave(false);
        return file.Items();
    }

private slots:
    // Runs once, before the first test. The expected stamps "04.05.2026 13:14:15" come from this
    // value, so a test that moves the clock has to put it back.
    void initTestCase() { Clock::SetFixed(QDateTime(QDate(2026, 5, 4), QTime(13, 14, 15))); }
    void init() { FFolder = std::make_unique<DataFolderFixture>(); }
    void cleanup() { FFolder.reset(); }

    void enumerateClients_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected");
        // The whole name has to equal "backup", ignoring case: "Backup" and "bAcKuP" drop out,
        // while "BACKUP-x" and "Backup1" merely begin with it and stay.
        QTest::newRow("backup in any case is skipped, Backup1 is a client")
            << QStringList{"Backup", "BACKUP-x", "Backup1", "bAcKuP"} << QStringList{}
            << QStringList{"BACKUP-x", "Backup1"};
        QTest::newRow("files are not clients")
            << QStringList{"Muster GmbH"} << QStringList{"system_0x03.ini", "notiz.txt"} << QStringList{"Muster GmbH"};
        // Not the German collation: "Ärzte" comes after "zeta" because Ä has a higher code than
        // any of A-Z, whereas "beta" still lands between "Alpha" and "zeta" in spite of its small
        // letter.
        QTest::newRow("name order, case ignored first")
            << QStringList{"zeta", "Alpha", "beta", "Ärzte", "10 Verein"} << QStringList{}
            << QStringList{"10 Verein", "Alpha", "beta", "zeta", "Ärzte"};
        QTest::newRow("empty folder") << QStringList{} << QStringList{} << QStringList{};
    }
    void enumerateClients()
    {
        // mkdir() returns false for a folder that already exists, so the row holding both "Backup"
        // and "bAcKuP" needs a file system that tells letter case apart.
        QFETCH(QStringList, folders);
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        for (const QString& f : folders)
            QVERIFY(QDir(FFolder->Path()).mkdir(f));
        for (const QString& f : files)
            FFolder->WriteFile(f, "x");
        QCOMPARE(DataFolder::EnumerateClients(FFolder->Path()), expected);
    }

    // Links could lead anywhere and are no clients; a name with "\\" cannot be a client's path
    // on the original platform and is refused, reported by name.
    void linkedAndRefusedFolders()
    {
        // Must live until the end of the test: the link then points to an existing folder, and its
        // absence from the list is due to being a link, not to a dead target.
        QTemporaryDir outside;
        for (const QString& f : {QStringLiteral("Muster"), QStringLiteral("Alt\\Neu"), QStringLiteral("Zweiter\\")})
            QVERIFY(QDir(FFolder->Path()).mkdir(f));
        QVERIFY(QFile::link(outside.path(), FFolder->FilePath(QStringLiteral("Verweis"))));
        // A link that stays inside the data folder is left out as well; otherwise the client
        // "Muster" would show up a second time as "Intern".
        QVERIFY(QFile::link(FFolder->FilePath(QStringLiteral("Muster")), FFolder->FilePath(QStringLiteral("Intern"))));
        QStringList refused;
        QCOMPARE(DataFolder::EnumerateClients(FFolder->Path(), &refused), QStringList{QStringLiteral("Muster")});
        // The two links are missing here too: they are passed over silently, and the refused list
        // names just the folders with a backslash, even where it is the last character.
        QCOMPARE(refused, (QStringList{QStringLiteral("Alt\\Neu"), QStringLiteral("Zweiter\\")}));
        const QString message = DataFolder::RefusedClientsMessage(refused);
        // Names are separated by a bare "\r", with one before the first name and one after the
        // last.
        QVERIFY(message.contains(QStringLiteral("\rAlt\\Neu\rZweiter\\\r")));
    }

    // A huge value (a damaged or hostile file) is cut to what the longest field holds when it
    // is loaded for the windows; the keys after it are still read.
    void hugeValuesAreCapped()
    {
        const QString huge(1000000, QLatin1Char('x'));
        {
            // The inner block matters: nothing saves explicitly, so the file object has to be
            // destroyed before ReadClient opens the same path.
            TConfigFile file(FFolder->FilePath(QStringLiteral("Muster/client.ini")), TestStore::Mode(false));
            file.WriteString(QStringLiteral("CLIENT1"), QStringLiteral("client"), huge);
            file.WriteString(QStringLiteral("CLIENT1"), QStringLiteral("resp_data"), huge);
            file.WriteString(QStringLiteral("CLIENT1"), QStringLiteral("resp_agent"), QStringLiteral("Vertreter"));
        }
        const TClientData data = ClientFiles::ReadClient(
            TClientFolder::AtPath(FFolder->FilePath(QStringLiteral("Muster")), false));
        // Each value is cut on its own, from 1000000 to 4096 characters, and the short key written
        // after the two huge ones arrives whole.
        QCOMPARE(data.Client.size(), 4096);
        QCOMPARE(data.RespData.size(), 4096);
        QCOMPARE(data.RespAgent, QStringLiteral("Vertreter"));

        // The same limit again, this time on the way from the process index into a grid row.
        const QString index = FFolder->FilePath(QStringLiteral("Muster/PROCS/vaindex.ini"));
        {
            TConfigFile file(index, TestStore::Mode(false));
            file.WriteString(QStringLiteral("1"), QStringLiteral("state"), QStringLiteral("active"));
            file.WriteString(QStringLiteral("1"), QStringLiteral("process"), huge);
            file.WriteString(QStringLiteral("1"), QStringLiteral("purpose"), QStringLiteral("Zweck"));
        }
        const QStringList row = GridRow(TClientFolder::AtPath(FFolder->FilePath(QStringLiteral("Muster")), false),
                                        sideResp, 1);
        // The cell text carries a trailing blank that is added after the cut, so the cell is 4097
        // characters long, not 4096.
        QCOMPARE(row.at(1), QString(4096, QLatin1Char('x')) + QLatin1Char(' '));
        QCOMPARE(row.at(3), QStringLiteral("Zweck "));
    }

    void missingDataFolderHasNoClients()
    {
        QVERIFY(DataFolder::EnumerateClients(FFolder->FilePath(QStringLiteral("fehlt"))).isEmpty());
        // An empty path needs its own case because QDir treats it as the current directory, whose
        // subfolders would otherwise be listed as clients.
        QVERIFY(DataFolder::EnumerateClients(QString()).isEmpty());
    }

    void location()
    {
        // The fixture's folder is already the stored save directory at this point, and it exists,
        // so it is returned as it stands.
        QCOMPARE(DataFolder::Location(), FFolder->Path());
        // This folder is never created. A stored path that does not exist, as with a drive that is
        // not plugged in, leads to the default folder.
        const QString missing = FFolder->FilePath(QStringLiteral("wechseldatentraeger"));
        SettingsStore::Write(SettingsStore::Store::Vellox, DataFolder::SaveDirValue, missing);
        const QString fallback = DataFolder::Location();
        QVERIFY(fallback.endsWith(QLatin1String("/DSGVO Verarbeitungverzeichnis")));
        // Asking for the location must not create the missing folder; otherwise the next call
        // would find an empty folder there and take it for the real one.
        QVERIFY(!QFileInfo::exists(missing));
        // The stored path is kept for the next start.
        QCOMPARE(SettingsStore::Read(SettingsStore::Store::Vellox, DataFolder::SaveDirValue).toString(), missing);
    }

    void clientPaths()
    {
        const QString root = FFolder->Path();
        // An empty client name stands for the data folder itself, without a slash added.
        QCOMPARE(GetCurrSaveDir(root, QString()), root);
        QCOMPARE(GetCurrSaveDir(root, QStringLiteral("Muster")), root + QStringLiteral("/Muster"));
        // A root that already ends in "/" gives the same path as one without, so no double slash
        // appears.
        QCOMPARE(GetCurrSaveDir(root + QLatin1Char('/'), QStringLiteral("Muster")), root + QStringLiteral("/Muster"));
        QCOMPARE(GetToDoListFileName(root, QStringLiteral("Muster")), root + QStringLiteral("/Muster/todo.ini"));
        // A client name has to be a single folder name. Anything that could step out of the root
        // or down into a subfolder throws instead of being cleaned up, and both kinds of slash
        // count.
        for (const QString& bad : {QStringLiteral(".."), QStringLiteral("."), QStringLiteral("../x"),
                                   QStringLiteral("a/b"), QStringLiteral("a\\b")})
            QVERIFY_EXCEPTION_THROWN(GetCurrSaveDir(root, bad), EVelloxError);
    }

    void currentUserName()
    {
        TStoreContext store = erika();
        QCOMPARE(store.Author(), QStringLiteral("Erika"));
        // With no login name set, Author() falls back to some other non-empty name. Its value
        // depends on the machine, so it is compared with that of a default-constructed context
        // rather than with a literal.
        store.LoginName.clear();
        QVERIFY(!store.Author().isEmpty());
        QCOMPARE(store.Author(), TStoreContext().Author());
    }

    void newClientFiles()
    {
        const QString folder = FFolder->FilePath(QStringLiteral("Muster GmbH"));
        TClientData data;
        data.Client = QStringLiteral("Muster GmbH");
        data.RespGroup = true;
        // The line breaks are deliberate: an ini value has to fit on one line, so this address
        // exercises the escaping in both directions.
        data.RespData = QStringLiteral("Muster GmbH\r\nHauptstraße 1\r\n12345 Stadt");
        data.PcPrivacyOfficer = QStringLiteral("Dr. Daten");
        ClientFiles::CreateClientFile(folder, data, erika().Mode(true));
        ClientFiles::CreateCategoriesFile(folder, erika().Mode(true));

        const QStringList client = fileLines(folder + QStringLiteral("/client.ini"));
        // The complete file, line by line, so the order of keys and the blank lines between
        // sections count too. Unset texts are still written as empty keys, flags become 1 or 0,
        // and CR LF inside a value turns into "|chr:#13||chr:#10|".
        const QStringList expectedHead{
            TConfigFile::Marker,
            "",
            "[FILE]",
            "version=1",
            "revision=0",
            "date_created=04.05.2026 13:14:15",
            "date_added=04.05.2026 13:14:15",
            "date_edited=04.05.2026 13:14:15",
            "author_created=Erika",
            "author_added=Erika",
            "author_edited=Erika",
            "",
            "[CLIENT1]",
            "author=Erika",
            "date_created=04.05.2026 13:14:15",
            "date_added=04.05.2026 13:14:15",
            "client=Muster GmbH",
            "resp_group=1",
            QString::fromUtf8("resp_data=Muster GmbH|chr:#13||chr:#10|Hauptstraße 1|chr:#13||chr:#10|12345 Stadt"),
            "resp_deputy=",
            "resp_agent=",
            "resp_privacy_officer=",
            "pc_group=0",
            "pc_data=",
            "pc_deputy=",
            "pc_agent=",
            "pc_privacy_officer=Dr. Daten",
            ""};
        QCOMPARE(client, expectedHead);
        // Reading back has to undo the escaping: RespData must equal the original text with its
        // real line breaks.
        const TClientData read = ClientFiles::ReadClient(TClientFolder::AtPath(folder, true));
        QCOMPARE(read.RespData, data.RespData);
        QVERIFY(read.RespGroup);
        QCOMPARE(read.PcPrivacyOfficer, data.PcPrivacyOfficer);

        TConfigFile categories(folder + QStringLiteral("/categories.ini"), TestStore::Mode(true));
        categories.SetAutoSave(false);
        QCOMPARE(categories.ReadString("FILE", "version", ""), QStringLiteral("1"));
        // Unlike client.ini, the FILE section of a new categories.ini carries no date_added.
        QVERIFY(!categories.KeyExists("FILE", "date_added"));
        // A category list is one value in which every entry, including the last, is followed by
        // "|".
        QCOMPARE(categories.ReadString("CATEGORIES", "deadline_av", ""),
                 QString::fromUtf8("bei Aufforderung zur Löschung durch den Betroffenen|IP-Adressen nach der "
                                   "Verarbeitung|IP-Adressen nach der Verarbeitung, spätestens nach 14 Tagen|"
                                   "nach Beendigung des Auftrags|"));
        QCOMPARE(categories.ReadString("CATEGORIES", "special_personal_data_av", ""),
                 QString::fromUtf8("Biometrische Daten|Genetische Daten|Gesundheitsdaten|"
                                   "Gewerkschaftszugehörigkeit|Politische Meinung|Rassische und ethnische "
                                   "Herkunft|Religiöse Überzeugung|Sexualleben und sexuelle Orientierung|"
                                   "Strafsachen und strafrechtliche Verurteilungen|Weltanschauliche Überzeugung|"));
        QStringList keys;
        // The closing "|" is essential: Explode drops text after the last separator, so a list
        // without it would lose its final entry.
        for (const auto& [key, list] : ClientFiles::InitialCategories()) {
            keys << key;
            QVERIFY2(list.endsWith(QLatin1Char('|')), qPrintable(key));
        }
        QCOMPARE(keys.size(), 15);
        // These two keys are absent from a new file, so readers have to cope with a missing key
        // and not just an empty list.
        QVERIFY(!categories.KeyExists("CATEGORIES", "processing_law"));
        QVERIFY(!categories.KeyExists("CATEGORIES", "computing_av"));
        // As each entry ends in "|", counting the bars counts the entries: 39 here and 27 for the
        // recipients.
        QCOMPARE(categories.ReadString("CATEGORIES", "computing", "").count(QLatin1Char('|')), 39);
        QCOMPARE(categories.ReadString("CATEGORIES", "external_recipients", "").count(QLatin1Char('|')), 27);
    }

    void clientVersions_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expectedClient");
        // The version in FILE picks the section, not the position or the highest number: CLIENT4
        // is present as well, yet "drei" is expected.
        QTest::newRow("version 3 is read from CLIENT3")
            << QStringList{"[FILE]",    "version=3",   "", "[CLIENT1]", "client=eins", "",
                           "[CLIENT3]", "client=drei", "", "[CLIENT4]", "client=vier", ""}
            << "drei";
        // Without a version number the reader takes 1, even though a CLIENT2 section follows.
        QTest::newRow("without FILE from CLIENT1")
            << QStringList{"[CLIENT1]", "client=eins", "", "[CLIENT2]", "client=zwei", ""} << "eins";
        // Version 2 points to a section that does not exist; the result is empty data, not an
        // error and not an older section.
        QTest::newRow("missing section gives empty data") << QStringList{"[FILE]", "version=2", ""} << "";
    }
    void clientVersions()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expectedClient);
        // The empty string at the end of each row's list makes join() finish the text with a line
        // break.
        FFolder->WriteFile(QStringLiteral("M/client.ini"), lines.join(QStringLiteral("\r\n")).toUtf8());
        QCOMPARE(ClientFiles::ReadClient(TClientFolder::AtPath(FFolder->FilePath(QStringLiteral("M")), false)).Client,
                 expectedClient);
    }

    void editedClientKeepsHistory()
    {
        const QString folder = FFolder->FilePath(QStringLiteral("M"));
        TClientData data;
        data.Client = QStringLiteral("alt");
        ClientFiles::CreateClientFile(folder, data, erika().Mode(false));
        // A later time for the second write lets the test tell a stamp that was kept from one that
        // was renewed.
        Clock::SetFixed(QDateTime(QDate(2026, 6, 1), QTime(8, 0)));
        data.Client = QStringLiteral("neu");
        // The return value is the number of the version just written. The edit goes into a new
        // section, CLIENT2, and leaves CLIENT1 as it was.
        QCOMPARE(ClientFiles::WriteClientVersion(folder, data, erika().Mode(false)), 2);
        // Back to the common time, since initTestCase() will not run again for the tests that
        // follow.
        Clock::SetFixed(QDateTime(QDate(2026, 5, 4), QTime(13, 14, 15)));

        TConfigFile file(folder + QStringLiteral("/client.ini"), TestStore::Mode(false));
        file.SetAutoSave(false);
        // The revision started at 0 with the new file and goes to 1 with the first edit;
        // date_created stays while date_edited moves.
        QCOMPARE(file.ReadString("FILE", "revision", ""), QStringLiteral("1"));
        QCOMPARE(file.ReadString("FILE", "date_created", ""), QStringLiteral("04.05.2026 13:14:15"));
        QCOMPARE(file.ReadString("FILE", "date_edited", ""), QStringLiteral("01.06.2026 08:00:00"));
        QCOMPARE(file.ReadString("CLIENT1", "client", ""), QStringLiteral("alt"));
        QCOMPARE(ClientFiles::ReadClient(TClientFolder::AtPath(folder, false)).Client, QStringLiteral("neu"));
    }

    void categoriesBackup()
    {
        const QString folder = FFolder->FilePath(QStringLiteral("M"));
        // An old file without stamps: version counts from 0, creation stamps are added.
        FFolder->WriteFile(QStringLiteral("M/categories.ini"), "[CATEGORIES]\r\nsoftware=A|B|\r\ndeadline=X|\r\n");
        // Passes one key that exists, one that is new, and leaves out "deadline", so the three
        // ways a key can be treated all occur in a single call.
        ClientFiles::ReplaceCategories(TClientFolder::AtPath(folder, false, erika()),
                                       {{QStringLiteral("software"), QStringLiteral("A|B|C|")},
                                        {QStringLiteral("processing_law"), QStringLiteral("Art. 6|")}});
        TConfigFile file(folder + QStringLiteral("/categories.ini"), TestStore::Mode(false));
        file.SetAutoSave(false);
        QCOMPARE(file.ReadString("FILE", "version", ""), QStringLiteral("1"));
        QCOMPARE(file.ReadString("FILE", "revision", ""), QStringLiteral("0"));
        QCOMPARE(file.ReadString("FILE", "author_created", ""), QStringLiteral("Erika"));
        // The backup section receives the previous value of each replaced key: "A|B|" for
        // software.
        QCOMPARE(file.ReadString("CATEGORIES-BACKUP", "software", "?"), QStringLiteral("A|B|"));
        // The default "?" separates two outcomes: a missing key would give "?", whereas the
        // expected empty text proves that the new key was backed up with an empty value.
        QCOMPARE(file.ReadString("CATEGORIES-BACKUP", "processing_law", "?"), QString());
        // A key that was not passed in is neither backed up nor removed; its old value "X|" is
        // still in CATEGORIES.
        QVERIFY(!file.KeyExists("CATEGORIES-BACKUP", "deadline"));
        QCOMPARE(file.ReadString("CATEGORIES", "software", ""), QStringLiteral("A|B|C|"));
        QCOMPARE(file.ReadString("CATEGORIES", "deadline", ""), QStringLiteral("X|"));
    }

    void explode_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        // clang-format off
        QTest::newRow("pieces followed by the separator") << "|" << "a|b|c|" << QStringList{"a", "b", "c"};
        // The separator ends a piece rather than standing between two. In "a|b" just "a" is
        // finished, so "b" is lost.
        QTest::newRow("text after the last separator dropped") << "|" << "a|b" << QStringList{"a"};
        // "|a||" holds three separators and therefore three pieces: an empty one, "a", and another
        // empty one.
        QTest::newRow("empty pieces kept") << "|" << "|a||" << QStringList{"", "a", ""};
        QTest::newRow("multi-character separator") << ", " << "x, y, " << QStringList{"x", "y"};
        QTest::newRow("empty text") << "|" << "" << QStringList{};
        // An empty separator can end no piece, so the result is empty rather than the whole text.
        QTest::newRow("empty separator") << "" << "a|b|" << QStringList{};
        // clang-format on
    }
    void explode()
    {
        QFETCH(QString, separator);
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        // The entry already in the list shows that this overload appends: "vorher" has to stay in
        // front of the new pieces.
        QStringList list{QStringLiteral("vorher")};
        Explode(separator, text, list);
        QCOMPARE(list, QStringList{QStringLiteral("vorher")} + pieces);
        QCOMPARE(QStringList(Explode(separator, text).toList()), pieces);
    }

    // The two overloads differ in one point: the one returning a vector cuts each piece to 255
    // characters, the one filling a string list keeps its full length. The 45 characters cut from
    // the 300 do not turn into a piece of their own.
    void explodeArrayCutsLongPieces()
    {
        const QString longPiece(300, QLatin1Char('x'));
        const QVector<QString> pieces = Explode(QStringLiteral("|"), longPiece + QStringLiteral("|kurz|"));
        QCOMPARE(pieces.size(), 2);
        QCOMPARE(pieces.at(0).size(), 255);
        QStringList list;
        Explode(QStringLiteral("|"), longPiece + QStringLiteral("|"), list);
        QCOMPARE(list.first().size(), 300);
    }

    void textHelpers()
    {
        const QString allowed = QString::fromUtf8(
            "abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ0123456789 -()&.,");
        // TrimEx keeps the listed characters and removes the others wherever they stand, not just
        // at the ends: "/", ";" and "#" go, the blanks stay. An empty list therefore removes
        // everything.
        QCOMPARE(TrimEx(QString::fromUtf8("Lohn/Gehalt; Büro (Ö) #1"), allowed),
                 QString::fromUtf8("LohnGehalt Büro (Ö) 1"));
        QCOMPARE(TrimEx(QStringLiteral("abc"), QString()), QString());
        // The reverse of TrimEx: the second text names the characters to remove.
        QCOMPARE(TrimExBlacklist(QStringLiteral("50% Anteil; a|b"), QStringLiteral("%|;")),
                 QStringLiteral("50 Anteil ab"));
        QCOMPARE(TranslateProcessState(QStringLiteral("active")), QStringLiteral("Aktiv"));
        QCOMPARE(TranslateProcessState(QStringLiteral("idle")), QStringLiteral("Pausiert"));
        QCOMPARE(TranslateProcessState(QStringLiteral("del")), QString::fromUtf8("Gelöscht"));
        // The state names are matched with exact case, and an unknown state comes back unchanged.
        QCOMPARE(TranslateProcessState(QStringLiteral("Active")), QStringLiteral("Active"));
        // Just the letters A-Z are lowered, so "Ä" keeps its form while "B", "C" and "Z" change.
        QCOMPARE(LowerAZ(QString::fromUtf8("ÄBC-xyZ")), QString::fromUtf8("Äbc-xyz"));
    }

    // The two orders of text: by the letters A-Z only (ordinal after folding a-z to A-Z), and by
    // the rules of the language (German collation, case ignored, hyphens counted last).
    void textOrders_data()
    {
        // The two int columns hold the sign of comparing a with b: -1 when a comes first, 0 when
        // equal, 1 when b comes first.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("byAZ");
        QTest::addColumn<int>("byLanguage");
        // clang-format off
        QTest::newRow("letter case") << "office" << "OFFICE" << 0 << 0;
        QTest::newRow("letters") << "abc" << "ABD" << -1 << -1;
        QTest::newRow("prefix") << "Off" << "office" << -1 << -1;
        QTest::newRow("empty") << "" << "a" << -1 << -1;
        // By A-Z, "Ä" has a higher code than "O" and comes later; by language it ranks with "A"
        // and comes earlier.
        QTest::newRow("umlaut as its letter") << "Ärztliche Übermittlung" << "Ohne Status" << 1 << -1;
        // Folding covers a-z only, so "ä" and "Ä" differ by code, although the language order sees
        // one letter.
        QTest::newRow("umlaut case") << "ä" << "Ä" << 1 << 0;
        // By language "Straße" reads as "Strasse", a prefix of "Strassen", and comes first. By
        // code "ß" is above "S", which reverses the order.
        QTest::newRow("sharp s as ss") << "Straße" << "Strassen" << 1 << -1;
        QTest::newRow("digits before letters") << "2. Akte" << "Akte" << -1 << -1;
        // clang-format on
        for (const char* sign : {"[", "\\", "]", "^", "_", "`"}) {
            // These six signs lie between "Z" and "a" in ASCII. Because letters are folded up to
            // capitals, "alpha" is compared as "ALPHA", so the sign comes after it just as it does
            // after "Zeta". Folding down to small letters would turn the second result around.
            QTest::addRow("%s after Z by A-Z", sign)
                << QString::fromLatin1(sign) + QStringLiteral("x") << "Zeta" << 1 << -1;
            QTest::addRow("%s before a by A-Z too", sign)
                << QString::fromLatin1(sign) + QStringLiteral("x") << "alpha" << 1 << -1;
        }
        // clang-format off
        QTest::newRow("hyphen not counted") << "Datenschutzerklärung" << "Datenschutz-Folgenabschätzung" << 1 << -1;
        // By language the hyphen is first ignored, leaving two equal words, and then breaks the
        // tie in favour of "E-Mail". By A-Z it counts at once, and "-" is below "M".
        QTest::newRow("hyphen decides last") << "E-Mail" << "EMail" << -1 << -1;
        // With the hyphen ignored, the blank in "Feuer- und" meets the "l" of "Feuerlöscher" and
        // sorts before it, so blanks are not skipped the way hyphens are.
        QTest::newRow("blank counts") << "Feuer- und Rauchmeldeanlagen" << "Feuerlöscher Serverraum" << -1 << -1;
        // clang-format on
    }
    void textOrders()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, byAZ);
        QFETCH(int, byLanguage);
        // Comparison functions promise a sign and not a particular number, so results are reduced
        // to -1, 0 or 1 first.
        const auto sign = [](int result) { return (result > 0) - (result < 0); };
        QCOMPARE(sign(CompareTextAZ(a, b)), byAZ);
        // Swapping the arguments must flip the sign; a sort relies on that.
        QCOMPARE(sign(CompareTextAZ(b, a)), -byAZ);
        QCOMPARE(sign(CompareTextLocale(a, b)), byLanguage);
        QCOMPARE(sign(CompareTextLocale(b, a)), -byLanguage);
    }

    void changeDataFolder()
    {
        const QString oldPath = FFolder->FilePath(QStringLiteral("alt"));
        const QString newPath = FFolder->FilePath(QStringLiteral("neu"));
        FFolder->WriteFile(QStringLiteral("alt/system_0x01.ini"), "konten");
        FFolder->WriteFile(QStringLiteral("alt/Muster/client.ini"), "neu-inhalt");
        FFolder->WriteFile(QStringLiteral("alt/Muster/PROCS/IMG/va-risk1.jpg"), "bild");
        FFolder->WriteFile(QStringLiteral("alt/Backup/a.zrk"), "zip");
        // Longer than the text that will replace it, so an overwrite that failed to shorten the
        // file would leave a visible tail.
        FFolder->WriteFile(QStringLiteral("neu/Muster/client.ini"), "alter-inhalt-der-lang-ist");
        FFolder->WriteFile(QStringLiteral("neu/Eigener/client.ini"), "eigen");

        // Counts how often the callback asks whether to copy. In the lambdas the comma operator
        // raises the count and then returns the answer.
        int asked = 0;
        QCOMPARE(DataFolder::ChangeDataFolder(oldPath, FFolder->FilePath(QStringLiteral("fehlt")),
                                              [&] { return ++asked, true; }),
                 DataFolder::TChangeResult::Missing);
        // "Unchanged" is judged against the path passed in as the old one; the stored setting is
        // still the fixture's folder here.
        QCOMPARE(DataFolder::ChangeDataFolder(oldPath, oldPath, [&] { return ++asked, true; }),
                 DataFolder::TChangeResult::Unchanged);
        // Neither a missing nor an unchanged target may trigger the question, and the stored
        // setting stays untouched.
        QCOMPARE(asked, 0);
        QCOMPARE(SettingsStore::Read(SettingsStore::Store::Vellox, DataFolder::SaveDirValue).toString(),
                 FFolder->Path());

        // No: stored, nothing copied, the new folder's own clients show.
        QCOMPARE(DataFolder::ChangeDataFolder(oldPath, newPath, [&] { return ++asked, false; }),
                 DataFolder::TChangeResult::Changed);
        QCOMPARE(asked, 1);
        QCOMPARE(SettingsStore::Read(SettingsStore::Store::Vellox, DataFolder::SaveDirValue).toString(), newPath);
        QCOMPARE(DataFolder::EnumerateClients(newPath), (QStringList{"Eigener", "Muster"}));
        QVERIFY(!QFileInfo::exists(newPath + QStringLiteral("/system_0x01.ini")));

        // Yes: top-level files and every subfolder copied, same names overwritten, old kept.
        int skipped = -1;
        QCOMPARE(DataFolder::ChangeDataFolder(
                     oldPath, newPath + QLatin1Char('/'), [] { return true; }, &skipped),
                 DataFolder::TChangeResult::Changed);
        QCOMPARE(skipped, 0);
        QCOMPARE(FFolder->ReadFile(QStringLiteral("neu/system_0x01.ini")), QByteArray("konten"));
        QCOMPARE(FFolder->ReadFile(QStringLiteral("neu/Muster/client.ini")), QByteArray("neu-inhalt"));
        QCOMPARE(FFolder->ReadFile(QStringLiteral("neu/Muster/PROCS/IMG/va-risk1.jpg")), QByteArray("bild"));
        // Backup folders are hidden from the client list but are still part of the data, so they
        // are copied along.
        QCOMPARE(FFolder->ReadFile(QStringLiteral("neu/Backup/a.zrk")), QByteArray("zip"));
        QCOMPARE(FFolder->ReadFile(QStringLiteral("neu/Eigener/client.ini")), QByteArray("eigen"));
        // The old folder keeps its files: this is a copy, not a move.
        QCOMPARE(FFolder->ReadFile(QStringLiteral("alt/Muster/client.ini")), QByteArray("neu-inhalt"));
        // No helper file with this suffix may remain next to the finished copy.
        QVERIFY(!QFileInfo::exists(newPath + QStringLiteral("/Muster/client.ini.vellox-copy")));
    }

    void copyIntoOwnSubfolderEnds()
    {
        FFolder->WriteFile(QStringLiteral("alt/M/client.ini"), "x");
        // The target lies inside the source. A copy that descended into it would find its own
        // output and go on to alt/neu/neu and deeper.
        QDir().mkpath(FFolder->FilePath(QStringLiteral("alt/neu")));
        // The target folder is left out without being counted as skipped, hence 0.
        QCOMPARE(DataFolder::CopyFolderContent(FFolder->FilePath(QStringLiteral("alt")),
                                               FFolder->FilePath(QStringLiteral("alt/neu")), TWriteGuard()),
                 0);
        QCOMPARE(FFolder->ReadFile(QStringLiteral("alt/neu/M/client.ini")), QByteArray("x"));
        QVERIFY(!QFileInfo::exists(FFolder->FilePath(QStringLiteral("alt/neu/neu"))));
    }

    void copySkipsWhatCannotBeCopied()
    {
        FFolder->WriteFile(QStringLiteral("alt/a.ini"), "a");
        FFolder->WriteFile(QStringLiteral("alt/b.ini"), "b");
        // A folder where a file must go: that one file is skipped, the rest copied.
        QDir().mkpath(FFolder->FilePath(QStringLiteral("neu/a.ini")));
        // The return value is the number of items that could not be copied: 1 for a.ini, whose
        // place is taken by a folder.
        QCOMPARE(DataFolder::CopyFolderContent(FFolder->FilePath(QStringLiteral("alt")),
                                               FFolder->FilePath(QStringLiteral("neu")), TWriteGuard()),
                 1);
        QCOMPARE(FFolder->ReadFile(QStringLiteral("neu/b.ini")), QByteArray("b"));
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDataFolder)
#include "test_datafolder.moc"
