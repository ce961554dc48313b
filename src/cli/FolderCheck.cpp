/*
 * Checks what lies directly in a data folder and hands the client folders on to CheckClient. The
 * run first reports what an interrupted restore left, then sorts the entries into links, folders
 * and files, and last checks the clients in name order. Problems go into one shared list of
 * findings, so the order of these steps is the order of the findings. Settings and accounts files
 * go through CheckConfigFile; the settings files also bring a table of permitted keys and values.
 * The two text helpers answer with an empty string when there is nothing to report, which their
 * callers use as the test.
 */
#include "cli/FolderCheck.h"

#include "backup/BackupFiles.h"
#include "backup/RestoreStaging.h"
#include "cli/ConfigFileCheck.h"
#include "exchange/ExchangeStaging.h"
#include "storage/AtomicFile.h"
#include "storage/DataFolder.h"
#include "team/ClientLock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace FolderCheck {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a kind is added. Until it has a word, such a kind gets the empty string at the end.
QString KindName(TKind kind)
{
    switch (kind) {
    case TKind::Unreadable:
        return QStringLiteral("unlesbar");
    case TKind::Marker:
        return QStringLiteral("kennung");
    case TKind::Encoding:
        return QStringLiteral("kodierung");
    case TKind::Structure:
        return QStringLiteral("aufbau");
    case TKind::Value:
        return QStringLiteral("wert");
    case TKind::EscapeWord:
        return QStringLiteral("escapewort");
    case TKind::MissingFile:
        return QStringLiteral("datei-fehlt");
    case TKind::Orphan:
        return QStringLiteral("verwaist");
    case TKind::Number:
        return QStringLiteral("nummer");
    case TKind::Ids:
        return QStringLiteral("ids");
    case TKind::Gap:
        return QStringLiteral("luecke");
    case TKind::Version:
        return QStringLiteral("fassung");
    case TKind::Reference:
        return QStringLiteral("verweis");
    case TKind::RiskPicture:
        return QStringLiteral("risikobild");
    case TKind::Leftover:
        return QStringLiteral("rest");
    case TKind::Link:
        return QStringLiteral("verknuepfung");
    case TKind::Name:
        return QStringLiteral("name");
    }
    return QString();
}

QString LeftoverText(const QString& fileName)
{
    // IsTemporaryName both decides and fills in the file that was to be replaced, so target is
    // used only after it returned true.
    QString target;
    if (!AtomicFile::IsTemporaryName(fileName, &target))
        return QString();
    return QStringLiteral("Die Datei ist der Rest eines unterbrochenen Schreibvorgangs (für \"%1\"); Vellox "
                          "entfernt solche Reste beim Start.")
        .arg(target);
}

QString StaleLockText(const QString& lockFile)
{
    // A lock that cannot be read as one gives no text, the same as a lock that is still held. The
    // age is measured against the current time in UTC and with default-constructed team settings;
    // the machine name is passed so that a holder on this machine can be recognised.
    const std::optional<Team::TLockHolder> holder = Team::ReadLock(lockFile);
    if (!holder || !Team::IsStale(*holder, QDateTime::currentDateTimeUtc(), Team::TTeamSettings(), Team::MachineName()))
        return QString();
    return QStringLiteral("Die Sperre von %1 ist verwaist: sie wurde zu lange nicht erneuert. Vellox übernimmt sie, "
                          "sobald der Mandant geladen wird.")
        .arg(Team::HolderText(*holder));
}

namespace {

using ExchangeFields::TKind;
using ExchangeFields::TTable;

// Section "Settings" of "system_0x03.ini" and its copy: whole numbers and truth values.
const TTable& settingsTable()
{
    constexpr int big = std::numeric_limits<int>::max();
    // Built on the first call and kept until the program ends, because checkSystemFile hands out
    // its address. Only "encryption" is given a lower bound below zero; the other whole numbers
    // start at 0.
    static const TTable table{
        {"encryption", "encryption", TKind::Integer, big, std::numeric_limits<int>::min()},
        {"eval_onstartup", "eval_onstartup", TKind::Bool, 0, 0},
        {"eval_aftercreation", "eval_aftercreation", TKind::Integer, big, 0},
        {"eval_highrisk", "eval_highrisk", TKind::Integer, big, 0},
        {"eval_risk", "eval_risk", TKind::Integer, big, 0},
        {"eval_lowrisk", "eval_lowrisk", TKind::Integer, big, 0},
        {"fixit_notoolbardropdown", "fixit_notoolbardropdown", TKind::Bool, 0, 0},
        {"fixit_notoolbarpopup", "fixit_notoolbarpopup", TKind::Bool, 0, 0},
        {"fixit_manualrepaint", "fixit_manualrepaint", TKind::Bool, 0, 0},
        {"fixit_htmlpress", "fixit_htmlpress", TKind::Bool, 0, 0},
    };
    return table;
}

QString relativeTo(const QString& dataFolder, const QString& path)
{
    return QDir(dataFolder).relativeFilePath(path);
}

void addLink(const QFileInfo& entry, const QString& relative, TFindings& findings)
{
    findings.Add(relative, 0, FolderCheck::TKind::Link,
                 QStringLiteral("Das ist eine Verknüpfung nach \"%1\"; die Prüfung folgt ihr nicht, und die "
                                "Datensicherung lässt sie aus.")
                     .arg(entry.symLinkTarget()));
}

void checkRestoreLeftovers(const QString& dataFolder, TFindings& findings)
{
    // Find does the search; the three groups differ only in the text of the finding. Run skips the
    // working folders later, so that they are not reported a second time.
    const RestoreStaging::TLeftovers found = RestoreStaging::Find(dataFolder);
    for (const QString& journal : found.Journals)
        findings.Add(relativeTo(dataFolder, journal), 0, FolderCheck::TKind::Leftover,
                     QStringLiteral("Das Protokoll einer unterbrochenen Wiederherstellung: Vellox schließt sie beim "
                                    "nächsten Start ab oder macht sie rückgängig."));
    for (const QString& folder : found.Folders)
        findings.Add(relativeTo(dataFolder, folder), 0, FolderCheck::TKind::Leftover,
                     QStringLiteral("Der Arbeitsordner einer unterbrochenen Wiederherstellung."));
    for (const QString& other : found.Others)
        findings.Add(relativeTo(dataFolder, other), 0, FolderCheck::TKind::Leftover,
                     QStringLiteral("Ein Rest einer unterbrochenen Wiederherstellung."));
}

// The backup folder holds archives, which are not checked, and what an interrupted backup left.
void checkBackupFolder(const QString& folder, const QString& relative, TFindings& findings)
{
    // Lists only the files directly in the folder and does not descend. An archive has no
    // temporary name, so LeftoverText gives an empty string for it and it passes without a
    // finding.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString text = LeftoverText(entry.fileName());
        if (!text.isEmpty() && !entry.isSymLink())
            findings.Add(relative + QLatin1Char('/') + entry.fileName(), 0, FolderCheck::TKind::Leftover, text);
    }
}

