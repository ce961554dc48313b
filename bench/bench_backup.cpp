// Backup of a data folder with 1,000 activities, without and with password, against Info-ZIP's
// `zip -r -q` and `zip -r -q -P` on the same folder in the same run. The goal: at least as fast
// as Info-ZIP. Our writer also flushes the archive to disk before it reports success, which
// Info-ZIP does not.
#include "activities/ActivityFiles.h"
#include "backup/BackupFiles.h"
#include "platform/SettingsStore.h"
#include "storage/DataFolder.h"
#include "storage/ZelClasses.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr int Activities = 1000;
const QString Password = QStringLiteral("Kennwort-1234");
const QString Client = QStringLiteral("Muster GmbH");

QTemporaryDir* dataDir = nullptr;
QTemporaryDir* outDir = nullptr;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// One activity saved as the editor saves it (file, index, risk picture), then copied under the
// other numbers with its own name; the index lists all of them.
void makeDataFolder(const QString& data)
{
    const TClientFolder client(data, Client, false);
    TActivityRecord record;
    record.ProcessName = QStringLiteral("Verarbeitungstätigkeit 1");
    record.Purpose = QStringLiteral("Zweck der Verarbeitung, mit mehreren Sätzen beschrieben.\r\nZweite Zeile.");
    record.Method = QStringLiteral("Beschreibung der Verarbeitung");
    record.RiskTotal = 2;
    const auto saved = ActivityFiles::SaveActivity(client, sideResp, skNew, 1, record);
    if (!saved.Saved)
        throw std::runtime_error("cannot save the first activity: " + saved.Message.toStdString());

    const QString first = client.ActivityFile(sideResp, 1);
    const QByteArray activity = readFile(first);
    const QString picture = client.RiskPicture(1);
    const QByteArray jpeg = QFile::exists(picture) ? readFile(picture) : QByteArray();
    TConfigFile index(client.IndexFile(sideResp), TStoreContext().Mode(false));
    for (int n = 2; n <= Activities; ++n) {
        const QString file = client.ActivityFile(sideResp, n);
        QByteArray copy = activity;
        copy.replace("Verarbeitungstätigkeit 1", ("Verarbeitungstätigkeit " + QByteArray::number(n)));
        writeFile(file, copy);
        if (!jpeg.isEmpty())
            writeFile(client.RiskPicture(n), jpeg);
        const QString s = QString::number(n);
        index.WriteString(s, QStringLiteral("state"), ActivityFiles::StateActive);
        index.WriteInteger(s, QStringLiteral("id"), n);
        index.WriteString(s, QStringLiteral("process"), QStringLiteral("Verarbeitungstätigkeit %1").arg(n));
        index.WriteString(s, QStringLiteral("purpose"), record.Purpose);
        index.WriteInteger(s, QStringLiteral("risk_total"), n % 4);
    }
    index.WriteInteger(QStringLiteral("FILE"), QStringLiteral("ids"), Activities);
    writeFile(DataFolder::Join(data, QStringLiteral("Backup/alt.zrk")), QByteArray(1 << 20, 'x'));
}

QString nextArchive()
{
    static int count = 0;
    return outDir->filePath(QStringLiteral("b%1.zrk").arg(++count));
}

