#pragma once
// Generated data folders for the benchmarks, and a reporter that keeps the medians of the runs so
// that a program can print the ratios of its own runs at the end. The files are written the way
// the program writes them (marker line, scrambled lines, CR LF, UTF-8 with BOM or the code page),
// but straight to disk: thousands of saves through the store would take minutes.
#include "activities/ActivityFiles.h"
#include "storage/ClientFolder.h"
#include "storage/ZelClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTextCodec>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <sched.h>

namespace BenchData {

inline const QString Client = QStringLiteral("Muster GmbH");

// The cores this process may run on (taskset limits them).
inline int Cores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

inline TCheckList List(int flagCount, const QStringList& captions)
{
    TCheckList list;
    list.FlagCount = flagCount;
    for (const QString& caption : captions) {
        TListEntry entry;
        entry.Caption = caption;
        entry.Checked = true;
        for (int i = 0; i < flagCount; ++i)
            entry.Columns << (i % 2 == 0 ? QStringLiteral("x") : QString());
        list.Items.append(entry);
    }
    return list;
}

// An activity as a user fills it in.
inline TActivityRecord Record(int number)
{
    TActivityRecord r;
    r.ProcessName = QStringLiteral("Verarbeitungstätigkeit %1").arg(number);
    r.ProcessStart = QDateTime(QDate(2024, 3, 1), QTime(9, 0));
    r.ProcessChanged = QDateTime(QDate(2026, 4, 2), QTime(10, 30));
    r.Responsible = QStringLiteral("1|3|");
    r.Purpose = QStringLiteral("Abrechnung der Löhne und Gehälter der Beschäftigten einschließlich der Meldungen an "
                               "Sozialversicherungsträger und Finanzamt.\r\nAufbewahrung der Unterlagen.");
    r.Method = QStringLiteral("Lohnbuchhaltung mit Standardsoftware");
    r.ProcessingLaw = List(0, {QStringLiteral("Art. 6 Abs. 1 lit. b"), QStringLiteral("Art. 6 Abs. 1 lit. c")});
    r.Victims = List(0, {QStringLiteral("Beschäftigte"), QStringLiteral("Bewerber")});
    r.CatNormal = List(0, {QStringLiteral("Adressdaten"), QStringLiteral("Bankverbindungen"),
                           QStringLiteral("Steuerdaten")});
    r.CatSpecial = List(0, {QStringLiteral("Religionszugehörigkeit")});
    r.ReciInternal = List(3, {QStringLiteral("Buchhaltung"), QStringLiteral("Personalabteilung")});
    r.ReciExternal = List(3, {QStringLiteral("Finanzamt"), QStringLiteral("Krankenkassen")});
    r.TransferDesc = QString();
    r.DelDeadline = List(0, {QStringLiteral("10 Jahre nach Ende des Kalenderjahres")});
    r.Software = List(6, {QStringLiteral("DATEV Lohn und Gehalt")});
    r.RiskSev[0] = 60;
    r.RiskProhab[0] = 40;
    r.RiskTotal = 2;
    r.Toms = List(0, {QStringLiteral("TOM Allgemein")});
    return r;
}

enum class TEncoding { Utf8, Ansi };

// Lines as a saved file holds them: scrambled when asked, CR LF after each.
inline QByteArray Encode(const QStringList& lines, bool scrambled, TEncoding encoding)
{
    const quint16 key = TStoreContext().Key.Key;
    QString text;
    for (const QString& line : lines) {
        text += scrambled ? TConfigFile::EnDecodeStrEx(line, key) : line;
        text += QLatin1String("\r\n");
    }
    if (encoding == TEncoding::Ansi)
        return QTextCodec::codecForName("Windows-1252")->fromUnicode(text);
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

// The index entry of activity `n` in the order the program writes its keys.
inline void AppendIndexEntry(QStringList& lines, int n)
{
    static const QString purpose = TConfigFile::Escape(Record(0).Purpose);
    const QString s = QString::number(n);
    lines << QLatin1Char('[') + s + QLatin1Char(']') << QStringLiteral("state=active")
          << QStringLiteral("date_created=02.03.2024 09:15:00") << QStringLiteral("date_edited=02.04.2026 10:30:00")
          << QStringLiteral("id=") + s << QStringLiteral("process=Verarbeitungstätigkeit ") + s
          << QStringLiteral("agent=") << QStringLiteral("purpose=") + purpose
          << QStringLiteral("victims=Beschäftigte, Bewerber")
          << QStringLiteral("cat=Adressdaten, Bankverbindungen, Steuerdaten, Religionszugehörigkeit")
          << QStringLiteral("reci=Buchhaltung, Personalabteilung, Finanzamt, Krankenkassen")
          << QStringLiteral("transfer=") << QStringLiteral("del=10 Jahre nach Ende des Kalenderjahres")
          << QStringLiteral("risk_total=%1").arg(n % 4) << QStringLiteral("tom=TOM Allgemein") << QString();
}

inline QByteArray IndexBytes(int activities, bool scrambled, TEncoding encoding)
{
    QStringList lines{TConfigFile::Marker,
                      QString(),
                      QStringLiteral("[FILE]"),
                      QStringLiteral("version=%1").arg(activities + 1),
                      QStringLiteral("revision=%1").arg(activities),
                      QStringLiteral("date_created=02.03.2024 09:15:00"),
                      QStringLiteral("date_edited=02.04.2026 10:30:00"),
                      QStringLiteral("author_created=Benutzer"),
                      QStringLiteral("author_edited=Benutzer"),
                      QStringLiteral("ids=%1").arg(activities),
                      QString()};
    lines.reserve(lines.size() + activities * 16);
    for (int n = 1; n <= activities; ++n)
        AppendIndexEntry(lines, n);
    return Encode(lines, scrambled, encoding);
}

// A client whose activity 1 was saved by the program (file, index, picture, selection lists);
// activities 2 to `files` are copies of its file (and picture) under their own numbers and names,
// and the index lists `indexed` activities.
inline TClientFolder MakeClient(const QString& data, int files, int indexed, bool pictures, TEncoding indexEncoding)
{
    const TClientFolder client(data, Client, true);
    const auto saved = ActivityFiles::SaveActivity(client, sideResp, skNew, 1, Record(1));
    if (!saved.Saved)
        throw std::runtime_error("cannot save the first activity: " + saved.Message.toStdString());
    const QStringList lines = TConfigFile::ForReading(client.ActivityFile(sideResp, 1), client.FileMode()).Items();
    const QByteArray jpeg = ReadFile(client.RiskPicture(1));
    for (int n = 2; n <= files; ++n) {
        QStringList copy = lines;
        copy.replaceInStrings(QStringLiteral("Verarbeitungstätigkeit 1"),
                              QStringLiteral("Verarbeitungstätigkeit %1").arg(n));
        copy.replaceInStrings(QStringLiteral("process_id=1"), QStringLiteral("process_id=%1").arg(n));
        WriteFile(client.ActivityFile(sideResp, n), Encode(copy, true, TEncoding::Utf8));
        if (pictures)
            WriteFile(client.RiskPicture(n), jpeg);
    }
    if (!pictures)
        QFile::remove(client.RiskPicture(1));
    WriteFile(client.IndexFile(sideResp), IndexBytes(indexed, true, indexEncoding));
    return client;
}

// Initialises Google Benchmark for medians of interleaved repetitions (five), unless the command
// line sets them otherwise.
inline void Initialize(int argc, char** argv)
{
    static std::vector<std::string> owned;
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    const auto given = [&](const std::string& flag) {
        for (int i = 1; i < argc; ++i) {
            if (std::string(argv[i]).rfind(flag, 0) == 0)
                return true;
        }
        return false;
    };
    for (const char* flag : {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
                             "--benchmark_report_aggregates_only=true"}) {
        const std::string text = flag;
        if (!given(text.substr(0, text.find('='))))
            owned.push_back(text);
    }
    for (std::string& flag : owned)
        args.push_back(flag.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
}

// Prints the runs as usual and keeps the median of each benchmark (or its single run).
class TMedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const QString name = QString::fromStdString(run.run_name.str());
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                Medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !Medians.contains(name))
                Singles[name] = run.GetAdjustedRealTime();
        }
    }
    double Time(const QString& name) const { return Medians.value(name, Singles.value(name)); }

    QMap<QString, double> Medians;
    QMap<QString, double> Singles;
};

} // namespace BenchData
