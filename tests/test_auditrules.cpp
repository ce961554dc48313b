/*
 * Checks the rules behind the audit documents without any window: computing changes between two
 * moments, rebuilding the record as of a day, and finding missing details. Most tests build a
 * TAuditClient, whose activities have a known history, and call the rule functions on its files;
 * the data-driven ones start from a complete record and alter one thing per row. Whole documents
 * are compared with stored golden files, which works because moment, application name and version
 * are passed in as fixed values. The expected dates and numbers all rest on the history in the
 * fixture, so a change there affects many tests at once.
 */
#include "audit_support.h"
#include "reports_support.h"

#include "audit/ActivityHistory.h"
#include "audit/ChangeReport.h"
#include "audit/Completeness.h"
#include "audit/RecordAsOf.h"
#include "reports/ReportRun.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace AuditSupport;
using ChangeReport::TFieldChange;

// Lets the test data tables hold these types; addColumn() and QFETCH() pass values through Qt's
// meta type system.
Q_DECLARE_METATYPE(TActivityRecord)
Q_DECLARE_METATYPE(TActivitySide)

namespace {

// The time of creation printed in the documents. It is fixed so that the golden files match on any
// day.
const QDateTime Moment(QDate(2026, 4, 1), QTime(8, 30));

// Keeps the order of the list, so the comparisons also check how the activities are sorted.
QStringList numbers(const QVector<ChangeReport::TListedActivity>& list)
{
    QStringList out;
    for (const auto& a : list)
        out << QString::number(a.Number);
    return out;
}

// Returns a pointer into the given list, valid only as long as that list is. It is null when the
// field did not change, so the caller first has to make sure that the field is there.
const TFieldChange* field(const QVector<TFieldChange>& changes, const QString& name)
{
    for (const TFieldChange& c : changes) {
        if (c.Field == name)
            return &c;
    }
    return nullptr;
}

// Joins text and article into one string, so that one comparison covers the wording, the article
// and the order of the findings.
QStringList texts(const QVector<Completeness::TFinding>& findings)
{
    QStringList out;
    for (const auto& f : findings)
        out << f.Text + QStringLiteral(" | ") + f.Article;
    return out;
}

const QStringList Toms{QStringLiteral("VA DATENSICHERUNG")};

} // namespace

// The audit documents: the change report between two moments, the record as of a date and the
// completeness check, from a client whose activities were saved on known dates.
class TestAuditRules : public QObject
{
    Q_OBJECT

private slots:
    // Releases a clock fixed by a test, so that the next test does not inherit its time.
    void cleanup() { Clock::SetFixed(QDateTime()); }

