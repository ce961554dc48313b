// The record of a generated client (every section, both sides) as PDF: converted in parts by the
// htmlpress workers and joined (ours), against the wkhtmltopdf command-line program on the same
// HTML file with the same page settings and print style sheet, in the same run. Each figure with
// its pages and the peak memory of all processes together (this one and its children, sampled
// every 50 ms). VELLOX_BENCH_ACTIVITIES sets the activities per side (default 1000);
// VELLOX_BENCH_INPROCESS=1 adds one conversion of the whole document in this process;
// VELLOX_BENCH_SECTIONS=record prints cover, overview and activity sheets only; VELLOX_BENCH_ROUNDS
// repeats everything in turns.
// Run under `taskset -c 0-3` for 4 cores.
#include "bench_client.h"

#include "pdf/HtmlToPDF.h"
#include "pdf/PdfWorkers.h"
#include "pdf/WkHtmlToXCore.h"
#include "platform/Clock.h"
#include "reports/ReportFrame.h"
#include "reports/ReportParts.h"
#include "reports/ReportPdf.h"
#include "reports/ReportPdfParts.h"
#include "reports/ReportRun.h"
#include "storage/Errors.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace {

// Set by main before anything uses it; the folder holds the generated client, the PDFs and the
// style sheet.
QTemporaryDir* gDir = nullptr;
// Index 0 is the responsible party's record, index 1 the processor's. The benchmarks use their
// argument as this index, so makeRecord and the registration in main must agree on the order.
QString gHtml[2];
int gActivities = BenchClient::Activities;

// Resident memory of `pid` and all its descendants, in bytes.
qint64 treeRss(qint64 pid)
{
    // One pass over /proc collects the parent link and memory of every process; the tree is then
    // walked in these maps.
    QMap<qint64, QList<qint64>> children;
    QMap<qint64, qint64> rss;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 p = entry.toLongLong(&ok);
        // Entries of /proc whose names are not numbers are not processes.
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(p));
        // A process may end between the listing and this open; it is then simply left out.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The program name stands in parentheses and may itself contain spaces or a closing
        // parenthesis, so splitting starts after the last one. From there index 0 is the state, 1
        // the parent's id and 21 the resident size in pages.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 22)
            continue;
        children[fields[1].toLongLong()].append(p);
        // The kernel gives pages, not bytes: 1,000 pages of 4,096 bytes are 4,096,000 bytes.
        rss[p] = fields[21].toLongLong() * sysconf(_SC_PAGESIZE);
    }
    qint64 sum = 0;
    // Walks down from `pid` with a list of processes still to visit. One that is missing from the
    // map adds 0. Memory shared between processes is counted once for each of them.
    QList<qint64> todo{pid};
    while (!todo.isEmpty()) {
        const qint64 p = todo.takeLast();
        sum += rss.value(p);
        todo += children.value(p);
    }
    return sum;
}

