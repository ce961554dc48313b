/*
 * Prepares client folders for report runs and checks what the runs leave behind. A suite first
 * makes a data folder, by copying a fixture or by generating ini files into it, and then opens the
 * client inside it as a TClientFolder. RecordOptions turns the copied client into the options of a
 * run, with fixed texts so that results can be repeated. Afterwards CompareGolden holds a text
 * against its stored file, and two Snapshot maps show which files a run added, removed or touched.
 */
#pragma once

// Shared by the report suites: the fixture client and the golden files.

#include "activities/JpegFile.h"
#include "activities/RiskMatrix.h"
#include "platform/Clock.h"
#include "reports/ReportRun.h"
#include "storage/ClientFolder.h"
#include "support/DataFolderFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QtTest>

#include <memory>

namespace ReportsSupport {

// Also the name of the client's folder in the fixture data: MakeClient and Client both build their
// paths from it, so the two must be renamed together.
inline const QString ClientName = QStringLiteral("Muster GmbH");
// The moment every report of the suites is made at.
inline const QDateTime Moment(QDate(2026, 3, 5), QTime(14, 7, 9));
// RecordOptions gives every run this version instead of the program's own, so a new program
// version does not by itself change the expected texts.
inline const QString Version = QStringLiteral("1.3.0.131");

// A copy of tests/data/reports/client with the risk picture of activity 1 drawn as the editor
// saves it (activity 4 has none).
inline std::unique_ptr<DataFolderFixture> MakeClient()
{
    auto folder = std::make_unique<DataFolderFixture>(QStringLiteral("reports/client"));
    RiskCriteria::TRatings severity = RiskCriteria::StartRatings();
    RiskCriteria::TRatings likelihood = RiskCriteria::StartRatings();
    // Only the first rating on each axis differs from the start values: severity 90, likelihood
    // 60.
    severity[0] = 90;
    likelihood[0] = 60;
    const QString picture = folder->FilePath(ClientName + QStringLiteral("/PROCS/IMG/va-risk1.jpg"));
    QDir().mkpath(QFileInfo(picture).absolutePath());
    QString error;
    // A picture that cannot be written ends the whole test program through qFatal, so no suite
    // goes on with an incomplete client.
    if (!JpegFile::Write(picture, RiskMatrix::RenderRiskPicture(severity, likelihood), JpegFile::RiskPictureQuality,
                         TWriteGuard(), &error))
        qFatal("fixture: %s", qPrintable(error));
    return folder;
}

inline TClientFolder Client(const DataFolderFixture& folder)
{
    return TClientFolder::AtPath(folder.FilePath(ClientName), false);
}

// The client of the registers (tests/data/reports/registers): activities of every state and
// risk, software of several activities, departments, subcontractors and TOM attachments.
inline const QString RegisterClientName = QStringLiteral("Register GmbH");

inline std::unique_ptr<DataFolderFixture> MakeRegisterClient()
{
    return std::make_unique<DataFolderFixture>(QStringLiteral("reports/registers"));
}

// Needs a folder from MakeRegisterClient; the path is built from the register client's name, which
// the other fixture does not use.
inline TClientFolder RegisterClient(const DataFolderFixture& folder)
{
    return TClientFolder::AtPath(folder.FilePath(RegisterClientName), false);
}

// A client of `activities` activities on each side whose lists and texts differ in length from
// activity to activity, so that field rows, tables and footnotes meet the page ends at ever
// other places. Written below `folder` as "Generiert GmbH".
inline const QString GeneratedClientName = QStringLiteral("Generiert GmbH");

// The content depends on the activity number alone, so equal counts give equal files. List lengths
// and repetitions follow n through the moduli 2 to 9, and their combination comes round again only
// after 2520 activities. With 0 activities both index files are still written, without entries.
inline TClientFolder WriteGeneratedClient(const DataFolderFixture& folder, int activities)
{
    const auto write = [&folder](const QString& file, const QString& text) {
        // With the byte-order mark, as the program writes its files: without it they read as Windows-1252.
        folder.WriteFile(GeneratedClientName + QLatin1Char('/') + file, "\xEF\xBB\xBF" + text.toUtf8());
    };
    // Numbers the entries from 1 and ends each with a bar, the last one too: stem "Programm",
    // count 2 and flags ";x" give "Programm 1;x|Programm 2;x|". A count of 0 gives an empty text,
    // so the key stands in the file without a value.
    const auto entries = [](const QString& stem, int count, const QString& flags = QString()) {
        QString list;
        for (int i = 1; i <= count; ++i)
            list += stem + QLatin1Char(' ') + QString::number(i) + flags + QLatin1Char('|');
        return list;
    };
    // A line break spelled out as text, because a real one would end the value in the ini file.
    const QString nl = QStringLiteral("|chr:#13||chr:#10|");
    write(QStringLiteral("client.ini"),
          QStringLiteral("[FILE]\nversion=1\n\n[CLIENT1]\nresp_group=1\nresp_data=Generiert GmbH%1Industriestraße 5%1"
                         "54321 Musterstadt\npc_data=Generiert GmbH\n")
              .arg(nl));
    QString departments = QStringLiteral("[FILE]\nversion=1\nids=6\n");
    // The ids 1 to 6 are the ones the activities refer to as responsible below; a change here must
    // keep that range in step.
    for (int id = 1; id <= 6; ++id) {
        departments += QStringLiteral(
                           "\n[Abteilung %1-Erika-Muster]\nid=%1\ndepartment=Abteilung %1\nresp_salutation=Frau\n"
                           "resp_firstname=Erika\nresp_lastname=Muster\n")
                           .arg(id);
    }
    write(QStringLiteral("departments.ini"), departments);
    // Element 0 collects the index of the va files, element 1 that of the av files.
    QString index[2] = {QStringLiteral("[FILE]\nversion=1\nids=%1\n").arg(activities),
                        QStringLiteral("[FILE]\nversion=1\nids=%1\n").arg(activities)};
    for (int n = 1; n <= activities; ++n) {
        // Between 1 and 9 repetitions: activity 8 gets nine, activity 9 again one.
        const QString purpose = QStringLiteral("Zweck der Verarbeitung Nummer %1, ").arg(n).repeated(1 + n % 9);
        QString common = QStringLiteral("[FILE]\nversion=1\n\n[VERSION1]\nprocess_id=%1\nprocess_name=Verarbeitung %1\n"
                                        "process_start=15.01.2026 08:00:00\nprocess_changed=01.02.2026 10:00:00\n")
                             .arg(n);
        // The transfer flag and its description vary independently: activity 7 has the flag 1 and
        // no description, activity 2 the flag 0 and two sentences. Lists counted by n % 3 are
        // empty for every third activity.
        common += QStringLiteral("victims=") + entries(QStringLiteral("Betroffenengruppe"), 1 + n % 6)
                  + QStringLiteral("\ncat_normal=") + entries(QStringLiteral("Datenkategorie"), 1 + (n * 3) % 8)
                  + QStringLiteral("\ncat_special=") + entries(QStringLiteral("Gesundheitsdaten"), n % 3)
                  + QStringLiteral("\ntransfer=%1\ntransfer_desc=%2\ntransfer_reci=Empfänger in Drittland %3\n")
                        .arg(n % 2)
                        .arg(QStringLiteral("Übermittlung im Rahmen der Fernwartung. ").repeated(n % 7))
                        .arg(n)
                  + QStringLiteral("transfer_law=") + entries(QStringLiteral("Standardvertragsklauseln"), n % 3)
                  + QStringLiteral("\ndel_deadline=") + entries(QStringLiteral("Löschung nach Jahren:"), 1 + n % 4)
                  + QStringLiteral("\nsoftware=")
                  + entries(QStringLiteral("Programm"), (n * 5) % 7, QStringLiteral(";x;x;;;x;;"))
                  + QStringLiteral("\ntoms=VA DATENSICHERUNG|VA ZUTRITT|\n");
        // The two responsible ids lie two apart in the cycle of six and so never coincide:
        // activity 4 gets 5 and 1. Each arg call fills the lowest marker left in its own literal,
        // not in common, so inserted texts must not contain a percent sign followed by a digit.
        write(QStringLiteral("PROCS/va%1.ini").arg(n),
              common
                  + QStringLiteral("responsible=%1|%2|\npurpose=%3\nprofiling=%4\nscoring=0\nmethod=%5\n")
                        .arg(1 + n % 6)
                        .arg(1 + (n + 2) % 6)
                        .arg(purpose)
                        .arg(n % 2)
                        .arg(QStringLiteral("Verfahren mit Beschreibung%1").arg(nl).repeated(n % 5))
                  + QStringLiteral("processing_law=") + entries(QStringLiteral("Art. 6 Abs. 1 lit."), 1 + n % 3)
                  + QStringLiteral("\nreci_internal=")
                  + entries(QStringLiteral("Abteilung"), 1 + (n * 7) % 9, QStringLiteral(";x;x;;"))
                  + QStringLiteral("\nreci_external=")
                  + entries(QStringLiteral("Dienstleister"), (n * 2) % 5, QStringLiteral(";x;;;"))
                  + QStringLiteral("\nrisk_total=%1\n").arg(n % 4));
        // Here the responsible party is a customer written out as text, not department ids, and
        // the purpose is a list of 1 to 5 entries instead of running text.
        write(QStringLiteral("PROCS/av%1.ini").arg(n),
              common
                  + QStringLiteral("responsible=Auftraggeber %1 AG%2Kundenweg %1%254321 Musterstadt\npurpose=%3\n")
                        .arg(n)
                        .arg(nl)
                        .arg(entries(QStringLiteral("Auftragsverarbeitung"), 1 + n % 5)));
        for (int side = 0; side < 2; ++side) {
            // The summary columns are the same for every activity and do not follow the lists in
            // its own file; the name and id change, and on side 1 the agent too.
            index[side] += QStringLiteral("\n[%1]\nstate=active\nid=%1\nprocess=Verarbeitung %1\nagent=%2\n"
                                          "victims=Betroffenengruppe 1\ncat=Datenkategorie 1\nreci=Abteilung 1\n"
                                          "transfer=\ndel=Löschung nach Jahren: 1\ntom=VA DATENSICHERUNG\n")
                               .arg(n)
                               .arg(side == 0 ? QString()
                                              : QStringLiteral("Auftraggeber %1 AG%2Kundenweg %1").arg(n).arg(nl));
        }
    }
    // The indexes can be written only now, since the loop adds one section per activity to each.
    write(QStringLiteral("PROCS/vaindex.ini"), index[0]);
    write(QStringLiteral("PROCS/avindex.ini"), index[1]);
    return TClientFolder::AtPath(folder.FilePath(GeneratedClientName), false);
}

// A run over the fixture client with the given boxes ticked.
inline TReportRunOptions RecordOptions(const DataFolderFixture& folder, TSheduleType side, const QList<int>& boxes,
                                       const QString& selected = QString())
{
    // The folder is that of the copied fixture client; a run over another client has to replace it
    // afterwards. Boxes that are not listed keep the state a new selection starts with.
    TReportRunOptions options;
    options.Folder = Client(folder);
    options.Side = side;
    for (int box : boxes)
        options.Selection.Set(TReportBox(box), true);
    options.SelectedActivity = selected;
    options.Application = QStringLiteral("DS-GVO - Vellox Verarbeitungverzeichnis");
    options.Version = Version;
    return options;
}

// Every file below `folder` with the hash of its bytes and its modification time.
inline QMap<QString, QString> Snapshot(const QString& folder)
{
    // Keys are relative paths, so snapshots of different folders can be compared. As the time is
    // part of the value, a file rewritten with the same bytes shows up as well. Empty folders do
    // not appear, and a file that cannot be opened looks like a missing one.
    QMap<QString, QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        files.insert(QDir(folder).relativeFilePath(path),
                     QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex())
                         + QLatin1Char(' ') + QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

// Compares `text` byte for byte with tests/data/reports/golden/<name>; with VELLOX_UPDATE_GOLDEN=1
// the file is written instead (review the difference before committing it).
inline void CompareGolden(const QString& name, const QString& text)
{
    // The check macros below return from this function only. A caller that must not go on after a
    // difference has to ask QTest::currentTestFailed().
    const QString path = QStringLiteral(VELLOX_TEST_DATA "/reports/golden/") + name;
    const QByteArray actual = text.toUtf8();
    if (qEnvironmentVariable("VELLOX_UPDATE_GOLDEN") == QLatin1String("1")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // Comparing the byte count makes a short write fail too, not just a failed open.
        QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(actual) == actual.size(), qPrintable(path));
        qInfo("golden file written: %s", qPrintable(path));
        return;
    }
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("missing golden file ") + path));
    const QByteArray expected = file.readAll();
    if (actual == expected)
        return;
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (int i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QByteArray al = i < a.size() ? a[i] : QByteArray("<end>");
        const QByteArray el = i < e.size() ? e[i] : QByteArray("<end>");
        if (al != el) {
            // Stops at the first difference. The two lines go in through one arg call, so a marker
            // such as %4 inside the actual line is not filled in.
            QFAIL(qPrintable(QStringLiteral("%1 differs in line %2:\n  actual:   %3\n  expected: %4")
                                 .arg(name)
                                 .arg(i + 1)
                                 .arg(QString::fromUtf8(al), QString::fromUtf8(el))));
        }
    }
    // Reached when the pieces match although the bytes differ, as when the longer text has a line
    // that itself reads "<end>".
    QFAIL(qPrintable(name + QStringLiteral(" differs")));
}

} // namespace ReportsSupport
