/*
 * Converts RTF bytes into the text and formatting of a QTextDocument in a single pass. Read()
 * empties and prepares the document, then TReader::Run() takes the bytes one token at a time.
 * Braces save and restore the current state, control words change it, and text gathers in FBytes
 * and FText until flushRun() inserts it with the format in force. Pending text must therefore be
 * flushed before the state changes. Fonts and colours are looked up when a run is inserted, so
 * their tables have to come before the text that uses them.
 */
#include "commondata/RtfReader.h"

#include "commondata/RichText.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QVector>

#include <climits>

namespace {

// Limits that keep hostile input from costing unbounded memory.
constexpr int MaxGroupDepth = 512;
// Letters beyond this are read but not kept. The longest word in the table is far shorter, so a
// cut word matches nothing and is ignored.
constexpr int MaxWordLength = 32;
constexpr int MaxFonts = 1024;
constexpr int MaxColors = 1024;
// Counts the characters already decoded plus the bytes still waiting.
constexpr int MaxFontNameBytes = 256;
constexpr int MaxUnicodeSkip = 16;
// Sizes are counted in half points, so 2 is one point.
constexpr int MinHalfPoints = 2;
constexpr int MaxHalfPoints = 3276; // 1638 points, the largest size RTF knows
// Qt marks every paragraph of a list as changed whenever one joins it, so one list of n
// paragraphs costs n * n. Longer runs of bulleted paragraphs become several lists of this size;
// they look the same, as the bullets carry no numbers.
constexpr int MaxListItems = 20;

// Where the text of the current group goes: into the document, nowhere, or into the entry of a
// table being read.
enum class TDest { dsText, dsSkip, dsFontTable, dsColorTable };

// These defaults are also what \plain returns to.
struct TCharState {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Font = -1; // -1: the default font (\deff)
    // 8 points are 16 half points, so text before any \fs has the editors' own size.
    int HalfPoints = RichText::BaseFontPointSize * 2;
    int Color = 0; // 0: automatic
};

// Read when a paragraph ends, not when it begins; see finishParagraph().
struct TParaState {
    Qt::Alignment Align = Qt::AlignLeft;
    bool Bulleted = false;
};

// Everything that a closing brace restores. The code page, the default font and the two tables are
// kept outside it and so outlast the group that set them.
struct TGroupState {
    TCharState Char;
    TParaState Para;
    TDest Dest = TDest::dsText;
    int UnicodeSkip = 1; // \ucN
};

// One value for each meaning the reader tells apart. Several control words may share a value, as
// the skipped destinations and the kinds of underline do.
enum class TWord {
    wUnknown,
    // destinations
    wFontTable,
    wColorTable,
    wSkipDest,
    wPn,
    wPnText,
    // document
    wAnsiCpg,
    wDeff,
    wUc,
    wBin,
    // characters
    wU,
    wPar,
    wLine,
    wTab,
    wEmDash,
    wEnDash,
    wBullet,
    wLQuote,
    wRQuote,
    wLDblQuote,
    wRDblQuote,
    wEmSpace,
    wEnSpace,
    // character formatting
    wPlain,
    wBold,
    wItalic,
    wUnderline,
    wUnderlineNone,
    wFont,
    wFontSize,
    wColorIndex,
    wRed,
    wGreen,
    wBlue,
    // paragraph formatting
    wPard,
    wLeft,
    wCenter,
    wRight,
    wJustify,
    wListIndex,
};

// Built on the first call and kept. The keys are case-sensitive and stand without their backslash.
const QHash<QByteArray, TWord>& words()
{
    static const QHash<QByteArray, TWord> table = [] {
        QHash<QByteArray, TWord> t;
        t.insert("fonttbl", TWord::wFontTable);
        t.insert("colortbl", TWord::wColorTable);
        // The text of these destinations is dropped up to the brace that closes their group, where
        // the outer destination comes back.
        for (const char* skip : {"stylesheet", "info",         "pict",       "object",     "header",
                                 "headerl",    "headerr",      "headerf",    "footer",     "footerl",
                                 "footerr",    "footerf",      "footnote",   "annotation", "listtext",
                                 "shp",        "shppict",      "nonshppict", "themedata",  "colorschememapping",
                                 "datastore",  "latentstyles", "xmlnstbl",   "listtable",  "listoverridetable",
                                 "rsidtbl",    "generator",    "fldinst",    "filetbl",    "revtbl",
                                 "pgdsctbl",   "bkmkstart",    "bkmkend",    "template",   "userprops",
                                 "docvar",     "mmathPr",      "pnseclvl"})
            t.insert(skip, TWord::wSkipDest);
        t.insert("pn", TWord::wPn);
        t.insert("pntext", TWord::wPnText);
        t.insert("ansicpg", TWord::wAnsiCpg);
        t.insert("deff", TWord::wDeff);
        t.insert("uc", TWord::wUc);
        t.insert("bin", TWord::wBin);
        t.insert("u", TWord::wU);
        t.insert("par", TWord::wPar);
        t.insert("line", TWord::wLine);
        t.insert("tab", TWord::wTab);
        t.insert("emdash", TWord::wEmDash);
        t.insert("endash", TWord::wEnDash);
        t.insert("bullet", TWord::wBullet);
        t.insert("lquote", TWord::wLQuote);
        t.insert("rquote", TWord::wRQuote);
        t.insert("ldblquote", TWord::wLDblQuote);
        t.insert("rdblquote", TWord::wRDblQuote);
        t.insert("emspace", TWord::wEmSpace);
        t.insert("enspace", TWord::wEnSpace);
        t.insert("plain", TWord::wPlain);
        t.insert("b", TWord::wBold);
        t.insert("i", TWord::wItalic);
        // A run is either underlined or not, so double, dotted and wavy lines all become the plain
        // one.
        for (const char* ul : {"ul", "uld", "uldb", "uldash", "uldashd", "uldashdd", "ulth", "ulw", "ulwave", "ulhwave",
                               "ululdbwave", "ulthd", "ulthdash", "ulldash"})
            t.insert(ul, TWord::wUnderline);
        t.insert("ulnone", TWord::wUnderlineNone);
        t.insert("f", TWord::wFont);
        t.insert("fs", TWord::wFontSize);
        t.insert("cf", TWord::wColorIndex);
        t.insert("red", TWord::wRed);
        t.insert("green", TWord::wGreen);
        t.insert("blue", TWord::wBlue);
        t.insert("pard", TWord::wPard);
        t.insert("ql", TWord::wLeft);
        t.insert("qc", TWord::wCenter);
        t.insert("qr", TWord::wRight);
        t.insert("qj", TWord::wJustify);
        t.insert("ls", TWord::wListIndex);
        return t;
    }();
    return table;
}

// Code page 1252 is found as "windows-1252"; for 850 the first name fails and "CP850" is tried. A
// number out of range or without a codec falls back to windows-1252. The codec belongs to Qt and
// must not be deleted.
QTextCodec* codecForCodePage(int codePage)
{
    QTextCodec* codec = nullptr;
    if (codePage > 0 && codePage < 100000) {
        codec = QTextCodec::codecForName("windows-" + QByteArray::number(codePage));
        if (!codec)
            codec = QTextCodec::codecForName("CP" + QByteArray::number(codePage));
    }
    return codec ? codec : QTextCodec::codecForName("windows-1252");
}

// Returns -1 for anything that is no hex digit, which hexByte() relies on to detect a broken
// escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Compares ranges instead of calling isalpha(), which depends on the locale and is undefined for
// the negative char values that bytes above 127 can have.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Text as a document may hold it: no control characters but the tab, no characters that the
// document uses as paragraph or frame marks, and no UTF-16 half without its partner.
QString cleanText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result += c;
            // Takes the second half along and moves past it, so the loop does not meet it again as
            // a lone half.
            result += text.at(++i);
        } else if (c.isSurrogate()) {
            result += QChar(QChar::ReplacementCharacter);
        } else if ((u < 0x20 && u != '\t') || u == 0x7F || u == QChar::ParagraphSeparator
                   || u == QChar::ObjectReplacementCharacter || u == 0xFDD0 || u == 0xFDD1) {
            // The line separator is not in this list, so the break of a \line stays in the text.
            continue;
        } else {
            result += c;
        }
    }
    return result;
}

