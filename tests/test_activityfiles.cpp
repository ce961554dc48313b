/*
 * Checks how activities are saved to, listed in and read back from a client's ini files, for the
 * responsible and the processor side. Each test gets an empty client folder from init, builds
 * records or index files with the helpers at the top, calls the code under test through folder(),
 * and then reads the files key by key with value and keysOf. The clock is fixed, so stamps can be
 * compared exactly. A save goes through the activity file, the risk picture and the index in that
 * order; the failure tests block one stage and check what is left behind.
 */
#include "activities/ActivityFiles.h"
#include "activities/JpegFile.h"
#include "activities/RiskMatrix.h"
#include "activities/UnActivitySave.h"
#include "editor_support.h"
#include "platform/Clock.h"
#include "storage/ClientFiles.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/FullDisk.h"
#include "support/GridRows.h"
#include "support/TestStore.h"
#include "ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

using namespace ActivityFiles;
using EditorTest::keysOf;

Q_DECLARE_METATYPE(TCheckList)

namespace {

// The moment initTestCase fixes the clock at. NowText is the same moment in the form the files
// store, so the two have to be changed together.
const QDateTime Now(QDate(2026, 5, 4), QTime(13, 14, 15));
const QString NowText = QStringLiteral("04.05.2026 13:14:15");

// "Caption" or "Caption;flag;flag"; a leading "-" marks an entry that is not ticked.
TCheckList list(int flagCount, const QStringList& entries)
{
    // The first field becomes the caption and the rest the columns: "-Vorstand;x;;" gives an
    // unticked Vorstand with the columns x, empty, empty. A trailing semicolon therefore counts as
    // one more empty column, and the number of columns is not checked against flagCount.
    TCheckList result;
    result.FlagCount = flagCount;
    for (QString text : entries) {
        TListEntry entry;
        entry.Checked = !text.startsWith(QLatin1Char('-'));
        if (!entry.Checked)
            text.remove(0, 1);
        QStringList parts = text.split(QLatin1Char(';'));
        entry.Caption = parts.takeFirst();
        entry.Columns = parts;
        result.Items.append(entry);
    }
    return result;
}

QStringList describe(const TCheckList& l)
{
    // The reverse of list(), so expectations can be written in the same short form. FlagCount is
    // not part of the text, and a wrong one goes unnoticed here.
    QStringList lines;
    for (const TListEntry& e : l.Items)
        lines.append((e.Checked ? QString() : QStringLiteral("-")) + e.Caption
                     + (e.Columns.isEmpty() ? QString() : QLatin1Char(';') + e.Columns.join(QLatin1Char(';'))));
    return lines;
}

QString value(const QString& path, const QString& section, const QString& key, bool encrypted = false)
{
    // The default "<absent>" tells a missing key from one stored empty: a comparison with
    // QString() passes only for the latter. Saving is off, so that looking at a file does not
    // change it.
    TConfigFile file(path, TestStore::Mode(encrypted));
    file.SetAutoSave(false);
    return file.ReadString(section, key, QStringLiteral("<absent>"));
}

TActivityRecord sampleRecord()
{
    TActivityRecord r;
    r.ProcessName = QStringLiteral("Lohnabrechnung");
    r.ProcessStart = QDateTime(QDate(2025, 1, 2), QTime(8, 0));
    r.ProcessChanged = Now;
    r.Responsible = QStringLiteral("1|4|");
    r.Purpose = QStringLiteral("Zeile eins\r\nZeile zwei");
    r.Profiling = true;
    r.Method = QStringLiteral("Verfahren");
    r.ProcessingLaw = list(0, {"Art. 6 Abs. 1 lit. b", "-Art. 6 Abs. 1 lit. f"});
    r.Victims = list(0, {"Kunden", "-Lieferanten", "Mitarbeiter"});
    r.CatNormal = list(0, {"Adressdaten", "Bankverbindungen"});
    r.CatSpecial = list(0, {"-Gesundheitsdaten"});
    r.ReciInternal = list(3, {"Buchhaltung;x;x;", "-Vorstand;x;;"});
    r.ReciExternal = list(3, {"Banken;x;;", "Finanzamt;x;;"});
    // Transfer is off while its description is filled; the save tests expect the file to keep both
    // and the index to show the text all the same.
    r.Transfer = false;
    r.TransferDesc = QStringLiteral("Per Post in die Schweiz");
    r.TransferLaw = list(0, {"-Angemessenheitsbeschluss der Europäischen Kommission"});
    r.DelDeadline = list(0, {"nach Beendigung des Beschäftigungsverhältnisses"});
    r.Software = list(6, {"Microsoft Office;x;x;x;;x;", "-Thunderbird;x;;;;x;"});
    // Position 1 belongs to the key letter b, as a is position 0. The positions not set here keep
    // the record's default, which shows up as 50 in risk_sev_a.
    r.RiskSev[1] = 90;
    r.RiskProhab[1] = 60;
    r.RiskTotal = rskHigh;
    r.Toms = list(0, {"VA ALLGEMEIN"});
    return r;
}

} // namespace

