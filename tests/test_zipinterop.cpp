// Our archives in the common zip tools, and theirs in ours. A missing tool skips its case.
#include "backup/BackupFiles.h"
#include "backup/SafeRestore.h"
#include "backup/ZelZip.h"
#include "backup_support.h"

#include <sys/stat.h>

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// QtTest carries the values of a data column in a QVariant. Without this declaration
// addColumn<TZipCipher> and QFETCH would not compile.
Q_DECLARE_METATYPE(TZipCipher)

namespace {

// ASCII only, so that its bytes are the same in UTF-8 and in Windows-1252 and the encoding cannot
// decide a test. The umlaut cases bring passwords of their own.
const QString Password = QStringLiteral("Kennwort-1234");

// Takes the archive and, optionally, a password. zipfile wants the password as bytes, hence the
// encode. testzip() reads all entries and returns the name of the first bad one, which ends the
// script with code 2. Otherwise each entry gives a line with its name and unpacked size, such as
// "system_0x03.ini 12".
const char* const PythonCheck = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    if len(sys.argv) > 2:
        z.setpassword(sys.argv[2].encode('cp1252'))
    if z.testzip() is not None:
        sys.exit(2)
    for info in z.infolist():
        sys.stdout.write('%s %d\n' % (info.filename, len(z.read(info))))
)";

} // namespace

// The cases follow one pattern: write a tree below src, pack it with our code or with a foreign
// tool, then let the other side read it. QtTest runs all of them on a single object, so only what
// init() renews starts afresh.
class TestZipInterop : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init() can replace it. Replacing it destroys the previous folder
    // object, which removes that folder from the disk.
    std::unique_ptr<QTemporaryDir> FDir;
    // Set by makeArchive() and by the partial archive case. It is not reset between cases, so a
    // case must set it before handing it to a tool. Foreign archives use local paths instead.
    QString FArchive;

    // The result points into the current folder and goes stale with the next init().
    QString path(const QString& relative) const { return FDir->filePath(relative); }

    void write(const QString& relative, const QByteArray& bytes) { BackupTest::WriteFile(path(relative), bytes); }

    // Packs three files whose sizes and order unzipAndPythonReadPlainArchives() compares
    // literally, so a change here needs one there. Password and cipher are set before
    // CreateZipFile(), which writes the archive. That case passes an empty password and expects an
    // unencrypted archive in spite of the cipher argument.
    void makeArchive(const QString& password, TZipCipher cipher)
    {
        write(QStringLiteral("src/Müller GmbH/client.ini"), "[CLIENT1]\r\nclient=Müller GmbH\r\n");
        write(QStringLiteral("src/Müller GmbH/PROCS/va1.ini"), QByteArray(40000, 'v'));
        write(QStringLiteral("src/system_0x03.ini"), "[Settings]\r\n");
        FArchive = path(QStringLiteral("Sicherung.zrk"));
        TZip zip;
        zip.ZipFileName = FArchive;
        zip.SetPassword(password);
        zip.ZipFile()->SetCipher(cipher);
        zip.CreateZipFile(path(QStringLiteral("src")), true, QString());
    }

    static void requireTool(const QString& tool)
    {
        if (!BackupTest::HasTool(tool))
            QSKIP(qPrintable(tool + QStringLiteral(" is not installed")));
    }

    // What our reader makes of an archive written by another tool.
    QMap<QString, QByteArray> readAll(const QString& archivePath, const QString& password)
    {
        // The map sorts by name, so callers compare names and contents but not the order of the
        // entries. Folder entries, which zip -r writes as well, are left out below.
        QMap<QString, QByteArray> content;
        TEncryptedZipFile archive(password);
        archive.Open(archivePath, TZipMode::zmRead);
        for (int i = 0; i < archive.Count(); ++i) {
            if (!archive.Entry(i).IsFolder)
                content.insert(archive.Entry(i).Name, archive.Read(i));
        }
        return content;
    }

