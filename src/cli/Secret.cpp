/*
 * Reads a password as one line from a file, a pipe or the terminal. ReadLine chooses the source
 * and hands its descriptor to readLine, which collects the bytes up to the line's end; for a
 * terminal TNoEcho surrounds that call. Descriptor and terminal state are restored by destructors,
 * so they also recover when reading throws.
 */
#include "cli/Secret.h"

#include "cli/Cli.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace Secret {

namespace {

// Echo off for as long as it lives, on a terminal.
class TNoEcho
{
public:
    explicit TNoEcho(int fd)
        : FFd(fd)
    {
        // Fails when fd is no terminal; FActive then stays false and the destructor changes
        // nothing.
        if (::tcgetattr(fd, &FSaved) != 0)
            return;
        termios quiet = FSaved;
        quiet.c_lflag &= tcflag_t(~ECHO);
        // TCSAFLUSH also discards input typed but not yet read, so keys pressed before this point
        // do not get into the password.
        FActive = ::tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
    }
    ~TNoEcho()
    {
        if (FActive)
            ::tcsetattr(FFd, TCSAFLUSH, &FSaved);
    }
    TNoEcho(const TNoEcho&) = delete;
    TNoEcho& operator=(const TNoEcho&) = delete;

private:
    int FFd;
    termios FSaved{};
    bool FActive = false;
};

// One byte at a time: nothing after the line's end is taken from a shared pipe.
QString readLine(int fd, const QString& source)
{
    // The extra byte tells a full line from one too long: 1024 bytes and '\n' end the loop
    // normally, a 1025th byte fills the buffer with ended still false. A '\r' counts as a byte
    // here.
    char buffer[MaxBytes + 1];
    int length = 0;
    bool ended = false;
    while (length <= MaxBytes) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        // A signal interrupted the read before a byte arrived, so it is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Cli::Fail(QStringLiteral("Das Kennwort kann nicht aus %1 gelesen werden: %2")
                          .arg(source, QString::fromLocal8Bit(std::strerror(errno))));
        // The end of input closes the line like '\n'. A file without a final line break works, and
        // an empty one gives an empty string.
        if (n == 0 || c == '\n') {
            ended = true;
            break;
        }
        buffer[length++] = c;
    }
    if (!ended) {
        std::fill(buffer, buffer + sizeof(buffer), '\0');
        Cli::Refuse(QStringLiteral("Die erste Zeile von %1 ist länger als %2 Bytes und damit kein Kennwort.")
                        .arg(source)
                        .arg(MaxBytes));
    }
    if (length > 0 && buffer[length - 1] == '\r')
        --length;
    // Decoded only once the line is complete, so that characters of several bytes are not torn
    // apart.
    QString line = QString::fromUtf8(buffer, length);
    std::fill(buffer, buffer + sizeof(buffer), '\0');
    return line;
}

} // namespace

QString ReadLine(const QString& file, const QString& prompt)
{
    if (file.isEmpty()) {
        if (!::isatty(STDIN_FILENO))
            return readLine(STDIN_FILENO, QStringLiteral("der Standardeingabe"));
        const QByteArray shown = prompt.toUtf8();
        // The prompt goes to stderr, which keeps it out of redirected standard output.
        std::fwrite(shown.constData(), 1, size_t(shown.size()), stderr);
        std::fflush(stderr);
        QString line;
        {
            // The inner block switches echo on again before the line break below, which stands in
            // for the Enter that was not shown.
            TNoEcho quiet(STDIN_FILENO);
            line = readLine(STDIN_FILENO, QStringLiteral("der Standardeingabe"));
        }
        std::fputc('\n', stderr);
        return line;
    }
    const QString source = QStringLiteral("\"%1\"").arg(file);
    // A pipe (a shell's "<(...)") is fine: the open waits for its writer.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Cli::Fail(QStringLiteral("Die Kennwortdatei %1 kann nicht geöffnet werden: %2")
                      .arg(source, QString::fromLocal8Bit(std::strerror(errno))));
    struct TClose {
        int Fd;
        ~TClose() { ::close(Fd); }
    } close{fd};
    return readLine(fd, source);
}

} // namespace Secret
