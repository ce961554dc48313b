#include "platform/MailClient.h"

#include "platform/PendingEvents.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTextCodec>
#include <QUrl>

#include <algorithm>

namespace MailClient {

const QString ProgramName = QStringLiteral("xdg-email");

namespace {

// In milliseconds, counted from the moment the program has started.
int gHandOverWait = 15000;
// How long the program may take to start at all.
constexpr int StartWait = 10000;
// Of the program's own message, this much is shown.
constexpr int MessageLength = 300;

// Characters a display name may hold without quotes besides letters, digits and blanks (the
// "atext" of RFC 5322).
const QString PlainNameChars = QStringLiteral("!#$%&'*+-/=?^_`{|}~");

bool isPlainNameChar(QChar c)
{
    // Beyond ASCII, letters and digits stay plain, so "Jürgen Groß" needs no quotes, while other
    // characters such as a typographic dash force them.
    if (c.unicode() > 127)
        return c.isLetterOrNumber();
    return c.isLetterOrNumber() || c == QLatin1Char(' ') || PlainNameChars.contains(c);
}

bool needsQuotes(const QString& name)
{
    return !std::all_of(name.cbegin(), name.cend(), isPlainNameChar);
}

QString mailLines(const QString& text)
{
    QString result = text;
    // CR LF must shrink to LF first; otherwise the next step would make two breaks of it.
    // "a\r\nb\rc" becomes "a\nb\nc" and then gets CR LF at both places.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return result;
}

QString encoded(const QString& text)
{
    // "&", "=", "?" and "%" are encoded as well, so a text cannot end its field early: "A & B"
    // becomes "A%20%26%20B".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("@/")));
}

// The first line the program wrote to its error output, as a hint behind our own text.
QString programMessage(QProcess& process)
{
    // Reading empties the buffer, so a second call would find nothing. The result starts with a
    // blank because it is appended to a finished sentence; it is empty when all lines are blank.
    const QString output = QString::fromLocal8Bit(process.readAllStandardError());
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            return QStringLiteral(" (") + trimmed.left(MessageLength) + QLatin1Char(')');
    }
    return QString();
}

// Expects a status other than 0. An unlisted status, say 7, appears as a number in the default
// text.
QString exitText(int code, const TMail& mail)
{
    const QString attachment = QDir::toNativeSeparators(mail.Attachment);
    switch (code) {
    case 1:
        return QStringLiteral("Das Programm \"%1\" hat die Angaben der E-Mail nicht angenommen.").arg(ProgramName);
    case 2:
        return QStringLiteral("Die Anlage \"%1\" wurde nicht gefunden.").arg(attachment);
    case 3:
        return QStringLiteral("Es ist kein E-Mail-Programm eingerichtet, das die E-Mail übernehmen kann.");
    case 4:
        return QStringLiteral("Das E-Mail-Programm hat die E-Mail nicht übernommen.");
    case 5:
        return QStringLiteral("Die Anlage \"%1\" kann nicht gelesen werden (keine Leserechte).").arg(attachment);
    default:
        return QStringLiteral("Das Programm \"%1\" wurde mit dem Status %2 beendet.").arg(ProgramName).arg(code);
    }
}

// The program is left running: it owns the compose window now. Its output is read and dropped
// so that it never blocks on a full pipe; it is deleted when it ends.
void letRunOn(QProcess* process)
{
    // The process must still be running here, since its deletion hangs on the finished signal.
    // Both connections use the process as context and end with it.
    QObject::connect(process, &QProcess::readyReadStandardError, process,
                     [process] { process->readAllStandardError(); });
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     &QObject::deleteLater);
}

} // namespace

QString Recipient(const QString& name, const QString& address)
{
    QString display = name;
    // Line breaks or tabs in a name would break the address apart.
    for (QChar& c : display) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    display = display.trimmed();
    if (display.isEmpty() || display.contains(QLatin1Char('\'')))
        return address;
    if (needsQuotes(display)) {
        display.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        display.replace(QLatin1Char('"'), QLatin1String("\\\""));
        display = QLatin1Char('"') + display + QLatin1Char('"');
    }
    return display + QStringLiteral(" <") + address + QLatin1Char('>');
}

