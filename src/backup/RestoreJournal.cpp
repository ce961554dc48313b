/*
 * Records which top-level entries a restore moves between the data, old and new folders, and
 * carries the moves out or takes them back. Write and Read keep the plan as JSON. The journal
 * holds no count of moves done: Forward, Back and NewContentComplete work that out from where each
 * name is present, so a run that was interrupted can be repeated with the same journal.
 */
#include "backup/RestoreJournal.h"

#include "storage/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace RestoreJournal {
namespace {

const QString Kind = QStringLiteral("vellox-restore-journal");
constexpr int Version = 1;
// A journal lists top-level names; anything larger is not one of ours.
constexpr qint64 MaxJournalSize = qint64(16) * 1024 * 1024;

// Present as an entry of its folder, a dangling link too.
bool present(const QString& path)
{
    // exists() follows a link and is false when the target is missing, so the link itself is asked
    // for as well.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString at(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

QJsonArray toJson(const QStringList& names)
{
    QJsonArray array;
    for (const QString& name : names)
        array.append(name);
    return array;
}

// Names of one folder level only: anything else would move outside the folders of the journal.
bool fromJson(const QJsonValue& value, QStringList* names)
{
    if (!value.isArray())
        return false;
    for (const QJsonValue item : value.toArray()) {
        const QString name = item.toString();
        // One bad name, such as "a/b", fails the whole list. Names before it are already appended
        // by then, which is why Read fills a journal of its own first.
        if (!item.isString() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
            || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
            return false;
        names->append(name);
    }
    return true;
}

} // namespace

void Write(const QString& path, const TJournal& journal, const TWriteGuard& guard)
{
    QJsonObject object;
    object.insert(QStringLiteral("kind"), Kind);
    object.insert(QStringLiteral("version"), Version);
    object.insert(QStringLiteral("phase"),
                  journal.Phase == TPhase::phReplace ? QStringLiteral("replace") : QStringLiteral("rollback"));
    object.insert(QStringLiteral("archive"), journal.Archive);
    object.insert(QStringLiteral("out"), toJson(journal.Out));
    object.insert(QStringLiteral("in"), toJson(journal.In));
    AtomicFile::Write(path, QJsonDocument(object).toJson(), guard);
}

// The caller's journal is assigned only after the last check, so it is unchanged when this returns
// false.
bool Read(const QString& path, TJournal* journal)
{
    QFile file(path);
    if (QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly) || file.size() > MaxJournalSize)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject object = document.object();
    // Broken JSON ends here too: it gives an empty object, whose version reads as 0 instead of 1.
    if (object.value(QStringLiteral("kind")).toString() != Kind
        || object.value(QStringLiteral("version")).toInt() != Version)
        return false;
    TJournal read;
    const QString phase = object.value(QStringLiteral("phase")).toString();
    if (phase == QLatin1String("replace"))
        read.Phase = TPhase::phReplace;
    else if (phase == QLatin1String("rollback"))
        read.Phase = TPhase::phRollBack;
    else
        return false;
    read.Archive = object.value(QStringLiteral("archive")).toString();
    if (!fromJson(object.value(QStringLiteral("out")), &read.Out)
        || !fromJson(object.value(QStringLiteral("in")), &read.In))
        return false;
    *journal = read;
    return true;
}

bool Forward(const TJournal& journal, const TPlaces& places, const TMove& move)
{
    // Out goes first because a name can be in both lists: the old "a" has to leave the data folder
    // before the new "a" takes its place. On a repeated run "a" is found in the old folder and
    // skipped, so the new one is not moved out by mistake.
    for (const QString& name : journal.Out) {
        // Gone to "old" already, or gone (nothing to keep).
        if (present(at(places.Old, name)) || !present(at(places.Data, name)))
            continue;
        if (!move(at(places.Data, name), at(places.Old, name)))
            return false;
    }
    for (const QString& name : journal.In) {
        if (!present(at(places.New, name)))
            continue;
        if (!move(at(places.New, name), at(places.Data, name)))
            return false;
    }
    return true;
}

// Undoes Forward in reverse: new entries leave the data folder first, which frees their names for
// the old ones. A failed move does not stop the rest; it only makes the result false.
bool Back(const TJournal& journal, const TPlaces& places, const TMove& move)
{
    bool whole = true;
    for (auto it = journal.In.crbegin(); it != journal.In.crend(); ++it) {
        const QString& name = *it;
        // A name still in the new folder was not moved in, so what the data folder has under it is
        // left alone.
        if (present(at(places.New, name)) || !present(at(places.Data, name)))
            continue;
        // Still the old entry of that name: it never left.
        if (journal.Out.contains(name) && !present(at(places.Old, name)))
            continue;
        if (!move(at(places.Data, name), at(places.New, name)))
            whole = false;
    }
    for (auto it = journal.Out.crbegin(); it != journal.Out.crend(); ++it) {
        const QString& name = *it;
        if (!present(at(places.Old, name)))
            continue;
        // The name is still taken when its new entry could not be moved back; the old entry then
        // stays where it is, and a later run can try again.
        if (present(at(places.Data, name)) || !move(at(places.Old, name), at(places.Data, name)))
            whole = false;
    }
    return whole;
}

bool NewContentComplete(const TJournal& journal, const TPlaces& places)
{
    for (const QString& name : journal.In) {
        if (present(at(places.New, name)))
            continue;
        // With "a" in both lists and missing from the new folder, an "a" in the data folder counts
        // as the new one only if the old one lies in the old folder.
        const bool movedIn = present(at(places.Data, name))
                             && (!journal.Out.contains(name) || present(at(places.Old, name)));
        if (!movedIn)
            return false;
    }
    return true;
}

} // namespace RestoreJournal
