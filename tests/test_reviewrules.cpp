/*
 * Exercises the review rules against plain values and against a temporary data folder, with no
 * window open. Pure rules such as the due test, the cell test and the time estimate get tables of
 * inputs and expected results, while the index, the to-do list and the departments file are
 * written, read back and partly checked as raw file content. The folder fixture and the user name
 * are shared by the test methods and set up anew before each run of one, so no test depends on
 * files left by another. The search tests keep one search object over several steps, because its
 * position and count carry over from step to step.
 */
#include "commondata/DepartmentFiles.h"
#include "review/AssistRules.h"
#include "review/EvaluationRules.h"
#include "review/SearchRules.h"
#include "review/StandardActivities.h"
#include "session/ActivityList.h"
#include "storage/ClientFolder.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/TestStore.h"

#include <QFile>
#include <QtTest>

#include <memory>

using namespace SearchRules;

Q_DECLARE_METATYPE(SearchRules::TDirection)

namespace {

// Also the name of the client's directory below the fixture's folder: tests that write files
// directly build paths such as Client + "/PROCS/avindex.ini", so it has to match the directory the
// fixture provides.
const QString Client = QStringLiteral("Muster GmbH");

// The order is day, month, year, as German dates are written, and so the reverse of QDate's own:
// at(4, 6, 2026, 11) is 4 June 2026, 11:00 local time.
QDateTime at(int day, int month, int year, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// A grid of data rows; `names` are the texts of column 1, each with the blank every cell ends with.
TGrid grid(const QStringList& names, int selectedRow)
{
    // Rows count from 1, so row 1 shows names[0] and RowCount is also the number of the last row.
    // Column 0 holds the row number without a trailing blank, and columns from 2 on are empty.
    TGrid g;
    g.RowCount = names.size();
    // The list is captured by value, so the grid stays usable after the caller's list is gone.
    // value() yields an empty text for a row outside the list, where at() would assert.
    g.Cell = [names](int row, int column, QString& text) {
        text = column == 0 ? QString::number(row) : column == 1 ? names.value(row - 1) + QLatin1Char(' ') : QString();
    };
    // With rows counted from 1, a selectedRow of 0 means that no data row is selected.
    g.SelectedRow = selectedRow;
    return g;
}

QString fileSection(const QString& path, const QString& key)
{
    const TConfigFile file = TConfigFile::ForReading(path, TestStore::Mode(false));
    return file.ReadString(QStringLiteral("FILE"), key, QStringLiteral("<none>"));
}

} // namespace

// The review rules without windows: when an activity is due, the search's cell test and steps,
// the assistant's estimate, its to-do list and its main department.
class TestReviewRules : public QObject
{
    Q_OBJECT

private:
    // Holds the folder of the current test; valid only between init() and cleanup().
    std::unique_ptr<DataFolderFixture> FFolder;
    // Read anew by each call of client(), so a test can change it halfway to act as a second user,
    // as mainDepartmentVersions() does.
    QString FUser;

    // The client's files, stamped by FUser.
    TClientFolder client() const
    {
        TStoreContext store;
        store.LoginName = FUser;
        return TClientFolder(store, FFolder->Path(), Client, false);
    }
    // The due rows of a side, from the list the session would hold of the client.
    std::optional<QVector<EvaluationRules::TRow>> dueRows(TActivitySide side, const QDateTime& now) const
    {
        // The side picks both the list and the index file, so the two uses must agree. The index
        // is read first, then handed to the list, and DueRows filters the list against the given
        // time with the default settings. An exception thrown on the way passes through to the
        // test.
        TActivityList activities(side);
        activities.Reset(ActivityIndex::Read(client(), side));
        return EvaluationRules::DueRows(activities, now, TCommonSettings());
    }

private slots:
    // Qt Test calls this before every test function and, for data-driven ones, before every data
    // row. Each row therefore starts with a fresh folder and the first user's name.
    void init()
    {
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("review"));
        FUser = QStringLiteral("prüfer");
    }
    // Runs after each test function or data row, so the old folder object is gone before init()
    // builds the next; otherwise two would exist for a moment, as make_unique finishes before the
    // assignment drops the old one.
    void cleanup() { FFolder.reset(); }

    // ---- due rule ----

    void dueRule_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<QDateTime>("edited");
        QTest::addColumn<int>("risk");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("due");