    // Between the end of February and the end of March: Nr. 5 is new, Nr. 3 was deleted on
    // 10.03., Nr. 2 was deleted at a moment the index does not keep, Nr. 1 went from version 2 to
    // 3; Nr. 4 did not change. The data protection officer of the master data changed too.
    void changeReportBetweenDates()
    {
        TAuditClient fixture;
        // The start is the first minute of 28 February, while the end covers the whole of 31
        // March.
        const ChangeReport::TChanges changes = ChangeReport::Compute(fixture.Client(), sideResp, At(2, 28, 0, 0),
                                                                     ActivityHistory::EndOfDay(QDate(2026, 3, 31)));
        QCOMPARE(numbers(changes.Added), QStringList{"5"});
        QCOMPARE(changes.Added[0].Version.Author, QStringLiteral("zweite"));
        // Sorted by number, not by date: Nr. 2 without a date comes before Nr. 3 with one.
        QCOMPARE(numbers(changes.Deleted), (QStringList{"2", "3"}));
        // An unknown moment is kept as an invalid date and is not replaced by a guess.
        QVERIFY(!changes.Deleted[0].DeletedAt.isValid());
        QCOMPARE(changes.Deleted[1].DeletedAt, At(3, 10));
        QCOMPARE(changes.Deleted[1].DeletedBy, QStringLiteral("zweite"));

        QCOMPARE(changes.Changed.size(), 1);
        const ChangeReport::TChangedActivity& lohn = changes.Changed[0];
        QCOMPARE(lohn.Number, 1);
        // Before is the version in force at the start: version 2 of 1 February is the last one
        // saved by 28 February. After is the one in force at the end, version 3.
        QCOMPARE(lohn.Before.Number, 2);
        QCOMPARE(lohn.Before.Created, At(2, 1));
        QCOMPARE(lohn.After.Number, 3);
        QCOMPARE(lohn.After.Author, QStringLiteral("zweite"));
        QStringList fields;
        for (const TFieldChange& c : lohn.Changes)
            fields << c.Field;
        // The order of the fields is part of the check, since the report lists them in this order.
        // It also makes the lookups below safe, as each field asked for is known to be present.
        QCOMPARE(fields, (QStringList{"Datum der letzten Änderung", "Zweck der Verarbeitung",
                                      "Kategorien betroffener Personen", "Interne Empfänger"}));
        QCOMPARE(field(lohn.Changes, "Zweck der Verarbeitung")->Old, QStringLiteral("Löhne und Gehälter"));
        QCOMPARE(field(lohn.Changes, "Zweck der Verarbeitung")->New, QStringLiteral("Löhne, Gehälter und Reisekosten"));
        const TFieldChange* victims = field(lohn.Changes, "Kategorien betroffener Personen");
        QVERIFY(victims->IsList);
        QCOMPARE(victims->Removed, QStringList{"Auszubildende"});
        QCOMPARE(victims->Added, QStringList{"Praktikanten"});
        // A changed flag is no change of its own kind: the entry with its old flags counts as
        // removed and the same entry with its new flags as added.
        QCOMPARE(field(lohn.Changes, "Interne Empfänger")->Removed, QStringList{"Personal (R, M)"});
        QCOMPARE(field(lohn.Changes, "Interne Empfänger")->Added, QStringList{"Personal (R, M, D)"});

        QCOMPARE(changes.Client.size(), 1);
        QCOMPARE(changes.Client[0].Field, QStringLiteral("ggf. Datenschutzbeauftragter"));
        // The master data have version numbers of their own, chosen for the two moments in the
        // same way as those of the activities.
        QCOMPARE(changes.ClientBefore.Number, 1);
        QCOMPARE(changes.ClientAfter.Number, 2);
    }

