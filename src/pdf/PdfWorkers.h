#pragma once

#include "pdf/HtmlToPDF.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

// Converting many HTML files at once, each by one of several htmlpress processes started without
// a window ("--parts": they read the files to convert from their input, one a line, and answer
// on their output). A failing or crashing worker fails the whole run; a stop ends them all.
namespace PdfWorkers {

// The first argument of htmlpress that starts it as a worker; zoom and orientation follow.
inline const QString WorkerOption = QStringLiteral("--parts");

// The cores this process may run on.
int Cores();
// How many workers a run starts: as many as cores, at most the value "PdfWorkers" of the
// program's settings (~/.config/Norvane/Vellox.conf, default 8), at most `tasks`, at least 1.
int WorkerCount(int tasks);

struct TTask {
    QString Html;
    QString Pdf;
    // What the task weighs in the progress (its bytes of HTML).
    qint64 Weight = 1;
};

struct TProgress {
    // Pages of the finished tasks plus the running ones' share; pages expected in all, estimated
    // from the weights at the pages per weight seen so far.
    int PagesDone = 0;
    int PagesExpected = 0;
    // The converted pages are being joined: pages joined out of all.
    bool Joining = false;
};

struct THooks {
    std::function<void()> PendingEvents;
    std::function<bool()> StopRequested;
    std::function<void(const TProgress&)> OnProgress;
};

// The line protocol: to a worker "<html>\t<pdf>\n" (percent-encoded UTF-8); back "progress <n>"
// (0 to 100 within the current file), "done <pages>" or "error <message, percent-encoded>".
QByteArray TaskLine(const QString& html, const QString& pdf);
bool ReadTaskLine(const QByteArray& line, QString* html, QString* pdf);
QByteArray DoneLine(int pages);
QByteArray ProgressLine(int percent);
QByteArray ErrorLine(const QString& message);

// Runs `work` in a thread of its own (it must touch no widget) while this thread keeps the window
// alive: `hooks`' pending events and stop, checked every few milliseconds, and `progress`'s
// figures handed to the hook at least every half second. A stop sets `stop` for the work to see.
// True when the work ran to its end without a stop; rethrows what it threw.
bool RunAside(const std::function<void(const std::atomic<bool>& stop)>& work, const THooks& hooks,
              const std::function<TProgress()>& progress = {});

class TPool
{
public:
    TPool(const QString& program, int zoom, THTPDFOrientation orientation, int workers);
    ~TPool();
    TPool(const TPool&) = delete;
    TPool& operator=(const TPool&) = delete;

    // Converts every task, the heaviest first. True when all are done, false when stopped (every
    // worker has ended then). Throws EVelloxError when a worker cannot start, reports an error or
    // ends before its file is done; the other workers are ended first.
    bool Run(const QVector<TTask>& tasks, const THooks& hooks);
    // The pages of each task after a successful run.
    QVector<int> Pages() const { return FPages; }
    // The process ids of the workers started (tests look for them after a run).
    QVector<qint64> Pids() const { return FPids; }

private:
    struct TWorker;
    void stopAll();

    QString FProgram;
    QStringList FArguments;
    int FCount = 1;
    std::vector<std::unique_ptr<TWorker>> FWorkers;
    QVector<int> FPages;
    QVector<qint64> FPids;
};

} // namespace PdfWorkers
