#include "platform/CrashHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

namespace CrashHandler {
namespace {

// Everything the handler needs is prepared here: it may not allocate.
constexpr size_t PathMax = 4096;
char gFile[PathMax];
char gTempFile[PathMax];
char gTail[64 * 1024];
size_t gTailSize = 0;
// /proc/self/maps, read in the handler to name the module of each frame.
char gMaps[1024 * 1024];
std::array<char, std::size_t(64) * 1024> gAltStack;
constexpr int MaxFrames = 64;
volatile sig_atomic_t gEntered = 0;

constexpr int Signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr qint64 MaxReportBytes = qint64(1024) * 1024;

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "SIGNAL";
    }
}

void put(int fd, const char* text, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, text, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        size -= static_cast<size_t>(written);
    }
}

void put(int fd, const char* text)
{
    put(fd, text, strlen(text));
}

// Upper-case hexadecimal, at least 8 digits, as the report writes addresses.
void putHex(int fd, quintptr value, int minDigits = 8)
{
    char digits[2 * sizeof(quintptr)];
    int n = 0;
    do {
        digits[n++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0 && n < int(sizeof(digits)));
    while (n < minDigits)
        digits[n++] = '0';
    char text[sizeof(digits)];
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    put(fd, text, static_cast<size_t>(n));
}

bool parseHex(const char*& p, const char* end, quintptr& value)
{
    value = 0;
    const char* start = p;
    for (; p < end; ++p) {
        const char c = *p;
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = (value << 4) | quintptr(digit);
    }
    return p > start;
}

size_t readMaps()
{
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    size_t size = 0;
    while (size < sizeof(gMaps)) {
        const ssize_t got = read(fd, gMaps + size, sizeof(gMaps) - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        size += static_cast<size_t>(got);
    }
    close(fd);
    return size;
}

// One line of the maps: its range and the file it maps (empty for anonymous memory).
struct TMapLine {
    quintptr Start = 0;
    quintptr End = 0;
    const char* Path = nullptr;
    size_t PathSize = 0;
};

bool nextMapLine(const char*& p, const char* end, TMapLine& line)
{
    while (p < end) {
        const char* eol = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        if (!eol)
            eol = end;
        const char* q = p;
        p = eol < end ? eol + 1 : end;
        if (!parseHex(q, eol, line.Start) || q >= eol || *q != '-')
            continue;
        ++q;
        if (!parseHex(q, eol, line.End))
            continue;
        // Five fields (range, permissions, offset, device, inode), then the path.
        int field = 1;
        while (q < eol && field < 6) {
            while (q < eol && *q != ' ')
                ++q;
            while (q < eol && *q == ' ')
                ++q;
            ++field;
        }
        line.Path = q;
        line.PathSize = size_t(eol - q);
        return true;
    }
    return false;
}

// "module +0xoffset": the offset from the module's first mapping, the load address of libraries
// and of position-independent programs.
void putFrameModule(int fd, quintptr address, size_t mapsSize)
{
    const char* const end = gMaps + mapsSize;
    const char* p = gMaps;
    TMapLine line;
    while (nextMapLine(p, end, line)) {
        if (address < line.Start || address >= line.End)
            continue;
        if (line.PathSize == 0)
            break;
        quintptr base = line.Start;
        const char* scan = gMaps;
        TMapLine first;
        while (nextMapLine(scan, end, first)) {
            if (first.PathSize == line.PathSize && memcmp(first.Path, line.Path, line.PathSize) == 0) {
                base = first.Start;
                break;
            }
        }
        const char* name = line.Path;
        for (const char* c = line.Path; c < line.Path + line.PathSize; ++c) {
            if (*c == '/')
                name = c + 1;
        }
        put(fd, name, size_t(line.Path + line.PathSize - name));
        put(fd, " +0x");
        putHex(fd, address - base, 1);
        return;
    }
    put(fd, "?");
}

quintptr faultAddress(void* context)
{
    const auto* uc = static_cast<const ucontext_t*>(context);
    if (!uc)
        return 0;
#if defined(__x86_64__)
    return quintptr(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return quintptr(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return quintptr(uc->uc_mcontext.pc);
#else
    return 0;
#endif
}

void onSignal(int sig, siginfo_t*, void* context)
{
    if (gEntered) {
        // A fault while writing the report: end without a second report.
        _exit(128 + sig);
    }
    gEntered = 1;
    const quintptr pc = faultAddress(context);

    const int fd = open(gTempFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        put(fd, "FEHLER: ");
        put(fd, signalName(sig));
        put(fd, " on Address ");
        putHex(fd, pc);
        put(fd, "\n");
        put(fd, gTail, gTailSize);

        void* frames[MaxFrames];
        // The unwinder was loaded at installation; here it only walks the stack.
        const int count = backtrace(frames, MaxFrames);
        // The frames of the handler and of the signal's return path come first; the report
        // starts at the faulting code.
        int first = 0;
        for (int i = 0; i < count; ++i) {
            const quintptr f = reinterpret_cast<quintptr>(frames[i]);
            if (f == pc || f == pc + 1) {
                first = i;
                break;
            }
        }
        const size_t mapsSize = readMaps();
        for (int i = first; i < count; ++i) {
            put(fd, "[");
            putHex(fd, reinterpret_cast<quintptr>(frames[i]));
            put(fd, "] ");
            putFrameModule(fd, reinterpret_cast<quintptr>(frames[i]), mapsSize);
            put(fd, "\n");
        }
        fsync(fd);
        close(fd);
        rename(gTempFile, gFile);
    }
    // The handler was reset on entry: the signal now ends the process as it would have.
    raise(sig);
}

bool copyPath(char* target, const QByteArray& path)
{
    if (path.isEmpty() || size_t(path.size()) >= PathMax)
        return false;
    memcpy(target, path.constData(), size_t(path.size()));
    target[path.size()] = '\0';
    return true;
}

} // namespace

QString CrashFileName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder + QStringLiteral("/crash-report.txt");
}

bool Install(const QString& crashFile, const QByteArray& reportTail)
{
    if (!QDir().mkpath(QFileInfo(crashFile).absolutePath()))
        return false;
    const QByteArray path = QFile::encodeName(crashFile);
    if (!copyPath(gFile, path) || !copyPath(gTempFile, path + ".tmp"))
        return false;
    gTailSize = qMin(size_t(reportTail.size()), sizeof(gTail));
    memcpy(gTail, reportTail.constData(), gTailSize);

    // Loads the unwinder now: its first use may allocate, which the handler must not do.
    void* warmUp[2];
    backtrace(warmUp, 2);

    // A stack overflow leaves no stack for the handler: it runs on its own.
    stack_t alt{};
    alt.ss_sp = gAltStack.data();
    alt.ss_size = gAltStack.size();
    sigaltstack(&alt, nullptr);

    struct sigaction action {};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    bool ok = true;
    for (int sig : Signals)
        ok = sigaction(sig, &action, nullptr) == 0 && ok;
    return ok;
}

QStringList TakeReport(const QString& crashFile)
{
    const QFileInfo info(crashFile);
    if (!info.exists() && !info.isSymLink())
        return {};
    QStringList lines;
    if (info.isFile() && !info.isSymLink()) {
        QFile file(crashFile);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.read(MaxReportBytes);
            lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
            while (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
        }
    }
    // Shown once: whatever happens to the report from here, it does not come back.
    QFile::remove(crashFile);
    return lines;
}

} // namespace CrashHandler
