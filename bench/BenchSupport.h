#pragma once

// What the benchmarks of the main window share: files written as they stand, an activity index
// of many entries, the memory the process holds, and a run with windows.
#include "storage/ZelClasses.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace BenchData {

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// An index of `entries` active activities with texts in every grid column.
inline QByteArray IndexWithEntries(int entries)
{
    QByteArray text = TConfigFile::Marker.toLatin1()
                      + "\r\n\r\n[FILE]\r\nversion=1\r\nrevision=0\r\nids=" + QByteArray::number(entries) + "\r\n\r\n";
    for (int i = 1; i <= entries; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "[" + n
                + "]\r\nstate=active\r\ndate_created=01.02.2026 10:11:12\r\ndate_edited=03.04.2026 10:11:12\r\n"
                  "id="
                + n + "\r\nprocess=Verarbeitungst\xc3\xa4tigkeit Nummer " + n
                + "\r\nagent=\r\n"
                  "purpose=Zweck der Verarbeitung|chr:#13||chr:#10|mit zweiter Zeile\r\n"
                  "victims=Besch\xc3\xa4"
                  "ftigte, Bewerber, Kunden\r\ncat=Adressdaten, Bankverbindungen\r\n"
                  "reci=Buchhaltung, Finanzamt\r\ntransfer=\r\ndel=nach Ablauf der Aufbewahrungspflichten\r\n"
                  "risk_total=1\r\ntom=TOM Verwaltung\r\n\r\n";
    }
    return "\xEF\xBB\xBF" + text;
}

// A memory figure of /proc/self/status in MB ("VmRSS:", "VmHWM:").
inline double StatusMb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(field.size())) / 1024.0;
    }
    return 0;
}

// Runs the benchmarks with an application of windows and with settings of this run only, never
// the user's. A message box nobody answers would be a fault; it ends the run.
inline int RunWithWindows(int argc, char** argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Norvane"));
    QApplication::setApplicationName(QStringLiteral("VelloxBench"));
    Gui::InitResources();
    Gui::InstallPendingEventsHook();
    MsgBox::SetTestMode(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchData
