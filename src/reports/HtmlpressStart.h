#pragma once

#include "pdf/HtmlToPDF.h"

#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

// Converting through the helper program htmlpress: start it with the report and wait until it
// is done, has written the PDF, or takes too long.
namespace HtmlpressStart {

// The command line of htmlpress: input HTML, output PDF, zoom in percent, orientation
// (0 landscape, 1 portrait). Handed over as separate arguments, never through a shell.
QStringList Arguments(const QString& html, const QString& pdf, int zoom, THTPDFOrientation orientation);

// A started htmlpress, the process we own; it runs on when the object goes, as the user may wait
// for it, and is released when it ends.
class TProcess
{
public:
    TProcess() = default;
    ~TProcess();
    TProcess(const TProcess&) = delete;
    TProcess& operator=(const TProcess&) = delete;

    // False with `reason` (the failure kind's text) when it could not be started.
    bool Start(const QString& program, const QStringList& arguments, QString* reason);
    // While the process we started runs, the program counts as in use.
    bool IsRunning() const;
    // Asks htmlpress to stop (it then removes what it made), and kills it when it is not gone
    // within a second.
    void Terminate();

private:
    QProcess* FProcess = nullptr;
};

// The waiting rules: poll every 250 ms; once the PDF is there wait five more seconds; give up
// after 60 seconds. Tests shorten them.
struct TWaitRules {
    int PollMs = 250;
    int AfterPdfWaits = 5;
    int AfterPdfWaitMs = 1000;
    int TimeoutMs = 60000;
};

enum class TWaitResult {
    Finished,   // htmlpress ended
    PdfWritten, // the PDF is there (htmlpress may still run)
    TimedOut,
    Stopped, // the user stopped the run
};

// `isRunning` tells whether htmlpress still runs; `pendingEvents` lets the window react between
// the pauses; `stopRequested`, checked as often, ends the wait.
TWaitResult Wait(const std::function<bool()>& isRunning, const QString& pdf, const TWaitRules& rules,
                 const std::function<void()>& pendingEvents, const std::function<bool()>& stopRequested = {});

} // namespace HtmlpressStart
