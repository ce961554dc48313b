// Activities from tables: the CSV and XLSX files of the export and tables made by hand (openpyxl,
// inline strings, Windows-1252 CSV) read into new activities with the editor's rules; rows the
// rules refuse are named with their reasons, the others imported through the session's save;
// hostile tables (no zip, a zip bomb, entities, too many columns) refused.
#include "activities/ActivityFiles.h"
#include "exchange/ActivityImport.h"
#include "exchange/SheetReader.h"
#include "export/ExportRun.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "storage/AtomicFile.h"
#include "storage/DataFolder.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/TestStore.h"

#include <QDirIterator>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Folder names of two clients side by side in the fixture's data folder. Source must match the
// client folder that "export/client" brings along, as init() walks it to build Target.
const QString Source = QStringLiteral("Export GmbH");
const QString Target = QStringLiteral("Ziel GmbH");
// A fixed path: an interpreter installed elsewhere counts as absent, and the tests that need it
// are skipped.
const QString Python = QStringLiteral("/usr/bin/python3");
const QString Script = QStringLiteral(VELLOX_SOURCE_DIR "/tests/exchange_sheets.py");

// The import is tried in a real interpreter, since the package may be absent although Python is
// there. A failed import gives a non-zero exit code, a failed start a negative one; both mean
// false.
bool hasOpenpyxl()
{
    return QFileInfo::exists(Python)
           && QProcess::execute(Python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")}) == 0;
}

// The list as one line of text: "|" ends an entry, ";" stands between the entry's name and its
// flags, as in "Buchhaltung;x;x;;|". The order of the list is kept, so a direct comparison also
// checks the order.
QString flagged(const TCheckList& list)
{
    return GetListViewCheckedData(list, false, QStringLiteral("|"), QStringLiteral(";"));
}

// The ticked entries with their flags, in any order: the editor's lists are sorted, the
// source's entries may stand in the order someone else wrote them.
QStringList entries(const TCheckList& list)
{
    // The "|" at the end would leave an empty last part, which SkipEmptyParts drops:
    // "Beschäftigte|Kunden|" gives two entries. Duplicates stay, so an entry imported twice still
    // makes the comparison fail.
    QStringList all = flagged(list).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    all.sort();
    return all;
}

} // namespace

// Each test function, and each row of a _data table, runs between init() and cleanup() with its
// own data folder and session, so numbers and names start afresh. A test obtains a file
// (exportOf(), python() or bytes written directly), reads it into sheets, passes one through
// check() and gives the result to import(). What was saved is then read back from the target
// client's files and compared with the source or with fixed values.
class TestActivityImport : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFolderFixture> FFolder;
    // Works on files inside FFolder, so it has to go first. Declared after it, it is also
    // destroyed before it should cleanup() not have run.
    std::unique_ptr<TSession> FSession;

    // Builds a folder object of its own for reading back, independent of the session's current
    // client.
    TClientFolder client(const QString& name) const { return TClientFolder::AtPath(FFolder->FilePath(name), false); }

    // The export of `format` of the source client; its file.
    QString exportOf(TExportFormat format, TSheduleType side)
    {
        TExportRunOptions options;
        options.Record.Folder = client(Source);
        options.Record.Side = side;
        options.Record.Author = QStringLiteral("x");
        options.Format = format;
        TExportRun run(options);
        const std::optional<QString> file = run.Run();
        // A run without a result becomes an empty path, which the caller's QFileInfo::exists()
        // check turns into a test failure.
        return file.value_or(QString());
    }

    // The first argument is the script's command, the second a file name that is made absolute
    // inside the fixture, the rest is passed on unchanged. {"own", "own.xlsx", "4"} thus runs the
    // script with own, the full path of own.xlsx, and 4.
    QString python(const QStringList& arguments)
    {
        const QString file = FFolder->FilePath(arguments.value(1));
        QProcess process;
        process.start(Python, QStringList{Script, arguments.value(0), file} + arguments.mid(2));
        // A script that fails or takes longer than two minutes leaves a warning with its error
        // output. The path is returned either way, so the result does not tell the caller whether
        // the file was written.
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            qWarning("%s", process.readAllStandardError().constData());
        return file;
    }

    // Checks the sheet against the session's current client, so the outcome depends on what that
    // client already holds. An empty mapping means "assign by the headings"; a given one is used
    // as it is, with the field's index as position and the column as value.
    ActivityImport::TCheckResult check(const TSheet& sheet, TActivitySide side, QVector<int> mapping = {})
    {
        const int header = ActivityImport::HeaderRow(sheet, side);
        // value() yields an empty row for an index outside the sheet, where operator[] would be
        // out of bounds.
        if (mapping.isEmpty())
            mapping = ActivityImport::AutoMapping(sheet.Rows.value(header), side);
        return ActivityImport::Check(FSession->CurrentClient(), side, sheet, header, mapping);
    }

    // Saving is handed in as a function, and this one leads to the session's SaveActivity(). The
    // activitySaved signals that ownExport() counts depend on that route. Returns the number of
    // activities imported.
    int import(const ActivityImport::TCheckResult& checked, TActivitySide side, QString* error = nullptr)
    {
        return ActivityImport::Import(
            FSession->CurrentClient(), side, checked,
            [this](TActivitySide s, TSaveKind kind, int n, const TActivityRecord& r) {
                return FSession->SaveActivity(s, kind, n, r);
            },
            error);
    }