        // Created at noon on the 1st and never changed: the first window runs from the 4th
        // 12:00 to the 18th 12:00 (14 days by default).
        const QDateTime noon = at(1, 6, 2026, 12);
        // The window opens 3 days after creation and stays open for 14, so it closes 17 days after
        // creation. One hour before the opening the entry still rests.
        QTest::newRow("resting, 4th 11:00") << "active" << noon << noon << 0 << at(4, 6, 2026, 11) << false;
        QTest::newRow("window, 4th 13:00") << "active" << noon << noon << 0 << at(4, 6, 2026, 13) << true;
        QTest::newRow("window, 18th 11:00") << "active" << noon << noon << 0 << at(18, 6, 2026, 11) << true;
        QTest::newRow("after window, 18th 13:00") << "active" << noon << noon << 0 << at(18, 6, 2026, 13) << false;
        QTest::newRow("window start is strict") << "active" << noon << noon << 0 << at(4, 6, 2026, 12) << false;
        QTest::newRow("window end is strict") << "active" << noon << noon << 0 << at(18, 6, 2026, 12) << false;
        // Changed once: the window no longer applies, only the risk's interval.
        QTest::newRow("changed, no window")
            << "active" << noon << at(1, 6, 2026, 12, 1) << 0 << at(4, 6, 2026, 13) << false;
        // The risk's interval applies to unchanged entries too: the window closed long ago, but
        // 365 days and one minute have passed since the last edit.
        QTest::newRow("unchanged, low risk after a year")
            << "active" << noon << noon << 1 << at(1, 6, 2027, 12, 1) << true;

        // This time lies inside the creation window of an entry made at noon on the 1st (4th to
        // 18th). The rows below therefore give an edited date that differs from the created one;
        // with equal dates the window would make them due whatever their risk, and the rows
        // expecting false would fail.
        const QDateTime now = at(15, 6, 2026, 10);
        QTest::newRow("high risk, 91 days") << "active" << noon << now.addDays(-91) << 3 << now << true;
        QTest::newRow("high risk, 89 days") << "active" << noon << now.addDays(-89) << 3 << now << false;
        // The comparison is strict here as well: with 90 days for high risk, an entry is due only
        // once more than 90 days have passed.
        QTest::newRow("high risk, exactly 90 days") << "active" << noon << now.addDays(-90) << 3 << now << false;
        QTest::newRow("risk, 181 days") << "active" << noon << now.addDays(-181) << 2 << now << true;
        QTest::newRow("risk, 179 days") << "active" << noon << now.addDays(-179) << 2 << now << false;
        QTest::newRow("low risk, 366 days") << "active" << noon << now.addDays(-366) << 1 << now << true;
        QTest::newRow("low risk, 364 days") << "active" << noon << now.addDays(-364) << 1 << now << false;
        QTest::newRow("no risk, 366 days") << "active" << noon << now.addDays(-366) << 0 << now << true;
        // A risk of 7 matches none of the levels 0 to 3 and so has no interval, which is why even
        // 2000 days do not make the entry due.
        QTest::newRow("unknown risk never") << "active" << noon << now.addDays(-2000) << 7 << now << false;

