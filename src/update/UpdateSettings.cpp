#include "update/UpdateSettings.h"

#include "platform/SettingsStore.h"
#include "platform/VersionInfo.h"

#include <QDir>
#include <QStandardPaths>

namespace UpdateSettings {

const char* const DefaultPublicKey = "N4CTRgbCToyZUKipDoLO/MpO6x3Qc6XeDTCG12vzXI0=";

namespace {
QString setting(const char* name, const char* fallback)
{
    return SettingsStore::Read(SettingsStore::Store::Vellox, QLatin1String(name), QString::fromUtf8(fallback))
        .toString()
        .trimmed();
}

// A positive whole number from the settings, else `fallback`.
qint64 limit(const char* name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = setting(name, "").toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

// The shared system temporary folder would let another account swap the package between the
// check of its signature and its start, so the copies go to the user's own cache folder.
QString userTempFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    return QDir::cleanPath(base + QStringLiteral("/Norvane/Vellox"));
}
} // namespace

TUpdateSettings Load()
{
    TUpdateSettings s;
    s.Host = setting("UpdateHost", "https://www.norvane.de");
    while (s.Host.endsWith(QLatin1Char('/')))
        s.Host.chop(1);
    s.VersionPath = setting("UpdateVersionPath", "/assets/files/setup/VelloxSetup.version");
    s.SetupPath = setting("UpdateSetupPath", "/assets/files/setup/VelloxSetupLinux_amd64.deb");
    s.PublicKey = setting("UpdatePublicKey", DefaultPublicKey);
    s.ServiceMail = setting("ServiceMail", "service@norvane.de");
    s.DownloadPage = setting("DownloadUrl", "https://www.norvane.de/vellox/download/");
    s.InstalledVersion = VersionInfo::FileVersion();
    s.TempFolder = userTempFolder();
    s.SetupMaxBytes = limit("UpdateSetupMaxBytes", s.SetupMaxBytes);
    // Seconds in the settings; a day at most, which keeps the milliseconds within an int.
    constexpr qint64 Day = qint64(24) * 60 * 60;
    s.SetupDeadlineMs = int(qMin(limit("UpdateSetupDeadline", s.SetupDeadlineMs / 1000), Day) * 1000);
    s.VersionDeadlineMs = int(qMin(limit("UpdateVersionDeadline", s.VersionDeadlineMs / 1000), Day) * 1000);
    return s;
}

TInfoSettings LoadInfo()
{
    TInfoSettings s;
    s.FileVersion = VersionInfo::FileVersion();
    s.MakerName = setting("MakerName", "Norvane");
    s.MakerAddress = setting("MakerAddress", "");
    return s;
}

} // namespace UpdateSettings
