/*
 * Fixes the exact HTML that rtfToHtml gives for small documents, compared as whole strings, so a
 * changed space, line end or tag order fails a test. Most documents are built from the compact
 * line notation, one is filled through a cursor and one is read from RTF, the way a stored
 * attachment arrives. The expected strings share a common head, start and end and spell out only
 * what lies between.
 */
#include "commondata/RtfReader.h"
#include "commondata/ZelHTML.h"
#include "tom/DescribeDocument.h"

#include <QtTest>

namespace {

const QString Head = QStringLiteral(
    "<html><head><meta name=\"generator\" content=\"Vellox\" /><style> p{margin: 0;};</style></head>"
    "<body text=\"#000000\" bgcolor=\"#FFFFFF\" link=\"#FF0000\"alink=\"#FF0000\" vlink=\"#FF0000\">");
// Uses Head and so must stay below it: globals in one source file are initialised in the order of
// their definition. It fits documents that begin left-aligned, in a size shown as 2 and in black.
const QString Start = Head + QStringLiteral("<font size=\"2\" color=\"#000000\"><p style=\"text-align: left;\">");
const QString End = QStringLiteral("</font></p></html>");

QString convert(const QStringList& lines)
{
    QTextDocument document;
    BuildDocument(&document, lines);
    return rtfToHtml(&document, QStringLiteral("Vellox"));
}

} // namespace

class TestRtfToHtml : public QObject
{
    Q_OBJECT

private slots:
    // A null document is allowed and gives an empty string, without even the HTML head.
    void absentDocument() { QCOMPARE(rtfToHtml(nullptr, QStringLiteral("Vellox")), QString()); }

