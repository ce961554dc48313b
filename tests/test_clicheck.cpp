// "vellox-cli pruefen", run as a process on data folders made by the program's own saves: clean,
// with one planted fault of each kind, and hostile.

#include "cli_support.h"

#include "storage/DataFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <set>

#include <sys/stat.h>
#include <unistd.h>

using namespace CliSupport;

namespace {

// A finding as the JSON output names it: file, line (0 for none) and kind.
using TFound = std::tuple<QString, int, QString>;

QJsonObject checkJson(const QString& folder, TRun* run = nullptr)
{
    TRun r = Run({QStringLiteral("pruefen"), QStringLiteral("--json"), QStringLiteral("--data"), folder});
    if (run)
        *run = r;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.Out.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("%s", qPrintable(Describe(r)));
    return doc.object();
}

std::set<TFound> found(const QJsonObject& root)
{
    std::set<TFound> set;
    for (const QJsonValue& v : root.value(QStringLiteral("befunde")).toArray()) {
        const QJsonObject f = v.toObject();
        set.insert({f.value(QStringLiteral("datei")).toString(), f.value(QStringLiteral("zeile")).toInt(),
                    f.value(QStringLiteral("art")).toString()});
    }
    return set;
}

QString listed(const std::set<TFound>& set)
{
    QStringList lines;
    for (const TFound& f : set)
        lines << QStringLiteral("%1:%2 %3").arg(std::get<0>(f)).arg(std::get<1>(f)).arg(std::get<2>(f));
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

} // namespace

class TestCliCheck : public QObject
{
    Q_OBJECT

private slots:
    // A data folder written by the program has nothing wrong with its files; the second part
    // names what the record lacks. Nothing is changed, not even a time stamp.
    void cleanFolder()
    {
        TCliClient client;
        client.Write(QStringLiteral("Backup/2026-01-01_00-00-00.zrk"), "kein Archiv, wird nicht geprüft");
        const auto before = Snapshot(client.Path());
        TRun run;
        const QJsonObject root = checkJson(client.Path(), &run);
        QCOMPARE(Snapshot(client.Path()), before);
        QVERIFY2(found(root).empty(), qPrintable(listed(found(root))));
        // Nr. 4 has no deletion period and no risk assessment.
        QCOMPARE(run.Exit, 1);
        const QJsonArray sides = root.value(QStringLiteral("vollstaendigkeit")).toArray();
        QCOMPARE(sides.size(), 2);
        const QJsonObject resp = sides.at(0).toObject();
        QCOMPARE(resp.value(QStringLiteral("seite")).toString(), QStringLiteral("verantwortlicher"));
        QCOMPARE(resp.value(QStringLiteral("geprueft")).toInt(), 3);
        const QJsonArray incomplete = resp.value(QStringLiteral("taetigkeiten")).toArray();
        QCOMPARE(incomplete.size(), 1);
        QCOMPARE(incomplete.at(0).toObject().value(QStringLiteral("nummer")).toInt(), 4);
        QCOMPARE(incomplete.at(0).toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("Videoüberwachung"));
        const QJsonObject processor = sides.at(1).toObject();
        QCOMPARE(processor.value(QStringLiteral("seite")).toString(), QStringLiteral("auftragsverarbeiter"));
        QCOMPARE(processor.value(QStringLiteral("taetigkeiten")).toArray().size(), 0);

        // The text form says the same, each finding with its article.
        const TRun text = Run({QStringLiteral("pruefen"), QStringLiteral("--data"), client.Path()});
        QCOMPARE(text.Exit, 1);
        QVERIFY2(text.Out.contains(QStringLiteral("Dateien:\n  Keine Befunde.")), qPrintable(text.Out));
        QVERIFY(text.Out.contains(
            QStringLiteral("Audit GmbH, Verantwortlicher: 1 von 3 Verarbeitungstätigkeiten unvollständig")));
        QVERIFY(text.Out.contains(QStringLiteral(
            "Nr. 4 \u201EVideoüberwachung\u201C: Löschfristen fehlen (Art. 30 Abs. 1 S. 2 lit. f DS-GVO)")));
        QCOMPARE(Snapshot(client.Path()), before);
    }

