/*
 * Decides names and places of backup files, writes the data folder into an archive and holds the
 * German texts of backup and restore. WriteBackup() refuses an existing target, sets up the
 * archive with the cipher from the settings store, lets it run and returns what was left out. Its
 * own checks throw EVelloxError with a finished text. The text functions show nothing themselves;
 * they return strings whose lines are separated by "\r".
 */
#include "backup/BackupFiles.h"

#include "backup/RestoreStaging.h"
#include "backup/ZelZip.h"
#include "platform/SettingsStore.h"
#include "storage/Common.h"
#include "storage/DataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace BackupFiles {
namespace {

// For texts only; paths for file access keep Qt's forward slashes. On Windows "D:/Daten/Backup" is
// shown with backslashes, elsewhere it stays as it is.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

const QString FailureAdvice = QStringLiteral(
    "Stellen Sie sicher, dass die Backup-Datei verfügbar ist, Sie die erforderlichen Rechte haben die Backup-Datei "
    "zu lesen und die Backup-Datei von keinem anderen Programm verwendet wird! Versuchen Sie es anschließend "
    "erneut!\r\rDieses Problem kann bei bestimmten Antivirenprogrammen auftreten. Deaktivieren Sie vorläufig Ihr "
    "Antiverenprogramm und versuchen Sie es erneut. Bleibt auch das ohne Erfolg, ist die Datei möglicherweise "
    "beschädigt und kann nicht wiederhergestellt werden!");

} // namespace

QString DefaultFolder(const QString& dataFolder)
{
    return DataFolder::Join(dataFolder, DataFolder::BackupFolder);
}