private slots:
    // QtTest calls this before every test function and again before every data row, so no row
    // finds the files of the one before.
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
    }

    // QtTest pairs a _data function with the test of the same name and runs that test once for
    // each row.
    void sevenZipTestsOurEncryptedArchives_data()
    {
        QTest::addColumn<TZipCipher>("cipher");
        QTest::newRow("AES-256") << TZipCipher::zcAes256;
        QTest::newRow("traditional") << TZipCipher::zcPkware;
    }
    void sevenZipTestsOurEncryptedArchives()
    {
        QFETCH(TZipCipher, cipher);
        requireTool(QStringLiteral("7z"));
        makeArchive(Password, cipher);
        // 7z wants the password joined to its switch, as in "-pKennwort-1234". Separated from it,
        // the password would be taken for another argument.
        const auto right = BackupTest::RunTool(QStringLiteral("7z"), {"t", "-p" + Password, FArchive});
        QVERIFY2(right.ExitCode == 0, right.Output.constData());
        QVERIFY(right.Output.contains("Everything is Ok"));
        // Only the last digit differs from the right password. A wrong password can by chance pass
        // the short check at the start of an entry, about once in 256 times with the traditional
        // cipher. The "t" command reads the data to the end, where the checksum or authentication
        // code still fails.
        const auto wrong = BackupTest::RunTool(QStringLiteral("7z"), {"t", "-pKennwort-1235", FArchive});
        QVERIFY2(wrong.ExitCode != 0, wrong.Output.constData());
        const auto none = BackupTest::RunTool(QStringLiteral("7z"), {"t", FArchive});
        QVERIFY2(none.ExitCode != 0, none.Output.constData());
        // The checks above would also pass if the archive had been written with the traditional
        // cipher. The technical listing names the method of each entry and settles it.
        if (cipher == TZipCipher::zcAes256)
            QVERIFY(BackupTest::RunTool(QStringLiteral("7z"), {"l", "-slt", FArchive}).Output.contains("AES-256"));
    }

    void unzipAndPythonReadPlainArchives()
    {
        makeArchive(QString(), TZipCipher::zcAes256);
        // unzip is optional here: where it is absent, the Python half still runs.
        if (BackupTest::HasTool(QStringLiteral("unzip"))) {
            const auto run = BackupTest::RunTool(QStringLiteral("unzip"), {"-t", FArchive});
            QVERIFY2(run.ExitCode == 0, run.Output.constData());
            QVERIFY(run.Output.contains("No errors detected"));
        }
        requireTool(QStringLiteral("python3"));
        const auto run = BackupTest::RunTool(QStringLiteral("python3"),
                                             {"-c", QString::fromLatin1(PythonCheck), FArchive});
        QVERIFY2(run.ExitCode == 0, run.Output.constData());
        // The names are relative to src and stand in archive order; a folder entry would add a
        // line and fail the comparison. The 32 bytes of client.ini are 11 for "[CLIENT1]" with its
        // line end and 21 for the second line, where ü takes two bytes in UTF-8.
        QCOMPARE(QString::fromUtf8(run.Output).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"Müller GmbH/client.ini 32", "Müller GmbH/PROCS/va1.ini 40000", "system_0x03.ini 12"}));
    }

    void traditionalFormOpensInUnzipAndPython()
    {
        // The traditional cipher is the one that older tools know; an umlaut goes as its
        // Windows-1252 byte.
        const QString password = QStringLiteral("Kennwörter-1234");
        // The ö must go into the key as the single byte F6, which is what the script's cp1252
        // encoding yields. As UTF-8 it would be C3 B6, and Python would reject the password.
        makeArchive(password, TZipCipher::zcPkware);
        requireTool(QStringLiteral("python3"));
        const auto run = BackupTest::RunTool(QStringLiteral("python3"),
                                             {"-c", QString::fromLatin1(PythonCheck), FArchive, password});
        QVERIFY2(run.ExitCode == 0, run.Output.constData());
        // The search text leaves out the client folder, whose name has an umlaut, so the encoding
        // of Python's output does not matter.
        QVERIFY(run.Output.contains("PROCS/va1.ini 40000"));
    }

    void sevenZipOpensOurAesBackupWithAnUmlautPassword()
    {
        // 7-Zip and WinZip take an AES password as UTF-8.
        requireTool(QStringLiteral("7z"));
        const QString password = QStringLiteral("Geheim-Pässe1");
        makeArchive(password, TZipCipher::zcAes256);
        const auto right = BackupTest::RunTool(QStringLiteral("7z"), {"t", "-p" + password, FArchive});
        QVERIFY2(right.ExitCode == 0 && right.Output.contains("Everything is Ok"), right.Output.constData());
        // The same password with a plain "a" must fail, which shows that the umlaut is not reduced
        // to its base letter when the key is derived.
        const auto wrong = BackupTest::RunTool(QStringLiteral("7z"), {"t", "-pGeheim-Passe1", FArchive});
        QVERIFY2(wrong.ExitCode != 0, wrong.Output.constData());
    }

    // A backup of many files is written in partial archives whose entries are copied raw into
    // it; a file too large for a part goes in directly between them. The tools must see one
    // whole archive, entries in order, every one with its own check.
    void partialArchivesJoinedPassTheTools_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<TZipCipher>("cipher");
        QTest::newRow("no password") << QString() << TZipCipher::zcAes256;
        QTest::newRow("AES-256") << Password << TZipCipher::zcAes256;
        QTest::newRow("traditional") << Password << TZipCipher::zcPkware;
    }
    void partialArchivesJoinedPassTheTools()
    {
        QFETCH(QString, password);
        QFETCH(TZipCipher, cipher);
        requireTool(QStringLiteral("7z"));
        QStringList expected;
        // Sizes grow with the number: file 0 has 10 bytes, file 150 has 3 * 1960 = 5880 and file
        // 299 has 3 * 3897 = 11691. Contents differ too, so an entry joined with another's data or
        // checksum would not pass.
        for (int i = 0; i < 300; ++i) {
            // Padding to three digits, as in va007.ini, makes the order by name equal the order by
            // number, which the comparison of names relies on.
            const QString name = QStringLiteral("Mandant/PROCS/va%1.ini").arg(i, 3, 10, QLatin1Char('0'));
            write(QStringLiteral("src/") + name, QByteArray::number(i).repeated(10 + i * 13));
            expected << name;
            // The large file has to land in the middle of the archive. "va150groß.pdf" sorts after
            // "va150.ini", because "." comes before "g", and before "va151.ini".
            if (i == 150) {
                write(QStringLiteral("src/Mandant/PROCS/va150groß.pdf"), BackupTest::noise(17 * 1024 * 1024, 3));
                expected << QStringLiteral("Mandant/PROCS/va150groß.pdf");
            }
        }
        FArchive = path(QStringLiteral("Sicherung.zrk"));
        TZip zip;
        zip.ZipFileName = FArchive;
        zip.SetPassword(password);
        zip.ZipFile()->SetCipher(cipher);
        // makeArchive() sets no thread count and writes only its three files, so the archive is
        // set up by hand here.
        zip.ZipFile()->SetThreads(4);
        zip.CreateZipFile(path(QStringLiteral("src")), true, QString());

        // Without a password the switch is left out altogether instead of passing a bare "-p".
        const QStringList withPassword = password.isEmpty() ? QStringList() : QStringList{"-p" + password};
        const auto tested = BackupTest::RunTool(QStringLiteral("7z"), QStringList{"t"} << withPassword << FArchive);
        QVERIFY2(tested.ExitCode == 0 && tested.Output.contains("Everything is Ok"), tested.Output.constData());
        // 300 small files and the large one. 7z counts folders separately.
        QVERIFY2(tested.Output.contains("Files: 301"), tested.Output.constData());
        const auto listed = BackupTest::RunTool(QStringLiteral("7z"),
                                                QStringList{"l", "-slt"} << withPassword << FArchive);
        QStringList names;
        for (const QByteArray& line : listed.Output.split('\n')) {
            // The listing also gives a path for the archive itself, which the .zrk ending filters
            // out. The 7 skipped characters are "Path = ".
            if (line.startsWith("Path = ") && !line.endsWith(".zrk"))
                names << QString::fromUtf8(line.mid(7)).trimmed();
        }
        // Compares the order as well as the names, and would also fail on an additional folder
        // entry.
        QCOMPARE(names, expected);
        if (!password.isEmpty())
            QCOMPARE(listed.Output.count("Encrypted = +"), 301);
        // Info-ZIP's unzip cannot decrypt AES, so that row ends with 7z. Unlike 7z, unzip takes
        // the password as an argument of its own after -P.
        if (cipher == TZipCipher::zcPkware || password.isEmpty()) {
            requireTool(QStringLiteral("unzip"));
            const QStringList unzipPassword = password.isEmpty() ? QStringList() : QStringList{"-P", password};
            const auto run = BackupTest::RunTool(QStringLiteral("unzip"),
                                                 QStringList{"-t"} << unzipPassword << FArchive);
            QVERIFY2(run.ExitCode == 0 && run.Output.contains("No errors detected"), run.Output.constData());
        }
    }

    // Archives of other tools, restored as a backup: 7-Zip with AES (version AE-2, whose CRC
    // field is always 0) and its traditional cipher, Info-ZIP plain and with a password.
    void theirArchivesRestore_data()
    {
        // The options reach only 7z; the Info-ZIP rows leave them empty, since zip encrypts with
        // the traditional cipher whenever it gets a password.
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("password");
        // p7zip writes AES only with passwords of ASCII characters.
        QTest::newRow("7-Zip AES-256") << "7z" << QStringList{"-mem=AES256"} << Password;
        QTest::newRow("7-Zip AES-128") << "7z" << QStringList{"-mem=AES128"} << Password;
        QTest::newRow("7-Zip traditional") << "7z" << QStringList{"-mem=ZipCrypto"} << Password;
        QTest::newRow("Info-ZIP") << "zip" << QStringList() << QString();
        QTest::newRow("Info-ZIP with password") << "zip" << QStringList() << Password;
    }
    void theirArchivesRestore()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, options);
        QFETCH(QString, password);
        requireTool(tool);
        write(QStringLiteral("src/Mandant/client.ini"), "[CLIENT1]\r\nclient=Mandant\r\n");
        write(QStringLiteral("src/Mandant/PROCS/IMG/va-risk1.jpg"), BackupTest::noise(150000, 11));
        write(QStringLiteral("src/system_0x03.ini"), QByteArray(20000, 's'));
        // Mode 0600 differs from the 0644 that a usual umask gives a new file, so the check at the
        // end can tell that the mode came through the archive.
        QVERIFY(QFile::setPermissions(path(QStringLiteral("src/Mandant/client.ini")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QString archive = path(QStringLiteral("fremd.zrk"));
        QStringList arguments;
        if (tool == QLatin1String("7z")) {
            arguments << "a"
                      << "-tzip" << options;
            if (!password.isEmpty())
                arguments << "-p" + password;
            arguments << archive << "Mandant"
                      << "system_0x03.ini";
        } else {
            arguments << "-r"
                      << "-q";
            if (!password.isEmpty())
                arguments << "-P" << password;
            arguments << archive << "Mandant"
                      << "system_0x03.ini";
        }
        // The tool runs inside src, so the entries start at "Mandant" and "system_0x03.ini", the
        // layout of a data folder.
        const auto made = BackupTest::RunTool(tool, arguments, path(QStringLiteral("src")));
        QVERIFY2(made.ExitCode == 0, made.Output.constData());
        if (options.contains(QStringLiteral("-mem=AES256")))
            QVERIFY(BackupTest::RunTool(QStringLiteral("7z"), {"l", "-slt", archive}).Output.contains("AES-256"));

        QTemporaryDir dataFolder;
        // A client that the archive does not contain. The trees below can match only if the
        // restore replaces the old content instead of merging into it.
        BackupTest::WriteFile(dataFolder.filePath(QStringLiteral("Alt/client.ini")), "alt");
        const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(dataFolder.path(), archive, password);
        QVERIFY2(result.Success, qPrintable(result.Error));
        QCOMPARE(BackupTest::Tree(dataFolder.path()), BackupTest::Tree(path(QStringLiteral("src"))));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(dataFolder.filePath(QStringLiteral("Mandant/client.ini"))).constData(), &st),
                 0);
        // The mask drops the file type bits: a regular file's 0100600 becomes 0600.
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }

    void tamperedAesEntryIsRefused_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("where");
        // Noise stays as it is in Deflate's stored blocks: a changed byte there inflates
        // without complaint, and only the authentication code can tell.
        // clang-format off
        QTest::newRow("Deflate, data") << "Deflate" << "data";
        QTest::newRow("Deflate, authentication code") << "Deflate" << "code";
        QTest::newRow("stored, data") << "Copy" << "data";
        QTest::newRow("stored, authentication code") << "Copy" << "code";
        // clang-format on
    }
    void tamperedAesEntryIsRefused()
    {
        QFETCH(QString, method);
        QFETCH(QString, where);
        requireTool(QStringLiteral("7z"));
        // Noise hardly compresses, so about 100000 bytes of data lie in the archive with either
        // method. The offset for the "data" rows depends on that.
        const QByteArray content = BackupTest::noise(100000, 5);
        write(QStringLiteral("src/Mandant/PROCS/IMG/va-risk1.jpg"), content);
        const QString archive = path(QStringLiteral("fremd.zrk"));
        const auto made = BackupTest::RunTool(
            QStringLiteral("7z"), {"a", "-tzip", "-mem=AES256", "-mm=" + method, "-p" + Password, archive, "Mandant"},
            path(QStringLiteral("src")));
        QVERIFY2(made.ExitCode == 0, made.Output.constData());
        // 7-Zip stores folder entries too, so the one file need not be at index 0.
        const auto fileIndex = [](const TEncryptedZipFile& zip) {
            for (int i = 0; i < zip.Count(); ++i) {
                if (!zip.Entry(i).IsFolder)
                    return i;
            }
            return -1;
        };
        {
            // Reading the untouched archive first proves that the later refusal comes from the
            // changed byte alone. The block ends the reader's life before the file is opened for
            // writing.
            TEncryptedZipFile intact(Password);
            intact.Open(archive, TZipMode::zmRead);
            QCOMPARE(intact.Read(fileIndex(intact)), content);
        }
        // The file's data, the last in the archive (7-Zip's folder entries hold none), end with
        // 10 bytes of authentication code just before the central directory.
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        // The signature that starts each central directory record. It ends the file's data, so
        // both offsets are counted back from here.
        const int central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
        QVERIFY(central > 0);
        // With the code in the last 10 bytes before the directory, central - 5 falls inside it,
        // while central - 50000 falls about halfway into the data.
        const int at = where == QLatin1String("code") ? central - 5 : central - 50000;
        QVERIFY(file.seek(at));
        // XOR with 0x20 flips exactly one bit, so the byte is sure to differ from the old one,
        // whatever it was.
        QCOMPARE(file.write(QByteArray(1, char(bytes.at(at) ^ 0x20))), qint64(1));
        file.close();

        TEncryptedZipFile tampered(Password);
        // The directory is unchanged, so opening must still succeed; it stands outside the try
        // block because only Read() is expected to throw.
        tampered.Open(archive, TZipMode::zmRead);
        try {
            tampered.Read(fileIndex(tampered));
            QFAIL("a tampered entry was read");
        } catch (const EZipError& e) {
            // The wording is checked so that another error, such as a refused password, does not
            // count as detecting the change.
            QVERIFY2(e.Message().contains(QStringLiteral("beschädigt oder verändert")), qPrintable(e.Message()));
        }
        QTemporaryDir dataFolder;
        BackupTest::WriteFile(dataFolder.filePath(QStringLiteral("Alt/client.ini")), "alt");
        const auto before = BackupTest::Tree(dataFolder.path());
        const SafeRestore::TRestoreResult result = SafeRestore::RestoreArchive(dataFolder.path(), archive, Password);
        QVERIFY(!result.Success);
        // Refusing is not enough: the existing client must still be there, so the damage has to be
        // found before the restore replaces anything.
        QVERIFY(!result.Changed);
        QCOMPARE(BackupTest::Tree(dataFolder.path()), before);
    }

    void weReadTheirArchives()
    {
        requireTool(QStringLiteral("zip"));
        write(QStringLiteral("src/Mandant/client.ini"), "Inhalt");
        write(QStringLiteral("src/Mandant/PROCS/va1.ini"), QByteArray(30000, 'x'));
        const QMap<QString, QByteArray> expected{{"Mandant/client.ini", "Inhalt"},
                                                 {"Mandant/PROCS/va1.ini", QByteArray(30000, 'x')}};
        QCOMPARE(BackupTest::RunTool(QStringLiteral("zip"), {"-r", "-q", path("plain.zip"), "Mandant"}, path("src"))
                     .ExitCode,
                 0);
        QCOMPARE(readAll(path(QStringLiteral("plain.zip")), QString()), expected);
        // The same tree once more with a password, so both archives must yield the same map
        // through readAll().
        QCOMPARE(BackupTest::RunTool(QStringLiteral("zip"), {"-r", "-q", "-P", Password, path("pk.zip"), "Mandant"},
                                     path("src"))
                     .ExitCode,
                 0);
        QCOMPARE(readAll(path(QStringLiteral("pk.zip")), Password), expected);
    }
};

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestZipInterop)
#include "test_zipinterop.moc"
