#pragma once

#include "storage/StoreContext.h"
#include "storage/ZelClasses.h"

#include <QString>

// The user accounts of "system_0x01.ini" (always scrambled): one section per user, named as
// entered, with the key "pwd": empty while the user has no password yet, else an Argon2id hash
// ("$argon2id$...", salt and parameters inside). Any other non-empty value is a password kept in
// clear by an earlier version; it is compared as it stands and replaced by its hash at the next
// successful login.

// What the login knows about the name typed.
struct TUser {
    QString UserName; // the trimmed text of the user field
    bool UserExists = false;
    QString Pwd;     // the stored value
    QString Section; // the account's section as stored (letter case may differ)
};

namespace Accounts {

inline constexpr int MaxLength = 50;
inline constexpr int MinPasswordLength = 8;

QString GetUserConfigFile(const QString& dataFolder);
QString GetUserConfigBackupFile(const QString& dataFolder);

// True when the accounts file exists and holds at least one section; false when it is missing or
// holds the marker line alone (what deleting the last user leaves). Throws EFileError when it
// exists but cannot be read or is no whole store of the program (see Open): the caller must not
// open unguarded.
bool HasAccounts(const QString& usersFile, const TStoreContext& store);

// Throws EFileError naming the file unless `file`, the accounts file as read, is a whole store of
// the program: the marker line first (after unscrambling), only characters the program writes,
// every line a header, a key line or empty, and the last one ended by a line break. A damaged
// file (empty, cut short, overwritten, scrambled with another key) must never read as "no
// accounts", which would open the program without a login. A missing file passes.
void RequireWholeStore(const TConfigFile& file);

// Looks the trimmed name up, ignoring A-Z case. Throws EFileError when the file is unreadable.
TUser LookUp(const QString& usersFile, const QString& typedName, const TStoreContext& store);

// The checks of "Anmelden", in their order; Number 0 when the login may go on.
struct TLoginCheck {
    enum class TFocus { None, User, Password };
    int Number = 0;
    QString Message;
    TFocus Focus = TFocus::None;
    bool Failed() const { return Number != 0; }
};
// `password` and `confirmation` are taken as they stand (the dialog trims them).
TLoginCheck CheckLogin(const TUser& user, const QString& password, const QString& confirmation);

// Check 7: a character with a code in 33-64, 91-96, 123-126 or 128-255.
bool HasSpecialCharacter(const QString& password);

bool IsHashed(const QString& stored);
// A new Argon2id hash with its own salt. Throws EVelloxError when hashing fails (out of memory).
QString HashPassword(const QString& password);
// True when `password` is the one stored: hash check for hashes, exact comparison otherwise.
bool VerifyPassword(const QString& stored, const QString& password);

// After the checks passed: a first password or a password still kept in clear is stored as its
// hash. Returns true when the file was changed. Throws EFileError when it cannot be written.
bool CompleteLogin(const QString& usersFile, const TUser& user, const QString& password, const TStoreContext& store);

} // namespace Accounts