    // January alone: everything but Nr. 5 is new, nothing changed; a period around the second
    // version of Nr. 1 shows only that change. Nr. 2, deleted without a date at some moment after
    // its last save (11.01.), is named as deleted in each: it may have gone in either period.
    void changeReportOtherPeriods()
    {
        TAuditClient fixture;
        ChangeReport::TChanges jan = ChangeReport::Compute(fixture.Client(), sideResp, At(1, 1, 0, 0),
                                                           ActivityHistory::EndOfDay(QDate(2026, 1, 31)));
        // Nr. 2 stands in both lists: it was created in January and may also have been deleted
        // then. Nr. 3 is only added, because its deletion on 10 March lies after the period.
        QCOMPARE(numbers(jan.Added), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(numbers(jan.Deleted), QStringList{"2"});
        QVERIFY(!jan.Deleted[0].DeletedAt.isValid());
        QVERIFY(jan.Changed.isEmpty());

        // The period from 20 January to 20 February contains only the save of 1 February, so
        // version 1 is compared with version 2.
        ChangeReport::TChanges feb = ChangeReport::Compute(fixture.Client(), sideResp, At(1, 20),
                                                           ActivityHistory::EndOfDay(QDate(2026, 2, 20)));
        QVERIFY(feb.Added.isEmpty());
        QCOMPARE(numbers(feb.Deleted), QStringList{"2"});
        QCOMPARE(feb.Changed.size(), 1);
        QCOMPARE(feb.Changed[0].Before.Number, 1);
        QCOMPARE(feb.Changed[0].After.Number, 2);
        QCOMPARE(feb.Changed[0].Changes.size(), 1);
        // The old text is that of version 1. Version 2 reads "Löhne und Gehälter", which is the
        // old text in the March comparison above.
        QCOMPARE(feb.Changed[0].Changes[0].Old, QStringLiteral("Löhne"));
    }

    // Field by field: a list names its entries, an order of its own is no change, flags show with
    // the entry, numbers become the names of departments and subcontractors.
    void diff_data()
    {
        QTest::addColumn<TActivitySide>("side");
        QTest::addColumn<TActivityRecord>("after");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("expected"); // old, new for a text; removed..., "|", added... for a list

        // Each row copies this record and changes one thing, so exactly one field, or none, may
        // differ. diff() builds the same record again as its "before" side.
        const TActivityRecord base = Complete(QStringLiteral("A"));
        TActivityRecord r = base;
        r.Transfer = true;
        QTest::newRow("yes/no") << sideResp << r << "Übermittlung in ein Land außerhalb der EU"
                                << QStringList{"Nein", "Ja"};
        r = base;
        r.Victims = Ticked({QStringLiteral("Auszubildende"), QStringLiteral("Mitarbeiter")});
        // An empty field name stands for "no change expected"; diff() then ignores the list of
        // expected values.
        QTest::newRow("order only") << sideResp << r << "" << QStringList{};
        r = base;
        // Each entry has six flags here. The first and the sixth are set, which shows as "R, C";
        // the base record has "R, M, S".
        r.Software = Ticked({QStringLiteral("DATEV")}, 6, {"x", "", "", "", "", "x"});
        QTest::newRow("flags") << sideResp << r << "Software und Systeme"
                               << QStringList{"DATEV (R, M, S)", "|", "DATEV (R, C)"};
        r = base;
        // Department numbers are stored with a "|" after each. diff() knows the names of 1 and 2
        // only, so 9 shows as a number that no longer exists.
        r.Responsible = QStringLiteral("2|9|");
        QTest::newRow("departments") << sideResp << r << "Verantwortliche Fachabteilung"
                                     << QStringList{"Personal (Nr. 1)", "|", "Buchhaltung (Nr. 2)",
                                                    "Nr. 9 (nicht mehr vorhanden)"};
        r = base;
        // Index 1 is the second criterion, shown as "B". Only its severity drops from 50 to 10,
        // but the line holds both ratings, so the whole line is removed and added again.
        r.RiskSev[1] = 10;
        QTest::newRow("risk") << sideResp << r << "Bewertete Risiken"
                              << QStringList{"B Einschränkung von Freiheiten: Schwere 50, Wahrscheinlichkeit 50", "|",
                                             "B Einschränkung von Freiheiten: Schwere 10, Wahrscheinlichkeit 50"};
        r = base;
        // Nothing stands before the "|" because the base record has no subcontractor. diff()
        // supplies no subcontractor names, so 7 can only be shown by its number.
        r.Subcontractors = QStringLiteral("7|");
        QTest::newRow("subcontractors") << sideProcessor << r << "Subunternehmer"
                                        << QStringList{"|", "Nr. 7 (nicht mehr vorhanden)"};
        r = base;
        r.Computing = Ticked({QStringLiteral("Webhosting")});
        QTest::newRow("computing") << sideProcessor << r << "Kategorien von Verarbeitungen"
                                   << QStringList{"|", "Webhosting"};
    }
    void diff()
    {
        QFETCH(TActivitySide, side);
        QFETCH(TActivityRecord, after);
        QFETCH(QString, field);
        QFETCH(QStringList, expected);
        // Only the departments get names; the subcontractors stay without, which the row for them
        // relies on.
        ChangeReport::TNames names;
        names.Departments = {{"1", "Personal"}, {"2", "Buchhaltung"}};
        const QVector<TFieldChange> changes = ChangeReport::Diff(Complete(QStringLiteral("A")), after, side, names);
        if (field.isEmpty()) {
            QVERIFY(changes.isEmpty());
            return;
        }
        // Exactly one change is allowed, so an edit that also showed up under a second field would
        // fail here.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].Field, field);
        // A list is flattened to removed, "|", added to fit the single column of expected values;
        // an empty side simply leaves nothing on its side of the mark.
        if (changes[0].IsList)
            QCOMPARE(changes[0].Removed + QStringList{"|"} + changes[0].Added, expected);
        else
            QCOMPARE((QStringList{changes[0].Old, changes[0].New}), expected);
    }

    // Uses the same period as changeReportBetweenDates(), so when both fail the content is at
    // fault, and when only this one fails it is the layout or wording of the document.
    void changeReportGolden()
    {
        TAuditClient fixture;
        const ChangeReport::TChanges changes = ChangeReport::Compute(fixture.Client(), sideResp, At(2, 28, 0, 0),
                                                                     ActivityHistory::EndOfDay(QDate(2026, 3, 31)));
        ReportsSupport::CompareGolden(QStringLiteral("audit/change_report_resp.html"),
                                      ChangeReport::Document(changes, Moment, true, Application, Version).Text());
    }

    // The default start: the newest file in "SEND" by the stamp of its name, else by its time.
    void lastSubmission()
    {
        TAuditClient fixture;
        // Without any file the result is an invalid date, not an error; the caller has to choose
        // another start.
        QVERIFY(!ChangeReport::LastSubmission(fixture.Client()).isValid());
        const QString send = ClientName + QStringLiteral("/SEND/");
        // The newest stamp is written second of three, so neither the order of writing nor that of
        // the last file can give the right answer by chance.
        fixture.Folder().WriteFile(send + QStringLiteral("2026-03-01_10-00-00_report.zip"), "zip");
        fixture.Folder().WriteFile(send + QStringLiteral("2026-03-20_16-45-30_report.pdf"), "pdf");
        fixture.Folder().WriteFile(send + QStringLiteral("2026-02-01_10-00-00_report.zip"), "zip");
        // The seconds count as well: the stamp 16-45-30 becomes 16:45 plus 30 seconds.
        QCOMPARE(ChangeReport::LastSubmission(fixture.Client()), At(3, 20, 16, 45).addSecs(30));
        // This name has no stamp, so the file's modification time must be used. It is set to 25
        // March, later than the newest stamp of 20 March, and therefore wins.
        const QString other = fixture.Folder().FilePath(send + QStringLiteral("Anschreiben.txt"));
        fixture.Folder().WriteFile(send + QStringLiteral("Anschreiben.txt"), "text");
        QFile f(other);
        // Qt can set a file's time only while the file is open.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(At(3, 25), QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(ChangeReport::LastSubmission(fixture.Client()), At(3, 25));
    }

    // A damaged file: a "version" of billions, sections missing, in another letter case, with a
    // date that is none. What is there is read, at once.
    void damagedActivityFile()
    {
        TAuditClient fixture;
        // Replaces the file of activity Nr. 1. The count in "[FILE]" claims far more versions than
        // there are sections, and the last section spells its number with a leading zero.
        fixture.Folder().WriteFile(ClientName + QStringLiteral("/PROCS/va1.ini"),
                                   "[FILE]\nversion=2147483647\n\n[VERSION2]\ncreated=kein Datum\nprocess_name=zwei\n\n"
                                   "[version7]\ncreated=01.03.2026 10:00:00\nprocess_name=sieben\n\n"
                                   "[VERSION07]\nprocess_name=falsch\n");
        QElapsedTimer timer;
        timer.start();
        const QVector<ActivityHistory::THistory> histories = ActivityHistory::Read(fixture.Client(), sideResp);
        // Counting up to the claimed version would take far longer than this. The limit is
        // generous so that a slow machine does not fail the test; it only tells reading the
        // existing sections from trying every number.
        QVERIFY(timer.elapsed() < 5000);
        const ActivityHistory::THistory& h = histories.first();
        // Versions 2 and 7 count, the latter in spite of its lower case. "[VERSION07]" is not
        // taken as version 7, nor as a version of its own.
        QCOMPARE(h.Versions.size(), 2);
        QCOMPARE(h.Versions[0].Number, 2);
        // No date of its own: the entry's creation stands in.
        QCOMPARE(h.Versions[0].Created, h.EntryCreated);
        QCOMPARE(h.Versions[1].Record.ProcessName, QStringLiteral("sieben"));
        // The outer At() looks up the version in force, the inner one builds the date. On 1
        // February version 7 of 1 March does not exist yet, so version 2 applies, dated by the
        // entry's creation.
        QCOMPARE(h.At(At(2, 1))->Number, 2);
    }

    // The deletion is dated from now on.
    void deletionIsDated()
    {
        TAuditClient fixture;
        // Reads the index file directly, not through the history, to check what is really stored.
        // The section is the activity's number; the entry stays there with the state "del", so its
        // number and history remain known.
        const TConfigFile index = TConfigFile::ForReading(fixture.Client().IndexFile(sideResp),
                                                          fixture.Client().FileMode());
        QCOMPARE(index.ReadString("3", "state", ""), QStringLiteral("del"));
        QCOMPARE(index.ReadDate("3", ActivityIndex::DeletedDateKey, QDateTime()), At(3, 10));
        QCOMPARE(index.ReadString("3", ActivityIndex::DeletedAuthorKey, ""), QStringLiteral("zweite"));
    }

    // As of 01.03.: Nr. 1 in version 2 (version 3 came on 15.03.), Nr. 5 (05.03.) absent, Nr. 3
    // (deleted 10.03.) present, Nr. 2 present with the note that its deletion date is unknown,
    // the master data of version 1, the cover sheet stating the date.
    void recordAsOf()
    {
        TAuditClient fixture;
        // The clock stands a month after the day asked for, so a "Stand" taken from today's date
        // instead of the chosen one would show up.
        Clock::SetFixed(Moment);
        TReportRun run(RecordAsOf::Options(fixture.Client(), sideResp, QDate(2026, 3, 1), Application, Version));
        const std::optional<TReportDocument> doc = run.Build();
        // Build() returns an optional, so the document must be checked before it is read.
        QVERIFY(doc);
        const QString html = doc->Text();
        QVERIFY(html.contains(QStringLiteral("<strong>Vorblatt</strong><br />Stand: 01.03.2026</div>")));
        // The text of version 2. "Reisekosten" came with version 3 and must not appear yet.
        QVERIFY(html.contains(QStringLiteral("Löhne und Gehälter")));
        QVERIFY(!html.contains(QStringLiteral("Reisekosten")));
        QVERIFY(!html.contains(QStringLiteral("Newsletter")));
        // "Bewerbermanagement" is Nr. 3, which was still active on 1 March. It is gone in the
        // second run below, which looks at a day after its deletion.
        QVERIFY(html.contains(QStringLiteral("Bewerbermanagement")));
        QVERIFY(html.contains(QStringLiteral("Nr. 2 &bdquo;Altverfahren&ldquo; ist inzwischen gel&ouml;scht")));
        // The officer's name tells the two versions of the master data apart: "Dr. Daten Schutz"
        // belongs to the first, "Dr. Neu" to the second.
        QVERIFY(html.contains(QStringLiteral("Dr. Daten Schutz")));
        QVERIFY(!html.contains(QStringLiteral("Dr. Neu")));
        // Version 2 of Nr. 1 is not the latest: its picture would show version 3's ratings.
        QVERIFY(!html.contains(QStringLiteral("va-risk1.jpg")));
        // Nr. 4 has not changed since that day, so its picture still fits and is kept.
        QVERIFY(html.contains(QStringLiteral("va-risk4.jpg")));
        ReportsSupport::CompareGolden(QStringLiteral("audit/record_asof_resp.html"), html);

        // The day after the last change the record is the record of today, but for the date.
        TReportRun today(RecordAsOf::Options(fixture.Client(), sideResp, QDate(2026, 3, 31), Application, Version));
        // On 31 March the latest version of Nr. 1 is also the one in force, so its risk picture
        // may be shown again.
        const QString now = today.Build()->Text();
        QVERIFY(now.contains(QStringLiteral("Reisekosten")));
        QVERIFY(now.contains(QStringLiteral("Newsletter")));
        QVERIFY(!now.contains(QStringLiteral("Bewerbermanagement")));
        QVERIFY(now.contains(QStringLiteral("va-risk1.jpg")));
    }

    // A record run without a date is untouched by the selector.
    void recordWithoutDate()
    {
        TAuditClient fixture;
        TReportRunOptions options = RecordAsOf::Options(fixture.Client(), sideResp, QDate(2026, 3, 1), Application,
                                                        Version);
        // Starting from the options of a dated run and removing only the selector and the note
        // shows that these two alone make the difference. The same client then gives version 3 of
        // Nr. 1, and a cover sheet without a date.
        options.Versions.reset();
        options.ClosingNote.clear();
        const QString html = TReportRun(options).Build()->Text();
        QVERIFY(html.contains(QStringLiteral("<strong>Vorblatt</strong></div>")));
        QVERIFY(html.contains(QStringLiteral("Reisekosten")));
        // Without a date the deleted Nr. 2 is left out, as no question arises of whether it still
        // existed.
        QVERIFY(!html.contains(QStringLiteral("Altverfahren")));
    }

    // Each missing item is found, with its article; a complete activity passes, and so do the
    // explicit "none" statements (a recipient "keine", a transfer that does not take place).
    void completeness_data()
    {
        QTest::addColumn<TActivitySide>("side");
        QTest::addColumn<TActivityRecord>("record");
        QTest::addColumn<QStringList>("expected");

        // The starting point of every row; its own row comes first, so if the record itself is
        // incomplete that shows at once.
        const TActivityRecord ok = Complete(QStringLiteral("A"));
        // The letter is filled in per row; a.arg('b') gives the article with "lit. b".
        const QString a = QStringLiteral("Art. 30 Abs. 1 S. 2 lit. %1 DS-GVO");
        QTest::newRow("complete") << sideResp << ok << QStringList{};
        TActivityRecord r = ok;
        r.ReciInternal = TCheckList();
        // One ticked entry with its three flags empty. The word "keine" counts as a statement, so
        // the empty internal list is no finding.
        r.ReciExternal = Ticked({QStringLiteral("keine")}, 3, {"", "", ""});
        QTest::newRow("recipients: none") << sideResp << r << QStringList{};
        r = ok;
        r.Transfer = false;
        r.TransferDesc.clear();
        QTest::newRow("transfer: none") << sideResp << r << QStringList{};
        r = ok;
        // Blanks alone count as missing, just like an empty text.
        r.Purpose = QStringLiteral("  ");
        QTest::newRow("purpose") << sideResp << r << QStringList{"Zweck der Verarbeitung fehlt | " + a.arg('b')};
        r = ok;
        r.Responsible.clear();
        QTest::newRow("department") << sideResp << r
                                    << QStringList{"Verantwortliche Fachabteilung fehlt | " + a.arg('a')};
        r = ok;
        r.Victims = TCheckList();
        QTest::newRow("data subjects") << sideResp << r
                                       << QStringList{"Kategorien betroffener Personen fehlen | " + a.arg('c')};
        r = ok;
        r.CatNormal = TCheckList();
        // The lambda adds the special category to a copy only. r itself keeps both lists empty for
        // the next row, so the two rows show that one of the lists is enough and that none is a
        // finding.
        QTest::newRow("special only") << sideResp << ([&] {
            auto x = r;
            x.CatSpecial = Ticked({"Gesundheitsdaten"});
            return x;
        }()) << QStringList{};
        QTest::newRow("personal data") << sideResp << r
                                       << QStringList{"Kategorien personenbezogener Daten fehlen | " + a.arg('c')};
        r = ok;
        r.ReciInternal = TCheckList();
        r.ReciExternal = TCheckList();
        QTest::newRow("recipients")
            << sideResp << r
            << QStringList{"Empfänger fehlen (intern, extern oder ausdrücklich \u201Ekeine\u201C) | " + a.arg('d')};
        r = ok;
        // A transfer brings in further required details. A legal basis is ticked here, so that
        // finding does not appear, but this particular basis asks for guarantees, which are
        // missing along with description and recipients.
        r.Transfer = true;
        r.TransferLaw4912 = true;
        QTest::newRow("transfer") << sideResp << r
                                  << QStringList{
                                         "Beschreibung der Übermittlung in ein Drittland fehlt | " + a.arg('e'),
                                         "Empfänger im Drittland fehlen | " + a.arg('e'),
                                         "Garantien zur Übermittlung nach Art. 49 Abs. 1 Unterabsatz 2 DS-GVO fehlen | "
                                             + a.arg('e')};
        r = ok;
        // The opposite case: description and recipients are given but no legal basis is ticked, so
        // only the basis is missing and nothing is said of guarantees.
        r.Transfer = true;
        r.TransferDesc = QStringLiteral("Cloud");
        r.TransferReci = QStringLiteral("US Inc.");
        QTest::newRow("transfer law") << sideResp << r
                                      << QStringList{"Rechtsgrundlage der Übermittlung in ein Drittland fehlt | "
                                                     + a.arg('e')};
        r = ok;
        r.DelDeadline = TCheckList();
        QTest::newRow("deletion") << sideResp << r << QStringList{"Löschfristen fehlen | " + a.arg('f')};
        r = ok;
        r.Toms = TCheckList();
        QTest::newRow("TOM") << sideResp << r
                             << QStringList{"Verweis auf die technischen und organisatorischen Maßnahmen (TOM) fehlt | "
                                            + a.arg('g')};
        r = ok;
        // The reference is filled in but names a document that is not among the two that
        // completeness() passes as existing. That is a finding of its own, different from an empty
        // list.
        r.Toms = Ticked({QStringLiteral("VA ZUTRITT")});
        QTest::newRow("TOM gone") << sideResp << r
                                  << QStringList{"TOM-Anlage \u201EVA ZUTRITT\u201C ist nicht vorhanden | "
                                                 + a.arg('g')};
        r = ok;
        // Both ratings must be at their start values for the assessment to count as missing.
        r.RiskSev = RiskCriteria::StartRatings();
        r.RiskProhab = RiskCriteria::StartRatings();
        QTest::newRow("risk")
            << sideResp << r
            << QStringList{
                   "Risikobewertung fehlt (alle Kriterien in der Ausgangsstellung) | Art. 35 DS-GVO (Vorabprüfung)"};

        // The processor's record differs: Responsible holds the customer's name and address as
        // text instead of department numbers, the kinds of processing are required, and the
        // findings cite paragraph 2.
        TActivityRecord av = ok;
        av.Responsible = QStringLiteral("Kunde AG\nKundenweg 2, 54321 Kundenstadt");
        av.Computing = Ticked({QStringLiteral("Webhosting")});
        av.Toms = Ticked({QStringLiteral("AV HOSTING")});
        const QString p = QStringLiteral("Art. 30 Abs. 2 lit. %1 DS-GVO");
        QTest::newRow("processor complete") << sideProcessor << av << QStringList{};
        r = av;
        // These lines are the placeholders of an unfilled form. They count as missing although the
        // field is not empty.
        r.Responsible = QStringLiteral("Name\nStraße\nPostleitzahl Ort\nTelefon\n\nE-Mail-Adresse\nInternet-Adresse");
        r.Computing = TCheckList();
        r.Toms = TCheckList();
        QTest::newRow("processor preset")
            << sideProcessor << r
            << QStringList{"Name und Kontaktdaten des Auftraggebers fehlen | " + p.arg('a'),
                           "Kategorien von Verarbeitungen fehlen | " + p.arg('b'),
                           "Verweis auf die technischen und organisatorischen Maßnahmen (TOM) fehlt | " + p.arg('d')};
    }
    void completeness()
    {
        QFETCH(TActivitySide, side);
        QFETCH(TActivityRecord, record);
        QFETCH(QStringList, expected);
        // The set names the TOM documents that exist. The whole list is compared, so an extra
        // finding fails a row just as a missing one does, and so does another order.
        QCOMPARE(texts(Completeness::CheckActivity(
                     record, side, {QStringLiteral("VA DATENSICHERUNG"), QStringLiteral("AV HOSTING")})),
                 expected);
    }

    // The master data: the controller's name and contact data; the officer, deputy and
    // representative only where one is named, and then with contact data; a placeholder left
    // by the new-client dialog is no name.
    void completenessClient_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("officer");
        QTest::addColumn<QStringList>("expected");
        const QString a = QStringLiteral(" | Art. 30 Abs. 1 S. 2 lit. a DS-GVO");
        // The same placeholder text is used for controller and officer, to show that the two are
        // treated differently.
        const QString preset = QStringLiteral(
            "Name\nStraße\nPostleitzahl Ort\nLand\n\nTelefon\nTelefax\nE-Mail-Adresse\nInternet-Adresse");
        // clang-format off
        QTest::newRow("complete") << "Audit GmbH\nHauptstraße 1" << "" << QStringList{};
        // Name and contact data may stand on one line; a comma then does what the line break does
        // in the row above.
        QTest::newRow("one line with address") << "Audit GmbH, Hauptstraße 1, 12345 Ort" << "Dr. X, x@y.de" << QStringList{};
        // Empty controller data are a finding, but an empty officer is not, since an officer is
        // only checked where one is named.
        QTest::newRow("empty") << "" << "" << QStringList{"Name und Kontaktdaten des Verantwortlichen fehlen" + a};
        // For the controller the placeholder counts as missing data. For the officer the wording
        // offers a choice, as the field may also be cleared.
        QTest::newRow("preset") << preset << preset
                                << QStringList{"Name und Kontaktdaten des Verantwortlichen fehlen (nur die Vorgabe)" + a,
                                               "Angaben des Datenschutzbeauftragten enthalten nur die Vorgabe (ausfüllen oder Inhalt löschen)" + a};
        // One line with nothing but a name lacks the contact data, for the officer as well as for
        // the controller.
        QTest::newRow("name only") << "Audit GmbH" << "Dr. Daten Schutz"
                                   << QStringList{"Kontaktdaten des Verantwortlichen fehlen" + a,
                                                  "Kontaktdaten des Datenschutzbeauftragten fehlen" + a};
        // Only the first line is still the placeholder. The address below it is real, so the name
        // alone is missing.
        QTest::newRow("name left as preset") << "Name\nHauptstraße 1\n12345 Ort" << ""
                                             << QStringList{"Name des Verantwortlichen fehlt" + a};
        // clang-format on
    }
    void completenessClient()
    {
        QFETCH(QString, data);
        QFETCH(QString, officer);
        QFETCH(QStringList, expected);
        // Only these two fields are set; deputy and representative stay empty and so must give no
        // findings.
        TClientData client;
        client.RespData = data;
        client.RespPrivacyOfficer = officer;
        QCOMPARE(texts(Completeness::CheckClient(client, sideResp)), expected);
    }

