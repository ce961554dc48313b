#include "reports/HtmlpressStart.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <signal.h>

namespace HtmlpressStart {

QStringList Arguments(const QString& html, const QString& pdf, int zoom, THTPDFOrientation orientation)
{
    return {html, pdf, QString::number(zoom), QString::number(int(orientation))};
}

bool TProcess::Start(const QString& program, const QStringList& arguments, QString* reason)
{
    const QFileInfo info(program);
    QString failure;
    if (program.isEmpty() || !info.exists())
        failure = info.absoluteDir().exists() ? QStringLiteral("Anwendung nicht gefunden")
                                              : QStringLiteral("Pfad nicht gefunden");
    else if (!info.isFile() || !info.isExecutable())
        failure = QStringLiteral("Zugriff verweigert");
    else {
        QProcess process;
        process.setProgram(info.absoluteFilePath());
        process.setArguments(arguments);
        process.setWorkingDirectory(info.absolutePath());
        qint64 pid = 0;
        if (process.startDetached(&pid) && pid > 0) {
            FPid = pid;
            return true;
        }
        failure = QStringLiteral("Ungültige .EXE");
    }
    if (reason)
        *reason = failure;
    return false;
}

bool TProcess::IsRunning() const
{
    if (FPid <= 0)
        return false;
    if (::kill(pid_t(FPid), 0) != 0 && errno == ESRCH)
        return false;
    // An ended process that nobody has reaped yet is no longer running.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(FPid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.read(512);
        const int close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size() && (line.at(close + 2) == 'Z' || line.at(close + 2) == 'X'))
            return false;
    }
    return true;
}

void TProcess::Terminate()
{
    if (!IsRunning())
        return;
    ::kill(pid_t(FPid), SIGTERM);
    QElapsedTimer since;
    since.start();
    while (IsRunning() && since.elapsed() < 1000)
        QThread::msleep(20);
    if (IsRunning())
        ::kill(pid_t(FPid), SIGKILL);
}

TWaitResult Wait(const std::function<bool()>& isRunning, const QString& pdf, const TWaitRules& rules,
                 const std::function<void()>& pendingEvents, const std::function<bool()>& stopRequested)
{
    const auto stopped = [&] { return stopRequested && stopRequested(); };
    const auto events = [&] {
        if (pendingEvents)
            pendingEvents();
    };
    QElapsedTimer since;
    since.start();
    for (;;) {
        if (!isRunning())
            return TWaitResult::Finished;
        events();
        if (stopped())
            return TWaitResult::Stopped;
        QThread::msleep(static_cast<unsigned long>(rules.PollMs));
        if (QFileInfo::exists(pdf)) {
            // The helper may still be writing the file it has just created.
            for (int i = 0; i < rules.AfterPdfWaits; ++i) {
                QThread::msleep(static_cast<unsigned long>(rules.AfterPdfWaitMs));
                events();
                if (stopped())
                    return TWaitResult::Stopped;
            }
            return TWaitResult::PdfWritten;
        }
        if (since.elapsed() > rules.TimeoutMs)
            return TWaitResult::TimedOut;
    }
}

} // namespace HtmlpressStart
