#pragma once

#include <QString>

// Where the update check looks and what the info dialog names; kept as settings so that the
// maker's server, key and addresses can change without a new build.
struct TUpdateSettings {
    QString Host;             // "UpdateHost": scheme and server, no trailing "/"
    QString VersionPath;      // "UpdateVersionPath"
    QString SetupPath;        // "UpdateSetupPath": the package
    QString PublicKey;        // "UpdatePublicKey": the maker's Ed25519 key, base64
    QString ServiceMail;      // "ServiceMail"
    QString DownloadPage;     // "DownloadUrl"
    QString InstalledVersion; // the running program's file version
    QString TempFolder;       // the user's own temporary folder, without trailing "/"
    // Limits of the package download, so that a wrong or hostile server can neither fill the
    // disk nor hold the program: "UpdateSetupMaxBytes" (default 512 MiB), "UpdateSetupDeadline"
    // (seconds, default 600); the version file and the signature get "UpdateVersionDeadline"
    // (seconds, default 30) and at most 64 KiB.
    qint64 SetupMaxBytes = qint64(512) * 1024 * 1024;
    int SetupDeadlineMs = 600 * 1000;
    int VersionDeadlineMs = 30 * 1000;

    QString VersionUrl() const { return Host + VersionPath; }
    QString SetupUrl() const { return Host + SetupPath; }
    QString LocalVersionFile() const { return TempFolder + QStringLiteral("/vellox_setup_update.tmp"); }
    QString LocalSetupFile() const { return TempFolder + QStringLiteral("/vellox_setup.deb"); }
};

struct TInfoSettings {
    QString FileVersion;
    QString MakerName;    // "MakerName"
    QString MakerAddress; // "MakerAddress": postal address, lines separated by "\n"
};

namespace UpdateSettings {

extern const char* const DefaultPublicKey;

TUpdateSettings Load();
TInfoSettings LoadInfo();

} // namespace UpdateSettings
