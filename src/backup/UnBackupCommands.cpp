/*
 * Connects the backup dialog and the recovery of interrupted restores to the main program. The
 * menu and toolbar commands both end in OpenBackup, which supplies the dialog with client locks
 * and asks the session to reload when the data folder has changed. RecoverInterruptedRestore works
 * without a session and has to run before the data folder is read.
 */
#include "backup/UnBackupCommands.h"

#include "backup/SafeRestore.h"
#include "backup/UnBackup.h"
#include "session/Session.h"
#include "storage/DataFolder.h"
#include "ui/CommandHost.h"
#include "ui/MsgBox.h"

#include <QAction>

void InstallBackupCommands(ICommandHost& host, TSession& session)
{
    using TMenu = ICommandHost::TMenu;
    QWidget* window = host.Window();
    // The commands keep copies of this lambda, which holds the window pointer and a reference to
    // the session, so both must outlive the commands.
    const auto backup = [window, &session] { BackupCommands::OpenBackup(window, session); };
    ui::AddCommand(host, TMenu::Extras, QStringLiteral("mnuExtrasBackup"), QStringLiteral("Datensicherung"),
                   QStringLiteral(":/icons/media-floppy-16.png"), backup);
    ui::AddCommand(host, TMenu::ToolBar, QStringLiteral("toolbtnBackup"), QStringLiteral("Datensicherung"),
                   QStringLiteral(":/icons/media-floppy-22.png"), backup);
}

namespace BackupCommands {

void OpenBackup(QWidget* parent, TSession& session)
{
    TfrmBackup dialog(session.DataFolder(), parent);
    // The dialog calls this at the start of each run, so the locks follow the session's state at
    // that moment.
    dialog.LockClients = [&session] {
        // The session's own client is locked already, unless someone else works in it.
        const QString own = session.HasClient() && !session.IsReadOnly() ? session.Client()->Name() : QString();
        return std::make_unique<Team::TFolderLocks>(session.DataFolder(), session.Store().Author(),
                                                    session.TeamSettings(), session.Store().Guard, own);
    };
    bool reloaded = false;
    // The window shows the restored data before the dialog reports success.
    QObject::connect(&dialog, &TfrmBackup::Restored, &dialog, [&session, &reloaded] {
        reloaded = true;
        session.RequestReload();
    });
    dialog.exec();
    // A failed restore can change the folder without sending Restored(). The flag prevents a
    // second reload after a successful one.
    if (dialog.DataFolderChanged() && !reloaded)
        session.RequestReload();
}

void RecoverInterruptedRestore(QWidget* parent, const QString& dataFolder)
{
    const QString folder = dataFolder.isEmpty() ? DataFolder::Location() : dataFolder;
    const SafeRestore::TRecovery recovery = SafeRestore::RecoverInterrupted(folder);
    const QString message = SafeRestore::RecoveryMessage(recovery, folder);
    switch (recovery.Outcome) {
    case SafeRestore::TRecovery::roNothing:
        break;
    case SafeRestore::TRecovery::roCompleted:
        MsgBox::Information(parent, message);
        break;
    case SafeRestore::TRecovery::roRolledBack:
        MsgBox::Warning(parent, message);
        break;
    case SafeRestore::TRecovery::roFailed:
        MsgBox::Error(parent, message);
        break;
    }
}

} // namespace BackupCommands
