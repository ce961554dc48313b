/*
 * Writes archives into a temporary folder, reads them back and compares entry names, bytes,
 * attributes and error texts. TZip mostly packs whole folders, TEncryptedZipFile works on single
 * entries, and libzip itself serves as an independent judge or producer where the raw password
 * bytes matter. Tests that need an unusual archive pack a normal one first and then overwrite
 * bytes at computed offsets. An archive must be closed, by call or by destructor, before its names
 * or contents are checked, and expected lists follow the order of the folder walk, not the order
 * in which the files were written.
 */
#include "backup/EntryNames.h"
#include "backup/ZelZip.h"
#include "backup_support.h"
#include "support/DataFolderFixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <zip.h>

#include <sys/stat.h>

#include <memory>

// Lets the enum travel inside a QVariant, which addColumn and QFETCH need for the "cipher"
// columns. The macro has to stand at global scope and before the first use of the type as a
// column.
Q_DECLARE_METATYPE(TZipCipher)

namespace {

const QString Password = QStringLiteral("Kennwort-1234");

// Gives 300000 repeatable bytes that run through the values 0 to 250: i = 0, 1, 2, 3 give 0, 138,
// 25, 163, and the pattern repeats after 251 bytes. The value 0xff does not occur, so a test that
// overwrites some of it with 0xff is certain to change the data.
QByteArray binaryContent()
{
    QByteArray bytes;
    bytes.reserve(300000);
    // The unsigned factor matters: the largest product, 299999 * 7919 = 2375692081, still fits 32
    // unsigned bits but would overflow a signed int.
    for (quint32 i = 0; i < 300000; ++i)
        bytes.append(char((i * 7919u) % 251u));
    return bytes;
}

// Opens an archive with libzip itself, the password given as raw bytes; true when every entry
// reads to its end (so with the right password and an intact archive).
bool libzipReadsAll(const QString& archive, const QByteArray& password)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
    if (!z)
        return false;
    zip_set_default_password(z, password.constData());
    bool ok = true;
    // The loop ends at the first entry that fails, and an archive without entries counts as
    // readable. A wrong AES password is normally refused on opening the entry; with the
    // traditional cipher it can slip past the short check there and shows up while reading.
    for (zip_int64_t i = 0; ok && i < zip_get_num_entries(z, 0); ++i) {
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f) {
            ok = false;
            break;
        }
        char buffer[4096];
        zip_int64_t n = 0;
        while ((n = zip_fread(f, buffer, sizeof buffer)) > 0) {
        }
        // zip_fread ends with 0 at the end of the entry and with -1 on an error. libzip compares
        // the CRC when it reaches the end, so the loop must read on until then, although the bytes
        // themselves are thrown away.
        ok = n == 0 && zip_fclose(f) == 0;
    }
    // Drops the handle without writing anything, which suits an archive opened for reading.
    zip_discard(z);
    return ok;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot named x_data first to fill the rows for
// x. Helpers therefore belong in the plain private section, where they are not taken for tests.
// The test slots share no state but FDir, so they can run alone or in another order.
class TestZip : public QObject
{
    Q_OBJECT

private:
    // Replaced by init() before each test function and each data row. Destroying the old
    // QTemporaryDir deletes its folder, so rows can reuse names such as "out.zrk" without meeting
    // files of the row before.
    std::unique_ptr<QTemporaryDir> FDir;

    QString path(const QString& relative) const { return FDir->filePath(relative); }

    // The callers do not create the folders in the relative path beforehand; they count on
    // BackupTest::WriteFile to do so.
    void write(const QString& relative, const QByteArray& bytes) { BackupTest::WriteFile(path(relative), bytes); }

    // Source folder "src" with a nested layout, and its expected entry names in walk order.
    QStringList makeSource()
    {
        // Written first but expected fourth, so a walk in order of creation would fail. The list
        // also tells a comparison that ignores letter case from a plain one: "client.ini" comes
        // before "PROCS", though 'P' has a smaller code than 'c'. Files and folders are sorted
        // together, as "b.ini" stands between two folders.
        write(QStringLiteral("src/b.ini"), "b");
        write(QStringLiteral("src/A Mandant/client.ini"), "[CLIENT1]\r\nclient=A\r\n");
        write(QStringLiteral("src/A Mandant/PROCS/IMG/va-risk1.jpg"), binaryContent());
        write(QStringLiteral("src/A Mandant/PROCS/va1.ini"), "[VERSION1]\r\n");
        write(QStringLiteral("src/Müller/Übersicht.txt"), "Ä");
        return {QStringLiteral("A Mandant/client.ini"), QStringLiteral("A Mandant/PROCS/IMG/va-risk1.jpg"),
                QStringLiteral("A Mandant/PROCS/va1.ini"), QStringLiteral("b.ini"),
                QStringLiteral("Müller/Übersicht.txt")};
    }

    // Keeps the index order of the archive, so comparing with a list checks the order of the
    // entries as well as their names.
    static QStringList names(const TEncryptedZipFile& archive)
    {
        QStringList list;
        for (int i = 0; i < archive.Count(); ++i)
            list.append(archive.Entry(i).Name);
        return list;
    }

