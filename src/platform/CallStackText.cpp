#include "platform/CallStackText.h"

#include <QFileInfo>

// Must stand before the include: the header picks its debug-information reader, here libdw, while
// it is preprocessed.
#define BACKWARD_HAS_DW 1
#include <backward.hpp>

namespace CallStackText {
namespace {

// Frames of the recording itself are no part of the error's stack.
bool isRecordingFrame(const std::string& function)
{
    return function.rfind("ExceptionTracking::", 0) == 0 || function == "__cxa_throw";
}

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

backward::ResolvedTrace resolve(backward::TraceResolver& resolver, const ExceptionTracking::TStack& stack, size_t i)
{
    // Return addresses point behind the call; one byte back lies inside it, on its line (a code
    // address, never dereferenced).
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    void* const inCall = reinterpret_cast<void*>(reinterpret_cast<quintptr>(stack[i]) - 1);
    return resolver.resolve(backward::ResolvedTrace(backward::Trace(inCall, i)));
}

} // namespace

QString Address(quintptr address)
{
    // The width is a minimum: 0x1a2b becomes "00001A2B", while longer addresses keep all their
    // digits.
    return QStringLiteral("%1").arg(address, 8, 16, QLatin1Char('0')).toUpper();
}

QStringList Lines(const ExceptionTracking::TStack& stack)
{
    QStringList lines;
    backward::TraceResolver resolver;
    bool leading = true;
    for (size_t i = 0; i < stack.size(); ++i) {
        void* const address = stack[i];
        const backward::ResolvedTrace trace = resolve(resolver, stack, i);
        if (leading && isRecordingFrame(trace.object_function))
            continue;
        leading = false;
        QString line = QLatin1Char('[') + Address(reinterpret_cast<quintptr>(address)) + QStringLiteral("] ");
        const QString module = QFileInfo(fromStd(trace.object_filename)).fileName();
        line += module.isEmpty() ? QStringLiteral("?") : module;
        if (!trace.object_function.empty())
            line += QStringLiteral(": ") + fromStd(trace.object_function);
        if (!trace.source.filename.empty() && trace.source.line > 0)
            line += QStringLiteral(" (%1:%2)")
                        .arg(QFileInfo(fromStd(trace.source.filename)).fileName())
                        .arg(trace.source.line);
        lines << line;
    }
    return lines;
}

} // namespace CallStackText
