#pragma once

#include <QString>
#include <QStringList>

// The operating system as the error report describes it. What the Windows original read from the
// Windows version information comes here from Qt's system information, /etc/os-release and uname;
// a value this platform does not have is "-".
struct TSystemInfo {
    QString ProductName;   // "Debian GNU/Linux 12 (bookworm)"
    QString MajorVersion;  // "12"
    QString MinorVersion;  // "-"
    QString Edition;       // the variant of os-release, "-" when none is named
    QString CodeName;      // "bookworm"
    QString Build;         // the kernel version, "6.1.0-18-amd64"
    QString BuildLab;      // the kernel type, "linux"
    QString BuildRevision; // the kernel's build text ("#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1")
    QString ServicePack;   // "-"
    QString Beta;          // "-"
    QString Architecture;  // "x86_64 (ABI: x86_64-little_endian-lp64)"
};

namespace SystemInfo {

TSystemInfo Current();

// The values of os-release text ("KEY=value" lines, values optionally quoted).
QString OsReleaseValue(const QString& osRelease, const QString& key);

} // namespace SystemInfo
