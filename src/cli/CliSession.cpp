/*
 * Opens the data folder for a command: finds it, prepares the store's key and write guard, checks
 * the login and loads the settings. The order matters, because the login reads the accounts
 * through the store, and the settings are loaded only after it succeeded. A missing folder or a
 * failed login ends the command, while trouble with the key or the settings only gives a note. The
 * finished session then hands out client folders by name.
 */
#include "cli/CliSession.h"

#include "backup/BackupFiles.h"
#include "backup/RestoreStaging.h"
#include "cli/Secret.h"
#include "exchange/ExchangeStaging.h"
#include "shell/Accounts.h"
#include "storage/DataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace Cli {

namespace {

QString dataFolderOf(const TArguments& arguments)
{
    const QString folder = arguments.Data.isEmpty() ? DataFolder::Location() : arguments.Data;
    const QFileInfo info(folder);
    if (!info.isDir())
        Fail(QStringLiteral("Der Datenordner \"%1\" existiert nicht!").arg(QDir::toNativeSeparators(folder)));
    // The path is made absolute and clean once, so everything built on the session's folder starts
    // from the same form.
    return QDir::cleanPath(info.absoluteFilePath());
}

// Returns the name of the user logged in, or an empty text when the folder has no accounts. Every
// other outcome leaves by an exception.
QString login(const TArguments& arguments, const QString& dataFolder, const TStoreContext& store,
              const TConsole& console)
{
    const QString usersFile = Accounts::GetUserConfigFile(dataFolder);
    bool accounts = false;
    try {
        accounts = Accounts::HasAccounts(usersFile, store);
    } catch (const EVelloxError& e) {
        // A damaged accounts file never opens the data folder without a login.
        Fail(e.Message());
    }
    if (!accounts) {
        if (!arguments.User.isEmpty())
            console.Err(
                QStringLiteral("Hinweis: Für diesen Datenordner sind keine Benutzerkonten angelegt; --user wird "
                               "nicht gebraucht."));
        return QString();
    }
    // A name of blanks only counts as none. This is a wrong call, so it ends with exError, unlike
    // a refused login.
    if (arguments.User.trimmed().isEmpty())
        Usage(QStringLiteral("Für diesen Datenordner sind Benutzerkonten angelegt: melden Sie sich mit --user NAME an "
                             "(das Kennwort aus --password-file oder von der Standardeingabe)."));
    TUser user;
    try {
        user = Accounts::LookUp(usersFile, arguments.User, store);
    } catch (const EVelloxError& e) {
        Fail(e.Message());
    }
    // Comes before the password is read, so nobody is asked for one that cannot match.
    if (user.UserExists && user.Pwd.isEmpty())
        Refuse(
            QStringLiteral("Der Benutzer \"%1\" hat noch kein Kennwort. Melden Sie sich zuerst in Vellox an und legen "
                           "Sie dort sein Kennwort fest.")
                .arg(user.UserName));
    QString password;
    // For an unknown name no password is read; CheckLogin() then gets the user as not existing,
    // with an empty password.
    if (user.UserExists)
        password = Secret::ReadLine(arguments.PasswordFile, QStringLiteral("Kennwort für %1: ").arg(user.UserName));
    // The checks of the login dialog; the confirmation only counts at a first login, which the
    // command line does not make.
    const Accounts::TLoginCheck check = Accounts::CheckLogin(user, password.trimmed(), password.trimmed());
    password.fill(QLatin1Char(' '));
    if (check.Failed())
        Refuse(check.Message);
    return user.UserName;
}

} // namespace

TClientFolder TSession::Client(const QString& name) const
{
    // As "mandanten" lists them: folders, no links, no backup folder, no working folders.
    const QFileInfo folder(::DataFolder::Join(DataFolder, name));
    // Within the session DataFolder is the member holding the path, so the namespace of that name
    // needs the leading colons.
    const bool listed = ::DataFolder::IsSafeName(name) && folder.isDir() && !folder.isSymLink()
                        && !BackupFiles::IsBackupFolderName(name) && !ExchangeStaging::IsStagingName(name)
                        && !RestoreStaging::IsWorkingFolderName(name);
    if (!listed)
        Fail(QStringLiteral("Den Mandanten \"%1\" gibt es im Datenordner \"%2\" nicht. \"vellox-cli mandanten\" "
                            "zeigt alle.")
                 .arg(name, QDir::toNativeSeparators(DataFolder)));
    return TClientFolder(Store, DataFolder, name, Settings.EncryptFiles);
}

TSession OpenSession(const TArguments& arguments, const TConsole& console)
{
    TSession session;
    // The guard and the accounts file both depend on this folder, so it is settled first.
    session.DataFolder = dataFolderOf(arguments);
    session.Store.Key = TScrambleKey::FromSettings();
    if (!session.Store.Key.Problem.isEmpty())
        console.Err(QStringLiteral("Hinweis: ") + session.Store.Key.Problem);
    session.Store.Guard = TWriteGuard::Inside(session.DataFolder);
    session.Store.LoginName = login(arguments, session.DataFolder, session.Store, console);
    try {
        session.Settings = CommonSettings::Load(session.DataFolder, session.Store, [&console] {
            try {
                // Rethrows the error being handled when the loader calls back, to get at its
                // message. It works only from inside a catch block; without a current exception
                // the program would terminate.
                throw;
            } catch (const EVelloxError& e) {
                console.Err(QStringLiteral("Hinweis: Ein Wert der Einstellungen ist keine Zahl und gilt nicht: ")
                            + e.Message());
            }
        });
    } catch (const EVelloxError& e) {
        // The settings guard nothing: the commands go on with the defaults ("pruefen" names the file).
        console.Err(QStringLiteral("Hinweis: Die Einstellungen können nicht gelesen werden; es gelten die Vorgaben. ")
                    + e.Message());
        // Drops whatever the failed load may have left. The flag is then worked out again, because
        // it depends on the program's path in the defaults and on this machine.
        session.Settings = TCommonSettings();
        session.Settings.FixItHtmlpressExists = CommonSettings::FixItHtmlpressIsInstalled(
            session.Settings.FixItHtmlpressPath);
    }
    // Set last, since both ways above replace the settings as a whole and would overwrite the
    // name.
    session.Settings.UserName = session.Store.LoginName;
    return session;
}

} // namespace Cli
