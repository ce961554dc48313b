#pragma once

#include <QString>

// The rules and texts of the update check, without a window.
namespace UpdateCheck {

enum class TVersionOrder { Newer, NotNewer, Failed };

// Whether `offered` is newer than `installed`. Both are four decimal components separated by
// points, compared from the first on; a component that the comparison needs but that is missing
// or not a number fails it.
TVersionOrder CompareVersions(const QString& installed, const QString& offered);

// The version file has one or two short lines; it is downloaded and read no further than this.
inline constexpr qint64 MaxVersionFileBytes = qint64(64) * 1024;

// Lines 1 and 2 of the version file; `Ok` is false when it could not be read.
struct TVersionFile {
    bool Ok = false;
    QString Version;
    QString Details; // two line breaks + line 2, or line 2 as read when it is blank
};
TVersionFile ReadVersionFile(const QString& fileName);

// The server's `offered` version and `details` appear without control characters (the details
// keep their line breaks) and cut to a length a message box can show.
QString UpdateQuestion(const QString& appTitle, const QString& installed, const QString& offered,
                       const QString& details);
QString UpToDateText(const QString& appTitle);
QString DownloadFailedText(const QString& serviceMail, const QString& downloadPage);
QString DamagedText(const QString& serviceMail, const QString& downloadPage);
// A download that could not be saved (a full disk, a read-only folder): trying later would not
// help, so the text says what is wrong where. `reason` is the writer's German text.
QString SaveFailedText(const QString& folder, const QString& reason, const QString& downloadPage);
QString InstallReadyText(const QString& appTitle);

// Whether `signatureFile` holds a valid Ed25519 signature of the maker (`publicKey`, base64)
// over the whole of `fileName`.
bool VerifySignature(const QString& fileName, const QString& signatureFile, const QString& publicKey);

} // namespace UpdateCheck
