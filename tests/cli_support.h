#pragma once

// Shared by the suites of vellox-cli: the program run as a process, and the data folder it runs
// on, made through the program's own saves (the audit suites' client with a processor side).

#include "audit_support.h"

#include "commondata/SubcontractorFiles.h"
#include "storage/ZelClasses.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QtTest>

#include <functional>

namespace CliSupport {

using namespace AuditSupport;

struct TRun {
    int Exit = -1;
    bool Crashed = false;
    QString Out;
    QString Err;
    qint64 Pid = 0;
};

// Runs vellox-cli with `arguments` and `input` on its standard input. `whileRunning` (when
// given) is called once the process runs, with its id, before the input is written.
inline TRun Run(const QStringList& arguments, const QByteArray& input = QByteArray(),
                const std::function<void(qint64 pid)>& whileRunning = {}, int timeoutMs = 180000)
{
    QProcess process;
    process.setProgram(QStringLiteral(VELLOX_CLI));
    process.setArguments(arguments);
    process.start();
    TRun run;
    if (!process.waitForStarted(30000)) {
        run.Err = process.errorString();
        return run;
    }
    run.Pid = process.processId();
    if (whileRunning)
        whileRunning(run.Pid);
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.Err = QStringLiteral("timed out");
        run.Crashed = true;
        return run;
    }
    run.Crashed = process.exitStatus() != QProcess::NormalExit;
    run.Exit = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline QString Describe(const TRun& run)
{
    return QStringLiteral("exit %1%2\n--- out:\n%3\n--- err:\n%4")
        .arg(run.Exit)
        .arg(run.Crashed ? QStringLiteral(" (crashed)") : QString(), run.Out, run.Err);
}

// Every entry below `folder` with its bytes' checksum, mode and modification time; links as links.
// `folderTimes` false leaves the folders' times out (a run that takes and lets go of the clients'
// locks touches those, and nothing else).
inline QMap<QString, QString> Snapshot(const QString& folder, bool folderTimes = true)
{
    QMap<QString, QString> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QString value = QString::number(info.permissions(), 16);
        if (folderTimes || !info.isDir() || info.isSymLink())
            value += QLatin1Char(' ') + QString::number(info.lastModified().toMSecsSinceEpoch());
        if (info.isSymLink()) {
            value = QStringLiteral("-> ") + info.symLinkTarget();
        } else if (info.isFile()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                value += QLatin1Char(' ')
                         + QString::fromLatin1(
                             QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        }
        tree.insert(QDir(folder).relativeFilePath(path), value);
    }
    return tree;
}

// The audit suites' client (Nr. 1 to 5 on the side of the responsible party, 2 and 3 deleted,
// Nr. 4 incomplete) with a subcontractor, a processor activity and its attachment. The files are
// stamped in 2026; the attachments' files are of today (they carry no stamp).
class TCliClient : public TAuditClient
{
public:
    TCliClient()
    {
        SubcontractorFiles::TSubcontractor s;
        s.Name = QStringLiteral("Rechenzentrum Nord GmbH");
        s.Street = QStringLiteral("Serverweg 1");
        s.Zip = QStringLiteral("20095");
        s.Town = QStringLiteral("Hamburg");
        s.Country = QStringLiteral("Deutschland");
        s.Service = QStringLiteral("Hosting der Lohnsoftware");
        SubcontractorFiles::Add(Client(), s, At(1, 6));
        Folder().WriteFile(ClientName + QStringLiteral("/TOM/AV_Kunden.rtf"), "{\\rtf1\\ansi Mandantentrennung.\\par}");
        Save(1, skNew, Processor(), At(1, 20), QStringLiteral("erste"), sideProcessor);
        Clock::SetFixed(QDateTime());
    }

    static TActivityRecord Processor()
    {
        TActivityRecord r;
        r.ProcessName = QStringLiteral("Lohnbuchhaltung für Kunden");
        r.ProcessStart = At(1, 20);
        r.ProcessChanged = At(1, 20);
        r.Responsible = QStringLiteral("Kunde AG\r\nKundenweg 1\r\n10115 Berlin\r\ninfo@kunde.example");
        r.Computing = Ticked({QStringLiteral("Lohn-, Gehalts- und Bezügeabrechnung")});
        r.Victims = Ticked({QStringLiteral("Mitarbeiter")});
        r.CatNormal = Ticked({QStringLiteral("Bankverbindungen")});
        r.DelDeadline = Ticked({QStringLiteral("nach Beendigung des Auftrags")});
        r.Subcontractors = QStringLiteral("1|");
        r.SubcontractorNames = QStringLiteral("Rechenzentrum Nord GmbH");
        r.Toms = Ticked({QStringLiteral("AV KUNDEN")});
        return r;
    }

    QString Path() const { return Folder().Path(); }
    QString File(const QString& relative) const { return Folder().FilePath(relative); }
    QByteArray Read(const QString& relative) const { return Folder().ReadFile(relative); }
    void Write(const QString& relative, const QByteArray& bytes) const { Folder().WriteFile(relative, bytes); }

    // Replaces `before` by `after` in a file of the client, once; the fixture must hold it.
    void Replace(const QString& relative, const QByteArray& before, const QByteArray& after) const
    {
        QByteArray bytes = Read(ClientName + QLatin1Char('/') + relative);
        const int at = bytes.indexOf(before);
        if (at < 0)
            qFatal("fixture: %s holds no %s", qPrintable(relative), before.constData());
        bytes.replace(at, before.size(), after);
        Write(ClientName + QLatin1Char('/') + relative, bytes);
    }

    // The line (from 1) of the first line of a file of the client that holds `text`.
    int LineOf(const QString& relative, const QString& text) const
    {
        const TConfigFile file = TConfigFile::ForReading(File(ClientName + QLatin1Char('/') + relative), TFileMode());
        const QStringList& lines = file.Items();
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(text))
                return i + 1;
        }
        qFatal("fixture: %s holds no line with %s", qPrintable(relative), qPrintable(text));
    }
};

} // namespace CliSupport
