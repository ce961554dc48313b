#pragma once

#include "storage/AtomicFile.h"

#include <QString>
#include <QStringList>

#include <functional>

// The journal of a restore's replace phase: which top-level entries leave the data folder for
// the working folder's "old", which come in from its "new", and whether the replace goes forward
// or back. It is written before the first move, so that a restore killed half-way can be
// finished or undone at the next start; every step below may be run again from wherever an
// earlier run stopped.
namespace RestoreJournal {

enum class TPhase {
    phReplace,  // the new content is extracted whole: forward
    phRollBack, // the replace failed and is being undone: back
};

struct TJournal {
    TPhase Phase = TPhase::phReplace;
    QString Archive; // the backup being restored, for the message at the next start
    QStringList Out; // leave the data folder, in this order
    QStringList In;  // come in, in this order, after every Out
};

// Written with the checked atomic writer under the data folder's guard; throws EWriteError.
void Write(const QString& path, const TJournal& journal, const TWriteGuard& guard);
// False when the file is missing or not a journal of ours.
bool Read(const QString& path, TJournal* journal);

// Moves `from` to `to` without copying; false when it did not.
using TMove = std::function<bool(const QString& from, const QString& to)>;

// The folders a journal works on.
struct TPlaces {
    QString Data;
    QString New;
    QString Old;
};

// Every Out that is still in the data folder to "old", then every In that is still in "new" to
// the data folder. Stops at the first move that fails and returns false.
bool Forward(const TJournal& journal, const TPlaces& places, const TMove& move);
// The reverse, in reverse order: what came in goes back to "new", what went out comes back.
// Goes on past a failed move; false when anything stayed where it should not be.
bool Back(const TJournal& journal, const TPlaces& places, const TMove& move);
// True when every In is still in "new" or already in the data folder: going forward then gives
// the archive's whole content.
bool NewContentComplete(const TJournal& journal, const TPlaces& places);

} // namespace RestoreJournal
