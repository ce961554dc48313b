#pragma once

#include "backup/SafeRestore.h"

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
#include <QTemporaryDir>
#include <QVector>
#include <QtTest>

#include <zip.h>

#include <sys/stat.h>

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

inline QByteArray noise(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = seed | 1u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x & 0xff);
    }
    return bytes;
}

struct TRawEntry {
    QByteArray Name;
    QByteArray Content;
    bool SymLink = false;
};

// An archive written with libzip as it is, for names and kinds our writer never makes.
inline void writeRawArchive(const QString& path, const QVector<TRawEntry>& entries, const char* password = nullptr,
                            zip_uint16_t cipher = ZIP_EM_NONE)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(z);
    for (const TRawEntry& entry : entries) {
        zip_source_t* source = zip_source_buffer(z, entry.Content.constData(), zip_uint64_t(entry.Content.size()), 0);
        QVERIFY(source);
        const zip_int64_t index = zip_file_add(z, entry.Name.constData(), source, ZIP_FL_ENC_UTF_8);
        QVERIFY(index >= 0);
        if (entry.SymLink)
            QCOMPARE(zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                      zip_uint32_t(S_IFLNK | 0777) << 16),
                     0);
        if (password)
            QCOMPARE(zip_file_set_encryption(z, zip_uint64_t(index), cipher, password), 0);
    }
    QCOMPARE(zip_close(z), 0);
}

// The data folder's neighbours whose names show a restore's working folder.
inline QStringList leftovers(const QString& dataFolder)
{
    const QFileInfo info(dataFolder);
    QStringList found = QDir(info.absolutePath())
                            .entryList({QStringLiteral(".") + info.fileName() + QStringLiteral(".restore-*")},
                                       QDir::AllEntries | QDir::Hidden);
    found += QDir(dataFolder).entryList({QStringLiteral(".vellox-restore-*")}, QDir::AllEntries | QDir::Hidden);
    found += QDir(dataFolder + QStringLiteral("/Backup"))
                 .entryList({QStringLiteral(".vellox-restore-*")}, QDir::AllEntries | QDir::Hidden);
    return found;
}

// Removes what leftovers() lists: working folders and journals that a test left on purpose.
inline void RemoveWorkingFolders(const QString& dataFolder)
{
    const QFileInfo info(dataFolder);
    for (const QString& name : leftovers(dataFolder)) {
        for (const QString& folder : {info.absolutePath(), dataFolder, dataFolder + QStringLiteral("/Backup")}) {
            const QString path = folder + QLatin1Char('/') + name;
            if (QFileInfo(path).isDir())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
    }
}

inline bool run(const QString& program, const QStringList& arguments)
{
    return RunTool(program, arguments).ExitCode == 0;
}

// A tmpfs of the given size, mounted for one test when we may (as root); else the test skips.
class TSmallDisk
{
public:
    explicit TSmallDisk(const QString& size)
    {
        if (!IsRoot() || !FDir.isValid())
            return;
        FMounted = run(QStringLiteral("mount"),
                       {"-t", "tmpfs", "-o", "size=" + size + ",mode=0755", "tmpfs", FDir.path()});
    }
    ~TSmallDisk()
    {
        if (FMounted)
            run(QStringLiteral("umount"), {FDir.path()});
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;
    bool Mounted() const { return FMounted; }
    QString Path(const QString& relative) const { return FDir.filePath(relative); }
    QString Root() const { return FDir.path(); }
    bool MakeReadOnly() { return run(QStringLiteral("mount"), {"-o", "remount,ro", FDir.path()}); }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};

// Runs a restore that dies at move `killAt` of its replace (nothing after that runs, as after a
// kill); move `failAt` fails (0: none). False when the restore ran to its end instead.
inline bool CutShortRestore(const QString& dataFolder, const QString& archive, const QString& password, int killAt,
                            int failAt = 0)
{
    struct TKilled {};
    int calls = 0;
    SafeRestore::SetMoveForTests([&](const QString& from, const QString& to) -> bool {
        ++calls;
        if (calls == killAt)
            throw TKilled();
        return calls != failAt && ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    });
    bool killed = false;
    try {
        SafeRestore::RestoreArchive(dataFolder, archive, password);
    } catch (const TKilled&) {
        killed = true;
    }
    SafeRestore::SetMoveForTests({});
    return killed;
}

} // namespace BackupTest
