#pragma once

#include "storage/Errors.h"

#include <QString>

#include <cstdio>

// What every command of vellox-cli shares: its exit status, its way out on a refusal or an
// error, and its console.
namespace Cli {

enum TExit {
    exOk = 0,
    exRefused = 1, // findings, a refused login, password or file, a restore that did not happen
    exError = 2,   // a wrong call, a file that cannot be read or written, any other error
};

// Ends the command with `status` after the message (on the error output).
class EExit : public EVelloxError
{
public:
    EExit(TExit status, const QString& message)
        : EVelloxError(message)
        , FStatus(status)
    {
    }
    TExit Status() const { return FStatus; }

private:
    TExit FStatus;
};

[[noreturn]] inline void Refuse(const QString& message)
{
    throw EExit(exRefused, message);
}
[[noreturn]] inline void Fail(const QString& message)
{
    throw EExit(exError, message);
}
[[noreturn]] inline void Usage(const QString& message)
{
    throw EExit(exError, message + QStringLiteral("\n\"vellox-cli --help\" zeigt alle Befehle und Optionen."));
}

// The console: UTF-8 on both outputs, the program's messages (whose lines end with "\r") with
// the terminal's line ends.
class TConsole
{
public:
    explicit TConsole(std::FILE* out = stdout, std::FILE* err = stderr)
        : FOut(out)
        , FErr(err)
    {
    }

    // A line (or lines) of the result.
    void Out(const QString& text) const { write(FOut, text); }
    // Notes, warnings and errors.
    void Err(const QString& text) const { write(FErr, text); }

    static QString Lines(const QString& message);

private:
    static void write(std::FILE* to, const QString& text);

    std::FILE* FOut;
    std::FILE* FErr;
};

// A long run (the PDF of "drucken") stops at SIGINT, SIGTERM or SIGHUP and leaves nothing behind;
// a second signal ends the program at once.
void CatchStopSignals();
bool StopRequested();

// What the program's entry point knows and the commands print.
struct TContext {
    QString Application; // the program's title, in the footers of the documents
    QString Version;
};

} // namespace Cli
