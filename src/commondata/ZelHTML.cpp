/*
 * Turns a rich text document into one HTML string and maps a few German letters to their entity
 * names and back. The converter first flattens the document into a list of characters with their
 * attributes and a table of lines. It then walks that list and writes a tag wherever the
 * attributes differ from the state of the markup so far. The order in which open tags are closed
 * is kept in a list that changes during the walk, so a converter serves for one run only.
 */
#include "commondata/ZelHTML.h"

#include "commondata/RichText.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QVector>

#include <cmath>

namespace {

// Both directions of the lookup use this table, so a letter written as an entity can be read back.
const struct {
    char16_t Letter;
    const char* Name;
} LetterEntities[] = {{0x00E4, "auml"}, {0x00C4, "Auml"}, {0x00F6, "ouml"}, {0x00D6, "Ouml"},
                      {0x00FC, "uuml"}, {0x00DC, "Uuml"}, {0x00DF, "szlig"}};

// The size is the HTML font size from 1 to 7, not points; the colour is six hex digits without
// "#".
struct TAttrs {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Size = 2;
    QString Color;
};

// Line is an index into the converter's line table. It is not the number of the text block, since
// a line separator within a block starts a new line too.
struct TCharInfo {
    QChar Char;
    int Line = 0;
    TAttrs Attrs;
};

// The text is kept without its break and serves to tell blank lines from others.
struct TLineInfo {
    QString Text;
    bool Bulleted = false;
    RichText::TAlign Align = RichText::TAlign::alLeft;
};

enum class TTag { tgBold, tgItalic, tgUnderline, tgColor, tgSize, tgList };

// Fractions are cut off before the comparison: 10.9 points become 10 and give size 2, while 11
// points give size 3. Anything up to 7 gives 1, anything from 25 gives 7.
int htmlSize(qreal points)
{
    const int p = static_cast<int>(std::floor(points));
    if (p <= 7)
        return 1;
    if (p <= 10)
        return 2;
    if (p <= 13)
        return 3;
    if (p <= 16)
        return 4;
    if (p <= 20)
        return 5;
    if (p <= 24)
        return 6;
    return 7;
}

// Automatic colours are reported as the control reports them: black.
QString colorText(const QColor& color)
{
    if (!color.isValid())
        return QStringLiteral("000000");
    // Two digits per channel, padded with zeros: red 255, green 10, blue 0 gives "FF0A00". The
    // fixed form matters because colours are compared as text.
    return QStringLiteral("%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

TAttrs attrsOf(const QTextCharFormat& format, const QTextDocument& document)
{
    TAttrs attrs;
    attrs.Bold = RichText::IsBold(format);
    attrs.Italic = format.fontItalic();
    attrs.Underline = format.fontUnderline();
    attrs.Size = htmlSize(RichText::PointSize(format, document));
    attrs.Color = colorText(RichText::TextColor(format));
    return attrs;
}

// For alOther the result is empty, so no paragraph tag is written.
QString paragraphStart(RichText::TAlign align)
{
    switch (align) {
    case RichText::TAlign::alLeft:
        return QStringLiteral("<p style=\"text-align: left;\">");
    case RichText::TAlign::alRight:
        return QStringLiteral("<p style=\"text-align: right;\">");
    case RichText::TAlign::alCenter:
        return QStringLiteral("<p style=\"text-align: center;\">");
    case RichText::TAlign::alOther:
        break;
    }
    return QString();
}

void appendEscaped(QString& out, QChar c)
{
    switch (c.unicode()) {
    case '"':
        out += QLatin1String("&quot;");
        break;
    case '<':
        out += QLatin1String("&lt;");
        break;
    case '>':
        out += QLatin1String("&gt;");
        break;
    case '&':
        out += QLatin1String("&amp;");
        break; // else typed entity names would turn into characters
    default:
        // A letter from the table becomes its entity, for example "&auml;"; other characters go
        // out unchanged, the carriage returns of the line breaks included.
        if (const QLatin1String entity = LetterEntity(c); entity.size() > 0)
            out += QLatin1Char('&') + entity + QLatin1Char(';');
        else
            out += c;
        break;
    }
}

// Trimmed as the control trims: every character up to the blank counts as blank.
bool isBlank(const QString& text)
{
    // An empty text is blank, and so are tabs and control characters. A no-break space is not, as
    // its code lies above the blank.
    for (const QChar c : text)
        if (c.unicode() > ' ')
            return false;
    return true;
}

// Collects on construction and writes in Run(). It keeps a reference to the document, which must
// outlive it.
class TConverter
{
public:
    explicit TConverter(const QTextDocument& document)
        : FDocument(document)
    {
        collect();
    }

    QString Run(const QString& generator)
    {
        FOut = QStringLiteral("<html><head><meta name=\"generator\" content=\"") + generator
               + QStringLiteral("\" /><style> p{margin: 0;};</style></head>")
               + QStringLiteral(
                   "<body text=\"#000000\" bgcolor=\"#FFFFFF\" link=\"#FF0000\"alink=\"#FF0000\" vlink=\"#FF0000\">");

        const int n = FChars.size();
        // In an empty document this is already the position past the end. The opening font tag
        // takes the size and colour found here, so the walk sees no change of either at the first
        // character.
        const TCharInfo& first = at(0);
        FSize = first.Attrs.Size;
        FColor = first.Attrs.Color;
        FOut += QStringLiteral("<font size=\"%1\" color=\"#%2\">").arg(FSize).arg(FColor);
        FOut += paragraphStart(FLines.at(first.Line).Align);
        FLine = 0;

        // Runs one position past the last character, where nothing is written but line and
        // attributes are still compared. With "A" followed by an empty paragraph, the list holds
        // "A" and the break, and only position 2 leads to the second line. The paragraph change
        // comes before the tags, because it may close some that the new line needs opened again.
        for (int pos = 0; pos <= n; ++pos) {
            const TCharInfo& info = at(pos);
            if (info.Line != FLine)
                changeParagraph(info.Line);
            walkTags(info);
            if (pos < n)
                appendEscaped(FOut, info.Char);
        }

        // Closes what is still open, in the order of the list. Colour and size share the font
        // element, so it is closed at the place of the colour and skipped at that of the size.
        for (const TTag tag : FOrder) {
            switch (tag) {
            case TTag::tgBold:
                if (FBold)
                    FOut += QLatin1String("</b>");
                break;
            case TTag::tgItalic:
                if (FItalic)
                    FOut += QLatin1String("</i>");
                break;
            case TTag::tgUnderline:
                if (FUnderline)
                    FOut += QLatin1String("</u>");
                break;
            case TTag::tgColor:
                FOut += QLatin1String("</font>");
                break;
            case TTag::tgSize:
                break;
            case TTag::tgList:
                if (FListItem)
                    FOut += QLatin1String("</li>");
                break;
            }
        }
        FOut += QLatin1String("</p></html>");
        return FOut;
    }

private:
    // One entry per character, the paragraph breaks and line separators included; the
    // position past the end gets the attributes of the last paragraph's mark.
    void collect()
    {
        for (QTextBlock block = FDocument.begin(); block.isValid(); block = block.next()) {
            TLineInfo line;
            line.Bulleted = block.textList() != nullptr;
            line.Align = RichText::Alignment(block.blockFormat().alignment());
            FLines << line;
            // An empty paragraph has no fragments, so its mark takes the block's own format;
            // otherwise the mark takes that of the last fragment.
            QTextCharFormat last = block.charFormat();
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                last = fragment.charFormat();
                const TAttrs attrs = attrsOf(last, FDocument);
                for (const QChar c : fragment.text()) {
                    if (c == QChar::LineSeparator) {
                        FChars << TCharInfo{QLatin1Char('\r'), FLines.size() - 1, attrs};
                        // The new line inherits bullet and alignment from the block; its text
                        // starts empty, because only the copy in the table is filled.
                        FLines << line;
                    } else {
                        FChars << TCharInfo{c, FLines.size() - 1, attrs};
                        FLines.last().Text += c;
                    }
                }
            }
            const TCharInfo mark{QLatin1Char('\r'), FLines.size() - 1, attrsOf(last, FDocument)};
            // The last paragraph has no break after it. Paragraphs "ab" and "c" give the entries
            // a, b, break, c, and the mark of "c" becomes the position past the end.
            if (block.next().isValid())
                FChars << mark;
            else
                FPastEnd = mark;
        }
        if (FLines.isEmpty())
            FLines << TLineInfo();
    }

    const TCharInfo& at(int pos) const { return pos < FChars.size() ? FChars.at(pos) : FPastEnd; }

    // Handles the step from line FLine to a new one. For the lines "A", blank, "B" it writes a
    // "<br />" after "A", then ends the paragraph with "&nbsp;" and opens another for "B". The
    // alignment of the next line is written only in that last case.
    void changeParagraph(int newLine)
    {
        const TLineInfo& next = FLines.at(newLine);
        if (FListItem) {
            // The item is closed even if the next line is bulleted too. Otherwise walkTags() would
            // find the item still open and put both lines into one.
            FOut += QLatin1String("</li>");
            FListItem = false;
            moveToEnd(FOrder.indexOf(TTag::tgList));
            if (!next.Bulleted) {
                closeAll();
                FOut += QLatin1String("<br />");
            }
        } else if (!isBlank(FLines.at(FLine).Text)) {
            FOut += QLatin1String("<br />");
        } else {
            closeAll();
            FOut += QLatin1String("&nbsp;</p>");
            FOut += paragraphStart(next.Align);
        }
        // Set last, since the test for a blank line above needs the line being left.
        FLine = newLine;
    }

    // Clearing the three flags lets walkTags() open the styles again where the next line needs
    // them. The list needs no case of its own: at both calls no item is open any more.
    void closeAll()
    {
        for (const TTag tag : FOrder) {
            switch (tag) {
            case TTag::tgBold:
                if (FBold)
                    FOut += QLatin1String("</b>");
                break;
            case TTag::tgItalic:
                if (FItalic)
                    FOut += QLatin1String("</i>");
                break;
            case TTag::tgUnderline:
                if (FUnderline)
                    FOut += QLatin1String("</u>");
                break;
            case TTag::tgColor:
                FOut += QLatin1String("</font>");
                break;
            case TTag::tgSize:
            case TTag::tgList:
                break;
            }
        }
        FBold = FItalic = FUnderline = false;
    }

    // One pass over the six places of the order; an entry moved to the end lets the next one
    // slip past this pass, which is how the markup has always come out.
    void walkTags(const TCharInfo& info)
    {
        const bool bulleted = FLines.at(info.Line).Bulleted;
        // Example: bold ends at place 0 and moves to the end. Italic slides to place 0 while the
        // loop goes on to place 1, so a change of italic waits for the next character. A move to
        // the front skips nothing, because only places already visited shift.
        for (int i = 0; i < FOrder.size(); ++i) {
            switch (FOrder.at(i)) {
            case TTag::tgBold:
                toggle(i, info.Attrs.Bold, FBold, "<b>", "</b>");
                break;
            case TTag::tgItalic:
                toggle(i, info.Attrs.Italic, FItalic, "<i>", "</i>");
                break;
            case TTag::tgUnderline:
                toggle(i, info.Attrs.Underline, FUnderline, "<u>", "</u>");
                break;
            case TTag::tgColor:
                if (info.Attrs.Color != FColor) {
                    FColor = info.Attrs.Color;
                    FOut += QStringLiteral("</font><font size=\"%1\" color=\"#%2\">").arg(FSize).arg(FColor);
                    moveToFront(i);
                }
                break;
            case TTag::tgSize:
                if (info.Attrs.Size != FSize) {
                    FSize = info.Attrs.Size;
                    FOut += QStringLiteral("</font><font size=\"%1\">").arg(FSize);
                    moveToFront(i);
                }
                break;
            case TTag::tgList:
                toggle(i, bulleted, FListItem, "<li>", "</li>");
                break;
            }
        }
    }

    // Writes only on a change. A tag just opened goes to the front, so that the closing loops,
    // which start there, end the latest one first.
    void toggle(int index, bool wanted, bool& open, const char* openTag, const char* closeTag)
    {
        if (wanted && !open) {
            FOut += QLatin1String(openTag);
            open = true;
            moveToFront(index);
        } else if (!wanted && open) {
            FOut += QLatin1String(closeTag);
            open = false;
            moveToEnd(index);
        }
    }

    // Taking the entry out before putting it back keeps each tag in the list exactly once.
    void moveToFront(int index) { FOrder.prepend(FOrder.takeAt(index)); }
    void moveToEnd(int index) { FOrder.append(FOrder.takeAt(index)); }

    const QTextDocument& FDocument;
    QVector<TCharInfo> FChars;
    TCharInfo FPastEnd;
    QVector<TLineInfo> FLines;

    QString FOut;
    // The size and colour last written, and the tags now open; walkTags() compares the next
    // character with these.
    int FSize = 0;
    QString FColor;
    bool FBold = false;
    bool FItalic = false;
    bool FUnderline = false;
    bool FListItem = false;
    int FLine = 0;
    // The starting order decides the nesting when several styles begin together. For bold and
    // italic on the first character, "<b>" is written first, then "<i>", which moves to the front;
    // at the end "</i>" therefore precedes "</b>".
    QVector<TTag> FOrder{TTag::tgBold, TTag::tgItalic, TTag::tgUnderline, TTag::tgColor, TTag::tgSize, TTag::tgList};
};

} // namespace

// Without a document the result is an empty string, not an empty HTML page.
QString rtfToHtml(const QTextDocument* document, const QString& generator)
{
    if (!document)
        return QString();
    return TConverter(*document).Run(generator);
}

// Returns the bare name without "&" and ";". A letter outside the table gives an empty result,
// which appendEscaped() takes as "write the character itself".
QLatin1String LetterEntity(QChar c)
{
    for (const auto& entry : LetterEntities) {
        if (c.unicode() == entry.Letter)
            return QLatin1String(entry.Name);
    }
    return QLatin1String();
}

// Expects the bare name and respects case: "auml" and "Auml" are different letters. An unknown
// name gives a null character.
QChar EntityLetter(QStringView name)
{
    for (const auto& entry : LetterEntities) {
        if (name == QLatin1String(entry.Name))
            return QChar(entry.Letter);
    }
    return QChar();
}