    // One fault of each kind, planted into the clean folder: the check finds exactly these, each
    // in its file and line.
    void plantedFaults()
    {
        TCliClient client;
        const QString c = ClientName + QLatin1Char('/');
        std::set<TFound> expected;
        const auto expect = [&](const QString& file, int line, const char* kind) {
            expected.insert({file, line, QString::fromLatin1(kind)});
        };

        // kennung: categories.ini without its marker line.
        QByteArray categories = client.Read(c + QStringLiteral("categories.ini"));
        categories.remove(categories.indexOf(TConfigFile::Marker.toLatin1()), TConfigFile::Marker.size() + 4);
        client.Write(c + QStringLiteral("categories.ini"), categories);
        expect(c + QStringLiteral("categories.ini"), 1, "kennung");
        // escapewort: a list entry that reads as a line break.
        client.Replace(QStringLiteral("categories.ini"), "victim_people=", "victim_people=Kunden|chr:#10|");
        expect(c + QStringLiteral("categories.ini"),
               client.LineOf(QStringLiteral("categories.ini"), QStringLiteral("victim_people=Kunden|")), "escapewort");
        // kodierung: a byte that is no UTF-8 in a file that says it is.
        client.Replace(QStringLiteral("departments.ini"), "department=Buchhaltung", "department=Buchhal\xFFtung");
        expect(c + QStringLiteral("departments.ini"),
               client.LineOf(QStringLiteral("departments.ini"), QStringLiteral("department=Buchhal")), "kodierung");
        // wert: a version that is no number.
        client.Replace(QStringLiteral("subcontractors.ini"), "version=1", "version=eins");
        expect(c + QStringLiteral("subcontractors.ini"),
               client.LineOf(QStringLiteral("subcontractors.ini"), QStringLiteral("version=eins")), "wert");
        // aufbau: a line that is neither section nor key.
        client.Replace(QStringLiteral("client.ini"), "[CLIENT1]\r\n", "[CLIENT1]\r\nverloren gegangen\r\n");
        expect(c + QStringLiteral("client.ini"),
               client.LineOf(QStringLiteral("client.ini"), QStringLiteral("verloren gegangen")), "aufbau");
        // datei-fehlt: the deleted Nr. 3 loses its file.
        QVERIFY(QFile::remove(client.File(c + QStringLiteral("PROCS/va3.ini"))));
        expect(c + QStringLiteral("PROCS/vaindex.ini"),
               client.LineOf(QStringLiteral("PROCS/vaindex.ini"), QStringLiteral("[3]")), "datei-fehlt");
        // nummer: entry 4 names number 5.
        client.Replace(QStringLiteral("PROCS/vaindex.ini"), "id=4\r\n", "id=5\r\n");
        expect(c + QStringLiteral("PROCS/vaindex.ini"),
               client.LineOf(QStringLiteral("PROCS/vaindex.ini"), QStringLiteral("id=5")), "nummer");
        // ids: below the highest number.
        client.Replace(QStringLiteral("PROCS/vaindex.ini"), "ids=5\r\n", "ids=4\r\n");
        expect(c + QStringLiteral("PROCS/vaindex.ini"),
               client.LineOf(QStringLiteral("PROCS/vaindex.ini"), QStringLiteral("ids=4")), "ids");
        // fassung: the deleted Nr. 2 names a version it does not hold.
        client.Replace(QStringLiteral("PROCS/va2.ini"), "version=1\r\n", "version=9\r\n");
        expect(c + QStringLiteral("PROCS/va2.ini"),
               client.LineOf(QStringLiteral("PROCS/va2.ini"), QStringLiteral("version=9")), "fassung");
        // verweis: the active Nr. 5 names a department that is not there.
        client.Replace(QStringLiteral("PROCS/va5.ini"), "responsible=1|", "responsible=1|9|");
        expect(c + QStringLiteral("PROCS/va5.ini"),
               client.LineOf(QStringLiteral("PROCS/va5.ini"), QStringLiteral("responsible=1|9|")), "verweis");
        // risikobild: the picture of the active Nr. 5 is gone.
        QVERIFY(QFile::remove(client.File(c + QStringLiteral("PROCS/IMG/va-risk5.jpg"))));
        expect(c + QStringLiteral("PROCS/IMG/va-risk5.jpg"), 0, "risikobild");
        // luecke: an entry [3] of the processor index after a missing [2] (its file is there).
        client.Replace(QStringLiteral("PROCS/avindex.ini"), "ids=1\r\n", "ids=7\r\n");
        client.Write(c + QStringLiteral("PROCS/avindex.ini"),
                     client.Read(c + QStringLiteral("PROCS/avindex.ini"))
                         + "[3]\r\nstate=active\r\nid=3\r\nprocess=Später\r\n\r\n");
        client.Write(c + QStringLiteral("PROCS/av3.ini"), client.Read(c + QStringLiteral("PROCS/av1.ini")));
        expect(c + QStringLiteral("PROCS/avindex.ini"),
               client.LineOf(QStringLiteral("PROCS/avindex.ini"), QStringLiteral("[3]")), "luecke");
        // verwaist: a processor activity file without an entry.
        client.Write(c + QStringLiteral("PROCS/av7.ini"), client.Read(c + QStringLiteral("PROCS/av1.ini")));
        expect(c + QStringLiteral("PROCS/av7.ini"), 0, "verwaist");
        // rest: what an interrupted write left.
        client.Write(c + QStringLiteral("client.ini.Ab12Cd"), "halb");
        expect(c + QStringLiteral("client.ini.Ab12Cd"), 0, "rest");
        // verknuepfung: a link, which the check does not follow.
        QDir().mkpath(client.File(c + QStringLiteral("REPORTS")));
        QVERIFY(QFile::link(QStringLiteral("/etc/passwd"), client.File(c + QStringLiteral("REPORTS/fremd.html"))));
        expect(c + QStringLiteral("REPORTS/fremd.html"), 0, "verknuepfung");
        // name: a client folder that Vellox does not load.
        client.Write(QStringLiteral("Alt\\Neu GmbH/client.ini"), "");
        expect(QStringLiteral("Alt\\Neu GmbH"), 0, "name");
        // unlesbar: the copy of the settings is a pipe.
        QVERIFY(makeFifo(client.File(DataFolder::SettingsBackupFile)));
        expect(DataFolder::SettingsBackupFile, 0, "unlesbar");

        QCOMPARE(int(expected.size()), 17);
        const auto before = Snapshot(client.Path());
        TRun run;
        const QJsonObject root = checkJson(client.Path(), &run);
        QCOMPARE(run.Exit, 1);
        QVERIFY2(found(root) == expected, qPrintable(QStringLiteral("found:\n%1\nexpected:\n%2\n%3")
                                                         .arg(listed(found(root)), listed(expected), Describe(run))));
        QCOMPARE(Snapshot(client.Path()), before);

        // The text form: one line per finding, with file and line where it has one.
        const TRun text = Run({QStringLiteral("pruefen"), QStringLiteral("--data"), client.Path()});
        QCOMPARE(text.Exit, 1);
        QVERIFY(text.Out.contains(QStringLiteral("17 Befunde.")));
        QVERIFY2(text.Out.contains(
                     QStringLiteral("  Audit GmbH/PROCS/va2.ini:%1: \"version\" nennt die Fassung 9")
                         .arg(client.LineOf(QStringLiteral("PROCS/va2.ini"), QStringLiteral("version=9")))),
                 qPrintable(text.Out));
        QVERIFY(text.Out.contains(QStringLiteral("Audit GmbH/PROCS/av7.ini: Zu dieser Datei gibt es im Verzeichnis "
                                                 "\"PROCS/avindex.ini\" keinen Eintrag [7]")));
    }

