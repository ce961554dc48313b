// The confirmed save of one activity (activity file, risk picture, index, grid row, selection
// lists) in a client of 1,000, 10,000 and 100,000 activities, as a user sees it: with every pause
// that the program makes. The goal: 20, 50 and 250 ms. The index is written whole on every save.
//
// Its index is scrambled, as client files are by default, and in the code page, as the files of
// earlier versions of the program are (new ones are UTF-8; "utf8" runs that form).
#include "BenchData.h"

#include "ui/Gui.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace BenchData;

// The activities that are edited in turn, so that no file grows by more than a few versions.
constexpr int Edited = 200;
const int Sizes[] = {1000, 10000, 100000};

struct TClient {
    QString Path;
    TClientFolder Folder;
    QByteArray Index; // as generated
};

QTemporaryDir* gRoot = nullptr;

TClient makeClient(int activities, TEncoding encoding)
{
    static int count = 0;
    TClient client;
    client.Path = gRoot->filePath(QStringLiteral("c%1").arg(++count));
    client.Folder = MakeClient(client.Path, Edited, activities, true, encoding);
    client.Index = ReadFile(client.Folder.IndexFile(sideResp));
    return client;
}

void BM_SaveActivity(benchmark::State& state, int activities, TSaveKind kind, TEncoding encoding)
{
    const TClient client = makeClient(activities, encoding);
    const int number = activities + 1;
    int turn = 0;
    for (auto _ : state) {
        const int n = kind == skNew ? number : 1 + (turn++ % Edited);
        const auto saved = ActivityFiles::SaveActivity(client.Folder, sideResp, kind, n, Record(n));
        if (!saved.Saved) {
            state.SkipWithError(saved.Message.toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(saved.Entry.Number);
        if (kind == skNew) {
            // The next run adds the same activity to the same index again.
            state.PauseTiming();
            WriteFile(client.Folder.IndexFile(sideResp), client.Index);
            QFile::remove(client.Folder.ActivityFile(sideResp, number));
            QFile::remove(client.Folder.RiskPicture(number));
            state.ResumeTiming();
        }
    }
    state.counters["index_MB"] = double(client.Index.size()) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // As in the program: long walks let the window repaint now and then.
    Gui::InstallPendingEventsHook();
    BenchData::Initialize(argc, argv);

    QTemporaryDir root;
    gRoot = &root;
    for (const int size : Sizes) {
        const std::string n = std::to_string(size);
        for (const TSaveKind kind : {skEdited, skNew}) {
            const std::string name = std::string("SaveActivity/") + n + (kind == skNew ? "/new" : "/edited");
            benchmark::RegisterBenchmark(name.c_str(), BM_SaveActivity, size, kind, TEncoding::Ansi)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
        benchmark::RegisterBenchmark(("SaveActivity/" + n + "/edited/utf8").c_str(), BM_SaveActivity, size, skEdited,
                                     TEncoding::Utf8)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }

    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nMedians, %d cores: save of one activity (goal 20 / 50 / 250 ms)\n", BenchData::Cores());
    for (auto it = reporter.Medians.cbegin(); it != reporter.Medians.cend(); ++it)
        std::printf("  %-44s %9.1f ms\n", qPrintable(it.key()), it.value());
    return 0;
}
