#pragma once

#include "storage/ClientFolder.h"

// The number of a new activity, taken together with its file, so that two saves of new
// activities that run at once (two users of one data folder) never get the same number.
namespace ActivityNumbers {

struct TReservation {
    int Number = 0;
    bool MadeProcsFolder = false; // the folder "PROCS" was made for it
};

// From "ids" + 1 on, the first number whose activity file this call creates, exclusively (of two
// that try at once only one creates a file). The file stays empty until the save writes its first
// version. A file found without index entry that is older than `orphanAfterMs` is what a save
// that never finished left: one with versions gets its index entry from its latest version (so
// that nothing saved is lost and no gap hides the activities after it), an empty one is taken.
// Throws EFileError when no activity file can be made.
TReservation Reserve(const TClientFolder& client, TActivitySide side, int orphanAfterMs);

// Gives a reserved number back when nothing was written into its file yet (a save that failed
// at once); true when it did. A file with a version stays: the next attempt continues it.
bool Release(const TClientFolder& client, TActivitySide side, const TReservation& reservation);

} // namespace ActivityNumbers
