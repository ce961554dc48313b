/*
 * Checks the RTF reader and writer through compact text descriptions of documents, one string per
 * paragraph. Round-trip tests build a document from such lines, write it as RTF, read it back and
 * compare descriptions. Reading tests start from literal RTF bytes and compare the result with the
 * expected lines. Broken, randomly damaged and very large input goes the same way into a fresh
 * document, and LibreOffice, where installed, serves as an independent reader of the written
 * output.
 */
#include "commondata/RichText.h"
#include "commondata/RtfReader.h"
#include "commondata/RtfWriter.h"
#include "commondata/TomDocument.h"
#include "commondata/ZelHTML.h"
#include "tom/DescribeDocument.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each call reads into a new document, so no format or text carries over from one row to the next.
QStringList readRtf(const QByteArray& rtf)
{
    QTextDocument document;
    RtfReader::Read(rtf, &document);
    return DescribeDocument(document);
}

// A mismatch can come from any of the four steps: building, writing, reading or describing. The
// optional out parameter hands back the raw bytes, for checks that the comparison of lines can't
// make.
QStringList roundTrip(const QStringList& lines, QByteArray* rtf = nullptr)
{
    QTextDocument source;
    BuildDocument(&source, lines);
    const QByteArray bytes = RtfWriter::Write(source);
    if (rtf)
        *rtf = bytes;
    return readRtf(bytes);
}

