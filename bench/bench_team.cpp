// What the checks of several users cost a save: an edit of an activity of a client whose index
// holds 10,000 entries (activity file and index read, checked against what was read, written),
// without and with the session's checks (team/FileChecks: the stamp of what a writer read, and a
// second reading of the file right before it is replaced), and the lock's heartbeat.
#include "BenchSupport.h"
#include "activities/ActivityFiles.h"
#include "storage/ClientFolder.h"
#include "team/ClientLock.h"
#include "team/FileChecks.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

TActivityRecord record()
{
    TActivityRecord r;
    r.ProcessName = QStringLiteral("Lohnabrechnung");
    r.ProcessStart = QDateTime(QDate(2026, 1, 2), QTime(8, 0));
    r.ProcessChanged = r.ProcessStart;
    r.Responsible = QStringLiteral("1|");
    r.Purpose = QStringLiteral("Löhne");
    return r;
}

void BM_EditActivity(benchmark::State& state)
{
    QTemporaryDir dir;
    BenchData::WriteFile(dir.filePath(QStringLiteral("Muster/PROCS/vaindex.ini")), BenchData::IndexWithEntries(10000));
    TStoreContext store;
    if (state.range(0) != 0)
        store.Checks = std::make_shared<Team::TReadRecord>();
    const TClientFolder client(store, dir.path(), QStringLiteral("Muster"), false);
    ActivityFiles::SaveActivity(client, sideProcessor, skNew, 5000, record());
    for (auto _ : state) {
        if (!ActivityFiles::SaveActivity(client, sideProcessor, skEdited, 5000, record()).Saved)
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_EditActivity)->Arg(0)->Arg(1)->ArgName("checks")->Unit(benchmark::kMillisecond);

void BM_Heartbeat(benchmark::State& state)
{
    QTemporaryDir dir;
    Team::TClientLock lock;
    lock.Acquire(dir.path(), QStringLiteral("anna"), TWriteGuard::Inside(dir.path()));
    for (auto _ : state)
        lock.Beat();
}
BENCHMARK(BM_Heartbeat)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
