/*
 * Tests how subcontractor records are added, checked, cleaned, edited and listed in a client's INI
 * file, and how a changed name is carried into the lists of that client's activity index. Qt Test
 * runs each slot, and each row of a data table, on a newly made data folder, so one test's writes
 * don't reach the next. The tests that write make one call on that folder or several in a row,
 * then open the file again through small read helpers or compare its raw bytes, so they judge what
 * is on disk and not only the return value.
 */
#include "activities/ActivityIndex.h"
#include "commondata/CommonDataLists.h"
#include "commondata/SubcontractorFiles.h"
#include "storage/DataFolder.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/TestStore.h"

#include <QFileInfo>
#include <QtTest>

#include <memory>

using namespace SubcontractorFiles;

// Lets TCheck values pass through the QVariant-based table of checks_data() and QFETCH. The macro
// has to stand at global scope, hence the full name in spite of the using directive above.
Q_DECLARE_METATYPE(SubcontractorFiles::TCheck)

namespace {

// Handed to Add and Edit as the current time, so a run doesn't depend on the clock.
const QDateTime Now(QDate(2026, 3, 2), QTime(9, 15, 0));
const QString Client = QStringLiteral("Muster GmbH");
// Relative to the fixture folder: ReadFile and WriteFile take it as it is, while TConfigFile and
// QFile need it expanded by FilePath().
const QString IndexPath = QStringLiteral("Muster GmbH/PROCS/avindex.ini");

// Fills the five fields whose absence Check reports, plus the services. Contact, phone, fax, mail
// and Id keep their defaults, so a test that needs one of them must set it or read a stored
// record.
TSubcontractor subcontractor(const QString& name, const QString& service)
{
    TSubcontractor s;
    s.Name = name;
    s.Street = QStringLiteral("Hauptstr. 1");
    s.Zip = QStringLiteral("10115");
    s.Town = QStringLiteral("Berlin");
    s.Country = QStringLiteral("Deutschland");
    s.Service = service;
    return s;
}

// Returns the section names in file order; the edit test relies on this when it takes last().
// Autosave goes off before anything is read, so that looking at the file doesn't become a write of
// its own.
QStringList sections(const QString& path)
{
    TConfigFile file(path, TestStore::Mode(false));
    file.SetAutoSave(false);
    QStringList list;
    file.GetSections(&list);
    return list;
}

QString value(const QString& path, const QString& section, const QString& key)
{
    TConfigFile file(path, TestStore::Mode(false));
    file.SetAutoSave(false);
    return file.ReadString(section, key, QStringLiteral("<none>"));
}

} // namespace

class TestSubcontractors : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataFolderFixture> FFolder;

    QString client() const { return FFolder->FilePath(Client); }
    QString file() const { return TClientFolder::AtPath(client(), false).SubcontractorsFile(); }