// Reads one byte array into one document; Run() is called once. The text waiting in FText and
// FBytes belongs to the format in FState, which is why each handler that changes the state calls
// flushRun() first.
class TReader
{
public:
    TReader(const QByteArray& data, QTextDocument* document)
        : FData(data)
        , FCursor(document)
        , FCodec(codecForCodePage(1252))
    {
    }

    void Run()
    {
        // One edit block: the document lays itself out once at the end, not after every run.
        FCursor.beginEditBlock();
        while (FPos < FData.size()) {
            // FPos already points behind this byte when a handler runs, so controlWord() starts at
            // the character after the backslash.
            const char c = FData.at(FPos++);
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                controlWord();
                break;
            case '\r':
            case '\n':
                // Line breaks in the source are no text and do not count as fallback characters
                // either.
                break;
            default:
                plainByte(static_cast<unsigned char>(c));
                break;
            }
        }
        // Belongs inside the edit block, as it may still insert text and format the last
        // paragraph.
        finish();
        FCursor.endEditBlock();
    }

private:
    // ---- groups ----

    void openGroup()
    {
        flushRun();
        FSkipChars = 0;
        if (FStack.size() >= MaxGroupDepth) {
            ++FOverflow; // deeper groups share the deepest state
            return;
        }
        // FState itself stays as it is: the new group starts with the formatting of the group
        // around it.
        FStack.push_back(FState);
    }

    void closeGroup()
    {
        // The waiting text has the format of the group being closed, so it goes out before the
        // outer state returns.
        flushRun();
        FSkipChars = 0;
        // Catches a last font entry without its semicolon. If the entry was already stored, the
        // name is empty and nothing happens.
        if (FState.Dest == TDest::dsFontTable)
            commitFont();
        if (FOverflow > 0) {
            // This brace closes a group that was only counted. With 512 states saved, the 513th
            // opening brace raises the count to 1 and its closing brace takes it back to 0 without
            // touching the stack.
            --FOverflow;
            return;
        }
        if (FStack.isEmpty())
            return; // a stray closing brace
        FState = FStack.takeLast();
    }

    // ---- tokens ----

    void controlWord()
    {
        if (FPos >= FData.size())
            return; // a backslash at the very end
        const char first = FData.at(FPos);
        // Anything but a letter forms a control symbol of exactly one character, without number or
        // delimiter.
        if (!isLetter(first)) {
            ++FPos;
            controlSymbol(first);
            return;
        }
        QByteArray word;
        while (FPos < FData.size() && isLetter(FData.at(FPos))) {
            if (word.size() < MaxWordLength)
                word += FData.at(FPos);
            ++FPos;
        }
        bool negative = false;
        // A hyphen is a sign only when a digit follows; otherwise it stays in the input and is
        // read as text.
        if (FPos + 1 < FData.size() && FData.at(FPos) == '-' && isDigit(FData.at(FPos + 1))) {
            negative = true;
            ++FPos;
        }
        // Tells "\b", which switches bold on, from "\b0", which switches it off.
        bool hasParam = false;
        qint64 param = 0;
        while (FPos < FData.size() && isDigit(FData.at(FPos))) {
            hasParam = true;
            // Beyond INT_MAX the value no longer grows, which keeps the multiplication within 64
            // bits, but the remaining digits are still read so that they do not end up as text.
            if (param <= INT_MAX)
                param = param * 10 + (FData.at(FPos) - '0');
            ++FPos;
        }
        if (negative)
            param = -param;
        param = qBound<qint64>(INT_MIN, param, INT_MAX);
        // Only one blank is taken: "\fs24 Text" leaves "Text", while a second blank would be part
        // of the text.
        if (FPos < FData.size() && FData.at(FPos) == ' ')
            ++FPos; // the delimiter belongs to the word
        handleWord(words().value(word, TWord::wUnknown), hasParam, static_cast<int>(param));
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            plainByte(static_cast<unsigned char>(c));
            break;
        case '\'':
            hexByte();
            break;
        case '*':
            flushRun();
            FState.Dest = TDest::dsSkip; // an optional destination we do not know, unless \pn follows
            break;
        case '~':
            // The no-break space; the symbol below gives the non-breaking hyphen.
            textChar(QChar(0x00A0));
            break;
        case '_':
            textChar(QChar(0x2011));
            break;
        case '\r':
        case '\n':
            // A backslash before a line break acts like \par. Of a CR LF pair the CR arrives here
            // and Run() ignores the LF, so there is one paragraph, not two.
            if (!consumeSkip() && FState.Dest == TDest::dsText)
                paragraph();
            break;
        default:
            consumeSkip(); // \- \| \: and the like carry nothing we keep
            break;
        }
    }

    void hexByte()
    {
        int value = 0;
        for (int n = 0; n < 2; ++n) {
            const int digit = FPos < FData.size() ? hexValue(FData.at(FPos)) : -1;
            // The offending character is not consumed and is read again as an ordinary token.
            if (digit < 0)
                return; // a truncated \'h is dropped
            value = value * 16 + digit;
            ++FPos;
        }
        // "\'e4" gives 14 * 16 + 4 = 228, which is "ä" in windows-1252. The flag tells plainByte()
        // that the byte was escaped.
        plainByte(static_cast<unsigned char>(value), true);
    }

    // A byte of text in the document's code page, literal or written as \'hh.
    void plainByte(unsigned char byte, bool escaped = false)
    {
        // An \'hh counts as one fallback character, just like a literal byte.
        if (consumeSkip())
            return;
        switch (FState.Dest) {
        case TDest::dsText:
            if (byte == '\t') {
                // The count is already 0 here, so the check inside textChar() cannot take the tab
                // as a fallback.
                textChar(QChar('\t'));
            } else if (byte >= 0x20 || escaped) {
                // Bytes are gathered without decoding, as a character can take more than one byte
                // in some code pages.
                if (byte != 0)
                    FBytes += static_cast<char>(byte);
            }
            break;
        case TDest::dsFontTable:
            // Only a literal semicolon ends the entry; an escaped one becomes part of the name.
            if (byte == ';' && !escaped)
                commitFont();
            else if (FFontName.size() + FFontBytes.size() < MaxFontNameBytes && byte >= 0x20)
                FFontBytes += static_cast<char>(byte);
            break;
        case TDest::dsColorTable:
            // "\colortbl;\red255\green0\blue0;" yields an invalid colour at index 0, meaning
            // automatic, and red at index 1. An empty entry must be stored too, or the later
            // indices would shift.
            if (byte == ';' && !escaped) {
                if (FColors.size() < MaxColors)
                    FColors.push_back(FColorSet ? QColor(FRed, FGreen, FBlue) : QColor());
                FRed = FGreen = FBlue = 0;
                FColorSet = false;
            }
            break;
        case TDest::dsSkip:
            break;
        }
    }

    void textChar(QChar c)
    {
        if (consumeSkip() || FState.Dest != TDest::dsText)
            return;
        // The bytes read earlier have to be decoded first, or this character would overtake them.
        flushBytes();
        FText += c;
    }

    // The fallback characters after \uN count down here.
    bool consumeSkip()
    {
        // Each call that returns true uses up one fallback character, so ask only once for a
        // token.
        if (FSkipChars <= 0)
            return false;
        --FSkipChars;
        return true;
    }

    // Words that stand for a character come first: they join the current run without ending it.
    // The remaining words count as one fallback character when one is due; otherwise they end the
    // run and then change the state.
    void handleWord(TWord word, bool hasParam, int param)
    {
        switch (word) {
        case TWord::wU: {
            // A signed 16-bit value; anything beyond is no character.
            const ushort unit = param < -32768 || param > 65535
                                    ? ushort(QChar::ReplacementCharacter)
                                    : static_cast<ushort>(param < 0 ? param + 65536 : param);
            if (unit != 0 && FState.Dest == TDest::dsText) {
                flushBytes();
                FText += QChar(unit);
            } else if (unit >= 0x20 && FState.Dest == TDest::dsFontTable) {
                // Font names beyond the code page are written as \uN in the table.
                flushFontBytes();
                if (FFontName.size() < MaxFontNameBytes)
                    FFontName += QChar(unit);
            }
            FSkipChars = FState.UnicodeSkip;
            return;
        }
        case TWord::wBin:
            // Binary data is skipped whole; it only occurs in destinations we do not keep.
            FPos += qBound(0, param, static_cast<int>(FData.size() - FPos));
            return;
        case TWord::wTab:
            textChar(QChar('\t'));
            return;
        case TWord::wLine:
            textChar(QChar::LineSeparator);
            return;
        case TWord::wEmDash:
            textChar(QChar(0x2014));
            return;
        case TWord::wEnDash:
            textChar(QChar(0x2013));
            return;
        case TWord::wBullet:
            textChar(QChar(0x2022));
            return;
        case TWord::wLQuote:
            textChar(QChar(0x2018));
            return;
        case TWord::wRQuote:
            textChar(QChar(0x2019));
            return;
        case TWord::wLDblQuote:
            textChar(QChar(0x201C));
            return;
        case TWord::wRDblQuote:
            textChar(QChar(0x201D));
            return;
        case TWord::wEmSpace:
            textChar(QChar(0x2003));
            return;
        case TWord::wEnSpace:
            textChar(QChar(0x2002));
            return;
        default:
            break;
        }

        // A control word among the fallback characters is dropped whole and has no effect.
        if (consumeSkip())
            return;
        // The text so far was read under the old state and must be inserted before any case below
        // changes it.
        flushRun();
        TCharState& ch = FState.Char;
        switch (word) {
        case TWord::wFontTable:
            FState.Dest = TDest::dsFontTable;
            // No entry is open until a \fN names one; text before it has no id and is not stored.
            FFontId = -1;
            FFontName.clear();
            FFontBytes.clear();
            break;
        case TWord::wColorTable:
            FState.Dest = TDest::dsColorTable;
            // A further colour table replaces the earlier one, whereas the fonts of a further font
            // table are added.
            FColors.clear();
            FRed = FGreen = FBlue = 0;
            FColorSet = false;
            break;
        case TWord::wSkipDest:
            FState.Dest = TDest::dsSkip;
            break;
        case TWord::wPn:
        case TWord::wPnText:
            // The bullet of an old-style list: the paragraph around it is a list paragraph.
            FState.Dest = TDest::dsSkip;
            // The saved state of the group around this one is marked, so the bullet takes effect
            // when the brace closes. While FOverflow is above 0, the top of the stack is not the
            // state that brace brings back.
            if (!FStack.isEmpty() && FOverflow == 0 && FStack.last().Dest == TDest::dsText)
                FStack.last().Para.Bulleted = true;
            break;
        case TWord::wAnsiCpg:
            // The flush above has already decoded earlier text with the previous code page.
            FCodec = codecForCodePage(param);
            break;
        case TWord::wDeff:
            FDefaultFont = param;
            break;
        case TWord::wUc:
            FState.UnicodeSkip = qBound(0, param, MaxUnicodeSkip);
            break;
        case TWord::wPar:
            if (FState.Dest == TDest::dsText)
                paragraph();
            break;
        case TWord::wPlain:
            ch = TCharState();
            break;
        case TWord::wBold:
            ch.Bold = !hasParam || param != 0;
            break;
        case TWord::wItalic:
            ch.Italic = !hasParam || param != 0;
            break;
        case TWord::wUnderline:
            ch.Underline = !hasParam || param != 0;
            break;
        case TWord::wUnderlineNone:
            ch.Underline = false;
            break;
        case TWord::wFont:
            // Inside the font table \fN opens an entry, after storing a previous one that had no
            // semicolon. Elsewhere it selects the font for the text that follows.
            if (FState.Dest == TDest::dsFontTable) {
                commitFont();
                FFontId = param;
            } else {
                ch.Font = param;
            }
            break;
        case TWord::wFontSize:
            // "\fs21" is 10.5 points; without a number the size is 24 half points, which is 12
            // points.
            ch.HalfPoints = hasParam ? qBound(MinHalfPoints, param, MaxHalfPoints) : 24;
            break;
        case TWord::wColorIndex:
            ch.Color = qMax(0, param);
            break;
        case TWord::wRed:
            FRed = qBound(0, param, 255);
            // Needed because black has all three parts at 0: without the flag it would look like
            // the empty entry for the automatic colour.
            FColorSet = true;
            break;
        case TWord::wGreen:
            FGreen = qBound(0, param, 255);
            FColorSet = true;
            break;
        case TWord::wBlue:
            FBlue = qBound(0, param, 255);
            FColorSet = true;
            break;
        case TWord::wPard:
            // Clears the alignment and the bullet together. As both are applied at the end of the
            // paragraph, the words after \pard decide them.
            FState.Para = TParaState();
            break;
        case TWord::wLeft:
            FState.Para.Align = Qt::AlignLeft;
            break;
        case TWord::wCenter:
            FState.Para.Align = Qt::AlignHCenter;
            break;
        case TWord::wRight:
            FState.Para.Align = Qt::AlignRight;
            break;
        case TWord::wJustify:
            FState.Para.Align = Qt::AlignJustify;
            break;
        case TWord::wListIndex:
            // "\ls0" takes the paragraph out of a list; any positive number gives the same round
            // bullet.
            FState.Para.Bulleted = param > 0;
            break;
        default:
            break;
        }
    }

    // ---- output ----

    void flushFontBytes()
    {
        if (FFontBytes.isEmpty())
            return;
        FFontName += FCodec->toUnicode(FFontBytes);
        FFontBytes.clear();
    }

    void commitFont()
    {
        flushFontBytes();
        // An empty name is passed over, so the semicolon and the closing brace may both call this
        // for one entry.
        if (FFontId >= 0 && !FFontName.isEmpty() && FFonts.size() < MaxFonts) {
            const QString name = cleanText(FFontName).trimmed();
            if (!name.isEmpty())
                FFonts.insert(FFontId, name);
        }
        FFontName.clear();
    }

    QTextCharFormat charFormat() const
    {
        const TCharState& ch = FState.Char;
        QTextCharFormat format;
        // A run without its own \fN uses the \deff font. An id missing from the table falls back
        // to that font too, and then to the editors' base font.
        const int font = ch.Font >= 0 ? ch.Font : FDefaultFont;
        format.setFontFamily(FFonts.value(font, FFonts.value(FDefaultFont, RichText::BaseFontFamily)));
        // Dividing by 2.0 keeps the half point: 17 becomes 8.5.
        format.setFontPointSize(ch.HalfPoints / 2.0);
        format.setFontWeight(ch.Bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(ch.Italic);
        format.setFontUnderline(ch.Underline);
        // Index 0 sets no foreground, so RichText::TextColor() reports such text as automatic. An
        // index beyond the table is treated the same way.
        if (ch.Color > 0 && ch.Color < FColors.size() && FColors.at(ch.Color).isValid())
            format.setForeground(FColors.at(ch.Color));
        return format;
    }

    void flushBytes()
    {
        if (FBytes.isEmpty())
            return;
        FText += FCodec->toUnicode(FBytes);
        FBytes.clear();
    }

    void flushRun()
    {
        flushBytes();
        if (FText.isEmpty())
            return;
        // The new paragraph has to exist before the text goes in, or the text would be added to
        // the finished one.
        startPendingBlock();
        FCursor.insertText(cleanText(FText), charFormat());
        FText.clear();
    }

    // A \par ends the paragraph; the next one starts only when something follows, so that the
    // closing \par of a document does not leave an empty paragraph behind.
    void startPendingBlock()
    {
        if (!FBlockPending)
            return;
        FBlockPending = false;
        // The empty block format keeps the new paragraph from taking over the alignment and the
        // list of the one before.
        FCursor.insertBlock(QTextBlockFormat(), charFormat());
    }

    void paragraph()
    {
        flushRun();
        // Needed for empty paragraphs, where no text has started the block: "a\par\par b" gives
        // "a", an empty paragraph and "b".
        startPendingBlock();
        finishParagraph();
        FBlockPending = true;
    }

    void finishParagraph()
    {
        QTextBlockFormat block;
        // The state at the end of the paragraph counts, so a \qc after its first words still
        // centres all of it.
        block.setAlignment(FState.Para.Align);
        FCursor.setBlockFormat(block);
        // Gives the paragraph itself a font, which is what an empty one is laid out with.
        FCursor.setBlockCharFormat(charFormat());
        if (FState.Para.Bulleted) {
            // 45 bulleted paragraphs in a row become lists of 20, 20 and 5.
            if (FList && FListItems < MaxListItems) {
                FList->add(FCursor.block());
                ++FListItems;
            } else {
                FList = FCursor.createList(QTextListFormat::ListDisc);
                FListItems = 1;
            }
        } else {
            // A paragraph without a bullet ends the list; the next bulleted one starts a new list.
            FList = nullptr;
        }
    }

    void finish()
    {
        flushRun();
        // While a block is pending, the last paragraph was already finished by its \par. Otherwise
        // it still lacks its alignment and bullet, even if it is empty.
        if (!FBlockPending)
            finishParagraph();
    }

    // Only a reference: the bytes must outlive the reader.
    const QByteArray& FData;
    int FPos = 0;
    QTextCursor FCursor;
    QTextCodec* FCodec;

    // The states of the enclosing groups, the innermost last; FState is the state of the current
    // group.
    QVector<TGroupState> FStack;
    TGroupState FState;
    int FOverflow = 0;
    int FSkipChars = 0;

    QHash<int, QString> FFonts;
    int FDefaultFont = 0;
    int FFontId = -1;
    QByteArray FFontBytes; // the code page's bytes of the name, not yet decoded
    QString FFontName;

    QVector<QColor> FColors;
    // The parts of the colour entry being read, cleared at each semicolon.
    int FRed = 0, FGreen = 0, FBlue = 0;
    bool FColorSet = false;

    // Comes after FText in reading order; flushBytes() decodes it and appends it there.
    QByteArray FBytes;
    QString FText;
    bool FBlockPending = false;
    // Owned by the document; null while the last finished paragraph had no bullet.
    QTextList* FList = nullptr;
    int FListItems = 0;
};

} // namespace

namespace RtfReader {

bool IsRtf(const QByteArray& bytes)
{
    // White space may precede the opening brace. Input that ends earlier gives an empty mid() and
    // thus false.
    int i = 0;
    while (i < bytes.size()
           && (bytes.at(i) == ' ' || bytes.at(i) == '\t' || bytes.at(i) == '\r' || bytes.at(i) == '\n'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

void Read(const QByteArray& rtf, QTextDocument* document)
{
    const bool undo = document->isUndoRedoEnabled();
    // Keeps the loading out of the undo history, so an undo cannot lead back into a half-built
    // document.
    document->setUndoRedoEnabled(false);
    document->clear();
    RichText::PrepareDocument(document);
    {
        // The inner block destroys the reader and its cursor before the undo setting is restored.
        TReader reader(rtf, document);
        reader.Run();
    }
    document->setUndoRedoEnabled(undo);
    // Inserting the text marks the document as changed, although the user has not edited anything
    // yet.
    document->setModified(false);
}

} // namespace RtfReader
