// Start of the main window on large data: a client whose activity index holds 100,000 entries,
// and a client.ini with one 50 MB line. Measured: the time of Initialize() (settings, client
// list, the first client's views) and the peak memory it added. Goal: under 3 s.
#include "BenchSupport.h"
#include "activities/ActivityIndex.h"
#include "platform/SettingsStore.h"
#include "session/ActivityList.h"
#include "session/ActivityTableModel.h"
#include "session/Session.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnMain.h"
#include "storage/DataFolder.h"
#include "storage/ZelClasses.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

namespace {

// The file begins with a UTF-8 byte order mark and the marker line, and resp_data takes the long
// value. The resp_agent line after it makes a reader find the end of that value and carry on.
QByteArray clientWithLongLine(qint64 bytes)
{
    QByteArray text = "\xEF\xBB\xBF" + TConfigFile::Marker.toLatin1()
                      + "\r\n\r\n[FILE]\r\nversion=1\r\n\r\n[CLIENT1]\r\nclient=Gro\xc3\x9f\r\nresp_data=";
    text += QByteArray(int(bytes), 'x');
    text += "\r\nresp_agent=Vertreter\r\n\r\n";
    return text;
}

void resetPeak()
{
    // On Linux, writing 5 to clear_refs sets the peak resident size (VmHWM) back to the current
    // one. The temporary stream closes at the end of the statement, so the reset is done before
    // the function returns.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Puts the content at client/relative inside a fresh folder and points the SaveDirValue setting at
// that folder, so that Initialize() finds the client there. The setting has to be written before
// the window is made.
void start(benchmark::State& state, const QString& client, const QString& relative, const QByteArray& content)
{
    QTemporaryDir dir;
    BenchData::WriteFile(dir.filePath(client + QLatin1Char('/') + relative), content);
    SettingsStore::Write(SettingsStore::Store::Vellox, DataFolder::SaveDirValue, dir.path());
    double added = 0;
    for (auto _ : state) {
        resetPeak();
        const double before = BenchData::StatusMb("VmRSS:");
        TSession session;
        auto window = std::make_unique<TfrmMain>(session);
        if (!window->Initialize())
            state.SkipWithError("start refused");
        // The peak since resetPeak() less the resident size just before the start: this also
        // counts memory that Initialize() took and gave back.
        added = BenchData::StatusMb("VmHWM:") - before;
        state.PauseTiming(); // closing the window is not part of the start
        // The window was given the session, so it is destroyed here while the session still
        // exists.
        window.reset();
        state.ResumeTiming();
    }
    // The folder is deleted when dir goes out of scope, so the setting must not go on pointing to
    // it.
    SettingsStore::Remove(SettingsStore::Store::Vellox, DataFolder::SaveDirValue);
    state.counters["peak_MB"] = added;
}

void BM_StartWithLargeIndex(benchmark::State& state)
{
    start(state, QStringLiteral("Muster"), QStringLiteral("PROCS/vaindex.ini"),
          BenchData::IndexWithEntries(int(state.range(0))));
}
BENCHMARK(BM_StartWithLargeIndex)->Arg(100000)->ArgName("entries")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StartWithLongLine(benchmark::State& state)
{
    // The shift turns MB into bytes: 50 << 20 is 52,428,800, which still fits the int that
    // clientWithLongLine() casts to.
    start(state, QStringLiteral("Muster"), QStringLiteral("client.ini"), clientWithLongLine(state.range(0) << 20));
}
BENCHMARK(BM_StartWithLongLine)->Arg(50)->ArgName("MB")->Unit(benchmark::kMillisecond)->Iterations(1);

// The two halves of the index's start: reading the entries, and showing them in the grid.
void BM_IndexRows(benchmark::State& state)
{
    QTemporaryDir dir;
    const TClientFolder client = TClientFolder::AtPath(dir.path(), false);
    BenchData::WriteFile(client.IndexFile(sideResp), BenchData::IndexWithEntries(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ActivityIndex::Read(client, sideResp).Entries.size());
}
BENCHMARK(BM_IndexRows)->Arg(100000)->ArgName("entries")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GridRows(benchmark::State& state)
{
    QTemporaryDir dir;
    const TClientFolder client = TClientFolder::AtPath(dir.path(), false);
    BenchData::WriteFile(client.IndexFile(sideResp), BenchData::IndexWithEntries(int(state.range(0))));
    for (auto _ : state) {
        // Building the grid and reading the index stay out of the timing, as BM_IndexRows measures
        // the reading. What is timed begins with Reset(), with the model already set on the grid.
        state.PauseTiming();
        TActivityList list(sideResp);
        TActivityTableModel model(list);
        TActivityGrid grid(false);
        grid.SetActivityModel(&model);
        grid.resize(1000, 600);
        ActivityIndex::TIndex index = ActivityIndex::Read(client, sideResp);
        state.ResumeTiming();
        list.Reset(std::move(index));
    }
}
BENCHMARK(BM_GridRows)->Arg(100000)->ArgName("entries")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return BenchData::RunWithWindows(argc, argv);
}
