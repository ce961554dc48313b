/*
 * Returns the version macro, which must expand to a string literal.
 */
#include "platform/VersionInfo.h"

#include "FileVersionNumber.h"

namespace VersionInfo {

QString FileVersion()
{
    return QStringLiteral(VELLOX_FILE_VERSION);
}

} // namespace VersionInfo
