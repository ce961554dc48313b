/*
 * Writes the version, date and author entries of a config file through the TConfigFile that the
 * caller has open. The overloads without a moment take the clock once and pass it on, so all dates
 * of one stamp agree. The entries change only the lines in memory and reach the disk when the file
 * is saved.
 */
#include "storage/Stamps.h"

#include "platform/Clock.h"
#include "storage/ZelClasses.h"

namespace Stamps {
namespace {
const QString FileSection = QString::fromLatin1(Section);
}

void StampNew(TConfigFile& file, TNewStamp kind)
{
    StampNew(file, kind, Clock::Now());
}

void StampNew(TConfigFile& file, TNewStamp kind, const QDateTime& now)
{
    const QString user = file.Mode().Store.Author();
    const bool added = kind == TNewStamp::WithAdded;
    file.WriteInteger(FileSection, QStringLiteral("version"), 1);
    file.WriteInteger(FileSection, QStringLiteral("revision"), 0);
    file.WriteDate(FileSection, QStringLiteral("date_created"), now);
    if (added)
        file.WriteDate(FileSection, QStringLiteral("date_added"), now);
    file.WriteDate(FileSection, QStringLiteral("date_edited"), now);
    file.WriteString(FileSection, QStringLiteral("author_created"), user);
    if (added)
        file.WriteString(FileSection, QStringLiteral("author_added"), user);
    file.WriteString(FileSection, QStringLiteral("author_edited"), user);
}

int StampChange(TConfigFile& file, int defaultVersion, bool addCreated)
{
    return StampChange(file, defaultVersion, addCreated, Clock::Now());
}

int StampChange(TConfigFile& file, int defaultVersion, bool addCreated, const QDateTime& now)
{
    const QString user = file.Mode().Store.Author();
    // A stored version 4 becomes version 5 with revision 4. Without a stored version and with a
    // default of 1, the result is version 2 with revision 1. A version that is not a number throws
    // before anything is written.
    const int version = file.ReadInteger(FileSection, QStringLiteral("version"), defaultVersion);
    file.WriteInteger(FileSection, QStringLiteral("version"), version + 1);
    file.WriteInteger(FileSection, QStringLiteral("revision"), version);
    // Date and author are tested separately, so a creation stamp already present is kept while the
    // other is filled in.
    if (addCreated && !file.KeyExists(FileSection, QStringLiteral("date_created")))
        file.WriteDate(FileSection, QStringLiteral("date_created"), now);
    file.WriteDate(FileSection, QStringLiteral("date_edited"), now);
    if (addCreated && !file.KeyExists(FileSection, QStringLiteral("author_created")))
        file.WriteString(FileSection, QStringLiteral("author_created"), user);
    file.WriteString(FileSection, QStringLiteral("author_edited"), user);
    return version + 1;
}

} // namespace Stamps