    // The check of the client's files: the active activities only, Nr. 4 incomplete, the marker
    // texts, the report and the question before "Senden".
    void checkClient()
    {
        TAuditClient fixture;
        const Completeness::TResult result = Completeness::Check(fixture.Client(), sideResp);
        QStringList listed;
        for (const auto& a : result.Activities)
            listed << QString::number(a.Number);
        // The deleted Nr. 2 and Nr. 3 are left out, so they can neither be marked nor hold up
        // sending.
        QCOMPARE(listed, (QStringList{"1", "4", "5"}));
        QCOMPARE(result.IncompleteCount(), 1);
        QVERIFY(result.Client.isEmpty());
        const QHash<int, QString> markers = Completeness::MarkerTexts(result);
        // Only incomplete activities get an entry, so the lack of a key means that no marker is to
        // be drawn.
        QCOMPARE(markers.keys(), QList<int>{4});
        // The tool tip gives one finding per line with its article, while the question below runs
        // them together without articles and refers to the report for these.
        QCOMPARE(markers[4],
                 QStringLiteral("Unvollständig:\n- Löschfristen fehlen (Art. 30 Abs. 1 S. 2 lit. f DS-GVO)\n"
                                "- Risikobewertung fehlt (alle Kriterien in der Ausgangsstellung) (Art. 35 "
                                "DS-GVO (Vorabprüfung))"));
        QCOMPARE(
            Completeness::SendQuestion(result),
            QStringLiteral(
                "1 Verarbeitungstätigkeit ist unvollständig. Trotzdem senden?\r\rNr. 4 \u201EVideoüberwachung\u201C: "
                "Löschfristen fehlen; Risikobewertung fehlt (alle Kriterien in der Ausgangsstellung)\r\rDer "
                "Prüfbericht nennt alle fehlenden Angaben mit ihrem Artikel."));
        // Uses the same result as the checks above, so the report, the markers and the question
        // are known to agree.
        ReportsSupport::CompareGolden(QStringLiteral("audit/check_report_resp.html"),
                                      Completeness::Document(result, Moment, Application, Version).Text());

        // The processor's side has no activity and complete master data: nothing to ask.
        QVERIFY(Completeness::SendQuestion(Completeness::Check(fixture.Client(), sideProcessor)).isEmpty());
    }

