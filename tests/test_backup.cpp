#include "backup/BackupFiles.h"
#include "backup/FileTree.h"
#include "backup/SafeRestore.h"
#include "backup_support.h"
#include "platform/SettingsStore.h"
#include "storage/DataFolder.h"
#include "support/DataFolderFixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

#include <sys/stat.h>

#include <memory>

Q_DECLARE_METATYPE(TZipCipher)

using BackupTest::Tree;
using BackupTest::Without;
using TTree = QMap<QString, QByteArray>;

namespace {

const QString Password = QStringLiteral("Kennwort-1234");

QByteArray noise(int size, quint32 seed)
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
void writeRawArchive(const QString& path, const QVector<TRawEntry>& entries, const char* password = nullptr,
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
QStringList leftovers(const QString& dataFolder)
{
    const QFileInfo info(dataFolder);
    QStringList found = QDir(info.absolutePath())
                            .entryList({QStringLiteral(".") + info.fileName() + QStringLiteral(".restore-*")},
                                       QDir::AllEntries | QDir::Hidden);
    found += QDir(dataFolder).entryList({QStringLiteral(".vellox-restore-*")}, QDir::AllEntries | QDir::Hidden);
    return found;
}

bool run(const QString& program, const QStringList& arguments)
{
    return BackupTest::RunTool(program, arguments).ExitCode == 0;
}

// A tmpfs of the given size, mounted for one test when we may (as root); else the test skips.
class TSmallDisk
{
public:
    explicit TSmallDisk(const QString& size)
    {
        if (!BackupTest::IsRoot() || !FDir.isValid())
            return;
        FMounted = run(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=" + size + ",mode=0755", "tmpfs", FDir.path()});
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
    bool MakeReadOnly() { return run(QStringLiteral("mount"), {"-o", "remount,ro", FDir.path()}); }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataFolderFixture> FData;
    std::unique_ptr<QTemporaryDir> FOther; // archives outside the data folder

    QString data() const { return FData->Path(); }
    QString other(const QString& name) const { return FOther->filePath(name); }

    // The fixture with a binary picture, a read-only file and an umlaut name.
    void fillData()
    {
        FData->WriteFile(QStringLiteral("Backup-Service GmbH/PROCS/IMG/va-risk1.jpg"), noise(200000, 7));
        FData->WriteFile(QStringLiteral("Müller & Söhne KG/REPORTS/Übersicht 2026.html"), "<html>ä</html>");
        QVERIFY(QFile::setPermissions(FData->FilePath(QStringLiteral("Müller & Söhne KG/client.ini")),
                                      QFileDevice::ReadOwner | QFileDevice::ReadUser));
    }

    static QStringList entryNames(const QString& archivePath, QVector<quint16>* ciphers = nullptr)
    {
        TEncryptedZipFile archive;
        archive.Open(archivePath, TZipMode::zmRead);
        QStringList names;
        for (int i = 0; i < archive.Count(); ++i) {
            names.append(archive.Entry(i).Name);
            if (ciphers)
                ciphers->append(archive.Entry(i).Cipher);
        }
        return names;
    }

    void emptyDataFolder()
    {
        for (const QString& name : QDir(data()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (name != QLatin1String("Backup"))
                QVERIFY(FileTree::RemoveTree(FData->FilePath(name)));
        }
    }

    void expectRefused(const SafeRestore::TRestoreResult& result, const TTree& before, bool withError = true)
    {
        QVERIFY(!result.Success);
        QVERIFY(!result.Changed);
        QCOMPARE(!result.Error.isEmpty(), withError);
        QCOMPARE(Tree(data()), before);
        QCOMPARE(leftovers(data()), QStringList());
    }

private slots:
    void init()
    {
        FData = std::make_unique<DataFolderFixture>(QStringLiteral("backup"));
        FOther = std::make_unique<QTemporaryDir>();
        QVERIFY(FOther->isValid());
        SettingsStore::Remove(SettingsStore::Store::Vellox, BackupFiles::CipherValue);
        SafeRestore::SetMoveForTests({});
    }
    void cleanup()
    {
        SafeRestore::SetMoveForTests({});
        SettingsStore::Remove(SettingsStore::Store::Vellox, BackupFiles::CipherValue);
        FData.reset();
        FOther.reset();
    }

    void names()
    {
        const QDateTime moment(QDate(2026, 3, 4), QTime(5, 6, 7));
        QCOMPARE(BackupFiles::DefaultFileName(moment), QStringLiteral("2026-03-04_05-06-07.zrk"));
        QCOMPARE(BackupFiles::DefaultPath(QStringLiteral("/daten"), moment),
                 QStringLiteral("/daten/Backup/2026-03-04_05-06-07.zrk"));
        QCOMPARE(BackupFiles::DefaultFileName(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))),
                 QStringLiteral("2026-12-31_23-59-58.zrk"));
        for (const char* name : {"Backup", "BACKUP", "backup", "bAcKuP"})
            QVERIFY(BackupFiles::IsBackupFolderName(QLatin1String(name)));
        for (const char* name : {"Backup1", "Backup-Service GmbH", "Backup ", "ßackup"})
            QVERIFY(!BackupFiles::IsBackupFolderName(QString::fromUtf8(name)));

        QCOMPARE(BackupFiles::ConfiguredCipher(), TZipCipher::zcAes256);
        SettingsStore::Write(SettingsStore::Store::Vellox, BackupFiles::CipherValue, QStringLiteral("PKWARE"));
        QCOMPARE(BackupFiles::ConfiguredCipher(), TZipCipher::zcPkware);
        SettingsStore::Write(SettingsStore::Store::Vellox, BackupFiles::CipherValue, QStringLiteral("aes"));
        QCOMPARE(BackupFiles::ConfiguredCipher(), TZipCipher::zcAes256);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("cipherSetting");
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("emptyFirst");
        QTest::newRow("no password, into an emptied folder") << QString() << QString() << int(ZIP_EM_NONE) << true;
        QTest::newRow("AES, into an emptied folder") << Password << QString() << int(ZIP_EM_AES_256) << true;
        QTest::newRow("AES, over changed data") << Password << QString() << int(ZIP_EM_AES_256) << false;
        QTest::newRow("traditional by setting") << Password << "pkware" << int(ZIP_EM_TRAD_PKWARE) << false;
        QTest::newRow("no password, over changed data") << QString() << "pkware" << int(ZIP_EM_NONE) << false;
    }
    void roundTrip()
    {
        QFETCH(QString, password);
        QFETCH(QString, cipherSetting);
        QFETCH(int, method);
        QFETCH(bool, emptyFirst);
        if (!cipherSetting.isEmpty())
            SettingsStore::Write(SettingsStore::Store::Vellox, BackupFiles::CipherValue, cipherSetting);
        fillData();
        const TTree before = Tree(data());
        const QString archive = BackupFiles::DefaultPath(data(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        int steps = 0;
        BackupFiles::WriteBackup(data(), archive, password, [&steps](const TZipProgress&) { ++steps; });

        QVector<quint16> ciphers;
        const QStringList names = entryNames(archive, &ciphers);
        QCOMPARE(steps, names.size());
        QCOMPARE(names.size(), Without(before, QStringLiteral("Backup")).size());
        QVERIFY(names.contains(QStringLiteral("Backup-Service GmbH/PROCS/IMG/va-risk1.jpg")));
        QVERIFY(names.contains(QStringLiteral("Müller & Söhne KG/Backup/alt.txt")));
        QVERIFY(names.contains(QStringLiteral("Meeting-Backup.txt")));
        QVERIFY(names.contains(QStringLiteral("system_0x01.ini")));
        for (const QString& name : names)
            QVERIFY2(!name.startsWith(QStringLiteral("Backup/")), qPrintable(name));
        for (const quint16 cipher : ciphers)
            QCOMPARE(int(cipher), method);
        // The backup folder gained the new archive and nothing else changed in it.
        TTree afterBackup = Tree(data());
        QVERIFY(afterBackup.remove(QStringLiteral("Backup/2026-01-02_03-04-05.zrk")) == 1);
        QCOMPARE(afterBackup, before);

        if (emptyFirst) {
            emptyDataFolder();
        } else {
            FData->WriteFile(QStringLiteral("Backup-Service GmbH/PROCS/va1.ini"), "geändert");
            FData->WriteFile(QStringLiteral("Neu GmbH/client.ini"), "neu");
            QVERIFY(QFile::remove(FData->FilePath(QStringLiteral("system_0x03.ini"))));
        }
        const TTree backupFolder = BackupTest::Only(Tree(data()), QStringLiteral("Backup"));
        int extracted = 0;
        const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(
            data(), archive, password.isEmpty() ? QStringLiteral("beliebig") : password,
            [&extracted](const TZipProgress& step) {
                QCOMPARE(step.Index, extracted);
                ++extracted;
            });
        QVERIFY2(result.Success, qPrintable(result.Error));
        QCOMPARE(extracted, names.size());
        const TTree after = Tree(data());
        QCOMPARE(Without(after, QStringLiteral("Backup")), Without(before, QStringLiteral("Backup")));
        QCOMPARE(BackupTest::Only(after, QStringLiteral("Backup")), backupFolder);
        QCOMPARE(leftovers(data()), QStringList());
    }

    void topLevelBackupFolderInAnyCase()
    {
        QVERIFY(QDir(data()).rename(QStringLiteral("Backup"), QStringLiteral("BACKUP")));
        const QString archive = other(QStringLiteral("a.zrk"));
        BackupFiles::WriteBackup(data(), archive, QString());
        QVERIFY(!entryNames(archive).join('|').contains(QStringLiteral("2020-01-01")));
        const TTree before = Tree(data());
        FData->WriteFile(QStringLiteral("BACKUP/neu.zrk"), "neu");
        QVERIFY(SafeRestore::RestoreArchive(data(), archive, QString()).Success);
        TTree expected = before;
        expected.insert(QStringLiteral("BACKUP/neu.zrk"), Tree(data()).value(QStringLiteral("BACKUP/neu.zrk")));
        QCOMPARE(Tree(data()), expected);
    }

    void existingArchiveIsRefused()
    {
        const QString archive = FData->FilePath(QStringLiteral("Backup/2020-01-01_00-00-00.zrk"));
        const QByteArray before = FData->ReadFile(QStringLiteral("Backup/2020-01-01_00-00-00.zrk"));
        try {
            BackupFiles::WriteBackup(data(), archive, QString());
            QFAIL("existing archive overwritten");
        } catch (const EVelloxError& e) {
            QCOMPARE(e.Message(), BackupFiles::AlreadyPresentMessage(archive));
        }
        QCOMPARE(FData->ReadFile(QStringLiteral("Backup/2020-01-01_00-00-00.zrk")), before);
    }

    void refusedArchives_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("wrong password, AES") << "aes" << "invalid password";
        QTest::newRow("wrong password, traditional") << "pkware" << "";
        QTest::newRow("no password given") << "nopassword" << "no password";
        QTest::newRow("truncated") << "truncated" << "";
        QTest::newRow("damaged entry") << "damaged" << "CRC";
        QTest::newRow("../x") << "parent" << "Unzulässiger Eintrag \"../x\"";
        QTest::newRow("absolute") << "absolute" << "Unzulässiger Eintrag \"/tmp/x\"";
        QTest::newRow("drive letter") << "drive" << "Unzulässiger Eintrag \"C:/x\"";
        QTest::newRow("backslash out") << "backslash" << "Unzulässiger Eintrag \"Mandant\\..\\..\\x\"";
        QTest::newRow("symbolic link") << "link" << "Unzulässiger Eintrag \"Mandant/link\"";
        QTest::newRow("entries in conflict") << "conflict" << "";
        QTest::newRow("other extension") << "extension" << "<none>";
        QTest::newRow("missing") << "missing" << "<none>";
    }
    void refusedArchives()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        fillData();
        QString archive = other(QStringLiteral("x.zrk"));
        QString password = QStringLiteral("falsches Kennwort");
        const QByteArray bytes = noise(100000, 3);
        const QVector<TRawEntry> good{{"Mandant/client.ini", "gut"}, {"Mandant/PROCS/va1.ini", bytes}};
        if (kind == QLatin1String("aes") || kind == QLatin1String("nopassword")) {
            BackupFiles::WriteBackup(data(), archive, Password);
            if (kind == QLatin1String("nopassword"))
                password.clear();
        } else if (kind == QLatin1String("pkware")) {
            writeRawArchive(archive, good, "Kennwort-1234", ZIP_EM_TRAD_PKWARE);
        } else if (kind == QLatin1String("truncated")) {
            BackupFiles::WriteBackup(data(), archive, QString());
            QFile file(archive);
            QVERIFY(file.resize(file.size() / 2));
        } else if (kind == QLatin1String("damaged")) {
            writeRawArchive(archive, good);
            QFile file(archive);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 at = file.readAll().indexOf(bytes.left(64).right(16));
            QVERIFY(at > 0);
            // Deflate keeps noise in stored blocks: the bytes are there as they are.
            QVERIFY(file.seek(at));
            QCOMPARE(file.write("XXXX"), qint64(4));
        } else if (kind == QLatin1String("parent")) {
            writeRawArchive(archive, good + QVector<TRawEntry>{{"../x", "böse"}});
        } else if (kind == QLatin1String("absolute")) {
            writeRawArchive(archive, good + QVector<TRawEntry>{{"/tmp/x", "böse"}});
        } else if (kind == QLatin1String("drive")) {
            writeRawArchive(archive, good + QVector<TRawEntry>{{"C:/x", "böse"}});
        } else if (kind == QLatin1String("backslash")) {
            writeRawArchive(archive, good + QVector<TRawEntry>{{"Mandant\\..\\..\\x", "böse"}});
        } else if (kind == QLatin1String("link")) {
            writeRawArchive(archive, good + QVector<TRawEntry>{{"Mandant/link", "/etc", true}});
        } else if (kind == QLatin1String("conflict")) {
            writeRawArchive(archive, {{"Mandant", "eine Datei"}, {"Mandant/client.ini", "und ein Ordner"}});
        } else if (kind == QLatin1String("extension")) {
            archive = other(QStringLiteral("x.zip"));
            writeRawArchive(archive, good);
        } else {
            archive = other(QStringLiteral("fehlt.zrk"));
        }
        const TTree before = Tree(data());
        const TTree outside = Tree(FOther->path());
        const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(data(), archive, password);
        expectRefused(result, before, error != QLatin1String("<none>"));
        if (error != QLatin1String("<none>"))
            QVERIFY2(result.Error.contains(error), qPrintable(result.Error));
        QCOMPARE(Tree(FOther->path()), outside);
    }

    void traditionalArchiveOfAnotherWriterRestores()
    {
        const QVector<TRawEntry> entries{{"Mandant/client.ini", "[CLIENT1]\r\n"},
                                         {"Mandant/PROCS/va1.ini", noise(50000, 9)},
                                         {"system_0x03.ini", "[Settings]\r\n"},
                                         {"Backup/fremd.zrk", "bleibt draußen"},
                                         {"backup/", ""}};
        const QString archive = other(QStringLiteral("alt.zrk"));
        writeRawArchive(archive, entries, "Kennwort-1234", ZIP_EM_TRAD_PKWARE);
        const TTree backupFolder = BackupTest::Only(Tree(data()), QStringLiteral("Backup"));
        const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(data(), archive, Password);
        QVERIFY2(result.Success, qPrintable(result.Error));
        const TTree after = Tree(data());
        QCOMPARE(Without(after, QStringLiteral("Backup")).keys(),
                 (QStringList{"Mandant/PROCS/va1.ini", "Mandant/client.ini", "system_0x03.ini"}));
        QCOMPARE(FData->ReadFile(QStringLiteral("Mandant/PROCS/va1.ini")), noise(50000, 9));
        QCOMPARE(BackupTest::Only(after, QStringLiteral("Backup")), backupFolder);
    }

    void linksAreNeitherSavedNorFollowed()
    {
        QTemporaryDir outside;
        QFile target(outside.filePath(QStringLiteral("fremd.txt")));
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("nicht löschen");
        target.close();
        QVERIFY(QFile::link(outside.path(), FData->FilePath(QStringLiteral("Verweis"))));
        QVERIFY(QFile::link(target.fileName(), FData->FilePath(QStringLiteral("Backup-Service GmbH/fremd.txt"))));
        QVERIFY(QFile::link(outside.path(), FData->FilePath(QStringLiteral("Backup-Service GmbH/Ordner"))));
        const QString archive = other(QStringLiteral("a.zrk"));
        BackupFiles::WriteBackup(data(), archive, QString());
        for (const QString& name : entryNames(archive))
            QVERIFY2(!name.contains(QStringLiteral("fremd")) && !name.contains(QStringLiteral("Verweis")), qPrintable(name));

        const TTree outsideBefore = Tree(outside.path());
        QVERIFY(SafeRestore::RestoreArchive(data(), archive, QString()).Success);
        QCOMPARE(Tree(outside.path()), outsideBefore);
        QVERIFY(!QFileInfo(FData->FilePath(QStringLiteral("Verweis"))).isSymLink());
        QVERIFY(!QFileInfo(FData->FilePath(QStringLiteral("Backup-Service GmbH/fremd.txt"))).isSymLink());

        // Removing a tree removes links as links.
        QVERIFY(QFile::link(outside.path(), FData->FilePath(QStringLiteral("Backup-Service GmbH/Ordner"))));
        QVERIFY(FileTree::RemoveTree(FData->FilePath(QStringLiteral("Backup-Service GmbH"))));
        QCOMPARE(Tree(outside.path()), outsideBefore);
    }

    void failedReplaceIsUndone_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("undoFails");
        // The data folder has 5 entries besides "Backup", the archive the same 5 (+ 1 new client).
        QTest::newRow("first move out") << 1 << false;
        QTest::newRow("third move out") << 3 << false;
        QTest::newRow("first move in") << 6 << false;
        QTest::newRow("last move in") << 11 << false;
        QTest::newRow("undo fails too") << 8 << true;
    }
    void failedReplaceIsUndone()
    {
        QFETCH(int, failAt);
        QFETCH(bool, undoFails);
        fillData();
        FData->WriteFile(QStringLiteral("Neu GmbH/client.ini"), "neu");
        const QString archive = other(QStringLiteral("a.zrk"));
        BackupFiles::WriteBackup(data(), archive, QString());
        QVERIFY(FileTree::RemoveTree(FData->FilePath(QStringLiteral("Neu GmbH"))));
        FData->WriteFile(QStringLiteral("system_0x03.ini"), "geändert");
        const TTree before = Tree(data());
        QCOMPARE(QDir(data()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 6);

        int calls = 0;
        SafeRestore::SetMoveForTests([&](const QString& from, const QString& to) {
            ++calls;
            if (calls == failAt || (undoFails && calls > failAt))
                return false;
            return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        });
        const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(data(), archive, QString());
        SafeRestore::SetMoveForTests({});
        QVERIFY(!result.Success);
        QVERIFY(!result.Error.isEmpty());
        if (!undoFails) {
            expectRefused(result, before);
            // Every move before the failing one was undone by one move back.
            QCOMPARE(calls, 2 * failAt - 1);
            return;
        }
        // The old content is kept where the restore left it, and the message says where.
        QVERIFY(result.Changed);
        QVERIFY(QFileInfo(result.OldDataFolder).isDir());
        QVERIFY(result.Error.contains(result.OldDataFolder));
        const TTree kept = Tree(result.OldDataFolder);
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            QCOMPARE(it.value(), before.value(it.key()));
        QVERIFY(!kept.isEmpty());
        QVERIFY(FileTree::RemoveTree(QFileInfo(result.OldDataFolder).absolutePath()));
    }

    void fullDiskChangesNothing()
    {
        TSmallDisk disk(QStringLiteral("1m"));
        if (!disk.Mounted())
            QSKIP("needs root to mount a small tmpfs");
        // Data that fits once but not twice: the extraction runs out of room.
        const QString dataFolder = disk.Path(QStringLiteral("Daten"));
        QVERIFY(QDir().mkpath(dataFolder + QStringLiteral("/Backup")));
        QFile big(dataFolder + QStringLiteral("/Mandant/PROCS/IMG/va-risk1.jpg"));
        QVERIFY(QDir().mkpath(QFileInfo(big).absolutePath()));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QCOMPARE(big.write(noise(600 * 1024, 5)), qint64(600 * 1024));
        big.close();
        const QString archive = other(QStringLiteral("a.zrk"));
        BackupFiles::WriteBackup(dataFolder, archive, Password);

        const TTree before = Tree(dataFolder);
        const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(dataFolder, archive, Password);
        QVERIFY(!result.Success);
        QVERIFY(!result.Changed);
        QVERIFY(!result.Error.isEmpty());
        QCOMPARE(Tree(dataFolder), before);
        QCOMPARE(leftovers(dataFolder), QStringList());

        // A backup onto the full disk fails and leaves nothing there.
        const QString onDisk = dataFolder + QStringLiteral("/Backup/voll.zrk");
        QVERIFY_EXCEPTION_THROWN(BackupFiles::WriteBackup(dataFolder, onDisk, QString()), EVelloxError);
        QCOMPARE(Tree(dataFolder), before);
    }

    void readOnlyFolderChangesNothing()
    {
        fillData();
        const QString archive = other(QStringLiteral("a.zrk"));
        BackupFiles::WriteBackup(data(), archive, QString());
        FData->WriteFile(QStringLiteral("system_0x03.ini"), "geändert");

        TSmallDisk disk(QStringLiteral("4m"));
        QString dataFolder = data();
        if (disk.Mounted()) {
            // Root writes anywhere; only a read-only mount stops it.
            dataFolder = disk.Path(QStringLiteral("Daten"));
            QVERIFY(QDir().mkpath(dataFolder));
            QVERIFY(DataFolder::CopyFolderContent(data(), dataFolder, TWriteGuard()) == 0);
            QVERIFY(disk.MakeReadOnly());
        } else if (BackupTest::IsRoot()) {
            QSKIP("needs a read-only mount, which could not be made");
        } else {
            QVERIFY(QFile::setPermissions(dataFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const TTree before = Tree(dataFolder);
        const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(dataFolder, archive, QString());
        QVERIFY(!result.Success);
        QVERIFY(!result.Changed);
        QCOMPARE(Tree(dataFolder), before);
        QVERIFY_EXCEPTION_THROWN(
            BackupFiles::WriteBackup(dataFolder, dataFolder + QStringLiteral("/Backup/neu.zrk"), QString()), EVelloxError);
        QCOMPARE(Tree(dataFolder), before);
        if (!disk.Mounted())
            QFile::setPermissions(dataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
