// Restores a backup into a data folder as the backup dialog does, for a test that kills it at
// any moment:  vellox_restore_helper DATA_FOLDER ARCHIVE PASSWORD [MOVE_DELAY_MS]
// With a delay every top-level move of the replace takes that much longer, as on a slow disk.
// With --backup first it writes a backup of the data folder instead.
#include "backup/SafeRestore.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    const bool backup = args.size() > 1 && args.at(1) == QLatin1String("--backup");
    if (backup)
        args.removeAt(1);
    if (args.size() < 4) {
        std::fputs("usage: vellox_restore_helper [--backup] DATA_FOLDER ARCHIVE PASSWORD [MOVE_DELAY_MS]\n", stderr);
        return 2;
    }
    const int delay = args.size() > 4 ? args.at(4).toInt() : 0;
    if (delay > 0) {
        SafeRestore::SetMoveForTests([delay](const QString& from, const QString& to) {
            QThread::msleep(unsigned(delay));
            return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        });
    }
    // The test waits for this line before it starts its clock.
    std::puts("started");
    std::fflush(stdout);
    if (backup) {
        try {
            BackupFiles::WriteBackup(args.at(1), args.at(2), args.at(3));
        } catch (const EVelloxError& e) {
            std::puts(qPrintable(e.Message()));
            return 1;
        }
        std::puts("written");
        return 0;
    }
    const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(args.at(1), args.at(2), args.at(3));
    std::puts(result.Success ? "restored" : qPrintable(result.Error));
    return result.Success ? 0 : 1;
}