QString MailtoAddress(const TMail& mail)
{
    QStringList fields;
    if (!mail.Subject.isEmpty())
        fields << QStringLiteral("subject=") + encoded(mail.Subject);
    if (!mail.Body.isEmpty())
        fields << QStringLiteral("body=") + encoded(mailLines(mail.Body));
    QString address = QStringLiteral("mailto:") + encoded(Recipient(mail.RecipientName, mail.RecipientAddress));
    if (!fields.isEmpty())
        address += QLatin1Char('?') + fields.join(QLatin1Char('&'));
    return address;
}

QStringList Arguments(const TMail& mail, bool utf8)
{
    QStringList arguments;
    if (utf8)
        arguments << QStringLiteral("--utf8");
    // xdg-email checks the file and adds it to the address itself.
    if (!mail.Attachment.isEmpty())
        arguments << QStringLiteral("--attach") << mail.Attachment;
    // Each value is a list element of its own, so blanks in the attachment's path need no quoting.
    arguments << MailtoAddress(mail);
    return arguments;
}

TResult Send(const TMail& mail)
{
    const QString program = QStandardPaths::findExecutable(ProgramName);
    if (program.isEmpty()) {
        return {false, QStringLiteral("Das Programm \"%1\" wurde nicht gefunden. Installieren Sie das Paket "
                                      "\"xdg-utils\", das die E-Mail an Ihr E-Mail-Programm übergibt.")
                           .arg(ProgramName)};
    }
    // 106 is the registered MIB number of UTF-8.
    const bool utf8 = QTextCodec::codecForLocale()->mibEnum() == 106;
    // On the heap and without a parent, because the process may outlive this call. It is deleted
    // here after a failed start or a normal end; otherwise letRunOn() takes over.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(Arguments(mail, utf8));
    process->setStandardInputFile(QProcess::nullDevice());
    // Standard output is dropped, but the error output stays connected because programMessage()
    // quotes from it.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(QIODevice::ReadOnly);
    // This wait blocks without processing events. The error text is fetched before the process
    // object is deleted.
    if (!process->waitForStarted(StartWait)) {
        const QString reason = process->errorString();
        delete process;
        return {false, QStringLiteral("Das Programm \"%1\" konnte nicht gestartet werden: %2")
                           .arg(QDir::toNativeSeparators(program), reason)};
    }
    const QDeadlineTimer handOver(gHandOverWait);
    // Each round waits at most 50 ms so that the user interface stays responsive. The state is
    // tested first because events processed in the previous round may already have registered the
    // end of the program.
    while (process->state() != QProcess::NotRunning && !process->waitForFinished(50)) {
        // The program can end even though the wait returned false; its exit status must then
        // decide, not the deadline.
        if (process->state() == QProcess::NotRunning)
            break;
        if (handOver.hasExpired()) {
            letRunOn(process);
            return {true, QString()};
        }
        PendingEvents::Process();
    }
    TResult result;
    // Tested before the exit code, which is meaningful only after a normal exit.
    if (process->exitStatus() == QProcess::CrashExit)
        result.Error = QStringLiteral("Das Programm \"%1\" wurde unerwartet beendet.").arg(ProgramName);
    else if (process->exitCode() != 0)
        result.Error = exitText(process->exitCode(), mail) + programMessage(*process);
    else
        result.Ok = true;
    // The program has ended by now, so deleting the object does not kill it.
    delete process;
    return result;
}

void SetHandOverWait(int milliseconds)
{
    // Affects later calls of Send(); one already waiting keeps its deadline. A value of -1 never
    // expires.
    gHandOverWait = milliseconds;
}

int HandOverWait()
{
    return gHandOverWait;
}

} // namespace MailClient
