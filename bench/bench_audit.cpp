// The audit documents over a generated client with 1,000 activities of the responsible party,
// each with 5 versions saved on five days (the fourth version changes the purpose, a data subject
// and a recipient's rights; every tenth activity misses its deletion periods): the change report
// between the third and the fifth day, and the completeness check with its report.
#include "audit/ChangeReport.h"
#include "audit/Completeness.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Activities = 1000;
constexpr int Versions = 5;

// main owns the folder and sets this pointer before makeClient, which builds the path of the
// client from it.
QTemporaryDir* gDir = nullptr;
TClientFolder gClient;

// The folder before the last slash is made first, because QFile does not create missing folders.
void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

// Version `v` of activity `n` as one section. `v` has to stay a single digit, since the dates are
// put together as "0" plus `v`: version 4 is created on 04.03.2026.
QString version(int n, int v)
{
    // Versions 4 and 5 share the changed texts, so the third and the fifth version differ in
    // purpose, data subjects and recipient rights, besides author and dates.
    const bool late = v >= 4;
    QString text = QStringLiteral("[VERSION%2]\nauthor=user%2\ncreated=0%2.03.2026 10:00:00\nprocess_id=%1\n"
                                  "process_name=Verarbeitungstätigkeit Nr. %1\nprocess_start=15.01.2026 08:00:00\n"
                                  "process_changed=0%2.03.2026 10:00:00\nresponsible=%3|\n")
                       .arg(n)
                       .arg(v)
                       .arg(n % 20 + 1);
    // For activity 7 the purpose ends in "7" up to version 3 and in "7 und mehr" from version 4
    // on.
    text += QStringLiteral("purpose=Zweck der Verarbeitung %1%2\nprofiling=0\nscoring=1\nmethod=Verfahren mit Portal\n"
                           "processing_law=Art. 6 Abs. 1 lit. b DS-GVO|Art. 88 DS-GVO, § 26 BDSG|\n")
                .arg(n)
                .arg(late ? QStringLiteral(" und mehr") : QString());
    text += late ? QStringLiteral("victims=Mitarbeiter|Praktikanten|\n")
                 : QStringLiteral("victims=Mitarbeiter|Bewerber|\n");
    text += QStringLiteral("cat_normal=Adressdaten|Bankverbindungen|\ncat_special=\n");
    // Only the third mark of Buchhaltung differs; Personal stays the same in both variants.
    text += late ? QStringLiteral("reci_internal=Buchhaltung;x;x;x;|Personal;x;x;x;|\n")
                 : QStringLiteral("reci_internal=Buchhaltung;x;x;;|Personal;x;x;x;|\n");
    text += QStringLiteral("reci_external=Steuerberater;x;;;|\ntransfer=0\ntransfer_desc=\ntransfer_reci=\n"
                           "transfer_reason=\ntransfer_law=\ntransfer_law_4911=0\ntransfer_law_4912=0\n"
                           "transfer_waranties=\n");
    // The remainder depends on `n` alone, so activities 10, 20 up to 1000 miss the periods in all
    // their versions: 100 gaps for the completeness check, but no difference for the change
    // report.
    text += n % 10 == 0 ? QStringLiteral("del_deadline=\n") : QStringLiteral("del_deadline=nach 10 Jahren|\n");
    text += QStringLiteral("software=DATEV;x;x;;;x;;|Excel;x;x;x;;x;;|\n");
    // A QByteArray and not the bare literal: a loop over the literal would also visit its closing
    // zero byte and write a thirteenth line.
    for (const char c : QByteArray("abcdefghijkl"))
        text += QStringLiteral("risk_sev_%1=%2\n").arg(QLatin1Char(c)).arg(c == 'a' ? 90 : 50);
    for (const char c : QByteArray("abcdefghijkl"))
        text += QStringLiteral("risk_prohab_%1=%2\n").arg(QLatin1Char(c)).arg(c == 'a' ? 60 : 50);
    return text + QStringLiteral("risk_total=2\ntoms=VA DATENSICHERUNG|\n\n");
}