// QtTest runs init and cleanup around each test function and each row of a data table, so no file
// and no simulated disk fault passes from one to the next.
class TestActivityFiles : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataFolderFixture> FFolder;
    QString FClient;
    // One disk simulation for the whole class, shared with the stores that folder() makes. A fault
    // set on it reaches the saves made through them and has to be taken back in cleanup.
    std::shared_ptr<TFullDisk> FDisk = std::make_shared<TFullDisk>();

    // The client's files, stamped by "Erika", on a disk that can fill up.
    TClientFolder folder(bool encrypted = false) const
    {
        TStoreContext store = TFullDisk::Store(FDisk);
        store.LoginName = QStringLiteral("Erika");
        return TClientFolder::AtPath(FClient, encrypted, store);
    }
    QString indexFile(TActivitySide side = sideResp) const { return folder().IndexFile(side); }

    void writeIndex(const QList<QPair<QString, QString>>& entries, int ids)
    {
        // Entries are numbered by position from 1. `ids` is passed apart because it is the last
        // number given out, not the count of entries: one entry with ids 7 makes 8 the next
        // number.
        TConfigFile index(indexFile(), TestStore::Mode(false));
        index.WriteInteger(QStringLiteral("FILE"), QStringLiteral("ids"), ids);
        for (int i = 0; i < entries.size(); ++i) {
            const QString s = QString::number(i + 1);
            // The number is used up but no section is written, which leaves a hole in the
            // numbering.
            if (entries[i].first == QLatin1String("<gap>"))
                continue;
            // A null state leaves the key out altogether; an empty but non-null string would still
            // be written.
            if (!entries[i].second.isNull())
                index.WriteString(s, QStringLiteral("state"), entries[i].second);
            index.WriteString(s, QStringLiteral("process"), entries[i].first);
        }
    }

