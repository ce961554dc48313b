// Backup and restore of generated data folders against Info-ZIP and 7-Zip on the same folders in
// the same run: 1,000 and 10,000 activity files without pictures, and 1,000 activities with their
// risk pictures. The goal: backup and restore at least as fast as Info-ZIP without a password and
// with the traditional cipher, and as 7-Zip (on all threads) with AES-256. Our writer also
// flushes the archive to disk before it reports success, and a restore checks every entry,
// journals the replace and flushes the files, which the tools do not.
//
// The runs are repeated and interleaved (--benchmark_repetitions, random interleaving); the
// ratios at the end are of the medians.
#include "BenchData.h"

#include "backup/BackupFiles.h"
#include "backup/FileTree.h"
#include "backup/SafeRestore.h"
#include "platform/SettingsStore.h"
#include "storage/DataFolder.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace BenchData;

// Shared by our archives and the tools: unzip and 7z open with it what backup() has written.
const QString Password = QStringLiteral("Kennwort-1234");

// `Path` and `Archive` stay empty until main has generated the data; the benchmarks only read
// them.
struct TFolder {
    const char* Label;
    int Activities;
    bool Pictures;
    QString Path;
    QString Archive[3]; // made by us: without password, traditional cipher, AES-256
};

// The benchmarks get a folder as its index in this table. The label becomes part of each
// benchmark's name, and printRatios finds the results by it.
TFolder gFolders[] = {
    {"1000", 1000, false, {}, {}},
    {"10000", 10000, false, {}, {}},
    {"1000 with pictures", 1000, true, {}, {}},
};
constexpr int FolderCount = int(sizeof(gFolders) / sizeof(gFolders[0]));

// The values index CipherNames and TFolder::Archive and bound the loops from cNone to cAes, so
// they must stay 0, 1, 2 in this order.
enum TCipher { cNone, cPkware, cAes };
const char* const CipherNames[] = {"none", "pkware", "aes"};

QTemporaryDir* gOut = nullptr;

// One counter serves all suffixes, so a path is not given out twice in a run (o1.zrk, then
// o2-data). The caller removes what it creates there.
QString nextPath(const QString& suffix)
{
    static int count = 0;
    return gOut->filePath(QStringLiteral("o%1%2").arg(++count).arg(suffix));
}

// The cipher reaches the backup through the settings, not as an argument. For cNone "aes" is
// written too; there the empty password that backup() passes makes the difference.
void setCipher(int cipher)
{
    SettingsStore::Write(SettingsStore::Store::Vellox, BackupFiles::CipherValue,
                         cipher == cPkware ? QStringLiteral("pkware") : QStringLiteral("aes"));
}

// The archive belongs to the caller: BM_Backup deletes it after each pass, main keeps it in
// TFolder::Archive for the restore and unpack runs.
QString backup(const TFolder& folder, int cipher)
{
    setCipher(cipher);
    const QString archive = nextPath(QStringLiteral(".zrk"));
    BackupFiles::WriteBackup(folder.Path, archive, cipher == cNone ? QString() : Password);
    return archive;
}

void emptyFolder(const QString& path)
{
    FileTree::RemoveTree(path);
    QDir().mkpath(path);
}

// The write of the cipher setting lies inside the measured time, because backup() does both.
void BM_Backup(benchmark::State& state, int f, int cipher)
{
    const TFolder& folder = gFolders[f];
    qint64 bytes = 0;
    for (auto _ : state) {
        const QString archive = backup(folder, cipher);
        // Reading the size and deleting the archive are kept off the clock. The deletion also
        // keeps the archives of many passes from filling the disk.
        state.PauseTiming();
        bytes = QFileInfo(archive).size();
        QFile::remove(archive);
        state.ResumeTiming();
    }
    state.counters["archive_kB"] = double(bytes) / 1024.0;
}

// Measures one of two cases: a restore into an empty folder, which is emptied again after each
// pass, or with `overData` a restore that replaces the data already there.
void BM_Restore(benchmark::State& state, int f, int cipher, bool overData)
{
    const TFolder& folder = gFolders[f];
    const QString target = nextPath(QStringLiteral("-data"));
    emptyFolder(target);
    // Fills the target before the loop and so outside the measurement; from the first timed pass
    // on there is data to replace.
    if (overData)
        SafeRestore::RestoreArchive(target, folder.Archive[cNone], QString());
    for (auto _ : state) {
        const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(target, folder.Archive[cipher],
                                                                               cipher == cNone ? QString() : Password);
        // A failed run is marked as an error, and TMedianReporter leaves it out. `break` instead
        // of a return, so that the target is still removed below.
        if (!result.Success) {
            state.SkipWithError(result.Error.toStdString().c_str());
            break;
        }
        // Over existing data nothing is cleared: the result of one pass is what the next one
        // replaces.
        if (!overData) {
            state.PauseTiming();
            emptyFolder(target);
            state.ResumeTiming();
        }
    }
    FileTree::RemoveTree(target);
}

