#pragma once

#include "cli/Cli.h"
#include "cli/CliArguments.h"
#include "session/CommonSettings.h"
#include "storage/ClientFolder.h"
#include "storage/StoreContext.h"

#include <QString>

// The data folder a command works on, as Vellox opens it at its start: where it is, how its
// files are read and written, the settings, and the user, who logs in when accounts exist.
namespace Cli {

struct TSession {
    QString DataFolder;
    TStoreContext Store;
    TCommonSettings Settings;

    // A client of the data folder by its name as listed by "mandanten"; throws EExit for one
    // that is not there.
    TClientFolder Client(const QString& name) const;
};

// Finds the data folder, reads the scramble key and the settings, and logs the user in when the
// data folder has accounts (the password from --password-file or the standard input). Notes go
// to the error output. Throws EExit: exError for a missing data folder, an unreadable or damaged
// accounts file, a missing --user; exRefused for a login that fails. Settings that cannot be read
// give way to the defaults, with a note.
TSession OpenSession(const TArguments& arguments, const TConsole& console);

} // namespace Cli
