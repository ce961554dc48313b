/*
 * Reads and changes the accounts file, in which each user is a section named after him with a
 * password key. The four commands differ only in a small edit that they pass to change(), which
 * wraps it in the same steps: check the file, copy it to the backup, edit, save, set read-only.
 * List, SortedPosition, CleanName and CheckName serve the dialog before a command runs, DoneText
 * and FailureText afterwards. The commands do not check names themselves, so a caller has to send
 * a name through CleanName and CheckName first.
 */
#include "shell/UserAccounts.h"

#include "shell/Accounts.h"
#include "storage/Common.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "storage/ZelClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <functional>

namespace UserAccounts {
namespace {

const QString PwdKey = QStringLiteral("pwd");

// Names that compare as equal are put in order by their code units, so two different names never
// count as equivalent. If "Anna" and "anna" compare as 0, "Anna" comes first because "A" is below
// "a". List and SortedPosition must both use this order, or the binary search would give wrong
// positions.
bool lessByName(const QString& a, const QString& b)
{
    const int folded = CompareTextLocale(a, b);
    return folded != 0 ? folded < 0 : a < b;
}

// Equality for finding duplicates, which is not the order used for sorting: just A-Z is folded, so
// "ANNA" equals "anna", while "Änne" and "änne" stay two names.
bool sameName(const QString& a, const QString& b)
{
    return LowerAZ(a) == LowerAZ(b);
}

// After every change the file is read-only; the config file store makes it writable again before
// its next save.
void makeReadOnly(const QString& fileName)
{
    // All four write flags are cleared and the other permissions kept, so a file with mode 0644
    // ends up as 0444.
    const QFile::Permissions writable = QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                                        | QFileDevice::WriteOther;
    QFile::setPermissions(fileName, QFile::permissions(fileName) & ~writable);
}

// Backup copy, the change, the save, the read-only attribute. An error on the way leaves the
// accounts file as it was.
void change(const QString& dataFolder, const TStoreContext& store, const std::function<void(TConfigFile&)>& edit)
{
    const QString fileName = Accounts::GetUserConfigFile(dataFolder);
    TConfigFile file(fileName, store.Mode(true));
    // An edit may take several steps, as a rename does; they are to reach the disk together
    // through the one Save() below.
    file.SetAutoSave(false);
    // A damaged file is not written over: its accounts might still be recovered by hand.
    Accounts::RequireWholeStore(file);
    // Before the first user is added there may be no file yet, and then there is nothing to back
    // up. The check above comes before this copy, so a damaged file does not replace the last
    // backup either.
    if (QFileInfo(fileName).isFile()) {
        const QString backup = Accounts::GetUserConfigBackupFile(dataFolder);
        QString reason;
        // A failed copy ends the command before the edit, so no change is saved without a backup
        // of the state before it.
        if (!DataFolder::CopyFileOver(fileName, backup, store.Guard, &reason))
            throw EFileError(DataFolder::CopyFailedMessage(fileName, backup, reason), backup);
    }
    edit(file);
    file.Save();
    makeReadOnly(fileName);
}

QString driveOf(const QString& folder)
{
    // The nearest folder that exists tells the file system the file lies on.
    QDir dir(folder);
    while (!dir.exists() && !dir.isRoot() && dir.cdUp()) {
    }
    const QStorageInfo storage(dir.absolutePath());
    // If no valid volume is found, the message still names a drive, the root "/".
    return storage.isValid() ? storage.rootPath() : QStringLiteral("/");
}

} // namespace

QStringList List(const QString& usersFile, const TStoreContext& store)
{
    QStringList users;
    // A missing file means that there are no users yet and is no error; a file that exists but is
    // damaged is refused by the check below.
    if (!QFileInfo::exists(usersFile))
        return users;
    const TConfigFile file = TConfigFile::ForReading(usersFile, store.Mode(true));
    Accounts::RequireWholeStore(file);
    QStringList sections;
    file.GetSections(&sections);
    for (const QString& section : qAsConst(sections)) {
        if (!section.isEmpty())
            users << section;
    }
    std::sort(users.begin(), users.end(), lessByName);
    return users;
}

int SortedPosition(const QStringList& sorted, const QString& name)
{
    // Gives the first position whose entry does not sort before the name. With "Anna" and "Carl"
    // in the list, "Bert" gets 1 and "Dora" gets 2, which is the end of the list; a name already
    // in it gets its own position.
    return int(std::lower_bound(sorted.begin(), sorted.end(), name, lessByName) - sorted.begin());
}

QString CleanName(const QString& typed)
{
    // The second trim is needed because removing "%" can lay blanks bare: "% Anna %" becomes "
    // Anna " and then "Anna". Input of nothing but blanks and "%" ends up empty, which CheckName
    // refuses.
    return typed.trimmed().remove(QLatin1Char('%')).trimmed();
}

// The tests run from the simplest to the list of users, and the first that fails gives the text.
// The name must already be cleaned, since blanks at its ends would make it differ from an existing
// entry.
QString CheckName(TCommand command, const QString& name, const QStringList& users, const QString& editedUser)
{
    if (name.isEmpty())
        return QStringLiteral("Geben Sie einen Benutzernamen ein!");
    if (name.size() > Accounts::MaxLength)
        return QStringLiteral("Der Benutzername ist zu lang! Es sind maximal ") + QString::number(Accounts::MaxLength)
               + QStringLiteral(" Zeichen möglich!");
    // The name is written into every stamp; there it must not read back as a line break.
    if (!TConfigFile::IsStorable(name))
        return QStringLiteral("Der Benutzername \"") + name
               + QStringLiteral(
                   "\" ist nicht zulässig! Die Zeichenfolgen \"|chr:#13|\" und \"|chr:#10|\" stehen in den "
                   "Dateien des Programms für einen Zeilenumbruch.");
    for (const QString& user : users) {
        if (!sameName(user, name))
            continue;
        if (command != TCommand::Edit)
            return QStringLiteral("Der Benutzer \"") + name + QStringLiteral("\" ist bereits vorhanden!");
        // This comparison is exact, so editedUser must be spelled as in the list. Renaming "anna"
        // to "Anna" meets its own entry and passes; renaming "Bert" to "Anna" meets the entry of
        // another user and is refused.
        if (user != editedUser)
            return QStringLiteral("Ein anderer Benutzer mit dem Namen \"") + name
                   + QStringLiteral("\" ist bereits vorhanden!");
    }
    return QString();
}

void AddUser(const QString& dataFolder, const QString& name, const TStoreContext& store)
{
    change(dataFolder, store, [&name](TConfigFile& file) { file.WriteString(name, PwdKey, QString()); });
}

void RenameUser(const QString& dataFolder, const QString& oldName, const QString& newName, const TStoreContext& store)
{
    change(dataFolder, store, [&](TConfigFile& file) {
        if (sameName(oldName, newName)) {
            // The same section: written anew under the name as now typed.
            file.DeleteSection(oldName);
            file.WriteString(newName, PwdKey, QString());
            return;
        }
        file.WriteString(newName, PwdKey, QString());
        file.DeleteSection(oldName);
    });
}

void DeleteUser(const QString& dataFolder, const QString& name, const TStoreContext& store)
{
    change(dataFolder, store, [&name](TConfigFile& file) { file.DeleteSection(name); });
}

void ResetPassword(const QString& dataFolder, const QString& name, const TStoreContext& store)
{
    change(dataFolder, store, [&name](TConfigFile& file) { file.WriteString(name, PwdKey, QString()); });
}

QString DoneText(TCommand command, const QString& name)
{
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    switch (command) {
    case TCommand::New:
        return QStringLiteral("Benutzer ") + quoted
               + QStringLiteral(
                   " wurde angelegt!\rDer Nutzer wird beim nächsten Programmstart aufgefordert ein Kennwort einzugeben.");
    case TCommand::Edit:
        return QStringLiteral("Benutzer ") + quoted + QStringLiteral(" wurde bearbeitet!");
    case TCommand::Delete:
        return QStringLiteral("Benutzer ") + quoted + QStringLiteral(" wurde gelöscht!");
    case TCommand::ResetPassword:
        // Leaves the switch for the return at the end, so the function also has a result after the
        // last case.
        break;
    }
    return QStringLiteral("Kennwort von Benutzer ") + quoted
           + QStringLiteral(
               " wurde gelöscht!\rDer Nutzer wird beim nächsten Programmstart aufgefordert ein neues Kennwort einzugeben.");
}

QString FailureText(TCommand command, const QString& name, const QString& usersFile, const QString& systemMessage)
{
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    QString what;
    switch (command) {
    case TCommand::New:
        what = QStringLiteral("Benutzer ") + quoted + QStringLiteral(" kann nicht angelegt werden!");
        break;
    case TCommand::Edit:
        what = QStringLiteral("Benutzer ") + quoted + QStringLiteral(" kann nicht bearbeitet werden!");
        break;
    case TCommand::Delete:
        what = QStringLiteral("Benutzer ") + quoted + QStringLiteral(" kann nicht gelöscht werden!");
        break;
    case TCommand::ResetPassword:
        what = QStringLiteral("Kennwort von Benutzer ") + quoted + QStringLiteral(" kann nicht gelöscht werden!");
        break;
    }
    // The file itself is not opened here; its path just supplies the folder and the drive named in
    // the text.
    const QString folder = QDir::toNativeSeparators(QFileInfo(usersFile).absolutePath());
    return what + QStringLiteral("\r\r")
           + QStringLiteral(
               "Einige Systemdateien können nicht gelesen und nicht geschrieben werden. Stellen Sie sicher, "
               "dass Sie die erforderlichen Rechte haben. Starten Sie dazu")
           + QStringLiteral(
               " dieses Programm als Administrator neu. Sollte das Problem weiterhin bestehen, stellen Sie "
               "sicher, dass Laufwerk \"")
           + driveOf(folder)
           + QStringLiteral(
               "\" verfügbar und mindestens 1 MB Speicher frei ist, Sie die erforderlichen Rechte haben den "
               "Ordner \"")
           + folder
           + QStringLiteral("\" zu lesen und in diesen zu schreiben und der Ordner nicht von einem anderen Programm "
                            "verwendet wird. Dieses Problem kann auch bei bestimmten Antivirenprogrammen auftreten. "
                            "Deaktivieren Sie Ihr Antivirenprogramm")
           + QStringLiteral(" vorläufig, wenn das Problem weiterhin besteht und versuchen Sie es dann erneut.")
           + QStringLiteral("\r\r") + QStringLiteral("Fehler: ") + systemMessage;
}

} // namespace UserAccounts