void BM_VelloxBackup(benchmark::State& state)
{
    const bool password = state.range(0) != 0;
    const bool traditional = state.range(1) != 0;
    SettingsStore::Write(SettingsStore::Store::Vellox, BackupFiles::CipherValue,
                         traditional ? QStringLiteral("pkware") : QStringLiteral("aes"));
    qint64 bytes = 0;
    for (auto _ : state) {
        const QString archive = nextArchive();
        BackupFiles::WriteBackup(dataDir->path(), archive, password ? Password : QString());
        state.PauseTiming();
        bytes = QFileInfo(archive).size();
        QFile::remove(archive);
        state.ResumeTiming();
    }
    state.counters["archive_kB"] = double(bytes) / 1024.0;
    SettingsStore::Remove(SettingsStore::Store::Vellox, BackupFiles::CipherValue);
}
BENCHMARK(BM_VelloxBackup)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->ArgNames({"password", "traditional"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Runs an archiver over the data folder, the way a user would from the folder.
void runTool(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        state.SkipWithError("the tool is not installed");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        const QString archive = nextArchive();
        QStringList withArchive = arguments;
        withArchive.replaceInStrings(QStringLiteral("<archive>"), archive);
        QProcess tool;
        tool.setWorkingDirectory(dataDir->path());
        tool.start(program, withArchive);
        if (!tool.waitForFinished(-1) || tool.exitCode() != 0) {
            state.SkipWithError("the tool failed");
            return;
        }
        state.PauseTiming();
        bytes = QFileInfo(archive).size();
        QFile::remove(archive);
        state.ResumeTiming();
    }
    state.counters["archive_kB"] = double(bytes) / 1024.0;
}
void BM_InfoZip(benchmark::State& state)
{
    QStringList arguments{QStringLiteral("-r"), QStringLiteral("-q")};
    if (state.range(0) != 0)
        arguments << QStringLiteral("-P") << Password;
    runTool(state, QStringLiteral("zip"),
            arguments << QStringLiteral("<archive>") << QStringLiteral(".") << QStringLiteral("-x") << QStringLiteral("Backup/*"));
}
BENCHMARK(BM_InfoZip)->Arg(0)->Arg(1)->ArgName("password")->Unit(benchmark::kMillisecond)->UseRealTime();

// For scale only: WinZip AES derives a key for every entry, whoever writes it.
void BM_SevenZipAes(benchmark::State& state)
{
    runTool(state, QStringLiteral("7z"),
            {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-mem=AES256"), QStringLiteral("-mmt=1"),
             QStringLiteral("-p") + Password, QStringLiteral("-bd"), QStringLiteral("<archive>"), QStringLiteral("."),
             QStringLiteral("-xr!Backup")});
}
BENCHMARK(BM_SevenZipAes)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the runs as usual and keeps their times for the ratios at the end: the mean where
// repetitions give one, else the single run.
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (mean || (run.run_type == Run::RT_Iteration && run.iterations > 0))
                Times[QString::fromStdString(run.run_name.str())] = run.GetAdjustedRealTime();
        }
    }
    QMap<QString, double> Times;
};

void printRatio(const TRatioReporter& reporter, const char* label, const char* ours, const char* theirs)
{
    const double a = reporter.Times.value(QLatin1String(ours));
    const double b = reporter.Times.value(QLatin1String(theirs));
    if (a > 0 && b > 0)
        std::printf("%-44s %.2f (%.1f ms : %.1f ms; below 1 is faster than Info-ZIP)\n", label, a / b, a, b);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The risk picture of the first activity is drawn with a font.
    QGuiApplication app(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    QTemporaryDir data;
    QTemporaryDir out;
    dataDir = &data;
    outDir = &out;
    makeDataFolder(data.path());

    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nVellox : Info-ZIP, same folder, same run (time ratio)\n");
    printRatio(reporter, "without password", "BM_VelloxBackup/password:0/traditional:0/real_time",
               "BM_InfoZip/password:0/real_time");
    printRatio(reporter, "AES-256 : zip -P", "BM_VelloxBackup/password:1/traditional:0/real_time",
               "BM_InfoZip/password:1/real_time");
    printRatio(reporter, "traditional (BackupCipher=pkware) : zip -P",
               "BM_VelloxBackup/password:1/traditional:1/real_time", "BM_InfoZip/password:1/real_time");
    printRatio(reporter, "7z AES-256 (one thread) : zip -P", "BM_SevenZipAes/real_time",
               "BM_InfoZip/password:1/real_time");
    return 0;
}
