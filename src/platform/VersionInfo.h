#pragma once

#include <QString>

// The program's own version information, set once in the build (CMakeLists.txt).
namespace VersionInfo {

// Four decimal components separated by points, for example "1.0.0.1".
QString FileVersion();

} // namespace VersionInfo