// Hyphens stand in for the colons of the time, which Windows does not allow in file names:
// 09:05:07 becomes 09-05-07. Year first and fixed widths make the names sort by time. Two backups
// within one second get the same name, which UnusedDefaultPath() resolves.
QString DefaultFileName(const QDateTime& moment)
{
    return QStringLiteral("%1.zrk").arg(moment.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
}

QString DefaultPath(const QString& dataFolder, const QDateTime& moment)
{
    return DataFolder::Join(DefaultFolder(dataFolder), DefaultFileName(moment));
}

QString UnusedDefaultPath(const QString& dataFolder, const QDateTime& moment)
{
    const QString path = DefaultPath(dataFolder, moment);
    // Cuts off as many characters as Extension has, so DefaultFileName() must end in exactly that
    // extension. "x.zrk" leaves "x", and the next names are "x_2.zrk" and "x_3.zrk".
    const QString stem = path.chopped(Extension.size());
    QString candidate = path;
    // exists() follows links and is false for one whose target is gone; isSymLink() finds that
    // name taken as well.
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = stem + QStringLiteral("_%1").arg(n) + Extension;
    return candidate;
}

bool IsBackupFolderName(const QString& name)
{
    return LowerAZ(name) == QLatin1String("backup");
}

TZipCipher ConfiguredCipher()
{
    // Blanks around the value and its case do not matter: " PKWARE " selects the traditional
    // cipher. A missing value reads as an empty string and so gives AES-256.
    const QString value = SettingsStore::Read(SettingsStore::Store::Vellox, CipherValue).toString().trimmed();
    return LowerAZ(value) == QLatin1String("pkware") ? TZipCipher::zcPkware : TZipCipher::zcAes256;
}

QString ExistsMessage(const QString& path)
{
    return QStringLiteral("Die Sicherungsdatei \"") + native(path) + QStringLiteral("\" existiert bereits!");
}

QString AlreadyPresentMessage(const QString& path)
{
    return QStringLiteral("Die Sicherungsdatei \"") + native(path)
           + QStringLiteral("\" ist bereits vorhanden!\rWählen Sie einen anderen Dateinamen.");
}

QString NotSavedMessage(const QString& path)
{
    return QStringLiteral("Die Sicherungsdatei \"") + native(path)
           + QStringLiteral("\" konnte nicht gespeichert werden!");
}

// A const at namespace scope is local to its source file unless declared extern before. The header
// does that for these texts; a new one needs the same declaration there.
const QString PasswordMismatchMessage = QStringLiteral(
    "Das bestätigte Kennwort stimmt nicht mit dem Kennwort überein!");
// The 12 is written out in the text and has to follow MinPasswordLength.
const QString PasswordTooShortMessage = QStringLiteral(
    "Das Kennwort ist zu kurz! Kennwörter müssen mindestens 12 Zeichen lang sein!");
const QString PasswordCharactersMessage = QStringLiteral(
    "Das Kennwort enthält Zeichen, die in der Sicherungsdatei nicht verwendet werden können! Verwenden Sie "
    "Buchstaben, Ziffern und gängige Sonderzeichen.");
const QString CreatedMessage = QStringLiteral("Die Datensicherung wurde erfolgreich erstellt!");

QString LeftOutNote(const QStringList& leftOut)
{
    // An empty note lets the caller append the result without asking whether something was left
    // out.
    if (leftOut.isEmpty())
        return QString();
    // With 13 entries the first 10 are listed, followed by "... und 3 weitere"; with exactly 10
    // there is no such line.
    constexpr int Shown = 10;
    QString note = QStringLiteral("\r\rNicht gesichert wurden diese Verknüpfungen (symbolische Links) und "
                                  "Sonderdateien im Datenordner; was sie enthalten oder worauf sie verweisen, ist "
                                  "nicht in der Sicherung:");
    for (int i = 0; i < leftOut.size() && i < Shown; ++i)
        note += QStringLiteral("\r") + native(leftOut.at(i));
    if (leftOut.size() > Shown)
        note += QStringLiteral("\r... und %1 weitere").arg(leftOut.size() - Shown);
    return note;
}

QString CreateFailedMessage(const QString& error)
{
    return QStringLiteral("Die Datensicherung konnte nicht erstellt werden!\rFehler: ") + error;
}

const QString ChooseFileMessage = QStringLiteral("Wählen Sie eine Sicherungsdatei!");

QString SafetyBackupFailedQuestion(const QString& error)
{
    return QStringLiteral("Die Datensicherung vor der Wiederherstellung ist gescheitert!\rFehler: ") + error
           + QStringLiteral("\r\r")
           + QStringLiteral("Möchten Sie die gewählte Sicherungsdatei trotzem wiederherstellen? Die Änderungen können "
                            "nicht rückgängig gemacht werden!");
}

const QString RestoredMessage = QStringLiteral("Die Wiederherstellung war erfolgreich!");

// Joined with + and not with arg(), so a "%1" inside an error text or a path stays as it is.
QString ExtractFailedMessage(const QString& error, const QString& archiveFolder, const QString& dataFolder)
{
    return QStringLiteral("Die Wiederherstellung ist fehlgeschlagen!\rMeldung: ") + error + QStringLiteral("\r\r")
           + QStringLiteral("Sie können eine Sicherung von Hand wiederherstellen, in dem Sie im Sicherungsordner \"")
           + native(archiveFolder)
           + QStringLiteral("\" eine ZRK-Sicherungsdatei in ZIP umbenennen und den Inhalt nach \"") + native(dataFolder)
           + QStringLiteral("\" kopieren.");
}

QString RestoreFailedMessage(bool oldDataBack)
{
    const QString second =
        oldDataBack
            ? QStringLiteral("Der letzte Datenbestand wurde wiederherstellt!")
            : QStringLiteral("Der letzte Datenbestand konnte nicht wiederherstellt werden!\rStellen Sie den letzten "
                             "Datenbestand über den Papierkorb wieder her!");
    return QStringLiteral("Die Wiederherstellung ist fehlgeschlagen!\r") + second + QStringLiteral("\r\r")
           + FailureAdvice;
}

// Copies FailureAdvice during start-up. Constants of one source file are initialised from top to
// bottom, so FailureAdvice must stay above this line.
const QString RestoreFailedUnchangedMessage = QStringLiteral("Die Wiederherstellung ist fehlgeschlagen!\r\r")
                                              + FailureAdvice;

QStringList WriteBackup(const QString& dataFolder, const QString& archivePath, const QString& password,
                        const TProgress& progress)
{
    // Checked before the archive object gets the path, so that an earlier backup is not
    // overwritten. A link with a missing target counts as present too.
    if (QFileInfo::exists(archivePath) || QFileInfo(archivePath).isSymLink())
        throw EVelloxError(AlreadyPresentMessage(archivePath));
    TZip zip;
    zip.ZipFileName = archivePath;
    zip.ZipFileMode = TZipMode::zmWrite;
    zip.SetPassword(password);
    TEncryptedZipFile* archive = zip.ZipFile();
    // Cipher, progress, guard and filter have to be set before CreateZipFile(), which does the
    // whole run.
    archive->SetCipher(ConfiguredCipher());
    archive->OnProgress = progress;
    archive->WriteGuard = TWriteGuard::Inside(dataFolder);
    // Only the top-level folder "Backup" stays out: a client named "Backup-Service GmbH" or a
    // folder "Backup" inside a client is data like any other. So does a working folder that a
    // restore of an earlier version left in the data folder itself.
    // The clients' locks say who works in them now; a restore must not bring them back.
    archive->Filter = [](const QString& relativePath, bool isFolder) {
        // Paths are relative to the data folder: "Backup" has no slash and is top level,
        // "Mandant/Backup" is not.
        const bool topLevel = !relativePath.contains(QLatin1Char('/'));
        // The last section of the path is the bare file name, so lock files are left out at any
        // depth. A folder with such a name is still taken.
        if (!isFolder && DataFolder::IsLockFileName(relativePath.section(QLatin1Char('/'), -1)))
            return false;
        // DefaultFolder() lies inside the data folder; without this exception each backup would
        // take in the earlier ones. Only folders are meant: a top-level file called "backup" is
        // saved.
        return !(isFolder && topLevel
                 && (IsBackupFolderName(relativePath) || RestoreStaging::IsWorkingFolderName(relativePath)));
    };
    zip.CreateZipFile(dataFolder, true, QString());
    // A run that ends without an exception but leaves no file must not be reported as a backup.
    if (!QFileInfo::exists(archivePath))
        throw EVelloxError(NotSavedMessage(archivePath));
    return archive->LeftOut();
}

} // namespace BackupFiles
