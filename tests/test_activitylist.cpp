#include "activities/ActivityIndex.h"
#include "session/ActivityList.h"
#include "session/ActivityTableModel.h"
#include "storage/Errors.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/GridRows.h"
#include "support/TestStore.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using ActivityIndex::TActivityEntry;

namespace {

// An index that trips every rule of the store's lookups: keys in other letter cases, a key given
// twice, a section given twice, a section whose keys run on into the next one, escaped line
// breaks, a header that is no entry, and a gap after entry 5.
const QByteArray TrickyIndex =
    "[FILE]\r\nids=9\r\n\r\n"
    "[1]\r\nSTATE=active\r\nProcess=Lohn\r\nprocess=zweimal\r\npurpose=Zeile|chr:#13||chr:#10|zwei\r\n"
    "date_created=01.02.2026 10:11:12\r\ndate_edited=03.04.2026\r\nrisk_total=3\r\nid=1\r\n\r\n"
    "[2]\r\nstate=del\r\nprocess=Weg\r\n\r\n"
    "[3]\r\nprocess=Ohne Status\r\ndate_created=1.2.2026 9:05\r\n"
    "[4]\r\nstate=active\r\nprocess=Vier\r\nreci=A, B\r\n\r\n"
    "[01]\r\nprocess=keine Nummer\r\n\r\n"
    "[2]\r\nprocess=zweiter Abschnitt\r\n\r\n"
    "orphan=ohne Abschnitt\r\n\r\n"
    "[5]\r\nstate=active\r\nprocess=Fünf\r\ndate_edited=gestern\r\nrisk_total=viel\r\n\r\n"
    "[7]\r\nstate=active\r\nprocess=hinter der Lücke\r\n\r\n";

} // namespace

// The one reader of the activity index, the session's list of one side and the model the grids
// show it through.
class TestActivityList : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataFolderFixture> FFolder;

    TClientFolder client(bool encrypted = false) const
    {
        return TClientFolder(FFolder->Path(), QStringLiteral("M"), encrypted);
    }
    // The index as given, line by line; scrambled as the store scrambles, behind its marker.
    void writeIndex(const QByteArray& content, bool scrambled = false)
    {
        if (!scrambled) {
            FFolder->WriteFile(QStringLiteral("M/PROCS/vaindex.ini"), content);
            return;
        }
        QString text = TConfigFile::EnDecodeStrEx(TConfigFile::Marker, TConfigFile::DefaultScrambleKey) + "\r\n\r\n";
        for (const QString& line : QString::fromUtf8(content).split(QStringLiteral("\r\n")))
            text += TConfigFile::EnDecodeStrEx(line, TConfigFile::DefaultScrambleKey) + QStringLiteral("\r\n");
        FFolder->WriteFile(QStringLiteral("M/PROCS/vaindex.ini"), "\xEF\xBB\xBF" + text.toUtf8());
    }

    static TActivityEntry entry(int number, const QString& name, const QString& state = QStringLiteral("active"))
    {
        TActivityEntry e = IndexOf({{QString::number(number), name}}).Entries.first();
        e.State = state;
        return e;
    }

