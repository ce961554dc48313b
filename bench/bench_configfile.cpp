// Grid load of a large activity index: 1,000 entries of 14 keys, the 9 grid keys of each read
// through one open TConfigFile; and one key written and saved.
#include "storage/ZelClasses.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The nine names are plain ASCII because readGrid wraps them in QLatin1String. Adding or removing
// one also means changing the read count that readGrid reports.
const char* const GridKeys[] = {"id", "process", "agent", "purpose", "victims", "cat", "reci", "del", "tom"};

// The returned path lies inside `dir`, which deletes its folder when destroyed, so the caller
// keeps `dir` alive for as long as it uses the file. A reader opens the file with the same Mode
// value that was used here.
QString makeIndex(const QTemporaryDir& dir, bool encrypted)
{
    const QString path = dir.filePath(QStringLiteral("vaindex.ini"));
    TConfigFile file(path, TStoreContext().Mode(encrypted));
    // The count stored here matches the bound of the loop below; change both together.
    file.WriteInteger(QStringLiteral("FILE"), QStringLiteral("ids"), 1000);
    for (int i = 1; i <= 1000; ++i) {
        const QString s = QString::number(i);
        file.WriteString(s, QStringLiteral("state"), QStringLiteral("active"));
        file.WriteString(s, QStringLiteral("date_created"), QStringLiteral("01.02.2026 10:11:12"));
        file.WriteString(s, QStringLiteral("date_edited"), QStringLiteral("03.04.2026 10:11:12"));
        file.WriteInteger(s, QStringLiteral("id"), i);
        file.WriteString(s, QStringLiteral("process"), QStringLiteral("Verarbeitungstätigkeit Nummer %1").arg(i));
        file.WriteString(s, QStringLiteral("agent"), QString());
        // This value contains a line break of its own, unlike the others in the entry.
        file.WriteString(s, QStringLiteral("purpose"), QStringLiteral("Zweck der Verarbeitung\r\nmit zweiter Zeile"));
        file.WriteString(s, QStringLiteral("victims"), QStringLiteral("Beschäftigte, Bewerber, Kunden"));
        file.WriteString(s, QStringLiteral("cat"), QStringLiteral("Adressdaten, Bankverbindungen, Gesundheitsdaten"));
        file.WriteString(s, QStringLiteral("reci"), QStringLiteral("Buchhaltung, Finanzamt, Steuerberater"));
        file.WriteString(s, QStringLiteral("transfer"), QString());
        file.WriteString(s, QStringLiteral("del"),
                         QStringLiteral("nach Ablauf von handels- und steuerrechtlichen Aufbewahrungspflichten"));
        // Cycles through 0 to 3: entries 1, 2, 3 and 4 get 1, 2, 3 and 0.
        file.WriteInteger(s, QStringLiteral("risk_total"), i % 4);
        file.WriteString(s, QStringLiteral("tom"), QStringLiteral("TOM Verwaltung"));
    }
    return path;
}

// Reads entry by entry through the file object it is given. DoNotOptimize keeps the compiler from
// dropping reads whose result nobody uses.
void readGrid(const TConfigFile& file, benchmark::State& state)
{
    for (int i = 1; i <= 1000; ++i) {
        const QString s = QString::number(i);
        for (const char* key : GridKeys)
            benchmark::DoNotOptimize(file.ReadString(s, QLatin1String(key), QString()));
    }
    // 1,000 entries times 9 keys. The value is assigned, not added up, so it stays 9000 however
    // many iterations call this.
    state.counters["reads"] = 9000;
}

// The index is built before the loop and is not timed. The file is opened inside it, so each
// iteration pays for opening and for all reads.
void BM_GridLoad(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = makeIndex(dir, state.range(0) != 0);
    for (auto _ : state) {
        TConfigFile file(path, TStoreContext().Mode(state.range(0) != 0));
        file.SetAutoSave(false);
        readGrid(file, state);
    }
}
BENCHMARK(BM_GridLoad)->Arg(0)->Arg(1)->ArgName("scrambled")->Unit(benchmark::kMillisecond);

// Here the file is opened once before the loop, so only the reads are timed. The gap to
// BM_GridLoad with argument 0 is the cost of opening and closing.
void BM_GridLoadReadsOnly(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = makeIndex(dir, false);
    TConfigFile file(path, TStoreContext().Mode(false));
    file.SetAutoSave(false);
    for (auto _ : state)
        readGrid(file, state);
}
BENCHMARK(BM_GridLoadReadsOnly)->Unit(benchmark::kMillisecond);

void BM_WriteOneKey(benchmark::State& state)
{
    // The pause before replacing a file is left out: it is a fixed wait, not work.
    QTemporaryDir dir;
    const QString path = makeIndex(dir, false);
    int n = 0;
    for (auto _ : state) {
        TConfigFile file(path, TStoreContext().Mode(false));
        // The counter lives outside the loop, so successive iterations write 1, 2, 3 and so on,
        // and no write repeats the value already stored.
        file.WriteString(QStringLiteral("500"), QStringLiteral("date_edited"), QString::number(++n));
    }
}
BENCHMARK(BM_WriteOneKey)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
