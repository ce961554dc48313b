#pragma once

#include <QByteArray>
#include <QString>

// Crashes (access violation, bus error, arithmetic fault, illegal instruction, abort) cannot show a
// window: the handler writes the report to a crash file with async-signal-safe calls only and
// lets the process end by the signal. At the next start the report is shown once.
namespace CrashHandler {

// The crash file in the user's own state folder (QStandardPaths::AppLocalDataLocation).
QString CrashFileName();

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT. The report it writes is
// "FEHLER: <signal> on Address <code address>", then `reportTail` as given (UTF-8, lines ended by
// "\n", built now because nothing can be built in the handler), then one line per stack frame
// with module and offset. Returns false when the file's folder cannot be made.
bool Install(const QString& crashFile, const QByteArray& reportTail);

// The report a crash left in `crashFile`, as lines; the file is removed. Empty when there is
// none, or when it is no plain file (links are left alone and not read).
QStringList TakeReport(const QString& crashFile);

} // namespace CrashHandler