private slots:
    void init() { FFolder = std::make_unique<DataFolderFixture>(); }
    void cleanup() { FFolder.reset(); }

    // Every value the reader gives is what a lookup of the same key gives.
    void readerAgreesWithTheLookups_data()
    {
        QTest::addColumn<bool>("scrambled");
        QTest::newRow("plain") << false;
        QTest::newRow("scrambled") << true;
    }
    void readerAgreesWithTheLookups()
    {
        QFETCH(bool, scrambled);
        writeIndex(TrickyIndex, scrambled);
        QCOMPARE(FFolder->ReadFile(QStringLiteral("M/PROCS/vaindex.ini")).contains("Lohn"), !scrambled);
        const ActivityIndex::TIndex index = ActivityIndex::Read(client(scrambled), sideResp);
        const TConfigFile file = TConfigFile::ForReading(client(scrambled).IndexFile(sideResp),
                                                         TestStore::Mode(scrambled));
        QVERIFY(index.Exists);
        QCOMPARE(index.HasIds, true);
        QCOMPARE(index.NextNumber(), 10);
        // "1" to "5"; "[01]" is no entry, and the walk stops at the missing "6".
        QCOMPARE(index.Entries.size(), 5);
        const QStringList& keys = TActivityEntry::KeyNames();
        const QString none = QStringLiteral("<none>");
        for (const TActivityEntry& e : index.Entries) {
            const QString section = QString::number(e.Number);
            for (int k = 0; k < keys.size(); ++k) {
                const QString stored = file.ReadString(section, keys[k], none);
                QCOMPARE(e.Has(TActivityEntry::TKey(k)), stored != none);
            }
            QCOMPARE(e.State, file.ReadString(section, QStringLiteral("state"), QString()));
            QCOMPARE(e.Process, file.ReadString(section, QStringLiteral("process"), QString()));
            QCOMPARE(e.Purpose, file.ReadString(section, QStringLiteral("purpose"), QString()));
            QCOMPARE(e.Reci, file.ReadString(section, QStringLiteral("reci"), QString()));
        }
        const TActivityEntry& first = index.Entries.at(0);
        QCOMPARE(first.Process, QStringLiteral("Lohn"));
        QCOMPARE(first.Purpose, QStringLiteral("Zeile\r\nzwei"));
        QCOMPARE(first.Risk(), 3);
        QCOMPARE(first.Created.At(QDateTime()), QDateTime(QDate(2026, 2, 1), QTime(10, 11, 12)));
        QCOMPARE(first.Edited.At(QDateTime()), QDateTime(QDate(2026, 4, 3), QTime(0, 0)));
        // Section 3 has no empty line: the keys of section 4 are its keys too, as for a lookup.
        QCOMPARE(index.Entries.at(2).State, QStringLiteral("active"));
        QCOMPARE(index.Entries.at(2).Created.At(QDateTime()), QDateTime(QDate(2026, 2, 1), QTime(9, 5)));
        QCOMPARE(index.Entries.at(1).Process, QStringLiteral("Weg")); // the first "[2]" counts
    }

    // States and values as the readers of activities take them.
    void entriesAsTheReadersTakeThem()
    {
        writeIndex(TrickyIndex);
        const ActivityIndex::TIndex index = ActivityIndex::Read(client(), sideResp);
        QVERIFY(index.Entries.at(0).IsListed());
        QVERIFY(!index.Entries.at(1).IsListed() && !index.Entries.at(1).CountsAsActive());
        const TActivityEntry withoutState = IndexOf({{"1", "x"}}).Entries.first();
        TActivityEntry e = withoutState;
        e.Present &= ~(quint32(1) << TActivityEntry::keyState);
        e.State.clear();
        QVERIFY(!e.IsListed() && e.CountsAsActive());
        // A stored value that is no date or number is the store's conversion error, when asked.
        const TActivityEntry& fifth = index.Entries.at(4);
        QVERIFY_EXCEPTION_THROWN(fifth.Edited.At(QDateTime()), EConvertError);
        QVERIFY_EXCEPTION_THROWN(fifth.Risk(), EConvertError);
        QCOMPARE(fifth.Created.At(QDateTime(QDate(1899, 12, 30), QTime(0, 0))),
                 QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        QCOMPARE(index.Entries.at(1).Risk(), 0);
        // The cells: the number, the texts with their blank.
        QCOMPARE(GridRow(index.Entries.at(0)).mid(0, 4), (QStringList{"1", "Lohn ", " ", "Zeile\r\nzwei "}));
    }

    void missingAndHostileIndexes()
    {
        QVERIFY(!ActivityIndex::Read(client(), sideResp).Exists);
        QCOMPARE(ActivityIndex::Read(client(), sideResp).NextNumber(), 1);
        // A huge number as a section name is no entry and costs nothing.
        writeIndex("[999999999]\r\nstate=active\r\n\r\n[1]\r\nstate=active\r\nprocess=Eins\r\n\r\n[FILE]\r\nids=x\r\n");
        const ActivityIndex::TIndex index = ActivityIndex::Read(client(), sideResp);
        QCOMPARE(index.Entries.size(), 1);
        QVERIFY_EXCEPTION_THROWN(index.NextNumber(), EConvertError);
        // Binary content is read as text and gives no entry.
        QByteArray binary(4096, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char(i * 37);
        writeIndex(binary);
        QVERIFY(ActivityIndex::Read(client(), sideResp).Entries.isEmpty());
    }

    // The list: saves and deletes change it in place, with the model's signals in order.
    void listFollowsTheSaves()
    {
        TActivityList list(sideResp);
        TActivityTableModel model(list);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ActivityIndex::TIndex index = IndexOf({{"1", "Eins"}, {"2", "Zwei"}, {"3", "Drei"}});
        index.Entries[1].State = QStringLiteral("del");
        list.Reset(index);
        QCOMPARE(list.Entries().size(), 3);
        QCOMPARE(list.ListedCount(), 2);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.RowOf(3), 1);
        QCOMPARE(model.RowOf(2), -1);
        QCOMPARE(list.NextNumber(), 4);
        QVERIFY(list.FindListedByName(QStringLiteral(" Drei ")));
        QVERIFY(!list.FindListedByName(QStringLiteral("Zwei")));

        // A new one at the end, an edited one in its row, the deleted one back among the listed.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        list.Store(entry(4, QStringLiteral("Vier")), skNew);
        QCOMPARE(list.NextNumber(), 5);
        QCOMPARE(model.CellText(2, 1), QStringLiteral("Vier "));
        list.Store(entry(1, QStringLiteral("Eins neu")), skEdited);
        QCOMPARE(model.CellText(0, 1), QStringLiteral("Eins neu "));
        QCOMPARE(changed.size(), 1);
        list.Store(entry(2, QStringLiteral("Zwei wieder")), skEdited);
        QCOMPARE(model.RowOf(2), 1);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(list.NextNumber(), 5);

        // Deleted: the rows below move up; the last one leaves its row emptied.
        for (int number : {2, 3, 4})
            list.MarkDeleted(number);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(list.Find(3)->State, QStringLiteral("del"));
        list.MarkDeleted(1);
        QCOMPARE(list.ListedCount(), 0);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.CellText(0, 1), QString());
        QCOMPARE(model.NumberAt(0), 0);
        // A new activity takes the emptied row; a reload has none.
        list.Store(entry(5, QStringLiteral("Fünf")), skNew);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.NumberAt(0), 5);
        list.MarkDeleted(5);
        list.Reset(ActivityIndex::TIndex());
        QCOMPARE(model.rowCount(), 0);
    }

    void subcontractorRenameInTheList()
    {
        TActivityList list(sideProcessor);
        TActivityTableModel model(list);
        ActivityIndex::TIndex index = IndexOf({{"1", "A", "", "", "", "", "Hosting AG, Druck"}, {"2", "B"}});
        list.Reset(index);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        list.RenameInReci(QStringLiteral("Hosting AG"), QStringLiteral("Web GmbH"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.CellText(0, ActivityIndex::ReciColumn), QStringLiteral("Web GmbH, Druck "));
        list.RenameInReci(QStringLiteral("Hosting"), QStringLiteral("X")); // whole entries only
        QCOMPARE(changed.size(), 1);
    }

    void modelHeadersAndTips()
    {
        TActivityList list(sideResp);
        TActivityTableModel model(list);
        list.Reset(IndexOf({{"1", "Lohnabrechnung"}}));
        QCOMPARE(model.columnCount(), 10);
        QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Betroffenengruppe"));
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString());
        QCOMPARE(model.index(0, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("Lohnabrechnung"));
        QVERIFY(!model.index(0, 2).data(Qt::ToolTipRole).isValid());
        QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsSelectable);
    }
};

QTEST_MAIN(TestActivityList)
#include "test_activitylist.moc"
