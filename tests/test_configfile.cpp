/*
 * Runs a section-and-key text file class, TConfigFile, against real files in a fresh data folder
 * and checks both what it reads back and the bytes it leaves on disk. Most tests write a file,
 * open it in an inner block, change something and let the closing brace save it through the
 * destructor; a second object or a raw read then inspects the result. Objects that must not write
 * call SetAutoSave(false) before they go out of scope. The folder, the ScrambleKey setting, the
 * event hook and the default locale are shared state, which init() and cleanup() reset around each
 * test, so tests do not depend on their order.
 */
#include "platform/PendingEvents.h"
#include "platform/SettingsStore.h"
#include "storage/Errors.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/FullDisk.h"
#include "support/TestStore.h"

#include <QLocale>
#include <QTextCodec>
#include <QtTest>

#include <memory>

namespace {
// The three bytes that mark a file as UTF-8. They are compared as raw bytes, because the presence
// of the mark is part of what several tests check.
const QByteArray Utf8Bom("\xEF\xBB\xBF");

// Ends each line with CR LF, the last one included, so a final empty string becomes an empty line
// in the file. {"[a]", "x=1", ""} gives "[a]", "x=1" and an empty line that closes the section;
// without the "" the section stays unclosed, a difference that several tests rely on.
QByteArray crlf(const QStringList& lines, QTextCodec* codec = nullptr)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return codec ? codec->fromUnicode(text) : text.toUtf8();
}

QTextCodec* cp1252()
{
    return QTextCodec::codecForName("Windows-1252");
}
} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once per row and fetches the columns
// by name with QFETCH. Column names and types must therefore agree between the two.
class TestConfigFile : public QObject
{
    Q_OBJECT

private:
    // Holds the folder of the running test. It is set from init() to cleanup() and null outside
    // that span, so path() and plainFile() may be called only while a test runs.
    std::unique_ptr<DataFolderFixture> FFolder;
    // Builds the full path without creating anything, so a test can also use it for a file that
    // does not exist yet.
    QString path(const QString& name = QStringLiteral("test.ini")) const { return FFolder->FilePath(name); }

    // A store with the key of the settings store, read as the program reads it at start.
    static TFileMode configured(bool encrypted)
    {
        // Each call reads the setting anew. A test therefore writes ScrambleKey before it calls
        // this, and removing the setting between two calls changes the key of the second, as
        // otherKeyIsReadAsPlain shows.
        TStoreContext store;
        store.Key = TScrambleKey::FromSettings();
        return store.Mode(encrypted);
    }

    // A file of plain lines, CR LF ended, in UTF-8 without BOM (ANSI-compatible for ASCII).
    QString plainFile(const QByteArray& bytes, const QString& name = QStringLiteral("test.ini"))
    {
        // Writes the bytes at once and returns the path, so the call can stand directly in the
        // constructor argument of a TConfigFile; the file exists before the constructor runs.
        FFolder->WriteFile(name, bytes);
        return path(name);
    }

private slots:
    // QtTest calls this before each test and again before each row of a table, so no row sees the
    // file of the row before.
    void init()
    {
        FFolder = std::make_unique<DataFolderFixture>();
        // A comparison that fails returns from its test at once, before the line that resets the
        // hook. The hook would then still refer to a counter on a stack frame that is gone, so it
        // is removed again here.
        PendingEvents::SetHook(nullptr);
    }
    // QtTest calls this after a failed test too, which is why shared state is put back here and
    // not only at the end of the tests that change it.
    void cleanup()
    {
        FFolder.reset();
        // The key lies in the settings store and not in the test folder. Left behind, it would
        // decide the key that configured() returns in later tests.
        SettingsStore::Remove(SettingsStore::Store::Vellox, QStringLiteral("ScrambleKey"));
        // typedValues switches the process-wide default locale to US English; later tests get the
        // C locale again.
        QLocale::setDefault(QLocale::c());
    }