private slots:
    void initTestCase()
    {
        // Both settings hold for the whole run. With a moving clock the stamps could not be
        // compared with NowText.
        Clock::SetFixed(Now);
        MsgBox::SetTestMode(true);
    }
    void init()
    {
        // The folder comes first, as the client path is taken from it. Only the client's own
        // folder is made; PROCS is left out, so the save has to create it. The box state is reset
        // so that a test can count its boxes from zero.
        FFolder = std::make_unique<DataFolderFixture>();
        FClient = FFolder->FilePath(QStringLiteral("Muster GmbH"));
        QDir().mkpath(FClient);
        MsgBox::ResetTestState();
    }
    void cleanup()
    {
        // Runs after a failed test as well. The fault has to be switched off because FDisk
        // outlives the test and would spoil the saves of the next one.
        FDisk->Off();
        FFolder.reset();
    }

    // ---- list text forms ----

    void listTextForms_data()
    {
        QTest::addColumn<TCheckList>("entries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("index");
        // The columns are the entries, the form of the activity file and the form of the index. In
        // the file form the caption and each flag end in the inner separator: Buchhaltung with x,
        // x and empty becomes "Buchhaltung;x;x;;" and then "|". With no flag columns the inner
        // separator is dropped as well, so Kunden is just "Kunden|".
        QTest::newRow("plain") << list(0, {"Kunden", "-Lieferanten", "Mitarbeiter"})
                               << QStringLiteral("Kunden|Mitarbeiter|") << QStringLiteral("Kunden, Mitarbeiter");
        QTest::newRow("recipient flags") << list(3, {"Buchhaltung;x;x;"}) << QStringLiteral("Buchhaltung;x;x;;|")
                                         << QStringLiteral("Buchhaltung");
        QTest::newRow("software flags") << list(6, {"Microsoft Office;x;x;x;;x;", "Linux;x;;;x;;"})
                                        << QStringLiteral("Microsoft Office;x;x;x;;x;;|Linux;x;;;x;;;|")
                                        << QStringLiteral("Microsoft Office, Linux");
        QTest::newRow("nothing ticked") << list(3, {"-Vorstand;x;;"}) << QString() << QString();
    }
    void listTextForms()
    {
        QFETCH(TCheckList, entries);
        QFETCH(QString, text);
        QFETCH(QString, index);
        // false keeps the flags and ends each entry with the separator; true gives the captions
        // alone, with the separator only between them.
        QCOMPARE(GetListViewCheckedData(entries, false, QStringLiteral("|"), QStringLiteral(";")), text);
        QCOMPARE(GetListViewCheckedData(entries, true, QStringLiteral(", "), QString()), index);

        // Reading the text back gives the ticked entries with their flags.
        TCheckList back;
        back.FlagCount = entries.FlagCount;
        LoadCheckedData(text, back, QStringLiteral("|"), QStringLiteral(";"));
        QStringList ticked;
        for (const QString& line : describe(entries)) {
            if (!line.startsWith(QLatin1Char('-')))
                ticked.append(line);
        }
        QCOMPARE(describe(back), ticked);
    }

    void loadCheckedData_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<TCheckList>("before");
        QTest::addColumn<QStringList>("after");
        // An entry counts only when its separator follows, so the text behind the last "|" is
        // lost.
        QTest::newRow("missing final separator")
            << QStringLiteral("Kunden|Mitarbeiter") << list(0, {}) << QStringList{"Kunden"};
        QTest::newRow("cut to 255") << QString(300, QLatin1Char('a')) + QLatin1Char('|') << list(0, {})
                                    << QStringList{QString(255, QLatin1Char('a'))};
        // The text stores two flags, empty and x, for an entry that has three. Those two replace
        // the first two columns and the third keeps its old x, which turns x, x, x into empty, x,
        // x. Vorstand is not named and stays unticked.
        QTest::newRow("known entry ticked, flags as far as stored")
            << QStringLiteral("Buchhaltung;;x;|") << list(3, {"-Buchhaltung;x;x;x", "-Vorstand;;;"})
            << QStringList{"Buchhaltung;;x;x", "-Vorstand;;;"};
        // A caption not in the list is added at the end, ticked. Its one stored flag is padded to
        // the three columns; in the next row five stored flags are cut to three.
        QTest::newRow("unknown appended, flags filled")
            << QStringLiteral("Neu;x;|") << list(3, {"-Alt;;;"}) << QStringList{"-Alt;;;", "Neu;x;;"};
        QTest::newRow("unknown, surplus flags dropped")
            << QStringLiteral("Neu;x;x;x;x;x;|") << list(3, {}) << QStringList{"Neu;x;x;x"};
        QTest::newRow("no flag columns") << QStringLiteral("Kunden;x;|") << list(0, {}) << QStringList{"Kunden"};
        QTest::newRow("first of equal captions")
            << QStringLiteral("Kunden|") << list(0, {"-Kunden", "-Kunden"}) << QStringList{"Kunden", "-Kunden"};
        // The comparison is exact: kunden does not tick Kunden but is added as an entry of its
        // own.
        QTest::newRow("case counts") << QStringLiteral("kunden|") << list(0, {"-Kunden"})
                                     << QStringList{"-Kunden", "kunden"};
        QTest::newRow("empty text") << QString() << list(0, {"-Kunden"}) << QStringList{"-Kunden"};
    }
    void loadCheckedData()
    {
        QFETCH(QString, stored);
        QFETCH(TCheckList, before);
        LoadCheckedData(stored, before, QStringLiteral("|"), QStringLiteral(";"));
        QTEST(describe(before), "after");
    }

    void idsCaptionsAndJoins()
    {
        TCheckList departments = list(0, {"Personal;Frau;;Eva;Berg;1", "-Einkauf;Herr;;Max;Hof;2",
                                          "Vertrieb;Herr;Dr.;Jan;Kurz;4"});
        // The last field of each department is its id. Only ticked departments give theirs, hence
        // 1 and 4 but not 2, while the captions below are taken from all three.
        QCOMPARE(GetResponsibleId(departments, ActivityLists::DepartmentIdColumn, QStringLiteral("|")),
                 QStringLiteral("1|4|"));
        QCOMPARE(GetListViewCaptionData(departments, QStringLiteral("|")),
                 QStringLiteral("Personal|Einkauf|Vertrieb|"));

        TCheckList fresh = list(0, {"-A;;;;;1", "-B;;;;;11", "-C;;;;;4"});
        // Ids are compared whole: 1 stays unticked although 11 is in the text. The 9 belongs to no
        // entry and is passed over without adding one.
        CheckById(QStringLiteral("4|11|9|"), fresh, ActivityLists::DepartmentIdColumn, QStringLiteral("|"));
        QCOMPARE(describe(fresh), (QStringList{"-A;;;;;1", "B;;;;;11", "C;;;;;4"}));

        QCOMPARE(ConcatStrings({QString(), QStringLiteral("Banken, Finanzamt")}, QStringLiteral(", ")),
                 QStringLiteral("Banken, Finanzamt"));
        QCOMPARE(ConcatStrings({QStringLiteral("a"), QString(), QStringLiteral("b")}, QStringLiteral(", ")),
                 QStringLiteral("a, b"));
        QCOMPARE(ConcatStrings({QString(), QString()}, QStringLiteral(", ")), QString());
    }

    // ---- numbers and names ----

    void nextNumber()
    {
        // Without an index the first number is 1, and asking must not create the file. With one,
        // the answer is ids plus 1, however few entries there are.
        QCOMPARE(NextActivityNumber(folder(false), sideResp), 1);
        QVERIFY(!QFile::exists(indexFile()));
        writeIndex({{QStringLiteral("A"), QStringLiteral("active")}}, 7);
        QCOMPARE(NextActivityNumber(folder(false), sideResp), 8);
    }

    void nameCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("original");
        QTest::addColumn<bool>("taken");
        // An active entry blocks its name, but the comparison is exact, so "lohn" and "Lohn " with
        // a trailing blank are free. Deleted names and entries without a state do not block, and
        // neither does what stands behind a gap in the numbering.
        QTest::newRow("new, active name") << "Lohn" << false << QString() << true;
        QTest::newRow("new, other case") << "lohn" << false << QString() << false;
        QTest::newRow("new, longer") << "Lohn " << false << QString() << false;
        QTest::newRow("new, deleted name") << "Reise" << false << QString() << false;
        QTest::newRow("new, entry without state") << "Web" << false << QString() << false;
        QTest::newRow("new, behind a gap") << "Hinten" << false << QString() << false;
        // An edited activity may keep its own name but not take another active one: Lohn is free
        // when the original is Lohn and taken when the original is Gehalt.
        QTest::newRow("edit keeps its name") << "Lohn" << true << "Lohn" << false;
        QTest::newRow("edit to another's name") << "Lohn" << true << "Gehalt" << true;
        QTest::newRow("edit changes case only") << "LOHN" << true << "Lohn" << false;
        QTest::newRow("edit to deleted name") << "Reise" << true << "Lohn" << false;
    }
    void nameCheck()
    {
        QFETCH(QString, name);
        QFETCH(bool, edited);
        QFETCH(QString, original);
        writeIndex({{QStringLiteral("Lohn"), QStringLiteral("active")},
                    {QStringLiteral("Reise"), QStringLiteral("del")},
                    {QStringLiteral("Web"), QString()},
                    {QStringLiteral("Gehalt"), QStringLiteral("active")},
                    {QStringLiteral("<gap>"), QString()},
                    {QStringLiteral("Hinten"), QStringLiteral("active")}},
                   6);
        QTEST(IsNameTaken(folder(false), sideResp, name, edited ? skEdited : skNew, original), "taken");
    }

    void entryStatesAndGaps()
    {
        writeIndex({{QStringLiteral("Lohn"), QStringLiteral("active")},
                    {QStringLiteral("Web"), QString()},
                    {QStringLiteral("<gap>"), QString()},
                    {QStringLiteral("Hinten"), QStringLiteral("active")}},
                   4);
        TConfigFile index(indexFile(), TestStore::Mode(false));
        index.SetAutoSave(false);
        // The walk starts at 1 and ends at the first number without an entry, so 4 is not found
        // although it exists.
        QCOMPARE(IndexEntryNumbers(index), (QVector<int>{1, 2}));
        QVERIFY(IsListedEntry(index, 1));
        // An entry without a state falls between the two checks: it is not listed, yet it counts
        // as active.
        QVERIFY(!IsListedEntry(index, 2));
        QVERIFY(CountsAsActive(index, 2));
        // Numbers come from ids and not from the walk: 4 plus 1 is 5, where the walk alone would
        // give 3 and lead into the gap.
        QCOMPARE(NextActivityNumber(folder(false), sideResp), 5);
        // Each cell but the number ends in a blank, so a key that is absent shows up as a single
        // blank.
        QCOMPARE(GridRow(folder(false), sideResp, 2),
                 (QStringList{"2", "Web ", " ", " ", " ", " ", " ", " ", " ", " "}));
    }

    // ---- saving ----

    void firstActivityCreatesEverything()
    {
        // The checks at the end compare this file's initial lists with what the save makes of
        // them. PROCS in turn must not exist yet, which shows that the save creates it.
        ClientFiles::CreateCategoriesFile(FClient, folder(false).FileMode());
        QVERIFY(!QDir(folder().ProcsFolder()).exists());
        const int number = NextActivityNumber(folder(false), sideResp);
        QCOMPARE(number, 1);
        const TActivityRecord record = sampleRecord();
        const TActivitySaveResult result = SaveActivity(folder(false), sideResp, skNew, number, record);
        QVERIFY(result.Saved);
        QVERIFY(result.Message.isEmpty());

        // Index: stamp, ids and the entry in its key order.
        const QString index = indexFile();
        QCOMPARE(value(index, "FILE", "version"), QStringLiteral("1"));
        QCOMPARE(value(index, "FILE", "revision"), QStringLiteral("0"));
        QCOMPARE(value(index, "FILE", "ids"), QStringLiteral("1"));
        QCOMPARE(value(index, "FILE", "author_created"), QStringLiteral("Erika"));
        // The order of the keys is compared too, so a new key has to be added here at the place
        // where it is written.
        QCOMPARE(keysOf(index, "1"),
                 (QStringList{"state", "date_created", "date_edited", "id", "process", "agent", "purpose", "victims",
                              "cat", "reci", "transfer", "del", "risk_total", "tom"}));
        QCOMPARE(value(index, "1", "state"), QStringLiteral("active"));
        QCOMPARE(value(index, "1", "date_created"), NowText);
        QCOMPARE(value(index, "1", "agent"), QString());
        QCOMPARE(value(index, "1", "purpose"), record.Purpose);
        QCOMPARE(value(index, "1", "victims"), QStringLiteral("Kunden, Mitarbeiter"));
        QCOMPARE(value(index, "1", "cat"), QStringLiteral("Adressdaten, Bankverbindungen"));
        // Internal and external recipients are joined into one text; the unticked Vorstand is
        // missing from it, and flags do not appear.
        QCOMPARE(value(index, "1", "reci"), QStringLiteral("Buchhaltung, Banken, Finanzamt"));
        QCOMPARE(value(index, "1", "transfer"), QStringLiteral("Per Post in die Schweiz"));
        QCOMPARE(value(index, "1", "risk_total"), QStringLiteral("3"));
        QCOMPARE(value(index, "1", "tom"), QStringLiteral("VA ALLGEMEIN"));

        // Activity file: version 1 with every key in order.
        const QString file = folder().ActivityFile(sideResp, 1);
        QVERIFY(file.endsWith(QStringLiteral("PROCS/va1.ini")));
        QCOMPARE(value(file, "FILE", "version"), QStringLiteral("1"));
        QStringList keys = {
            "author",          "created",        "process_id",        "process_name",      "process_start",
            "process_changed", "responsible",    "purpose",           "profiling",         "scoring",
            "method",          "processing_law", "victims",           "cat_normal",        "cat_special",
            "reci_internal",   "reci_external",  "transfer",          "transfer_desc",     "transfer_reci",
            "transfer_reason", "transfer_law",   "transfer_law_4911", "transfer_law_4912", "transfer_waranties",
            "del_deadline",    "software"};
        // Adds the 24 rating keys in file order: first risk_sev_a to risk_sev_l, then the same
        // twelve letters for risk_prohab_.
        for (const char* kind : {"risk_sev_", "risk_prohab_"}) {
            for (char c = 'a'; c <= 'l'; ++c)
                keys.append(QString::fromLatin1(kind) + QLatin1Char(c));
        }
        keys << "risk_total"
             << "toms";
        QCOMPARE(keysOf(file, "VERSION1"), keys);
        QCOMPARE(value(file, "VERSION1", "author"), QStringLiteral("Erika"));
        QCOMPARE(value(file, "VERSION1", "created"), NowText);
        QCOMPARE(value(file, "VERSION1", "process_start"), QStringLiteral("02.01.2025 08:00:00"));
        QCOMPARE(value(file, "VERSION1", "profiling"), QStringLiteral("1"));
        QCOMPARE(value(file, "VERSION1", "scoring"), QStringLiteral("0"));
        QCOMPARE(value(file, "VERSION1", "responsible"), QStringLiteral("1|4|"));
        QCOMPARE(value(file, "VERSION1", "reci_internal"), QStringLiteral("Buchhaltung;x;x;;|"));
        QCOMPARE(value(file, "VERSION1", "reci_external"), QStringLiteral("Banken;x;;;|Finanzamt;x;;;|"));
        QCOMPARE(value(file, "VERSION1", "cat_special"), QString());
        QCOMPARE(value(file, "VERSION1", "software"), QStringLiteral("Microsoft Office;x;x;x;;x;;|"));
        QCOMPARE(value(file, "VERSION1", "transfer"), QStringLiteral("0"));
        QCOMPARE(value(file, "VERSION1", "transfer_desc"), QStringLiteral("Per Post in die Schweiz"));
        QCOMPARE(value(file, "VERSION1", "risk_sev_b"), QStringLiteral("90"));
        QCOMPARE(value(file, "VERSION1", "risk_prohab_b"), QStringLiteral("60"));
        QCOMPARE(value(file, "VERSION1", "risk_sev_a"), QStringLiteral("50"));

        // The picture: the matrix with the points, 24 bits, the points black.
        const QString picture = FFolder->FilePath(QStringLiteral("Muster GmbH/PROCS/IMG/va-risk1.jpg"));
        QCOMPARE(folder().RiskPicture(1), picture);
        const QImage decoded = JpegFile::Decode(
            FFolder->ReadFile(QStringLiteral("Muster GmbH/PROCS/IMG/va-risk1.jpg")));
        QCOMPARE(decoded.size(), QSize(433, 322));
        QCOMPARE(decoded.depth(), 24);
        // JPEG changes colours slightly, so black is tested as below 70 in each channel. The two
        // places are the point rated 90 and 60 and the spot shared by the ratings left at 50.
        for (const QPoint& at : {RiskMatrix::RatingPixel(90, 60), RiskMatrix::RatingPixel(50, 50)}) {
            const QColor c = decoded.pixelColor(at);
            QVERIFY2(c.red() < 70 && c.green() < 70 && c.blue() < 70, qPrintable(c.name()));
        }

        // The grid row and the selection lists.
        QVERIFY(result.Entry.IsListed());
        QCOMPARE(GridRow(result.Entry),
                 (QStringList{"1", "Lohnabrechnung ", " ", record.Purpose + ' ', "Kunden, Mitarbeiter ",
                              "Adressdaten, Bankverbindungen ", "Buchhaltung, Banken, Finanzamt ",
                              "Per Post in die Schweiz ", "nach Beendigung des Beschäftigungsverhältnisses ",
                              "VA ALLGEMEIN "}));
        const QString categories = DataFolder::Join(FClient, DataFolder::CategoriesFile);
        // The selection lists take each caption of the record, ticked or not and without flags, so
        // Lieferanten and Vorstand are in. The lists as they were before the save go to
        // CATEGORIES-BACKUP.
        QCOMPARE(value(categories, "CATEGORIES", "victim_people"), QStringLiteral("Kunden|Lieferanten|Mitarbeiter|"));
        QCOMPARE(value(categories, "CATEGORIES", "internal_recipients"), QStringLiteral("Buchhaltung|Vorstand|"));
        QCOMPARE(value(categories, "CATEGORIES", "software"), QStringLiteral("Microsoft Office|Thunderbird|"));
        QCOMPARE(value(categories, "CATEGORIES-BACKUP", "victim_people"), ClientFiles::InitialCategories()[0].second);
        QCOMPARE(keysOf(categories, "CATEGORIES-BACKUP"),
                 (QStringList{"processing_law", "victim_people", "personal_data", "special_personal_data",
                              "internal_recipients", "external_recipients", "basis_of_computing", "deadline",
                              "software"}));
        QCOMPARE(value(categories, "CATEGORIES", "victim_people_av"), ClientFiles::InitialCategories()[1].second);
        QCOMPARE(value(categories, "FILE", "version"), QStringLiteral("2"));
    }

    void editOfVersion3AppendsVersion4()
    {
        // An activity with a past: three versions written by hand, with version in FILE pointing
        // at the last. The braces close the file before the save opens it again.
        const QString file = folder().ActivityFile(sideResp, 7);
        {
            TConfigFile f(file, TestStore::Mode(false));
            f.WriteInteger("FILE", "version", 3);
            f.WriteInteger("FILE", "revision", 2);
            f.WriteString("FILE", "date_created", "01.02.2024 10:00:00");
            f.WriteString("FILE", "date_edited", "01.03.2024 10:00:00");
            f.WriteString("FILE", "author_created", "Anna");
            f.WriteString("FILE", "author_edited", "Bernd");
            for (int v = 1; v <= 3; ++v)
                f.WriteString(VersionSection(v), "process_name", QStringLiteral("Stand %1").arg(v));
        }
        // Entry 7 starts as deleted, and ids is 9 although seven entries exist. The edit has to
        // make the entry active again and must leave ids alone, since no new number is given out.
        writeIndex({{"A", "active"},
                    {"B", "active"},
                    {"C", "active"},
                    {"D", "active"},
                    {"E", "active"},
                    {"F", "active"},
                    {"Alt", "del"}},
                   9);
        {
            TConfigFile index(indexFile(), TestStore::Mode(false));
            index.WriteString("7", "date_created", "01.02.2024 10:00:00");
        }
        QDir().mkpath(DataFolder::Join(folder().ProcsFolder(), "IMG"));
        // Not a JPEG at all: the decoded size further down proves that the save has replaced it.
        FFolder->WriteFile(QStringLiteral("Muster GmbH/PROCS/IMG/va-risk7.jpg"), "old picture");

        TActivityRecord record = sampleRecord();
        QVERIFY(!IsNameTaken(folder(false), sideResp, record.ProcessName, skEdited, QStringLiteral("Stand 3")));
        const TActivitySaveResult result = SaveActivity(folder(false), sideResp, skEdited, 7, record);
        QVERIFY(result.Saved);

        // Version and revision each go up by one, from 3 and 2 to 4 and 3. The creation stamps
        // stay, the edit stamps are replaced.
        QCOMPARE(value(file, "FILE", "version"), QStringLiteral("4"));
        QCOMPARE(value(file, "FILE", "revision"), QStringLiteral("3"));
        QCOMPARE(value(file, "FILE", "date_created"), QStringLiteral("01.02.2024 10:00:00"));
        QCOMPARE(value(file, "FILE", "author_created"), QStringLiteral("Anna"));
        QCOMPARE(value(file, "FILE", "date_edited"), NowText);
        QCOMPARE(value(file, "FILE", "author_edited"), QStringLiteral("Erika"));
        QCOMPARE(value(file, "VERSION3", "process_name"), QStringLiteral("Stand 3"));
        QCOMPARE(value(file, "VERSION4", "process_name"), QStringLiteral("Lohnabrechnung"));
        QCOMPARE(value(file, "VERSION4", "process_id"), QStringLiteral("7"));

        const QString index = indexFile();
        QCOMPARE(value(index, "FILE", "ids"), QStringLiteral("9"));
        QCOMPARE(value(index, "7", "state"), QStringLiteral("active"));
        QCOMPARE(value(index, "7", "date_created"), QStringLiteral("01.02.2024 10:00:00"));
        QCOMPARE(value(index, "7", "date_edited"), NowText);
        QCOMPARE(GridRow(result.Entry).first(), QStringLiteral("7"));

        const QImage decoded = JpegFile::Decode(
            FFolder->ReadFile(QStringLiteral("Muster GmbH/PROCS/IMG/va-risk7.jpg")));
        QCOMPARE(decoded.size(), QSize(433, 322));

        int version = 0;
        // Without being told a version the reader takes the newest and reports its number.
        const TActivityRecord back = ReadProcess(folder(), sideResp, 7, &version);
        QCOMPARE(version, 4);
        QCOMPARE(back.ProcessName, record.ProcessName);
    }

    void existingFileUnderNewNumberIsContinued()
    {
        const QString file = folder().ActivityFile(sideResp, 1);
        {
            // A file like this can be left over from a save whose index failed. Saving as new must
            // go on at 3 instead of starting over at 1, or older sections would be overwritten.
            TConfigFile f(file, TestStore::Mode(false));
            f.WriteInteger("FILE", "version", 2);
        }
        QVERIFY(SaveActivity(folder(false), sideResp, skNew, 1, sampleRecord()).Saved);
        QCOMPARE(value(file, "FILE", "version"), QStringLiteral("3"));
        QCOMPARE(keysOf(file, "VERSION3").first(), QStringLiteral("author"));
        QCOMPARE(value(indexFile(), "FILE", "ids"), QStringLiteral("1"));
    }

    void indexJoins_data()
    {
        QTest::addColumn<TCheckList>("internal");
        QTest::addColumn<TCheckList>("external");
        QTest::addColumn<TCheckList>("special");
        QTest::addColumn<QString>("reci");
        QTest::addColumn<QString>("cat");
        // One of the two recipient lists gives nothing in each row, and the joined text must not
        // begin or end with a stray comma. In the second row the unticked X is left out as well.
        QTest::newRow("only external, no special")
            << list(3, {"-Buchhaltung;x;;"}) << list(3, {"Banken;x;;", "Finanzamt;x;;"}) << list(0, {})
            << QStringLiteral("Banken, Finanzamt") << QStringLiteral("Adressdaten");
        QTest::newRow("only internal, with special")
            << list(3, {"Buchhaltung;x;;", "Vorstand;x;x;x"}) << list(3, {}) << list(0, {"Gesundheitsdaten", "-X"})
            << QStringLiteral("Buchhaltung, Vorstand") << QStringLiteral("Adressdaten, Gesundheitsdaten");
    }
    void indexJoins()
    {
        QFETCH(TCheckList, internal);
        QFETCH(TCheckList, external);
        QFETCH(TCheckList, special);
        TActivityRecord record = sampleRecord();
        record.CatNormal = list(0, {"Adressdaten"});
        record.CatSpecial = special;
        record.ReciInternal = internal;
        record.ReciExternal = external;
        QVERIFY(UpdateIndex(folder(false), sideResp, 1, record, skNew));
        QTEST(value(indexFile(), "1", "reci"), "reci");
        QTEST(value(indexFile(), "1", "cat"), "cat");
    }

    void failedIndexKeepsVersionAndRetryAppends()
    {
        // A folder where the index should be: the index cannot be written.
        QDir().mkpath(indexFile());
        // The activity file is written before the index, so the failed save leaves version 1
        // behind; Present at 0 says that there is no index entry to show.
        const TActivitySaveResult failed = SaveActivity(folder(false), sideResp, skNew, 1, sampleRecord());
        QVERIFY(!failed.Saved);
        QCOMPARE(failed.Entry.Present, 0u);
        const QString file = folder().ActivityFile(sideResp, 1);
        QCOMPARE(value(file, "FILE", "version"), QStringLiteral("1"));
        // The user learns why OK did nothing: the message names the index.
        QVERIFY2(failed.Message.contains(QStringLiteral("vaindex.ini")), qPrintable(failed.Message));
        // The answer has to be queued before the box opens. ReportActivitySave shows the message
        // and returns false for a save that failed.
        MsgBox::QueueAnswer(MsgBox::Ok);
        QVERIFY(!ReportActivitySave(nullptr, failed));
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        QCOMPARE(MsgBox::ShownBoxes().first().text, failed.Message);

        QVERIFY(QDir(indexFile()).removeRecursively());
        // With the obstacle gone the number is still 1, as the failed save never raised ids. The
        // retry finds version 1 in the file and adds VERSION2, so two sections hold the same
        // activity.
        QCOMPARE(NextActivityNumber(folder(false), sideResp), 1);
        QVERIFY(SaveActivity(folder(false), sideResp, skNew, 1, sampleRecord()).Saved);
        QCOMPARE(value(file, "FILE", "version"), QStringLiteral("2"));
        QVERIFY(!keysOf(file, "VERSION2").isEmpty());
        QCOMPARE(value(indexFile(), "FILE", "ids"), QStringLiteral("1"));
    }

    void failedSaveOfActivityFileWritesNothingElse()
    {
        // The fault hits the activity file, the first thing a save writes, so none of the three
        // files may exist afterwards.
        FDisk->FailSave(10);
        const TActivitySaveResult failed = SaveActivity(folder(false), sideResp, skNew, 1, sampleRecord());
        QVERIFY(!failed.Saved);
        // A full disk is reported with the file and the system's reason.
        QVERIFY2(failed.Message.contains(QDir::toNativeSeparators(folder().ActivityFile(sideResp, 1)))
                     && failed.Message.contains(QStringLiteral("voll")),
                 qPrintable(failed.Message));
        QVERIFY(!QFile::exists(folder().ActivityFile(sideResp, 1)));
        QVERIFY(!QFile::exists(indexFile()));
        QVERIFY(!QFile::exists(folder().RiskPicture(1)));
    }

    void pictureFolderFailure()
    {
        // A plain file under the folder's name makes creating the folder fail for root as well,
        // where taking away rights would not.
        FFolder->WriteFile(QStringLiteral("Muster GmbH/PROCS/IMG"), "a file in the way");
        const TActivitySaveResult failed = SaveActivity(folder(false), sideResp, skNew, 1, sampleRecord());
        QVERIFY(!failed.Saved);
        const QString img = QDir::toNativeSeparators(FFolder->FilePath(QStringLiteral("Muster GmbH/PROCS/IMG")));
        const QString procs = QDir::toNativeSeparators(FFolder->FilePath(QStringLiteral("Muster GmbH/PROCS")));
        const QString drive = DriveOf(img);
        // The expected text is built with DriveOf itself; an empty drive would match on both sides
        // and hide a fault.
        QVERIFY(!drive.isEmpty());
        // The text is compared in full, with bare carriage returns as line breaks. It names IMG as
        // the folder that cannot be made, but PROCS above it as the one that needs write rights.
        const QString expected =
            "Order \"" + img + "\" kann nicht erstellt werden!\r\rStellen Sie sicher, dass das Laufwerk \"" + drive
            + "\" verfügbar ist, Sie die Rechte haben in den Ordner \"" + procs
            + "\" zu schreiben und auf dem Laufwerk \"" + drive
            + "\" mindestens 1 MB Speicher frei ist. Versuchen Sie es dann erneut oder legen Sie den Ordner manuell "
              "an.";
        QCOMPARE(failed.Message, expected);
        // The version stays written; the index is not.
        QCOMPARE(value(folder().ActivityFile(sideResp, 1), "FILE", "version"), QStringLiteral("1"));
        QVERIFY(!QFile::exists(indexFile()));

        MsgBox::QueueAnswer(MsgBox::Ok);
        QVERIFY(!ReportActivitySave(nullptr, failed));
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown box = MsgBox::ShownBoxes().first();
        QCOMPARE(box.caption, MsgBox::AppTitle);
        QCOMPARE(box.text, expected);
        QCOMPARE(box.icon, MsgBox::Icon::Error);
        QCOMPARE(box.buttons, MsgBox::Buttons(MsgBox::Ok));
    }

    void pictureWriteFailure()
    {
        // A folder under the picture's name: the picture cannot be written.
        const QString picture = FFolder->FilePath(QStringLiteral("Muster GmbH/PROCS/IMG/va-risk1.jpg"));
        // mkpath makes IMG too, so the folder stage passes and the fault comes only when the
        // picture is written.
        QDir().mkpath(picture);
        const TActivitySaveResult failed = SaveActivity(folder(false), sideResp, skNew, 1, sampleRecord());
        QVERIFY(!failed.Saved);
        const QString img = QDir::toNativeSeparators(FFolder->FilePath(QStringLiteral("Muster GmbH/PROCS/IMG")));
        const QString drive = DriveOf(img);
        const QString head = "Risikomatrix \"" + QDir::toNativeSeparators(picture)
                             + "\" kann nicht erstellt werden!\r\rStellen Sie sicher, dass die Datei nicht von einem "
                               "anderen Programm verwendet wird, das Laufwerk \""
                             + drive + "\" verfügbar ist, Sie die Rechte haben in den Ordner \"" + img
                             + "\" zu schreiben und auf dem Laufwerk \"" + drive
                             + "\" mindestens 1 MB Speicher frei ist. Versuchen Sie es dann erneut!\r\rFehler:\r";
        // The end of the message is the system's own wording, which can differ between machines,
        // so only the fixed head is compared and the rest must not be empty.
        QVERIFY2(failed.Message.startsWith(head), qPrintable(failed.Message));
        QVERIFY(failed.Message.size() > head.size()); // the system's reason follows
    }

    void processorSide()
    {
        ClientFiles::CreateCategoriesFile(FClient, folder(false).FileMode());
        {
            // A client whose categories.ini lacks "computing": its initial list goes to the backup.
            TConfigFile categories(DataFolder::Join(FClient, DataFolder::CategoriesFile), TestStore::Mode(false));
            categories.DeleteKey("CATEGORIES", "computing");
        }
        TActivityRecord record = sampleRecord();
        // On this side Responsible is free text, line break included, and not a list of ids as in
        // sampleRecord.
        record.Responsible = QStringLiteral("Auftraggeber AG\r\nHauptstraße 1");
        // Computing takes the place of Purpose: the file stores its ticked entries under purpose
        // as "Lohnbuchhaltung|" and the index as "Lohnbuchhaltung", and the record's own Purpose
        // appears in neither.
        record.Computing = list(0, {"Lohnbuchhaltung", "-Webhosting"});
        record.Subcontractors = QStringLiteral("2|5|");
        record.SubcontractorNames = QStringLiteral("Druckerei, Rechenzentrum");
        QVERIFY(SaveActivity(folder(false), sideProcessor, skNew, 1, record).Saved);

        const QString file = folder().ActivityFile(sideProcessor, 1);
        QVERIFY(file.endsWith(QStringLiteral("PROCS/av1.ini")));
        // Compared with the other side the keys for profiling, scoring, method, processing_law,
        // recipients and risks are missing, and subcontractors is added before toms.
        QCOMPARE(keysOf(file, "VERSION1"), (QStringList{"author",
                                                        "created",
                                                        "process_id",
                                                        "process_name",
                                                        "process_start",
                                                        "process_changed",
                                                        "responsible",
                                                        "purpose",
                                                        "victims",
                                                        "cat_normal",
                                                        "cat_special",
                                                        "transfer",
                                                        "transfer_desc",
                                                        "transfer_reci",
                                                        "transfer_reason",
                                                        "transfer_law",
                                                        "transfer_law_4911",
                                                        "transfer_law_4912",
                                                        "transfer_waranties",
                                                        "del_deadline",
                                                        "software",
                                                        "subcontractors",
                                                        "toms"}));
        QCOMPARE(value(file, "VERSION1", "purpose"), QStringLiteral("Lohnbuchhaltung|"));
        QCOMPARE(value(file, "VERSION1", "subcontractors"), QStringLiteral("2|5|"));
        // The ratings in the record are ignored here: no picture is drawn and not even its folder
        // is made.
        QVERIFY(!QDir(DataFolder::Join(folder().ProcsFolder(), "IMG")).exists());

        const QString index = indexFile(sideProcessor);
        QVERIFY(index.endsWith(QStringLiteral("PROCS/avindex.ini")));
        QCOMPARE(keysOf(index, "1"), (QStringList{"state", "date_created", "date_edited", "id", "process", "agent",
                                                  "purpose", "victims", "cat", "reci", "transfer", "del", "tom"}));
        QCOMPARE(value(index, "1", "agent"), record.Responsible);
        QCOMPARE(value(index, "1", "purpose"), QStringLiteral("Lohnbuchhaltung"));
        // The index shows the names given in SubcontractorNames, while the file keeps the ids; the
        // record's own recipients are not used.
        QCOMPARE(value(index, "1", "reci"), QStringLiteral("Druckerei, Rechenzentrum"));
        QVERIFY(!QFile::exists(indexFile(sideResp)));

        const QString categories = DataFolder::Join(FClient, DataFolder::CategoriesFile);
        QCOMPARE(keysOf(categories, "CATEGORIES-BACKUP"),
                 (QStringList{"computing", "victim_people_av", "personal_data_av", "special_personal_data_av",
                              "basis_of_computing_av", "deadline_av", "software_av"}));
        QVERIFY(value(categories, "CATEGORIES-BACKUP", "computing").startsWith(QStringLiteral("Aktenvernichtung|")));
        QCOMPARE(value(categories, "CATEGORIES", "computing"), QStringLiteral("Lohnbuchhaltung|Webhosting|"));
        QCOMPARE(value(categories, "CATEGORIES", "victim_people"), ClientFiles::InitialCategories()[0].second);

        const TActivityRecord back = ReadProcess(folder(), sideProcessor, 1);
        // Webhosting does not come back, since the file holds ticked entries only.
        QCOMPARE(describe(back.Computing), QStringList{"Lohnbuchhaltung"});
        QCOMPARE(back.Responsible, record.Responsible);
        QCOMPARE(back.Subcontractors, record.Subcontractors);
    }

    void readerDefaultsAndRoundTrip()
    {
        const QString file = folder().ActivityFile(sideResp, 3);
        {
            TConfigFile f(file, TestStore::Mode(false));
            // The reader finds its section through this number: 2 leads to VERSION2, and no
            // VERSION1 is needed.
            f.WriteInteger("FILE", "version", 2);
            f.WriteString("VERSION2", "process_name", "Nur ein Name");
            f.WriteString("VERSION2", "risk_sev_c", "12");
        }
        const TActivityRecord sparse = ReadProcess(folder(), sideResp, 3);
        QCOMPARE(sparse.ProcessName, QStringLiteral("Nur ein Name"));
        // The letter c is position 2. Ratings without a key become 50, a missing date becomes an
        // invalid one, and missing lists are empty, so a sparse file still loads.
        QCOMPARE(sparse.RiskSev[2], 12);
        QCOMPARE(sparse.RiskSev[0], 50);
        QCOMPARE(sparse.RiskProhab[11], 50);
        QCOMPARE(sparse.RiskTotal, int(rskNone));
        QVERIFY(!sparse.Profiling);
        QVERIFY(!sparse.ProcessStart.isValid());
        QVERIFY(sparse.Victims.Items.isEmpty());

        // Scrambled files read back as they were written.
        const TActivityRecord record = sampleRecord();
        // Number 1 is scrambled while number 3 above is plain, so the save and the reads that
        // follow all go through folder(true).
        QVERIFY(SaveActivity(folder(true), sideResp, skNew, 1, record).Saved);
        const TActivityRecord back = ReadProcess(folder(true), sideResp, 1);
        QCOMPARE(back.Purpose, record.Purpose);
        QCOMPARE(back.ProcessStart, record.ProcessStart);
        QCOMPARE(describe(back.ReciExternal), (QStringList{"Banken;x;;", "Finanzamt;x;;"}));
        QCOMPARE(describe(back.Software), QStringList{"Microsoft Office;x;x;x;;x;"});
        QCOMPARE(back.RiskSev, record.RiskSev);
        QCOMPARE(back.RiskProhab, record.RiskProhab);
        QCOMPARE(back.RiskTotal, int(rskHigh));
        QVERIFY(back.Profiling);
        QCOMPARE(GridRow(folder(true), sideResp, 1).at(1), QStringLiteral("Lohnabrechnung "));

        // A rating that holds no number is the store's conversion error.
        {
            TConfigFile f(file, TestStore::Mode(false));
            // Unlike a missing rating, which falls back to 50, a text that is no number must raise
            // an error and not pass as a default.
            f.WriteString("VERSION2", "risk_sev_c", "viel");
        }
        QVERIFY_EXCEPTION_THROWN(ReadProcess(folder(), sideResp, 3), EConvertError);
    }
};

// QTEST_MAIN supplies main with the application object. The moc include has to follow because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestActivityFiles)
#include "test_activityfiles.moc"
