/*
 * Checks how TOM attachments are named, listed, loaded and saved as files in a client's TOM
 * folder. Each test works on its own fixture folder, whose client already holds VA_Standard
 * TOM.rtf; the tests add files to it, call the TomFiles functions and compare lists, captions and
 * message texts literally. Document content is compared through DescribeDocument, which turns a
 * document into lines of text, so a saved file can be checked by loading it again. Failures arrive
 * as EVelloxError, and errorOf turns them into plain strings.
 */
#include "commondata/TomDocument.h"
#include "commondata/TomFiles.h"
#include "storage/Errors.h"
#include "support/DataFolderFixture.h"
#include "tom/DescribeDocument.h"

#include <QDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Expected description of the fixture's VA_Standard TOM.rtf. loadByCaption compares against it
// line by line, so it has to change together with that file.
const QStringList StandardTom{
    "C  <BIU 10>", "C  <BIU 10>ANLAGE VA STANDARD TOM", "C  <8>", "L  <8>Grüße aus der Datei", "L  <8>• Alarmanlage",
    "L* <8>Liste"};

// An empty result means that the action did not throw an EVelloxError, or threw one without a
// message. Exceptions of another type pass through and fail the running test.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EVelloxError& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

class TestTomFiles : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for every test function; the path helpers below dereference it, so they work only
    // between init() and cleanup().
    std::unique_ptr<DataFolderFixture> FFolder;
    QString client() const { return FFolder->FilePath(QStringLiteral("client")); }
    QString tom(const QString& name) const { return FFolder->FilePath(QStringLiteral("client/TOM/") + name); }
    // Folders and hidden entries are included on purpose of the comparison: a temporary file left
    // behind by Save would show up as an extra name.
    QStringList tomFiles() const
    {
        return QDir(FFolder->FilePath(QStringLiteral("client/TOM")))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

private slots:
    void init() { FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("tom")); }
    void cleanup() { FFolder.reset(); }

    // Only regular files with a known kind, an underscore, a title and the extension rtf count,
    // whatever the letter case of kind and extension. Notes.rtf has no kind, VA_.rtf no title, XY
    // is no kind and VA_Text.txt has the wrong extension.
    void list()
    {
        for (const char* name :
             {"av_Test.RTF", "Notes.rtf", "VA_Version 1.2.rtf", "VA_.rtf", "XY_Foo.rtf", "VA_Text.txt"})
            FFolder->WriteFile(QStringLiteral("client/TOM/") + QString::fromUtf8(name), "x");
        // A folder whose name would fit an attachment must not be listed either.
        QVERIFY(QDir().mkpath(tom(QStringLiteral("VA_Ordner.rtf"))));

        const QVector<TomFiles::TTomEntry> entries = TomFiles::List(client());
        QStringList listed;
        for (const TomFiles::TTomEntry& entry : entries)
            listed << TomKindText(entry.Kind) + QLatin1Char('|') + entry.Title + QLatin1Char('|')
                          + QFileInfo(entry.FileName).fileName();
        // The title ends at the first dot, so "VA_Version 1.2.rtf" gives "Version 1", while the
        // file name keeps its full spelling. AV entries come before VA entries.
        QCOMPARE(listed, (QStringList{"AV|Test|av_Test.RTF", "VA|Standard TOM|VA_Standard TOM.rtf",
                                      "VA|Version 1|VA_Version 1.2.rtf"}));
        QCOMPARE(TomFiles::Captions(client(), TTomKind::tkVA), (QStringList{"VA STANDARD TOM", "VA VERSION 1"}));
        QCOMPARE(TomFiles::Captions(client(), TTomKind::tkAV), QStringList{"AV TEST"});
    }

    // Titles in the order of the letters A-Z, as the printed attachments follow each other: the
    // signs between "Z" and "a" after every letter, umlauts after them.
    void listInOrderOfTheLettersAZ()
    {
        // The order follows from comparing the titles with a-z raised to A-Z: "beta" sorts as B
        // (0x42), Z is 0x5A, and the signs from "[" (0x5B) to "`" (0x60) follow it. Folding to
        // lower case instead would put those signs before the letters. "VA__intern.rtf" also shows
        // that only the first underscore separates kind and title.
        for (const char* name : {"VA_beta.rtf", "VA_[alt].rtf", "VA_Ärzte.rtf", "VA_^hoch.rtf", "VA_Zeta.rtf",
                                 "VA__intern.rtf", "VA_`x.rtf", "VA_Alpha.rtf", "VA_]zu.rtf"})
            FFolder->WriteFile(QStringLiteral("client/TOM/") + QString::fromUtf8(name), "x");
        QStringList titles;
        for (const TomFiles::TTomEntry& entry : TomFiles::List(client()))
            titles << entry.Title;
        QCOMPARE(titles, (QStringList{"Alpha", "beta", "Standard TOM", "Zeta", "[alt]", "]zu", "^hoch", "_intern", "`x",
                                      QString::fromUtf8("Ärzte")}));
        // Captions keeps the order of List: Alpha, beta, Standard TOM and Zeta take the indexes 0
        // to 3, so the two bracket titles are at 4 and 5.
        QCOMPARE(TomFiles::Captions(client(), TTomKind::tkVA).mid(4, 2), (QStringList{"VA [ALT]", "VA ]ZU"}));
    }

    // A client without a TOM folder gives an empty list, not an error. Two files that differ only
    // in letter case share the caption "VA EINS", which must appear once; the folder itself is
    // found although it is spelled "tom".
    void listWithoutFolderAndWithCaseTwins()
    {
        QVERIFY(TomFiles::List(FFolder->FilePath(QStringLiteral("neu"))).isEmpty());
        FFolder->WriteFile(QStringLiteral("andere/tom/VA_eins.rtf"), "x");
        FFolder->WriteFile(QStringLiteral("andere/tom/va_EINS.rtf"), "x");
        QCOMPARE(TomFiles::Captions(FFolder->FilePath(QStringLiteral("andere")), TTomKind::tkVA),
                 QStringList{"VA EINS"});
    }

    // "standard tom" of kind VA exists when VA_Standard TOM.rtf does.
    void existsIgnoringCase()
    {
        // FileName puts the title into the path as typed, so Exists has to find the stored file
        // under another spelling.
        QVERIFY(TomFiles::Exists(TomFiles::FileName(client(), TTomKind::tkVA, QStringLiteral("standard tom"))));
        QVERIFY(TomFiles::Exists(TomFiles::FileNameFromCaption(client(), QStringLiteral("VA STANDARD TOM"))));
        QVERIFY(!TomFiles::Exists(TomFiles::FileName(client(), TTomKind::tkAV, QStringLiteral("Standard TOM"))));
        // The whole title has to match; the beginning of an existing one is not enough.
        QVERIFY(!TomFiles::Exists(TomFiles::FileName(client(), TTomKind::tkVA, QStringLiteral("Standard"))));
        // The folder part of the path is matched without regard to case as well.
        QVERIFY(TomFiles::Exists(
            tom(QStringLiteral("VA_Standard TOM.rtf")).replace(QLatin1String("/TOM/"), QLatin1String("/tom/"))));
        // The message quotes the title as it was typed, not as the existing file spells it.
        QCOMPARE(TomFiles::ExistsMessage(QStringLiteral("standard tom")),
                 QStringLiteral("Die TOMs Anlage \"standard tom\" existiert bereits! Geben Sie eine andere "
                                "Bezeichnung ein oder schließend Sie diesen Dialog und bearbeiten Sie die "
                                "vorhandene Anlage."));
    }

    void namesStayInTheFolder()
    {
        QCOMPARE(TomFiles::FileName(client(), TTomKind::tkAV, QStringLiteral("Test")),
                 tom(QStringLiteral("AV_Test.rtf")));
        // A title containing a slash or a backslash raises an error, since it could lead out of
        // the TOM folder. The second call shows that names derived from a caption pass the same
        // check.
        QVERIFY(!errorOf([&] { TomFiles::FileName(client(), TTomKind::tkVA, QStringLiteral("../../x")); }).isEmpty());
        QVERIFY(!errorOf([&] { TomFiles::FileNameFromCaption(client(), QStringLiteral("VA A\\B")); }).isEmpty());
        // Only a-z are raised: "ö" and "ß" stay as they are, so the result is "GRößE". A full
        // Unicode conversion would give "GRÖSSE" and break the comparison.
        QCOMPARE(TomFiles::Caption(TTomKind::tkAV, QStringLiteral("Größe (neu)")), QStringLiteral("AV GRößE (NEU)"));
    }

    void titleFilter()
    {
        // Dot, underscore, slash, question mark and tab drop out; letters with umlauts, digits,
        // spaces and parentheses stay. Dot and underscore matter because the file name uses them
        // to end the title and to separate the kind.
        QCOMPARE(TomFiles::FilterTitle(QStringLiteral("Mein.Titel_1/ä?ß (x)\t")), QStringLiteral("MeinTitel1äß (x)"));
        QVERIFY(TomFiles::AcceptsTitleKey(QChar(0x00C4)));
        QVERIFY(TomFiles::AcceptsTitleKey(QLatin1Char('-')));
        QVERIFY(!TomFiles::AcceptsTitleKey(QLatin1Char('.')));
        QVERIFY(!TomFiles::AcceptsTitleKey(QLatin1Char('_')));
        // These control codes pass the key filter although they are no characters of a title,
        // while 13 is refused. AcceptsTitleKey therefore answers for key presses, and FilterTitle
        // for finished text.
        for (const int key : {3, 8, 17, 22, 24})
            QVERIFY(TomFiles::AcceptsTitleKey(QChar(key)));
        QVERIFY(!TomFiles::AcceptsTitleKey(QChar(13)));
    }

    // An activity editor's upper-case caption opens the file written in mixed case.
    void loadByCaption()
    {
        const QString path = tom(QStringLiteral("VA_Standard TOM.rtf"));
        // Load has to cope with a write-protected file, and the check below expects the owner's
        // write permission to be set afterwards.
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QTextDocument document;
        TomFiles::Load(TomFiles::FileNameFromCaption(client(), QStringLiteral("VA STANDARD TOM")), &document,
                       TWriteGuard());
        QCOMPARE(DescribeDocument(document), StandardTom);
        QVERIFY(QFile::permissions(path) & QFileDevice::WriteOwner);
        // Filling a document can mark it as modified; after Load it must count as unchanged.
        QVERIFY(!document.isModified());
    }

    void loadPlainText()
    {
        // The bytes FC and DF are "ü" and "ß" in Windows-1252 and no valid UTF-8. The literal is
        // split because the following "e" would otherwise be read as part of the hex escape.
        // Content that is not RTF loads as text, one paragraph for each line.
        FFolder->WriteFile(QStringLiteral("client/TOM/AV_Text.rtf"), "Gr\xfc\xdf"
                                                                     "e\r\nzweite Zeile");
        QTextDocument document;
        TomFiles::Load(tom(QStringLiteral("AV_Text.rtf")), &document, TWriteGuard());
        QCOMPARE(DescribeDocument(document), (QStringList{"L  <8>Grüße", "L  <8>zweite Zeile"}));
    }

    void loadErrors()
    {
        QTextDocument document;
        const QString missing = tom(QStringLiteral("VA_Fehlt.rtf"));
        QCOMPARE(errorOf([&] { TomFiles::Load(missing, &document, TWriteGuard()); }),
                 QStringLiteral("\"") + missing
                     + QStringLiteral("\" kann nicht geöffnet werden! Stellen Sie sicher, dass die Datei vorhanden "
                                      "ist und versuchen Sie es erneut!"));

        // A file that opens but cannot be read.
        if (!QFileInfo::exists(QStringLiteral("/proc/self/mem")))
            QSKIP("no /proc/self/mem to read from");
        // The link leads to the memory of this process: opening it works, but reading from offset
        // 0 fails because nothing is mapped there. That reaches the branch for read errors, which
        // a missing file does not.
        const QString unreadable = tom(QStringLiteral("VA_Kaputt.rtf"));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), unreadable));
        const QString message = errorOf([&] { TomFiles::Load(unreadable, &document, TWriteGuard()); });
        const QString start = QStringLiteral("\"") + unreadable
                              + QStringLiteral("\" kann nicht geöffnet werden! Stellen Sie sicher, dass die Datei von "
                                               "keinem anderen Programm verwendet wird, Sie die Rechte haben die Datei "
                                               "zu öffnen und versuchen Sie es erneut!\n\nFehler:\n");
        // The text after "Fehler:" comes from the system and varies, so only the fixed start is
        // compared, and the next check makes sure that some reason follows.
        QVERIFY2(message.startsWith(start), qPrintable(message));
        QVERIFY(message.size() > start.size());
    }

    // A new client has no TOM folder; the first attachment creates it.
    void saveCreatesFolder()
    {
        TTomDocumentData data;
        data.Title = QStringLiteral("Erste");
        QTextDocument document;
        // A fixed date keeps the built content independent of the day of the test run.
        TomDocument::Build(&document, data, QDate(2024, 2, 5));
        const QString newClient = FFolder->FilePath(QStringLiteral("neu"));
        // Only the client folder is created here; the TOM folder below it is left to Save.
        QVERIFY(QDir().mkpath(newClient));
        const QString file = TomFiles::FileName(newClient, TTomKind::tkVA, data.Title);
        TomFiles::Save(file, document, TWriteGuard());
        QCOMPARE(QDir(newClient + QStringLiteral("/TOM")).entryList(QDir::Files), QStringList{"VA_Erste.rtf"});
        QTextDocument loaded;
        TomFiles::Load(file, &loaded, TWriteGuard());
        QCOMPARE(DescribeDocument(loaded), DescribeDocument(document));
        QCOMPARE(TomFiles::Captions(newClient, TTomKind::tkVA), QStringList{"VA ERSTE"});
    }

    // Saving under another letter case replaces the one file instead of adding a second.
    void saveReplacesFileOfOtherCase()
    {
        QTextDocument document;
        BuildDocument(&document, {"L  <8>neu"});
        TomFiles::Save(TomFiles::FileNameFromCaption(client(), QStringLiteral("VA STANDARD TOM")), document,
                       TWriteGuard());
        // The caption leads to an upper-case file name, yet the mixed-case name on disk survives.
        // On a case-sensitive file system a second file would appear in this list.
        QCOMPARE(tomFiles(), QStringList{"VA_Standard TOM.rtf"});
        QTextDocument loaded;
        TomFiles::Load(tom(QStringLiteral("VA_Standard TOM.rtf")), &loaded, TWriteGuard());
        QCOMPARE(DescribeDocument(loaded), QStringList{"L  <8>neu"});
    }

    void saveErrors()
    {
        QTextDocument document;
        BuildDocument(&document, {"L  <8>x"});

        // A plain file named TOM makes it impossible to create the folder, so Save fails before it
        // gets to writing.
        FFolder->WriteFile(QStringLiteral("blockiert/TOM"), "a file where the folder belongs");
        const QString folder = FFolder->FilePath(QStringLiteral("blockiert/TOM"));
        QCOMPARE(errorOf([&] { TomFiles::Save(folder + QStringLiteral("/VA_X.rtf"), document, TWriteGuard()); }),
                 QStringLiteral("Es kann nicht gespeichert werden! Der Speicherordner \"") + folder
                     + QStringLiteral("\" kann nicht angelegt werden. Legen Sie den Ordner an und versuchen Sie es "
                                      "erneut."));

        // A folder occupies the name of the target, so the TOM folder is usable but the file
        // cannot be put in place. This leads to the second message, with the system's reason at
        // its end.
        const QString target = tom(QStringLiteral("VA_Ordner.rtf"));
        QVERIFY(QDir().mkpath(target));
        const QString message = errorOf([&] { TomFiles::Save(target, document, TWriteGuard()); });
        const QString start = QStringLiteral("Die Datei \"") + target
                              + QStringLiteral(
                                  "\" kann nicht gespeichert werden! Stellen sie sicher, dass der "
                                  "Speicheordner beschreibbar, das Laufwerk verfügbar und mindestens 1 MB "
                                  "Speicherplatz frei ist und Sie die erforderlichen Rechte haben auf "
                                  "diesen Ordner zuzugreifen und in diesen zu schreiben. Starten Sie "
                                  "gegebenenfalls dieses Programm mit Administratorrechten neu.\n\nFehler:\n");
        QVERIFY2(message.startsWith(start), qPrintable(message));
        QVERIFY(message.size() > start.size());
        QCOMPARE(tomFiles(), (QStringList{"VA_Ordner.rtf", "VA_Standard TOM.rtf"})); // nothing half-written left
    }
};

// QTextDocument belongs to Qt's GUI part, so the test runs with a GUI application object. The moc
// output has to be included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestTomFiles)
#include "test_tomfiles.moc"