// Runs a tool in `workDir`; "<archive>" and "<target>" in the arguments stand for a new archive
// path and a new empty folder.
void runTool(benchmark::State& state, const QString& program, const QStringList& arguments, const QString& workDir)
{
    // A missing tool only skips its own benchmark. Its time then reads as 0 in the reporter, and
    // printRatios leaves out the line that needs it.
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        state.SkipWithError("the tool is not installed");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        // Each pass gets new paths, because zip and 7z would update an archive that already exists
        // instead of writing a new one. Preparing them is not timed.
        state.PauseTiming();
        const QString archive = nextPath(QStringLiteral(".zip"));
        const QString target = nextPath(QStringLiteral("-x"));
        QDir().mkpath(target);
        QStringList args = arguments;
        // The replacement works inside an argument as well, which "-o<target>" relies on: 7z wants
        // the folder joined to the switch.
        args.replaceInStrings(QStringLiteral("<archive>"), archive);
        args.replaceInStrings(QStringLiteral("<target>"), target);
        state.ResumeTiming();
        QProcess tool;
        tool.setWorkingDirectory(workDir);
        tool.start(program, args);
        // Waits without a time limit, since a large folder may take longer than Qt's default of 30
        // seconds. Start and end of the process count as time of the tool. A failed start, a crash
        // and a non-zero exit code all end the benchmark.
        if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
            state.SkipWithError(("the tool failed: " + tool.readAllStandardError()).constData());
            return;
        }
        state.PauseTiming();
        bytes = QFileInfo(archive).size();
        QFile::remove(archive);
        FileTree::RemoveTree(target);
        state.ResumeTiming();
    }
    // The unpacking runs do not use "<archive>", so no file appears at that path, its size is 0
    // and the counter is left out.
    if (bytes > 0)
        state.counters["archive_kB"] = double(bytes) / 1024.0;
}

void BM_InfoZip(benchmark::State& state, int f, bool password)
{
    const TFolder& folder = gFolders[f];
    QStringList args{QStringLiteral("-r"), QStringLiteral("-q")};
    if (password)
        args << QStringLiteral("-e") << QStringLiteral("-P") << Password;
    // The tool runs inside the data folder and packs ".", so names are stored relative to it. The
    // Backup folder is excluded because our backup leaves it out too; otherwise zip would pack an
    // extra megabyte.
    args << QStringLiteral("<archive>") << QStringLiteral(".") << QStringLiteral("-x") << QStringLiteral("Backup/*");
    runTool(state, QStringLiteral("zip"), args, folder.Path);
}

// threads 0: all of them.
void BM_SevenZipAes(benchmark::State& state, int f, int threadCount)
{
    const TFolder& folder = gFolders[f];
    const QString threads = threadCount == 0 ? QStringLiteral("-mmt=on") : QStringLiteral("-mmt=%1").arg(threadCount);
    // -mem=AES256 matters here: for zip archives 7z would otherwise use the traditional cipher.
    // Backup is excluded for the same reason as with zip.
    runTool(state, QStringLiteral("7z"),
            {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-mem=AES256"), threads,
             QStringLiteral("-p") + Password, QStringLiteral("-bd"), QStringLiteral("-bso0"),
             QStringLiteral("<archive>"), QStringLiteral("."), QStringLiteral("-xr!Backup")},
            folder.Path);
}

// Our archive without password (with `-P`: the one of the traditional cipher), unpacked by unzip.
void BM_Unzip(benchmark::State& state, int f, bool password)
{
    const TFolder& folder = gFolders[f];
    QStringList args{QStringLiteral("-q")};
    if (password)
        args << QStringLiteral("-P") << Password;
    // Unpacks the archive that main made with the matching cipher, not one made by zip, so both
    // sides of the ratio read the same bytes.
    args << folder.Archive[password ? cPkware : cNone] << QStringLiteral("-d") << QStringLiteral("<target>");
    runTool(state, QStringLiteral("unzip"), args, gOut->path());
}

// Our AES-256 archive unpacked by 7-Zip.
void BM_SevenZipExtract(benchmark::State& state, int f)
{
    const TFolder& folder = gFolders[f];
    runTool(state, QStringLiteral("7z"),
            {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-bd"), QStringLiteral("-bso0"),
             QStringLiteral("-p") + Password, folder.Archive[cAes], QStringLiteral("-o<target>")},
            gOut->path());
}

