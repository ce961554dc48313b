#pragma once

#include "storage/AtomicFile.h"
#include "storage/FileStamp.h"

#include <QString>

#include <optional>

// The key of scrambled files: the one configured in the settings store ("ScrambleKey"), or the
// default. A configured key that would break characters gives way to the default; files
// scrambled with it are still read.
struct TScrambleKey {
    static constexpr quint16 Default = 0x0080;

    quint16 Key = Default;
    std::optional<quint16> Refused;
    // The message for a refused setting; empty when the setting is fine.
    QString Problem;

    // Reads "ScrambleKey" of the settings store.
    static TScrambleKey FromSettings();
};

struct TFileMode;

// How this run reads and writes the files of one data folder: the guard of its writes, the
// scrambling key, the user named in the stamps, and the pauses before replacing a file. The
// session holds one for its data folder and hands it on with the paths (TClientFolder, TFileMode);
// nothing of it is kept anywhere else. A default one guards nothing, uses the default key and
// the system account, and does not pause.
struct TStoreContext {
    // The pauses of the program (TSession): a viewer of the old file gets the chance to let go.
    // They belong to the Windows step of resetting a file's attributes before it is replaced;
    // elsewhere that step is a change of its mode, which takes effect at once.
#ifdef Q_OS_WIN
    static constexpr int ProgramOverwritePauseMs = 250;
    static constexpr int ProgramPictureReplacePauseMs = 250;
#else
    static constexpr int ProgramOverwritePauseMs = 0;
    static constexpr int ProgramPictureReplacePauseMs = 0;
#endif

    TWriteGuard Guard;
    TScrambleKey Key;
    // The logged-in user; empty without accounts.
    QString LoginName;
    // Before an existing config file is replaced, and after an old risk picture was removed.
    int OverwritePauseMs = 0;
    int PictureReplacePauseMs = 0;
    // What the session read of the files: a writer of a config file replaces nothing that changed
    // since (team/FileChecks). None: no checks.
    std::shared_ptr<IFileChecks> Checks;

    // The name written into every stamp: the login name, else the operating-system account.
    QString Author() const;
    TFileMode Mode(bool encrypted) const;
};

// How one config file is read and written: scrambled or not, in a store.
struct TFileMode {
    TStoreContext Store;
    bool Encrypted = false;
};

inline TFileMode TStoreContext::Mode(bool encrypted) const
{
    return TFileMode{*this, encrypted};
}