    // Links (also in a loop), pipes, a huge and a binary file, names with "\" and "..": the
    // check names them, follows and opens none of them, and ends.
    void hostileFolder()
    {
        TCliClient client;
        const QString c = ClientName + QLatin1Char('/');
        QVERIFY(QFile::link(QStringLiteral("/"), client.File(QStringLiteral("Wurzel"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), client.File(c + QStringLiteral("PROCS/va6.ini"))));
        QVERIFY(QFile::link(client.File(c + QStringLiteral("Kreis")), client.File(c + QStringLiteral("Kreis"))));
        QVERIFY(QFile::remove(client.File(c + QStringLiteral("PROCS/avindex.ini"))));
        QVERIFY(makeFifo(client.File(c + QStringLiteral("PROCS/avindex.ini"))));
        // Sparse: large to look at, no room on the disk.
        QFile huge(client.File(c + QStringLiteral("todo.ini")));
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(200LL * 1024 * 1024));
        huge.close();
        QByteArray binary(70000, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 7919) % 251);
        client.Write(c + QStringLiteral("departments.ini"), binary);
        client.Write(QStringLiteral("..a/client.ini"), "[FILE]\r\nversion=1\r\n");
        client.Write(QStringLiteral("Zurück\\..\\Hinaus/PROCS/va1.ini"), "[FILE]\r\n");
        client.Write(c + QStringLiteral("TOM/VA_...rtf"), "{\\rtf1 x}");
        QDir().mkpath(client.File(c + QStringLiteral("PROCS/va7.ini")));
        QVERIFY(makeFifo(client.File(DataFolder::SettingsFile)));

