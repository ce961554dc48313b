/*
 * Turns a QTextDocument into an RTF byte string in two stages. Run first converts each block into
 * FBody, and on the way propsOf enters new fonts and colours into FFonts and FColors. Only then
 * are the header and the tables written, since they must stand before the body but are complete
 * only after it. setProps writes just the differences from FCurrent, so FCurrent has to match what
 * the body has stated so far.
 */
#include "commondata/RtfWriter.h"

#include "commondata/RichText.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QVector>

#include <cmath>

namespace {

struct TRunProps {
    int Font = 0;
    // No size yet: the first run always states its own, as readers disagree about the default
    // (RTF says 12 points, the editors' base font is 8).
    int HalfPoints = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Color = 0; // 0: automatic
};

// Good for one Run, as FBody is not cleared afterwards.
class TWriter
{
public:
    explicit TWriter(const QTextDocument& document)
        : FDocument(document)
        , FCodec(QTextCodec::codecForName("windows-1252"))
    {
        FFonts << RichText::BaseFontFamily; // \f0, also the font of the bullets
    }

    QByteArray Run()
    {
        for (QTextBlock block = FDocument.begin(); block.isValid(); block = block.next())
            writeBlock(block);

        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl";
        for (int i = 0; i < FFonts.size(); ++i) {
            QString name = FFonts.at(i);
            // A semicolon in the name would end the font entry early.
            name.remove(QLatin1Char(';'));
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + escaped(name) + ";}";
        }
        out += "}\r\n";
        if (!FColors.isEmpty()) {
            // The semicolon before the first colour makes entry 0 the automatic one, so the colour
            // at index 0 of FColors is \cf1.
            out += "{\\colortbl ;";
            for (const QColor& color : FColors)
                out += "\\red" + QByteArray::number(color.red()) + "\\green" + QByteArray::number(color.green())
                       + "\\blue" + QByteArray::number(color.blue()) + ';';
            out += "}\r\n";
        }
        out += "\\viewkind4\\uc1 \r\n";
        out += FBody;
        out += "}\r\n";
        return out;
    }

private:
    void writeBlock(const QTextBlock& block)
    {
        // Clears the paragraph format of the block before. The character format runs on, so
        // FCurrent stays valid.
        FBody += "\\pard";
        switch (RichText::Alignment(block.blockFormat().alignment())) {
        case RichText::TAlign::alCenter:
            FBody += "\\qc";
            break;
        case RichText::TAlign::alRight:
            FBody += "\\qr";
            break;
        case RichText::TAlign::alOther:
            FBody += "\\qj";
            break;
        case RichText::TAlign::alLeft:
            break;
        }
        if (block.textList())
            FBody += "{\\pntext\\f0\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'95}}\\fi-200\\li200";
        // Ends the last control word. When no format words follow, the text Hello would otherwise
        // turn \pard into \pardHello.
        FBody += ' ';

        bool empty = true;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().isEmpty())
                continue;
            empty = false;
            setProps(propsOf(fragment.charFormat()));
            FBody += escaped(fragment.text());
        }
        if (empty) // the paragraph mark keeps the format that typing into the paragraph gets
            setProps(propsOf(block.charFormat()));
        FBody += "\\par\r\n";
    }

    TRunProps propsOf(const QTextCharFormat& format)
    {
        TRunProps props;
        const QString family = RichText::FontFamily(format, FDocument);
        props.Font = FFonts.indexOf(family);
        if (props.Font < 0) {
            // The size before the append is the index of the new family.
            props.Font = FFonts.size();
            FFonts << family;
        }
        const qreal points = RichText::PointSize(format, FDocument);
        // Rounds to whole half points: 8.25 points give 16.5 and become 17. The bounds match the
        // reader's limits.
        props.HalfPoints = qBound(2, static_cast<int>(std::lround(points * 2)), 3276);
        props.Bold = RichText::IsBold(format);
        props.Italic = format.fontItalic();
        props.Underline = format.fontUnderline();
        const QColor color = RichText::TextColor(format);
        if (color.isValid()) {
            // Drops transparency, so colours that differ only in it share one entry.
            const QColor rgb = QColor(color.rgb());
            // indexOf returns -1 for a new colour, so 0 here means not found; otherwise this is
            // the number for \cf.
            props.Color = FColors.indexOf(rgb) + 1;
            if (props.Color == 0) {
                FColors << rgb;
                props.Color = FColors.size();
            }
        }
        return props;
    }

    void setProps(const TRunProps& props)
    {
        QByteArray words;
        if (props.Font != FCurrent.Font)
            words += "\\f" + QByteArray::number(props.Font);
        if (props.HalfPoints != FCurrent.HalfPoints)
            words += "\\fs" + QByteArray::number(props.HalfPoints);
        if (props.Bold != FCurrent.Bold)
            words += props.Bold ? "\\b" : "\\b0";
        if (props.Italic != FCurrent.Italic)
            words += props.Italic ? "\\i" : "\\i0";
        if (props.Underline != FCurrent.Underline)
            words += props.Underline ? "\\ul" : "\\ulnone";
        if (props.Color != FCurrent.Color)
            words += "\\cf" + QByteArray::number(props.Color);
        // One space ends the whole chain of words; without it, text could run into the last word
        // or its number.
        if (!words.isEmpty())
            FBody += words + ' ';
        FCurrent = props;
    }

    QByteArray escaped(const QString& text) const
    {
        QByteArray out;
        out.reserve(text.size());
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += static_cast<char>(u);
            } else if (u == '\t') {
                // The space ends the control word and is not part of the text.
                out += "\\tab ";
            } else if (u == QChar::LineSeparator) {
                out += "\\line ";
            } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter || u == 0xFDD0 || u == 0xFDD1) {
                continue; // pictures and frame marks are not kept
            } else if (u < 0x80) {
                out += static_cast<char>(u);
            } else if (!c.isSurrogate() && FCodec->canEncode(c)) {
                // A character that windows-1252 knows is written as its hex byte, so é becomes
                // \'e9.
                const QByteArray byte = FCodec->fromUnicode(QString(c));
                out += "\\'" + byte.toHex();
            } else {
                out += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
            }
        }
        return out;
    }

    const QTextDocument& FDocument;
    QTextCodec* FCodec;
    QStringList FFonts;
    QVector<QColor> FColors;
    // The properties that the words in FBody have set so far.
    TRunProps FCurrent;
    QByteArray FBody;
};

} // namespace

namespace RtfWriter {

QByteArray Write(const QTextDocument& document)
{
    return TWriter(document).Run();
}

} // namespace RtfWriter
