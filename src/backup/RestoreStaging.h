#pragma once

#include <QString>
#include <QStringList>

// Where a restore works: a folder of its own on the data folder's file system, "new" for the
// extracted archive and "old" for the data folder's previous content while it is replaced, with
// the journal of the replace beside it. Beside the data folder where its parent may be written
// (".<name>.restore-XXXXXX"), else in the data folder's backup folder
// ("Backup/.vellox-restore-XXXXXX"), which backups leave out and restores leave alone.
namespace RestoreStaging {

struct TStaging {
    QString Root;
    QString New() const { return Root + QStringLiteral("/new"); }
    QString Old() const { return Root + QStringLiteral("/old"); }
    QString Journal() const { return Root + QStringLiteral(".journal"); }
};

// Makes a new working folder for a restore of `dataFolder` (absolute, existing). Throws
// EVelloxError when none can be made on the data folder's file system.
TStaging Create(const QString& dataFolder);

// What interrupted restores of `dataFolder` left: their journals, their working folders, and
// anything else of theirs (unfinished journal writes; working folders inside the data folder
// itself, where earlier versions put them). Links are never listed as folders.
struct TLeftovers {
    QStringList Journals;
    QStringList Folders;
    QStringList Others;
};
TLeftovers Find(const QString& dataFolder);

// The working folder a journal belongs to.
QString FolderOfJournal(const QString& journal);

// True for a top-level name of the data folder that is a working folder of earlier versions;
// backups leave such folders out.
bool IsWorkingFolderName(const QString& name);

} // namespace RestoreStaging
