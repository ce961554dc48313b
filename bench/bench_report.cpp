// The record (cover sheets, overviews, activity sheets; both sides) of a generated client with
// 1,000 activities on each side: the HTML document built and saved, and the PDF of the
// responsible party's document converted once through the component, with its page numbers and
// document data (their share as "finish_ms"). Then the whole document
// with every section, registers and TOM attachments included, on the responsible party's page.
#include "bench_client.h"

#include "activities/JpegFile.h"
#include "pdf/HtmlToPDF.h"
#include "pdf/WkHtmlToXCore.h"
#include "platform/Clock.h"
#include "reports/ReportPdf.h"
#include "reports/ReportRun.h"
#include "storage/Errors.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QTemporaryDir* gDir = nullptr;
QString gClient;
// Empty until buildBothSides has run; BM_RecordPdf uses this to tell whether it must build the
// document first.
QString gRespHtml;
qint64 gHtmlBytes = 0;

TReportRunOptions options(TSheduleType side)
{
    TReportRunOptions o;
    o.Folder = TClientFolder::AtPath(gClient, false);
    o.Side = side;
    for (TReportBox box :
         {boxGeneralForm, boxOverview, boxShedules, boxShedulesWithContact, boxSubcontractorsWithContact})
        o.Selection.Set(box, true);
    o.Application = QStringLiteral("DS-GVO - Vellox Verarbeitungverzeichnis");
    o.Version = QStringLiteral("1.0.0.0");
    return o;
}

void buildBothSides()
{
    for (TSheduleType side : {shtResp, shtPC}) {
        TReportRun run(options(side));
        const std::optional<TReportDocument> doc = run.Build();
        const QString file = gDir->filePath(side == shtResp ? QStringLiteral("Muster/REPORTS/resp.html")
                                                            : QStringLiteral("Muster/REPORTS/pc.html"));
        ReportOutput::Save(*doc, file, TWriteGuard());
        if (side == shtResp) {
            gRespHtml = file;
            gHtmlBytes = doc->ToUtf8().size();
        }
    }
}

void BM_RecordHtml(benchmark::State& state)
{
    for (auto _ : state)
        buildBothSides();
}

// The documents in memory only, without writing them.
void BM_RecordHtmlInMemory(benchmark::State& state)
{
    for (auto _ : state) {
        for (TSheduleType side : {shtResp, shtPC}) {
            TReportRun run(options(side));
            benchmark::DoNotOptimize(run.Build());
        }
    }
}

void BM_RecordPdf(benchmark::State& state)
{
    const QString target = gDir->filePath(QStringLiteral("Muster/REPORTS/resp.pdf"));
    if (gRespHtml.isEmpty())
        buildBothSides();
    for (auto _ : state) {
        THtmlToPDF pdf;
        pdf.pdfZoomFactor = 120;
        ReportPdf::Prepare(pdf);
        try {
            pdf.Execute(gRespHtml, target);
            QElapsedTimer finishing;
            finishing.start();
            ReportPdf::Finish(target,
                              ReportPdf::DocumentData(QStringLiteral("Verarbeitungsverzeichnis"),
                                                      QStringLiteral("Benchmark"), QStringLiteral("Vellox"),
                                                      QStringLiteral("1.0.0.0")),
                              TWriteGuard());
            state.counters["finish_ms"] = double(finishing.nsecsElapsed()) / 1e6;
        } catch (const EVelloxError& e) {
            state.SkipWithError(qPrintable(e.Message()));
            return;
        }
    }
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {target});
    info.waitForFinished(30000);
    for (const QByteArray& line : info.readAllStandardOutput().split('\n')) {
        if (line.startsWith("Pages:"))
            state.counters["pages"] = line.mid(6).trimmed().toDouble();
    }
}

// Every section of the dialog on the responsible party's page, saved as the dialog saves it.
void BM_EverySectionHtml(benchmark::State& state)
{
    TReportRunOptions o = options(shtResp);
    for (int box = 0; box < boxCount; ++box)
        o.Selection.Set(TReportBox(box), true);
    o.Selection.Set(boxShedule, false);
    const QString file = gDir->filePath(QStringLiteral("Muster/REPORTS/all.html"));
    for (auto _ : state) {
        TReportRun run(o);
        const std::optional<TReportDocument> doc = run.Build();
        ReportOutput::Save(*doc, file, TWriteGuard());
    }
    state.counters["bytes"] = double(QFileInfo(file).size());
}

// The registers alone (evaluation, profiling, scoring, risks, software, departments,
// subcontractors, TOM attachments), in memory.
void BM_RegistersInMemory(benchmark::State& state)
{
    TReportRunOptions o = options(shtResp);
    o.Selection = TReportSelection();
    for (TReportBox box :
         {boxTOMs, boxEvaluate, boxProfiling, boxScoring, boxRisks, boxSoftware, boxDepartments, boxSubcontractors})
        o.Selection.Set(box, true);
    for (auto _ : state) {
        TReportRun run(o);
        benchmark::DoNotOptimize(run.Build());
    }
}

// MinTime repeats a build until at least 3 seconds are measured, which steadies the mean; the PDF
// conversion is fixed at one pass instead.
BENCHMARK(BM_RecordHtml)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_RecordHtmlInMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_RecordPdf)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EverySectionHtml)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_RegistersInMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    // The TOM attachments are read into text documents, which need the GUI's font database; the
    // conversion library's pages are widgets, which need a widget application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    gClient = dir.filePath(QStringLiteral("Muster"));
    Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    BenchClient::Make(gClient);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("responsible party's record: %lld bytes of HTML\n", static_cast<long long>(gHtmlBytes));

    FinalizeWkHtmlToX();
    return 0;
}