        TRun run;
        const QJsonObject root = checkJson(client.Path(), &run);
        QVERIFY2(!run.Crashed && run.Exit == 1, qPrintable(Describe(run)));
        // The settings, which guard nothing, give way to their defaults.
        QVERIFY(run.Err.contains(QStringLiteral("Die Einstellungen können nicht gelesen werden")));
        const std::set<TFound> set = found(root);
        for (const TFound& f : {TFound{QStringLiteral("Wurzel"), 0, QStringLiteral("verknuepfung")},
                                TFound{c + QStringLiteral("PROCS/va6.ini"), 0, QStringLiteral("verknuepfung")},
                                TFound{c + QStringLiteral("Kreis"), 0, QStringLiteral("verknuepfung")},
                                TFound{c + QStringLiteral("PROCS/avindex.ini"), 0, QStringLiteral("unlesbar")},
                                TFound{c + QStringLiteral("todo.ini"), 0, QStringLiteral("unlesbar")},
                                TFound{c + QStringLiteral("departments.ini"), 1, QStringLiteral("kennung")},
                                TFound{c + QStringLiteral("PROCS/va7.ini"), 0, QStringLiteral("unlesbar")},
                                TFound{QStringLiteral("..a/client.ini"), 1, QStringLiteral("kennung")},
                                TFound{QStringLiteral("Zurück\\..\\Hinaus"), 0, QStringLiteral("name")},
                                TFound{DataFolder::SettingsFile, 0, QStringLiteral("unlesbar")}})
            QVERIFY2(set.count(f) == 1, qPrintable(std::get<0>(f) + QStringLiteral(" not found in\n") + listed(set)));
        QVERIFY(std::any_of(set.cbegin(), set.cend(), [&](const TFound& f) {
            return std::get<0>(f) == c + QStringLiteral("departments.ini")
                   && std::get<2>(f) == QStringLiteral("kodierung");
        }));
        // An index that cannot be read says nothing about its activity files.
        QCOMPARE(int(set.count({c + QStringLiteral("PROCS/av1.ini"), 0, QStringLiteral("verwaist")})), 0);
        // Its records could not all be read, so their completeness is not judged.
        const QJsonArray sides = root.value(QStringLiteral("vollstaendigkeit")).toArray();
        QVERIFY(std::any_of(sides.begin(), sides.end(), [](const QJsonValue& v) {
            return v.toObject().value(QStringLiteral("mandant")).toString() == ClientName
                   && v.toObject().contains(QStringLiteral("nichtGeprueft"));
        }));
    }
};

QTEST_MAIN(TestCliCheck)
#include "test_clicheck.moc"
