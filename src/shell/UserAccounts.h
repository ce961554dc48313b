#pragma once

#include "storage/StoreContext.h"

#include <QString>
#include <QStringList>

// The user commands of the settings dialog on the accounts file "system_0x01.ini": new user,
// rename, delete, reset password. Each command copies the file over "system_0x02.ini" first,
// changes it, and leaves it read-only; a failing command changes nothing and throws EFileError
// (or EVelloxError), whose text goes into FailureText.
namespace UserAccounts {

enum class TCommand { New, Edit, Delete, ResetPassword };

// The users of the accounts file, sorted by name (letter case ignored); empty when the file is
// missing. Throws EFileError when it exists but cannot be read.
QStringList List(const QString& usersFile, const TStoreContext& store);
// Where `name` goes in a list sorted as List sorts.
int SortedPosition(const QStringList& sorted, const QString& name);

// The name as stored: blanks trimmed at both ends, every "%" removed.
QString CleanName(const QString& typed);

// Why `name` (cleaned) cannot be taken; empty when it can. `users` are the list's entries;
// for Edit, `editedUser` is the entry being renamed and may be given again in another case.
QString CheckName(TCommand command, const QString& name, const QStringList& users,
                  const QString& editedUser = QString());

// The commands; `dataFolder` holds the accounts file.
void AddUser(const QString& dataFolder, const QString& name, const TStoreContext& store);
// The new name's section with an empty password; the old section goes unless it is the same
// (equal ignoring A-Z case), so a renamed user always sets a new password at the next start.
void RenameUser(const QString& dataFolder, const QString& oldName, const QString& newName, const TStoreContext& store);
void DeleteUser(const QString& dataFolder, const QString& name, const TStoreContext& store);
void ResetPassword(const QString& dataFolder, const QString& name, const TStoreContext& store);

// The messages after success.
QString DoneText(TCommand command, const QString& name);
// The message of a failed command: what failed, what to check (with the drive and the folder of
// the accounts file), and the system's message.
QString FailureText(TCommand command, const QString& name, const QString& usersFile, const QString& systemMessage);

} // namespace UserAccounts
