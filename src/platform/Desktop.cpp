#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

#include <utility>

namespace Desktop {
namespace {
std::function<bool(const QUrl&)>& openHandlerRef()
{
    static std::function<bool(const QUrl&)> handler;
    return handler;
}

bool looksLikeAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1 && !QFileInfo(text).isAbsolute();
}
} // namespace

QString DocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder;
}

OpenResult Open(const QString& fileOrAddress)
{
    OpenResult result;
    QUrl url;
    if (looksLikeAddress(fileOrAddress)) {
        url = QUrl(fileOrAddress, QUrl::StrictMode);
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
            result.Code = 2;
            return result;
        }
    } else {
        const QFileInfo info(fileOrAddress);
        if (fileOrAddress.isEmpty() || !info.exists()) {
            // The folder decides the code: a missing file in an existing folder gives 2, a missing
            // folder gives 3.
            result.Code = info.absoluteDir().exists() ? 2 : 3;
            return result;
        }
        if (!info.isReadable()) {
            result.Code = 5;
            return result;
        }
        // The path is made absolute because a file URL carries no working directory.
        url = QUrl::fromLocalFile(info.absoluteFilePath());
    }
    const auto& handler = openHandlerRef();
    const bool opened = handler ? handler(url) : QDesktopServices::openUrl(url);
    if (!opened)
        result.Code = 31;
    return result;
}

void SetOpenHandler(std::function<bool(const QUrl&)> handler)
{
    openHandlerRef() = std::move(handler);
}

bool MoveToTrash(const QString& path, QString* reason)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (!QFileInfo::exists(path))
        return fail(QStringLiteral("\"%1\" ist nicht vorhanden.").arg(shown));
    // Qt falls back to the working directory when the user's trash folder is missing; create it
    // first, as the freedesktop trash rules allow, and accept only a place inside a trash folder.
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!home.isEmpty()) {
        QDir().mkpath(home + QStringLiteral("/Trash/files"));
        QDir().mkpath(home + QStringLiteral("/Trash/info"));
    }
    QFile file(path);
    if (!file.moveToTrash())
        return fail(QStringLiteral("\"%1\" kann nicht in den Papierkorb verschoben werden. (Systemmeldung: %2)")
                        .arg(shown, file.errorString()));
    const QString inTrash = file.fileName();
    const QString trashFolder = QFileInfo(QFileInfo(inTrash).absolutePath()).absolutePath();
    const QString trashName = QFileInfo(trashFolder).fileName();
    if (trashName == QLatin1String("Trash") || trashName.startsWith(QLatin1String(".Trash")))
        return true;
    // Somewhere else: put it back and report the failure.
    QFile::rename(inTrash, path);
    QFile::remove(trashFolder + QStringLiteral("/info/") + QFileInfo(inTrash).fileName()
                  + QStringLiteral(".trashinfo"));
    return fail(QStringLiteral("Für \"%1\" wurde kein Papierkorb gefunden; es bleibt an seinem Platz.").arg(shown));
}

QString OsUserName()
{
    // The account database comes before the environment, which the user can set freely. The name
    // is copied at once because getpwuid returns storage that a later call may overwrite.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name;
}

QString OpenFailureText(int code)
{
    // Open() yields 2, 3, 5 or 31 on failure. Its success value 42 falls to the default, as does
    // any unlisted code, and gives an empty text.
    switch (code) {
    case 0:
        return QStringLiteral("Nicht genügend Speicher");
    case 2:
        return QStringLiteral("URL nicht gefunden");
    case 3:
        return QStringLiteral("Pfad nicht gefunden");
    case 5:
        return QStringLiteral("Zugriff verweigert");
    case 11:
        return QStringLiteral("Ungültige .EXE");
    case 27:
        return QStringLiteral("Ungültige Dateizuordnung");
    case 28:
        return QStringLiteral("DDE Zeitüberschreitung");
    case 29:
        return QStringLiteral("DDE-Transaktion fehlgeschlagen");
    case 30:
        return QStringLiteral("Der DDE-Server ist ausgelastet");
    case 31:
        return QStringLiteral("Windows kann kein Programm finden, um die Datei zu öffnen.");
    case 32:
        return QStringLiteral("DLL nicht gefunden");
    default:
        return QString();
    }
}

QString OpenFailureMessage(const QString& address, const QString& failureText)
{
    return QStringLiteral("Die URL \"") + address + QStringLiteral("\" kann nicht geöffnet werden!\r\rFehler:\r")
           + failureText;
}

} // namespace Desktop
