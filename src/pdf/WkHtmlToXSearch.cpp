#include "pdf/WkHtmlToXSearch.h"

#include "pdf/WkHtmlToXConsts.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Debian keeps architecture-specific libraries in a folder named after the target triplet.
QString multiarchDir()
{
#if defined(__x86_64__)
    return QStringLiteral("/usr/lib/x86_64-linux-gnu");
#elif defined(__aarch64__)
    return QStringLiteral("/usr/lib/aarch64-linux-gnu");
#elif defined(__i386__)
    return QStringLiteral("/usr/lib/i386-linux-gnu");
#elif defined(__arm__)
    return QStringLiteral("/usr/lib/arm-linux-gnueabihf");
#else
    return QString();
#endif
}

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The cache is a table of NUL-terminated strings; a library's entry ends in "/<file name>",
// and its full path is the string around that ending.
bool inLoaderCache(const QString& cacheFile)
{
    QFile file(cacheFile);
    if (cacheFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    // The slash and the NUL pin both ends of the name, so an entry such as "libwkhtmltox.so.0.12"
    // does not match.
    const QByteArray ending = '/' + WkHtmlToXConsts::LibraryFileName.toUtf8() + '\0';
    for (int at = data.indexOf(ending); at >= 0; at = data.indexOf(ending, at + 1)) {
        // With NUL at 0 and "/usr/lib/libwkhtmltox.so.0" from 1, the match is at 9 and the ending
        // has 19 bytes: start is 1, end is 27, the closing NUL. Without an earlier NUL, -1 + 1
        // gives 0.
        const int start = data.lastIndexOf('\0', at) + 1;
        const int end = at + ending.size() - 1;
        const QString path = QFile::decodeName(data.mid(start, end - start));
        if (path.startsWith(QLatin1Char('/')) && isFile(path))
            return true;
    }
    return false;
}

} // namespace

TWkLibraryPlaces DefaultWkLibraryPlaces()
{
    TWkLibraryPlaces places;
    places.SystemDirs = QStringList{QStringLiteral("/usr/local/lib"), QStringLiteral("/usr/lib")};
    // An empty entry would make QDir search the working directory again.
    if (!multiarchDir().isEmpty())
        places.SystemDirs << multiarchDir();
    places.LoaderCacheFile = QStringLiteral("/etc/ld.so.cache");
    return places;
}

TWkLibraryPlaces& WkLibraryPlaces()
{
    static TWkLibraryPlaces places = DefaultWkLibraryPlaces();
    return places;
}

QString WkLibPathSetting()
{
    const QString path = SettingsStore::Read(SettingsStore::Store::Wkhtmltopdf, QStringLiteral("LibPath")).toString();
    return isFile(path) ? path : QString();
}

bool WkHtmlToXInstalled()
{
    const QString& name = WkHtmlToXConsts::LibraryFileName;
    if (isFile(QDir::current().absoluteFilePath(name)))
        return true;
    const TWkLibraryPlaces& places = WkLibraryPlaces();
    for (const QString& dir : places.SystemDirs) {
        if (isFile(QDir(dir).absoluteFilePath(name)))
            return true;
    }
    if (inLoaderCache(places.LoaderCacheFile))
        return true;
    return !WkLibPathSetting().isEmpty();
}