private slots:
    // Qt Test calls this before each test function and again before each data row, but after the
    // matching _data() function. The _data() functions therefore have no folder yet and must not
    // use FFolder, client() or file().
    void init() { FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("commondata")); }
    void cleanup() { FFolder.reset(); }

    // A record is identified by its name and services together: the same name with other services
    // gets its own section and the next id, while a pair that differs only in case counts as
    // already there.
    void firstAndSameNameWithOtherServices()
    {
        const QString empty = FFolder->FilePath(QStringLiteral("Neu"));
        TSubcontractor a = subcontractor(QStringLiteral("Druckerei Klein"), QStringLiteral("Druck der Rechnungen"));
        // Add writes the number it gave back into the record, so the Id can be compared straight
        // after the call.
        QCOMPARE(Add(TClientFolder::AtPath(empty, false), a, Now), TSaveResult::Saved);
        QCOMPARE(a.Id, 1);
        const QString path = TClientFolder::AtPath(empty, false).SubcontractorsFile();
        // "ids" holds the highest number given so far, 1 after the first record. The next Add
        // continues from it and gives 2.
        QCOMPARE(value(path, QStringLiteral("FILE"), QStringLiteral("ids")), QStringLiteral("1"));
        QCOMPARE(value(path, QStringLiteral("FILE"), QStringLiteral("version")), QStringLiteral("1"));
        QCOMPARE(value(path, QStringLiteral("FILE"), QStringLiteral("revision")), QStringLiteral("0"));

        TSubcontractor b = subcontractor(QStringLiteral("Druckerei Klein"), QStringLiteral("Versand der Rechnungen"));
        QCOMPARE(Add(TClientFolder::AtPath(empty, false), b, Now), TSaveResult::Saved);
        QCOMPARE(b.Id, 2);
        QCOMPARE(sections(path),
                 QStringList({QStringLiteral("FILE"), QStringLiteral("Druckerei Klein-Druck der Rechnungen"),
                              QStringLiteral("Druckerei Klein-Versand der Rechnungen")}));
        // Keys in their order, "id" first.
        TConfigFile ini(path, TestStore::Mode(false));
        ini.SetAutoSave(false);
        // Items() gives the raw lines, which shows the key order that reading by key can't. The
        // loop takes the text before the first "=" of each line and stops at the blank line
        // closing the section. If the header were missing, indexOf would return -1 and the loop
        // would start at the top of the file, so the comparison would fail there.
        const QStringList& items = ini.Items();
        const int header = items.indexOf(QStringLiteral("[Druckerei Klein-Versand der Rechnungen]"));
        QStringList keys;
        for (int i = header + 1; i < items.size() && !items[i].isEmpty(); ++i)
            keys << items[i].section(QLatin1Char('='), 0, 0);
        QCOMPARE(keys, QStringList({"id", "subcontractor", "contact", "street", "zip", "town", "country", "phone",
                                    "fax", "mail", "service"}));

        // Matches the first record in both name and services once case is ignored, so Add refuses
        // it instead of writing a third section.
        TSubcontractor again = subcontractor(QStringLiteral("DRUCKEREI KLEIN"), QStringLiteral("druck der rechnungen"));
        QCOMPARE(Add(TClientFolder::AtPath(empty, false), again, Now), TSaveResult::Exists);
    }

    void checks_data()
    {
        QTest::addColumn<int>("emptyField");
        QTest::addColumn<QString>("service");
        QTest::addColumn<TCheck>("check");
        // Fields emptied: 0 none, 1 name, 2 street, 3 postcode, 4 town, 5 country.
        QTest::newRow("name first") << 1 << QString() << TCheck::NoName;
        // This row and its neighbours leave the services empty as well, so they also fix the
        // order: a missing address field is reported before services that are too short.
        QTest::newRow("street") << 2 << QString() << TCheck::NoStreet;
        QTest::newRow("postcode") << 3 << QString() << TCheck::NoZip;
        QTest::newRow("town") << 4 << QString() << TCheck::NoTown;
        QTest::newRow("country") << 5 << QString() << TCheck::NoCountry;
        QTest::newRow("services 9 characters") << 0 << QStringLiteral("123456789") << TCheck::ShortService;
        QTest::newRow("services 10 characters") << 0 << QStringLiteral("1234567890") << TCheck::Ok;
        // Eleven characters as typed, but nine once the blanks at both ends are gone, one short of
        // the ten required. The length must be measured on the cleaned text.
        QTest::newRow("services 9 plus blanks") << 0 << QStringLiteral(" Webdesign ") << TCheck::ShortService;
    }
    void checks()
    {
        QFETCH(int, emptyField);
        QFETCH(QString, service);
        QFETCH(TCheck, check);
        TSubcontractor s = subcontractor(QStringLiteral("Web AG"), service);
        // emptyField is the index into this array, so its order must match the numbers used in
        // checks_data(). Slot 0 is null and stands for "empty nothing"; the guard below keeps it
        // from being dereferenced.
        QString* fields[] = {nullptr, &s.Name, &s.Street, &s.Zip, &s.Town, &s.Country};
        if (emptyField > 0)
            fields[emptyField]->clear();
        // Check gets the cleaned record, as the row with blanks around the services depends on it.
        QCOMPARE(Check(Cleaned(s)), check);
    }

    // Name and services lose characters that have a meaning in an INI file, such as brackets,
    // semicolons and line breaks, because both end up in the section header. The postcode keeps
    // letters, umlauts included, and digits; the phone number keeps digits only.
    void cleaned()
    {
        TSubcontractor s = subcontractor(QStringLiteral("Web [AG]"), QStringLiteral("Webseiten\r\nund Hosting;"));
        s.Zip = QStringLiteral(" D-12ä3ß ");
        s.Phone = QStringLiteral("Tel.: 030/123");
        const TSubcontractor c = Cleaned(s);
        QCOMPARE(c.Name, QStringLiteral("Web AG"));
        // The line break is dropped without a blank in its place, so the two words run together.
        QCOMPARE(c.Service, QStringLiteral("Webseitenund Hosting"));
        QCOMPARE(c.Zip, QStringLiteral("D12ä3ß"));
        QCOMPARE(c.Phone, QStringLiteral("030123"));
        QCOMPARE(SectionName(c), QStringLiteral("Web AG-Webseitenund Hosting"));
    }

    // The address line of the record's listings: each separator only between two parts there.
    void address_data()
    {
        QTest::addColumn<QStringList>("parts"); // street, postcode, town, country
        QTest::addColumn<QString>("line");
        QTest::newRow("all") << QStringList{"Weg 1", "12345", "Berlin", "DE"} << "Weg 1, 12345 Berlin, DE";
        QTest::newRow("no postcode") << QStringList{"Weg 1", "", "Berlin", "DE"} << "Weg 1, Berlin, DE";
        // The separator after a postcode is a blank whatever follows, so without a town the
        // country comes after "12345 " and not after a comma.
        QTest::newRow("no town") << QStringList{"Weg 1", "12345", "", "DE"} << "Weg 1, 12345 DE";
        QTest::newRow("no street") << QStringList{"", "12345", "Berlin", ""} << "12345 Berlin";
        QTest::newRow("country alone") << QStringList{"", "", "", "DE"} << "DE";
        QTest::newRow("nothing") << QStringList{"", "", "", ""} << "";
    }
    void address()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, line);
        TSubcontractor s;
        s.Street = parts[0];
        s.Zip = parts[1];
        s.Town = parts[2];
        s.Country = parts[3];
        QCOMPARE(Address(s), line);
    }

    // The section name is built from name and services, so changing the services means a new
    // section. Edit finds the record by its old section name, removes that section and puts the
    // new one at the end, with the Id unchanged.
    void editServicesMovesTheSectionAndKeepsTheId()
    {
        const QString old = QStringLiteral("Hosting AG-Rechenzentrum und Serverbetrieb");
        TSubcontractor s;
        // The record is read first so that fields the test doesn't touch are passed on to Edit;
        // the contact compared below would otherwise be lost.
        QVERIFY(Read(TClientFolder::AtPath(client(), false), old, s));
        s.Service = QStringLiteral("Rechenzentrum, Serverbetrieb und Wartung");
        const TEditResult result = Edit(TClientFolder::AtPath(client(), false), old, s, Now);
        QCOMPARE(result.Result, TSaveResult::Saved);
        QCOMPARE(result.OldName, QStringLiteral("Hosting AG"));
        QCOMPARE(s.Id, 1);
        QCOMPARE(sections(file()).last(), QStringLiteral("Hosting AG-Rechenzentrum, Serverbetrieb und Wartung"));
        QVERIFY(!sections(file()).contains(old));
        QCOMPARE(value(file(), QStringLiteral("FILE"), QStringLiteral("version")), QStringLiteral("3"));
        // The edited record still has Id 1 while the counter is 2: an edit takes no new number.
        // Position in the file therefore says nothing about the id.
        QCOMPARE(value(file(), QStringLiteral("FILE"), QStringLiteral("ids")), QStringLiteral("2"));
        QCOMPARE(value(file(), sections(file()).last(), QStringLiteral("contact")), QStringLiteral("Max Host"));
        const QVector<CommonDataLists::TRow> rows = CommonDataLists::Subcontractors(
            TClientFolder::AtPath(client(), false));
        // The list follows the file order, so the moved record is its last row, and SectionOfRow
        // must lead from that row back to the section it came from.
        QCOMPARE(rows.last(), ListRow(s));
        QCOMPARE(SectionOfRow(rows.last()), sections(file()).last());
    }

    void editOntoAnotherIsRefused()
    {
        const QByteArray before = FFolder->ReadFile(Client + QStringLiteral("/subcontractors.ini"));
        // Differs only in case from another record of the fixture, so the edit would produce a
        // second section for the same pair.
        TSubcontractor s = subcontractor(QStringLiteral("hosting ag berlin"),
                                         QStringLiteral("DATENSICHERUNG IM RECHENZENTRUM"));
        QCOMPARE(Edit(TClientFolder::AtPath(client(), false),
                      QStringLiteral("Hosting AG-Rechenzentrum und Serverbetrieb"), s, Now)
                     .Result,
                 TSaveResult::Exists);
        // Comparing bytes also catches a save that changes nothing but the file's own header
        // values.
        QCOMPARE(FFolder->ReadFile(Client + QStringLiteral("/subcontractors.ini")), before);
    }

    // Entries are compared whole and with case, unlike the check for existing records, which
    // ignores case. A plain text replacement would turn "Hosting AG Berlin" into "Web GmbH
    // Berlin".
    void replaceListEntries_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("changed");
        // Renaming "Hosting AG" to "Web GmbH".
        QTest::newRow("only entry") << QStringLiteral("Hosting AG") << QStringLiteral("Web GmbH") << true;
        QTest::newRow("longer name kept")
            << QStringLiteral("Hosting AG Berlin, Hosting AG") << QStringLiteral("Hosting AG Berlin, Web GmbH") << true;
        QTest::newRow("every equal entry") << QStringLiteral("Hosting AG, Druckerei, Hosting AG")
                                           << QStringLiteral("Web GmbH, Druckerei, Web GmbH") << true;
        QTest::newRow("case counts") << QStringLiteral("hosting ag, HOSTING AG")
                                     << QStringLiteral("hosting ag, HOSTING AG") << false;
        QTest::newRow("inside a name") << QStringLiteral("Die Hosting AG") << QStringLiteral("Die Hosting AG") << false;
        QTest::newRow("empty") << QString() << QString() << false;
    }
    void replaceListEntries()
    {
        QFETCH(QString, list);
        QFETCH(QString, expected);
        QFETCH(bool, changed);
        // Starts as the opposite of the expected flag, so the test fails if the function leaves it
        // alone. For the empty list it starts true and must come back false.
        bool any = !changed;
        QCOMPARE(ActivityIndex::ReplaceListEntries(list, QStringLiteral("Hosting AG"), QStringLiteral("Web GmbH"),
                                                   &any),
                 expected);
        QCOMPARE(any, changed);
    }

    // In entry 1 just the exact name is replaced and the longer "Hosting AG Berlin" stays; entry 2
    // holds only the longer name and keeps its text.
    void renameInIndexTouchesWholeEntriesOnly()
    {
        QVERIFY(ActivityIndex::RenameSubcontractor(TClientFolder::AtPath(client(), false), QStringLiteral("Hosting AG"),
                                                   QStringLiteral("Web GmbH")));
        const QString path = FFolder->FilePath(IndexPath);
        QCOMPARE(value(path, QStringLiteral("1"), QStringLiteral("reci")),
                 QStringLiteral("Web GmbH, Hosting AG Berlin, Druckerei"));
        QCOMPARE(value(path, QStringLiteral("2"), QStringLiteral("reci")), QStringLiteral("Hosting AG Berlin"));
        // Deleted entries show their names as well.
        QCOMPARE(value(path, QStringLiteral("3"), QStringLiteral("reci")), QStringLiteral("Web GmbH"));
        QCOMPARE(value(path, QStringLiteral("FILE"), QStringLiteral("version")), QStringLiteral("4"));
        // Only the "reci" lists are rewritten; other keys of a changed entry keep their values.
        QCOMPARE(value(path, QStringLiteral("1"), QStringLiteral("process")), QStringLiteral("Webhosting"));
    }

    void renameNotFoundSavesNothing_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::newRow("nowhere") << QStringLiteral("Druckerei Groß");
        QTest::newRow("only inside longer names") << QStringLiteral("Hosting");
        QTest::newRow("other case") << QStringLiteral("hosting ag");
    }
    void renameNotFoundSavesNothing()
    {
        QFETCH(QString, oldName);
        // The fixture index has no marker line: any save would add one.
        const QByteArray before = FFolder->ReadFile(IndexPath);
        // False means no entry matched, and then the file must stay byte for byte as it was.
        QVERIFY(!ActivityIndex::RenameSubcontractor(TClientFolder::AtPath(client(), false), oldName,
                                                    QStringLiteral("Neu GmbH")));
        QCOMPARE(FFolder->ReadFile(IndexPath), before);
    }

    // The walk over the entries ends at "ids". With ids=2, section 3 keeps "Alt" although it
    // matches, and section 1, which has no "reci", must not be given an empty one.
    void renameLeavesEntriesBeyondIdsAndWithoutReci()
    {
        FFolder->WriteFile(IndexPath, "[FILE]\r\nids=2\r\n\r\n[1]\r\nstate=active\r\n\r\n[2]\r\nreci=Alt\r\n\r\n"
                                      "[3]\r\nreci=Alt\r\n\r\n");
        QVERIFY(ActivityIndex::RenameSubcontractor(TClientFolder::AtPath(client(), false), QStringLiteral("Alt"),
                                                   QStringLiteral("Neu")));
        const QString path = FFolder->FilePath(IndexPath);
        QCOMPARE(value(path, QStringLiteral("1"), QStringLiteral("reci")), QStringLiteral("<none>"));
        QCOMPARE(value(path, QStringLiteral("2"), QStringLiteral("reci")), QStringLiteral("Neu"));
        QCOMPARE(value(path, QStringLiteral("3"), QStringLiteral("reci")), QStringLiteral("Alt"));
    }

    // A client without an index is a normal case: the call returns false and must not leave a new
    // file behind.
    void renameWithoutIndex()
    {
        QFile::remove(FFolder->FilePath(IndexPath));
        QVERIFY(!ActivityIndex::RenameSubcontractor(TClientFolder::AtPath(client(), false),
                                                    QStringLiteral("Hosting AG"), QStringLiteral("Web GmbH")));
        QVERIFY(!QFileInfo::exists(FFolder->FilePath(IndexPath)));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSubcontractors)
#include "test_subcontractors.moc"