private slots:
    void init()
    {
        // Set before the folder and the session are made, so that code asking Clock gets the same
        // moment throughout the test.
        Clock::SetFixed(QDateTime(QDate(2026, 4, 2), QTime(9, 30, 0)));
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("export/client"));
        // The target: the source's common data (departments, subcontractors, TOM) without its
        // activities.
        const QString from = FFolder->FilePath(Source);
        // The walk covers Source while the copies go to Target beside it, so the tree being walked
        // does not change.
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString relative = QDir(from).relativeFilePath(file);
            // Relative paths use "/" on every platform, and the slash in the prefix limits the
            // match to the folder itself. With no activities copied, the first import gets number
            // 1, which the tests rely on.
            if (relative.startsWith(QLatin1String("PROCS/")))
                continue;
            QFile in(file);
            // A failure here ends init(), and QtTest then does not run the test function on a
            // half-copied client.
            QVERIFY(in.open(QIODevice::ReadOnly));
            FFolder->WriteFile(Target + QLatin1Char('/') + relative, in.readAll());
        }
        // The session is opened after the copying, so it finds the target client complete.
        FSession = std::make_unique<TSession>();
        FFolder->OpenSession(*FSession, Target);
    }
    void cleanup()
    {
        // The session goes before the folder whose files it works on.
        FSession.reset();
        FFolder.reset();
        // Replaces the fixed moment with a null one, so that it does not reach into the next test.
        Clock::SetFixed(QDateTime());
    }

    // The export's CSV and XLSX of both sides come back as the same activities: every active
    // one, with its lists, flags, texts and ratings; the deleted one is refused.
    void ownExport_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("side");
        QTest::addColumn<QVector<int>>("numbers"); // the source's activities that come in
        QTest::addColumn<QString>("refusal");      // why the others do not
        // Both refusals are compared as the start of the text after "Zeile 3: ", so a reason may
        // go on after the words given here.
        const QString deleted = QStringLiteral("Die Tätigkeit ist nicht aktiv (Status \"Gelöscht\").");
        // The processor's "Archiv" names no client, which its editor requires.
        const QString noClient = QStringLiteral("Geben Sie den Auftraggeber und jeden Verantwortlichen an");
        QTest::newRow("csv, controller") << int(TExportFormat::Csv) << int(sideResp) << QVector<int>{1, 3} << deleted;
        QTest::newRow("csv, processor") << int(TExportFormat::Csv) << int(sideProcessor) << QVector<int>{1} << noClient;
        QTest::newRow("xlsx, controller") << int(TExportFormat::Xlsx) << int(sideResp) << QVector<int>{1, 3} << deleted;
        QTest::newRow("xlsx, processor") << int(TExportFormat::Xlsx) << int(sideProcessor) << QVector<int>{1}
                                         << noClient;
    }
    void ownExport()
    {
        QFETCH(int, format);
        QFETCH(int, side);
        QFETCH(QVector<int>, numbers);
        QFETCH(QString, refusal);
        const TActivitySide s = TActivitySide(side);
        const QString file = exportOf(TExportFormat(format), s == sideResp ? shtResp : shtPC);
        QVERIFY(QFileInfo::exists(file));
        const QVector<TSheet> sheets = SheetReader::Read(file);
        // A single sheet is taken whatever its name; among several, the German name of the side
        // decides.
        const auto sheet = std::find_if(sheets.begin(), sheets.end(), [&](const TSheet& t) {
            return sheets.size() == 1
                   || t.Name
                          == (s == sideResp ? QStringLiteral("Verantwortlicher")
                                            : QStringLiteral("Auftragsverarbeitung"));
        });
        // Guards the dereferencing of the iterator below.
        QVERIFY(sheet != sheets.end());
        // The side has to be recognised from the sheet alone, as nothing else is passed in.
        QCOMPARE(ActivityImport::GuessSide(*sheet), s);
        const ActivityImport::TCheckResult checked = check(*sheet, s);
        QCOMPARE(checked.Accepted(), numbers.size());
        QCOMPARE(checked.Refused(), 1);
        // The number alone varies, the noun does not: {1, 3} gives "2 neue Tätigkeiten, 1
        // abgelehnt", {1} gives "1 neue Tätigkeiten, 1 abgelehnt".
        QVERIFY2(checked.Summary().startsWith(
                     QStringLiteral("%1 neue Tätigkeiten, 1 abgelehnt\nZeile 3: ").arg(numbers.size()) + refusal),
                 qPrintable(checked.Summary()));
        // A spy records signals from its creation on, so it has to exist before the import.
        QSignalSpy saved(FSession.get(), &TSession::activitySaved);
        QString error;
        QCOMPARE(import(checked, s, &error), numbers.size());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(saved.count(), numbers.size());

        for (int i = 0; i < numbers.size(); ++i) {
            int version = 0;
            const TActivityRecord a = ActivityFiles::ReadProcess(client(Source), s, numbers[i]);
            // The target numbers its activities without gaps, the source's refused ones leave
            // some. For the controller, i = 1 compares source activity 3 with target activity 2.
            const TActivityRecord b = ActivityFiles::ReadProcess(client(Target), s, i + 1, &version);
            // Version 1 shows that a new activity was made and no existing one was saved again.
            QCOMPARE(version, 1);
            QCOMPARE(b.ProcessName, a.ProcessName);
            QCOMPARE(b.ProcessStart.date(), a.ProcessStart.date());
            // Departments are stored as numbers, each followed by "|". The target cannot take over
            // a 9, so it is cut from the expected value: "1|9|" becomes "1|".
            QCOMPARE(b.Responsible, QString(a.Responsible).remove(QStringLiteral("9|"))); // no department 9
            QCOMPARE(b.Purpose, a.Purpose);
            QCOMPARE(b.Profiling, a.Profiling);
            QCOMPARE(entries(b.Victims), entries(a.Victims));
            QCOMPARE(entries(b.Computing), entries(a.Computing));
            QCOMPARE(entries(b.ReciInternal), entries(a.ReciInternal));
            QCOMPARE(entries(b.Software), entries(a.Software));
            QCOMPARE(entries(b.Toms), entries(a.Toms));
            QCOMPARE(b.TransferWaranties, a.TransferWaranties);
            QCOMPARE(b.Subcontractors, a.Subcontractors);
            QCOMPARE(b.RiskSev, a.RiskSev);
            QCOMPARE(b.RiskProhab, a.RiskProhab);
            // Checked for the controller's side alone, and for the file's existence, not for its
            // contents.
            if (s == sideResp)
                QVERIFY(QFileInfo::exists(client(Target).RiskPicture(i + 1)));
            // Read from the file directly, since the record does not show who saved it. The author
            // expected is that of the session which imported, not the "x" that exportOf() puts on
            // the export.
            const TConfigFile stamped = TConfigFile::ForReading(client(Target).ActivityFile(s, i + 1),
                                                                TestStore::Mode(false));
            QCOMPARE(stamped.ReadString(QStringLiteral("VERSION1"), QStringLiteral("author"), QString()),
                     FSession->Store().Author());
        }
        // A second import of the same table: every name is taken now.
        QCOMPARE(check(*sheet, s).Accepted(), 0);
    }

    // A user's own sheet (openpyxl): columns assigned by hand, dates as date cells; the row
    // without a name is refused with the editor's message, the others imported, their new
    // entries kept in the client's selection lists.
    void ownSheet()
    {
        if (!hasOpenpyxl())
            QSKIP("python3-openpyxl is not installed");
        const QString file = python({QStringLiteral("own"), QStringLiteral("own.xlsx"), QStringLiteral("4")});
        const QVector<TSheet> sheets = SheetReader::Read(file);
        QCOMPARE(sheets.size(), 1);
        const TSheet& sheet = sheets.first();
        // Row indexes count from 0. The first row is taken as the header even though, as the next
        // lines show, no heading in it is recognised.
        QCOMPARE(ActivityImport::HeaderRow(sheet, sideResp), 0);
        QVector<int> mapping = ActivityImport::AutoMapping(sheet.Rows[0], sideResp);
        // A negative column means that the field is not assigned. The mapping still has a place
        // for each field, which assign() below fills.
        QVERIFY(std::all_of(mapping.begin(), mapping.end(), [](int c) { return c < 0; }));
        const QVector<ActivityImport::TField>& fields = ActivityImport::Fields(sideResp);
        // Finds the field's index by its key and enters the column there, as Fields() and the
        // mapping share their order. A key that matches no field changes nothing, so a misspelt
        // one shows up in the checks further down.
        const auto assign = [&](const char* key, int column) {
            for (int f = 0; f < fields.size(); ++f) {
                if (fields[f].Key == QLatin1String(key))
                    mapping[f] = column;
            }
        };
        assign("process_name", 0);
        assign("process_start", 1);
        assign("responsible", 2);
        assign("purpose", 3);
        assign("profiling", 4);
        assign("scoring", 5);
        assign("processing_law", 6);
        assign("victims", 7);
        assign("cat_normal", 8);
        assign("reci_internal", 9);
        assign("del_deadline", 10);
        assign("toms", 11);
        assign("software", 12);
        const ActivityImport::TCheckResult checked = check(sheet, sideResp, mapping);
        QCOMPARE(checked.Accepted(), 3);
        QCOMPARE(checked.Refused(), 1);
        QVERIFY2(checked.Summary().contains(QStringLiteral("Zeile 3: Geben Sie eine Verarbeitungstätigkeit ein!")),
                 qPrintable(checked.Summary()));
        QCOMPARE(import(checked, sideResp), 3);

        const TActivityRecord r = ActivityFiles::ReadProcess(client(Target), sideResp, 2);
        QCOMPARE(r.ProcessName, QStringLiteral("Tätigkeit 03 - Übersicht"));
        QCOMPARE(r.ProcessStart.date(), QDate(2025, 3, 3));
        QCOMPARE(r.Responsible, QStringLiteral("1|"));
        QCOMPARE(r.Purpose, QStringLiteral("Zweck Nr. 3\r\nmit Umlauten äöü und 5 €"));
        // Empty flags keep their place between the semicolons. "Buchhaltung" has its first and
        // second flag set, "Excel" in the next line its first and sixth.
        QCOMPARE(flagged(r.ReciInternal), QStringLiteral("Buchhaltung;x;x;;|"));
        QCOMPARE(flagged(r.Software), QStringLiteral("Excel;x;;;;;x;|"));
        QCOMPARE(flagged(r.Victims), QStringLiteral("Beschäftigte|Kunden|"));
        QCOMPARE(r.RiskTotal, int(rskMedium)); // the start ratings lie in the middle zone
        // "Excel" joined the client's software list, the built-in entries stayed.
        const TConfigFile categories = TConfigFile::ForReading(client(Target).CategoriesFile(), TestStore::Mode(false));
        // Read from the client's file, to show that the new entry was written and does not just
        // live in the session.
        const QString software = categories.ReadString(QStringLiteral("CATEGORIES"), QStringLiteral("software"),
                                                       QString());
        QVERIFY2(software.contains(QStringLiteral("Excel|")) && software.contains(QStringLiteral("Microsoft Office|")),
                 qPrintable(software));
    }

    // Cells as other writers make them: inline strings in runs, a formula's stored result, a
    // boolean and a number; nothing is evaluated.
    void inlineStrings()
    {
        // The interpreter is enough here; openpyxl is not asked for.
        if (!QFileInfo::exists(Python))
            QSKIP("python3 is missing");
        const QVector<TSheet> sheets = SheetReader::Read(
            python({QStringLiteral("inline"), QStringLiteral("inline.xlsx")}));
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets[0].Name, QStringLiteral("Liste"));
        QCOMPARE(sheets[0].Rows.size(), 3);
        // The column without a heading comes as an empty text, so a cell's index remains its
        // column in the sheet.
        QCOMPARE(sheets[0].Rows[0],
                 (QStringList{"Verarbeitungstätigkeit", "Zweck der Verarbeitung", "Profiling", "", "Risikostufe"}));
        // An empty row is kept as an empty list. Dropping it would shift the rows after it, and
        // the line numbers named in refusals would no longer match the sheet.
        QCOMPARE(sheets[0].Rows[1], QStringList());
        // Values arrive as text whatever the cell's type, a number with a decimal point and not a
        // German comma.
        QCOMPARE(sheets[0].Rows[2], (QStringList{"Webshop", "Bestellungen & Versand", "0", "", "2.5"}));
    }

    // A CSV in Windows-1252 with "," and quoted cells over several lines, and the apostrophe
    // that guards a formula.
    void csvForms()
    {
        // 0xE4 followed by "t" is not valid UTF-8, so the reader has to fall back to the ANSI code
        // page to get "ä".
        const QByteArray ansi = "Verarbeitungst\xe4tigkeit,Zweck der Verarbeitung\r\n"
                                "\"Geb\xfchren, M\xe4rz\",\"Zeile 1\r\nZeile \"\"2\"\"\"\r\n"
                                "'=HYPERLINK(1),'+49\r\n";
        const TSheet sheet = SheetReader::ReadCsv(ansi, QStringLiteral("t"));
        // Four lines of text but three rows: the line break inside the quotes belongs to the cell.
        // The doubled quotes around the 2 become single ones.
        QCOMPARE(sheet.Rows.size(), 3);
        QCOMPARE(sheet.Rows[0], (QStringList{"Verarbeitungstätigkeit", "Zweck der Verarbeitung"}));
        QCOMPARE(sheet.Rows[1], (QStringList{"Gebühren, März", "Zeile 1\r\nZeile \"2\""}));
        QCOMPARE(sheet.Rows[2], (QStringList{"=HYPERLINK(1)", "+49"}));
        // UTF-8 with a byte order mark, and ";" as separator. The literal is split after \xBC
        // because "c" is a hex digit and would otherwise be read as part of the escape.
        const TSheet utf8 = SheetReader::ReadCsv("\xEF\xBB\xBFName;Zweck\r\nK\xC3\xBC"
                                                 "che;x",
                                                 QStringLiteral("t"));
        QCOMPARE(utf8.Rows[1], (QStringList{"Küche", "x"}));
        // A quote still open at the end of the data is an error; the rest of the file is not taken
        // as one long cell.
        QVERIFY_EXCEPTION_THROWN(SheetReader::ReadCsv("a;\"open\r\n", QStringLiteral("t")), EVelloxError);
    }

    // Rows the editor's rules refuse, each with its reason; the rest goes in.
    void refusedRows_data()
    {
        QTest::addColumn<QString>("row");
        // A part of the message is enough, as refusedRows() looks for it with contains().
        QTest::addColumn<QString>("reason");
        // Name; department; purpose; profiling; scoring; legal basis; victims; data; internal; deadline; TOM
        const QString good = QStringLiteral(
            "%1;Personalabteilung;Zweck;Nein;Nein;Art. 6;Kunden;Adressdaten;Buchhaltung;sofort;VA DATENSICHERUNG");
        QTest::newRow("no department") << QStringLiteral(
            "A;;Zweck;Nein;Nein;Art. 6;Kunden;Adressdaten;Buchhaltung;sofort;VA DATENSICHERUNG")
                                       << QStringLiteral("Legen Sie mindestens eine verantwortliche Fachabteilung an");
        QTest::newRow("unknown department")
            << QStringLiteral("A;Keller;Zweck;Nein;Nein;Art. 6;Kunden;Adressdaten;Buchhaltung;sofort;VA DATENSICHERUNG")
            << QStringLiteral("Die Fachabteilung \"Keller\" ist beim Mandanten nicht angelegt.");
        QTest::newRow("no profiling answer")
            << QStringLiteral(
                   "A;Personalabteilung;Zweck;;Nein;Art. 6;Kunden;Adressdaten;Buchhaltung;sofort;VA DATENSICHERUNG")
            << QStringLiteral("Geben Sie an, ob diese Verarbeitungstätigkeit dem Profiling dient!");
        QTest::newRow("name too long") << good.arg(QString(51, QLatin1Char('n'))) << QStringLiteral("zu lang");
        QTest::newRow("name with slash") << good.arg(QStringLiteral("Lohn/Gehalt")) << QStringLiteral("\"/\"");
        QTest::newRow("escape word") << QStringLiteral(
            "A;Personalabteilung;Zweck;Nein;Nein;Art. 6;chr:#13;Adressdaten;Buchhaltung;sofort;VA DATENSICHERUNG")
                                     << QStringLiteral("chr:#13");
        QTest::newRow("unknown TOM") << QStringLiteral(
            "A;Personalabteilung;Zweck;Nein;Nein;Art. 6;Kunden;Adressdaten;Buchhaltung;sofort;VA KELLER")
                                     << QStringLiteral("TOM-Anlage");
        // Flags stand in brackets after the entry. "Buchhaltung" itself is accepted, as the good
        // row shows, so the refusal comes from the "X".
        QTest::newRow("unknown flag") << QStringLiteral(
            "A;Personalabteilung;Zweck;Nein;Nein;Art. 6;Kunden;Adressdaten;Buchhaltung (X);sofort;VA DATENSICHERUNG")
                                      << QStringLiteral("unbekanntes Kennzeichen");
        // The same name as the good row in refusedRows(). Nothing has been saved when the check
        // runs, so names have to be compared within the table as well as with the client.
        QTest::newRow("twice in the table")
            << good.arg(QStringLiteral("Zweimal")) << QStringLiteral("ist bereits vorhanden");
    }
    void refusedRows()
    {
        QFETCH(QString, row);
        QFETCH(QString, reason);
        // check() is called without a mapping, so these headings must be ones that AutoMapping()
        // recognises. Their order is that of the eleven cells in each row.
        const QString header = QStringLiteral(
            "Verarbeitungstätigkeit;Fachabteilungen;Zweck der Verarbeitung;Profiling;Scoring;"
            "Rechtsgrundlagen;Betroffene Personen;Datenkategorien;Interne Empfänger;"
            "Löschfristen;TOM Anlagen");
        const QString good = QStringLiteral(
            "Zweimal;Personalabteilung;Zweck;Nein;Nein;Art. 6;Kunden;Adressdaten;Buchhaltung;sofort;VA DATENSICHERUNG");
        // The good row comes first, so that a repeated name is refused on the row under test and
        // not on the good one.
        const TSheet sheet = SheetReader::ReadCsv((header + "\r\n" + good + "\r\n" + row + "\r\n").toUtf8(),
                                                  QStringLiteral("t"));
        const ActivityImport::TCheckResult checked = check(sheet, sideResp);
        QCOMPARE(checked.Rows.size(), 2);
        QVERIFY(checked.Rows[0].Accepted);
        QVERIFY(!checked.Rows[1].Accepted);
        // Row is the line in the table, counted from 1 with the header: header 1, good row 2,
        // tested row 3. The index in Rows counts data rows from 0.
        QCOMPARE(checked.Rows[1].Row, 3);
        QVERIFY2(checked.Rows[1].Reason.contains(reason), qPrintable(checked.Rows[1].Reason));
        // The whole result is passed on, the refused row included; import() has to leave that one
        // out.
        QCOMPARE(import(checked, sideResp), 1);
        // The good row took number 1, so a file with number 2 would mean that the refused row had
        // been saved.
        QVERIFY(!QFileInfo::exists(client(Target).ActivityFile(sideResp, 2)));
    }

    // Tables that are refused before any row is read.
    void hostileTables_data()
    {
        // Chooses a branch in hostileTables(); for "bomb" and "entities" it is also the script's
        // command and the name of the file.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no zip") << QStringLiteral("binary") << QStringLiteral("keine XLSX-Datei");
        QTest::newRow("zip bomb") << QStringLiteral("bomb") << QStringLiteral("zu groß");
        QTest::newRow("entities") << QStringLiteral("entities") << QStringLiteral("Dokumenttypdeklaration");
        QTest::newRow("too many columns") << QStringLiteral("columns") << QStringLiteral("Spalten");
        QTest::newRow("other format") << QStringLiteral("ods") << QStringLiteral("CSV oder XLSX");
    }
    void hostileTables()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QString file;
        if (kind == QLatin1String("binary")) {
            // The length is given because the data holds zero bytes, at which a plain C string
            // would end; 14 includes the literal's closing zero. The split after \x7f keeps the
            // "E" from being read as a hex digit.
            FFolder->WriteFile(QStringLiteral("x.xlsx"), QByteArray("\x7f"
                                                                    "ELF\0\0\0binary",
                                                                    14));
            file = FFolder->FilePath(QStringLiteral("x.xlsx"));
        } else if (kind == QLatin1String("columns")) {
            // MaxColumns + 1 separators make MaxColumns + 2 empty cells, which is above the limit.
            FFolder->WriteFile(QStringLiteral("x.csv"), QByteArray(SheetReader::MaxColumns + 1, ';'));
            file = FFolder->FilePath(QStringLiteral("x.csv"));
        } else if (kind == QLatin1String("ods")) {
            FFolder->WriteFile(QStringLiteral("x.ods"), "PK");
            file = FFolder->FilePath(QStringLiteral("x.ods"));
        } else {
            if (!QFileInfo::exists(Python))
                QSKIP("python3 is missing");
            file = python({kind, kind + QStringLiteral(".xlsx")});
        }
        QElapsedTimer timer;
        // Started after the file has been made, so the script's running time does not count.
        timer.start();
        try {
            SheetReader::Read(file);
            // QFAIL leaves the test function by returning, so the catch below does not take it for
            // a refusal.
            QFAIL("read");
        } catch (const EVelloxError& e) {
            QVERIFY2(e.Message().contains(reason), qPrintable(e.Message()));
        }
        // Besides the right message, the refusal has to come quickly: a table that was fully
        // unpacked or expanded first could take far longer.
        QVERIFY(timer.elapsed() < 5000);
    }
};

// Supplies main() with the application object and runs the slots above. The .moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestActivityImport)
#include "test_activityimport.moc"
