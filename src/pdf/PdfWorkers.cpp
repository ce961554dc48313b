/*
 * Spreads HTML to PDF conversion over several child processes and keeps the calling thread
 * responsive meanwhile. TPool::Run starts the processes, sends each one task line at a time
 * through its standard input and reads progress, done and error lines from its output, all in one
 * polling loop on the calling thread. A worker's Task of -1 means idle and a page count of -1
 * means not done; these two marks drive both the scheduling and the progress estimate. RunAside
 * polls the same hooks around a single function that runs in a thread.
 */
#include "pdf/PdfWorkers.h"

#include "pdf/WkHtmlToXConsts.h"
#include "platform/SettingsStore.h"
#include "storage/Errors.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>
#include <thread>

#include <sched.h>

namespace PdfWorkers {

namespace {

// Also the fallback when the stored setting is no number or is below 1.
constexpr int DefaultMaxWorkers = 8;
// Before the first file is done: bytes of report HTML per printed page, as the record has them.
constexpr double BytesPerPage = 5500.0;
// A worker whose memory grew past this after a file (the library keeps caches and fragments its
// heap from file to file) is replaced by a fresh one: all of them together stay small.
constexpr qint64 RetireBytes = 320LL << 20;
// A task of more HTML than this is one piece that could not be cut (the overview of a large
// record): its layout takes much memory, so only one such runs at a time.
constexpr qint64 BigTaskWeight = 1LL << 20;

// The second field of statm is the resident memory in pages, counted here at 4096 bytes: 81920
// pages make 320 MiB. A process whose file cannot be read gives 0 and so is never taken for one
// grown too large.
qint64 residentBytes(qint64 pid)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

QString workerFailed(const QString& why)
{
    return WkHtmlToXConsts::ErrConvertFailed + QStringLiteral(" (") + why + QLatin1Char(')');
}

} // namespace

int Cores()
{
    // The affinity mask holds only the processors this process may use: pinned to 2 of 16, it
    // counts 2. The thread count of Qt is asked only when the mask cannot be read.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1, QThread::idealThreadCount());
}

int WorkerCount(int tasks)
{
    bool ok = false;
    int most =
        SettingsStore::Read(SettingsStore::Store::Vellox, QStringLiteral("PdfWorkers"), DefaultMaxWorkers).toInt(&ok);
    if (!ok || most < 1)
        most = DefaultMaxWorkers;
    // With 16 cores, a setting of 8 and 3 tasks this gives 3; with no tasks the outer max still
    // gives 1.
    return std::max(1, std::min({Cores(), most, tasks}));
}

QByteArray TaskLine(const QString& html, const QString& pdf)
{
    // Encoding turns a tab, a line end or a percent sign inside a path into %09, %0A or %25, so a
    // raw tab or line end can only be a separator.
    return html.toUtf8().toPercentEncoding() + '\t' + pdf.toUtf8().toPercentEncoding() + '\n';
}

bool ReadTaskLine(const QByteArray& line, QString* html, QString* pdf)
{
    // Trimming takes off the line end; blanks of a path arrive as %20 and survive it. On a
    // malformed line the two outputs keep their old values.
    const QList<QByteArray> fields = line.trimmed().split('\t');
    if (fields.size() != 2 || fields[0].isEmpty() || fields[1].isEmpty())
        return false;
    *html = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[0]));
    *pdf = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[1]));
    return true;
}

QByteArray DoneLine(int pages)
{
    return "done " + QByteArray::number(pages) + '\n';
}

QByteArray ProgressLine(int percent)
{
    return "progress " + QByteArray::number(percent) + '\n';
}

QByteArray ErrorLine(const QString& message)
{
    // Encoded so that a message of several lines still travels as one line of the protocol.
    return "error " + message.toUtf8().toPercentEncoding() + '\n';
}

bool RunAside(const std::function<void(const std::atomic<bool>& stop)>& work, const THooks& hooks,
              const std::function<TProgress()>& progress)
{
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    // Not atomic: the worker writes it before it sets `finished`, and this thread reads it only
    // after join().
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(stop);
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
    });
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    // Negative figures differ from any real count, so the first pass reports at once.
    TProgress last{-1, -1, false};
    while (!finished) {
        if (hooks.PendingEvents)
            hooks.PendingEvents();
        // A stop is only a request: the loop keeps polling until `work` has returned by itself.
        if (!stop && hooks.StopRequested && hooks.StopRequested())
            stop = true;
        if (progress && hooks.OnProgress) {
            // Called on this thread while `work` is still running, so the figures it reads must be
            // fit for sharing between threads.
            const TProgress now = progress();
            if (now.PagesDone != last.PagesDone || now.PagesExpected != last.PagesExpected
                || sinceProgress.elapsed() > 500) {
                hooks.OnProgress(now);
                last = now;
                sinceProgress.restart();
            }
        }
        QThread::msleep(10);
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    // The bar shows the work done to its end.
    if (progress && hooks.OnProgress)
        hooks.OnProgress(progress());
    // Asked once more, since a stop may have come after the last poll in the loop.
    return !stop && !(hooks.StopRequested && hooks.StopRequested());
}