    void expected_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("html");
        QTest::newRow("empty document") << QStringList{"L  <8>"} << Start + End;
        QTest::newRow("bold then plain") << QStringList{"L  <B 8>ab<8>cd"} << Start + "<b>ab</b>cd" + End;
        // The closed bold entry moves to the end and the italic entry slips past that walk.
        QTest::newRow("italic one character late")
            << QStringList{"L  <B 8>ab<I 8>cd"} << Start + "<b>ab</b>c<i>d</i>" + End;
        // No bold entry is closed here, so the italic tag opens right before b, unlike in the row
        // above.
        QTest::newRow("italic after plain text is on time")
            << QStringList{"L  <8>a<I 8>bc"} << Start + "a<i>bc</i>" + End;
        // The second paragraph gets no p element of its own.
        QTest::newRow("two paragraphs joined by a line break")
            << QStringList{"L  <8>a", "L  <8>b"} << Start + "a\r<br />b" + End;
        // 14 points map to size 4. The new font element names only what changed, so it has no
        // colour.
        QTest::newRow("size change reopens a font element")
            << QStringList{"L  <8>a<14>b"} << Start + "a</font><font size=\"4\">b" + End;
        QTest::newRow("8 to 10 points stay in size 2") << QStringList{"L  <8>a<9>b<10>c"} << Start + "abc" + End;
        // A colour change repeats the size as well, unlike a change of size alone.
        QTest::newRow("colour change") << QStringList{"L  <8>a<8 #FF8000>b"}
                                       << Start + "a</font><font size=\"2\" color=\"#FF8000\">b" + End;
        QTest::newRow("umlauts and ampersand")
            << QStringList{"L  <8>äÄöÖüÜß & x"} << Start + "&auml;&Auml;&ouml;&Ouml;&uuml;&Uuml;&szlig; &amp; x" + End;
        // An empty paragraph closes everything and opens the next paragraph with its alignment.
        QTest::newRow("alignment after an empty paragraph")
            << QStringList{"L  <8>a", "L  <8>", "C  <8>b"}
            << Start + "a\r<br />\r</font>&nbsp;</p><p style=\"text-align: center;\">b" + End;
        // The centring of b doesn't show in the output, since a new p element with its alignment
        // comes only after an empty paragraph.
        QTest::newRow("alignment without an empty paragraph")
            << QStringList{"L  <8>a", "C  <8>b"} << Start + "a\r<br />b" + End;
        // The styles open as b, i, u in the empty first paragraph but as u, i, b in the title.
        // Each time they close in the reverse order, so the tags stay nested.
        QTest::newRow("first paragraph empty")
            << QStringList{"C  <BIU 10>", "C  <BIU 10>TITEL", "C  <BIU 10>", "L  <8>Text"}
            << Head + "<font size=\"2\" color=\"#000000\"><p style=\"text-align: center;\">"
                   + "<b><i><u>\r</u></i></b></font>&nbsp;</p><p style=\"text-align: center;\">"
                   + "<u><i><b>TITEL\r<br />\r</b></i></u></font>&nbsp;</p><p style=\"text-align: left;\">Text" + End;
        // An item followed by another paragraph has a \r before its closing tag. After the last
        // item the font element closes before the line break.
        QTest::newRow("list items") << QStringList{"L* <8>a", "L* <8>b", "L  <8>c"}
                                    << Start + "<li>a\r</li><li>b\r</li></font><br />c" + End;
        // With nothing after it, the item closes directly, without the \r.
        QTest::newRow("list at the end") << QStringList{"L  <8>a", "L* <8>b"}
                                         << Start + "a\r<br /><li>b</li></font></p></html>";
        // The text follows the font element directly, while the closing tags are the same as for
        // the other alignments.
        QTest::newRow("justified opens no paragraph")
            << QStringList{"J  <8>a"} << Head + "<font size=\"2\" color=\"#000000\">a" + End;
        QTest::newRow("line separator is a line") << QStringList{"L  <8>a\\lineb"} << Start + "a\r<br />b" + End;
        // Bold opened inside underline, so it closes first.
        QTest::newRow("end closes open styles in order")
            << QStringList{"L  <U 8>a<BU 8>b"} << Start + "<u>a<b>b</b></u>" + End;
    }

    void expected()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, html);
        QCOMPARE(convert(lines), html);
    }

    // "<" and the quotation mark are text, never markup.
    void markupCharactersEscaped()
    {
        // The text goes in through a cursor because "<" starts a format marker in the line
        // notation.
        QTextDocument document;
        QTextCursor cursor(&document);
        RichText::PrepareDocument(&document);
        cursor.insertText(QStringLiteral("a<b>\"c\"</b>"));
        QCOMPARE(rtfToHtml(&document, QStringLiteral("Vellox")), Start + "a&lt;b&gt;&quot;c&quot;&lt;/b&gt;" + End);
    }

    // The converter gets a pointer it could write through. Neither content nor formats may change,
    // and the modified flag must stay clear.
    void documentUnchanged()
    {
        QTextDocument document;
        BuildDocument(&document, {"L  <B 8>ab", "C  <14>cd"});
        const QStringList before = DescribeDocument(document);
        rtfToHtml(&document, QStringLiteral("Vellox"));
        QCOMPARE(DescribeDocument(document), before);
        QVERIFY(!document.isModified());
    }

    // What a report gets from a stored attachment.
    void fromRtf()
    {
        QTextDocument document;
        // \fs20 is 10 points and so size 2, \fs28 is 14 points and so size 4. The bare \pard\par
        // makes the empty paragraph that opens the left-aligned p element.
        RtfReader::Read(
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\pard\\qc\\b\\fs20 Titel\\b0\\par\\pard\\par\\fs28 Gro\\'df\\par}",
            &document);
        QCOMPARE(rtfToHtml(&document, QStringLiteral("Vellox")),
                 Head + "<font size=\"2\" color=\"#000000\"><p style=\"text-align: center;\">"
                     + "<b>Titel\r<br /></b>\r</font>&nbsp;</p><p style=\"text-align: left;\">"
                     + "</font><font size=\"4\">Gro&szlig;" + End);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, below the class.
QTEST_MAIN(TestRtfToHtml)
#include "test_rtftohtml.moc"
