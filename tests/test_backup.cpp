/*
 * Backs up a small data folder into ZIP archives, restores them, and compares snapshots that map
 * file paths to bytes. Most tests follow one path: fill the fixture, write a backup, alter the
 * data, restore, then compare the snapshots and look for leftover working files. Refusal tests
 * feed the restore forged or broken archives, full or read-only disks and failing moves, and
 * expect the folder to stay as it was unless the undo fails as well. The cipher setting and the
 * replaceable move function are shared process-wide, so they are reset around each test. Cases
 * that need a small or read-only disk skip themselves, or use locked folders instead, when no
 * mount is possible.
 */
#include "backup/BackupFiles.h"
#include "backup/FileTree.h"
#include "backup/SafeRestore.h"
#include "backup_support.h"
#include "platform/SettingsStore.h"
#include "storage/AtomicFile.h"
#include "storage/DataFolder.h"
#include "support/DataFolderFixture.h"
#include "support/FullDisk.h"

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

// Archives built with writeRawArchive repeat this text as the literal "Kennwort-1234", so the two
// must change together. It is plain ASCII, so its bytes are the same in any common encoding.
const QString Password = QStringLiteral("Kennwort-1234");

} // namespace

using BackupTest::leftovers;
using BackupTest::noise;
using BackupTest::TRawEntry;
using BackupTest::TSmallDisk;
using BackupTest::writeRawArchive;

// Qt Test runs the private slots one by one, with init() before and cleanup() after each slot and
// each data row. A slot ending in _data only supplies the rows for the slot of the same name. The
// helpers above the slots section are not run as tests.
class TestBackup : public QObject
{
    Q_OBJECT

private:
    // Built anew by init() for each test and row, so a test may damage the folder freely without
    // affecting the next one.
    std::unique_ptr<DataFolderFixture> FData;
    std::unique_ptr<QTemporaryDir> FOther; // archives outside the data folder

    QString data() const { return FData->Path(); }
    // Only forms the path. Nothing exists there until a test writes it, which lets the "missing"
    // case use it for an archive that is absent.
    QString other(const QString& name) const { return FOther->filePath(name); }

    // The fixture with a binary picture, a read-only file and an umlaut name.
    void fillData()
    {
        // The 200000 bytes of noise hardly compress, and the same size and seed give the same
        // bytes again.
        FData->WriteFile(QStringLiteral("Backup-Service GmbH/PROCS/IMG/va-risk1.jpg"), noise(200000, 7));
        FData->WriteFile(QStringLiteral("Müller & Söhne KG/REPORTS/Übersicht 2026.html"), "<html>ä</html>");
        // The file must already be part of the fixture, or setting its permissions fails. Without
        // a write permission on it, backup and restore have to cope with a file that cannot simply
        // be opened and overwritten.
        QVERIFY(QFile::setPermissions(FData->FilePath(QStringLiteral("Müller & Söhne KG/client.ini")),
                                      QFileDevice::ReadOwner | QFileDevice::ReadUser));
    }

    // Reads the entry names in archive order. If ciphers is given, one value per entry is appended
    // in the same order, so names[i] and ciphers[i] belong together when the vector starts empty.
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
        // The Hidden flag makes names with a leading dot go too; without it they would survive and
        // spoil a comparison after the restore.
        for (const QString& name : QDir(data()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            // The folder stays because roundTrip() keeps the archive it is about to restore in
            // there. The comparison is exact, so a folder spelled "BACKUP" would be removed.
            if (name != QLatin1String("Backup"))
                QVERIFY(FileTree::RemoveTree(FData->FilePath(name)));
        }
    }

    // Checks that a restore was turned down with no trace: no success, no change reported, the
    // same tree and no working files. The snapshot must be taken after the last change the test
    // makes itself. It looks at data() only, so tests on another folder repeat these checks
    // themselves.
    void expectRefused(const SafeRestore::TRestoreResult& result, const TTree& before, bool withError = true)
    {
        QVERIFY(!result.Success);
        QVERIFY(!result.Changed);
        // Works in both directions: with withError false, the message must be empty, so an
        // unexpected text fails as well.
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
        // roundTrip() and names() store a cipher. A value left behind would decide how the next
        // archive is encrypted, and the default checked in names() needs it absent.
        SettingsStore::Remove(SettingsStore::Store::Vellox, BackupFiles::CipherValue);
        SafeRestore::SetMoveForTests({});
    }
    void cleanup()
    {
        // The function set by failedReplaceIsUndone() captures that test's local variables by
        // reference, so it must not stay in place once the test has ended, however it ended.
        SafeRestore::SetMoveForTests({});
        SettingsStore::Remove(SettingsStore::Store::Vellox, BackupFiles::CipherValue);
        FData.reset();
        FOther.reset();
    }

