// The activities of a large client as the windows show and use them: a client with 100,000
// controller activities. Measured: the start to the shown grid (settings, client list, the
// first client's views, the window shown and painted; the splash wait left out) with the memory
// the process holds afterwards, a search over the whole grid for a text it does not hold, and
// the opening of the revision editor.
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
#include "ui/Gui.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

namespace {

constexpr int Entries = 100000;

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

// A memory figure of /proc/self/status in MB.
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
        writeFile(FDir.filePath(QStringLiteral("Muster/client.ini")),
                  "\xEF\xBB\xBF" + TConfigFile::Marker.toLatin1()
                      + "\r\n\r\n[FILE]\r\nversion=1\r\n\r\n[CLIENT1]\r\nclient=Muster\r\nresp_data=Muster GmbH\r\n");
        writeFile(FDir.filePath(QStringLiteral("Muster/PROCS/vaindex.ini")), indexWithEntries(Entries));
        writeFile(FDir.filePath(QStringLiteral("Muster/PROCS/va1.ini")), activityFile());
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
            afterFirstStart = statusMb("VmRSS:");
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
    // Settings of this run only, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Norvane"));
    QApplication::setApplicationName(QStringLiteral("VelloxBench"));
    Gui::InitResources();
    Gui::InstallPendingEventsHook();
    MsgBox::SetTestMode(true); // a box nobody answers would be a fault; it ends the run
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
