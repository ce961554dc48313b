#pragma once

#include <QString>
#include <QStringList>

// Where the conversion library is looked for, in this order: the working directory, the
// system library directories, the loader's cache, the setting "LibPath".
struct TWkLibraryPlaces {
    QStringList SystemDirs;
    QString LoaderCacheFile;
};

// The places of this system; tests replace them.
TWkLibraryPlaces& WkLibraryPlaces();
TWkLibraryPlaces DefaultWkLibraryPlaces();

// Whether the library can be found; loads nothing.
bool WkHtmlToXInstalled();

// The setting "LibPath" when it names an existing file, else empty.
QString WkLibPathSetting();