    void names()
    {
        // Single-digit parts show the zero padding: 4 March, 5:06:07 becomes 03-04_05-06-07. The
        // later moment at 23:59:58 shows the 24-hour clock.
        const QDateTime moment(QDate(2026, 3, 4), QTime(5, 6, 7));
        QCOMPARE(BackupFiles::DefaultFileName(moment), QStringLiteral("2026-03-04_05-06-07.zrk"));
        QCOMPARE(BackupFiles::DefaultPath(QStringLiteral("/daten"), moment),
                 QStringLiteral("/daten/Backup/2026-03-04_05-06-07.zrk"));
        QCOMPARE(BackupFiles::DefaultFileName(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))),
                 QStringLiteral("2026-12-31_23-59-58.zrk"));
        // The name counts as the backup folder in any mix of upper and lower case, but only as a
        // whole: a longer name, a trailing blank or a similar-looking first letter must not match.
        // Otherwise a client's folder such as "Backup-Service GmbH" would be missing from backups.
        for (const char* name : {"Backup", "BACKUP", "backup", "bAcKuP"})
            QVERIFY(BackupFiles::IsBackupFolderName(QLatin1String(name)));
        // "ß" takes two bytes in UTF-8, so these names go through fromUtf8; read as Latin-1 they
        // would become different text.
        for (const char* name : {"Backup1", "Backup-Service GmbH", "Backup ", "ßackup"})
            QVERIFY(!BackupFiles::IsBackupFolderName(QString::fromUtf8(name)));

        // With nothing stored the result is AES-256. "PKWARE" here and "pkware" in roundTrip()
        // both select the traditional cipher, so case does not matter.
        QCOMPARE(BackupFiles::ConfiguredCipher(), TZipCipher::zcAes256);
        SettingsStore::Write(SettingsStore::Store::Vellox, BackupFiles::CipherValue, QStringLiteral("PKWARE"));
        QCOMPARE(BackupFiles::ConfiguredCipher(), TZipCipher::zcPkware);
        SettingsStore::Write(SettingsStore::Store::Vellox, BackupFiles::CipherValue, QStringLiteral("aes"));
        QCOMPARE(BackupFiles::ConfiguredCipher(), TZipCipher::zcAes256);
    }

    // The method column holds the libzip encryption constant expected on each entry. The last row
    // sets a cipher but gives no password and expects ZIP_EM_NONE: the setting picks the kind of
    // encryption, and only a password turns encryption on.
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
    // Writes a backup into the data folder's own backup folder, checks the archive's content,
    // changes or empties the data, and restores. Everything outside "Backup" must then equal the
    // first snapshot, while "Backup" must stay as it was just before the restore.
    void roundTrip()
    {
        QFETCH(QString, password);
        QFETCH(QString, cipherSetting);
        QFETCH(int, method);
        QFETCH(bool, emptyFirst);
        // An empty column leaves the setting absent instead of storing an empty text, so those
        // rows test the default.
        if (!cipherSetting.isEmpty())
            SettingsStore::Write(SettingsStore::Store::Vellox, BackupFiles::CipherValue, cipherSetting);
        fillData();
        // Taken before the archive exists, so the archive itself is not part of it and has to be
        // taken out of the later snapshot before comparing.
        const TTree before = Tree(data());
        const QString archive = BackupFiles::DefaultPath(data(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        int steps = 0;
        BackupFiles::WriteBackup(data(), archive, password, [&steps](const TZipProgress&) { ++steps; });

        QVector<quint16> ciphers;
        const QStringList names = entryNames(archive, &ciphers);
        // Progress is reported once per entry. Since the entry count also equals the number of
        // items outside "Backup", an extra entry for a folder or a forgotten file would show up
        // here.
        QCOMPARE(steps, names.size());
        QCOMPARE(names.size(), Without(before, QStringLiteral("Backup")).size());
        // The names below all resemble the excluded folder or sit in one like it: a longer folder
        // name, a "Backup" one level down, and a file with the word in its name. Only the folder
        // directly in the data folder is left out.
        QVERIFY(names.contains(QStringLiteral("Backup-Service GmbH/PROCS/IMG/va-risk1.jpg")));
        QVERIFY(names.contains(QStringLiteral("Müller & Söhne KG/Backup/alt.txt")));
        QVERIFY(names.contains(QStringLiteral("Meeting-Backup.txt")));
        QVERIFY(names.contains(QStringLiteral("system_0x01.ini")));
        for (const QString& name : names)
            QVERIFY2(!name.startsWith(QStringLiteral("Backup/")), qPrintable(name));
        // Each entry is checked, because ZIP sets encryption per entry and one plain file in a
        // protected archive would otherwise go unnoticed.
        for (const quint16 cipher : ciphers)
            QCOMPARE(int(cipher), method);
        // The backup folder gained the new archive and nothing else changed in it.
        TTree afterBackup = Tree(data());
        QVERIFY(afterBackup.remove(QStringLiteral("Backup/2026-01-02_03-04-05.zrk")) == 1);
        QCOMPARE(afterBackup, before);

        if (emptyFirst) {
            emptyDataFolder();
        } else {
            // One file changed, one added and one deleted. The restore has to bring back the first
            // and third and drop the second, which shows that it replaces the data and does not
            // merge into it.
            FData->WriteFile(QStringLiteral("Backup-Service GmbH/PROCS/va1.ini"), "geändert");
            FData->WriteFile(QStringLiteral("Neu GmbH/client.ini"), "neu");
            QVERIFY(QFile::remove(FData->FilePath(QStringLiteral("system_0x03.ini"))));
        }
        // Taken after the backup was written, so it includes the new archive. The restore must
        // leave the folder alone, including the archive it is reading.
        const TTree backupFolder = BackupTest::Only(Tree(data()), QStringLiteral("Backup"));
        int extracted = 0;
        // For the rows without a password, some arbitrary one is passed: a password given for an
        // unencrypted archive must not make the restore fail.
        const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(
            data(), archive, password.isEmpty() ? QStringLiteral("beliebig") : password,
            [&extracted](const TZipProgress& step) {
                // The index starts at 0 and rises by one per call, so entries are reported in
                // order with none skipped or repeated. The final count is compared with the number
                // of entries afterwards.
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
        // Gives the folder a spelling other than the one the program uses itself, so both writing
        // and restoring have to recognise it regardless of case.
        QVERIFY(QDir(data()).rename(QStringLiteral("Backup"), QStringLiteral("BACKUP")));
        const QString archive = other(QStringLiteral("a.zrk"));
        BackupFiles::WriteBackup(data(), archive, QString());
        // The fixture holds an archive named 2020-01-01_00-00-00.zrk in this folder. Joining the
        // names with a separator lets one search cover all entries.
        QVERIFY(!entryNames(archive).join('|').contains(QStringLiteral("2020-01-01")));
        const TTree before = Tree(data());
        // Added after the snapshot and not in the archive. Anywhere else the restore would remove
        // it; in the backup folder it has to survive, so the expected tree is the snapshot plus
        // this one file.
        FData->WriteFile(QStringLiteral("BACKUP/neu.zrk"), "neu");
        QVERIFY(SafeRestore::RestoreArchive(data(), archive, QString()).Success);
        TTree expected = before;
        expected.insert(QStringLiteral("BACKUP/neu.zrk"), Tree(data()).value(QStringLiteral("BACKUP/neu.zrk")));
        QCOMPARE(Tree(data()), expected);
    }

    // The target is an archive the fixture already holds. Writing must throw before touching it,
    // with the message naming that path, and the old bytes must still be there afterwards.
    void existingArchiveIsRefused()
    {
        const QString archive = FData->FilePath(QStringLiteral("Backup/2020-01-01_00-00-00.zrk"));
        const QByteArray before = FData->ReadFile(QStringLiteral("Backup/2020-01-01_00-00-00.zrk"));
        try {
            BackupFiles::WriteBackup(data(), archive, QString());
            // Reached only if WriteBackup returns without throwing.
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
        // clang-format off
        QTest::newRow("wrong password, AES") << "aes" << "Kennwort ist falsch";
        // Traditional encryption tests a password against only a byte or two of the entry's
        // header, so a wrong one can pass that test by chance. The row therefore asks for less of
        // the message than the AES row does.
        QTest::newRow("wrong password, traditional") << "pkware" << "Kennwort";
        QTest::newRow("no password given") << "nopassword" << "mit einem Kennwort geschützt";
        QTest::newRow("truncated") << "truncated" << "beschädigt";
        QTest::newRow("damaged entry") << "damaged" << "Prüfsumme";
        QTest::newRow("not a zip") << "nozip" << "kein ZIP-Archiv";
        QTest::newRow("entry of a bomb") << "bomb" << "ungewöhnlich stark komprimiert";
        QTest::newRow("../x") << "parent" << "Unzulässiger Eintrag \"../x\"";
        QTest::newRow("absolute") << "absolute" << "Unzulässiger Eintrag \"/tmp/x\"";
        QTest::newRow("drive letter") << "drive" << "Unzulässiger Eintrag \"C:/x\"";
        // Read as a path this climbs out: one level down into Mandant, then two levels up, ending
        // one above the data folder. On systems where the backslash is an ordinary character, only
        // an explicit check catches it. The message shows the name as stored.
        QTest::newRow("backslash out") << "backslash" << "Unzulässiger Eintrag \"Mandant\\..\\..\\x\"";
        QTest::newRow("symbolic link") << "link" << "Unzulässiger Eintrag \"Mandant/link\"";
        // libzip shows the NUL as a blank: "evil nul.ini" would be written.
        QTest::newRow("NUL byte in a name") << "nul" << "Unzulässiger Eintrag \"Mandant/evil nul.ini\"";
        // libzip shows it as a glyph of code page 437 ("evil☺nul.ini").
        QTest::newRow("control character in a name") << "control" << "Unzulässiger Eintrag \"Mandant/evil";
        // Which of the two entries fails, and with what text, is left open; only the presence of a
        // message is required.
        QTest::newRow("entries in conflict") << "conflict" << "";
        QTest::newRow("other extension") << "extension" << "<none>";
        QTest::newRow("missing") << "missing" << "<none>";
        // clang-format on
    }
    // Builds the archive for the row's kind, takes snapshots of the data folder and of the
    // archive's folder, restores, and checks that neither changed.
    void refusedArchives()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        fillData();
        QString archive = other(QStringLiteral("x.zrk"));
        // Passed for the unencrypted kinds too. As roundTrip() shows, a needless password does no
        // harm, so those refusals come from the archive itself.
        QString password = QStringLiteral("falsches Kennwort");
        const QByteArray bytes = noise(100000, 3);
        // These valid entries precede the bad one in the forged archives. A restore that put files
        // in place while still checking would already have written them, and the tree comparison
        // would show it.
        const QVector<TRawEntry> good{{"Mandant/client.ini", "gut"}, {"Mandant/PROCS/va1.ini", bytes}};
        // Both kinds use the same encrypted archive and differ only in the password: a wrong one,
        // or none at all.
        if (kind == QLatin1String("aes") || kind == QLatin1String("nopassword")) {
            BackupFiles::WriteBackup(data(), archive, Password);
            if (kind == QLatin1String("nopassword"))
                password.clear();
        } else if (kind == QLatin1String("pkware")) {
            writeRawArchive(archive, good, "Kennwort-1234", ZIP_EM_TRAD_PKWARE);
        } else if (kind == QLatin1String("truncated")) {
            BackupFiles::WriteBackup(data(), archive, QString());
            QFile file(archive);
            // A ZIP keeps its central directory at the end, so cutting the file in half loses the
            // list of entries.
            QVERIFY(file.resize(file.size() / 2));
        } else if (kind == QLatin1String("damaged")) {
            writeRawArchive(archive, good);
            QFile file(archive);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // left(64).right(16) picks bytes 48 to 63 of the entry, a run of noise that identifies
            // the place. A result of -1 means it was not found; 0 is impossible because a local
            // header comes first. The four bytes written there change bytes 48 to 51, while the
            // stored checksum stays the same.
            const qint64 at = file.readAll().indexOf(bytes.left(64).right(16));
            QVERIFY(at > 0);
            // Deflate keeps noise in stored blocks: the bytes are there as they are.
            QVERIFY(file.seek(at));
            QCOMPARE(file.write("XXXX"), qint64(4));
        } else if (kind == QLatin1String("nozip")) {
            BackupTest::WriteFile(archive, noise(5000, 4));
        } else if (kind == QLatin1String("bomb")) {
            // A small entry whose header declares 3.75 GiB: a 10 MB archive restoring a file
            // of gigabytes looks like that.
            writeRawArchive(archive,
                            good + QVector<TRawEntry>{{"Mandant/PROCS/IMG/va-risk1.jpg", QByteArray(1 << 20, '\0')}});
            QFile file(archive);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // Sizes are stored with the lowest byte first, so these bytes are 0xF0000000, or
            // 4026531840, which is 3.75 GiB. The length is given explicitly because the text
            // begins with zero bytes and would otherwise end at once.
            const QByteArray huge("\x00\x00\x00\xf0", 4);
            // The forged entry was added last, so the last local header and the last central
            // directory record are its own.
            const int local = bytes.lastIndexOf(QByteArray("PK\x03\x04", 4));
            const int central = bytes.lastIndexOf(QByteArray("PK\x01\x02", 4));
            // The uncompressed size sits 22 bytes into a local header and 24 bytes into a central
            // record. Both are changed so that they still agree; a mismatch could get the archive
            // refused for another reason than its compression ratio.
            bytes.replace(local + 22, 4, huge);
            bytes.replace(central + 24, 4, huge);
            QVERIFY(file.seek(0));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
        } else if (kind == QLatin1String("parent")) {
            writeRawArchive(archive, good + QVector<TRawEntry>{{"../x", "böse"}});
        } else if (kind == QLatin1String("absolute")) {
            writeRawArchive(archive, good + QVector<TRawEntry>{{"/tmp/x", "böse"}});
        } else if (kind == QLatin1String("drive")) {
            writeRawArchive(archive, good + QVector<TRawEntry>{{"C:/x", "böse"}});
        } else if (kind == QLatin1String("backslash")) {
            writeRawArchive(archive, good + QVector<TRawEntry>{{"Mandant\\..\\..\\x", "böse"}});
        } else if (kind == QLatin1String("nul") || kind == QLatin1String("control")) {
            // libzip writes no such name; it goes into the archive's bytes afterwards.
            writeRawArchive(archive, good + QVector<TRawEntry>{{"Mandant/evilXnul.ini", "böse"}});
            QFile file(archive);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray raw = file.readAll();
            QCOMPARE(raw.count("evilXnul"), 2); // local header and central directory
            // One byte replaces one byte, so the name lengths and all offsets in the archive stay
            // valid and only the name is bad. QByteArray(1, ...) is needed for the NUL, which
            // would end an ordinary literal.
            raw.replace("evilXnul", "evil" + QByteArray(1, kind == QLatin1String("nul") ? '\0' : '\x01') + "nul");
            QVERIFY(file.seek(0));
            QCOMPARE(file.write(raw), qint64(raw.size()));
        } else if (kind == QLatin1String("link")) {
            // The third field makes the entry a symbolic link, whose content is the path it points
            // to.
            writeRawArchive(archive, good + QVector<TRawEntry>{{"Mandant/link", "/etc", true}});
        } else if (kind == QLatin1String("conflict")) {
            // The first entry makes "Mandant" a file, the second needs it as a folder, so they
            // cannot both be extracted.
            writeRawArchive(archive, {{"Mandant", "eine Datei"}, {"Mandant/client.ini", "und ein Ordner"}});
        } else if (kind == QLatin1String("extension")) {
            // The content is valid and only the extension differs from .zrk, so the refusal
            // depends on the file name alone.
            archive = other(QStringLiteral("x.zip"));
            writeRawArchive(archive, good);
        } else {
            archive = other(QStringLiteral("fehlt.zrk"));
        }
        const TTree before = Tree(data());
        // Contains the archive too, so the final comparison also shows that a refused restore
        // leaves the archive unchanged.
        const TTree outside = Tree(FOther->path());
        const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(data(), archive, password);
        expectRefused(result, before, error != QLatin1String("<none>"));
        if (error != QLatin1String("<none>"))
            QVERIFY2(result.Error.contains(error), qPrintable(result.Error));
        QCOMPARE(Tree(FOther->path()), outside);
    }

    void traditionalArchiveOfAnotherWriterRestores()
    {
        // The last two entries lie in the backup folder, once as a file and once as a folder entry
        // in lower case. They are to be passed over, not to make the archive invalid: the restore
        // succeeds and the existing backup folder keeps its content.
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
        // The list is complete, so the fixture's other files must be gone. The keys come sorted by
        // character code, where capital letters precede small ones, hence PROCS before client.ini.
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
        // Three links to one outside folder: a folder link at the top, and a file link and a
        // folder link inside a client folder. A backup that followed any of them would contain an
        // entry with "fremd" in its name.
        QVERIFY(QFile::link(outside.path(), FData->FilePath(QStringLiteral("Verweis"))));
        QVERIFY(QFile::link(target.fileName(), FData->FilePath(QStringLiteral("Backup-Service GmbH/fremd.txt"))));
        QVERIFY(QFile::link(outside.path(), FData->FilePath(QStringLiteral("Backup-Service GmbH/Ordner"))));
        const QString archive = other(QStringLiteral("a.zrk"));
        BackupFiles::WriteBackup(data(), archive, QString());
        for (const QString& name : entryNames(archive))
            QVERIFY2(!name.contains(QStringLiteral("fremd")) && !name.contains(QStringLiteral("Verweis")),
                     qPrintable(name));

        const TTree outsideBefore = Tree(outside.path());
        // The restore discards the old content, links included. If that removal followed a link it
        // would delete files outside the data folder, which the comparison after it would reveal.
        QVERIFY(SafeRestore::RestoreArchive(data(), archive, QString()).Success);
        QCOMPARE(Tree(outside.path()), outsideBefore);
        // The archive holds no links, so none may exist after the data has been replaced.
        QVERIFY(!QFileInfo(FData->FilePath(QStringLiteral("Verweis"))).isSymLink());
        QVERIFY(!QFileInfo(FData->FilePath(QStringLiteral("Backup-Service GmbH/fremd.txt"))).isSymLink());

        // Removing a tree removes links as links.
        QVERIFY(QFile::link(outside.path(), FData->FilePath(QStringLiteral("Backup-Service GmbH/Ordner"))));
        QVERIFY(FileTree::RemoveTree(FData->FilePath(QStringLiteral("Backup-Service GmbH"))));
        QCOMPARE(Tree(outside.path()), outsideBefore);
    }

    // The old content of a restored data folder goes whole, on several threads when it is large:
    // read-only files, folders without rights, links as links.
    void removeTreeLeavesNothing_data()
    {
        QTest::addColumn<int>("files");
        QTest::newRow("a few files") << 5;
        QTest::newRow("many files, on several threads") << 600;
    }
    void removeTreeLeavesNothing()
    {
        QFETCH(int, files);
        QTemporaryDir outside;
        BackupTest::WriteFile(outside.filePath(QStringLiteral("fremd/bleibt.txt")), "nicht löschen");
        const TTree outsideBefore = Tree(outside.path());
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("alt"));
        // i % 7 spreads the files over the folders "Mandant 0" to "Mandant 6". With 5 files only 0
        // to 4 exist, which is still enough: the steps below need folders 1, 2 and 3, so a row
        // must have at least 4 files.
        for (int i = 0; i < files; ++i)
            BackupTest::WriteFile(root + QStringLiteral("/Mandant %1/PROCS/va%2.ini").arg(i % 7).arg(i), "x");
        BackupTest::WriteFile(root + QStringLiteral("/nur lesen.ini"), "r");
        QVERIFY(QFile::setPermissions(root + QStringLiteral("/nur lesen.ini"), QFileDevice::ReadOwner));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("fremd")), root + QStringLiteral("/Mandant 1/Verweis")));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("fremd/bleibt.txt")), root + QStringLiteral("/Datei")));
        // Without the write permission on a folder, an ordinary user cannot delete what is in it.
        // The next line takes away every permission, so that folder cannot even be listed. Removal
        // has to restore the permissions first; root is not held up by either.
        QVERIFY(
            QFile::setPermissions(root + QStringLiteral("/Mandant 2"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QVERIFY(QFile::setPermissions(root + QStringLiteral("/Mandant 3/PROCS"), QFileDevice::Permissions()));
        QVERIFY(FileTree::RemoveTree(root));
        QVERIFY(!QFileInfo::exists(root));
        QCOMPARE(Tree(outside.path()), outsideBefore);
        // What is not there is removed already; a file is removed as a file.
        QVERIFY(FileTree::RemoveTree(root));
        BackupTest::WriteFile(root, "Datei");
        QVERIFY(FileTree::RemoveTree(root));
        QVERIFY(!QFileInfo::exists(root));
    }

    void failedReplaceIsUndone_data()
    {
        // Counts the calls to the move function. Calls 1 to 5 take the old entries out and calls 6
        // to 11 bring the new ones in, so 8 is the third move in, with all old entries already
        // out.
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
        // Present only while the backup is written and removed afterwards, so the archive has one
        // top-level entry more than the data folder. An undo must take it out again if it was
        // already moved in.
        FData->WriteFile(QStringLiteral("Neu GmbH/client.ini"), "neu");
        const QString archive = other(QStringLiteral("a.zrk"));
        BackupFiles::WriteBackup(data(), archive, QString());
        QVERIFY(FileTree::RemoveTree(FData->FilePath(QStringLiteral("Neu GmbH"))));
        FData->WriteFile(QStringLiteral("system_0x03.ini"), "geändert");
        const TTree before = Tree(data());
        // The failAt rows rest on this number: five entries to move out plus the backup folder.
        // Changing the fixture's top level means recounting the rows.
        QCOMPARE(QDir(data()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 6);

        int calls = 0;
        // Takes the place of the restore's own move: false reports a failure, and other calls
        // really rename. With undoFails, every call after the failing one fails too, so the moves
        // back cannot work either.
        SafeRestore::SetMoveForTests([&](const QString& from, const QString& to) {
            ++calls;
            if (calls == failAt || (undoFails && calls > failAt))
                return false;
            return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        });
        const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(data(), archive, QString());
        // Taken out before the checks, so that DiscardOldData further down does not run with the
        // failing function still in place.
        SafeRestore::SetMoveForTests({});
        QVERIFY(!result.Success);
        QVERIFY(!result.Error.isEmpty());
        // Example for failAt 3: two moves succeed, the third fails, and two moves lead back, five
        // calls in all. For failAt 1 it is a single call with nothing to undo.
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
        // Paths in this folder are relative to it in the same way as in the data folder, so the
        // old snapshot can be looked up by the same key.
        const TTree kept = Tree(result.OldDataFolder);
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            QCOMPARE(it.value(), before.value(it.key()));
        QVERIFY(!kept.isEmpty());
        // After a failed undo the restore does not delete the old content itself, since it may be
        // the only copy. It goes only with this explicit call.
        SafeRestore::DiscardOldData(result);
        QCOMPARE(leftovers(data()), QStringList());
    }

    void fileModesComeBack()
    {
        // Private, read-only, executable, set-id and unreadable files; a restore brings the
        // permission bits back, without set-id bits and never unreadable for the owner.
        struct TCase {
            const char* Name;
            QFileDevice::Permissions Mode;
            // Raw is set on the file before the backup, and Expected is what stat must report
            // after the restore.
            mode_t Raw;
            mode_t Expected;
        };
        // Two rows come back changed: 04755 loses the set-user-id bit and becomes 0755, and 0000
        // gains read permission for the owner and becomes 0400.
        const QVector<TCase> cases{{"privat.ini", {}, 0600, 0600},
                                   {"schreibgeschützt.ini", {}, 0444, 0444},
                                   {"Skript.sh", {}, 0750, 0750},
                                   {"setuid.sh", {}, 04755, 0755},
                                   {"unlesbar.ini", {}, 0000, 0400}};
        for (const TCase& c : cases) {
            const QString path = FData->FilePath(QStringLiteral("Modi GmbH/") + QString::fromUtf8(c.Name));
            BackupTest::WriteFile(path, c.Name);
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), c.Raw), 0);
        }
        // Only root can read a file with mode 0000, so for an ordinary user it is deleted before
        // the backup. The loop at the end then skips the absent file.
        if (!BackupTest::IsRoot())
            QVERIFY(QFile::remove(FData->FilePath(QStringLiteral("Modi GmbH/unlesbar.ini"))));
        const QString archive = other(QStringLiteral("modi.zrk"));
        BackupFiles::WriteBackup(data(), archive, Password);
        QVERIFY(FileTree::RemoveTree(FData->FilePath(QStringLiteral("Modi GmbH"))));
        const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(data(), archive, Password);
        QVERIFY2(result.Success, qPrintable(result.Error));
        for (const TCase& c : cases) {
            const QString path = FData->FilePath(QStringLiteral("Modi GmbH/") + QString::fromUtf8(c.Name));
            struct stat st {};
            // Only the file deleted above may be absent, and only for an ordinary user. For root
            // all five must be there.
            if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
                QVERIFY(!BackupTest::IsRoot());
                continue;
            }
            // The mask covers the set-id and sticky bits as well as the nine permission bits, so a
            // set-id bit that came back would fail the comparison.
            QCOMPARE(st.st_mode & 07777, c.Expected);
        }
    }

    void workingFolderInsideStaysOutOfBackups()
    {
        // A data folder at the root of a drive (or below a folder we may not write) cannot have
        // its working folder beside it: it goes into the backup folder, which backups leave out.
        TSmallDisk disk(QStringLiteral("64m"));
        QString dataFolder;
        QString lockedParent;
        // Either the root of a mounted disk or a folder below a locked parent leaves no room for a
        // neighbouring folder. Root without a mount has to skip, because it could write into the
        // locked parent anyway.
        if (disk.Mounted()) {
            dataFolder = disk.Root();
        } else if (!BackupTest::IsRoot()) {
            lockedParent = FOther->filePath(QStringLiteral("gesperrt"));
            dataFolder = lockedParent + QStringLiteral("/Daten");
        } else {
            QSKIP("needs a tmpfs of its own, which could not be mounted");
        }
        QVERIFY(QDir().mkpath(dataFolder));
        // The copy comes before the parent is locked, since creating the folder needs write
        // permission there.
        QVERIFY(DataFolder::CopyFolderContent(data(), dataFolder, TWriteGuard()) == 0);
        if (!lockedParent.isEmpty())
            QVERIFY(QFile::setPermissions(lockedParent, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString archive = other(QStringLiteral("a.zrk"));
        BackupFiles::WriteBackup(data(), archive, QString());

        // Cut short at the first move: the working folder and its journal stay, in "Backup".
        QVERIFY(BackupTest::CutShortRestore(dataFolder, archive, QString(), 1));
        // The names begin with a dot, so the listing needs the Hidden flag to find them.
        const QStringList inside = QDir(dataFolder + QStringLiteral("/Backup"))
                                       .entryList({QStringLiteral(".vellox-restore-*")},
                                                  QDir::AllEntries | QDir::Hidden);
        QCOMPARE(inside.size(), 2); // the folder and its journal
        const QString backupAfter = other(QStringLiteral("danach.zrk"));
        BackupFiles::WriteBackup(dataFolder, backupAfter, QString());
        TEncryptedZipFile written;
        written.Open(backupAfter, TZipMode::zmRead);
        for (int i = 0; i < written.Count(); ++i)
            QVERIFY2(!written.Entry(i).Name.contains(QStringLiteral("restore")), qPrintable(written.Entry(i).Name));
        written.Close();
        // An earlier version's working folder in the data folder itself stays out too.
        BackupTest::WriteFile(dataFolder + QStringLiteral("/.vellox-restore-AbC123/new/x.ini"), "alt");
        const QString third = other(QStringLiteral("dritte.zrk"));
        BackupFiles::WriteBackup(dataFolder, third, QString());
        QCOMPARE(entryNames(third).filter(QStringLiteral("vellox-restore")), QStringList());

        // The start puts the folder right (nothing had moved: back as it was) and leaves nothing.
        const TTree before = Without(Tree(data()), QStringLiteral("Backup"));
        // Works on the folder the cut-short restore left behind. The snapshot comes from data(),
        // from which this folder was copied, so both must hold the same files again outside
        // "Backup".
        const SafeRestore::TRecovery recovery = SafeRestore::RecoverInterrupted(dataFolder);
        QCOMPARE(recovery.Outcome, SafeRestore::TRecovery::roCompleted);
        QCOMPARE(Without(Tree(dataFolder), QStringLiteral("Backup")), before);
        QCOMPARE(leftovers(dataFolder), QStringList());
        // With the parent still locked, the temporary folder could not delete its content in
        // cleanup().
        if (!lockedParent.isEmpty())
            QFile::setPermissions(lockedParent,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void journalThatCannotBeWrittenChangesNothing()
    {
        // The journal is the restore's one write through the atomic writer: when the disk takes
        // no more, the replace does not begin.
        fillData();
        const QString archive = other(QStringLiteral("a.zrk"));
        BackupFiles::WriteBackup(data(), archive, QString());
        // Makes the data differ from the archive, so a replace that did begin would be visible in
        // the snapshot.
        FData->WriteFile(QStringLiteral("system_0x03.ini"), "geändert");
        const TTree before = Tree(data());
        const auto disk = std::make_shared<TFullDisk>();
        disk->FailWrite(0);
        // The guard from the simulated full disk is passed where the other tests give the plain
        // folder path, so the restore's guarded write meets the failure.
        const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(TFullDisk::Store(disk, data()).Guard,
                                                                               archive, QString());
        expectRefused(result, before);
        QVERIFY2(result.Error.contains(QStringLiteral("Datenträger ist voll")), qPrintable(result.Error));
    }

    void fullDiskChangesNothing()
    {
        TSmallDisk disk(QStringLiteral("1m"));
        if (!disk.Mounted())
            QSKIP("needs root to mount a small tmpfs");
        // Data that fits once but not twice: refused before anything is extracted, with the
        // space needed and the space free.
        const QString dataFolder = disk.Path(QStringLiteral("Daten"));
        QVERIFY(QDir().mkpath(dataFolder + QStringLiteral("/Backup")));
        QFile big(dataFolder + QStringLiteral("/Mandant/PROCS/IMG/va-risk1.jpg"));
        QVERIFY(QDir().mkpath(QFileInfo(big).absolutePath()));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // 600 KiB of noise, which compression cannot shrink. Twice that is 1200 KiB, more than the
        // 1024 KiB disk. The archive lies on another disk and takes none of this space.
        QCOMPARE(big.write(noise(600 * 1024, 5)), qint64(600 * 1024));
        big.close();
        const QString archive = other(QStringLiteral("a.zrk"));
        BackupFiles::WriteBackup(dataFolder, archive, Password);

        const TTree before = Tree(dataFolder);
        const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(dataFolder, archive, Password);
        QVERIFY(!result.Success);
        QVERIFY(!result.Changed);
        QVERIFY2(result.Error.startsWith(
                     QStringLiteral("Für die Wiederherstellung ist nicht genügend Speicherplatz frei")),
                 qPrintable(result.Error));
        // The required amount is checked exactly, with a decimal comma. Only the presence of a
        // free amount is checked, since it depends on the file system.
        QVERIFY2(result.Error.contains(QStringLiteral("brauchen 604,0 kB"))
                     && result.Error.contains(QStringLiteral(" kB frei")),
                 qPrintable(result.Error));
        QCOMPARE(Tree(dataFolder), before);
        QCOMPARE(leftovers(dataFolder), QStringList());

        // A backup onto the full disk fails and leaves nothing there.
        const QString onDisk = dataFolder + QStringLiteral("/Backup/voll.zrk");
        // With 600 KiB used, less than 424 KiB is left, and an archive of the same noise does not
        // fit.
        QVERIFY_EXCEPTION_THROWN(BackupFiles::WriteBackup(dataFolder, onDisk, QString()), EVelloxError);
        QCOMPARE(Tree(dataFolder), before);
    }

    // A backup of many files, written in partial archives in memory, hits the full disk only when
    // the archive itself is written: it fails and leaves nothing.
    void fullDiskBackupOfManyFilesLeavesNothing()
    {
        TSmallDisk disk(QStringLiteral("1m"));
        if (!disk.Mounted())
            QSKIP("needs root to mount a small tmpfs");
        const QString dataFolder = disk.Path(QStringLiteral("Daten"));
        // 40 files of 16 KiB make 640 KiB and leave under 384 KiB for an archive of about the same
        // 640. The seed differs per file, so no two have the same content.
        for (int i = 0; i < 40; ++i)
            BackupTest::WriteFile(QStringLiteral("%1/Mandant/PROCS/va%2.ini").arg(dataFolder).arg(i),
                                  noise(16 * 1024, quint32(i)));
        QVERIFY(QDir().mkpath(dataFolder + QStringLiteral("/Backup")));
        const TTree before = Tree(dataFolder);
        // Runs with and without encryption on the same target path. The second pass relies on the
        // first having removed its partial file; otherwise the backup would be refused as already
        // present, with a different message.
        for (const QString& password : {QString(), Password}) {
            try {
                BackupFiles::WriteBackup(dataFolder, dataFolder + QStringLiteral("/Backup/voll.zrk"), password);
                QFAIL("a backup larger than the free space was written");
            } catch (const EVelloxError& e) {
                QVERIFY2(e.Message().contains(QStringLiteral("Datenträger ist voll")), qPrintable(e.Message()));
            }
            QCOMPARE(Tree(dataFolder), before);
        }
    }

    void readOnlyFolderChangesNothing()
    {
        fillData();
        const QString archive = other(QStringLiteral("a.zrk"));
        BackupFiles::WriteBackup(data(), archive, QString());
        FData->WriteFile(QStringLiteral("system_0x03.ini"), "geändert");

        // Room for the data and the restore's reserve: only the read-only mount stops it.
        TSmallDisk disk(QStringLiteral("64m"));
        QString dataFolder = data();
        if (disk.Mounted()) {
            // Root writes anywhere; only a read-only mount stops it.
            dataFolder = disk.Path(QStringLiteral("Daten"));
            QVERIFY(QDir().mkpath(dataFolder));
            // Data is copied first and the disk turned read-only afterwards, so the restore finds
            // a complete folder it cannot change.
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
        QVERIFY_EXCEPTION_THROWN(BackupFiles::WriteBackup(dataFolder, dataFolder + QStringLiteral("/Backup/neu.zrk"),
                                                          QString()),
                                 EVelloxError);
        QCOMPARE(Tree(dataFolder), before);
        // Gives the fixture's folder its write permission back before cleanup() destroys the
        // fixture. With a mounted disk that folder was never locked.
        if (!disk.Mounted())
            QFile::setPermissions(dataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

// Creates main() with a core application, so the tests need no display. The .moc file after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