// Adds 14 benchmarks for each folder. The names must agree with those in printRatios; a name that
// differs there makes its ratio line vanish without a message.
void registerAll()
{
    // UseRealTime is needed because the tools work in child processes, whose processor time is not
    // counted for this one. It also appends "/real_time" to the name, which printRatios adds when
    // it looks up a time.
    const auto add = [](const std::string& name, auto&& fn, auto... args) {
        benchmark::RegisterBenchmark(name.c_str(), fn, args...)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    for (int f = 0; f < FolderCount; ++f) {
        const std::string folder = gFolders[f].Label;
        for (int c = cNone; c <= cAes; ++c) {
            add("Backup/" + folder + "/" + CipherNames[c], BM_Backup, f, c);
            add("Restore/" + folder + "/" + CipherNames[c], BM_Restore, f, c, false);
        }
        add("RestoreOverData/" + folder + "/none", BM_Restore, f, int(cNone), true);
        add("zip -r -q/" + folder, BM_InfoZip, f, false);
        add("zip -r -q -e -P/" + folder, BM_InfoZip, f, true);
        add("unzip -q/" + folder, BM_Unzip, f, false);
        add("unzip -q -P/" + folder, BM_Unzip, f, true);
        add("7z a AES-256 -mmt=1/" + folder, BM_SevenZipAes, f, 1);
        add("7z a AES-256 -mmt=on/" + folder, BM_SevenZipAes, f, 0);
        add("7z x AES-256/" + folder, BM_SevenZipExtract, f);
    }
}

// The runs are named "what/folder/variant".
void printRatios(const TMedianReporter& reporter)
{
    std::printf("\nRatios of the medians, same run, %d cores (below 1: faster than the tool)\n", BenchData::Cores());
    for (const TFolder& folder : gFolders) {
        const std::string f = folder.Label;
        std::printf("%s activity files\n", folder.Label);
        const auto ratio = [&](const char* label, const std::string& ours, const std::string& theirs) {
            // Puts the folder label behind the first part of the name. For the folder "1000",
            // "Backup/none" becomes "Backup/1000/none", and "zip -r -q", which has no slash,
            // becomes "zip -r -q/1000".
            const auto name = [&](const std::string& what) {
                const std::size_t slash = what.find('/');
                return what.substr(0, slash) + "/" + f + (slash == std::string::npos ? "" : what.substr(slash));
            };
            const double a = reporter.Time(QString::fromStdString(name(ours) + "/real_time"));
            const double b = reporter.Time(QString::fromStdString(name(theirs) + "/real_time"));
            // Time() gives 0 for a benchmark that was filtered out, skipped or failed; such a pair
            // is not printed, which also avoids a division by zero. With 300 ms for ours and 400
            // ms for the tool the line shows 0.75.
            if (a > 0 && b > 0)
                std::printf("  %-44s %6.2f  (%9.1f ms : %9.1f ms)\n", label, a / b, a, b);
        };
        ratio("backup, no password : zip -r -q", "Backup/none", "zip -r -q");
        ratio("backup, traditional : zip -r -q -e -P", "Backup/pkware", "zip -r -q -e -P");
        ratio("backup, AES-256 : 7z a -mmt=1", "Backup/aes", "7z a AES-256 -mmt=1");
        ratio("backup, AES-256 : 7z a -mmt=on", "Backup/aes", "7z a AES-256 -mmt=on");
        ratio("restore, no password : unzip -q", "Restore/none", "unzip -q");
        ratio("restore over the data, none : unzip -q", "RestoreOverData/none", "unzip -q");
        ratio("restore, traditional : unzip -q -P", "Restore/pkware", "unzip -q -P");
        ratio("restore, AES-256 : 7z x", "Restore/aes", "7z x AES-256");
    }
}

} // namespace

// Data and archives are made first, then the benchmarks are registered and run. The temporary
// folders live until the end of main, because the runs read from them.
int main(int argc, char** argv)
{
    // Has to be set before QGuiApplication is constructed, which picks the platform then. A
    // platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The risk picture of the first activity is drawn with a font.
    QGuiApplication app(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    BenchData::Initialize(argc, argv);

    QTemporaryDir root;
    QTemporaryDir out;
    // Set before the loop, because backup() already takes its paths from here.
    gOut = &out;
    for (int f = 0; f < FolderCount; ++f) {
        TFolder& folder = gFolders[f];
        folder.Path = root.filePath(QStringLiteral("data%1").arg(f));
        MakeClient(folder.Path, folder.Activities, folder.Activities, folder.Pictures, TEncoding::Utf8);
        // Left out by every backup.
        WriteFile(DataFolder::Join(folder.Path, QStringLiteral("Backup/alt.zrk")), QByteArray(1 << 20, 'x'));
        // One archive for each cipher, kept for the whole run: the restores, unzip and 7z x read
        // them.
        for (int c = cNone; c <= cAes; ++c)
            folder.Archive[c] = backup(folder, c);
    }
    registerAll();

    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    // Takes back the cipher setting that the last setCipher call left behind.
    SettingsStore::Remove(SettingsStore::Store::Vellox, BackupFiles::CipherValue);
    return 0;
}
