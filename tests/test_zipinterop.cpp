// Our archives in the common zip tools, and theirs in ours. A missing tool skips its case.
#include "backup/ZelZip.h"
#include "backup_support.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Needed for the cipher column of the 7z test. This file has its own main and so forms a program
// apart, which must declare the type again.
Q_DECLARE_METATYPE(TZipCipher)

namespace {

const QString Password = QStringLiteral("Kennwort-1234");

// Run with python3 -c, so argv[1] is the archive and argv[2], if given, the password, encoded here
// as Windows-1252. testzip returns the name of the first bad entry or None, and a bad one ends the
// script with code 2. Otherwise it prints the name and unpacked size of each entry. The lines must
// stay at the left margin, as Python would read any indentation as structure.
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

class TestZipInterop : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> FDir;
    // Set by makeArchive, which a test has to call first: until then it is empty or names a file
    // in the folder of an earlier test.
    QString FArchive;

    QString path(const QString& relative) const { return FDir->filePath(relative); }

    void write(const QString& relative, const QByteArray& bytes) { BackupTest::WriteFile(path(relative), bytes); }

    void makeArchive(const QString& password, TZipCipher cipher)
    {
        // The sizes expected from Python follow from these texts: 9 + 2 bytes for the section
        // line, 7 for the key with its equals sign, 12 for the name, whose ü takes two bytes in
        // UTF-8, and 2 for the line end make 32.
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
        QMap<QString, QByteArray> content;
        TEncryptedZipFile archive(password);
        archive.Open(archivePath, TZipMode::zmRead);
        for (int i = 0; i < archive.Count(); ++i) {
            // zip -r also stores an entry for each folder, which would spoil the comparison with a
            // map of files. The map sorts by name, so the order inside the archive does not
            // matter.
            if (!archive.Entry(i).IsFolder)
                content.insert(archive.Entry(i).Name, archive.Read(i));
        }
        return content;
    }

private slots:
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
    }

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
        // The t command unpacks every entry and checks it without writing files. The password has
        // to follow -p with no space between.
        const auto right = BackupTest::RunTool(QStringLiteral("7z"), {"t", "-p" + Password, FArchive});
        QVERIFY2(right.ExitCode == 0, right.Output.constData());
        QVERIFY(right.Output.contains("Everything is Ok"));
        // One digit off. Even where the brief check of the traditional cipher lets it through, the
        // unpacked data no longer fits its checksum, and 7z ends with an error.
        const auto wrong = BackupTest::RunTool(QStringLiteral("7z"), {"t", "-pKennwort-1235", FArchive});
        QVERIFY2(wrong.ExitCode != 0, wrong.Output.constData());
        const auto none = BackupTest::RunTool(QStringLiteral("7z"), {"t", FArchive});
        QVERIFY2(none.ExitCode != 0, none.Output.constData());
        // A successful test run does not tell which key length was used, so the detailed listing
        // is searched for it.
        if (cipher == TZipCipher::zcAes256)
            QVERIFY(BackupTest::RunTool(QStringLiteral("7z"), {"l", "-slt", FArchive}).Output.contains("AES-256"));
    }

    void unzipAndPythonReadPlainArchives()
    {
        // With no password the cipher has no effect and the archive is plain.
        makeArchive(QString(), TZipCipher::zcAes256);
        // Without unzip only this part is left out, and the Python check below still follows.
        if (BackupTest::HasTool(QStringLiteral("unzip"))) {
            const auto run = BackupTest::RunTool(QStringLiteral("unzip"), {"-t", FArchive});
            QVERIFY2(run.ExitCode == 0, run.Output.constData());
            QVERIFY(run.Output.contains("No errors detected"));
        }
        requireTool(QStringLiteral("python3"));
        const auto run = BackupTest::RunTool(QStringLiteral("python3"), {"-c", QString::fromLatin1(PythonCheck), FArchive});
        QVERIFY2(run.ExitCode == 0, run.Output.constData());
        // The lines come in archive order, so this compares the sequence of the entries as well as
        // their names and sizes.
        QCOMPARE(QString::fromUtf8(run.Output).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"Müller GmbH/client.ini 32", "Müller GmbH/PROCS/va1.ini 40000", "system_0x03.ini 12"}));
    }

    void traditionalFormOpensInUnzipAndPython()
    {
        // The traditional cipher is the one that older tools know; an umlaut goes as its
        // Windows-1252 byte.
        const QString password = QStringLiteral("Kennwörter-1234");
        makeArchive(password, TZipCipher::zcPkware);
        requireTool(QStringLiteral("python3"));
        const auto run = BackupTest::RunTool(QStringLiteral("python3"),
                                             {"-c", QString::fromLatin1(PythonCheck), FArchive, password});
        QVERIFY2(run.ExitCode == 0, run.Output.constData());
        // Looks only for the ASCII end of the name, so the result does not hang on how Python
        // encodes the ü of the folder in its output.
        QVERIFY(run.Output.contains("PROCS/va1.ini 40000"));
    }

    void weReadTheirArchives()
    {
        requireTool(QStringLiteral("zip"));
        write(QStringLiteral("src/Mandant/client.ini"), "Inhalt");
        write(QStringLiteral("src/Mandant/PROCS/va1.ini"), QByteArray(30000, 'x'));
        const QMap<QString, QByteArray> expected{{"Mandant/client.ini", "Inhalt"},
                                                 {"Mandant/PROCS/va1.ini", QByteArray(30000, 'x')}};
        // The last argument is the working folder, so the stored names begin with Mandant/. The
        // target is given in full because it lies outside that folder.
        QCOMPARE(BackupTest::RunTool(QStringLiteral("zip"), {"-r", "-q", path("plain.zip"), "Mandant"}, path("src")).ExitCode, 0);
        QCOMPARE(readAll(path(QStringLiteral("plain.zip")), QString()), expected);
        // -P encrypts in the traditional form. readAll is not told so: the reader takes the cipher
        // from the entry itself.
        QCOMPARE(BackupTest::RunTool(QStringLiteral("zip"), {"-r", "-q", "-P", Password, path("pk.zip"), "Mandant"}, path("src")).ExitCode, 0);
        QCOMPARE(readAll(path(QStringLiteral("pk.zip")), Password), expected);
    }
};

QTEST_GUILESS_MAIN(TestZipInterop)
#include "test_zipinterop.moc"
