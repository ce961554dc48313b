#include "reports/HtmlpressStart.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace HtmlpressStart {

QStringList Arguments(const QString& html, const QString& pdf, int zoom, THTPDFOrientation orientation)
{
    return {html, pdf, QString::number(zoom), QString::number(int(orientation))};
}

TProcess::~TProcess()
{
    if (!FProcess)
        return;
    if (FProcess->state() == QProcess::NotRunning) {
        delete FProcess;
        return;
    }
    // The user may still wait for the PDF: htmlpress goes on, and its process object goes when it ends.
    QObject::connect(FProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), FProcess,
                     &QObject::deleteLater);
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
        auto* process = new QProcess;
        process->setProgram(info.absoluteFilePath());
        process->setArguments(arguments);
        process->setWorkingDirectory(info.absolutePath());
        // Nobody reads what it writes: it must never block on a full pipe.
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start();
        if (process->waitForStarted()) {
            FProcess = process;
            return true;
        }
        delete process;
        failure = QStringLiteral("Ungültige .EXE");
    }
    if (reason)
        *reason = failure;
    return false;
}

bool TProcess::IsRunning() const
{
    // Takes note of an end that the event loop has not delivered yet.
    return FProcess && FProcess->state() != QProcess::NotRunning && !FProcess->waitForFinished(0);
}

void TProcess::Terminate()
{
    if (!IsRunning())
        return;
    FProcess->terminate();
    if (!FProcess->waitForFinished(1000)) {
        FProcess->kill();
        FProcess->waitForFinished(1000);
    }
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
