// Every file write of the program under faults: an injected write error, a full file system
// (a small tmpfs), a read-only folder, a killed process, and links that lead out of the data
// folder. Each writer is checked: config files, TOM attachments (RTF) and risk pictures (JPEG).
#include "activities/JpegFile.h"
#include "commondata/TomFiles.h"
#include "storage/AtomicFile.h"
#include "storage/Errors.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/FullDisk.h"
#include "support/TestStore.h"
#include "support/Tmpfs.h"

#include <QDirIterator>
#include <QImage>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTextDocument>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Picks the production writer that writeWith runs and the file name that fileNameFor gives, so one
// test body can serve all three kinds as data rows.
enum class TWriter { Config, Rtf, Jpeg };

const QByteArray OldContent("alter Inhalt, der bleiben muss\r\n");

// The generator is seeded with the side length, so the same side gives the same picture on each
// run. Three bytes are filled per pixel (RGB888); random bytes are used because a flat picture
// would shrink to almost nothing and the requested file size could not be reached.
QImage noise(int side)
{
    QImage image(side, side, QImage::Format_RGB888);
    QRandomGenerator random(side);
    for (int y = 0; y < side; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < side * 3; ++x)
            line[x] = uchar(random.bounded(256));
    }
    return image;
}

// Writes about `size` bytes of new content with the program's writer of that kind. Returns
// the error text, empty on success.
QString writeWith(TWriter writer, const QString& path, int size, const TStoreContext& store)
{
    // The writers report failure in two ways: the config file and RTF writers throw, the JPEG
    // writer returns false and fills a text. Both end up as the returned string, so the tests can
    // compare one value. An exception that is no EFileError leaves the function and fails the
    // test.
    try {
        switch (writer) {
        case TWriter::Config: {
            TConfigFile file(path, store.Mode(false));
            // Without autosave the explicit Save below does the writing, so its failure surfaces
            // here inside the try.
            file.SetAutoSave(false);
            file.WriteString(QStringLiteral("s"), QStringLiteral("k"), QString(size, QLatin1Char('n')));
            file.Save();
            break;
        }
        case TWriter::Rtf: {
            QTextDocument document;
            document.setPlainText(QString(size, QLatin1Char('n')));
            TomFiles::Save(path, document, store.Guard);
            break;
        }
        case TWriter::Jpeg: {
            QString error;
            // Noise compresses badly: about 1.3 bytes a pixel.
            const int side = qMax(8, int(std::sqrt(size / 1.3)));
            // The side follows from the wanted size: 12000 / 1.3 is about 9231, whose root gives
            // 96 pixels; 60000 gives 214 and 3000 gives 48. The lower bound of 8 keeps a tiny size
            // from giving an empty picture.
            if (!JpegFile::Write(path, noise(side), JpegFile::RiskPictureQuality, store.Guard, &error))
                return error;
            break;
        }
        }
    } catch (const EFileError& e) {
        return e.Message();
    }
    return QString();
}

