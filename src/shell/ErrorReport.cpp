/*
 * Turns an error into the lines of a plain text report. FromException and FromNotice fill a
 * TErrorInfo, which UnhandledReport or HookReport lays out together with the system lines and the
 * stack lines. Both layouts take the stack as ready text and ignore TErrorInfo::Stack, so the
 * caller has to convert that first. CrashReportTail reuses the hook layout for an error of which
 * only the origin is set.
 */
#include "shell/ErrorReport.h"

#include "platform/CallStackText.h"
#include "storage/Errors.h"

#include <cxxabi.h>

namespace ErrorReport {

// Built during static initialisation, so static objects of other source files must not use these
// strings in their constructors.
const QString Separator(95, QLatin1Char('-'));
const QString UnhandledExplanation = QStringLiteral(
    "Fehlerzurückverfolgung. Das ist der aktuelle Inhalt im Stapelspeicher (Stack):");
const QString HookExplanation = QStringLiteral("Fehlerzurückverfolgung. Das ist der Inhalt im Stapelspeicher (Stack):");

namespace {

QStringList systemPart(const QStringList& systemLines, bool blankLines)
{
    QStringList lines{QStringLiteral("OPERATING SYSTEM")};
    if (blankLines)
        lines << QString();
    lines << systemLines;
    if (blankLines)
        lines << QString();
    return lines;
}

// The address in the first line: that of the first stack line, where the error was raised.
QString raisingAddress(const QStringList& stackLines)
{
    // The address is what stands between the brackets: "[00401000] main" is cut to "[00401000",
    // then loses its first character. An empty list or a first line without "[" gives the text for
    // address 0.
    if (stackLines.isEmpty() || !stackLines.first().startsWith(QLatin1Char('[')))
        return CallStackText::Address(0);
    return stackLines.first().section(QLatin1Char(']'), 0, 0).mid(1);
}

} // namespace

TErrorInfo FromException(const std::exception_ptr& error, const QString& message)
{
    TErrorInfo info;
    info.Message = message;
    // std::rethrow_exception needs a non-null pointer; the message is already set and stays.
    if (!error)
        return info;
    try {
        // Rethrowing makes the type behind the pointer visible. Handlers are tried in order, so
        // the one that reads Details and Stack from the error itself comes first.
        std::rethrow_exception(error);
    } catch (const EVelloxError& e) {
        info.ClassName = ExceptionTracking::TypeName(typeid(e));
        info.Details = e.Details();
        info.Stack = e.Stack();
    } catch (const std::exception& e) {
        // typeid on the reference names the thrown class: a std::runtime_error is not reported as
        // std::exception.
        info.ClassName = ExceptionTracking::TypeName(typeid(e));
        info.Stack = ExceptionTracking::FindThrow(&e).Stack;
    } catch (...) {
        // There is no object to look up here, only a type. Where even that is null, class and
        // stack stay empty.
        if (const std::type_info* type = abi::__cxa_current_exception_type()) {
            info.ClassName = ExceptionTracking::TypeName(*type);
            info.Stack = ExceptionTracking::FindThrow(*type).Stack;
        }
    }
    return info;
}

TErrorInfo FromNotice(const ExceptionTracking::TNotice& notice)
{
    TErrorInfo info;
    info.ClassName = notice.ClassName;
    info.Stack = notice.Stack;
    return info;
}

QStringList SystemLines(const TSystemInfo& s)
{
    return {
        s.ProductName + QStringLiteral(" (major: ") + s.MajorVersion + QStringLiteral(", minor: ") + s.MinorVersion
            + QLatin1Char(')'),
        s.Edition,
        QStringLiteral("Codename: ") + s.CodeName,
        QStringLiteral("Build: ") + s.Build + QStringLiteral(" (lab: ") + s.BuildLab + QStringLiteral(", revison: ")
            + s.BuildRevision + QLatin1Char(')'),
        QStringLiteral("Service Pack: ") + s.ServicePack + QStringLiteral(" (major: -, minor: -)"),
        QStringLiteral("Beta: ") + s.Beta,
        QStringLiteral("Processor Architecture: ") + s.Architecture,
    };
}

QStringList UnhandledReport(const TErrorInfo& error, const QStringList& systemLines, const QStringList& stackLines)
{
    QStringList lines{QStringLiteral("FEHLER"), error.Message};
    if (!error.Details.isEmpty())
        lines << QStringLiteral("DETAILS: ") + error.Details;
    lines << Separator;
    lines << systemPart(systemLines, true);
    lines << Separator << QStringLiteral("STACKTRACE") << UnhandledExplanation;
    lines << stackLines;
    return lines;
}

QStringList HookReport(const TErrorInfo& error, const QStringList& systemLines, const QStringList& stackLines)
{
    QStringList lines{
        QStringLiteral("FEHLER: ") + error.ClassName + QStringLiteral(" on Address ") + raisingAddress(stackLines),
        QStringLiteral("QUELLE: ")
            + (error.OsException ? QStringLiteral("Operation System Exception") : QStringLiteral("App Exception")),
        Separator,
    };
    lines << systemPart(systemLines, false);
    lines << Separator << QStringLiteral("STACKTRACE") << HookExplanation;
    lines << stackLines;
    return lines;
}

QByteArray CrashReportTail(const QStringList& systemLines)
{
    TErrorInfo crash;
    crash.OsException = true;
    // Of this error only OsException reaches the result, as class and address stand in the line
    // removed next.
    QStringList lines = HookReport(crash, systemLines, {});
    lines.removeFirst(); // the handler writes the first line itself
    // join puts breaks between lines only; the added one lets the stack start on its own line.
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

QString MailSubject(const QString& appTitle)
{
    return appTitle + QStringLiteral(" Fehlerbericht");
}

} // namespace ErrorReport
