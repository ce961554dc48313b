// Reading large RTF into a document: many short formatted runs, long lists of list paragraphs
// and of old-style bullets. Goal: each under 100 ms.
#include "commondata/RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

// {\b x}{\i y} repeated: two formatted runs of one character each.
QByteArray alternatingRuns(int runs)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}\\fs16 ";
    for (int i = 0; i < runs / 2; ++i)
        rtf += "{\\b x}{\\i y}";
    rtf += "}";
    return rtf;
}

// Paragraphs of a word processor's list (\ls1).
QByteArray listParagraphs(int count)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23}}}"
                     "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\fs16 ";
    for (int i = 0; i < count; ++i)
        rtf += "\\pard\\ls1{\\listtext \\'95\\tab}Punkt " + QByteArray::number(i) + "\\par\r\n";
    rtf += "}";
    return rtf;
}

// Paragraphs with the old bullet group (\pntext, \pn), as this program and WordPad write them.
QByteArray oldStyleBullets(int count)
{
    QByteArray rtf = "{\\rtf1\\ansi\\fs16 ";
    for (int i = 0; i < count; ++i)
        rtf += "\\pard{\\pntext\\f0\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'95}}\\fi-200\\li200 Punkt "
               + QByteArray::number(i) + "\\par\r\n";
    rtf += "}";
    return rtf;
}

void read(benchmark::State& state, const QByteArray& rtf)
{
    for (auto _ : state) {
        QTextDocument document;
        RtfReader::Read(rtf, &document);
        benchmark::DoNotOptimize(document.blockCount());
    }
    state.counters["KB"] = double(rtf.size()) / 1024.0;
}

void BM_AlternatingRuns(benchmark::State& state)
{
    read(state, alternatingRuns(int(state.range(0))));
}
BENCHMARK(BM_AlternatingRuns)->Arg(32000)->Arg(400000)->ArgName("runs")->Unit(benchmark::kMillisecond);

void BM_ListParagraphs(benchmark::State& state)
{
    read(state, listParagraphs(int(state.range(0))));
}
BENCHMARK(BM_ListParagraphs)->Arg(8000)->ArgName("paragraphs")->Unit(benchmark::kMillisecond);

void BM_OldStyleBullets(benchmark::State& state)
{
    read(state, oldStyleBullets(int(state.range(0))));
}
BENCHMARK(BM_OldStyleBullets)->Arg(50000)->ArgName("paragraphs")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // fonts need it
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
