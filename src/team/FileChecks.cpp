/*
 * Keeps a stamp for each path noted as read and compares it when a writer reports what it loaded,
 * so that another program's changes are not silently overwritten. NoteRead() and TNotedRead reach
 * the TReadRecord through the store's checks. Loaded() then flags the change or refuses the save,
 * depending on the entry's use, and Replacing() compares with the file on disk once more. A
 * refusal leaves by exception and keeps the path for TakeConflict().
 */
#include "team/FileChecks.h"

#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

#include <QDir>
#include <QFileInfo>

namespace Team {

QString ChangedMessage(const QString& path, const QString& author, const QDateTime& edited)
{
    QString who;
    if (!author.isEmpty()) {
        who = QStringLiteral(" von \"%1\"").arg(author);
        if (edited.isValid())
            who += QStringLiteral(" (am %1)").arg(edited.toString(QStringLiteral("dd.MM.yyyy 'um' hh:mm")));
    }
    // One arg() call fills both places in a single pass, so a path that itself contains "%2" is
    // not mistaken for the second place.
    return QStringLiteral("Die Datei \"%1\" wurde inzwischen%2 geändert, während Sie sie bearbeitet haben. Damit "
                          "diese Änderungen nicht verloren gehen, wurde nichts gespeichert.\r\rIhre Eingaben bleiben "
                          "erhalten. Prüfen Sie den neuen Stand und speichern Sie dann erneut, wenn Ihre Fassung "
                          "gelten soll.")
        .arg(QDir::toNativeSeparators(path), who);
}

TReadRecord::TReadRecord(const TScrambleKey& key)
    : FKey(key)
{
}

QString TReadRecord::keyOf(const QString& path)
{
    // Different spellings share one entry: "data/x/../a.ini" and "data/a.ini" give the same key.
    // Symbolic links are not resolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void TReadRecord::Note(const QString& path, TReadUse use)
{
    TNoted& noted = FNoted[keyOf(path)];
    noted.Stamp = use == TReadUse::Watch ? TFileStamp::OfMetadata(path) : TFileStamp::OfFile(path);
    noted.Use = use;
    noted.ChangedElsewhere = false;
    ++noted.Count;
}

void TReadRecord::Forget(const QString& path)
{
    const auto it = FNoted.find(keyOf(path));
    // With a count of 2 the first call leaves 1 and keeps the entry; the second reaches 0 and
    // erases it. An unknown path is ignored.
    if (it != FNoted.end() && --it->Count <= 0)
        FNoted.erase(it);
}

void TReadRecord::Clear()
{
    FNoted.clear();
    FConflict.clear();
}

bool TReadRecord::IsNoted(const QString& path) const
{
    return FNoted.contains(keyOf(path));
}

bool TReadRecord::TakeWatchedChange(const QString& path)
{
    const auto it = FNoted.find(keyOf(path));
    if (it == FNoted.end() || !it->ChangedElsewhere)
        return false;
    it->ChangedElsewhere = false;
    return true;
}

QString TReadRecord::TakeConflict()
{
    QString conflict;
    conflict.swap(FConflict);
    return conflict;
}

void TReadRecord::refuse(const QString& path)
{
    FConflict = path;
    // Who changed it, as the file's stamp says; a file that cannot be read says nothing.
    QString author;
    QDateTime edited;
    try {
        TStoreContext store;
        store.Key = FKey;
        const TConfigFile file = TConfigFile::ForReading(path, store.Mode(false));
        const QString section = QString::fromLatin1(Stamps::Section);
        author = file.ReadString(section, QStringLiteral("author_edited"), QString());
        const QString date = file.ReadString(section, QStringLiteral("date_edited"), QString());
        if (!date.isEmpty())
            edited = TConfigFile::TextToDate(date);
    } catch (const EVelloxError&) {
    }
    throw EFileChanged(ChangedMessage(path, author, edited), path);
}

void TReadRecord::Loaded(const QString& path, const TFileStamp& loaded)
{
    const auto it = FNoted.find(keyOf(path));
    if (it == FNoted.end())
        return;
    if (it->Use == TReadUse::Watch) {
        if (!it->Stamp.SameMetadata(loaded))
            it->ChangedElsewhere = true;
        // Without the new stamp the same change would be flagged again at the next load, after
        // TakeWatchedChange() had reset the flag.
        it->Stamp = loaded;
        return;
    }
    if (it->Stamp.SameContent(loaded))
        return;
    // Must come before refuse(), which throws and never returns.
    it->Stamp = loaded;
    // Told once: a second "OK" after the message saves over the new state knowingly.
    refuse(path);
}

// Needs no entry in FNoted: it stamps the file's present content and compares that with what the
// writer loaded.
void TReadRecord::Replacing(const QString& path, const TFileStamp& loaded)
{
    if (!TFileStamp::OfFile(path).SameContent(loaded))
        refuse(path);
}

// Moves the stamp on to the session's own write, so that the next Loaded() does not take it for a
// foreign change. A pending ChangedElsewhere stays set.
void TReadRecord::Written(const QString& path, const TFileStamp& written)
{
    const auto it = FNoted.find(keyOf(path));
    if (it != FNoted.end())
        it->Stamp = written;
}

void NoteRead(const TStoreContext& store, const QString& path, TReadUse use)
{
    // The cast gives null when there are no checks or they are of another type; the call then does
    // nothing.
    if (auto* record = dynamic_cast<TReadRecord*>(store.Checks.get()))
        record->Note(path, use);
}

void ForgetRead(const TStoreContext& store, const QString& path)
{
    if (auto* record = dynamic_cast<TReadRecord*>(store.Checks.get()))
        record->Forget(path);
}

TNotedRead::TNotedRead(const TStoreContext& store, const QString& path)
    : FStore(store)
    , FPath(path)
{
    NoteRead(FStore, FPath);
}

TNotedRead::~TNotedRead()
{
    ForgetRead(FStore, FPath);
}

} // namespace Team
