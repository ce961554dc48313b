#include "cli/Commands.h"

#include "backup/BackupFiles.h"
#include "backup/RestoreRun.h"
#include "backup/SafeRestore.h"
#include "cli/CliSession.h"
#include "cli/Secret.h"
#include "platform/Clock.h"
#include "team/ClientLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace Cli {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// As Vellox does at its start, before anything reads the data folder: a restore that an earlier
// run did not end is finished or undone.
void recoverInterruptedRestore(const TSession& session, const TConsole& console)
{
    const SafeRestore::TRecovery recovery = SafeRestore::RecoverInterrupted(session.DataFolder);
    if (recovery.Outcome == SafeRestore::TRecovery::roNothing)
        return;
    console.Err(SafeRestore::RecoveryMessage(recovery, session.DataFolder));
    if (recovery.Outcome == SafeRestore::TRecovery::roFailed)
        Fail(QStringLiteral("Der Datenordner ist nicht in Ordnung; es wird nichts gesichert oder wiederhergestellt."));
}

QString archivePassword(const TArguments& arguments)
{
    if (arguments.ArchivePasswordFile.isEmpty())
        return QString();
    QString password = Secret::ReadLine(arguments.ArchivePasswordFile,
                                        QStringLiteral("Kennwort der Sicherungsdatei: "));
    if (password.isEmpty())
        Refuse(QStringLiteral("Die erste Zeile der Kennwortdatei \"%1\" ist leer.")
                   .arg(native(arguments.ArchivePasswordFile)));
    return password;
}

// Every client's lock, as Vellox takes them for its backup and restore: nobody starts working
// in a client while its files are saved or replaced.
std::unique_ptr<Team::TFolderLocks> lockClients(const TSession& session)
{
    return std::make_unique<Team::TFolderLocks>(session.DataFolder, session.Store.Author(), Team::TTeamSettings(),
                                                session.Store.Guard, QString());
}

} // namespace

int RunBackup(const TArguments& arguments, const TContext&, const TConsole& console)
{
    const TSession session = OpenSession(arguments, console);
    recoverInterruptedRestore(session, console);
    QString path;
    if (arguments.Output.isEmpty()) {
        QDir().mkpath(BackupFiles::DefaultFolder(session.DataFolder));
        path = BackupFiles::UnusedDefaultPath(session.DataFolder, Clock::Now());
    } else {
        path = QFileInfo(arguments.Output).absoluteFilePath();
        // The save dialog of Vellox adds the extension the same way.
        if (!path.endsWith(BackupFiles::Extension, Qt::CaseInsensitive))
            path += BackupFiles::Extension;
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            Refuse(BackupFiles::ExistsMessage(path));
        if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
            Fail(QStringLiteral("Der Ordner \"%1\" existiert nicht!").arg(native(QFileInfo(path).absolutePath())));
    }
    const QString password = archivePassword(arguments);
    if (!password.isEmpty()) {
        if (password.size() < BackupFiles::MinPasswordLength)
            Refuse(BackupFiles::PasswordTooShortMessage);
        if (password.size() > BackupFiles::MaxPasswordLength)
            Refuse(QStringLiteral("Das Kennwort ist zu lang! Kennwörter können höchstens %1 Zeichen lang sein!")
                       .arg(BackupFiles::MaxPasswordLength));
        if (!TEncryptedZipFile::PasswordFitsCodePage(password))
            Refuse(BackupFiles::PasswordCharactersMessage);
    }
    const std::unique_ptr<Team::TFolderLocks> locks = lockClients(session);
    QStringList leftOut;
    try {
        leftOut = BackupFiles::WriteBackup(session.DataFolder, path, password);
    } catch (const EVelloxError& e) {
        Fail(BackupFiles::CreateFailedMessage(e.Message()));
    }
    console.Out(BackupFiles::CreatedMessage + QStringLiteral("\rSicherungsdatei: ") + native(path)
                + BackupFiles::LeftOutNote(leftOut) + Team::BackupNote(locks->HeldByOthers()));
    return exOk;
}

int RunRestore(const TArguments& arguments, const TContext&, const TConsole& console)
{
    const TSession session = OpenSession(arguments, console);
    const QString archive = QFileInfo(arguments.Positional.first()).absoluteFilePath();
    if (!QFileInfo(archive).isFile())
        Fail(QStringLiteral("Die Sicherungsdatei \"%1\" existiert nicht!").arg(native(archive)));
    const QString password = archivePassword(arguments);
    recoverInterruptedRestore(session, console);
    // The clients' files are replaced: nobody may be working in one.
    const std::unique_ptr<Team::TFolderLocks> locks = lockClients(session);
    if (!locks->HeldByOthers().isEmpty())
        Refuse(Team::RestoreRefusedMessage(locks->HeldByOthers()));

    // The safety backup, as the dialog takes it by default: a new file in "Backup", no password.
    const QString backupFolder = BackupFiles::DefaultFolder(session.DataFolder);
    const bool backupFolderMade = !QFileInfo::exists(backupFolder) && QDir().mkpath(backupFolder);
    const RestoreRun::TSafetyBackup safety{BackupFiles::UnusedDefaultPath(session.DataFolder, Clock::Now()), QString()};
    try {
        BackupFiles::WriteBackup(session.DataFolder, safety.Path, safety.Password);
    } catch (const EVelloxError& e) {
        // Without it a failed restore could lose the data: the dialog's question, answered No.
        Refuse(QStringLiteral("Die Datensicherung vor der Wiederherstellung ist gescheitert!\rFehler: ") + e.Message()
               + QStringLiteral(
                   "\r\rDie Sicherungsdatei wurde nicht wiederhergestellt; der Datenordner ist unverändert."));
    }
    const RestoreRun::TOutcome outcome = RestoreRun::Restore(session.DataFolder, archive, password, safety);
    if (outcome.Success()) {
        console.Out(BackupFiles::RestoredMessage + QStringLiteral("\rDie Daten vor der Wiederherstellung sind in \"")
                    + native(safety.Path) + QStringLiteral("\" gesichert."));
        return exOk;
    }
    for (const QString& message : RestoreRun::FailureMessages(outcome, archive, session.DataFolder))
        console.Err(message);
    if (!outcome.Restore.Changed) {
        // The data folder is as it was, and so is what the safety backup holds: a refused attempt
        // leaves nothing behind.
        QFile::remove(safety.Path);
        if (backupFolderMade)
            QDir().rmdir(backupFolder);
        console.Err(QStringLiteral("Der Datenordner ist unverändert."));
        return exRefused;
    }
    console.Err(QStringLiteral("Die Daten vor der Wiederherstellung sind in \"") + native(safety.Path)
                + QStringLiteral("\" gesichert."));
    return outcome.DataFolderChanged() ? exError : exRefused;
}

} // namespace Cli
