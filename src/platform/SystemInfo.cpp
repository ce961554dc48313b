/*
 * Gathers a description of the running operating system as display text. Current reads the
 * os-release text once, asks Qt and uname for the rest and passes what it finds through orDash, so
 * a blank value ends up as "-". OsReleaseValue works on the text alone and touches no file.
 */
#include "platform/SystemInfo.h"

#include <QFile>
#include <QSysInfo>

#include <sys/utsname.h>

namespace SystemInfo {
namespace {

constexpr qint64 MaxOsReleaseBytes = qint64(64) * 1024;

QString orDash(const QString& value)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("-") : trimmed;
}

QString readOsRelease()
{
    // The first path that opens wins, even if its text is empty; with neither, the look-ups yield
    // "-".
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.read(MaxOsReleaseBytes));
    }
    return QString();
}

} // namespace

QString OsReleaseValue(const QString& osRelease, const QString& key)
{
    // The "=" is part of the prefix so that the key VERSION does not match a VERSION_CODENAME
    // line.
    const QString prefix = key + QLatin1Char('=');
    const QStringList lines = osRelease.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (!line.startsWith(prefix))
            continue;
        QString value = line.mid(prefix.size());
        // Two characters are needed, or a lone quote would count as both the opening and the
        // closing one.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QString();
}

TSystemInfo Current()
{
    TSystemInfo info;
    const QString osRelease = readOsRelease();
    info.ProductName = orDash(QSysInfo::prettyProductName());
    // "22.04" gives "22" and "04"; "12" has no second part, so value(1) is empty and becomes "-".
    const QStringList version = QSysInfo::productVersion().split(QLatin1Char('.'));
    info.MajorVersion = orDash(version.value(0) == QLatin1String("unknown") ? QString() : version.value(0));
    info.MinorVersion = orDash(version.value(1));
    info.Edition = orDash(OsReleaseValue(osRelease, QStringLiteral("VARIANT")));
    info.CodeName = orDash(OsReleaseValue(osRelease, QStringLiteral("VERSION_CODENAME")));
    info.Build = orDash(QSysInfo::kernelVersion());
    info.BuildLab = orDash(QSysInfo::kernelType());
    utsname names{};
    info.BuildRevision = orDash(uname(&names) == 0 ? QString::fromLocal8Bit(names.version) : QString());
    info.ServicePack = QStringLiteral("-");
    info.Beta = QStringLiteral("-");
    info.Architecture = orDash(QSysInfo::currentCpuArchitecture()) + QStringLiteral(" (ABI: ")
                        + orDash(QSysInfo::buildAbi()) + QLatin1Char(')');
    return info;
}

} // namespace SystemInfo