    // The question names the first few and counts the rest.
    void sendQuestionNamesTheFirstFew()
    {
        Completeness::TResult result;
        // Seven incomplete activities with one finding each; Nr. 8 is added below without findings
        // and must not count.
        for (int n = 1; n <= 7; ++n)
            result.Activities.append(
                {n, QStringLiteral("T%1").arg(n), {{QStringLiteral("Löschfristen fehlen"), QString()}}});
        result.Activities.append({8, QStringLiteral("fertig"), {}});
        // With a limit of 5 the text names Nr. 1 to 5 and counts the other two, 7 - 5 = 2. The
        // opening line still gives the full number of 7.
        const QString text = Completeness::SendQuestion(result, 5);
        QVERIFY(text.startsWith(QStringLiteral("7 Verarbeitungstätigkeiten sind unvollständig. Trotzdem senden?\r\r")));
        QVERIFY(text.contains(QStringLiteral("Nr. 5 \u201ET5\u201C")));
        // Nr. 6 is the first one beyond the limit, so together with Nr. 5 above this pins the cut
        // to the exact place.
        QVERIFY(!text.contains(QStringLiteral("Nr. 6")));
        QVERIFY(text.contains(QStringLiteral("... und 2 weitere")));
        QVERIFY(!text.contains(QStringLiteral("fertig")));
    }
};

// The generated moc code is included below because the test class is declared in this source file
// and has no header of its own.
QTEST_MAIN(TestAuditRules)
#include "test_auditrules.moc"
