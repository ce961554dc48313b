/*
 * Runs the DepartmentFiles functions against real files in a folder that a fixture provides, and
 * checks both the returned result and what ends up in departments.ini. A typical test fills a
 * TDepartment by hand or through Read, passes it to Add or Edit with an explicit time, then opens
 * the file again and compares sections, keys and header counters. The tests share only the folder
 * and the fixed clock, which are set up before a test and dropped after it, so they do not depend
 * on their order. Expected ids and counters follow from the three departments the fixture's client
 * starts with.
 */
#include "commondata/CommonDataLists.h"
#include "commondata/DepartmentFiles.h"
#include "platform/Clock.h"
#include "storage/DataFolder.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/TestStore.h"

#include <QtTest>

#include <memory>

using namespace DepartmentFiles;

// QTest::addColumn and QFETCH carry values in a QVariant, so the enum has to be a known metatype
// for the table of checks(). The macro must stand at global scope, with the name fully qualified.
Q_DECLARE_METATYPE(DepartmentFiles::TCheck)

namespace {

// Two different times, so that a test can tell a date kept from creation from one written by a
// later save.
const QDateTime First(QDate(2026, 3, 2), QTime(9, 15, 0));
const QDateTime Later(QDate(2026, 3, 5), QTime(14, 0, 30));
// Folder name of the client that already has departments. It is used both to build the client path
// and, with the file name appended, to read the raw bytes.
const QString Client = QStringLiteral("Muster GmbH");

// Sets just the three fields that make up the section name; the others keep the defaults of
// TDepartment.
TDepartment department(const QString& name, const QString& first, const QString& last)
{
    TDepartment d;
    d.Department = name;
    d.FirstName = first;
    d.LastName = last;
    return d;
}

// Gives the section names in file order, with FILE among them. The order matters to callers,
// because some edits move a section to the end.
QStringList sections(const QString& path)
{
    TConfigFile file(path, TestStore::Mode(false));
    // The helper only looks at the file, so automatic saving is switched off before anything is
    // read.
    file.SetAutoSave(false);
    QStringList list;
    file.GetSections(&list);
    return list;
}

// The lines of one section, header and closing empty line left out.
QStringList sectionLines(const QString& path, const QString& section)
{
    TConfigFile file(path, TestStore::Mode(false));
    file.SetAutoSave(false);
    const QStringList& items = file.Items();
    // Looks for the exact header line, for example "[Vertrieb-Anna-Alt]". The match is
    // case-sensitive, unlike the lookup done by Read.
    const int header = items.indexOf(QLatin1Char('[') + section + QLatin1Char(']'));
    QStringList lines;
    // If the section is not there, indexOf gives -1 and the header test ends the loop at once, so
    // the result is an empty list. Otherwise the lines after the header are taken up to the first
    // empty line or the end of the file.
    for (int i = header + 1; header >= 0 && i < items.size() && !items[i].isEmpty(); ++i)
        lines << items[i];
    return lines;
}

} // namespace

class TestDepartments : public QObject
{
    Q_OBJECT

private:
    // Made anew by init() for each test and each data row, so changes to the files never carry
    // over. It is null outside a test, which is why client(), file() and header() may only be
    // called while one runs.
    std::unique_ptr<DataFolderFixture> FFolder;