// One child process with the index of the task it is converting (-1 when idle) and how far it is
// within that task, from 0 to 100.
struct TPool::TWorker {
    QProcess Process;
    int Task = -1;
    int Percent = 0;
};

TPool::TPool(const QString& program, int zoom, THTPDFOrientation orientation, int workers)
    : FProgram(program)
    , FArguments{WorkerOption, QString::number(zoom), QString::number(int(orientation))}
    , FCount(std::max(1, workers))
{
}

TPool::~TPool()
{
    // Ends processes still running when Run was left by an exception, such as one thrown by a
    // hook.
    stopAll();
}

void TPool::stopAll()
{
    for (const std::unique_ptr<TWorker>& worker : FWorkers) {
        if (worker->Process.state() != QProcess::NotRunning) {
            worker->Process.kill();
            worker->Process.waitForFinished(1000);
        }
    }
    FWorkers.clear();
}

bool TPool::Run(const QVector<TTask>& tasks, const THooks& hooks)
{
    // -1 marks a task as not done, because 0 is a page count a finished task can have.
    FPages = QVector<int>(tasks.size(), -1);
    FPids.clear();
    QVector<int> order(tasks.size());
    std::iota(order.begin(), order.end(), 0);
    // Heavy tasks go first so that a long one does not start last and keep the run waiting alone;
    // equal weights keep their given order.
    std::stable_sort(order.begin(), order.end(), [&tasks](int a, int b) { return tasks[a].Weight > tasks[b].Weight; });

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No window and no display: the workers only print.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No more processes than tasks, but one even for an empty list.
    const int count = std::min<int>(FCount, std::max(1, int(tasks.size())));
    const auto launch = [&] {
        auto worker = std::make_unique<TWorker>();
        worker->Process.setProcessEnvironment(environment);
        worker->Process.setStandardErrorFile(QProcess::nullDevice());
        worker->Process.start(FProgram, FArguments);
        return worker;
    };
    // All are launched before the first is waited for, so that they start up side by side.
    for (int i = 0; i < count; ++i)
        FWorkers.push_back(launch());
    // Throws after clearing FWorkers, so control never returns to a loop over the workers that
    // called it.
    const auto fail = [this](const QString& why) {
        stopAll();
        throw EVelloxError(workerFailed(why));
    };
    const auto started = [&](TWorker& worker) {
        if (!worker.Process.waitForStarted(10000))
            fail(QStringLiteral("\"%1\" kann nicht gestartet werden: %2").arg(FProgram, worker.Process.errorString()));
        // Replacements for retired workers are added too, so there can be more ids than workers.
        FPids.append(worker.Process.processId());
    };
    for (const std::unique_ptr<TWorker>& worker : FWorkers)
        started(*worker);

    int next = 0; // tasks handed out
    std::vector<bool> handedOut(size_t(tasks.size()), false);
    // The heaviest task not handed out yet, passing over big ones while a big one runs.
    const auto take = [&]() {
        // The asking worker is idle and does not count here. With weights of 3 MiB, 2 MiB and 100
        // KiB, the first worker gets the 3 MiB task, the second passes over the 2 MiB one and gets
        // the 100 KiB one, and a third gets -1 and asks again on later passes.
        bool bigRunning = false;
        for (const std::unique_ptr<TWorker>& worker : FWorkers)
            bigRunning = bigRunning || (worker->Task >= 0 && tasks[worker->Task].Weight > BigTaskWeight);
        int chosen = -1;
        for (int i : order) {
            if (handedOut[size_t(i)])
                continue;
            // Remembers the heaviest one left, in case no small one follows.
            if (chosen < 0)
                chosen = i;
            if (!bigRunning || tasks[i].Weight <= BigTaskWeight) {
                chosen = i;
                break;
            }
        }
        // Only big ones are left: they wait for the running one unless nothing else runs.
        if (chosen >= 0 && bigRunning && tasks[chosen].Weight > BigTaskWeight)
            return -1;
        if (chosen >= 0) {
            handedOut[size_t(chosen)] = true;
            ++next;
        }
        return chosen;
    };
    int done = 0;
    TProgress last;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    while (done < tasks.size()) {
        if (hooks.StopRequested && hooks.StopRequested()) {
            stopAll();
            return false;
        }
        if (hooks.PendingEvents)
            hooks.PendingEvents();
        bool busy = false;
        for (std::unique_ptr<TWorker>& worker : FWorkers) {
            // Replaced only between two tasks, so no conversion is lost, and only while tasks
            // remain to be handed out. Closing the input asks the old process to end; after 3
            // seconds it is killed.
            if (worker->Task < 0 && next < tasks.size() && worker->Process.state() == QProcess::Running
                && residentBytes(worker->Process.processId()) > RetireBytes) {
                worker->Process.closeWriteChannel();
                if (!worker->Process.waitForFinished(3000))
                    worker->Process.kill();
                worker = launch();
                started(*worker);
            }
            QProcess& process = worker->Process;
            // When take() gives -1 the worker simply stays idle for this pass.
            if (worker->Task < 0 && next < tasks.size() && (worker->Task = take()) >= 0) {
                worker->Percent = 0;
                const TTask& task = tasks[worker->Task];
                process.write(TaskLine(task.Html, task.Pdf));
                process.waitForBytesWritten(1000);
            }
            // Waiting lets QProcess take in output even if no event loop runs, for at most a
            // millisecond per worker.
            if (!process.canReadLine())
                process.waitForReadyRead(1);
            while (process.canReadLine()) {
                busy = true;
                const QByteArray line = process.readLine().trimmed();
                if (line.startsWith("progress ")) {
                    worker->Percent = std::clamp(line.mid(9).toInt(), 0, 100);
                } else if (line.startsWith("done ") && worker->Task >= 0) {
                    // An unreadable count becomes 0, which still marks the task as done and keeps
                    // the sum of pages from shrinking.
                    FPages[worker->Task] = std::max(0, line.mid(5).toInt());
                    worker->Task = -1;
                    ++done;
                } else if (line.startsWith("error ")) {
                    fail(QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(6))));
                }
            }
            // Looked at after the output, so that an error line sent before the end is reported
            // with its own message. An idle worker that ended also fails the run while tasks are
            // left.
            if (process.state() == QProcess::NotRunning && (worker->Task >= 0 || next < tasks.size())) {
                fail(process.exitStatus() == QProcess::CrashExit
                         ? QStringLiteral("der Umwandlungsprozess ist abgestürzt")
                         : QStringLiteral("der Umwandlungsprozess hat sich mit dem Code %1 beendet")
                               .arg(process.exitCode()));
            }
        }
        if (hooks.OnProgress) {
            double donePages = 0;
            double doneWeight = 0;
            for (int i = 0; i < tasks.size(); ++i) {
                if (FPages[i] >= 0) {
                    donePages += FPages[i];
                    doneWeight += double(tasks[i].Weight);
                }
            }
            // Weights of 55000 and 110000 first give 10 + 20 = 30 expected pages. Once the first
            // task is done with 20 pages, the second counts for 40, so 60 are expected; at 50
            // percent of the second, about 40 are shown as done.
            const double perWeight = doneWeight > 0 && donePages > 0 ? donePages / doneWeight : 1.0 / BytesPerPage;
            double expected = donePages;
            double running = donePages;
            for (int i = 0; i < tasks.size(); ++i) {
                if (FPages[i] < 0)
                    expected += double(tasks[i].Weight) * perWeight;
            }
            for (const std::unique_ptr<TWorker>& worker : FWorkers) {
                if (worker->Task >= 0)
                    running += double(tasks[worker->Task].Weight) * perWeight * worker->Percent / 100.0;
            }
            const TProgress now{int(running), std::max(1, int(std::lround(expected)))};
            if (now.PagesDone != last.PagesDone || now.PagesExpected != last.PagesExpected
                || sinceProgress.elapsed() > 500) {
                hooks.OnProgress(now);
                last = now;
                sinceProgress.restart();
            }
        }
        // Sleeps only when no worker sent a line, so that a burst of answers is read without
        // delay.
        if (!busy)
            QThread::msleep(5);
    }
    // All inputs are closed before the first wait, so that the processes can end at the same time.
    for (const std::unique_ptr<TWorker>& worker : FWorkers)
        worker->Process.closeWriteChannel();
    for (const std::unique_ptr<TWorker>& worker : FWorkers) {
        if (!worker->Process.waitForFinished(2000))
            worker->Process.kill();
    }
    stopAll();
    return true;
}

} // namespace PdfWorkers