QString fileNameFor(TWriter writer)
{
    switch (writer) {
    case TWriter::Config:
        return QStringLiteral("client.ini");
    case TWriter::Rtf:
        return QStringLiteral("VA_Standard TOM.rtf");
    case TWriter::Jpeg:
        return QStringLiteral("va-risk1.jpg");
    }
    // Reached just for a value outside the enumeration; the switch returns for the three named
    // ones.
    return QString();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a marker text instead of empty bytes, so a lost file is
    // not mistaken for an empty one and the failed comparison shows the cause.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Prepares files with a plain QFile, past the program's own writers, so an armed fault or a guard
// does not touch the setup. It aborts on failure because a QVERIFY in a helper would just return
// from the helper and let the test go on.
void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Hidden and system entries are included so that a temporary file with a leading dot or a dangling
// link would show up too. The sort is by character code, so upper case comes before lower case:
// "PROCS" stands before "client.ini".
QStringList entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

// Puts an expected list into the same order as entries(). The place of a name depends on the
// writer: "client.ini" sorts before "filler", but "va-risk1.jpg" after it.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Keeps the permission bits together with setuid, setgid and sticky, and drops the file type. stat
// follows links, so the mode is that of the target. The value for a failed call has bits outside
// 07777 and so cannot equal a real mode.
mode_t modeOf(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

// Checks of a root that ignores permissions are made as the user "nobody" meanwhile.
class TAsNobody
{
public:
    // Just the effective user changes; the real user stays root, which lets the destructor switch
    // back. The group ids are not changed, so a folder meant to refuse this user has to deny
    // writing to its group as well.
    TAsNobody()
    {
        if (::geteuid() == 0)
            FSwitched = ::seteuid(65534) == 0;
    }
    ~TAsNobody()
    {
        // Going on as the wrong user would distort every later test and its cleanup, so the run is
        // aborted.
        if (FSwitched && ::seteuid(0) != 0)
            qFatal("cannot return to root");
    }
    // A copy would switch back to root at its own end, while the first object is still in use.
    TAsNobody(const TAsNobody&) = delete;
    TAsNobody& operator=(const TAsNobody&) = delete;
    // True for a run that was not root to begin with, and after a successful switch. False means
    // that root's rights still apply and a permission test would prove nothing.
    bool Effective() const { return ::geteuid() != 0; }

private:
    bool FSwitched = false;
};

} // namespace

// addColumn and QFETCH carry the value through QMetaType. The macro has to stand at global scope,
// hence after the unnamed namespace.
Q_DECLARE_METATYPE(TWriter)

class TestAtomicFile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataFolderFixture> FFolder;
    // The fault switch a test arms through FailWrite. FStore is built from the same object, so
    // arming it here acts on writes made with FStore.Guard.
    std::shared_ptr<TFullDisk> FDisk;
    // Passed to the writers under test. The link tests change its Guard.Folder, which is why init
    // builds a new one each time.
    TStoreContext FStore;

    // The rows shared by the tests that run once per writer. It is no slot, so Qt Test does not
    // take it for a test of its own.
    static void writers()
    {
        QTest::addColumn<TWriter>("writer");
        QTest::newRow("config file") << TWriter::Config;
        QTest::newRow("RTF") << TWriter::Rtf;
        QTest::newRow("JPEG") << TWriter::Jpeg;
    }

private slots:
    // Qt Test calls this before each data row, not just before each function, so each row gets an
    // empty folder and a fault switch that is not armed.
    void init()
    {
        FFolder = std::make_unique<DataFolderFixture>();
        FDisk = std::make_shared<TFullDisk>();
        FStore = TFullDisk::Store(FDisk);
    }
    void cleanup()
    {
        FDisk.reset();
        FStore = TStoreContext();
        FFolder.reset();
    }

    // A write that fails half way (as on a full disk) keeps the old file byte for byte, leaves
    // no temporary file, and says so in German, naming the file.
    void injectedFaultKeepsTheOldFile_data() { writers(); }
    void injectedFaultKeepsTheOldFile()
    {
        QFETCH(TWriter, writer);
        const QString path = FFolder->FilePath(fileNameFor(writer));
        writeRaw(path, OldContent);
        FDisk->FailWrite(10);
        const QString error = writeWith(writer, path, 3000, FStore);
        QVERIFY2(error.contains(QStringLiteral("Datenträger ist voll")), qPrintable(error));
        if (writer != TWriter::Jpeg) // the picture's caller names the file
            QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(readAll(path), OldContent);
        // Comparing the full listing, not just the one file, is what reveals a temporary file left
        // behind under whatever name.
        QCOMPARE(entries(FFolder->Path()), QStringList{fileNameFor(writer)});

        // The fault was used up: the next write goes through.
        QCOMPARE(writeWith(writer, path, 3000, FStore), QString());
        QVERIFY(readAll(path) != OldContent);
        QCOMPARE(entries(FFolder->Path()), QStringList{fileNameFor(writer)});
    }

    void faultSkipsWrites()
    {
        const QString path = FFolder->FilePath(QStringLiteral("a.ini"));
        // The second argument lets that many writes pass first: "eins" goes through, "zwei" hits
        // the fault, and the file still holds "eins".
        FDisk->FailWrite(0, 1);
        AtomicFile::Write(path, "eins", FStore.Guard);
        QVERIFY_EXCEPTION_THROWN(AtomicFile::Write(path, "zwei", FStore.Guard), EWriteError);
        QCOMPARE(readAll(path), QByteArray("eins"));
    }

    // A real full file system: small and large contents alike fail, and nothing is lost.
    void fullFileSystem_data()
    {
        QTest::addColumn<TWriter>("writer");
        QTest::addColumn<int>("size");
        for (const auto& [name, writer] : {std::pair{"config file", TWriter::Config}, std::pair{"RTF", TWriter::Rtf},
                                           std::pair{"JPEG", TWriter::Jpeg}}) {
            // Content that fits into a write buffer may meet the full disk as late as the flush,
            // while larger content meets it during the writing. Both paths have to report the
            // error. Both sizes exceed the 4096 bytes given to fillUpTo below.
            QTest::addRow("%s, below the buffer size", name) << writer << 12000;
            QTest::addRow("%s, larger", name) << writer << 60000;
        }
    }
    void fullFileSystem()
    {
        QFETCH(TWriter, writer);
        QFETCH(int, size);
        // 256 KiB holds the old file and 60000 new bytes side by side, which the second write
        // needs, as the old file stays until the new one is complete.
        TTmpfs tmpfs(QStringLiteral("size=256k"));
        if (!tmpfs.Mounted())
            QSKIP("mounting a tmpfs needs root");
        const QString path = tmpfs.Path() + QLatin1Char('/') + fileNameFor(writer);
        writeRaw(path, OldContent);
        // This puts a file named "filler" beside the target, which the listing below expects and
        // whose removal makes room again.
        QVERIFY(fillUpTo(tmpfs.Path(), 4096));

        const QString error = writeWith(writer, path, size, FStore);
        QVERIFY2(error.contains(QStringLiteral("Datenträger ist voll")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("No space left on device")), qPrintable(error)); // the system's reason
        QCOMPARE(readAll(path), OldContent);
        QCOMPARE(entries(tmpfs.Path()), sorted({fileNameFor(writer), QStringLiteral("filler")}));

        // With room again the same write succeeds.
        QVERIFY(QFile::remove(tmpfs.Path() + QStringLiteral("/filler")));
        QCOMPARE(writeWith(writer, path, size, FStore), QString());
        // More than 4096 bytes arrived, so the content is the new one and would not have fitted
        // into the room left before.
        QVERIFY(readAll(path).size() > 4096);
    }

    // A folder that refuses new files while the file itself could be written: the save is
    // refused (the temporary file cannot be made), the message names the read-only folder.
    void readOnlyFolder_data() { writers(); }
    void readOnlyFolder()
    {
        QFETCH(TWriter, writer);
        const QString folder = FFolder->FilePath(QStringLiteral("gesperrt"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QLatin1Char('/') + fileNameFor(writer);
        writeRaw(path, OldContent);
        // The file is writable for everybody, so the missing write permission of the folder is the
        // one reason for a refusal. A writer that opened the file in place would succeed here, and
        // the check of the old content would show it.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther));
        // The execute bit of a folder means the right to pass through it. With read and execute
        // the other user can reach and list the folder but create nothing in it.
        const QFileDevice::Permissions readAndSearch = QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                       | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                       | QFileDevice::ReadOther | QFileDevice::ExeOther;
        // The folder above must let other users through as well, or the write would already fail
        // on the way to the locked folder.
        QVERIFY(QFile::setPermissions(FFolder->Path(), readAndSearch | QFileDevice::WriteOwner));
        QVERIFY(QFile::setPermissions(folder, readAndSearch));
        // Gives the owner the write permission back, so that cleanup can empty the folder even
        // when the test is not run by root. It also runs when a check or a skip returns early. The
        // inner block below has ended by then, so the permissions are changed as the original
        // user.
        const auto restore = qScopeGuard(
            [&] { QFile::setPermissions(folder, readAndSearch | QFileDevice::WriteOwner); });

        QString error;
        {
            // The switch is confined to this block: the write runs as the other user, while the
            // checks after it can read everything again. The error text is declared outside so
            // that it outlives the block.
            TAsNobody nobody;
            if (!nobody.Effective())
                QSKIP("cannot drop root's right to write everywhere");
            error = writeWith(writer, path, 3000, FStore);
        }
        QVERIFY2(error.contains(QStringLiteral("Der Ordner \"%1\" ist schreibgeschützt").arg(folder)),
                 qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Permission denied")), qPrintable(error));
        QCOMPARE(readAll(path), OldContent);
        QCOMPARE(entries(folder), QStringList{fileNameFor(writer)});
    }

    // A file system mounted read-only refuses root too, so unlike in readOnlyFolder no change of
    // user is needed.
    void readOnlyFileSystem()
    {
        TTmpfs tmpfs(QStringLiteral("size=64k"));
        if (!tmpfs.Mounted())
            QSKIP("mounting a tmpfs needs root");
        const QString path = tmpfs.Path() + QStringLiteral("/client.ini");
        writeRaw(path, OldContent);
        // The old file has to be written before this; afterwards nothing can be prepared.
        QVERIFY(tmpfs.RemountReadOnly());
        const QString error = writeWith(TWriter::Config, path, 100, FStore);
        QVERIFY2(error.contains(QStringLiteral("ist schreibgeschützt")), qPrintable(error));
        QCOMPARE(readAll(path), OldContent);
    }

    // kill -9 in the middle of saves: the file is always one whole version, and what the
    // killed writes left beside it is cleared away later.
    void killedWriter()
    {
        const QString path = FFolder->FilePath(QStringLiteral("client.ini"));
        // The versions differ in both letter and length, so a cut-off or mixed file equals
        // neither. Their size makes it likely that a kill lands in the middle of a save.
        const QString first(400000, QLatin1Char('a'));
        const QString second(600000, QLatin1Char('b'));
        {
            // Autosave is left on here, so the value reaches the file without a call of Save. The
            // first version must be in place before the first child runs, since that child may be
            // killed before it finishes any save.
            TConfigFile file(path, TestStore::Mode(false));
            file.WriteString(QStringLiteral("s"), QStringLiteral("k"), first);
        }
        // The fixed seed repeats the same series of waiting times, from 1000 to 30999
        // microseconds; where in a save the kill lands still varies.
        QRandomGenerator random(99);
        // Set anew in each round, not added up: nothing is cleared between the rounds, so the last
        // listing already contains the leftovers of all of them.
        int leftovers = 0;
        for (int round = 0; round < 25; ++round) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // The child must not leave this loop, or a second process would carry on with the
                // test run. It starts with the second version (n = 0) because the first is already
                // on disk.
                for (int n = 0;; ++n) {
                    TConfigFile file(path, TestStore::Mode(false));
                    file.SetAutoSave(false);
                    file.WriteString(QStringLiteral("s"), QStringLiteral("k"), n % 2 ? first : second);
                    file.Save();
                }
            }
            ::usleep(useconds_t(1000 + random.bounded(30000)));
            ::kill(child, SIGKILL);
            // Waiting for the child ensures that it is gone before the file is read; otherwise a
            // last save could still overlap with the checks.
            int status = 0;
            ::waitpid(child, &status, 0);
            // A child that ended by itself, for instance through an uncaught exception and
            // SIGABRT, fails here instead of passing as a killed one.
            QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

            TConfigFile file(path, TestStore::Mode(false));
            file.SetAutoSave(false);
            const QString value = file.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString());
            QVERIFY2(value == first || value == second, qPrintable(QString::number(value.size())));
            // The one entry taken off is client.ini itself.
            leftovers = entries(FFolder->Path()).size() - 1;
        }
        // Files newer than the given time are spared. The leftovers are moments old, so a time
        // five seconds ahead makes all of them count as old.
        const QStringList removed = AtomicFile::RemoveLeftovers(FFolder->Path(),
                                                                QDateTime::currentDateTime().addSecs(5));
        QCOMPARE(removed.size(), leftovers);
        QCOMPARE(entries(FFolder->Path()), QStringList{QStringLiteral("client.ini")});
    }

    // Links that lead out of the data folder are never written through: not the target, not
    // its permissions, no file beside it.
    void linksOutOfTheDataFolder_data()
    {
        QTest::addColumn<TWriter>("writer");
        QTest::addColumn<QString>("link");   // below the data folder, made a link to the outside folder
        QTest::addColumn<QString>("target"); // below the data folder, the file written
        // clang-format off
        QTest::newRow("linked client folder") << TWriter::Config << "Fremd" << "Fremd/client.ini";
        // Link and target are equal here, which makes the file itself the link; in the other rows
        // a folder above the file is linked.
        QTest::newRow("linked file") << TWriter::Config << "Mandant/client.ini" << "Mandant/client.ini";
        QTest::newRow("linked TOM folder") << TWriter::Rtf << "Mandant/TOM" << "Mandant/TOM/VA_Standard TOM.rtf";
        QTest::newRow("linked picture folder") << TWriter::Jpeg << "Mandant/PROCS/IMG" << "Mandant/PROCS/IMG/va-risk1.jpg";
        // The folder "sub" does not exist behind the link, so the target has to be judged before
        // any folder is made for it. The listing of the outside folder at the end would show a
        // "sub".
        QTest::newRow("linked folder, new file") << TWriter::Config << "Neu" << "Neu/sub/todo.ini";
        // clang-format on
    }
    void linksOutOfTheDataFolder()
    {
        QFETCH(TWriter, writer);
        QFETCH(QString, link);
        QFETCH(QString, target);
        QTemporaryDir outside;
        // The outside file carries the target's name, so a path through a linked folder lands
        // exactly on it.
        const QString outsideFile = outside.filePath(QFileInfo(target).fileName());
        writeRaw(outsideFile, OldContent);
        // Read-only for the owner is 0400, the mode compared at the end; a writer that lifted the
        // write protection before it gave up would be noticed.
        QVERIFY(QFile::setPermissions(outsideFile, QFileDevice::ReadOwner));
        const QString linkPath = FFolder->FilePath(link);
        QVERIFY(QDir().mkpath(QFileInfo(linkPath).absolutePath()));
        // Equal last names mean a link to the file: "Mandant/client.ini" matches its target, while
        // "Fremd" differs from "client.ini" and links the folder.
        const bool linkToFile = QFileInfo(target).fileName() == QFileInfo(link).fileName();
        QVERIFY(QFile::link(linkToFile ? outsideFile : outside.path(), linkPath));
        // Just the folder limit is taken over; the rest of the guard that init built stays in
        // place.
        FStore.Guard.Folder = TWriteGuard::Inside(FFolder->Path()).Folder;

        const QString error = writeWith(writer, FFolder->FilePath(target), 3000, FStore);
        QVERIFY2(error.contains(QStringLiteral("außerhalb des Datenordners")), qPrintable(error));
        QCOMPARE(readAll(outsideFile), OldContent);
        QCOMPARE(modeOf(outsideFile), mode_t(0400));
        QCOMPARE(entries(outside.path()), QStringList{QFileInfo(outsideFile).fileName()});
    }

    // Opening an attachment resets its read-only mark, but never of a file that a linked
    // folder puts outside the data folder.
    void loadingThroughALinkChangesNothingOutside()
    {
        QTemporaryDir outside;
        const QString outsideFile = outside.filePath(QStringLiteral("VA_Fremd.rtf"));
        writeRaw(outsideFile, "{\\rtf1 fremd}");
        QVERIFY(QFile::setPermissions(outsideFile, QFileDevice::ReadOwner));
        QVERIFY(QDir().mkpath(FFolder->FilePath(QStringLiteral("Mandant"))));
        QVERIFY(QFile::link(outside.path(), FFolder->FilePath(QStringLiteral("Mandant/TOM"))));
        FStore.Guard.Folder = TWriteGuard::Inside(FFolder->Path()).Folder;
        QTextDocument document;
        TomFiles::Load(FFolder->FilePath(QStringLiteral("Mandant/TOM/VA_Fremd.rtf")), &document, FStore.Guard);
        // Reading through the link is allowed and gives the text; what must not happen is the
        // change of permissions checked next.
        QCOMPARE(document.toPlainText(), QStringLiteral("fremd"));
        QCOMPARE(modeOf(outsideFile), mode_t(0400));
    }

    // Copying a file (change of the data folder) is a write like any other.
    void copyKeepsTheOldFile()
    {
        const QString source = FFolder->FilePath(QStringLiteral("quelle.ini"));
        const QString target = FFolder->FilePath(QStringLiteral("ziel.ini"));
        writeRaw(source, QByteArray(3 << 20, 'q')); // more than one piece
        writeRaw(target, OldContent);
        // The fault is set to 2 MiB, below the 3 MiB of the source. It is used up by the failed
        // copy, so the same copy succeeds right after.
        FDisk->FailWrite(2 << 20);
        QVERIFY_EXCEPTION_THROWN(AtomicFile::Copy(source, target, FStore.Guard), EWriteError);
        QCOMPARE(readAll(target), OldContent);
        QCOMPARE(entries(FFolder->Path()), (QStringList{QStringLiteral("quelle.ini"), QStringLiteral("ziel.ini")}));
        AtomicFile::Copy(source, target, FStore.Guard);
        QCOMPARE(readAll(target), readAll(source));

        // A real shortage as well: 1 MiB cannot take the source of 3 MiB. When no tmpfs can be
        // mounted, the checks above have already run.
        TTmpfs tmpfs(QStringLiteral("size=1m"));
        if (!tmpfs.Mounted())
            QSKIP("mounting a tmpfs needs root");
        const QString full = tmpfs.Path() + QStringLiteral("/ziel.ini");
        writeRaw(full, OldContent);
        // Written as try and catch, since the message has to be examined and not just the
        // exception type.
        try {
            AtomicFile::Copy(source, full, FStore.Guard);
            QFAIL("a copy larger than the file system succeeded");
        } catch (const EWriteError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("Datenträger ist voll")), qPrintable(e.Message()));
            QVERIFY(e.Message().contains(full));
        }
        QCOMPARE(readAll(full), OldContent);
        QCOMPARE(entries(tmpfs.Path()), QStringList{QStringLiteral("ziel.ini")});
    }

    // A link that stays inside the data folder is written through; it stays a link.
    void linkInsideTheDataFolder()
    {
        QVERIFY(QDir().mkpath(FFolder->FilePath(QStringLiteral("Echt"))));
        QVERIFY(QFile::link(FFolder->FilePath(QStringLiteral("Echt")), FFolder->FilePath(QStringLiteral("Alias"))));
        FStore.Guard.Folder = TWriteGuard::Inside(FFolder->Path()).Folder;
        QCOMPARE(writeWith(TWriter::Config, FFolder->FilePath(QStringLiteral("Alias/client.ini")), 10, FStore),
                 QString());
        QVERIFY(QFileInfo(FFolder->FilePath(QStringLiteral("Echt/client.ini"))).isFile());
        QVERIFY(QFileInfo(FFolder->FilePath(QStringLiteral("Alias"))).isSymLink());

        // Here the last part of the path is the link. Renaming a new file onto it would replace
        // the link by a plain file, so the write has to go to the file it points to.
        QVERIFY(QFile::link(FFolder->FilePath(QStringLiteral("Echt/client.ini")),
                            FFolder->FilePath(QStringLiteral("Echt/verweis.ini"))));
        QCOMPARE(writeWith(TWriter::Config, FFolder->FilePath(QStringLiteral("Echt/verweis.ini")), 20, FStore),
                 QString());
        QVERIFY(QFileInfo(FFolder->FilePath(QStringLiteral("Echt/verweis.ini"))).isSymLink());
        TConfigFile file(FFolder->FilePath(QStringLiteral("Echt/client.ini")), TestStore::Mode(false));
        file.SetAutoSave(false);
        // Read under the real name: 20 characters show that the second write, through the link,
        // replaced the 10 of the first.
        QCOMPARE(file.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()).size(), 20);
    }

    void temporaryNames_data()
    {
        QTest::addColumn<QString>("name");
        // The file the temporary one stands for; an empty value marks a name that must be
        // rejected.
        QTest::addColumn<QString>("target");
        // clang-format off
        QTest::newRow("config file") << "client.ini.aB3dE9" << "client.ini";
        QTest::newRow("upper case kind") << "VA_X.RTF.000000" << "VA_X.RTF";
        QTest::newRow("picture") << "va-risk12.jpg.zZzZzZ" << "va-risk12.jpg";
        QTest::newRow("copy of an earlier version") << "system_0x03.ini.vellox-copy" << "system_0x03.ini";
        QTest::newRow("archive libzip had begun") << "2026-03-05_14-07-09.zrk.27sebf.part" << "2026-03-05_14-07-09.zrk";
        QTest::newRow("part without its letters") << "2026-03-05_14-07-09.zrk.part" << "";
        QTest::newRow("five letters") << "client.ini.aB3dE" << "";
        QTest::newRow("seven letters") << "client.ini.aB3dE9x" << "";
        QTest::newRow("other characters") << "client.ini.aB3-E9" << "";
        QTest::newRow("not our kind") << "notes.txt.aB3dE9" << "";
        QTest::newRow("the file itself") << "client.ini" << "";
        // clang-format on
    }
    void temporaryNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, target);
        QString found;
        // The expected result follows from the target column. For a rejected name the output must
        // stay empty too, which the next line checks.
        QCOMPARE(AtomicFile::IsTemporaryName(name, &found), !target.isEmpty());
        QCOMPARE(found, target);
    }

    // Only leftovers of interrupted writes go: older than the run, beside the file they were
    // meant to replace, of the program's own kinds, no links.
    void leftoversAreRemoved()
    {
        // Stands for the start of the program run: files changed later belong to the present run
        // and have to stay.
        const QDateTime start = QDateTime::currentDateTime();
        // Creates a file and dates it relative to start: 3600 is an hour before, -3600 an hour
        // after. The time is set through the open file and after the content, since writing would
        // renew it.
        const auto make = [&](const QString& relative, qint64 ageSeconds) {
            FFolder->WriteFile(relative, "x");
            QFile file(FFolder->FilePath(relative));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(start.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        };
        make(QStringLiteral("Mandant/client.ini"), 3600);
        make(QStringLiteral("Mandant/client.ini.Ab12Cd"), 3600);
        make(QStringLiteral("Mandant/client.ini.Xy98Zz"), -3600); // written during this run
        make(QStringLiteral("Mandant/gone.ini.Ab12Cd"), 3600);    // its file is not there
        make(QStringLiteral("Mandant/notes.txt"), 3600);
        // Its name has the right ending and notes.txt stands beside it, so the kind of file is the
        // one thing that spares it.
        make(QStringLiteral("Mandant/notes.txt.Ab12Cd"), 3600);
        make(QStringLiteral("Mandant/PROCS/va1.ini"), 3600);
        make(QStringLiteral("Mandant/PROCS/va1.ini.q1w2e3"), 3600);
        make(QStringLiteral("system_0x03.ini"), 3600);
        make(QStringLiteral("system_0x03.ini.vellox-copy"), 3600);
        // A report's PDF whose conversion was killed before it was renamed into place; a PDF
        // elsewhere without its file stays, as does one written during this run.
        make(QStringLiteral("Mandant/REPORTS/2026-03-05_14-07-09_report.html"), 3600);
        make(QStringLiteral("Mandant/REPORTS/2026-03-05_14-07-09_report.pdf.Kq3x9Z"), 3600);
        make(QStringLiteral("Mandant/REPORTS/2026-03-05_14-08-00_report.pdf.Tt5r4E"), -3600);
        make(QStringLiteral("Mandant/SEND/anlage.pdf.Pp0o9I"), 3600);
        // A backup a killed run had begun goes; one changed in the last minutes may be another
        // user's, still being written.
        make(QStringLiteral("Backup/2026-03-05_14-07-09.zrk.27sebf.part"), 3600);
        make(QStringLiteral("Backup/2026-03-05_14-20-00.zrk.Hh7j8K.part"), 60);
        // Everything but being a link speaks for removal: the name fits, client.ini is there, and
        // the file it points to is an hour old.
        QVERIFY(QFile::link(FFolder->FilePath(QStringLiteral("Mandant/notes.txt")),
                            FFolder->FilePath(QStringLiteral("Mandant/client.ini.Lnk123"))));

        QStringList removed = AtomicFile::RemoveLeftovers(FFolder->Path(), start);
        // Sorted because the order in which the folders are searched is not part of what is
        // tested.
        removed.sort();
        QCOMPARE(removed, (QStringList{FFolder->FilePath(QStringLiteral("Backup/2026-03-05_14-07-09.zrk.27sebf.part")),
                                       FFolder->FilePath(QStringLiteral("Mandant/PROCS/va1.ini.q1w2e3")),
                                       FFolder->FilePath(
                                           QStringLiteral("Mandant/REPORTS/2026-03-05_14-07-09_report.pdf.Kq3x9Z")),
                                       FFolder->FilePath(QStringLiteral("Mandant/client.ini.Ab12Cd")),
                                       FFolder->FilePath(QStringLiteral("system_0x03.ini.vellox-copy"))}));
        QCOMPARE(entries(FFolder->FilePath(QStringLiteral("Mandant/REPORTS"))),
                 (QStringList{QStringLiteral("2026-03-05_14-07-09_report.html"),
                              QStringLiteral("2026-03-05_14-08-00_report.pdf.Tt5r4E")}));
        QVERIFY(QFileInfo::exists(FFolder->FilePath(QStringLiteral("Mandant/SEND/anlage.pdf.Pp0o9I"))));
        QCOMPARE(entries(FFolder->FilePath(QStringLiteral("Backup"))),
                 QStringList{QStringLiteral("2026-03-05_14-20-00.zrk.Hh7j8K.part")});
        QCOMPARE(entries(FFolder->FilePath(QStringLiteral("Mandant"))),
                 (QStringList{QStringLiteral("PROCS"), QStringLiteral("REPORTS"), QStringLiteral("SEND"),
                              QStringLiteral("client.ini"), QStringLiteral("client.ini.Lnk123"),
                              QStringLiteral("client.ini.Xy98Zz"), QStringLiteral("gone.ini.Ab12Cd"),
                              QStringLiteral("notes.txt"), QStringLiteral("notes.txt.Ab12Cd")}));
    }

    // A new file gets the usual permissions, an existing one keeps its own.
    void permissions()
    {
        const QString fresh = FFolder->FilePath(QStringLiteral("neu.ini"));
        AtomicFile::Write(fresh, "x", FStore.Guard);
        // umask can be read just by setting it, so it is set to 0 and put back at once. With a
        // mask of 022 the new file is expected to have 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(modeOf(fresh), mode_t(0666 & ~mask));

        // 0640 differs from the 0644 that a new file gets under the common mask 022, so a
        // replacement that did not take over the old mode would be seen.
        QVERIFY(::chmod(QFile::encodeName(fresh).constData(), 0640) == 0);
        AtomicFile::Write(fresh, "y", FStore.Guard);
        QCOMPARE(modeOf(fresh), mode_t(0640));
        QCOMPARE(readAll(fresh), QByteArray("y"));
    }
};

// Supplies main and the application object, which the text documents need for their fonts. The moc
// file is included after it because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(TestAtomicFile)
#include "test_atomicfile.moc"