    QString client() const { return FFolder->FilePath(Client); }
    QString file() const { return TClientFolder::AtPath(client(), false).DepartmentsFile(); }
    QString header(const char* key) const
    {
        TConfigFile ini(file(), TestStore::Mode(false));
        ini.SetAutoSave(false);
        return ini.ReadString(QStringLiteral("FILE"), QLatin1String(key), QStringLiteral("<none>"));
    }

private slots:
    void init()
    {
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("commondata"));
        Clock::SetFixed(First);
    }
    // QtTest calls this even after a failed comparison has left the test early, so neither the
    // fixed time nor the folder stays behind for the next test.
    void cleanup()
    {
        Clock::SetFixed(QDateTime());
        FFolder.reset();
    }

    void firstAndSecondDepartment()
    {
        // A client without a departments file, so the first Add has to create the header as well:
        // version 1, revision 0, ids 1.
        const QString empty = FFolder->FilePath(QStringLiteral("Neu"));
        // The fax is left out on purpose; it must still appear in the file as "resp_fax=".
        TDepartment d = department(QStringLiteral("Personal"), QStringLiteral("Erika"), QStringLiteral("Muster"));
        d.Salutation = QStringLiteral("Frau");
        d.Title = QStringLiteral("Dr.");
        d.Phone = QStringLiteral("030 1234-5");
        d.Mail = QStringLiteral("erika@example.de");
        QCOMPARE(Add(TClientFolder::AtPath(empty, false), d, First), TSaveResult::Saved);
        // Add writes the new number back into the department passed to it.
        QCOMPARE(d.Id, 1);

        const QString path = TClientFolder::AtPath(empty, false).DepartmentsFile();
        const QString user = TStoreContext().Author();
        const QString now = TConfigFile::DateToText(First);
        QCOMPARE(sectionLines(path, QStringLiteral("FILE")),
                 QStringList({QStringLiteral("version=1"), QStringLiteral("revision=0"), "date_created=" + now,
                              "date_edited=" + now, "author_created=" + user, "author_edited=" + user,
                              QStringLiteral("ids=1")}));
        // The keys in their order, "id" first, empty values written.
        QCOMPARE(sectionLines(path, QStringLiteral("Personal-Erika-Muster")),
                 QStringList({QStringLiteral("id=1"), QStringLiteral("department=Personal"),
                              QStringLiteral("resp_salutation=Frau"), QStringLiteral("resp_title=Dr."),
                              QStringLiteral("resp_firstname=Erika"), QStringLiteral("resp_lastname=Muster"),
                              QStringLiteral("resp_phone=030 1234-5"), QStringLiteral("resp_fax="),
                              QStringLiteral("resp_mail=erika@example.de")}));

        // The second save raises version from 1 to 2, revision from 0 to 1 and ids from 1 to 2.
        // The creation date must stay at First while the edit date moves to Later.
        TDepartment second = department(QStringLiteral("Vertrieb"), QStringLiteral("Anna"), QStringLiteral("Alt"));
        QCOMPARE(Add(TClientFolder::AtPath(empty, false), second, Later), TSaveResult::Saved);
        QCOMPARE(second.Id, 2);
        TConfigFile ini(path, TestStore::Mode(false));
        ini.SetAutoSave(false);
        const QString s = QStringLiteral("FILE");
        QCOMPARE(ini.ReadInteger(s, QStringLiteral("version"), 0), 2);
        QCOMPARE(ini.ReadInteger(s, QStringLiteral("revision"), 0), 1);
        QCOMPARE(ini.ReadInteger(s, QStringLiteral("ids"), 0), 2);
        QCOMPARE(ini.ReadString(s, QStringLiteral("date_created"), QString()), now);
        QCOMPARE(ini.ReadString(s, QStringLiteral("date_edited"), QString()), TConfigFile::DateToText(Later));
        QCOMPARE(ini.ReadString(s, QStringLiteral("author_created"), QString()), user);
        QCOMPARE(sections(path), QStringList({QStringLiteral("FILE"), QStringLiteral("Personal-Erika-Muster"),
                                              QStringLiteral("Vertrieb-Anna-Alt")}));
    }

    // The fixture's file already holds three departments with ids=3. The new one gets 4, and the
    // header counts on from the stored values while the creation data stays as it was.
    void existingFileCountsOn()
    {
        TDepartment d = department(QStringLiteral("IT"), QStringLiteral("Ida"), QStringLiteral("Tech"));
        QCOMPARE(Add(TClientFolder::AtPath(client(), false), d, Later), TSaveResult::Saved);
        QCOMPARE(d.Id, 4);
        QCOMPARE(header("version"), QStringLiteral("4"));
        QCOMPARE(header("revision"), QStringLiteral("3"));
        QCOMPARE(header("date_created"), QStringLiteral("01.02.2026 10:00:00"));
        QCOMPARE(header("author_created"), QStringLiteral("erste"));
        QCOMPARE(header("author_edited"), TStoreContext().Author());
    }

    // QtTest runs the data function before init(), so the rows may hold plain values only and must
    // not touch the folder.
    void duplicates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same") << QStringLiteral("Personal") << QStringLiteral("Erika") << QStringLiteral("Muster")
                              << true;
        // PERSONAL-erika-MUSTER equals the stored Personal-Erika-Muster once A-Z are folded.
        QTest::newRow("A-Z case only") << QStringLiteral("PERSONAL") << QStringLiteral("erika")
                                       << QStringLiteral("MUSTER") << true;
        // Blanks at the ends are removed before the comparison, so they do not make a new name.
        QTest::newRow("blanks around") << QStringLiteral("  Personal ") << QStringLiteral(" Erika")
                                       << QStringLiteral("Muster  ") << true;
        // The whole name counts: "Erik" is only the beginning of "Erika" and is accepted.
        QTest::newRow("other first name")
            << QStringLiteral("Personal") << QStringLiteral("Erik") << QStringLiteral("Muster") << false;
        // Only A-Z are folded: an umlaut in another case is another name.
        QTest::newRow("umlaut case") << QStringLiteral("Büro") << QStringLiteral("Ute") << QStringLiteral("Ärmel")
                                     << false;
    }
    void duplicates()
    {
        QFETCH(QString, name);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, refused);
        // This row needs a counterpart that the fixture lacks: "ärmel" is stored first, then
        // "Ärmel" is added and must be accepted. Comparing with a QByteArray compares the text of
        // the tag, not the pointers.
        if (QTest::currentDataTag() == QByteArray("umlaut case")) {
            TDepartment existing = department(name, first, QStringLiteral("ärmel"));
            QCOMPARE(Add(TClientFolder::AtPath(client(), false), existing, First), TSaveResult::Saved);
        }
        // Taken after the preparing Add above, so that the comparison covers only the Add under
        // test.
        const QByteArray before = FFolder->ReadFile(Client + QStringLiteral("/departments.ini"));
        TDepartment d = department(name, first, last);
        QCOMPARE(Add(TClientFolder::AtPath(client(), false), d, Later),
                 refused ? TSaveResult::Exists : TSaveResult::Saved);
        // A refused Add must leave the file the same byte for byte, header dates and counters
        // included.
        if (refused)
            QCOMPARE(FFolder->ReadFile(Client + QStringLiteral("/departments.ini")), before);
    }

    void cleanedBeforeItIsStored()
    {
        // What the dialog's filters would have dropped never reaches the file, least of all a
        // section name: no brackets, no line breaks.
        TDepartment d = department(QStringLiteral(" [Lager]\r\n[FILE] "), QStringLiteral("Lia;"),
                                   QStringLiteral("Lang|"));
        d.Phone = QStringLiteral("Tel: 030/12 34");
        d.Mail = QStringLiteral("lia lang@example.de");
        QCOMPARE(Add(TClientFolder::AtPath(client(), false), d, First), TSaveResult::Saved);
        // Add also puts the cleaned values back into the caller's department. SectionName(d)
        // therefore gives the name that was really written.
        QCOMPARE(d.Department, QStringLiteral("LagerFILE"));
        QCOMPARE(SectionName(d), QStringLiteral("LagerFILE-Lia-Lang"));
        QVERIFY(sections(file()).contains(QStringLiteral("LagerFILE-Lia-Lang")));
        // The line break and brackets in the input would otherwise start a second FILE section.
        QCOMPARE(sections(file()).count(QStringLiteral("FILE")), 1);
        // Letters, colon and slash go, and so does the blank left in front of the number; the
        // blank inside it stays. In a mail address the inner blank goes too.
        QCOMPARE(d.Phone, QStringLiteral("03012 34"));
        QCOMPARE(d.Mail, QStringLiteral("lialang@example.de"));
    }

    // A new last name changes the section name, so the old section disappears and the new one is
    // appended at the end. The id belongs to the department, not to its name, and stays 1.
    void renameMovesTheSectionAndKeepsTheId()
    {
        const QString old = QStringLiteral("Personal-Erika-Muster");
        TDepartment d;
        // Read fills the id, phone and mail as well. Edit writes the whole department, so starting
        // from the stored values is what keeps the untouched fields.
        QVERIFY(Read(TClientFolder::AtPath(client(), false), old, d));
        d.LastName = QStringLiteral("Neumann");
        QCOMPARE(Edit(TClientFolder::AtPath(client(), false), old, d, Later), TSaveResult::Saved);
        QCOMPARE(d.Id, 1);
        QCOMPARE(sections(file()),
                 QStringList({QStringLiteral("FILE"), QStringLiteral("Vertrieb-Anna-Alt"),
                              QStringLiteral("Buchhaltung-Max-Zander"), QStringLiteral("Personal-Erika-Neumann")}));
        QCOMPARE(sectionLines(file(), QStringLiteral("Personal-Erika-Neumann")).first(), QStringLiteral("id=1"));
        QCOMPARE(header("version"), QStringLiteral("4"));
        QCOMPARE(header("revision"), QStringLiteral("3"));
        // An edit uses up no number: ids stays at 3 although version and revision go up.
        QCOMPARE(header("ids"), QStringLiteral("3"));
        QCOMPARE(header("date_edited"), TConfigFile::DateToText(Later));
        // The other fields came through the edit unchanged.
        TDepartment back;
        // The section is asked for in small letters and still found, since Read ignores the case
        // of A-Z.
        QVERIFY(Read(TClientFolder::AtPath(client(), false), QStringLiteral("personal-erika-neumann"), back));
        QCOMPARE(back.Phone, QStringLiteral("030 1234-5"));
        QCOMPARE(back.Mail, QStringLiteral("erika.muster@example.de"));
    }

    // With the name unchanged the section keeps its place in the file. The save still counts, so
    // version and revision go up by one even though no field differs.
    void editWithoutChangeRewritesInPlace()
    {
        const QStringList before = sections(file());
        const QString s = QStringLiteral("Vertrieb-Anna-Alt");
        TDepartment d;
        QVERIFY(Read(TClientFolder::AtPath(client(), false), s, d));
        QCOMPARE(Edit(TClientFolder::AtPath(client(), false), s, d, Later), TSaveResult::Saved);
        QCOMPARE(sections(file()), before);
        // Ids do not follow the file order: this department has id 3 although
        // Buchhaltung-Max-Zander stands after it.
        QCOMPARE(d.Id, 3);
        QCOMPARE(header("version"), QStringLiteral("4"));
        QCOMPARE(header("revision"), QStringLiteral("3"));
        // The nine lines are the id and the eight fields; a rewrite must not add keys a second
        // time.
        QCOMPARE(sectionLines(file(), s).size(), 9);
    }

    // Vertrieb and VERTRIEB are equal to the duplicate check, but the section being edited does
    // not count as its own duplicate. The new spelling is saved, and the section moves to the end
    // as with a rename.
    void editCaseOnlyTakesTheNewSpelling()
    {
        const QString s = QStringLiteral("Vertrieb-Anna-Alt");
        TDepartment d;
        QVERIFY(Read(TClientFolder::AtPath(client(), false), s, d));
        d.Department = QStringLiteral("VERTRIEB");
        QCOMPARE(Edit(TClientFolder::AtPath(client(), false), s, d, Later), TSaveResult::Saved);
        QCOMPARE(sections(file()).last(), QStringLiteral("VERTRIEB-Anna-Alt"));
        // FILE and three departments: the section in the old spelling is gone.
        QCOMPARE(sections(file()).size(), 4);
        QCOMPARE(d.Id, 3);
    }

    void editOntoAnotherDepartmentIsRefused()
    {
        const QByteArray before = FFolder->ReadFile(Client + QStringLiteral("/departments.ini"));
        TDepartment d;
        QVERIFY(Read(TClientFolder::AtPath(client(), false), QStringLiteral("Vertrieb-Anna-Alt"), d));
        // Differs from the stored Buchhaltung-Max-Zander in case only, so the edit would give two
        // departments the same name.
        d = department(QStringLiteral("buchhaltung"), QStringLiteral("max"), QStringLiteral("ZANDER"));
        QCOMPARE(Edit(TClientFolder::AtPath(client(), false), QStringLiteral("Vertrieb-Anna-Alt"), d, Later),
                 TSaveResult::Exists);
        QCOMPARE(FFolder->ReadFile(Client + QStringLiteral("/departments.ini")), before);
    }

    void editOfAMissingSectionWritesNothing()
    {
        // E.g. a row whose values do not give its section name: no second department with id 0.
        const QByteArray before = FFolder->ReadFile(Client + QStringLiteral("/departments.ini"));
        TDepartment d = department(QStringLiteral("Lager"), QStringLiteral("Lia"), QStringLiteral("Lang"));
        QCOMPARE(Edit(TClientFolder::AtPath(client(), false), QStringLiteral("Lager-Lia-Lang"), d, Later),
                 TSaveResult::Missing);
        QCOMPARE(FFolder->ReadFile(Client + QStringLiteral("/departments.ini")), before);
    }

    // Add is run with the second argument of AtPath set to true here, unlike in the other tests.
    // The list has to be read with the same setting.
    void listRowMatchesTheMainWindowReader()
    {
        TDepartment d = department(QStringLiteral("IT"), QStringLiteral("Ida"), QStringLiteral("Tech"));
        d.Salutation = QStringLiteral("Divers");
        d.Title = QStringLiteral("M. Res.");
        QCOMPARE(Add(TClientFolder::AtPath(client(), true), d, First), TSaveResult::Saved);
        // The file is scrambled now; readers find the row all the same.
        QVERIFY(!FFolder->ReadFile(Client + QStringLiteral("/departments.ini")).contains("Ida"));
        const QVector<CommonDataLists::TRow> rows = CommonDataLists::Departments(TClientFolder::AtPath(client(), true));
        // The three departments of the fixture and the new one, which comes last because Add
        // appends.
        QCOMPARE(rows.size(), 4);
        // The row built from the saved department must equal the one read from the file, so a list
        // can take ListRow(d) without reading again. SectionOfRow then leads from the row back to
        // the section that Edit and Read expect.
        QCOMPARE(rows.last(), ListRow(d));
        QCOMPARE(SectionOfRow(rows.last()), QStringLiteral("IT-Ida-Tech"));
    }

    // The contact person of the record's listings: the parts there, one blank between them.
    void contactName_data()
    {
        QTest::addColumn<QStringList>("parts"); // salutation, title, first name, last name
        QTest::addColumn<QString>("name");
        // QtTest stores a plain string literal as a QString, which matches the type of the "name"
        // column.
        QTest::newRow("all") << QStringList{"Frau", "Dr.", "Ida", "Tech"} << "Frau Dr. Ida Tech";
        // The empty title must not leave two blanks between "Herr" and "Max".
        QTest::newRow("no title") << QStringList{"Herr", "", "Max", "Muster"} << "Herr Max Muster";
        QTest::newRow("last name alone") << QStringList{"", "", "", "Tech"} << "Tech";
        QTest::newRow("nothing") << QStringList{"", "", "", ""} << "";
    }
    void contactName()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, name);
        TDepartment d;
        d.Salutation = parts[0];
        d.Title = parts[1];
        d.FirstName = parts[2];
        d.LastName = parts[3];
        QCOMPARE(ContactName(d), name);
    }

    // Check reports one problem at a time, in the order department, first name, last name. With
    // all three empty the answer is NoDepartment; with only "IT" filled in it is NoFirstName.
    void checks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<TCheck>("check");
        QTest::newRow("all empty: department first")
            << QStringLiteral("") << QStringLiteral("") << QStringLiteral("") << TCheck::NoDepartment;
        QTest::newRow("first name before last name")
            << QStringLiteral("IT") << QStringLiteral("") << QStringLiteral("") << TCheck::NoFirstName;
        QTest::newRow("last name") << QStringLiteral("IT") << QStringLiteral("Ida") << QStringLiteral("")
                                   << TCheck::NoLastName;
        QTest::newRow("complete") << QStringLiteral("IT") << QStringLiteral("Ida") << QStringLiteral("Tech")
                                  << TCheck::Ok;
    }
    void checks()
    {
        QFETCH(QString, name);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(TCheck, check);
        QCOMPARE(Check(department(name, first, last)), check);
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The class with Q_OBJECT is
// defined in a .cpp, which is why its moc output is included at the end, after the class.
QTEST_GUILESS_MAIN(TestDepartments)
#include "test_departments.moc"
