#include "cli/Cli.h"

namespace Cli {

QString TConsole::Lines(const QString& message)
{
    QString text = message;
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