void checkSystemFile(const QFileInfo& entry, const TStoreContext& store, TFindings& findings)
{
    const QString name = entry.fileName();
    const bool settings = name == DataFolder::SettingsFile || name == DataFolder::SettingsBackupFile;
    // The file lies directly in the data folder, so its name is also its relative path. Schema
    // stays empty for the accounts files: no table is supplied for their keys.
    TConfigCheck check;
    check.Path = entry.filePath();
    check.Relative = name;
    check.Mode = store.Mode(true);
    if (settings) {
        check.Schema = [](const QString& section) {
            // Null for another section means that its keys are not checked. The section name is
            // compared without regard to case, so "settings" gets the table too.
            return section.compare(QLatin1String("Settings"), Qt::CaseInsensitive) == 0 ? &settingsTable() : nullptr;
        };
    }
    CheckConfigFile(check, findings);
}

// Run asks this for folders as well as for files: a folder with one of these names is a finding,
// not a client. The comparison is exact, including case.
bool isSystemFile(const QString& name)
{
    return name == DataFolder::AccountsFile || name == DataFolder::AccountsBackupFile
           || name == DataFolder::SettingsFile || name == DataFolder::SettingsBackupFile;
}

} // namespace

TResult Run(const QString& dataFolder, const TStoreContext& store)
{
    TResult result;
    TFindings& findings = result.Findings;
    checkRestoreLeftovers(dataFolder, findings);

    // Hidden entries are asked for so that they are not passed over. With QDir::System, Qt also
    // lists broken links and special files, which would otherwise be missing here.
    const QFileInfoList entries = QDir(dataFolder)
                                      .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                         | QDir::NoDotAndDotDot,
                                                     QDir::Name);
    QStringList clients;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // This must come before isDir(), which follows a link: a link to a folder would otherwise
        // be taken for a client and read outside the data folder.
        if (entry.isSymLink()) {
            addLink(entry, name, findings);
            continue;
        }
        // The order of the tests matters: names with a meaning of their own are sorted out first,
        // and what remains with a safe name is taken for a client. A new kind of working folder
        // needs its branch before that last step, or it would be checked as a client.
        if (entry.isDir()) {
            if (isSystemFile(name))
                findings.Add(name, 0, FolderCheck::TKind::Unreadable,
                             QStringLiteral("An der Stelle der Datei steht ein Ordner."));
            else if (BackupFiles::IsBackupFolderName(name))
                checkBackupFolder(entry.filePath(), name, findings);
            else if (ExchangeStaging::IsStagingName(name))
                findings.Add(name, 0, FolderCheck::TKind::Leftover,
                             QStringLiteral("Der Arbeitsordner eines unterbrochenen Imports; Vellox entfernt ihn beim "
                                            "Start."));
            else if (RestoreStaging::IsWorkingFolderName(name))
                continue; // named among the restore's leftovers
            else if (!DataFolder::IsSafeName(name))
                findings.Add(name, 0, FolderCheck::TKind::Name,
                             QStringLiteral(
                                 "Der Ordnername enthält das Zeichen \"\\\"; Vellox lädt den Ordner nicht als "
                                 "Mandant. Benennen Sie ihn um."));
            else
                clients << name;
            continue;
        }
        // A file that is neither a leftover nor a system file gives no finding here.
        const QString leftover = LeftoverText(name);
        if (!leftover.isEmpty())
            findings.Add(name, 0, FolderCheck::TKind::Leftover, leftover);
        else if (isSystemFile(name))
            checkSystemFile(entry, store, findings);
    }
    // Names are ordered without regard to case; names that differ only in case are then ordered
    // exactly, so "Abc" comes before "abc" and the result does not depend on the listing.
    std::sort(clients.begin(), clients.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    for (const QString& client : clients) {
        // A client is listed even if it could not be read completely, so UnreadClients is a subset
        // of Clients.
        result.Clients << client;
        if (!CheckClient(dataFolder, client, store, findings))
            result.UnreadClients << client;
    }
    return result;
}

} // namespace FolderCheck
