#pragma once

#include "cli/CheckFindings.h"
#include "storage/StoreContext.h"

#include <QString>
#include <QStringList>

// The check of a whole data folder that "vellox-cli pruefen" runs. It reads and never writes:
// no file is opened for writing, no leftover removed, no interrupted restore finished. It follows
// no link and opens nothing but regular files of a sane size, so that a hostile folder (links,
// pipes, huge or binary files, odd names) gives findings, not a hang.
namespace FolderCheck {

struct TResult {
    TFindings Findings;
    // The client folders checked, in name order.
    QStringList Clients;
    // Those among them whose files could not all be read; their records are not read further.
    QStringList UnreadClients;
};

TResult Run(const QString& dataFolder, const TStoreContext& store);

// ---- the parts (ClientCheck.cpp) ----

// Checks the client folder `name` of `dataFolder`; false when some of its files could not be read.
bool CheckClient(const QString& dataFolder, const QString& name, const TStoreContext& store, TFindings& findings);

// The leftover a file name stands for, or empty: a temporary file of the checked writer (and the
// file it was to replace).
QString LeftoverText(const QString& fileName);
// What a client's lock file stands for when its holder is gone (no heartbeat for longer than
// the stale time, or its process ended on this machine), or empty while it is held.
QString StaleLockText(const QString& lockFile);

} // namespace FolderCheck
