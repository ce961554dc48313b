// One small report page converted 20 times in one process through the component, and 20 times
// by the wkhtmltopdf command-line program with the same page settings; the medians and their
// ratio are printed at the end.
#include "pdf/HtmlToPDF.h"
#include "pdf/WkHtmlToXCore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Number of repetitions of each benchmark, and so the largest number of samples each median can
// rest on.
constexpr int Runs = 20;

// Points at a local of main, which sets it before the benchmarks run. The benchmark functions take
// only a State, so the folder, the page and the samples are shared through these globals.
QTemporaryDir* gDir = nullptr;
QString gPage;
// One entry per successful conversion, in milliseconds. Failed runs add nothing, so the run counts
// printed at the end can be below 20, or zero if a benchmark was skipped or filtered out.
std::vector<double> gLibraryMs;
std::vector<double> gCommandLineMs;

QString writePage(const QTemporaryDir& dir)
{
    QString rows;
    for (int i = 1; i <= 12; ++i) {
        // arg() replaces both occurrences of %1, so row 3 shows 3 in its first cell and "Nr. 3" in
        // its second.
        rows += QStringLiteral("<tr><td>%1</td><td>Verarbeitungstätigkeit Nr. %1</td>"
                               "<td>Beschäftigte, Bewerber</td><td>Löschung nach 10 Jahren</td></tr>")
                    .arg(i);
    }
    // The "100%" in the style rules survives arg() because no digit follows the percent sign. The
    // "pb" block forces a page break, so the second heading starts a new page.
    const QString html =
        QStringLiteral("<!DOCTYPE html><html><head>"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                       "<style>body{font-family:sans-serif;font-size:10pt} table{border-collapse:collapse;width:100%}"
                       "td{border:1px solid #888;padding:3px} .pb{page-break-after:always}</style></head><body>"
                       "<h1>Verzeichnis von Verarbeitungstätigkeiten</h1><p>Mandant: Müller &amp; Söhne GmbH</p>"
                       "<table>%1</table><div class=\"pb\"></div><h2>Technische und organisatorische Maßnahmen</h2>"
                       "<p>Zutrittskontrolle, Zugangskontrolle, Zugriffskontrolle, Weitergabekontrolle.</p>"
                       "</body></html>")
            .arg(rows);
    const QString path = dir.filePath(QStringLiteral("bericht.html"));
    // The bytes must be in the character set that the page's meta tag names; as UTF-8, each umlaut
    // would show up as two wrong characters.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QTextCodec::codecForName("Windows-1252")->fromUnicode(html));
    return path;
}

// Takes a copy because sorting reorders the values. With 20 samples mid is 10 and the result is
// the mean of values[9] and values[10]; with 3 samples it is values[1]. An empty list gives 0,
// which main takes as "no result".
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void BM_ComponentConvert(benchmark::State& state)
{
    const QString target = gDir->filePath(QStringLiteral("komponente.pdf"));
    for (auto _ : state) {
        // The converter is created before the timer starts, so the samples for the median leave
        // out its construction, while the time the benchmark library reports includes it.
        THtmlToPDF pdf;
        QElapsedTimer timer;
        timer.start();
        try {
            pdf.Execute(gPage, target);
        } catch (const EVelloxError& e) {
            // Returning here skips the push_back below, so a failed conversion does not enter the
            // median.
            state.SkipWithError(qPrintable(e.Message()));
            return;
        }
        gLibraryMs.push_back(timer.nsecsElapsed() / 1e6);
    }
}

void BM_CommandLineConvert(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("wkhtmltopdf"));
    // Without the program the benchmark is reported as skipped and its sample list stays empty,
    // which makes main leave out the ratio.
    if (program.isEmpty()) {
        state.SkipWithError("wkhtmltopdf is not installed");
        return;
    }
    const QString target = gDir->filePath(QStringLiteral("kommandozeile.pdf"));
    // The component's page settings, and no wait for scripts as the component passes.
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
                                QStringLiteral("--enable-local-file-access"),
                                gPage,
                                target};
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The process is created and started after the timer, so program start-up counts towards
        // every command-line sample.
        QProcess process;
        process.start(program, arguments);
        // waitForFinished returns false when the program could not be started or is still running
        // after 60 seconds.
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("wkhtmltopdf failed");
            return;
        }
        gCommandLineMs.push_back(timer.nsecsElapsed() / 1e6);
    }
}

// With one iteration per repetition the function is entered 20 times and adds one sample each
// time, so the median is taken over single conversions and not over averages.
BENCHMARK(BM_ComponentConvert)->Iterations(1)->Repetitions(Runs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CommandLineConvert)->Iterations(1)->Repetitions(Runs)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    gDir = &dir;
    // The page must exist before the benchmarks run, since both converters read it from this path.
    gPage = writePage(dir);

    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; whatever is left is reported and ends the
    // program before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double component = median(gLibraryMs);
    const double commandLine = median(gCommandLineMs);
    std::printf("median component %.1f ms (%zu runs), command line %.1f ms (%zu runs)", component, gLibraryMs.size(),
                commandLine, gCommandLineMs.size());
    // A median of 0 means that side has no samples; the check also prevents a division by zero.
    // Medians of 100 ms and 250 ms print a ratio of 2.5.
    if (component > 0 && commandLine > 0)
        std::printf(", command line / component = %.1f", commandLine / component);
    std::printf("\n");

    // De-initialise while the library's application object still exists.
    FinalizeWkHtmlToX();
    return 0;
}