    // Opens the archive without a password; the tests that call it write theirs without one too.
    QStringList namesOf(const QString& archivePath)
    {
        TEncryptedZipFile archive;
        archive.Open(archivePath, TZipMode::zmRead);
        return names(archive);
    }

private slots:
    void init()
    {
        // A folder that could not be created fails the QVERIFY below, and Qt Test then skips the
        // test function itself.
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<TZipCipher>("cipher");
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("threads");
        // One thread: the entries go to libzip directly; more: through partial archives.
        for (const int threads : {1, 3}) {
            const QByteArray suffix = threads == 1 ? ", one thread" : ", partial archives";
            // The row sets AES-256 as cipher but gives no password and expects ZIP_EM_NONE:
            // without a password the chosen cipher must have no effect.
            QTest::newRow(("no password: plain Deflate" + suffix).constData())
                << QString() << TZipCipher::zcAes256 << int(ZIP_EM_NONE) << threads;
            QTest::newRow(("AES-256" + suffix).constData())
                << Password << TZipCipher::zcAes256 << int(ZIP_EM_AES_256) << threads;
            QTest::newRow(("traditional PKWARE" + suffix).constData())
                << Password << TZipCipher::zcPkware << int(ZIP_EM_TRAD_PKWARE) << threads;
        }
    }
    void roundTrip()
    {
        QFETCH(QString, password);
        QFETCH(TZipCipher, cipher);
        QFETCH(int, method);
        QFETCH(int, threads);
        const QStringList expected = makeSource();
        // Gives this file mode 0640, so that the comparison of modes further down covers a file
        // whose rights were set on purpose and not just left at the default of the system.
        QVERIFY(QFile::setPermissions(path(QStringLiteral("src/A Mandant/PROCS/va1.ini")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        const QString archivePath = path(QStringLiteral("out.zrk"));
        {
            TZip zip;
            zip.ZipFileName = archivePath;
            zip.SetPassword(password);
            QCOMPARE(zip.ZipFile()->Password(), password);
            zip.ZipFile()->SetCipher(cipher);
            zip.ZipFile()->SetThreads(threads);
            // The spy records signals from its construction on, so it must exist before
            // CreateZipFile. Being declared after zip, it is also destroyed first.
            QSignalSpy progress(&zip, &TZip::Progress);
            zip.CreateZipFile(path(QStringLiteral("src")), true, QString());
            // One step per entry, in the order of the archive.
            QCOMPARE(progress.count(), expected.size());
            // With the five files of makeSource the third signal must carry "A
            // Mandant/PROCS/va1.ini", 2 and 5: name, index from zero, total. The row with three
            // threads expects the same sequence, so the signals may not follow the order in which
            // threads happen to finish.
            for (int i = 0; i < progress.count(); ++i) {
                QCOMPARE(progress.at(i).at(0).toString(), expected.at(i));
                QCOMPARE(progress.at(i).at(1).toInt(), i);
                QCOMPARE(progress.at(i).at(2).toInt(), expected.size());
            }
        }
        QVERIFY(!QFileInfo::exists(archivePath + QStringLiteral(".tmp")));

        TEncryptedZipFile archive(password);
        archive.Open(archivePath, TZipMode::zmRead);
        QCOMPARE(names(archive), expected);
        for (int i = 0; i < archive.Count(); ++i) {
            const TZipEntry entry = archive.Entry(i);
            // Deflate is expected for the tiny files as well: "b.ini" holds a single byte and must
            // still not fall back to storing.
            QCOMPARE(int(entry.Compression), int(ZIP_CM_DEFLATE));
            QCOMPARE(int(entry.Cipher), method);
            QCOMPARE(entry.Encrypted, !password.isEmpty());
            QVERIFY(!entry.IsFolder);
            QVERIFY(!entry.IsSymLink);
            QFile source(path(QStringLiteral("src/") + entry.Name));
            QVERIFY(source.open(QIODevice::ReadOnly));
            QCOMPARE(archive.Read(i), source.readAll());
            // ZIP keeps times in steps of two seconds, rounded down. A file changed at second 1001
            // comes back as 1000, and halving both gives 500, so the comparison tolerates the lost
            // second and nothing more.
            QCOMPARE(entry.Modified.toSecsSinceEpoch() / 2, QFileInfo(source).lastModified().toSecsSinceEpoch() / 2);
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(source.fileName()).constData(), &st), 0);
            QVERIFY(entry.HasMode);
            // The mask removes the file type that stat adds: 0100640 & 0777 leaves 0640.
            QCOMPARE(entry.Mode, quint32(st.st_mode & 0777));
        }
        // A password-less archive reads with any password given.
        if (password.isEmpty()) {
            TEncryptedZipFile other(QStringLiteral("irgendwas"));
            other.Open(archivePath, TZipMode::zmRead);
            // Index 3 is "b.ini" in the order makeSource returns.
            QCOMPARE(other.Read(3), QByteArray("b"));
        }
    }

    void extractEntries_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<TZipCipher>("cipher");
        QTest::addColumn<int>("threads");
        for (const int threads : {1, 3}) {
            const QByteArray suffix = threads == 1 ? ", one thread" : ", three threads";
            QTest::newRow(("no password" + suffix).constData()) << QString() << TZipCipher::zcAes256 << threads;
            QTest::newRow(("AES-256" + suffix).constData()) << Password << TZipCipher::zcAes256 << threads;
            QTest::newRow(("traditional PKWARE" + suffix).constData()) << Password << TZipCipher::zcPkware << threads;
        }
    }
    void extractEntries()
    {
        QFETCH(QString, password);
        QFETCH(TZipCipher, cipher);
        QFETCH(int, threads);
        // Forty files of different content and length, so that a mix-up between threads shows.
        // Number 0 gives 1 * 100 = 100 bytes, number 39 gives 2 * (100 + 1443) = 3086, as
        // repeated() multiplies the two digits of the text.
        for (int i = 0; i < 40; ++i)
            write(QStringLiteral("src/PROCS/va%1.ini").arg(i), QByteArray::number(i).repeated(100 + 37 * i));
        QVERIFY(QFile::setPermissions(path(QStringLiteral("src/PROCS/va7.ini")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QString archivePath = path(QStringLiteral("out.zrk"));
        {
            TZip zip;
            zip.ZipFileName = archivePath;
            zip.SetPassword(password);
            zip.ZipFile()->SetCipher(cipher);
            zip.CreateZipFile(path(QStringLiteral("src")), true, QString());
        }
        // The target folder is made here because ExtractEntries is not expected to create one; the
        // last check of this test relies on exactly that.
        QVERIFY(QDir().mkpath(path(QStringLiteral("out"))));
        TEncryptedZipFile archive(password);
        archive.SetThreads(threads);
        archive.Open(archivePath, TZipMode::zmRead);
        QVector<TZipExtraction> items;
        for (int i = archive.Count() - 1; i >= 0; --i) // any order
            items.append({i, path(QStringLiteral("out/%1.ini").arg(i))});
        QVector<int> reported;
        // The callback appends to a plain vector without a lock, so with three threads too the
        // test relies on its calls not overlapping. A failing QCOMPARE inside leaves just the
        // lambda: the extraction goes on, but the test is marked as failed.
        archive.OnProgress = [&](const TZipProgress& step) {
            reported.append(step.Index);
            QCOMPARE(step.EntryName, archive.Entry(step.Index).Name);
            QCOMPARE(step.Count, archive.Count());
        };
        archive.ExtractEntries(items);
        // Every item once, in the order given.
        QCOMPARE(reported.size(), items.size());
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(reported.at(i), items.at(i).Index);
        for (const TZipExtraction& item : items) {
            const TZipEntry entry = archive.Entry(item.Index);
            QFile source(path(QStringLiteral("src/") + entry.Name));
            QVERIFY(source.open(QIODevice::ReadOnly));
            QFile extracted(item.TargetFile);
            QVERIFY(extracted.open(QIODevice::ReadOnly));
            QCOMPARE(extracted.readAll(), source.readAll());
            QCOMPARE(extracted.permissions(), source.permissions());
            QCOMPARE(QFileInfo(extracted).lastModified().toSecsSinceEpoch() / 2,
                     QFileInfo(source).lastModified().toSecsSinceEpoch() / 2);
        }
        // What follows needs an encrypted archive to provoke a wrong password, so the rows without
        // one end here.
        if (password.isEmpty())
            return;
        // A wrong password stops every thread; the error is the archive's.
        TEncryptedZipFile wrong(QStringLiteral("Kennwort-1235"));
        wrong.SetThreads(threads);
        wrong.Open(archivePath, TZipMode::zmRead);
        QVERIFY_EXCEPTION_THROWN(wrong.ExtractEntries(items), EZipInvalidPassword);
        // So does a target that cannot be written.
        archive.SetPassword(password);
        // Changes the middle one of 40 items, position 20, so there is work both before and after
        // the failure. The folder "fehlt" does not exist, and the expected type is EFileError
        // because the trouble lies with the target, not with the archive. The list is altered
        // last, since the earlier calls need it intact.
        items[items.size() / 2].TargetFile = path(QStringLiteral("fehlt/x.ini"));
        QVERIFY_EXCEPTION_THROWN(archive.ExtractEntries(items), EFileError);
    }

    void passwordFailures_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("details");
        // clang-format off
        QTest::newRow("AES, wrong") << "aes.zip" << "Kennwort-1235" << "invalid password";
        QTest::newRow("AES, none") << "aes.zip" << "" << "no password";
        // Differs from the right password just in the case of its first letter, so the comparison
        // must respect case.
        QTest::newRow("PKWARE, wrong") << "pkware.zip" << "kennwort-1234" << "invalid password";
        QTest::newRow("PKWARE, none") << "pkware.zip" << "" << "no password";
        QTest::newRow("PKWARE, umlaut as Windows-1252") << "umlaut.zip" << "Kennwörteräüß12" << "";
        // clang-format on
    }
    void passwordFailures()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, password);
        QFETCH(QString, details);
        TEncryptedZipFile archive(password);
        archive.Open(DataFolderFixture::TestDataPath(QStringLiteral("zip/") + fixture), TZipMode::zmRead);
        // Looks the entry up by name, so the test does not depend on its position in the fixture;
        // indexOf gives -1 when it is absent, which the next check catches.
        const int index = names(archive).indexOf(QStringLiteral("Mandant/client.ini"));
        QVERIFY(index >= 0);
        if (details.isEmpty()) {
            // The archive was made with the Windows-1252 bytes of this password: it opens.
            QCOMPARE(archive.Read(index), QByteArray("Inhalt eins\r\n"));
            // The umlauts become one byte each: ö is f6, ä e4, ü fc and ß df. The literal is split
            // before "12" because a hex escape takes all hex digits that follow and would
            // otherwise read \xdf12 as one number.
            QCOMPARE(TEncryptedZipFile::PasswordBytes(password, TZipCipher::zcPkware),
                     QByteArray("Kennw\xf6rter\xe4\xfc\xdf"
                                "12"));
            return;
        }
        // The message names the password in German; libzip's words stay in the details.
        try {
            // The two handlers tell the cases apart through the details: a password not given must
            // yield exactly "no password", while for a wrong one the text may continue after
            // "invalid password". Any other exception type passes both handlers and fails the
            // test.
            archive.Read(index);
            QFAIL("read without the right password");
        } catch (const EZipNoPassword& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("Kennwort")), qPrintable(e.Message()));
            QCOMPARE(e.Details(), details);
        } catch (const EZipInvalidPassword& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("Kennwort ist falsch")), qPrintable(e.Message()));
            QVERIFY2(e.Details().startsWith(details), qPrintable(e.Details()));
        }
        // The right one opens it.
        archive.SetPassword(QStringLiteral("Kennwort-1234"));
        QCOMPARE(archive.Read(index), QByteArray("Inhalt eins\r\n"));
    }

    void umlautPasswordForms()
    {
        // AES entries take the UTF-8 bytes, as 7-Zip and WinZip do; the traditional cipher the
        // Windows-1252 bytes, as older tools do.
        write(QStringLiteral("src/a.txt"), "Inhalt");
        // The euro sign is there on purpose: Windows-1252 has it at 0x80 while Latin-1 has no
        // place for it, so a conversion to Latin-1 would be noticed.
        const QString password = QStringLiteral("Kennwörter-äüß€");
        const QByteArray utf8 = password.toUtf8();
        const QByteArray ansi("Kennw\xf6rter-\xe4\xfc\xdf\x80");
        for (const TZipCipher cipher : {TZipCipher::zcAes256, TZipCipher::zcPkware}) {
            const QString archivePath = path(QStringLiteral("umlaut%1.zip").arg(int(cipher)));
            TZip zip;
            zip.ZipFileName = archivePath;
            zip.SetPassword(password);
            zip.ZipFile()->SetCipher(cipher);
            zip.CreateZipFile(path(QStringLiteral("src")), true, QString());
            const bool aes = cipher == TZipCipher::zcAes256;
            // Checked in both directions: the expected form must open the archive and the other
            // one must not. The second line rules out that both forms happen to be the same bytes,
            // as they would be for a pure ASCII password.
            QVERIFY(libzipReadsAll(archivePath, aes ? utf8 : ansi));
            QVERIFY(!libzipReadsAll(archivePath, aes ? ansi : utf8));
        }
        QVERIFY(TEncryptedZipFile::PasswordFitsCodePage(password));
        // Windows-1252 has neither the Greek capital omega nor the emoji in the next line; the
        // latter also takes two QChars, as it lies beyond U+FFFF.
        QVERIFY(!TEncryptedZipFile::PasswordFitsCodePage(QStringLiteral("ΩΩΩΩΩΩΩΩΩΩΩΩ")));
        QVERIFY(!TEncryptedZipFile::PasswordFitsCodePage(QStringLiteral("Kennwort\U0001F600")));
    }

    void otherPasswordFormIsTried_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("utf8");
        // AES with Windows-1252 bytes: the backups of earlier versions; the traditional cipher
        // with UTF-8 bytes: tools that take the password as it is typed on Linux.
        QTest::newRow("AES, Windows-1252") << int(ZIP_EM_AES_256) << false;
        QTest::newRow("traditional, UTF-8") << int(ZIP_EM_TRAD_PKWARE) << true;
    }
    void otherPasswordFormIsTried()
    {
        QFETCH(int, method);
        QFETCH(bool, utf8);
        const QString password = QStringLiteral("Geheim-Pässe1");
        const QByteArray bytes = utf8 ? password.toUtf8() : QByteArray("Geheim-P\xe4sse1");
        const QString archivePath = path(QStringLiteral("fremd.zip"));
        // Many entries: the traditional cipher's one-byte check lets 1 in 256 wrong forms pass,
        // and such an entry must still be read with the right form.
        QVector<QByteArray> contents;
        {
            int code = 0;
            zip_t* z = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
            QVERIFY(z);
            // The wrong form passes the one-byte check for about 600 / 256 entries, so two or
            // three on average. Lengths run from 50 bytes for entry 0 to 3 * 649 = 1947 for entry
            // 599.
            for (int i = 0; i < 600; ++i)
                contents.append(QByteArray::number(i).repeated(50 + i));
            for (int i = 0; i < contents.size(); ++i) {
                // The last argument 0 leaves the buffer with the caller, and libzip takes no copy:
                // it reads the bytes when zip_close writes the archive. The contents must
                // therefore stay alive and unchanged until then, which is why the vector is filled
                // beforehand and declared outside this block.
                zip_source_t* source = zip_source_buffer(z, contents[i].constData(), zip_uint64_t(contents[i].size()),
                                                         0);
                const zip_int64_t at = zip_file_add(z, QByteArray::number(i).constData(), source, 0);
                QVERIFY(at >= 0);
                QCOMPARE(zip_file_set_encryption(z, zip_uint64_t(at), zip_uint16_t(method), bytes.constData()), 0);
            }
            QCOMPARE(zip_close(z), 0);
        }
        TEncryptedZipFile archive(password);
        archive.Open(archivePath, TZipMode::zmRead);
        for (int i = 0; i < contents.size(); ++i)
            QCOMPARE(archive.Read(i), contents.at(i));
        // Has "a" in place of "ä". It is pure ASCII, so its UTF-8 and Windows-1252 forms are the
        // same bytes and trying the other form cannot help; the error must reach the caller.
        archive.SetPassword(QStringLiteral("Geheim-Passe1"));
        QVERIFY_EXCEPTION_THROWN(archive.Read(0), EZipInvalidPassword);
    }

    void exclusion_data()
    {
        QTest::addColumn<QString>("exclude");
        QTest::addColumn<bool>("fullMath");
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QStringList>("expected");
        // Names in the order of the walk: by name, letter case ignored.
        const QString all = QStringLiteral(
            "Backup/alt.zrk|backup/klein.txt|Meeting-Backup.txt|notiz.txt|X/Backup/c.txt|X/d.txt");
        QTest::newRow("nothing excluded") << "" << false << true << all.split('|');
        // A name is dropped when it contains the text, and the test applies to folders and files
        // at each level: "Backup/", "Meeting-Backup.txt" and "X/Backup/" go. "backup/klein.txt"
        // stays because letter case counts here, unlike in the sort order.
        QTest::newRow("containment") << "Backup" << false << true
                                     << QStringList{"backup/klein.txt", "notiz.txt", "X/d.txt"};
        QTest::newRow("exact") << "Backup" << true << true
                               << QStringList{"backup/klein.txt", "Meeting-Backup.txt", "notiz.txt", "X/d.txt"};
        // Semicolons separate the names. If the empty pieces counted, they would be contained in
        // every name and nothing would be left to pack.
        QTest::newRow("two names, empty pieces ignored")
            << ";Backup;;notiz;" << false << true << QStringList{"backup/klein.txt", "X/d.txt"};
        QTest::newRow("exact, case respected")
            << "backup" << true << true
            << QStringList{"Backup/alt.zrk", "Meeting-Backup.txt", "notiz.txt", "X/Backup/c.txt", "X/d.txt"};
        QTest::newRow("not recursive") << "" << false << false << QStringList{"Meeting-Backup.txt", "notiz.txt"};
    }
    void exclusion()
    {
        QFETCH(QString, exclude);
        QFETCH(bool, fullMath);
        QFETCH(bool, recursive);
        QFETCH(QStringList, expected);
        // The folders "Backup" and "backup" must be able to exist side by side, so the test needs
        // a file system that respects case. The write order differs from the expected order.
        for (const char* name :
             {"Backup/alt.zrk", "Meeting-Backup.txt", "backup/klein.txt", "notiz.txt", "X/Backup/c.txt", "X/d.txt"})
            write(QStringLiteral("src/") + QLatin1String(name), name);
        TEncryptedZipFile archive;
        archive.Open(path(QStringLiteral("out.zip")), TZipMode::zmWrite);
        QVERIFY(archive.AddDirectory(path(QStringLiteral("src")), QString(), recursive, TZipCompression::zcDeflate,
                                     exclude, fullMath));
        // The archive must be closed before namesOf opens the same path, since Close is what
        // writes it.
        archive.Close();
        QCOMPARE(namesOf(path(QStringLiteral("out.zip"))), expected);
    }

    void linksAndPrefixes()
    {
        write(QStringLiteral("outside/geheim.txt"), "nicht sichern");
        write(QStringLiteral("src/a.txt"), "a");
        QVERIFY(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("src/Ordnerlink"))));
        QVERIFY(QFile::link(path(QStringLiteral("outside/geheim.txt")), path(QStringLiteral("src/Dateilink"))));
        // A link back to the folder being walked: a walk that followed it would go round in
        // circles. The two links before it lead out of the source, to a folder and to a file.
        QVERIFY(QFile::link(path(QStringLiteral("src")), path(QStringLiteral("src/Schleife"))));
        TZip zip;
        zip.ZipFileName = path(QStringLiteral("out.zip"));
        zip.ZipFileMode = TZipMode::zmWrite;
        QVERIFY(zip.ZipOpen());
        // The prefix is deliberately untidy: the outer spaces must go and the backslash must
        // become a slash, giving "Daten/Kopie/a.txt".
        QVERIFY(zip.ZipFile()->AddDirectory(path(QStringLiteral("src")), QStringLiteral(" Daten\\Kopie "), true,
                                            TZipCompression::zcDeflate, QString(), false));
        zip.ZipAddFile(path(QStringLiteral("src/a.txt")), QStringLiteral("SEND"));
        // Named directly, the file is packed, though the walk left out the link to it. With no
        // folder given, the entry name is the bare file name; with "SEND" above it is
        // "SEND/a.txt".
        zip.ZipAddFile(path(QStringLiteral("outside/geheim.txt")), QString());
        zip.ZipClose();
        QCOMPARE(namesOf(zip.ZipFileName), (QStringList{"Daten/Kopie/a.txt", "SEND/a.txt", "geheim.txt"}));
        // What was left out is named, relative to the folder added.
        QCOMPARE(zip.ZipFile()->LeftOut(), (QStringList{"Dateilink", "Ordnerlink", "Schleife"}));
    }

    void storedEntriesRead()
    {
        write(QStringLiteral("src/a.txt"), QByteArray(5000, 'x'));
        TZip zip;
        zip.ZipFileName = path(QStringLiteral("stored.zip"));
        zip.ZipCompression = TZipCompression::zcStored;
        zip.CreateZipFile(path(QStringLiteral("src")), true, QString());
        TEncryptedZipFile archive;
        archive.Open(zip.ZipFileName, TZipMode::zmRead);
        QCOMPARE(int(archive.Entry(0).Compression), int(ZIP_CM_STORE));
        QCOMPARE(archive.Read(0), QByteArray(5000, 'x'));
        // 5000 equal bytes would deflate to a tiny fraction. A file larger than 5000 bytes, data
        // plus headers, shows that they were stored as they are and not merely labelled so.
        QCOMPARE(QFileInfo(zip.ZipFileName).size() > 5000, true);
    }

    void emptyFolderGivesEmptyArchive()
    {
        QVERIFY(QDir().mkpath(path(QStringLiteral("src/leer"))));
        TZip zip;
        zip.ZipFileName = path(QStringLiteral("leer.zip"));
        zip.CreateZipFile(path(QStringLiteral("src")), true, QString());
        // By default libzip writes no file for an archive without entries, so this case needs
        // handling of its own. The subfolder "leer" must not become an entry either, as the count
        // of 0 shows.
        QVERIFY(QFileInfo::exists(zip.ZipFileName));
        TEncryptedZipFile archive;
        archive.Open(zip.ZipFileName, TZipMode::zmRead);
        QCOMPARE(archive.Count(), 0);
    }

    void failedWriteLeavesNoArchive_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread") << 1;
        QTest::newRow("partial archives") << 3;
    }
    void failedWriteLeavesNoArchive()
    {
        QFETCH(int, threads);
        // A folder that cannot be walked: no archive at all.
        TZip zip;
        zip.ZipFileName = path(QStringLiteral("out.zip"));
        try {
            zip.CreateZipFile(path(QStringLiteral("fehlt")), true, QString());
            QFAIL("archive of a missing folder");
        } catch (const EZipError& e) {
            QVERIFY(e.Message().contains(QStringLiteral("kann nicht gelesen werden")));
        }
        QVERIFY(!QFileInfo::exists(zip.ZipFileName));

        // A file that is gone when the archive is written: the archive that was there stays as
        // it was, and no temporary file is left.
        write(QStringLiteral("src/a.txt"), "a");
        write(QStringLiteral("src/b.txt"), "b");
        zip.CreateZipFile(path(QStringLiteral("src")), true, QString());
        const QByteArray before = BackupTest::Tree(FDir->path()).value(QStringLiteral("out.zip"));
        // Guards the comparison further down: value() gives an empty array for an absent file, and
        // two empty arrays would compare equal.
        QVERIFY(!before.isEmpty());
        {
            TEncryptedZipFile archive(Password);
            archive.SetThreads(threads);
            archive.Open(zip.ZipFileName, TZipMode::zmWrite);
            archive.Add(path(QStringLiteral("src/a.txt")), QStringLiteral("a.txt"), TZipCompression::zcDeflate);
            archive.Add(path(QStringLiteral("src/b.txt")), QStringLiteral("b.txt"), TZipCompression::zcDeflate);
            // Removed after Add has accepted it and before Close. Add keeps the path and the
            // content is read at Close, so the failure has to surface there, when "a.txt" may
            // already have been processed.
            QVERIFY(QFile::remove(path(QStringLiteral("src/b.txt"))));
            QVERIFY_EXCEPTION_THROWN(archive.Close(), EZipError);
            QVERIFY(!archive.IsOpen());
        }
        QCOMPARE(BackupTest::Tree(FDir->path()).value(QStringLiteral("out.zip")), before);
        // Lists the files directly in the temporary folder; a leftover temporary or partial
        // archive beside "out.zip" would appear as a further name.
        QCOMPARE(QDir(FDir->path()).entryList(QDir::Files), QStringList{"out.zip"});

        // Discarded: nothing written.
        TEncryptedZipFile discarded;
        discarded.Open(path(QStringLiteral("x.zip")), TZipMode::zmWrite);
        discarded.Add(path(QStringLiteral("src/a.txt")), QStringLiteral("a.txt"), TZipCompression::zcDeflate);
        discarded.Discard();
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("x.zip"))));
    }

    void releaseClosesUnlessUnwinding()
    {
        write(QStringLiteral("src/a.txt"), "a");
        {
            // No ZipClose follows: the destructor at the end of the block has to finish the
            // archive.
            TZip zip;
            zip.ZipFileName = path(QStringLiteral("released.zip"));
            QVERIFY(zip.ZipOpen());
            zip.ZipAddFile(path(QStringLiteral("src/a.txt")), QString());
        }
        QCOMPARE(namesOf(path(QStringLiteral("released.zip"))), QStringList{"a.txt"});
        try {
            TZip zip;
            zip.ZipFileName = path(QStringLiteral("unwound.zip"));
            QVERIFY(zip.ZipOpen());
            zip.ZipAddFile(path(QStringLiteral("src/a.txt")), QString());
            // The exception destroys zip before the handler runs. A destructor called during
            // unwinding must discard, otherwise a half-filled archive would look like a complete
            // one.
            throw EVelloxError(QStringLiteral("Abbruch"));
        } catch (const EVelloxError&) {
        }
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("unwound.zip"))));
    }

    void openAndOperationErrors()
    {
        // Starts with the signature of a local header but has no end record. Such a file is
        // reported as damaged, whereas one without any trace of the format is reported as no ZIP
        // archive at all.
        write(QStringLiteral("kein.zip"), "PK\x03\x04 kein Archiv");
        TZip zip;
        zip.ZipFileMode = TZipMode::zmRead;
        // The reason names the archive and says in German what stopped it.
        QString reason;
        zip.ZipFileName = path(QStringLiteral("fehlt.zip"));
        // ZipOpen answers with false and fills the reason, while TEncryptedZipFile::Open reports
        // through an exception.
        QVERIFY(!zip.ZipOpen(&reason));
        QCOMPARE(reason, QStringLiteral("Das Archiv \"%1\" kann nicht geöffnet werden: Die Datei existiert nicht")
                             .arg(QDir::toNativeSeparators(zip.ZipFileName)));
        zip.ZipFileName = path(QStringLiteral("kein.zip"));
        QVERIFY(!zip.ZipOpen(&reason));
        QVERIFY2(reason.contains(QStringLiteral("kein.zip")) && reason.contains(QStringLiteral("beschädigt")),
                 qPrintable(reason));

        TEncryptedZipFile closed;
        try {
            closed.Read(0);
            QFAIL("read from a closed archive");
        } catch (const EZipInvalidOperation& e) {
            QCOMPARE(e.Message(), QStringLiteral("invalid stream operation!"));
        }
        TEncryptedZipFile reading;
        reading.Open(DataFolderFixture::TestDataPath(QStringLiteral("zip/aes.zip")), TZipMode::zmRead);
        QVERIFY_EXCEPTION_THROWN(reading.Add(path(QStringLiteral("kein.zip")), QStringLiteral("x"),
                                             TZipCompression::zcDeflate),
                                 EZipInvalidOperation);
        // Count() is the first index past the end, so this checks the upper bound exactly.
        QVERIFY_EXCEPTION_THROWN(reading.Read(reading.Count()), EZipInvalidOperation);
    }

    void damagedEntryIsNoticed()
    {
        write(QStringLiteral("src/a.txt"), QByteArray(20000, 'a') + binaryContent());
        TZip zip;
        zip.ZipFileName = path(QStringLiteral("out.zip"));
        zip.ZipCompression = TZipCompression::zcStored;
        zip.CreateZipFile(path(QStringLiteral("src")), true, QString());
        QFile file(zip.ZipFileName);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Offset 10000 lies among the 20000 letters "a", as the local header before them is short
        // and the data is stored. Three letters are replaced by three others, so all lengths and
        // headers still fit and the checksum alone can reveal the change.
        QVERIFY(file.seek(10000));
        QVERIFY(file.write("XYZ") == 3);
        file.close();
        TEncryptedZipFile archive;
        archive.Open(zip.ZipFileName, TZipMode::zmRead);
        try {
            archive.Read(0);
            QFAIL("damaged entry read");
        } catch (const EZipError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("Prüfsumme")), qPrintable(e.Message()));
            QVERIFY2(e.Details().contains(QStringLiteral("CRC error")), qPrintable(e.Details()));
        }
    }

    // libzip's reasons as the program can meet them, in German; the English original stays
    // in the details (the error report shows them).
    void libzipReasonsInGerman_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("original");
        // clang-format off
        QTest::newRow("not a zip") << "nozip" << "kein ZIP-Archiv" << "Not a zip archive";
        QTest::newRow("truncated") << "truncated" << "beschädigt" << "";
        QTest::newRow("damaged Deflate data") << "zlib" << "komprimierten Daten sind beschädigt" << "Zlib error";
        QTest::newRow("damaged stored data") << "crc" << "Prüfsumme" << "CRC error";
        // clang-format on
    }
    void libzipReasonsInGerman()
    {
        QFETCH(QString, kind);
        QFETCH(QString, german);
        QFETCH(QString, original);
        const QString archivePath = path(QStringLiteral("a.zip"));
        if (kind == QLatin1String("nozip")) {
            write(QStringLiteral("a.zip"), QByteArray(2000, 'x'));
        } else {
            write(QStringLiteral("src/a.txt"), kind == QLatin1String("crc") ? binaryContent() : QByteArray(50000, 'a'));
            TZip zip;
            zip.ZipFileName = archivePath;
            zip.ZipCompression = kind == QLatin1String("crc") ? TZipCompression::zcStored : TZipCompression::zcDeflate;
            zip.CreateZipFile(path(QStringLiteral("src")), true, QString());
            QFile file(archivePath);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const QByteArray bytes = file.readAll();
            if (kind == QLatin1String("truncated")) {
                // Without a comment the end record of a ZIP takes 22 bytes, so cutting 30 removes
                // it together with the tail of the central directory.
                QVERIFY(file.resize(bytes.size() - 30));
            } else {
                // The first bytes of the entry's data, after its local header.
                const int data = 30 + quint8(bytes[26]) + 256 * quint8(bytes[27]) + quint8(bytes[28])
                                 + 256 * quint8(bytes[29]);
                // For Deflate the first byte becomes 0xff, whose low three bits announce a last
                // block of the reserved type 3, so inflating fails at once. For stored data the
                // write lands 1000 bytes in, where binaryContent has no 0xff, so the checksum must
                // change.
                QVERIFY(file.seek(data + (kind == QLatin1String("crc") ? 1000 : 0)));
                QCOMPARE(file.write("\xff\xff\xff\xff", 4), qint64(4));
            }
        }
        QString message;
        QString details;
        // Covers Open as well as Read: depending on the damage the archive is refused at the start
        // or when its data is read, and both must give the same kind of message.
        try {
            TEncryptedZipFile archive;
            archive.Open(archivePath, TZipMode::zmRead);
            archive.Read(0);
            QFAIL("a damaged archive was read");
        } catch (const EZipError& e) {
            message = e.Message();
            details = e.Details();
        }
        QVERIFY2(message.contains(german), qPrintable(message));
        for (const char* english : {"Not a zip", "Zlib error", "CRC error", "inconsistent", "Premature", "truncated"})
            QVERIFY2(!message.contains(QLatin1String(english)), qPrintable(message));
        QVERIFY2(details.contains(original) && !details.isEmpty(), qPrintable(details));
    }

    void entryLargerThanDeclaredIsStopped()
    {
        // An entry whose header declares 1000 bytes and that inflates to 8 MiB.
        write(QStringLiteral("src/a.txt"), QByteArray(8 << 20, '\0'));
        const QString archivePath = path(QStringLiteral("bomb.zip"));
        TZip zip;
        zip.ZipFileName = archivePath;
        zip.CreateZipFile(path(QStringLiteral("src")), true, QString());
        QFile file(archivePath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // 1000 as four bytes, lowest first: 0xe8 + 3 * 256 = 232 + 768.
        const QByteArray declared("\xe8\x03\x00\x00", 4);
        // The uncompressed size of the local header (offset 22) and of the central one (24).
        bytes.replace(22, 4, declared);
        // The central directory follows the entry data and has one record here, so the last match
        // is that record and not a chance match in the data. Both replacements keep the length, so
        // this offset and the later rewrite of the whole file stay valid.
        const int central = bytes.lastIndexOf(QByteArray("PK\x01\x02", 4));
        QVERIFY(central > 0);
        bytes.replace(central + 24, 4, declared);
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        file.close();

        TEncryptedZipFile archive;
        archive.Open(archivePath, TZipMode::zmRead);
        QCOMPARE(archive.Entry(0).Size, qint64(1000));
        const QString target = path(QStringLiteral("out.txt"));
        try {
            archive.Extract(0, target);
            QFAIL("the entry was extracted beyond its declared size");
        } catch (const EZipError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("mehr Daten")), qPrintable(e.Message()));
        }
        // Stopped at the first piece beyond the declared size, not at the end of the entry.
        QVERIFY(QFileInfo(target).size() <= 1000);
        QVERIFY_EXCEPTION_THROWN(archive.Read(0), EZipError);
    }

    void entryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("plain") << "Mandant/PROCS/va1.ini" << true << "Mandant/PROCS/va1.ini";
        QTest::newRow("folder") << "Mandant/PROCS/" << true << "Mandant/PROCS";
        QTest::newRow("backslashes inside") << "Mandant\\TOM\\a.rtf" << true << "Mandant/TOM/a.rtf";
        QTest::newRow("dot steps dropped") << "./Mandant//a.ini" << true << "Mandant/a.ini";
        QTest::newRow("dots in a name") << "Verein e.V./a..b.ini" << true << "Verein e.V./a..b.ini";
        // Resolves to an empty path and is still accepted, while rejected names give an empty path
        // too. A caller must look at Safe and cannot tell the cases apart by Path.
        QTest::newRow("the folder itself") << "./" << true << "";
        QTest::newRow("parent") << "../x" << false << "";
        QTest::newRow("parent inside") << "Mandant/../../x" << false << "";
        QTest::newRow("parent with backslash") << "Mandant\\..\\..\\x" << false << "";
        QTest::newRow("absolute") << "/etc/passwd" << false << "";
        QTest::newRow("absolute backslash") << "\\Windows\\x" << false << "";
        QTest::newRow("UNC") << "\\\\server\\share\\x" << false << "";
        QTest::newRow("drive") << "C:/x" << false << "";
        QTest::newRow("drive without delimiter") << "c:x" << false << "";
        QTest::newRow("drive further down") << "a/D:/x" << false << "";
        QTest::newRow("empty") << "" << false << "";
        // Built from pieces because a plain literal converted to QString would end at the NUL, and
        // the test would see just "evil".
        QTest::newRow("NUL") << QStringLiteral("evil") + QChar(0) + QStringLiteral("nul.ini") << false << "";
        // Split after the escape since "b" is a hex digit: "\x01b" would be the single character
        // 0x1b.
        QTest::newRow("control character") << "a\x01"
                                              "b.ini"
                                           << false << "";
        QTest::newRow("line break") << "Mandant/a\nb.ini" << false << "";
        QTest::newRow("DEL") << "a\x7f" << false << "";
        QTest::newRow("C1 control") << QStringLiteral("a\u0085b") << false << "";
        QTest::newRow("tab") << "a\tb.ini" << false << "";
    }
    void entryNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QFETCH(QString, resolved);
        const EntryNames::TEntryPath result = EntryNames::Resolve(name);
        QCOMPARE(result.Safe, safe);
        QCOMPARE(result.Path, resolved);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output included below
// is required because the Q_OBJECT class is defined in a source file, and it must come after the
// class.
QTEST_GUILESS_MAIN(TestZip)
#include "test_zip.moc"