// Every brace that opens a group is closed, and no group closes twice.
bool bracesBalanced(const QByteArray& rtf)
{
    int depth = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        if (rtf.at(i) == '\\') {
            ++i;
            continue;
        }
        // The depth is tested at each closing brace: "{}}{" ends at depth 0 and would pass if only
        // the final sum were checked.
        if (rtf.at(i) == '{')
            ++depth;
        else if (rtf.at(i) == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace

// QtTest runs each private slot as a test and calls the slot with the same name plus _data first
// to fill its table of rows.
class TestRtf : public QObject
{
    Q_OBJECT

private slots:
    // A line starts with the alignment letter, then a star for a bullet or a space. Each marker
    // holds style letters, point size, colour and font, and gives the full format of the run after
    // it: in "<B 10>fett<8> normal" the second marker ends bold. Tahoma and the automatic colour
    // are left out of the notation.
    void roundTrip_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("plain") << QStringList{"L  <8>Hallo Welt"};
        QTest::newRow("styles and sizes")
            << QStringList{"L  <B 10>fett<8> normal <I 9>kursiv<U 8>unterstrichen<BIU 14>alles"};
        QTest::newRow("alignments") << QStringList{"L  <8>links", "C  <8>mitte", "R  <8>rechts", "J  <8>Blocksatz"};
        // An empty paragraph has no run to carry a format, so size and styles must survive on the
        // paragraph itself.
        QTest::newRow("empty paragraphs keep their format")
            << QStringList{"C  <BIU 10>", "C  <BIU 10>ANLAGE", "C  <BIU 10>", "L  <9>", "L  <8>Ende"};
        // The reader adds no paragraph after a closing \par, so a real empty paragraph at the end
        // has to be written in a way that still tells it apart.
        QTest::newRow("trailing empty paragraph") << QStringList{"L  <8>Text", "L  <8>"};
        QTest::newRow("empty document") << QStringList{"L  <8>"};
        QTest::newRow("colours") << QStringList{"L  <8 #FF0000>rot<8>auto<8 #0000FF>blau<8 #FF0000>rot"};
        QTest::newRow("fonts") << QStringList{"L  <8>Tahoma<12 Arial>Arial<8 Courier New>Courier"};
        QTest::newRow("code page and beyond") << QStringList{"L  <8>äöüÄÖÜß € „Zitat“ – Ελληνικά 漢字 😀"};
        // Backslash and braces in the text must be escaped by the writer, or the reader would take
        // "\par" as a paragraph end and "{c}" as a group.
        QTest::newRow("rtf syntax in text") << QStringList{"L  <8>a\\b {c} \\par d;e"};
        QTest::newRow("tab and line") << QStringList{"L  <8>a\\tabb\\linec"};
        QTest::newRow("bullets") << QStringList{"L  <8>Liste:", "L* <8>eins", "L* <8>zwei", "L  <8>danach"};
        // Without the star this is plain text; the character alone must not turn the paragraph
        // into a list item.
        QTest::newRow("bullet character as text") << QStringList{"L  <8>• nicht zutreffend"};
        // RTF gives font sizes in half points, so 10.5 is written as \fs21 and needs no rounding.
        QTest::newRow("half points") << QStringList{"L  <10.5>zehneinhalb"};
        // The reader starts from 8 points when no size is given, so 12 must be written out even at
        // the very start, although it is the default size of the RTF standard.
        QTest::newRow("twelve points at the start") << QStringList{"L  <12>zwölf<8>acht", "L  <12>wieder zwölf"};
        QTest::newRow("font names beyond the code page")
            << QStringList{"L  <8>Tahoma<10 Microsoft YaHei 微软雅黑>中文<9 Šrift Ελληνικά>griechisch"};
    }

    void roundTrip()
    {
        QFETCH(QStringList, lines);
        QByteArray rtf;
        // The leading :: is needed because the slot of the same name hides the helper function
        // inside the class.
        QCOMPARE(::roundTrip(lines, &rtf), lines);
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
        // The reader accepts unclosed groups, so a missing brace could slip through the comparison
        // above; the raw bytes are checked for it.
        QVERIFY(bracesBalanced(rtf));
        // Where char is signed, bytes from 0x80 up are negative and would pass the comparison
        // without the cast.
        for (const char c : rtf)
            QVERIFY2(static_cast<unsigned char>(c) < 0x80, "RTF must be 7-bit");
    }

    // The generated attachment survives saving and loading unchanged, down to its HTML.
    void roundTripOfGeneratedDocument()
    {
        TTomDocumentData data;
        data.Title = QStringLiteral("Standard TOM");
        data.ClientAddress = QStringLiteral("Muster GmbH\r\nHauptstraße 1");
        data.TickedTechnical = {{QStringLiteral("Alarmanlage")}};
        QTextDocument generated;
        // A fixed date keeps the generated text the same on every run.
        TomDocument::Build(&generated, data, QDate(2024, 2, 5));
        QTextDocument loaded;
        RtfReader::Read(RtfWriter::Write(generated), &loaded);
        QCOMPARE(DescribeDocument(loaded), DescribeDocument(generated));
        QCOMPARE(rtfToHtml(&loaded, QStringLiteral("Vellox")), rtfToHtml(&generated, QStringLiteral("Vellox")));
        // Loading is no edit: the document ends unmodified, and undo can't take the loaded text
        // away again.
        QVERIFY(!loaded.isModified());
        QVERIFY(!loaded.isUndoAvailable());
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("base font without font table") << QByteArray("{\\rtf1 Hallo}") << QStringList{"L  <8>Hallo"};
        QTest::newRow("closing par leaves no empty paragraph")
            << QByteArray("{\\rtf1 a\\par b\\par\r\n}") << QStringList{"L  <8>a", "L  <8>b"};
        // An opening brace saves the current format and a closing one restores it: after {\i c}
        // the d is bold only, and after the outer group e is plain.
        QTest::newRow("groups restore formatting")
            << QByteArray("{\\rtf1 a{\\b b{\\i c}d}e}") << QStringList{"L  <8>a<B 8>b<BI 8>c<B 8>d<8>e"};
        QTest::newRow("toggles with parameter")
            << QByteArray("{\\rtf1\\b\\i\\ul x\\b0\\i0\\ulnone y\\ul\\ul0 z}") << QStringList{"L  <BIU 8>x<8>yz"};
        // Colour entry 0 is the empty one and means automatic, so \cf1 is red and \cf0 takes it
        // back. The nested \panose group must stay out of the font name. A control word swallows
        // one space, so the second one after \fs16 is text.
        QTest::newRow("font and colour tables")
            << QByteArray("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil{\\*\\panose 0}Tahoma;}}"
                          "{\\colortbl ;\\red255\\green0\\blue0;}\\f0\\fs20\\cf1 rot\\f1\\cf0\\fs16  auto}")
            << QStringList{"L  <10 #FF0000 Arial>rot<8> auto"};
        // Here a semicolon, not a closing brace, separates the fonts.
        QTest::newRow("font table without groups")
            << QByteArray("{\\rtf1{\\fonttbl\\f0\\froman Times New Roman;\\f1 Tahoma;}\\f0 x}")
            << QStringList{"L  <8 Times New Roman>x"};
        QTest::newRow("code page 1252 by default")
            << QByteArray("{\\rtf1 Gr\\'fc\\'dfe \\'80}") << QStringList{"L  <8>Grüße €"};
        // The escapes \'cf\'f0\'e8 give Cyrillic letters because \ansicpg chose 1251; the reader's
        // default 1252 would give other characters.
        QTest::newRow("code page from ansicpg")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}") << QStringList{"L  <8>При"};
        // The literal is split after \xdf because a C++ hex escape takes in every hex digit that
        // follows, and the e would become part of it.
        QTest::newRow("raw 8-bit bytes in the code page") << QByteArray("{\\rtf1 Stra\xdf"
                                                                        "e}")
                                                          << QStringList{"L  <8>Straße"};
        QTest::newRow("unicode with fallback")
            << QByteArray("{\\rtf1\\uc1 \\u8364?\\u-10179?\\u-8704? x}") << QStringList{"L  <8>€😀 x"};
        QTest::newRow("unicode skip count")
            << QByteArray("{\\rtf1\\uc2 \\u946\\'62\\'62c{\\uc0\\u947 d}}") << QStringList{"L  <8>βcγd"};
        // Three characters are still to be skipped when the group closes. The count ends there, so
        // x is kept.
        QTest::newRow("fallback skip ends with the group")
            << QByteArray("{\\rtf1\\uc3 {\\u946 }x}") << QStringList{"L  <8>βx"};
        // The four bytes after \bin4 are raw data, and their braces must not be counted, or the
        // picture would end too early. Of the field only its result is text, not its instruction.
        QTest::newRow("skipped destinations")
            << QByteArray("{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}{\\*\\generator W;}"
                          "{\\*\\unknown hidden}{\\pict\\wmetafile8\\bin4 {}}} x}{\\header H}sichtbar"
                          "{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt Link}}}")
            << QStringList{"L  <8>sichtbarLink"};
        QTest::newRow("paragraph formatting at par") << QByteArray("{\\rtf1\\pard\\qc a\\par\\qr b\\par\\pard c\\par}")
                                                     << QStringList{"C  <8>a", "R  <8>b", "L  <8>c"};
        // The bold 10-point format in force at \par belongs to the empty paragraph that it ends.
        QTest::newRow("empty paragraph mark format")
            << QByteArray("{\\rtf1\\fs20\\b\\par x}") << QStringList{"L  <B 10>", "L  <B 10>x"};
        // The \pntext group holds a bullet for readers without list support and must not become
        // text. The second paragraph has no \pn of its own and stays in the list, because
        // paragraph settings last until \pard.
        QTest::newRow("old style bullets")
            << QByteArray("{\\rtf1\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
                          "\\fi-720\\li720 eins\\par{\\pntext\\f1\\'B7\\tab}zwei\\par\\pard drei\\par}")
            << QStringList{"L* <8>eins", "L* <8>zwei", "L  <8>drei"};
        QTest::newRow("word lists") << QByteArray(
            "{\\rtf1{\\*\\listtable{\\list x}}\\pard\\ls1{\\listtext \\'95\\tab}a\\par\\pard b}")
                                    << QStringList{"L* <8>a", "L  <8>b"};
        // \~ becomes a no-break space and \- leaves nothing behind. \bullet is just a character
        // here and makes no list.
        QTest::newRow("line tab and symbols")
            << QByteArray("{\\rtf1 a\\line b\\tab c\\~d\\-e\\{\\}\\\\\\emdash\\bullet}")
            << QStringList{"L  <8>a\\lineb\\tabc\u00a0de{}\\\u2014\u2022"};
        QTest::newRow("backslash newline is a paragraph")
            << QByteArray("{\\rtf1 a\\\nb}") << QStringList{"L  <8>a", "L  <8>b"};
        QTest::newRow("line ends in the source are no text")
            << QByteArray("{\\rtf1 ab\r\ncd}") << QStringList{"L  <8>abcd"};
        QTest::newRow("unicode font name in the font table")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Tahoma;}{\\f1\\fnil\\fcharset0 \\u24494?\\u36719?\\'41;}}"
                          "\\f1 x}")
            << QStringList{QString::fromUtf8("L  <8 微软A>x")};
        // U+2029 is the paragraph separator in Qt's text classes, so letting it or a line end
        // through could split the paragraph.
        QTest::newRow("control characters are dropped")
            << QByteArray("{\\rtf1 a\\'00\\'0d\\u10?\\u8233?b}") << QStringList{"L  <8>ab"};
    }

    void read()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QStringList, expected);
        QCOMPARE(readRtf(rtf), expected);
    }

    // Broken input yields what could be read, never a crash or a hang.
    void malformed_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QStringList>("expected");
        // A QTextDocument has at least one block, so reading nothing still describes as one empty
        // line.
        QTest::newRow("empty input") << QByteArray() << QStringList{"L  <8>"};
        QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 a{\\b b{\\i c") << QStringList{"L  <8>a<B 8>b<BI 8>c"};
        // Surplus closing braces are ignored, both before the header and after it, and the text
        // behind them is still read.
        QTest::newRow("stray closing braces") << QByteArray("}}{\\rtf1 a}}}b}") << QStringList{"L  <8>ab"};
        QTest::newRow("truncated control word") << QByteArray("{\\rtf1 abc\\") << QStringList{"L  <8>abc"};
        // With no digit after it, the minus is text and \fs counts as having no parameter, which
        // gives 12 points.
        QTest::newRow("truncated parameter") << QByteArray("{\\rtf1 abc\\fs-") << QStringList{"L  <8>abc<12>-"};
        QTest::newRow("truncated hex") << QByteArray("{\\rtf1 abc\\'4") << QStringList{"L  <8>abc"};
        QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb}") << QStringList{"L  <8>azzb"};
        QTest::newRow("truncated unicode") << QByteArray("{\\rtf1 abc\\u") << QStringList{"L  <8>abc"};
        // Sizes are held between 1 and 1638 points: this row meets the upper limit, and the
        // negative one below it the lower.
        QTest::newRow("huge font size") << QByteArray("{\\rtf1\\fs99999999999999999999999 x}")
                                        << QStringList{"L  <1638>x"};
        QTest::newRow("negative font size") << QByteArray("{\\rtf1\\fs-40 x}") << QStringList{"L  <1>x"};
        // A value outside the range becomes the replacement character U+FFFD, and its fallback is
        // skipped as usual.
        QTest::newRow("huge unicode") << QByteArray("{\\rtf1 \\u99999999999999?x}") << QStringList{"L  <8>\ufffdx"};
        // An index without a table entry gives the automatic colour. A red of 999 is limited to
        // 255; cutting it to eight bits would give 231.
        QTest::newRow("huge colour index")
            << QByteArray("{\\rtf1{\\colortbl;\\red999\\green0\\blue0;}\\cf99999 x\\cf1 y}")
            << QStringList{"L  <8>x<8 #FF0000>y"};
        // The stated length goes far beyond the input, so skipping has to stop at the end of the
        // data.
        QTest::newRow("huge binary length")
            << QByteArray("{\\rtf1 a{\\pict\\bin999999999999 xyz}}") << QStringList{"L  <8>a"};
        QTest::newRow("huge skip count") << QByteArray("{\\rtf1 {\\uc99999999\\u946 abc}d}") << QStringList{"L  <8>βd"};
        QTest::newRow("unknown code page") << QByteArray("{\\rtf1\\ansicpg99999 \\'e4}") << QStringList{"L  <8>ä"};
        QTest::newRow("overlong control word")
            << QByteArray("{\\rtf1 \\" + QByteArray(100000, 'x') + " a}") << QStringList{"L  <8>a"};
        // With 200000 open groups, a reader that called itself once per group could run out of
        // stack. The format from before the nesting must still be there for y.
        QTest::newRow("deep nesting") << QByteArray("{\\rtf1 " + QByteArray(200000, '{') + "\\b x"
                                                    + QByteArray(200000, '}') + "y}")
                                      << QStringList{"L  <B 8>x<8>y"};
        QTest::newRow("unclosed deep nesting")
            << QByteArray("{\\rtf1 a" + QByteArray(100000, '{') + "b") << QStringList{"L  <8>ab"};
    }

    void malformed()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QStringList, expected);
        QCOMPARE(readRtf(rtf), expected);
    }

    // Random damage to a real document: every variant is read to its end.
    void damagedDocuments()
    {
        TTomDocumentData data;
        data.Title = QStringLiteral("Zufall");
        QTextDocument generated;
        TomDocument::Build(&generated, data, QDate(2024, 2, 5));
        const QByteArray original = RtfWriter::Write(generated);
        // The fixed seed makes the same damage on every run, so a failing variant can be
        // reproduced.
        QRandomGenerator random(4711);
        // The replacement bytes are mostly ones that mean something in RTF, such as braces,
        // backslash, hex digits and delimiters, so that changes often hit the syntax and not just
        // the text.
        const QByteArray alphabet("{}\\'0123456789abcdefu-* ;\r\n");
        for (int round = 0; round < 200; ++round) {
            QByteArray damaged = original;
            const int changes = 1 + random.bounded(20);
            for (int n = 0; n < changes; ++n) {
                const int pos = random.bounded(damaged.size());
                switch (random.bounded(3)) {
                case 0:
                    damaged[pos] = alphabet.at(random.bounded(alphabet.size()));
                    break;
                case 1:
                    // Removes 0 to 49 bytes; QByteArray stops at the end if fewer are left.
                    damaged.remove(pos, random.bounded(50));
                    break;
                default:
                    damaged.truncate(pos);
                    break;
                }
                // Truncating at position 0 leaves nothing, and the next round needs a size above
                // zero to draw a position from.
                if (damaged.isEmpty())
                    break;
            }
            QTextDocument document;
            RtfReader::Read(damaged, &document);
            // Random damage allows no exact expectation about the text. Getting here shows that
            // Read came back.
            QVERIFY(document.blockCount() >= 1);
        }
    }

    // Long documents are read whole and in one piece of work: hundreds of thousands of runs and
    // tens of thousands of bullets (each took minutes when every run was laid out on its own
    // and every bullet re-marked all the others).
    void largeDocumentsAreReadWhole()
    {
        // 100000 pairs of one bold and one italic letter make 200000 runs of one character each,
        // all in a single paragraph.
        QByteArray runs = "{\\rtf1 ";
        for (int i = 0; i < 100000; ++i)
            runs += "{\\b x}{\\i y}";
        runs += "}";
        QTextDocument runDocument;
        RtfReader::Read(runs, &runDocument);
        QCOMPARE(runDocument.blockCount(), 1);
        const QTextBlock first = runDocument.firstBlock();
        QCOMPARE(first.text().size(), 200000);
        QVERIFY(first.text().startsWith(QLatin1String("xyxy")));
        QVERIFY(RichText::IsBold(first.begin().fragment().charFormat()));
        QVERIFY(!runDocument.isModified());
        QVERIFY(!runDocument.isUndoAvailable());

        QByteArray bullets = "{\\rtf1 ";
        // Each paragraph resets with \pard and announces its bullet anew, so the reader has to
        // deal with 50000 separate list starts.
        for (int i = 0; i < 50000; ++i)
            bullets += "\\pard{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'95}}P" + QByteArray::number(i)
                       + "\\par\r\n";
        bullets += "\\pard Ende\\par}";
        QTextDocument bulletDocument;
        RtfReader::Read(bullets, &bulletDocument);
        QCOMPARE(bulletDocument.blockCount(), 50001);
        int bulleted = 0;
        for (QTextBlock block = bulletDocument.begin(); block.isValid(); block = block.next())
            bulleted += block.textList() ? 1 : 0;
        QCOMPARE(bulleted, 50000);
        // Block numbers start at 0: 49999 is the last bullet, and the plain closing paragraph
        // follows as block 50000.
        QCOMPARE(bulletDocument.findBlockByNumber(49999).text(), QStringLiteral("P49999"));
        QVERIFY(!bulletDocument.lastBlock().textList());

        // Split into several lists inside, the bullets still read and write as one list.
        const QStringList described = DescribeDocument(bulletDocument);
        QCOMPARE(described.at(4711), QStringLiteral("L* <8>P4711"));
        QTextDocument again;
        RtfReader::Read(RtfWriter::Write(bulletDocument), &again);
        QCOMPARE(DescribeDocument(again), described);
    }

    // White space before the header is accepted and the version number isn't needed, but the word
    // rtf must be complete.
    void isRtf()
    {
        QVERIFY(RtfReader::IsRtf("{\\rtf1 x}"));
        QVERIFY(RtfReader::IsRtf(" \r\n{\\rtf"));
        QVERIFY(!RtfReader::IsRtf("Hallo"));
        QVERIFY(!RtfReader::IsRtf("{\\rt"));
    }

    // A word processor opens what we write: LibreOffice converts it to the same text.
    void libreOfficeReadsOutput()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QTextDocument document;
        BuildDocument(&document, {"C  <BIU 10>ANLAGE VA STANDARD TOM", "L  <8>", "L  <8>Grüße € 😀 {a}\\b",
                                  "L* <8>Punkt", "R  <9 #FF0000>rechts"});
        QFile file(dir.filePath(QStringLiteral("probe.rtf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(RtfWriter::Write(document));
        // Closing writes out the buffered bytes before the other process opens the file.
        file.close();

        QProcess process;
        process.setWorkingDirectory(dir.path());
        // A profile inside the temporary directory keeps the run apart from the user's settings
        // and from an instance that is already open.
        process.start(soffice,
                      {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                       QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(),
                       file.fileName()});
        // Allows three minutes, as the first start has to create the profile. The result is also
        // false if the program couldn't be started.
        QVERIFY(process.waitForFinished(180000));
        QFile text(dir.filePath(QStringLiteral("probe.txt")));
        QVERIFY2(text.open(QIODevice::ReadOnly), qPrintable(QString::fromUtf8(process.readAllStandardError())));
        QString converted = QString::fromUtf8(text.readAll());
        // A byte order mark at the start would make the first line differ.
        converted.remove(QChar(0xFEFF));
        QStringList lines = converted.split(QRegularExpression(QStringLiteral("\r?\n")));
        // Only empty lines at the end are dropped; the empty second paragraph must stay for the
        // line numbers below to fit.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        QCOMPARE(lines.value(0), QStringLiteral("ANLAGE VA STANDARD TOM"));
        QCOMPARE(lines.value(1), QString());
        QCOMPARE(lines.value(2), QStringLiteral("Grüße € 😀 {a}\\b"));
        // Only the end is compared, because the text export may put a bullet sign in front of the
        // item.
        QVERIFY(lines.value(3).endsWith(QLatin1String("Punkt")));
        QCOMPARE(lines.value(4), QStringLiteral("rechts"));
    }
};

QTEST_MAIN(TestRtf)
#include "test_rtf.moc"
