// Start of the main window on large data: a client whose activity index holds 100,000 entries,
// and a client.ini with one 50 MB line. Measured: the time of Initialize() (settings, client
// list, the first client's views) and the peak memory it added. Goal: under 3 s.
#include "platform/SettingsStore.h"
#include "activities/ActivityIndex.h"
#include "session/ActivityList.h"
#include "session/ActivityTableModel.h"
#include "session/Session.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnMain.h"
#include "storage/DataFolder.h"
#include "storage/ZelClasses.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray indexWithEntries(int entries)
{
    QByteArray text = TConfigFile::Marker.toLatin1() + "\r\n\r\n[FILE]\r\nversion=1\r\nrevision=0\r\nids="
                      + QByteArray::number(entries) + "\r\n\r\n";
    for (int i = 1; i <= entries; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "[" + n + "]\r\nstate=active\r\ndate_created=01.02.2026 10:11:12\r\ndate_edited=03.04.2026 10:11:12\r\n"
                "id=" + n + "\r\nprocess=Verarbeitungst\xc3\xa4tigkeit Nummer " + n + "\r\nagent=\r\n"
                "purpose=Zweck der Verarbeitung|chr:#13||chr:#10|mit zweiter Zeile\r\n"
                "victims=Besch\xc3\xa4" "ftigte, Bewerber, Kunden\r\ncat=Adressdaten, Bankverbindungen\r\n"
                "reci=Buchhaltung, Finanzamt\r\ntransfer=\r\ndel=nach Ablauf der Aufbewahrungspflichten\r\n"
                "risk_total=1\r\ntom=TOM Verwaltung\r\n\r\n";
    }
    return "\xEF\xBB\xBF" + text;
}

QByteArray clientWithLongLine(qint64 bytes)
{
    QByteArray text = "\xEF\xBB\xBF" + TConfigFile::Marker.toLatin1()
                      + "\r\n\r\n[FILE]\r\nversion=1\r\n\r\n[CLIENT1]\r\nclient=Gro\xc3\x9f\r\nresp_data=";
    text += QByteArray(int(bytes), 'x');
    text += "\r\nresp_agent=Vertreter\r\n\r\n";
    return text;
}

// A memory figure of /proc/self/status in MB: "VmRSS:" now, "VmHWM:" the peak since resetPeak().
double statusMb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(field.size())) / 1024.0;
    }
    return 0;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void start(benchmark::State& state, const QString& client, const QString& relative, const QByteArray& content)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(client + QLatin1Char('/') + relative), content);
    SettingsStore::Write(SettingsStore::Store::Vellox, DataFolder::SaveDirValue, dir.path());
    double added = 0;
    for (auto _ : state) {
        resetPeak();
        const double before = statusMb("VmRSS:");
        TSession session;
        auto window = std::make_unique<TfrmMain>(session);
        if (!window->Initialize())
            state.SkipWithError("start refused");
        added = statusMb("VmHWM:") - before;
        state.PauseTiming(); // closing the window is not part of the start
        window.reset();
        state.ResumeTiming();
    }
    SettingsStore::Remove(SettingsStore::Store::Vellox, DataFolder::SaveDirValue);
    state.counters["peak_MB"] = added;
}

void BM_StartWithLargeIndex(benchmark::State& state)
{
    start(state, QStringLiteral("Muster"), QStringLiteral("PROCS/vaindex.ini"), indexWithEntries(int(state.range(0))));
}
BENCHMARK(BM_StartWithLargeIndex)->Arg(100000)->ArgName("entries")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StartWithLongLine(benchmark::State& state)
{
    start(state, QStringLiteral("Muster"), QStringLiteral("client.ini"), clientWithLongLine(state.range(0) << 20));
}
BENCHMARK(BM_StartWithLongLine)->Arg(50)->ArgName("MB")->Unit(benchmark::kMillisecond)->Iterations(1);

// The two halves of the index's start: reading the entries, and showing them in the grid.
void BM_IndexRows(benchmark::State& state)
{
    QTemporaryDir dir;
    const TClientFolder client = TClientFolder::AtPath(dir.path(), false);
    writeFile(client.IndexFile(sideResp), indexWithEntries(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ActivityIndex::Read(client, sideResp).Entries.size());
}
BENCHMARK(BM_IndexRows)->Arg(100000)->ArgName("entries")->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GridRows(benchmark::State& state)
{
    QTemporaryDir dir;
    const TClientFolder client = TClientFolder::AtPath(dir.path(), false);
    writeFile(client.IndexFile(sideResp), indexWithEntries(int(state.range(0))));
    for (auto _ : state) {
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
    // Settings of this run only, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Norvane"));
    QApplication::setApplicationName(QStringLiteral("VelloxBench"));
    Gui::InitResources();
    Gui::InstallPendingEventsHook();
    MsgBox::SetTestMode(true); // a box at start would be a fault; it ends the run
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
