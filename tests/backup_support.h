#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <unistd.h>

// Helpers of the backup tests.
namespace BackupTest {

// Every file below `folder`: its path relative to `folder` and the checksum of its bytes.
// Links are listed as links ("-> target"), never followed.
inline QMap<QString, QByteArray> Tree(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) {
            tree.insert(relative, "-> " + info.symLinkTarget().toUtf8());
        } else if (info.isFile()) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(path));
            tree.insert(relative, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        }
    }
    return tree;
}

// The tree without the entries below the top-level folder `name`.
inline QMap<QString, QByteArray> Without(QMap<QString, QByteArray> tree, const QString& name)
{
    for (auto it = tree.begin(); it != tree.end();) {
        if (it.key().startsWith(name + QLatin1Char('/')))
            it = tree.erase(it);
        else
            ++it;
    }
    return tree;
}

inline QMap<QString, QByteArray> Only(const QMap<QString, QByteArray>& tree, const QString& name)
{
    QMap<QString, QByteArray> part;
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        if (it.key().startsWith(name + QLatin1Char('/')))
            part.insert(it.key(), it.value());
    }
    return part;
}

// Writes a file below a test folder, creating its folders.
inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

inline bool HasTool(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

struct TToolRun {
    int ExitCode = -1;
    QByteArray Output;
};

// Runs a tool without input (a tool asking for a password gets none) for at most a minute.
inline TToolRun RunTool(const QString& program, const QStringList& arguments, const QString& workDir = QString())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workDir.isEmpty())
        process.setWorkingDirectory(workDir);
    process.start(program, arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {-1, process.readAll()};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}

inline bool IsRoot()
{
    return ::geteuid() == 0;
}

} // namespace BackupTest