// Writes the whole client once, before any timing. It needs gDir and leaves the client in gClient,
// which both benchmarks read.
void makeClient()
{
    const QString folder = gDir->path() + QStringLiteral("/Bench GmbH");
    gClient = TClientFolder::AtPath(folder, false);
    writeText(gClient.ClientFile(), QStringLiteral("[FILE]\nversion=1\n\n[CLIENT1]\ndate_created=01.01.2026 08:00:00\n"
                                                   "resp_data=Bench GmbH|chr:#13||chr:#10|Weg 1, 12345 Ort\n"));
    writeText(gClient.TomFolder() + QStringLiteral("/VA_Datensicherung.rtf"), QStringLiteral("{\\rtf1 x}"));
    QString departments = QStringLiteral("[FILE]\nversion=1\n\n");
    // The ids 1 to 20 are those that version() reaches with n % 20 + 1: activity 19 names
    // department 20, activity 20 names department 1.
    for (int d = 1; d <= 20; ++d)
        departments += QStringLiteral("[Abteilung %1--]\nid=%1\ndepartment=Abteilung %1\n\n").arg(d);
    writeText(gClient.DepartmentsFile(), departments);
    QString index = QStringLiteral("[FILE]\nversion=%1\nids=%1\n\n").arg(Activities);
    for (int n = 1; n <= Activities; ++n) {
        index += QStringLiteral(
                     "[%1]\nstate=active\ndate_created=01.03.2026 10:00:00\ndate_edited=05.03.2026 10:00:00\n"
                     "id=%1\nprocess=Verarbeitungstätigkeit Nr. %1\n\n")
                     .arg(n);
        QString file = QStringLiteral("[FILE]\nversion=%1\nrevision=%2\n\n").arg(Versions).arg(Versions - 1);
        for (int v = 1; v <= Versions; ++v)
            file += version(n, v);
        writeText(gClient.ActivityFile(sideResp, n), file);
    }
    writeText(gClient.IndexFile(sideResp), index);
}

// The versions are saved at 10:00. Version 3 thus lies before the start at 12:00 on the third day,
// while versions 4 and 5 fall inside the span.
void BM_ChangeReport(benchmark::State& state)
{
    const QDateTime from(QDate(2026, 3, 3), QTime(12, 0));
    const QDateTime to(QDate(2026, 3, 5), QTime(23, 59));
    int changed = 0;
    for (auto _ : state) {
        const ChangeReport::TChanges changes = ChangeReport::Compute(gClient, sideResp, from, to);
        changed = changes.Changed.size();
        // Building the document counts as part of the measured time; DoNotOptimize keeps the
        // compiler from dropping the unused result.
        benchmark::DoNotOptimize(
            ChangeReport::Document(changes, to, true, QStringLiteral("Vellox"), QStringLiteral("1")));
    }
    state.counters["changed"] = changed;
}

// Times the check and its document together. The counter shows the result of the last pass, which
// makes a change in the generated data visible.
void BM_CompletenessCheck(benchmark::State& state)
{
    int incomplete = 0;
    for (auto _ : state) {
        const Completeness::TResult result = Completeness::Check(gClient, sideResp);
        incomplete = result.IncompleteCount();
        benchmark::DoNotOptimize(Completeness::Document(result, QDateTime::currentDateTime(), QStringLiteral("Vellox"),
                                                        QStringLiteral("1")));
    }
    state.counters["incomplete"] = incomplete;
}

// Wall-clock time, with passes repeated for at least three seconds so that a few slow ones weigh
// less.
BENCHMARK(BM_ChangeReport)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_CompletenessCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

// The benchmarks are registered by static objects before main starts, so the client only has to
// exist before they run. `dir` outlives the runs and deletes the data at the end.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    makeClient();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
