// The export of a generated client with 1,000 activities on each side: the record as a Word
// file (cover sheet, overview, activity sheets with their risk pictures, TOM attachments) and as
// an OpenDocument text, the workbook of both sides, and the CSV file of one side, each built
// and written into "REPORTS" as the dialog does it.
#include "bench_client.h"

#include "export/ExportRun.h"
#include "platform/Clock.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString gClient;

TExportRunOptions options(TSheduleType side, TExportFormat format)
{
    TExportRunOptions o;
    o.Record.Folder = TClientFolder::AtPath(gClient, false);
    o.Record.Side = side;
    o.Record.Author = QStringLiteral("erste");
    for (TReportBox box : {boxGeneralForm, boxOverview, boxShedules, boxTOMs})
        o.Record.Selection.Set(box, true);
    o.Format = format;
    return o;
}

void exportFile(benchmark::State& state, TSheduleType side, TExportFormat format)
{
    QString file;
    for (auto _ : state) {
        TExportRun run(options(side, format));
        const std::optional<QString> written = run.Run();
        if (!written) {
            state.SkipWithError("stopped");
            return;
        }
        file = *written;
    }
    state.counters["bytes"] = double(QFileInfo(file).size());
}

void BM_WordResp(benchmark::State& state)
{
    exportFile(state, shtResp, TExportFormat::Docx);
}

void BM_WordProcessor(benchmark::State& state)
{
    exportFile(state, shtPC, TExportFormat::Docx);
}

void BM_OpenDocumentResp(benchmark::State& state)
{
    exportFile(state, shtResp, TExportFormat::Odt);
}

// Both sides, departments, subcontractors and attachments in one workbook.
void BM_Spreadsheet(benchmark::State& state)
{
    exportFile(state, shtResp, TExportFormat::Xlsx);
}

void BM_CsvResp(benchmark::State& state)
{
    exportFile(state, shtResp, TExportFormat::Csv);
}

BENCHMARK(BM_WordResp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_WordProcessor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_OpenDocumentResp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Spreadsheet)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_CsvResp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    // The TOM attachments are read into text documents, which need the GUI's font database.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    gClient = dir.filePath(QStringLiteral("Muster"));
    Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    BenchClient::Make(gClient);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