// Samples the memory of this process's tree while it lives.
class TPeak
{
public:
    // Sampling starts as soon as the object exists, so it is created right before the work to be
    // measured.
    TPeak()
        : FThread([this] {
            while (!FStop) {
                // Only this thread writes FPeak, so reading and then storing it loses no update. A
                // peak that rises and falls between two samples goes unseen.
                FPeak = std::max<qint64>(FPeak, treeRss(getpid()));
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        })
    {
    }
    // Covers the early returns after a failed conversion: destroying a std::thread that is still
    // joinable would terminate the program.
    ~TPeak() { Stop(); }
    // The value is read after the thread has been joined, so it is final. Megabytes here are
    // 1,000,000 bytes.
    double StopMb()
    {
        Stop();
        return double(FPeak) / 1e6;
    }

private:
    // May run twice, from StopMb and again from the destructor; after the first join the thread is
    // no longer joinable and the second call does nothing more. The join waits until the loop
    // wakes up and sees the flag.
    void Stop()
    {
        FStop = true;
        if (FThread.joinable())
            FThread.join();
    }
    std::atomic<bool> FStop{false};
    std::atomic<qint64> FPeak{0};
    // Must stay the last member: members are initialised in order of declaration, and the thread
    // uses FStop and FPeak as soon as it starts.
    std::thread FThread;
};

// Asks the pdfinfo program and reads its "Pages:" line, so "Pages:   12" gives 12. The result is
// -1 when there is no such line, for example because pdfinfo could not be started.
int pages(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(60000);
    for (const QByteArray& line : info.readAllStandardOutput().split('\n')) {
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// Used by every benchmark here, so that all of them work with the same zoom and the same Scale().
void prepare(THtmlToPDF& pdf)
{
    pdf.pdfZoomFactor = 120;
    ReportPdf::Prepare(pdf);
}

void BM_Ours(benchmark::State& state)
{
    const QString html = gHtml[state.range(0)];
    // The side is part of the name, so the two records do not overwrite each other; later rounds
    // of the same side replace the file.
    const QString target = gDir->filePath(QStringLiteral("ours-%1.pdf").arg(state.range(0)));
    ReportPdf::TConversion conversion;
    // The worker program is looked for next to the benchmark's own executable.
    conversion.Worker = QCoreApplication::applicationDirPath() + QStringLiteral("/htmlpress");
    conversion.Data = ReportPdf::DocumentData(QStringLiteral("Verarbeitungsverzeichnis"), QStringLiteral("Benchmark"),
                                              QStringLiteral("Vellox"), QStringLiteral("1.0.0.0"));
    for (auto _ : state) {
        THtmlToPDF pdf;
        prepare(pdf);
        TPeak peak;
        try {
            ReportPdf::Convert(html, target, pdf, conversion, {});
        } catch (const EVelloxError& e) {
            state.SkipWithError(qPrintable(e.Message()));
            return;
        }
        state.counters["peak_mb"] = peak.StopMb();
    }
    // Counted after the loop, so the pdfinfo run is not part of the measured time.
    state.counters["pages"] = pages(target);
    state.counters["workers"] = PdfWorkers::WorkerCount(1000);
}

void BM_CommandLine(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("wkhtmltopdf"));
    if (program.isEmpty()) {
        state.SkipWithError("wkhtmltopdf is not installed");
        return;
    }
    const QString html = gHtml[state.range(0)];
    const QString target = gDir->filePath(QStringLiteral("cli-%1.pdf").arg(state.range(0)));
    // The print style sheet the component hands to the library, as a file.
    THtmlToPDF pdf;
    // This object converts nothing; it only supplies the scale from which the style sheet is made.
    prepare(pdf);
    const QString css = gDir->filePath(QStringLiteral("print.css"));
    QFile sheet(css);
    if (sheet.open(QIODevice::WriteOnly))
        sheet.write(ReportFrame::PrintStyleSheet(pdf.Scale()).toUtf8());
    // Closing writes out what is still buffered; the program started below must find the complete
    // sheet.
    sheet.close();
    const QStringList arguments{QStringLiteral("-q"),
                                QStringLiteral("-s"),
                                QStringLiteral("A4"),
                                QStringLiteral("-T"),
                                QStringLiteral("2cm"),
                                QStringLiteral("-B"),
                                QStringLiteral("2cm"),
                                QStringLiteral("-L"),
                                QStringLiteral("2cm"),
                                QStringLiteral("-R"),
                                QStringLiteral("2cm"),
                                QStringLiteral("--dpi"),
                                QStringLiteral("300"),
                                QStringLiteral("--javascript-delay"),
                                QStringLiteral("0"),
                                QStringLiteral("--user-style-sheet"),
                                css,
                                QStringLiteral("--enable-local-file-access"),
                                html,
                                target};
    for (auto _ : state) {
        TPeak peak;
        QProcess process;
        process.start(program, arguments);
        // -1 waits without a limit, where Qt's default would give up after 30 seconds. False here
        // means that the program did not start or the wait failed.
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError("wkhtmltopdf failed");
            return;
        }
        state.counters["peak_mb"] = peak.StopMb();
    }
    state.counters["pages"] = pages(target);
}

// Converts the whole document with a single Execute call in this process, without the parts and
// workers that BM_Ours sets up. main registers it only on request.
void BM_InProcess(benchmark::State& state)
{
    const QString html = gHtml[state.range(0)];
    const QString target = gDir->filePath(QStringLiteral("inprocess-%1.pdf").arg(state.range(0)));
    for (auto _ : state) {
        THtmlToPDF pdf;
        prepare(pdf);
        TPeak peak;
        try {
            pdf.Execute(html, target);
        } catch (const EVelloxError& e) {
            state.SkipWithError(qPrintable(e.Message()));
            return;
        }
        state.counters["peak_mb"] = peak.StopMb();
    }
    state.counters["pages"] = pages(target);
}

// The soft hyphens of the overview's long words, which the window's thread adds while it writes
// the parts.
void BM_OverviewHyphens(benchmark::State& state)
{
    // Reading the file and planning happen once, before the loop, and are not timed. A file that
    // cannot be opened is planned as empty data.
    const ReportParts::TPlan plan = ReportParts::Plan([&] {
        QFile file(gHtml[state.range(0)]);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
    THtmlToPDF pdf;
    prepare(pdf);
    const Hyphenation::TTooWide tooWide = ReportFrame::OverviewTooWide(pdf.Scale());
    qint64 bytes = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter shows the bytes of one pass and not the sum over
        // all passes.
        bytes = 0;
        for (const int chunk : plan.Overviews)
            bytes += ReportParts::PartHtml(plan, {chunk, chunk}, gDir->path(), tooWide).size();
    }
    state.counters["overview_bytes"] = double(bytes);
}

// Generates the client once and builds the HTML for each side from it. It must run before the
// benchmarks, which find their input through gHtml.
void makeRecord()
{
    const QString client = gDir->filePath(QStringLiteral("Muster"));
    BenchClient::Make(client, gActivities);
    for (TSheduleType side : {shtResp, shtPC}) {
        TReportRunOptions o;
        o.Folder = TClientFolder::AtPath(client, false);
        o.Side = side;
        for (int box = 0; box < boxCount; ++box)
            o.Selection.Set(TReportBox(box), true);
        // Has to follow the loop, which has just switched this box on with all the others.
        o.Selection.Set(boxShedule, false);
        // The record proper only, as the earlier figures: cover, overview, activity sheets.
        if (qEnvironmentVariable("VELLOX_BENCH_SECTIONS") == QLatin1String("record")) {
            // Starts again from a fresh selection, so nothing set above carries over into the
            // short record.
            o.Selection = TReportSelection();
            for (TReportBox box : {boxGeneralForm, boxOverview, boxShedules, boxShedulesWithContact})
                o.Selection.Set(box, true);
        }
        o.Application = QStringLiteral("DS-GVO - Vellox Verarbeitungverzeichnis");
        o.Version = QStringLiteral("1.0.0.0");
        TReportRun run(o);
        const std::optional<TReportDocument> doc = run.Build();
        const int i = side == shtResp ? 0 : 1;
        gHtml[i] = client + (i == 0 ? QStringLiteral("/REPORTS/resp.html") : QStringLiteral("/REPORTS/pc.html"));
        ReportOutput::Save(*doc, gHtml[i], TWriteGuard());
        std::printf("%s: %lld bytes of HTML\n", i == 0 ? "responsible party" : "processor",
                    static_cast<long long>(QFileInfo(gHtml[i]).size()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while the application object is constructed, so this must
    // come first. "offscreen" needs no display; a value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    // An unset or non-numeric variable yields 0, so the default stays, as it does for negative
    // numbers. This must happen before makeRecord, which uses the count.
    if (const int n = qEnvironmentVariableIntValue("VELLOX_BENCH_ACTIVITIES"); n > 0)
        gActivities = n;
    // Fixed before the record is made, so that times taken from this clock are the same in every
    // run.
    Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    makeRecord();
    std::printf("%d activities per side, %d cores, %d workers\n", gActivities, PdfWorkers::Cores(),
                PdfWorkers::WorkerCount(1000));

    // VELLOX_BENCH_ROUNDS rounds, ours and the command line taking turns (the machine is noisy:
    // compare the medians of the rounds).
    const int rounds = std::max(1, qEnvironmentVariableIntValue("VELLOX_BENCH_ROUNDS"));
    // Benchmarks run in the order they are registered, so this nesting makes the turns: in each
    // round the first side with ours and then the command line, then the second side likewise.
    for (int round = 1; round <= rounds; ++round) {
        for (int side = 0; side < 2; ++side) {
            // Names the side and the round, for example "resp/round:2", so that a single round can
            // be picked with the library's filter flag.
            const std::string name = std::string(side == 0 ? "resp" : "pc") + "/round:" + std::to_string(round);
            benchmark::RegisterBenchmark(("BM_Ours/" + name).c_str(), BM_Ours)
                ->Arg(side)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("BM_CommandLine/" + name).c_str(), BM_CommandLine)
                ->Arg(side)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            // Once per side is enough here: no iteration count is set, so the library repeats the
            // short loop itself until the figure is steady enough.
            if (round == 1)
                benchmark::RegisterBenchmark(("BM_OverviewHyphens/" + name).c_str(), BM_OverviewHyphens)
                    ->Arg(side)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            if (qEnvironmentVariableIntValue("VELLOX_BENCH_INPROCESS") == 1)
                benchmark::RegisterBenchmark(("BM_InProcess/" + name).c_str(), BM_InProcess)
                    ->Arg(side)
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Any non-empty value keeps the folder with the HTML and PDF files. It must be set before main
    // returns, because the destructor of `dir` would otherwise delete them.
    if (!qEnvironmentVariableIsEmpty("VELLOX_BENCH_KEEP"))
        dir.setAutoRemove(false), std::printf("kept %s\n", qPrintable(dir.path()));
    // Called before the return, while `app` still exists.
    FinalizeWkHtmlToX();
    return 0;
}