        // More than six years old and used with high risk, so an active entry with these dates
        // would be due. Where the result is false, the state alone is the cause.
        const QDateTime old = at(1, 1, 2020, 8);
        QTest::newRow("del never") << "del" << old << old << 3 << now << false;
        QTest::newRow("del never, in window") << "del" << noon << noon << 0 << at(5, 6, 2026, 12) << false;
        QTest::newRow("paused never") << "pause" << old << old << 3 << now << false;
        QTest::newRow("state is exact") << "Active" << old << old << 3 << now << false;
        // Dates the entry does not hold are the zero date: long past.
        const QDateTime zero = EvaluationRules::ZeroDateTime();
        // Created and edited are equal, so the entry counts as unchanged. Its window closed long
        // ago, and the interval since the last edit makes it due.
        QTest::newRow("no dates") << "active" << zero << zero << 0 << now << true;
    }
    void dueRule()
    {
        QFETCH(QString, state);
        QFETCH(QDateTime, created);
        QFETCH(QDateTime, edited);
        QFETCH(int, risk);
        QFETCH(QDateTime, now);
        QFETCH(bool, due);
        // Aggregate initialisation follows the member order, so state, created, edited and risk
        // must stay in this sequence. Swapping the two dates would still compile.
        EvaluationRules::TEntry entry{state, created, edited, risk};
        QCOMPARE(EvaluationRules::IsDue(entry, now, TCommonSettings()), due);
    }

    // The intervals are the settings'.
    void dueRuleFollowsSettings()
    {
        TCommonSettings settings;
        settings.EvalHighRiskDays = 30;
        settings.EvalAfterCreationDays = 1;
        const QDateTime now = at(15, 6, 2026, 10);
        const QDateTime created = at(1, 1, 2026, 8);
        // 31 days exceed the 30 set above but not the default of 90, so this passes only if the
        // setting is really used. The created date differs from the edited one, which keeps the
        // window out of it.
        QVERIFY(EvaluationRules::IsDue({QStringLiteral("active"), created, now.addDays(-31), 3}, now, settings));
        QVERIFY(!EvaluationRules::IsDue({QStringLiteral("active"), created, now.addDays(-29), 3}, now, settings));
        const QDateTime fresh = at(10, 6, 2026, 12);
        // With one day after creation the window runs from the 13th 12:00 to the 14th 12:00; the
        // opening still comes 3 days after creation. The next check, at 13:00 on the 14th, would
        // be due under the default of 14 days.
        QVERIFY(EvaluationRules::IsDue({QStringLiteral("active"), fresh, fresh, 0}, at(13, 6, 2026, 18), settings));
        QVERIFY(!EvaluationRules::IsDue({QStringLiteral("active"), fresh, fresh, 0}, at(14, 6, 2026, 13), settings));
    }

    // The index as the dialog lists it: due entries only, "-" for what an entry lacks, an entry
    // without "state" counted as active, missing dates as the zero date.
    void dueRowsOfTheIndex()
    {
        const auto rows = dueRows(sideResp, at(15, 6, 2026, 10));
        // QVERIFY leaves the method on failure, so the dereference below is reached only with a
        // value present.
        QVERIFY(rows);
        QStringList listed;
        for (const EvaluationRules::TRow& row : *rows)
            listed << (QStringList{row.Id, row.Process, row.Risk, row.Edited}.join(QLatin1Char('|')));
        // The order counts, as whole lists are compared. Entry 1 was edited 106 days before,
        // beyond the 90 for high risk. Entry 2 has no risk text and is not yet 14 days old, so
        // only the creation window, open from the 4th to the 18th, brings it in. The last line is
        // an entry with neither id nor process, shown as "-".
        QCOMPARE(listed, (QStringList{
                             QStringLiteral("1|Lohnabrechnung|Hohes Risiko|01.03.2026 09:00"),
                             QStringLiteral("2|Bewerbungen||01.06.2026 12:00"),
                             QStringLiteral("5|Ohne Status|Risiko|01.01.2025 08:00"),
                             QStringLiteral("-|-|Risiko|01.01.2025 08:00"),
                         }));

        const auto processor = dueRows(sideProcessor, at(15, 6, 2026, 10));
        QVERIFY(processor);
        // Checked before at(0), which asserts on an empty list.
        QCOMPARE(processor->size(), 1);
        QCOMPARE(processor->at(0).Process, QStringLiteral("Hosting"));
    }

    void dueRowsWithoutIndexOrWithBadValues()
    {
        // A missing index gives no value at all, which a caller can tell from an index that exists
        // but has nothing due. The file must be there beforehand, or remove() fails and ends the
        // test.
        QVERIFY(QFile::remove(client().IndexFile(sideProcessor)));
        QVERIFY(!dueRows(sideProcessor, at(15, 6, 2026, 10)));

        // A value that is present but unreadable raises an error, unlike a missing date, which
        // counts as the zero date. The same holds below for a risk that is not a number.
        FFolder->WriteFile(Client + QStringLiteral("/PROCS/avindex.ini"),
                           "[1]\nstate=active\ndate_created=gestern\nid=1\nprocess=A\n");
        QVERIFY_EXCEPTION_THROWN(dueRows(sideProcessor, at(15, 6, 2026, 10)), EConvertError);
        FFolder->WriteFile(Client + QStringLiteral("/PROCS/avindex.ini"),
                           "[1]\nstate=active\nrisk_total=hoch\nid=1\nprocess=A\n");
        QVERIFY_EXCEPTION_THROWN(dueRows(sideProcessor, at(15, 6, 2026, 10)), EConvertError);
    }

    // ---- search ----

    void cellTest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("matches");

        // clang-format off
        QTest::newRow("part, case ignored") << "LOHN" << "lohnabrechnung " << false << false << true;
        QTest::newRow("part, case counts") << "LOHN" << "lohnabrechnung " << true << false << false;
        QTest::newRow("part, same case") << "Lohn" << "Lohnabrechnung " << true << false << true;
        QTest::newRow("absent") << "kunden" << "Lohnabrechnung " << false << false << false;
        QTest::newRow("equal cell, whole words") << "x" << "x" << true << true << true;
        // Case is ignored by lowering both texts before they are compared, so the equality of cell
        // and search text has to be tested after that step and not before.
        QTest::newRow("equal after lower case") << "X" << "x" << false << true << true;
        // Every grid cell ends with one blank, which ends the last word.
        QTest::newRow("trailing blank") << "lohnabrechnung" << "Lohnabrechnung " << false << true << true;
        QTest::newRow("last word before blank") << "abrechnung" << "Monatliche Abrechnung " << false << true << true;
        QTest::newRow("last word at end") << "abrechnung" << "Monatliche Abrechnung" << false << true << true;
        QTest::newRow("first word") << "monatliche" << "Monatliche Abrechnung " << false << true << true;
        QTest::newRow("inside a word") << "abrechnung" << "Lohnabrechnung " << false << true << false;
        // "kunden" follows directly on "m" here, so the start of the occurrence fails, although a
        // blank ends it properly. A whole word needs a separator or the cell's edge on both sides.
        QTest::newRow("end of a word") << "kunden" << "Stammkunden " << false << true << false;
        QTest::newRow("end of a word at the end") << "kunden" << "Stammkunden" << false << true << false;
        QTest::newRow("word in the middle") << "für" << "Daten für Kunden " << false << true << true;
        // After an occurrence inside a word the rest starts like a cell.
        QTest::newRow("Kundenkunden x") << "kunden" << "Kundenkunden x" << false << true << true;
        QTest::newRow("Kundenkunden") << "kunden" << "Kundenkunden" << false << true << true;
        // The rest after the first occurrence is "kundenx": its start counts as a word's
        // beginning, but the "x" behind it is no separator.
        QTest::newRow("Kundenkundenx") << "kunden" << "Kundenkundenx" << false << true << false;
        QTest::newRow("whole words, case counts") << "Kunden" << "kunden x" << true << true << false;
        // Separators: codes below 33 and above 255; punctuation and umlauts belong to words.
        QTest::newRow("tab separates") << "kunden" << QStringLiteral("Alt\tkunden") << false << true << true;
        QTest::newRow("hyphen joins") << "daten" << "Bank-Daten " << false << true << false;
        QTest::newRow("comma joins") << "daten" << "Bank,Daten " << false << true << false;
        // The en dash has code 8211, above 255. The escape takes exactly four hex digits, so the
        // "D" and "a" after it are not swallowed.
        QTest::newRow("en dash separates") << "daten" << QStringLiteral("Bank\u2013Daten ") << false << true << true;
        QTest::newRow("umlaut joins") << "kunden" << QStringLiteral("Kundenä x") << false << true << false;
        QTest::newRow("empty text, whole words") << "" << "abc" << false << true << false;
        // clang-format on
    }
    void cellTest()
    {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWords);
        QFETCH(bool, matches);
        // The options start from their defaults and both flags are set explicitly, so a change of
        // the defaults does not alter these rows.
        TOptions options;
        options.CaseSensitive = caseSensitive;
        options.WholeWords = wholeWords;
        QCOMPARE(CellMatches(text, cell, options), matches);
    }

    // "gesamt" goes through every match, then reports the end, then starts over at row 1.
    void wholeStepsThroughAndOver()
    {
        // The matches lie in rows 5, 7 and 9, none of them the selected row 1, so each hit is
        // reported as Found and not as FoundSelected.
        const QStringList names{"A", "B", "C", "D", "Kunden", "E", "Kunden neu", "F", "Alte Kunden"};
        TSearch search;
        const QVector<int> name{1};
        const TOptions options;
        QVector<int> rows;
        QVector<TOutcome> outcomes;
        for (int i = 0; i < 5; ++i) {
            // The grid is rebuilt with row 1 selected every time. That the rows still advance
            // shows that a "Whole" search goes on from the position kept in the search object and
            // ignores the selection.
            const TStep step = search.Step(QStringLiteral("kunden"), TDirection::Whole, options, name, grid(names, 1));
            rows << step.Row;
            outcomes << step.Outcome;
        }
        // The fourth step runs from row 10 past the end, reports row 0 and puts the position back;
        // the fifth finds row 5 again.
        QCOMPARE(rows, (QVector<int>{5, 7, 9, 0, 5}));
        QCOMPARE(outcomes, (QVector<TOutcome>{TOutcome::Found, TOutcome::Found, TOutcome::Found, TOutcome::Finished,
                                              TOutcome::Found}));
        // The count keeps its value over the reset.
        QCOMPARE(search.Count(), 4);
        QCOMPARE(search.Pos(), 5);
    }

    void notFoundAndOtherScopes()
    {
        const QStringList names{"A", "B"};
        TSearch search;
        TStep step = search.Step(QStringLiteral("z"), TDirection::Whole, TOptions(), {1}, grid(names, 0));
        // NotFound and not Finished, because the count is still 0. Once something was found, a
        // pass without a further match reports Finished instead.
        QCOMPARE(step.Outcome, TOutcome::NotFound);
        // Only the ticked columns are searched: column 0 holds the number.
        step = search.Step(QStringLiteral("2"), TDirection::Whole, TOptions(), {1}, grid(names, 0));
        QCOMPARE(step.Outcome, TOutcome::NotFound);
        // With column 0 ticked, the row number itself is searched, so "2" hits row 2. The same
        // object is used on: a fruitless pass leaves it ready to start over.
        step = search.Step(QStringLiteral("2"), TDirection::Whole, TOptions(), {0, 1}, grid(names, 0));
        QCOMPARE(step.Row, 2);
    }

    // "nach oben" chosen while row 7 is selected tests rows 6 to 1; a match in the selected row
    // is told as such.
    void upFromTheSelectedRow()
    {
        const QStringList names{"Kunden", "B", "Kunden", "D", "E", "F", "Kunden", "H"};
        TSearch search;
        search.ChangeDirection(TDirection::Up, 7);
        QCOMPARE(search.Pos(), 7);
        // Row 7 holds a match too but is skipped, since the search begins one row above the
        // selection. Row 3 is the first hit on the way up.
        TStep step = search.Step(QStringLiteral("kunden"), TDirection::Up, TOptions(), {1}, grid(names, 7));
        QCOMPARE(step.Row, 3);
        QCOMPARE(step.Outcome, TOutcome::Found);
        // The selection passed in follows the row just found, as if the hit had been selected in
        // the grid.
        step = search.Step(QStringLiteral("kunden"), TDirection::Up, TOptions(), {1}, grid(names, 3));
        QCOMPARE(step.Row, 1);
        step = search.Step(QStringLiteral("kunden"), TDirection::Up, TOptions(), {1}, grid(names, 1));
        QCOMPARE(step.Outcome, TOutcome::Finished);
        // "nach oben" and "nach unten" start again at the selected row.
        QCOMPARE(search.Pos(), 1);

        // A fresh search in the whole direction begins at row 1 and does test the selected row, so
        // the hit there is FoundSelected. Upwards and downwards, the selected row is left out.
        TSearch whole;
        step = whole.Step(QStringLiteral("kunden"), TDirection::Whole, TOptions(), {1}, grid(names, 1));
        QCOMPARE(step.Row, 1);
        QCOMPARE(step.Outcome, TOutcome::FoundSelected);
    }

    void downAndDirectionChange()
    {
        const QStringList names{"Kunden", "B", "Kunden", "D", "Kunden"};
        TSearch search;
        // Only fills the count: the hit in row 1 makes it 1, so that the reset by the direction
        // change below can be seen.
        search.Step(QStringLiteral("kunden"), TDirection::Whole, TOptions(), {1}, grid(names, 0));
        QCOMPARE(search.Count(), 1);
        // A new direction resets the count; "nach unten" starts below the selected row.
        search.ChangeDirection(TDirection::Down, 3);
        QCOMPARE(search.Count(), 0);
        TStep step = search.Step(QStringLiteral("kunden"), TDirection::Down, TOptions(), {1}, grid(names, 3));
        QCOMPARE(step.Row, 5);
        // Row 5 is the last one, so nothing is left below it. One hit was counted since the
        // direction change, hence Finished, and the position returns to the selected row 5.
        step = search.Step(QStringLiteral("kunden"), TDirection::Down, TOptions(), {1}, grid(names, 5));
        QCOMPARE(step.Outcome, TOutcome::Finished);
        QCOMPARE(search.Pos(), 5);
        // The whole direction disregards the selected row 5 passed in and goes to 0, so that the
        // next step starts at row 1.
        search.ChangeDirection(TDirection::Whole, 5);
        QCOMPARE(search.Pos(), 0);
        // With the count at 0, the fruitless pass that follows is NotFound; a count above 0 would
        // turn it into Finished.
        search.ResetCount();
        step = search.Step(QStringLiteral("zzz"), TDirection::Whole, TOptions(), {1}, grid(names, 5));
        QCOMPARE(step.Outcome, TOutcome::NotFound);
    }

    void searchMessages()
    {
        QCOMPARE(SelectedRowMessage(QStringLiteral("Kunden")),
                 QStringLiteral("\"Kunden\" befindet sich in der aktuell markieren Zeile!"));
        QCOMPARE(FinishedMessage(QStringLiteral("Kunden")), QStringLiteral("Suche nach \"Kunden\" beendet!"));
        QCOMPARE(NotFoundMessage(QStringLiteral("Kunden")), QStringLiteral("\"Kunden\" nicht gefunden!"));
        QStringList names;
        QVector<int> columns;
        // The scopes are expected in column order from 1 to 9. Column 0, the row number, is not
        // offered, although Step() would search it if asked to.
        for (const TScope& scope : Scopes()) {
            QVERIFY(scope.Name.contains(QLatin1String("chbSearch")));
            columns << scope.Column;
        }
        QCOMPARE(columns, (QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }

    // ---- assistant ----

    void catalogues()
    {
        const QStringList& names = StandardActivities::Names();
        QCOMPARE(names.size(), 219);
        QCOMPARE(names.first(), QStringLiteral("Angebotsbearbeitung"));
        QCOMPARE(names.value(63), QStringLiteral("Marketing"));
        QCOMPARE(names.last(), QStringLiteral("Zusammenarbeit, mit Versicherungsträger"));
        // The set drops duplicates, so an equal size proves that each name occurs only once.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 219);

        const QStringList& titles = AssistRules::Titles();
        QCOMPARE(titles.size(), 25);
        // The titles, unlike the activity names, may repeat: "M.A." stands in the list twice, and
        // a lookup by text finds the first, at index 11.
        QCOMPARE(titles.count(QStringLiteral("M.A.")), 2);
        QCOMPARE(titles.indexOf(QStringLiteral("M.A.")), 11);

        QStringList departments;
        for (const AssistRules::TGroup& group : AssistRules::Groups())
            departments << group.MainDepartment;
        // Ten groups, the last without a main department. The comparison fixes their order too, on
        // which the access by index below relies.
        QCOMPARE(departments, (QStringList{"Inhaber", "Inhaber", "Inhaber", "Inhaber", "Vorstand", "Vorstand",
                                           "Vorstand", "Geschäftsführung", "Rektorat", ""}));
        QCOMPARE(AssistRules::Groups().at(4).Caption, QStringLiteral("...ein Verein"));
    }

    void estimate_data()
    {
        QTest::addColumn<int>("activities");
        QTest::addColumn<QString>("text");
        // The rows fit 7 minutes 42 seconds (462 s) per activity. Duration and end are each cut to
        // the minute, not rounded.
        QTest::newRow("none") << 0 << "00:00 h\n\nEnde ca.\n10:00 Uhr";
        QTest::newRow("one") << 1 << "00:07 h\n\nEnde ca.\n10:08 Uhr";
        // 23 minutes 6 seconds, shown to the minute.
        QTest::newRow("three") << 3 << "00:23 h\n\nEnde ca.\n10:23 Uhr";
        // 8 * 462 s are 1 h 1 min 36 s, shown as 01:01. Counted from 10:00:30 the end is 11:02:06,
        // shown as 11:02, one minute more than the displayed duration suggests.
        QTest::newRow("eight") << 8 << "01:01 h\n\nEnde ca.\n11:02 Uhr";
        // All 219: 28 hours 6 minutes; the hours go on past a day, the end is a time of day.
        QTest::newRow("all") << 219 << "28:06 h\n\nEnde ca.\n14:06 Uhr";
    }
    void estimate()
    {
        QFETCH(int, activities);
        QFETCH(QString, text);
        // The start is 10:00:30, not a full minute. This shows that the end is reckoned with the
        // seconds: one activity ends at 10:08:12, while a start cut to 10:00 would give 10:07.
        QCOMPARE(AssistRules::EstimateText(activities, at(15, 6, 2026, 10, 0).addSecs(30)), text);
    }

    void takenNames()
    {
        // The blanks stand for the padding of grid cells. They are ignored in the comparison, but
        // case counts and the whole text must agree, so "Versand" does not take "Versand,
        // Postversand".
        const QStringList shown{QStringLiteral("Marketing "), QStringLiteral(" Versand ")};
        QVERIFY(AssistRules::IsTaken(QStringLiteral("Marketing"), shown));
        QVERIFY(AssistRules::IsTaken(QStringLiteral("Versand"), shown));
        QVERIFY(!AssistRules::IsTaken(QStringLiteral("marketing"), shown));
        QVERIFY(!AssistRules::IsTaken(QStringLiteral("Versand, Postversand"), shown));
    }

    // The to-do list holds exactly the names written last, in their order, scrambled as the
    // client's files are; a run that is done removes it.
    void todoList_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("plain") << false;
        QTest::newRow("scrambled") << true;
    }
    void todoList()
    {
        QFETCH(bool, encrypted);
        const TClientFolder folder(FFolder->Path(), Client, encrypted);
        // Without a to-do file the result is an empty list and not an error.
        QCOMPARE(AssistRules::ReadTodoList(folder), QStringList());
        // The last name contains a comma, so the list must not be split or joined at commas.
        const QStringList first{QStringLiteral("Marketing"), QStringLiteral("Versand"), QStringLiteral("Zeitung"),
                                QStringLiteral("Webseite, Cookies")};
        AssistRules::WriteTodoList(folder, first);
        QCOMPARE(AssistRules::ReadTodoList(folder), first);
        // The raw bytes are checked because reading through the rules would succeed in both modes,
        // whether or not the file was really scrambled.
        const QByteArray bytes = FFolder->ReadFile(Client + QStringLiteral("/todo.ini"));
        QCOMPARE(bytes.contains("Marketing"), !encrypted);
        QVERIFY(!bytes.contains("FILE"));

        // The shorter list leaves nothing of the longer one behind.
        const QStringList second{QStringLiteral("Versand"), QStringLiteral("Zeitung")};
        AssistRules::WriteTodoList(folder, second);
        QCOMPARE(AssistRules::ReadTodoList(folder), second);
        const TConfigFile file = TConfigFile::ForReading(folder.TodoFile(), TestStore::Mode(encrypted));
        // The first list used the keys 1 to 4. Since reading runs on until a key is missing, a
        // leftover key 3 would come back as a third entry of the shorter list.
        QVERIFY(!file.KeyExists(QStringLiteral("todo"), QStringLiteral("3")));
        QVERIFY(!file.SectionExists(QStringLiteral("FILE")));

        // Makes the file read-only. Windows refuses to delete such a file, so the deletion has to
        // deal with the attribute first.
        QFile::setPermissions(folder.TodoFile(), QFileDevice::ReadOwner);
        AssistRules::DeleteTodoList(folder);
        QVERIFY(!QFile::exists(folder.TodoFile()));
        // Deleting when the file is already gone must pass without an exception, which would fail
        // the test.
        AssistRules::DeleteTodoList(folder);
    }

    void todoListReadStopsAtTheFirstGap()
    {
        // Key 3 is missing, so reading ends after 2 and "Zeitung" under key 4 is not reached. The
        // keys have to run without gaps from 1.
        FFolder->WriteFile(Client + QStringLiteral("/todo.ini"), "[todo]\n1=Marketing\n2=Versand\n4=Zeitung\n");
        QCOMPARE(AssistRules::ReadTodoList(client()), (QStringList{"Marketing", "Versand"}));
    }

    // The main department: a new file gets version 1 with all stamps; a file still at version 1
    // is stamped as new again and keeps version 1; a later version goes up by one.
    void mainDepartmentVersions()
    {
        const QString path = client().DepartmentsFile();
        // Removes the fixture's file so that the save has to create one.
        QVERIFY(QFile::remove(path));
        const QDateTime first = at(2, 3, 2026, 9, 15);
        DepartmentFiles::TDepartment d;
        d.Department = QStringLiteral("Vorstand");
        d.Salutation = QStringLiteral("Herr");
        d.Title = QStringLiteral("Dr.");
        d.FirstName = QStringLiteral("Max");
        d.LastName = QStringLiteral("Muster");
        d.Phone = QStringLiteral("0123 45");
        d.Mail = QStringLiteral("max@example.org");
        // The result tells whether a section of that name was already there: false here, true when
        // the same person is saved again below. The new id is written back into d.
        QVERIFY(!DepartmentFiles::SaveMainDepartment(client(), d, first));
        QCOMPARE(d.Id, 1);
        QCOMPARE(fileSection(path, QStringLiteral("version")), QStringLiteral("1"));
        // The revision stays one below the version: 0 with version 1 here, and 2 with version 3 in
        // the test after this one.
        QCOMPARE(fileSection(path, QStringLiteral("revision")), QStringLiteral("0"));
        QCOMPARE(fileSection(path, QStringLiteral("date_created")), TConfigFile::DateToText(first));
        QCOMPARE(fileSection(path, QStringLiteral("author_created")), QStringLiteral("prüfer"));
        QCOMPARE(fileSection(path, QStringLiteral("author_edited")), QStringLiteral("prüfer"));
        QCOMPARE(fileSection(path, QStringLiteral("ids")), QStringLiteral("1"));
        DepartmentFiles::TDepartment read;
        // The section name is made of department, first name and last name, joined by hyphens.
        // Read() looks the entry up by it.
        QVERIFY(DepartmentFiles::Read(client(), QStringLiteral("Vorstand-Max-Muster"), read));
        QCOMPARE(read.Salutation, QStringLiteral("Herr"));
        QCOMPARE(read.Title, QStringLiteral("Dr."));
        QCOMPARE(read.Phone, QStringLiteral("0123 45"));
        QCOMPARE(read.Mail, QStringLiteral("max@example.org"));

        // Version 1 again: creation stamps anew, version stays, the same section is overwritten
        // with the next id.
        const QDateTime second = at(3, 3, 2026, 10);
        // Later calls of client() carry the new name. It must reach author_created too, since the
        // file is still at version 1.
        FUser = QStringLiteral("zweite");
        d.Phone = QStringLiteral("999");
        QVERIFY(DepartmentFiles::SaveMainDepartment(client(), d, second));
        // The id comes from the file's counter and rises even though the section is overwritten,
        // so ids are not reused and may leave gaps.
        QCOMPARE(d.Id, 2);
        QCOMPARE(fileSection(path, QStringLiteral("version")), QStringLiteral("1"));
        QCOMPARE(fileSection(path, QStringLiteral("date_created")), TConfigFile::DateToText(second));
        QCOMPARE(fileSection(path, QStringLiteral("author_created")), QStringLiteral("zweite"));
        QVERIFY(DepartmentFiles::Read(client(), QStringLiteral("Vorstand-Max-Muster"), read));
        QCOMPARE(read.Id, 2);
        QCOMPARE(read.Phone, QStringLiteral("999"));
        QCOMPARE(DepartmentFiles::SectionName(read), QStringLiteral("Vorstand-Max-Muster"));
    }

    void mainDepartmentIntoALaterVersion()
    {
        // The fixture's file is at version 2 with one department.
        const QString path = client().DepartmentsFile();
        const QDateTime now = at(4, 3, 2026, 11);
        DepartmentFiles::TDepartment d;
        d.Department = QStringLiteral("Geschäftsführung");
        d.FirstName = QStringLiteral("Eva");
        d.LastName = QStringLiteral("Chefin");
        QVERIFY(!DepartmentFiles::SaveMainDepartment(client(), d, now));
        QCOMPARE(d.Id, 2);
        QCOMPARE(fileSection(path, QStringLiteral("version")), QStringLiteral("3"));
        QCOMPARE(fileSection(path, QStringLiteral("revision")), QStringLiteral("2"));
        QCOMPARE(fileSection(path, QStringLiteral("date_edited")), TConfigFile::DateToText(now));
        // Beyond version 1 only the edit is stamped. The fixture's file has no date_created, and
        // the save must not add one.
        QCOMPARE(fileSection(path, QStringLiteral("date_created")), QStringLiteral("<none>"));
        QCOMPARE(fileSection(path, QStringLiteral("ids")), QStringLiteral("2"));
        DepartmentFiles::TDepartment read;
        // The department that was there before must survive the save beside the new one.
        QVERIFY(DepartmentFiles::Read(client(), QStringLiteral("Personal-Erika-Muster"), read));
        QVERIFY(DepartmentFiles::Read(client(), QStringLiteral("Geschäftsführung-Eva-Chefin"), read));
    }

    // What the fields would not let through does not reach the section name.
    void mainDepartmentIsCleaned()
    {
        DepartmentFiles::TDepartment d;
        // The bracket would end a section header early and the line break would split it. Cleaning
        // drops the outer blank, "]", the line break and the "=" of the last name.
        d.Department = QStringLiteral(" Vor]stand\n");
        d.FirstName = QStringLiteral("Max");
        d.LastName = QStringLiteral("Mu=ster");
        DepartmentFiles::SaveMainDepartment(client(), d, at(4, 3, 2026, 11));
        // d is asked after the save, and the entry is then read under the same name, so memory and
        // file agree.
        QCOMPARE(DepartmentFiles::SectionName(d), QStringLiteral("Vorstand-Max-Muster"));
        DepartmentFiles::TDepartment read;
        QVERIFY(DepartmentFiles::Read(client(), QStringLiteral("Vorstand-Max-Muster"), read));
    }
};

// The rules need no screen, so a QCoreApplication is enough. As the Q_OBJECT class stands in a
// .cpp file, its moc output has to be included below it.
QTEST_GUILESS_MAIN(TestReviewRules)
#include "test_reviewrules.moc"
