/*
 * Turns an archive entry's name into a relative path or refuses it, working on the text alone
 * without touching the disk.
 */
#include "backup/EntryNames.h"

#include <QStringList>

namespace EntryNames {
namespace {

bool hasDriveLetter(const QString& step)
{
    return step.size() >= 2 && step.at(1) == QLatin1Char(':') && step.at(0).unicode() < 128 && step.at(0).isLetter();
}

} // namespace

TEntryPath Resolve(const QString& name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
        return {};
    QStringList kept;
    // "a\.\b//c/" arrives here as "a/./b//c/"; the "." and the empty steps fall out and "a/b/c" is
    // returned.
    for (const QString& step : path.split(QLatin1Char('/'))) {
        if (step.isEmpty() || step == QLatin1String("."))
            continue;
        if (step == QLatin1String("..") || hasDriveLetter(step))
            return {};
        kept.append(step);
    }
    return {true, kept.join(QLatin1Char('/'))};
}

} // namespace EntryNames
