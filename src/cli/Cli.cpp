/*
 * Turns stop signals into a flag for long runs to poll, and writes console text as UTF-8 with line
 * feeds.
 */
#include "cli/Cli.h"

#include <csignal>

#include <signal.h>

namespace Cli {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int signal)
{
    if (stopSignal != 0) {
        // The signal is blocked while its handler runs, so the raised one takes effect on return,
        // with the default action.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    stopSignal = signal;
}

} // namespace

void CatchStopSignals()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

bool StopRequested()
{
    return stopSignal != 0;
}

QString TConsole::Lines(const QString& message)
{
    QString text = message;
    // Pairs go first; otherwise each "\r\n" would become two line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void TConsole::write(std::FILE* to, const QString& text)
{
    const QByteArray bytes = (Lines(text) + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

} // namespace Cli
