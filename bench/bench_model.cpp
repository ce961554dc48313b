// The activities of a large client as the windows show and use them: a client with 100,000
// controller activities. Measured: the start to the shown grid (settings, client list, the
// first client's views, the window shown and painted; the splash wait left out) with the memory
// the process holds afterwards, a search over the whole grid for a text it does not hold, and
// the opening of the revision editor.
#include "BenchSupport.h"
#include "activities/UnActivityCommands.h"
#include "activities/UnRespProcEdit.h"
#include "platform/SettingsStore.h"
#include "review/UnSearch.h"
#include "session/Session.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnMain.h"
#include "storage/DataFolder.h"
#include "storage/ZelClasses.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Entries = 100000;

QByteArray activityFile()
{
    return "\xEF\xBB\xBF" + TConfigFile::Marker.toLatin1()
           + "\r\n\r\n[FILE]\r\nversion=1\r\nrevision=0\r\n\r\n[VERSION1]\r\nauthor=Bench\r\n"
             "created=03.04.2026 10:11:12\r\nprocess_id=1\r\nprocess_name=Verarbeitungst\xc3\xa4tigkeit Nummer 1\r\n"
             "process_start=01.02.2026 10:11:12\r\nprocess_changed=03.04.2026 10:11:12\r\nresponsible=\r\n"
             "purpose=Zweck der Verarbeitung\r\nvictims=Kunden|\r\ncat_normal=Adressdaten|\r\n"
             "reci_internal=Buchhaltung;x;;;|\r\ndel_deadline=nach Ablauf der Aufbewahrungspflichten|\r\n"
             "risk_total=1\r\ntoms=TOM Verwaltung|\r\n";
}

// Shows `widget` and lets the events run until the window system has it on screen, painted.
bool showPainted(QWidget* widget)
{
    widget->show();
    QElapsedTimer waited;
    waited.start();
    while (!(widget->windowHandle() && widget->windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    return widget->windowHandle() && widget->windowHandle()->isExposed();
}

// One data folder with the large client for the whole run.
class TLargeClient
{
public:
    TLargeClient()
    {
        BenchData::WriteFile(
            FDir.filePath(QStringLiteral("Muster/client.ini")),
            "\xEF\xBB\xBF" + TConfigFile::Marker.toLatin1()
                + "\r\n\r\n[FILE]\r\nversion=1\r\n\r\n[CLIENT1]\r\nclient=Muster\r\nresp_data=Muster GmbH\r\n");
        BenchData::WriteFile(FDir.filePath(QStringLiteral("Muster/PROCS/vaindex.ini")),
                             BenchData::IndexWithEntries(Entries));
        BenchData::WriteFile(FDir.filePath(QStringLiteral("Muster/PROCS/va1.ini")), activityFile());
        // The settings without scrambling, so that the files above are read as they stand.
        TConfigFile settings(FDir.filePath(DataFolder::SettingsFile), TStoreContext().Mode(true));
        settings.WriteInteger(QStringLiteral("Settings"), QStringLiteral("encryption"), 1);
        settings.WriteBool(QStringLiteral("Settings"), QStringLiteral("eval_onstartup"), false);
        SettingsStore::Write(SettingsStore::Store::Vellox, DataFolder::SaveDirValue, FDir.path());
    }
    ~TLargeClient() { SettingsStore::Remove(SettingsStore::Store::Vellox, DataFolder::SaveDirValue); }

private:
    QTemporaryDir FDir;
};

// The main window as the program starts it, shown and painted.
struct TStarted {
    TSession Session;
    std::unique_ptr<TfrmMain> Window;

    bool Start()
    {
        Window = std::make_unique<TfrmMain>(Session);
        InstallActivityCommands(*Window, Session);
        if (!Window->Initialize())
            return false;
        return showPainted(Window.get());
    }
};

void BM_StartToShownGrid(benchmark::State& state)
{
    TLargeClient data;
    double afterFirstStart = 0;
    for (auto _ : state) {
        auto started = std::make_unique<TStarted>();
        if (!started->Start())
            state.SkipWithError("start refused");
        state.PauseTiming();
        // What the process holds once the first start is done, as the user's program would.
        if (afterFirstStart == 0)
            afterFirstStart = BenchData::StatusMb("VmRSS:");
        started.reset(); // closing is not part of the start
        state.ResumeTiming();
    }
    state.counters["rss_after_start_MB"] = afterFirstStart;
}
BENCHMARK(BM_StartToShownGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SearchNotFound(benchmark::State& state)
{
    TLargeClient data;
    TStarted started;
    if (!started.Start()) {
        state.SkipWithError("start refused");
        return;
    }
    TfrmSearch search(started.Window.get(), *started.Window, started.Session);
    search.edtSearch->setText(QStringLiteral("kommt nicht vor"));
    for (auto _ : state) {
        MsgBox::QueueAnswer(MsgBox::Ok); // "... nicht gefunden!"
        search.SearchStep();
    }
}
BENCHMARK(BM_SearchNotFound)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenRevisionEditor(benchmark::State& state)
{
    TLargeClient data;
    TStarted started;
    if (!started.Start()) {
        state.SkipWithError("start refused");
        return;
    }
    for (auto _ : state) {
        TfrmRespProcEdit editor(started.Window.get(), started.Session, 1);
        if (!showPainted(&editor))
            state.SkipWithError("editor not shown");
        state.PauseTiming();
        editor.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenRevisionEditor)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return BenchData::RunWithWindows(argc, argv);
}
