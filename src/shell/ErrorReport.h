#pragma once

#include "platform/ExceptionTracking.h"
#include "platform/SystemInfo.h"

#include <QString>
#include <QStringList>

#include <exception>

// The text of the error report: what went wrong, the operating system, and the call stack of the
// place that raised the error. Two layouts: the report of an error that no code handled, and the
// report of every throw while "Alle Fehler debuggen" is on (and of crashes). The report holds the
// error's message and nothing else of the user's data.
namespace ErrorReport {

// 95 "-".
extern const QString Separator;
extern const QString UnhandledExplanation;
extern const QString HookExplanation;

// What a report is built from.
struct TErrorInfo {
    QString ClassName;        // the exception's type
    QString Message;          // the text the error carries
    QString Details;          // what a library said behind it, in its own words
    bool OsException = false; // raised by the operating system (a crash)
    ExceptionTracking::TStackPtr Stack;
};

// The error being handled: its type, its message and the stack recorded at its throw (the
// program's own errors carry theirs; others are looked up among the thread's last throws).
// A null `error` gives an error without type and stack.
TErrorInfo FromException(const std::exception_ptr& error, const QString& message);
TErrorInfo FromNotice(const ExceptionTracking::TNotice& notice);

// The seven lines of the operating system.
QStringList SystemLines(const TSystemInfo& system);

// Left-hand layout: "FEHLER", the message, "DETAILS: " + the details when there are any, ...;
// right-hand layout: "FEHLER: <class> on Address <address of the first stack line>", "QUELLE: ...",
// ... Without stack lines the report ends after the explanation line.
QStringList UnhandledReport(const TErrorInfo& error, const QStringList& systemLines, const QStringList& stackLines);
QStringList HookReport(const TErrorInfo& error, const QStringList& systemLines, const QStringList& stackLines);

// The crash file's lines after the first: the handler adds the first line and the stack.
QByteArray CrashReportTail(const QStringList& systemLines);

// The subject of a mail to the maker's support: application title + " Fehlerbericht".
QString MailSubject(const QString& appTitle);

} // namespace ErrorReport
