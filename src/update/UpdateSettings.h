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