    // Each row gives the raw file, the section and key to look for, and the value expected.
    // readStrings() reuses the same rows.
    void lookup_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // Stands for "not found" in the expected column. No row stores this text as a value, so
        // lookup() can also derive from it whether KeyExists must be true.
        const QString def = QStringLiteral("<default>");
        // clang-format off
        QTest::newRow("A-Z folded in section and key")
            << QByteArray("[Sec]\r\nKeyName=v\r\n") << "sEC" << "keyname" << "v";
        QTest::newRow("umlaut not folded") << QByteArray("[\xC3\x84RGER]\r\nk=v\r\n") << QString::fromUtf8("ärger")
                                           << "k" << def;
        // Only the first = of a line separates key and value; for "k=a=b==" the value is all that
        // follows it, "a=b==".
        QTest::newRow("value keeps further =") << QByteArray("[s]\r\nk=a=b==\r\n") << "s" << "k" << "a=b==";
        // A key that is present with nothing after the = yields an empty string. The default is
        // for absent keys, and the two cases must stay apart.
        QTest::newRow("empty value is not the default") << QByteArray("[s]\r\nk=\r\n") << "s" << "k" << "";
        // Blanks count on both sides of the =. The line " k=1" has the key " k" and does not match
        // "k", so the second line answers, with its blanks kept: " 2 ".
        QTest::newRow("blank lines are not trimmed") << QByteArray("[s]\r\n k=1\r\nk= 2 \r\n") << "s" << "k"
                                                     << " 2 ";
        // The empty line is what closes a section. "b=2" comes after it and before a new header,
        // so it belongs to no section.
        QTest::newRow("section ends at empty line")
            << QByteArray("[s]\r\na=1\r\n\r\nb=2\r\n") << "s" << "b" << def;
        // A header without an empty line before it does not close the section above. Looking for b
        // in [s] walks past "[t]" and finds "b=2", so the empty line matters more than the header.
        QTest::newRow("header inside the run does not end it")
            << QByteArray("[s]\r\na=1\r\n[t]\r\nb=2\r\n") << "s" << "b" << "2";
        // Headers match without regard to A-Z case, so "[s]" and "[S]" are the same name here and
        // the upper block answers.
        QTest::newRow("first of two headers wins")
            << QByteArray("[s]\r\na=1\r\n\r\n[S]\r\na=2\r\nb=3\r\n") << "s" << "a" << "1";
        // The search does not go on to a second block of the same name, even when the first one
        // lacks the key.
        QTest::newRow("second header of a name is invisible")
            << QByteArray("[s]\r\na=1\r\n\r\n[s]\r\nb=3\r\n") << "s" << "b" << def;
        // The bare line "k" is skipped instead of being taken as a key with an empty value, and
        // the search continues to "k=1".
        QTest::newRow("line without = never matches") << QByteArray("[s]\r\nk\r\nk=1\r\n") << "s" << "k" << "1";
        // An = in the first column leaves no room for a key. Asking for "=k", the text of the
        // whole line, must not find it either.
        QTest::newRow("line starting with = has no key") << QByteArray("[s]\r\n=k\r\n") << "s" << "=k" << def;
        // CR and LF are stored as the texts |chr:#13| and |chr:#10|, because a raw line break
        // would split the entry. Here the two stand side by side and each has its own pair of
        // bars.
        QTest::newRow("escapes reversed, CR first")
            << QByteArray("[s]\r\nk=a|chr:#13||chr:#10|b\r\n") << "s" << "k" << "a\r\nb";
        QTest::newRow("literal escape text in a file reads as CR")
            << QByteArray("[s]\r\nk=a|chr:#13|b\r\n") << "s" << "k" << "a\rb";
        // The three kinds of line end are mixed in one file, and the last line, "j=2", has none at
        // all; it still counts as a line.
        QTest::newRow("LF and lone CR end lines") << QByteArray("[s]\nk=1\rj=2") << "s" << "j" << "2";
        // An empty section name finds nothing, although the file has a header "[]" with a key
        // below it.
        QTest::newRow("empty section name") << QByteArray("[]\r\nk=1\r\n") << "" << "k" << def;
        QTest::newRow("empty key name") << QByteArray("[s]\r\n=1\r\n") << "s" << "" << def;
        // The marker and the empty line after it stand before the first header and do not get in
        // the way of the lookup.
        QTest::newRow("marker is passed over")
            << crlf({TConfigFile::Marker, QString(), QStringLiteral("[s]"), QStringLiteral("k=v")}) << "s"
            << "k" << "v";
        // clang-format on
    }
    void lookup()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TConfigFile file(plainFile(content), TestStore::Mode(false));
        // Without this the destructor would save, and a test that only reads would rewrite its
        // file.
        file.SetAutoSave(false);
        QCOMPARE(file.ReadString(section, key, QStringLiteral("<default>")), expected);
        // KeyExists has to agree with ReadString on each row, including the empty value, where the
        // key exists although the text is "".
        QCOMPARE(file.KeyExists(section, key), expected != QLatin1String("<default>"));
    }

    // Several keys read in one walk give what reading them one by one gives.
    void readStrings_data() { lookup_data(); }
    void readStrings()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TConfigFile file(plainFile(content), TestStore::Mode(false));
        file.SetAutoSave(false);
        const QString def = QStringLiteral("<default>");
        // Mixes a key that may be found, an absent one, an empty name and the first key again in
        // capitals. Two entries can thus mean the same line, and both positions of the result must
        // be filled.
        const QStringList keys{key, QStringLiteral("fehlt"), QString(), key.toUpper()};
        QStringList oneByOne;
        for (const QString& k : keys)
            oneByOne << file.ReadString(section, k, def);
        // ReadString serves as the yardstick: the result must have the same order and length as
        // the list of keys, with the default at each position that found nothing.
        QCOMPARE(file.ReadStrings(section, keys, def), oneByOne);
        QCOMPARE(oneByOne.first(), expected);
    }

    // Each row shows the lines before and after writing the value "v". An empty string in a list
    // is an empty line of the file, that is, the end of a section.
    void writePlacement_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("after");

        // clang-format off
        QTest::newRow("new key before the section's empty line")
            << QStringList{"[a]", "x=1", "", "[b]", "y=2", ""} << "A" << "z"
            << QStringList{"[a]", "x=1", "z=v", "", "[b]", "y=2", ""};
        // The whole line is replaced, not just the part after the =. "Key=1" is found without
        // regard to case and becomes "KEY=v", in its old place.
        QTest::newRow("existing key replaced with the caller's spelling")
            << QStringList{"[a]", "Key=1", "k2=2", ""} << "a" << "KEY"
            << QStringList{"[a]", "KEY=v", "k2=2", ""};
        // The appended lines are the header, the key and a closing empty line, so the next key
        // written to [b] has an end to be inserted before.
        QTest::newRow("missing section appended as three lines")
            << QStringList{"[a]", "x=1", ""} << "b" << "k" << QStringList{"[a]", "x=1", "", "[b]", "k=v", ""};
        // The last section has no empty line to insert before, so a second "[a]" is appended. The
        // key is still found: the lookup starts at the first "[a]", walks over the second header,
        // which does not end the run, and reaches "k=v".
        QTest::newRow("unclosed last section gains a second block")
            << QStringList{"[a]", "x=1"} << "a" << "k" << QStringList{"[a]", "x=1", "[a]", "k=v", ""};
        // The extra empty line keeps the sections apart. Without it "[b]" would lie in the run of
        // "[a]", and reading x from [a] would return the value of [b].
        QTest::newRow("new section after an unclosed last section closes it first")
            << QStringList{"[a]", "x=1"} << "b" << "x" << QStringList{"[a]", "x=1", "", "[b]", "x=v", ""};
        // An empty name could not be found again by a lookup, so writing it leaves the lines alone
        // instead of adding an entry that cannot be read.
        QTest::newRow("empty section name changes nothing") << QStringList{"[a]", ""} << "" << "k"
                                                            << QStringList{"[a]", ""};
        QTest::newRow("empty key name changes nothing") << QStringList{"[a]", ""} << "a" << ""
                                                        << QStringList{"[a]", ""};
        // "[b]" is found although no empty line stands before it, and the replacement happens
        // below its own header.
        QTest::newRow("key written into a later block of a run")
            << QStringList{"[a]", "x=1", "[b]", "y=2", ""} << "b" << "y"
            << QStringList{"[a]", "x=1", "[b]", "y=v", ""};
        // clang-format on
    }
    void writePlacement()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QStringList, after);
        TConfigFile file(plainFile(crlf(before)), TestStore::Mode(false));
        file.SetAutoSave(false);
        file.WriteString(section, key, QStringLiteral("v"));
        // Compares the lines in memory before any save, so the marker that a save adds is not
        // among them.
        QCOMPARE(file.Items(), after);
        if (!section.isEmpty() && !key.isEmpty())
            QCOMPARE(file.ReadString(section, key, QString()), QStringLiteral("v"));
    }

    // A key missing from an unclosed last section, written after a new section with the same key
    // was appended, stays in its own section and leaves the other one alone.
    void unclosedSectionKeepsItsKeys()
    {
        // The first write closes [a] and appends [b], giving "[a]", "y=1", "", "[b]", "x=old", "".
        // The second must then insert "x=new" before the first empty line; a search that ran on
        // past it would overwrite "x=old".
        TConfigFile file(plainFile(crlf({"[a]", "y=1"})), TestStore::Mode(false));
        file.SetAutoSave(false);
        file.WriteString("b", "x", "old");
        file.WriteString("a", "x", "new");
        QCOMPARE(file.ReadString("b", "x", QString()), QStringLiteral("old"));
        QCOMPARE(file.ReadString("a", "x", QString()), QStringLiteral("new"));
    }

    void manyWritesKeepLookupsRight()
    {
        // Inserts shift later sections; lookups must follow them.
        const QString file = path();
        {
            TConfigFile ini(file, TestStore::Mode(false));
            for (int s = 1; s <= 30; ++s)
                ini.WriteString(QString::number(s), QStringLiteral("id"), QString::number(s));
            // Going from 30 down to 1 puts each new line above sections that have already been
            // written, so their positions move with each step. A remembered position that was not
            // moved along would make the reads below return a neighbour's value.
            for (int s = 30; s >= 1; --s)
                ini.WriteString(QString::number(s), QStringLiteral("name"), QStringLiteral("n%1").arg(s));
            // A deletion moves lines the other way: sections 6 to 30 shift up by one, and only
            // "id" of section 5 may be missing afterwards.
            ini.DeleteKey(QStringLiteral("5"), QStringLiteral("id"));
            for (int s = 1; s <= 30; ++s) {
                QCOMPARE(ini.ReadString(QString::number(s), QStringLiteral("name"), QString()),
                         QStringLiteral("n%1").arg(s));
                QCOMPARE(ini.ReadString(QString::number(s), QStringLiteral("id"), QString()),
                         s == 5 ? QString() : QString::number(s));
            }
        }
        // The block above has ended, so its destructor has saved. This checks that the file holds
        // the same as the lines in memory did, and that the marker is not counted as a section.
        TConfigFile reread(file, TestStore::Mode(false));
        reread.SetAutoSave(false);
        QCOMPARE(reread.GetSectionsCount(), 30);
        QCOMPARE(reread.ReadString(QStringLiteral("30"), QStringLiteral("name"), QString()), QStringLiteral("n30"));
    }

    void valueRoundTrips_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("readBack");
        // clang-format off
        QTest::newRow("CR LF inside") << "Zeile 1\r\nZeile 2\n\rEnde" << "Zeile 1\r\nZeile 2\n\rEnde";
        // The escape words lack a bar directly on both sides, so reading does not take them for
        // line breaks.
        QTest::newRow("escape words without their bars") << "chr:#13 chr:#10|" << "chr:#13 chr:#10|";
        // Stored as "Bewerber||chr:#10|chr:#1|chr:#13|0|". Reading turns the CR back first, which
        // leaves "chr:#1", CR, "0|"; the CR keeps the pieces from joining into a new "chr:#10|",
        // so the value comes back unchanged.
        QTest::newRow("line breaks around an escape word's neighbours")
            << "Bewerber|\nchr:#1\r0|" << "Bewerber|\nchr:#1\r0|";
        QTest::newRow("brackets and equals") << "[x]=y=[z]" << "[x]=y=[z]";
        QTest::newRow("umlauts and euro") << QString::fromUtf8("Größe 5 € „Zitat“") << QString::fromUtf8("Größe 5 € „Zitat“");
        // The folder sign takes two UTF-16 units, a surrogate pair, which must stay together
        // through scrambling and encoding.
        QTest::newRow("outside the BMP") << QString::fromUtf8("Datei 📁 ok") << QString::fromUtf8("Datei 📁 ok");
        // clang-format on
    }
    void valueRoundTrips()
    {
        QFETCH(QString, value);
        QFETCH(QString, readBack);
        for (bool encrypted : {false, true}) {
            // The second pass must start without a file, or it would read and rewrite the one that
            // the first pass saved.
            QFile::remove(path());
            {
                TConfigFile file(path(), TestStore::Mode(encrypted));
                file.WriteString(QStringLiteral("S"), QStringLiteral("k"), value);
            }
            // Opened with the opposite mode on purpose: the mode decides how a file is saved,
            // while reading finds out by itself whether the content is scrambled.
            TConfigFile file(path(), TestStore::Mode(!encrypted));
            file.SetAutoSave(false);
            QCOMPARE(file.ReadString(QStringLiteral("S"), QStringLiteral("k"), QString()), readBack);
        }
    }

    // A value that would read back with a line break the program never wrote is refused, and the
    // file keeps what it had: escape sequences typed as text, list entries that are escape words,
    // and escape words that meet the escape of a line break beside them.
    void unstorableValuesAreRefused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("CR escape as text") << "a|chr:#13|b";
        // Stored as it is, this text would read back as a single LF.
        QTest::newRow("LF escape as text") << "|chr:#10|";
        // A list joined with bars puts them around each entry by itself. With the entry "chr:#10"
        // the list would come back as "Bewerber", LF, "Debitoren|".
        QTest::newRow("list entry that is an escape word") << "Bewerber|chr:#10|Debitoren|";
        // Neither part is a problem alone. Escaped, the value is "x|chr:#10|chr:#13|chr:#10|y",
        // where the bars of the two LF escapes enclose the word between them. As CR is turned back
        // first, "|chr:#13|" would match there, and both LF escapes would lose a bar.
        QTest::newRow("escape word after a line break") << "x\nchr:#13\ny";
        QTest::newRow("escape word between CR LF") << "x\r\nchr:#13\r\ny";
    }
    void unstorableValuesAreRefused()
    {
        QFETCH(QString, value);
        // IsStorable lets a caller ask beforehand; WriteString below must come to the same answer
        // by raising.
        QVERIFY(!TConfigFile::IsStorable(value));
        plainFile(QByteArray("[S]\r\nk=alt\r\n\r\n"));
        const QByteArray before = FFolder->ReadFile(QStringLiteral("test.ini"));
        try {
            TConfigFile file(path(), TestStore::Mode(false));
            // The exception leaves the block and destroys the object on the way. That must not
            // save, or the old file would at least gain the marker.
            file.WriteString(QStringLiteral("S"), QStringLiteral("k"), value);
            QFAIL("the value was taken");
        } catch (const EVelloxError& e) {
            // The message names the escape text, and it contains the CR form in the rows about LF
            // as well.
            QVERIFY2(e.Message().contains(QLatin1String("|chr:#13|")), qPrintable(e.Message()));
        }
        QCOMPARE(FFolder->ReadFile(QStringLiteral("test.ini")), before);
    }

    // Line breaks and everything read from a file (also damaged lists) are stored as they are.
    void storableValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("line breaks") << "a\r\nb\rc\nd";
        // Without a bar on either side the word is ordinary text.
        QTest::newRow("escape word alone") << "chr:#10";
        QTest::newRow("escape word inside a text") << "Bewerber|chr:#10 und mehr|";
        // Unescaping gives "Bewerber", LF, "Debitoren|". The line break is now a real one and
        // escapes to the same stored text again, so what was read can be written back.
        QTest::newRow("read back from a damaged list")
            << TConfigFile::Unescape(QStringLiteral("Bewerber|chr:#10|Debitoren|"));
        // The two words share a bar. CR goes first and takes it, leaving CR, "chr:#10|" and then a
        // complete "|chr:#10|", which becomes LF. The result keeps one literal "chr:#10|" and
        // still has to be storable.
        QTest::newRow("read back from two escapes in a row")
            << TConfigFile::Unescape(QStringLiteral("|chr:#13|chr:#10||chr:#10|"));
    }
    void storableValues()
    {
        QFETCH(QString, value);
        QVERIFY(TConfigFile::IsStorable(value));
        // Escaping and unescaping a storable value must give a storable value again, so that a
        // value copied from file to file is not refused on a later write.
        QVERIFY(TConfigFile::IsStorable(TConfigFile::Unescape(TConfigFile::Escape(value))));
    }

    void typedValues()
    {
        // US English orders and separates dates differently. The stored form must not follow the
        // locale, or a file would be unreadable on a computer with other settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QDateTime stamp(QDate(2026, 3, 7), QTime(9, 5, 3));
        // Midnight is the special case of WriteDate: the time part is left out, and ReadDate takes
        // the short form as 00:00.
        const QDateTime midnight(QDate(2026, 12, 24), QTime(0, 0));
        // Long enough for several Base64 lines, with a non-ASCII letter and a line break at the
        // end, so encoding, wrapping and escaping are all exercised by one value.
        const QString longText = QString(200, QLatin1Char('x')) + QString::fromUtf8(" ä\r\nZeile");
        {
            TConfigFile file(path(), TestStore::Mode(false));
            file.WriteInteger(QStringLiteral("T"), QStringLiteral("int"), -42);
            file.WriteBool(QStringLiteral("T"), QStringLiteral("yes"), true);
            file.WriteBool(QStringLiteral("T"), QStringLiteral("no"), false);
            file.WriteDate(QStringLiteral("T"), QStringLiteral("date"), stamp);
            file.WriteDate(QStringLiteral("T"), QStringLiteral("midnight"), midnight);
            file.WriteBase64(QStringLiteral("T"), QStringLiteral("b64"), longText);
        }
        TConfigFile file(path(), TestStore::Mode(false));
        file.SetAutoSave(false);
        QCOMPARE(file.ReadString(QStringLiteral("T"), QStringLiteral("int"), QString()), QStringLiteral("-42"));
        QCOMPARE(file.ReadInteger(QStringLiteral("T"), QStringLiteral("int"), 0), -42);
        QCOMPARE(file.ReadString(QStringLiteral("T"), QStringLiteral("yes"), QString()), QStringLiteral("1"));
        QCOMPARE(file.ReadBool(QStringLiteral("T"), QStringLiteral("yes"), false), true);
        QCOMPARE(file.ReadBool(QStringLiteral("T"), QStringLiteral("no"), true), false);
        QCOMPARE(file.ReadString(QStringLiteral("T"), QStringLiteral("date"), QString()),
                 QStringLiteral("07.03.2026 09:05:03"));
        QCOMPARE(file.ReadDate(QStringLiteral("T"), QStringLiteral("date"), QDateTime()), stamp);
        QCOMPARE(file.ReadString(QStringLiteral("T"), QStringLiteral("midnight"), QString()),
                 QStringLiteral("24.12.2026"));
        QCOMPARE(file.ReadDate(QStringLiteral("T"), QStringLiteral("midnight"), QDateTime()), midnight);
        QCOMPARE(file.ReadBase64(QStringLiteral("T"), QStringLiteral("b64"), QString()), longText);
        // RFC 2045 lines of 76 characters, the CR LF between them escaped.
        const QString stored = file.ReadString(QStringLiteral("T"), QStringLiteral("b64"), QString());
        // The first line break comes after exactly 76 characters. ReadString has already turned
        // the escapes back, so the break is a real CR LF here.
        QCOMPARE(stored.indexOf(QLatin1String("\r\n")), 76);
        // In the raw lines the same break must be in its escaped form; otherwise the value would
        // be spread over several lines of the file.
        QVERIFY(file.Items().join(QString()).contains(QLatin1String("|chr:#13||chr:#10|")));
        // Defaults apply to absent keys only.
        QCOMPARE(file.ReadInteger(QStringLiteral("T"), QStringLiteral("absent"), 7), 7);
        QCOMPARE(file.ReadBase64(QStringLiteral("T"), QStringLiteral("absent"), QStringLiteral("dflt")),
                 QStringLiteral("dflt"));
        // The key holds -42. A number other than 0 reads as true, not just the 1 that WriteBool
        // stores.
        QCOMPARE(file.ReadBool(QStringLiteral("T"), QStringLiteral("int"), false), true);
    }

    // The stored texts are present but do not convert. The readers must raise then instead of
    // falling back to the default, which would hide a damaged file.
    void conversionErrors_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("kind"); // 0 integer, 1 Boolean, 2 date
        QTest::newRow("integer with letters") << "12a" << 0;
        // An empty value counts as present, so the default does not apply and the empty text fails
        // to convert.
        QTest::newRow("empty integer") << "" << 0;
        // Made of digits alone, but above 2147483647, the largest 32-bit integer; it must raise
        // and not wrap around.
        QTest::newRow("integer out of range") << "99999999999" << 0;
        // Booleans are stored as numbers, so the word "true" is no valid form.
        QTest::newRow("Boolean as word") << "true" << 1;
        QTest::newRow("date in another form") << "2026-03-07 10:00:00" << 2;
        // The form is right, dd.mm.yyyy, but February has no 31st day; the date must not roll over
        // into March.
        QTest::newRow("impossible date") << "31.02.2026" << 2;
        QTest::newRow("impossible time") << "01.02.2026 25:00:00" << 2;
        QTest::newRow("empty date") << "" << 2;
    }
    void conversionErrors()
    {
        QFETCH(QString, stored);
        QFETCH(int, kind);
        FFolder->WriteFile(QStringLiteral("test.ini"), crlf({QStringLiteral("[s]"), QStringLiteral("k=") + stored}));
        TConfigFile file(path(), TestStore::Mode(false));
        file.SetAutoSave(false);
        if (kind == 0)
            QVERIFY_EXCEPTION_THROWN(file.ReadInteger(QStringLiteral("s"), QStringLiteral("k"), 1), EConvertError);
        else if (kind == 1)
            QVERIFY_EXCEPTION_THROWN(file.ReadBool(QStringLiteral("s"), QStringLiteral("k"), true), EConvertError);
        else
            QVERIFY_EXCEPTION_THROWN(file.ReadDate(QStringLiteral("s"), QStringLiteral("k"), QDateTime()),
                                     EConvertError);
    }

    void markerAndScrambling()
    {
        const QStringList lines{QStringLiteral("[s]"), QStringLiteral("k=Geheimnis"), QString()};
        FFolder->WriteFile(QStringLiteral("test.ini"), crlf(lines));

        // A plain file saved plain gains the marker and one empty line, nothing else.
        {
            // Opening and closing is enough: the destructor saves although nothing was written to
            // the object.
            TConfigFile file(path(), TestStore::Mode(false));
        }
        QCOMPARE(FFolder->ReadFile(QStringLiteral("test.ini")),
                 crlf(QStringList{TConfigFile::Marker, QString()} + lines));

        // Saved scrambled: no plain text left, marker included; the reader finds it by itself.
        {
            // The mode given here turns the plain file into a scrambled one. It already has its
            // marker, and opening it must recognise that in the plain form.
            TConfigFile file(path(), TestStore::Mode(true));
        }
        const QByteArray scrambled = FFolder->ReadFile(QStringLiteral("test.ini"));
        QVERIFY(!scrambled.contains("Geheimnis"));
        QVERIFY(!scrambled.contains(TConfigFile::Marker.toLatin1()));
        {
            // The marker is what the reader tests for. Found only after unscrambling, it tells
            // that the lines below are scrambled too, whatever mode was asked for.
            TConfigFile file(path(), TestStore::Mode(false));
            QCOMPARE(file.Items().first(), TConfigFile::Marker);
            QCOMPARE(file.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()), QStringLiteral("Geheimnis"));
            // Saving it with scrambling off writes it plain again.
        }
        // The block above asked for no scrambling and only read a value; its save still converts
        // the whole file back.
        const QByteArray plainAgain = FFolder->ReadFile(QStringLiteral("test.ini"));
        QVERIFY(plainAgain.contains("k=Geheimnis"));
        QVERIFY(plainAgain.contains(TConfigFile::Marker.toLatin1()));
    }

    void otherKeyIsReadAsPlain()
    {
        SettingsStore::Write(SettingsStore::Store::Vellox, QStringLiteral("ScrambleKey"), 0x0123);
        // Makes sure the setting was accepted. If the default key were used instead, the rest of
        // the test would show nothing about a different key.
        QCOMPARE(configured(true).Store.Key.Key, quint16(0x0123));
        {
            TConfigFile file(path(), configured(true));
            file.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
        }
        // With the setting gone, configured() falls back to the default key, which does not fit
        // the file saved above.
        SettingsStore::Remove(SettingsStore::Store::Vellox, QStringLiteral("ScrambleKey"));
        QCOMPARE(configured(false).Store.Key.Key, TConfigFile::DefaultScrambleKey);
        TConfigFile file(path(), configured(false));
        file.SetAutoSave(false);
        // Line breaks are not scrambled, so the file still splits into its five lines: marker,
        // empty line, header, key and closing empty line. Only their text is unreadable.
        QCOMPARE(file.Items().size(), 5);
        QVERIFY(file.Items().first() != TConfigFile::Marker);
        // The header is not recognised, so the read ends with the default and raises nothing.
        QCOMPARE(file.ReadString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("none")),
                 QStringLiteral("none"));
    }

    // Characters that scramble to CR or LF (U+008A and U+008D with the default key) must not
    // split their line: every value of the file, and the keys after it, read back exactly.
    void scrambledLineBreakCharacters()
    {
        // The two characters sit inside the first value. Had they split its line, the rest of the
        // value would be lost and the keys after it could land outside their section.
        const QString value = QStringLiteral("Anschrift") + QChar(0x008A) + QStringLiteral("Zeile") + QChar(0x008D);
        {
            TConfigFile file(path(), TestStore::Mode(true));
            file.WriteString(QStringLiteral("CLIENT1"), QStringLiteral("resp_data"), value);
            file.WriteString(QStringLiteral("CLIENT1"), QStringLiteral("resp_deputy"),
                             QStringLiteral("Stellvertreter"));
            file.WriteString(QStringLiteral("CLIENT1"), QStringLiteral("pc_data"), QStringLiteral("Auftragnehmer"));
            file.WriteString(QStringLiteral("CLIENT2"), QStringLiteral("client"), QStringLiteral("zweite Fassung"));
        }
        TConfigFile file(path(), TestStore::Mode(true));
        file.SetAutoSave(false);
        QCOMPARE(file.ReadString(QStringLiteral("CLIENT1"), QStringLiteral("resp_data"), QString()), value);
        QCOMPARE(file.ReadString(QStringLiteral("CLIENT1"), QStringLiteral("resp_deputy"), QString()),
                 QStringLiteral("Stellvertreter"));
        QCOMPARE(file.ReadString(QStringLiteral("CLIENT1"), QStringLiteral("pc_data"), QString()),
                 QStringLiteral("Auftragnehmer"));
        QCOMPARE(file.ReadString(QStringLiteral("CLIENT2"), QStringLiteral("client"), QString()),
                 QStringLiteral("zweite Fassung"));
        // Written plain for that reason; without such a character it is scrambled again.
        QVERIFY(FFolder->ReadFile(QStringLiteral("test.ini")).contains("Stellvertreter"));
        file.WriteString(QStringLiteral("CLIENT1"), QStringLiteral("resp_data"), QStringLiteral("Anschrift"));
        // SetAutoSave(false) only stops the save in the destructor; an explicit Save() still
        // writes.
        file.Save();
        QVERIFY(!FFolder->ReadFile(QStringLiteral("test.ini")).contains("Stellvertreter"));
    }

    // Every character of the Basic Multilingual Plane and a surrogate pair come back, scrambled
    // with any accepted key.
    void everyCharacterSurvivesScrambling_data()
    {
        QTest::addColumn<uint>("key");
        QTest::newRow("default") << uint(TConfigFile::DefaultScrambleKey);
        QTest::newRow("0x0001") << 0x0001u;
        QTest::newRow("0x009F") << 0x009Fu;
        QTest::newRow("0x0123") << 0x0123u;
        QTest::newRow("0x03FF") << 0x03FFu;
    }
    void everyCharacterSurvivesScrambling()
    {
        QFETCH(uint, key);
        SettingsStore::Write(SettingsStore::Store::Vellox, QStringLiteral("ScrambleKey"), key);
        QCOMPARE(uint(configured(true).Store.Key.Key), key);
        QString all;
        // The counter is wider than 16 bits on purpose: a ushort would wrap from 0xFFFF to 0 and
        // the loop would not end.
        for (uint c = 0; c <= 0xFFFF; ++c) {
            // Leaves out single surrogates, which are no characters and have no UTF-8 form. The
            // pair added after the loop covers that range.
            if (c < 0xD800 || c > 0xDFFF)
                all += QChar(ushort(c));
        }
        all += QString::fromUtf8("📁");
        {
            TConfigFile file(path(), configured(true));
            file.WriteString(QStringLiteral("s"), QStringLiteral("alle"), all);
            // A key after the long one shows that its line was not cut: characters that fell off
            // into lines of their own could hide or displace what follows.
            file.WriteString(QStringLiteral("s"), QStringLiteral("danach"), QStringLiteral("da"));
        }
        TConfigFile file(path(), configured(true));
        file.SetAutoSave(false);
        QCOMPARE(file.ReadString(QStringLiteral("s"), QStringLiteral("alle"), QString()), all);
        QCOMPARE(file.ReadString(QStringLiteral("s"), QStringLiteral("danach"), QString()), QStringLiteral("da"));
    }

    // A key that would break characters gives way to the default one.
    void scrambleKeyIsChecked_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<uint>("used");
        const uint def = TConfigFile::DefaultScrambleKey;
        // 0xD800 xor 0x0400 is 0xDC00: the first half of a pair turns into a second half, and the
        // scrambled text cannot be encoded.
        QTest::newRow("surrogates swapped (0x0400)") << QVariant(0x0400) << def;
        // 0xD000 xor 0x0800 is 0xD800, so an ordinary character would become a single surrogate.
        QTest::newRow("characters become surrogates (0x0800)") << QVariant(0x0800) << def;
        QTest::newRow("largest") << QVariant(0xFFFF) << def;
        // "M" is 0x4D, and 0x4D xor 0x47 is 0x0A. A common letter would end its line, so the key
        // is refused; "ä" in the next row is the same case with 0xE4 xor 0xEE.
        QTest::newRow("M becomes LF (0x0047)") << QVariant(0x0047) << def;
        QTest::newRow("ä becomes LF (0x00EE)") << QVariant(0x00EE) << def;
        QTest::newRow("no number") << QVariant(QStringLiteral("abc")) << def;
        QTest::newRow("zero") << QVariant(0) << def;
        // Above 65535, the largest 16-bit value. Cut to 16 bits it would be some other key that
        // nobody had set.
        QTest::newRow("too large") << QVariant(70000) << def;
        // Here LF pairs with 0x1F and CR with 0x18. Only control characters could turn into line
        // breaks, so the key is accepted.
        QTest::newRow("control characters only (0x0015)") << QVariant(0x0015) << 0x0015u;
        QTest::newRow("C1 controls (0x0080)") << QVariant(0x0080) << 0x0080u;
        QTest::newRow("beyond Latin-1 (0x0123)") << QVariant(0x0123) << 0x0123u;
        // A number stored as text is accepted as well; 291 is 0x0123, the key of the row above.
        QTest::newRow("as text") << QVariant(QStringLiteral("291")) << 291u;
    }
    void scrambleKeyIsChecked()
    {
        QFETCH(QVariant, setting);
        QFETCH(uint, used);
        SettingsStore::Write(SettingsStore::Store::Vellox, QStringLiteral("ScrambleKey"), setting);
        QCOMPARE(uint(configured(true).Store.Key.Key), used);
        {
            // Whatever key is chosen, a file must survive the round trip with it. The surrogate
            // pair in the value is what the first two refused keys would break.
            TConfigFile file(path(), configured(true));
            file.WriteString(QStringLiteral("s"), QStringLiteral("k"), QString::fromUtf8("📁 Ordner"));
        }
        TConfigFile file(path(), configured(true));
        file.SetAutoSave(false);
        QCOMPARE(file.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()), QString::fromUtf8("📁 Ordner"));
    }

    // Files scrambled with a key that is now refused are still read, and written with the
    // default key from then on.
    void filesOfARefusedKeyAreRead()
    {
        QString text;
        // Builds the file by hand, since no TConfigFile would save with this key any more. The
        // line break is added after scrambling, so it stays readable.
        for (const QString& line :
             {TConfigFile::Marker, QString(), QStringLiteral("[s]"), QStringLiteral("k=Wert"), QString()})
            text += TConfigFile::EnDecodeStrEx(line, 0x0400) + QStringLiteral("\r\n");
        FFolder->WriteFile(QStringLiteral("test.ini"), Utf8Bom + text.toUtf8());
        SettingsStore::Write(SettingsStore::Store::Vellox, QStringLiteral("ScrambleKey"), 0x0400);
        {
            TConfigFile file(path(), configured(true));
            // The mode carries the default key, yet the file is read with the refused one that is
            // still in the settings. The save at the end of the block then uses the default key.
            QCOMPARE(file.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()), QStringLiteral("Wert"));
        }
        // Without the setting the old key is no longer known, so the read below succeeds only if
        // the file really was saved with the default key.
        SettingsStore::Remove(SettingsStore::Store::Vellox, QStringLiteral("ScrambleKey"));
        TConfigFile file(path(), configured(false));
        file.SetAutoSave(false);
        QCOMPARE(file.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()), QStringLiteral("Wert"));
        // The value must not appear in plain text: the file was scrambled anew, not merely saved
        // plain.
        QVERIFY(!FFolder->ReadFile(QStringLiteral("test.ini")).contains("Wert"));
    }

    void enDecodeIsItsOwnInverse()
    {
        const QString text = QString::fromUtf8("Ab ä € 📁 ") + QString(300, QLatin1Char('z'));
        int calls = 0;
        PendingEvents::SetHook([&calls] { ++calls; });
        // The function takes the key as given; the check of the setting does not apply here. The
        // same call scrambles and unscrambles.
        const QString once = TConfigFile::EnDecodeStrEx(text, 0x5A5A);
        PendingEvents::SetHook(nullptr);
        QCOMPARE(once.size(), text.size());
        QVERIFY(once != text);
        QCOMPARE(TConfigFile::EnDecodeStrEx(once, 0x5A5A), text);
        // The text has 310 UTF-16 units, 10 in the first part and 300 letters, so the hook must
        // run three times. It keeps the program responsive while long texts are converted.
        QCOMPARE(calls, text.size() / 100); // before the 100th, 200th, ... character
    }

    // Each row gives the encoding of the existing file and the one expected after adding a value.
    // An empty mark stands for the ANSI code page.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bom");
        QTest::addColumn<QString>("codecName");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QByteArray>("expectedBom");

        const QString euro = QString::fromUtf8("Büro 5 €");
        const QString arrow = QString::fromUtf8("A → B");
        const QString quotes = QString::fromUtf8("„Zitat“ – ok");
        QTest::newRow("UTF-8 stays UTF-8") << Utf8Bom << "UTF-8" << false << arrow << Utf8Bom;
        QTest::newRow("UTF-16LE stays") << QByteArray("\xFF\xFE") << "UTF-16LE" << false << arrow
                                        << QByteArray("\xFF\xFE");
        QTest::newRow("UTF-16BE stays") << QByteArray("\xFE\xFF") << "UTF-16BE" << true << arrow
                                        << QByteArray("\xFE\xFF");
        QTest::newRow("ANSI keeps the code page") << QByteArray() << "Windows-1252" << false << euro << QByteArray();
        // The arrow has no place in Windows-1252. Rather than replace it, the save moves the whole
        // file to UTF-8, and the mark tells the next reader.
        QTest::newRow("ANSI moves to UTF-8 for a foreign character")
            << QByteArray() << "Windows-1252" << false << arrow << Utf8Bom;
        // Windows-1252 contains these quotes, yet the row expects UTF-8: what has to be encoded
        // are the characters after scrambling.
        QTest::newRow("scrambled ANSI keeps typographic quotes")
            << QByteArray() << "Windows-1252" << true << quotes << Utf8Bom;
    }
    void encodings()
    {
        QFETCH(QByteArray, bom);
        QFETCH(QString, codecName);
        QFETCH(bool, encrypted);
        QFETCH(QString, added);
        QFETCH(QByteArray, expectedBom);

        QTextCodec* codec = QTextCodec::codecForName(codecName.toLatin1());
        QVERIFY(codec);
        const QString text = QString::fromUtf8("[s]\r\nalt=Größe\r\n");
        QByteArray body = codec->fromUnicode(text);
        // Some codecs put a byte order mark in front by themselves. It is cut off, three bytes for
        // UTF-8 and two for UTF-16, so the row's own mark is not doubled.
        if (body.startsWith("\xEF\xBB\xBF") || body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF"))
            body = body.mid(body.startsWith("\xEF") ? 3 : 2); // the codec's own mark
        FFolder->WriteFile(QStringLiteral("test.ini"), bom + body);
        {
            TConfigFile file(path(), TestStore::Mode(encrypted));
            QCOMPARE(file.ReadString(QStringLiteral("s"), QStringLiteral("alt"), QString()),
                     QString::fromUtf8("Größe"));
            file.WriteString(QStringLiteral("s"), QStringLiteral("neu"), added);
        }
        const QByteArray saved = FFolder->ReadFile(QStringLiteral("test.ini"));
        if (expectedBom.isEmpty())
            QVERIFY(!saved.startsWith("\xEF\xBB\xBF") && !saved.startsWith("\xFF\xFE"));
        else
            QVERIFY2(saved.startsWith(expectedBom), saved.left(4).toHex().constData());
        // The absence of a mark does not prove the code page, so the added text must also appear
        // in its Windows-1252 bytes.
        if (expectedBom.isEmpty())
            QVERIFY(saved.contains(cp1252()->fromUnicode(added)));
        TConfigFile file(path(), TestStore::Mode(false));
        file.SetAutoSave(false);
        QCOMPARE(file.ReadString(QStringLiteral("s"), QStringLiteral("neu"), QString()), added);
        // The old value must survive as well: a change of encoding applies to the lines that were
        // already there.
        QCOMPARE(file.ReadString(QStringLiteral("s"), QStringLiteral("alt"), QString()), QString::fromUtf8("Größe"));
    }

    // A save writes what the lines are, whether it copies the bytes of the lines it did not
    // change or encodes them anew: in every encoding, scrambled or not, with every line break.
    void savedBytesAreTheLinesEncoded_data()
    {
        QTest::addColumn<QString>("codecName");
        QTest::addColumn<bool>("readScrambled");
        QTest::addColumn<bool>("saveScrambled");
        QTest::addColumn<QByteArray>("lineBreak");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("savedCodec");
        const QString umlauts = QString::fromUtf8("Neu äöü ß");
        const QString arrow = QString::fromUtf8("A → B");
        // Crosses two encodings with plain and scrambled on reading and on saving, eight rows, and
        // adds an LF and a CR file for each encoding.
        for (const char* codec : {"Windows-1252", "UTF-8"}) {
            for (const bool readScrambled : {false, true}) {
                for (const bool saveScrambled : {false, true}) {
                    const QByteArray name = QByteArray(codec) + (readScrambled ? ", scrambled" : ", plain") + " to "
                                            + (saveScrambled ? "scrambled" : "plain");
                    QTest::newRow(name.constData())
                        << codec << readScrambled << saveScrambled << QByteArray("\r\n") << umlauts << codec;
                }
            }
            QTest::newRow((QByteArray(codec) + ", LF").constData())
                << codec << true << true << QByteArray("\n") << umlauts << codec;
            QTest::newRow((QByteArray(codec) + ", CR").constData())
                << codec << false << false << QByteArray("\r") << umlauts << codec;
        }
        QTest::newRow("code page to UTF-8 for a foreign character")
            << "Windows-1252" << true << true << QByteArray("\r\n") << arrow << "UTF-8";
    }
    void savedBytesAreTheLinesEncoded()
    {
        QFETCH(QString, codecName);
        QFETCH(bool, readScrambled);
        QFETCH(bool, saveScrambled);
        QFETCH(QByteArray, lineBreak);
        QFETCH(QString, added);
        QFETCH(QString, savedCodec);
        // The expected bytes are scrambled with this key, so it has to be the one that
        // TestStore::Mode saves with.
        const quint16 key = TStoreContext().Key.Key;
        // Builds the file image independently of Save: mark, then each line scrambled if asked and
        // encoded by itself, then its break. It makes both the input file and the expected output.
        const auto encode = [&](const QStringList& lines, const QString& codecOf, bool scrambled,
                                const QByteArray& br) {
            QTextCodec* codec = QTextCodec::codecForName(codecOf.toLatin1());
            QByteArray bytes = codecOf == QLatin1String("UTF-8") ? Utf8Bom : QByteArray();
            for (const QString& line : lines)
                bytes += codec->fromUnicode(scrambled ? TConfigFile::EnDecodeStrEx(line, key) : line) + br;
            return bytes;
        };
        // Five lines come first, then four for each numbered section, so the header of section n
        // is at index 5 + (n - 1) * 4. The index sums below depend on this layout.
        QStringList lines{TConfigFile::Marker, QString(), QStringLiteral("[FILE]"), QStringLiteral("version=3"),
                          QString()};
        for (int n = 1; n <= 40; ++n) {
            lines << QStringLiteral("[%1]").arg(n) << QString::fromUtf8("process=Größe %1").arg(n)
                  << QStringLiteral("purpose=Zweck") << QString();
        }
        FFolder->WriteFile(QStringLiteral("test.ini"), encode(lines, codecName, readScrambled, lineBreak));
        {
            TConfigFile file(path(), TestStore::Mode(saveScrambled));
            QCOMPARE(file.ReadString(QStringLiteral("20"), QStringLiteral("process"), QString()),
                     QString::fromUtf8("Größe 20"));
            file.WriteString(QStringLiteral("20"), QStringLiteral("process"), added);
            file.WriteString(QStringLiteral("40"), QStringLiteral("neu"), added);
        }
        // Section 20 starts at 5 + 19 * 4 = 81, and its "process" line is the next one, 82.
        lines[5 + 19 * 4 + 1] = QStringLiteral("process=") + added;
        // Section 40 starts at 161 and its closing empty line is at 164. The new key goes in
        // before that line, as writePlacement requires.
        lines.insert(5 + 39 * 4 + 3, QStringLiteral("neu=") + added);
        // Compared byte for byte and with CR LF, whatever break the input had. Lines copied from
        // an LF or CR file must therefore get new line ends.
        QCOMPARE(FFolder->ReadFile(QStringLiteral("test.ini")), encode(lines, savedCodec, saveScrambled, "\r\n"));
        TConfigFile file(path(), TestStore::Mode(saveScrambled));
        file.SetAutoSave(false);
        // The forty numbered sections and [FILE].
        QCOMPARE(file.GetSectionsCount(), 41);
        QCOMPARE(file.ReadString(QStringLiteral("39"), QStringLiteral("process"), QString()),
                 QString::fromUtf8("Größe 39"));
    }

    // Bytes that are no UTF-8 stay as they are in a line that the save did not change; a line
    // that was read (and so decoded as Qt decodes it) is written as it now reads.
    void bytesThatAreNoUtf8()
    {
        // The stray byte in [b] is in a line that nothing reads; the one in [c] is read below. The
        // two must fare differently in the save.
        FFolder->WriteFile(QStringLiteral("test.ini"),
                           Utf8Bom
                               + crlf({TConfigFile::Marker, QString(), QStringLiteral("[a]"), QStringLiteral("k=1"),
                                       QString(), QStringLiteral("[b]")})
                               + "k=x\xFFy\r\n\r\n[c]\r\nk=z\xFE\r\n");
        {
            TConfigFile file(path(), TestStore::Mode(false));
            // Qt decodes the invalid byte as U+FFFD. From here on the line counts as decoded,
            // although its value is not changed.
            QCOMPARE(file.ReadString(QStringLiteral("c"), QStringLiteral("k"), QString()),
                     QString::fromUtf8("z\uFFFD"));
            file.WriteString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("2"));
        }
        const QByteArray saved = FFolder->ReadFile(QStringLiteral("test.ini"));
        // The line in [b] directly follows the changed section and still keeps its raw 0xFF, so
        // the save copied its bytes.
        QVERIFY2(saved.contains("k=2\r\n\r\n[b]\r\nk=x\xFFy\r\n"), saved.constData());
        // EF BF BD is U+FFFD in UTF-8: the line of [c] was written as it had been read, and its
        // original byte is gone.
        QVERIFY2(saved.endsWith("[c]\r\nk=z\xEF\xBF\xBD\r\n"), saved.constData());
    }

    void newFileIsUtf8WithBom()
    {
        {
            // Neither "neu" nor "tief" exists. The save creates the folders on the way to the
            // file.
            TConfigFile file(FFolder->FilePath(QStringLiteral("neu/tief/x.ini")), TestStore::Mode(false));
            file.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
        }
        QCOMPARE(FFolder->ReadFile(QStringLiteral("neu/tief/x.ini")),
                 Utf8Bom
                     + crlf({TConfigFile::Marker, QString(), QStringLiteral("[s]"), QStringLiteral("k=v"), QString()}));
    }

    void emptyListWritesEmptyFile()
    {
        FFolder->WriteFile(QStringLiteral("test.ini"), crlf({QStringLiteral("[s]"), QStringLiteral("k=1")}));
        {
            TConfigFile file(path(), TestStore::Mode(true));
            // Removes the only section, and with it the last line. The marker is not in the list,
            // since the file had none.
            file.DeleteSection(QStringLiteral("s"));
            QVERIFY(file.Items().isEmpty());
        }
        // An empty list still overwrites the file, with no mark and no marker; the file is neither
        // kept as it was nor deleted.
        QVERIFY(QFileInfo::exists(path()));
        QCOMPARE(QFileInfo(path()).size(), qint64(0));
    }

    void deleteSection_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first section of a file without marker")
            << QStringList{"[a]", "x=1", "y=2", "", "[b]", "z=3", ""} << "A" << QStringList{"[b]", "z=3", ""};
        // Deleting reaches further than reading: the section ends for lookups at its empty line,
        // but the deletion goes on to the next line that begins with [, so "stray" goes too.
        QTest::newRow("up to the next line starting with [")
            << QStringList{"[a]", "x=1", "", "stray", "[b]", ""} << "a" << QStringList{"[b]", ""};
        QTest::newRow("last section to the end")
            << QStringList{"[a]", "", "[b]", "k=1", ""} << "b" << QStringList{"[a]", ""};
        QTest::newRow("header as the very last line") << QStringList{"[a]", "", "[b]"} << "b" << QStringList{"[a]", ""};
        // A second block of the same name is left alone and becomes the one that lookups find.
        QTest::newRow("only the first of two headers")
            << QStringList{"[a]", "x=1", "", "[a]", "x=2", ""} << "a" << QStringList{"[a]", "x=2", ""};
        QTest::newRow("missing section changes nothing") << QStringList{"[a]", ""} << "c" << QStringList{"[a]", ""};
    }
    void deleteSection()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, section);
        QFETCH(QStringList, after);
        TConfigFile file(plainFile(crlf(before)), TestStore::Mode(false));
        file.SetAutoSave(false);
        file.DeleteSection(section);
        QCOMPARE(file.Items(), after);
    }

    void sectionListing()
    {
        // Contains the same name three times in two spellings and a bracket in the middle of a
        // line, which is no header because [ is not its first character.
        TConfigFile file(plainFile(crlf({TConfigFile::Marker, "", "[FILE]", "v=1", "", "[x]", "", "[X]", "", "[x]", "",
                                         "text [y]", ""})),
                         TestStore::Mode(false));
        file.SetAutoSave(false);
        // The old entry must be gone afterwards: GetSections replaces the content of the list
        // instead of adding to it.
        QStringList sections{QStringLiteral("stale")};
        file.GetSections(&sections);
        // Listing keeps file order, spelling and duplicates, although lookups treat "x" and "X" as
        // one section.
        QCOMPARE(sections, (QStringList{"FILE", "x", "X", "x"}));
        QCOMPARE(file.GetSectionsCount(), 4);
        QCOMPARE(file.GetFirstSection(), QStringLiteral("FILE"));
        QVERIFY(file.SectionExists(QStringLiteral("file")));
        QVERIFY(!file.SectionExists(QStringLiteral("y")));
        file.GetSections(nullptr); // no list: nothing happens
    }

    void pendingEventsDuringScans()
    {
        QStringList lines{QStringLiteral("[s]")};
        // One header and 99 keys make 100 lines, with k98 on the last; arg() fills both places of
        // %1, giving "k98=98".
        for (int i = 0; i < 99; ++i)
            lines << QStringLiteral("k%1=%1").arg(i);
        TConfigFile file(plainFile(crlf(lines)), TestStore::Mode(false));
        file.SetAutoSave(false);
        int calls = 0;
        PendingEvents::SetHook([&calls] { ++calls; });
        QCOMPARE(file.GetSectionsCount(), 1);
        // The hook runs once per 25 lines, starting with the first.
        QCOMPARE(calls, 4); // lines 0, 25, 50, 75
        calls = 0;
        QCOMPARE(file.ReadString(QStringLiteral("s"), QStringLiteral("k98"), QString()), QStringLiteral("98"));
        // Reaching k98 means walking over the whole file. Only a lower bound is set, because a
        // lookup may take more than one walk.
        QVERIFY(calls >= 4);
        // The hook holds a reference to the local counter, so it has to go before the function
        // ends.
        PendingEvents::SetHook(nullptr);
    }

    void readersNeverWrite()
    {
        const QByteArray content = crlf({QStringLiteral("[s]"), QStringLiteral("k=1")});
        FFolder->WriteFile(QStringLiteral("test.ini"), content);
        {
            TConfigFile file(path(), TestStore::Mode(true));
            file.SetAutoSave(false);
            // Changes only the lines in memory. The file must stay exactly as it was, without the
            // change, the marker or the scrambling that the mode asks for.
            file.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2"));
        }
        QCOMPARE(FFolder->ReadFile(QStringLiteral("test.ini")), content);
    }

    void failedOperationKeepsTheFile()
    {
        const QByteArray content = crlf({QStringLiteral("[s]"), QStringLiteral("k=1")});
        FFolder->WriteFile(QStringLiteral("test.ini"), content);
        try {
            TConfigFile file(path(), TestStore::Mode(false));
            file.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2"));
            file.ReadInteger(QStringLiteral("s"), QStringLiteral("k"), 0);
            // Both calls before this succeed, so a change is waiting to be saved. The destructor
            // runs while the exception passes and must not write a half-finished operation.
            throw EVelloxError(QStringLiteral("abgebrochen"));
        } catch (const EVelloxError&) {
        }
        QCOMPARE(FFolder->ReadFile(QStringLiteral("test.ini")), content);
    }

    void unreadableFileRaisesAndWritesNothing()
    {
        // A folder with the name of the file can be neither read nor replaced as a file.
        QDir().mkpath(path(QStringLiteral("ordner.ini")));
        try {
            TConfigFile file(path(QStringLiteral("ordner.ini")), TestStore::Mode(false));
            QFAIL("no error raised");
        } catch (const EFileError& e) {
            QVERIFY(e.Message().contains(path(QStringLiteral("ordner.ini"))));
            // The error carries the path as a field besides the message, so a caller need not take
            // it from the text.
            QCOMPARE(e.FileName(), path(QStringLiteral("ordner.ini")));
        }
        QVERIFY(QFileInfo(path(QStringLiteral("ordner.ini"))).isDir());
    }

    void failedSaveKeepsTheOldFile()
    {
        const QByteArray content = crlf(
            {TConfigFile::Marker, QString(), QStringLiteral("[s]"), QStringLiteral("k=alt"), QString()});
        FFolder->WriteFile(QStringLiteral("test.ini"), Utf8Bom + content);
        // Shared between the test and the store that the file object uses, so a fault set here
        // takes effect in the save below.
        auto disk = std::make_shared<TFullDisk>();
        disk->FailSave(10); // disk full after 10 bytes
        try {
            TConfigFile file(path(), TFullDisk::Store(disk).Mode(false));
            file.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("neu"));
            file.Save();
            // Reached only if Save() did not raise. It keeps the destructor from saving once more
            // before the failure is reported.
            file.SetAutoSave(false);
            QFAIL("no error raised");
        } catch (const EFileError& e) {
            QCOMPARE(e.FileName(), path());
            QVERIFY(e.Message().contains(path()));
        }
        QCOMPARE(FFolder->ReadFile(QStringLiteral("test.ini")), Utf8Bom + content);
        // Nothing but the file itself may remain in the folder; a partly written temporary file
        // would show up here.
        QCOMPARE(QDir(FFolder->Path()).entryList(QDir::Files), QStringList{QStringLiteral("test.ini")});
    }

    void saveIntoImpossibleFolderRaises()
    {
        FFolder->WriteFile(QStringLiteral("kein_ordner"), "x");
        const QString target = path(QStringLiteral("kein_ordner/x.ini"));
        // The error may come as late as the closing brace, when the destructor saves. No line
        // inside the block could notice that it was missing, so a flag is checked afterwards.
        bool raised = false;
        try {
            TConfigFile file(target, TestStore::Mode(false));
            file.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
        } catch (const EFileError& e) {
            raised = e.Message().contains(target);
        }
        QVERIFY(raised);
        QCOMPARE(FFolder->ReadFile(QStringLiteral("kein_ordner")), QByteArray("x"));
    }

    void readOnlyFileIsReplaced()
    {
        FFolder->WriteFile(QStringLiteral("test.ini"), crlf({QStringLiteral("[s]"), QStringLiteral("k=1")}));
        // Takes away the right to write to the file itself. The save must still succeed, and the
        // read below has to find the new value.
        QFile::setPermissions(path(), QFileDevice::ReadOwner);
        {
            TConfigFile file(path(), TestStore::Mode(false));
            file.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2"));
        }
        TConfigFile file(path(), TestStore::Mode(false));
        file.SetAutoSave(false);
        QCOMPARE(file.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()), QStringLiteral("2"));
    }
};

// Runs the slots with a core application and no window system. The included .moc file is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConfigFile)
#include "test_configfile.moc"
