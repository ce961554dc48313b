/*
 * Converts a QTextDocument into lines of text and builds one from such lines, so that tests can
 * state formatted documents as plain string lists. On the way out, DescribeDocument walks
 * paragraphs and their fragments and has DescribeFormat write the part in angle brackets. On the
 * way back, BuildDocument cuts each line at those brackets and has ParseFormat read what is
 * inside. Both directions depend on the same fixed positions and escapes, so a change to one needs
 * the matching change in the other.
 */
#pragma once

#include "commondata/RichText.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

// One line per paragraph with its alignment, list state and formatted runs, so that two
// documents can be compared paragraph by paragraph with their formatting:
//   C* <BIU 10>Text<9 #FF0000>red
// An empty paragraph shows the format of its paragraph mark.
inline QString DescribeFormat(const QTextCharFormat& format, const QTextDocument& document)
{
    QString flags;
    if (RichText::IsBold(format))
        flags += QLatin1Char('B');
    if (format.fontItalic())
        flags += QLatin1Char('I');
    if (format.fontUnderline())
        flags += QLatin1Char('U');
    // The space belongs to the flags, so bold italic at 10 points begins "<BI 10" and plain text
    // "<10".
    QString text = QLatin1Char('<') + flags + (flags.isEmpty() ? QString() : QStringLiteral(" "))
                   + QString::number(RichText::PointSize(format, document));
    // An invalid colour means that none is set, and nothing is written. Otherwise "#ff0000"
    // becomes "#FF0000".
    const QColor color = RichText::TextColor(format);
    if (color.isValid())
        text += QLatin1String(" #") + color.name().mid(1).toUpper();
    // Named only when it differs from the base family. It stands last because it may contain
    // spaces.
    if (RichText::FontFamily(format, document) != RichText::BaseFontFamily)
        text += QLatin1Char(' ') + RichText::FontFamily(format, document);
    return text + QLatin1Char('>');
}

inline QStringList DescribeDocument(const QTextDocument& document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line;
        switch (RichText::Alignment(block.blockFormat().alignment())) {
        case RichText::TAlign::alLeft:
            line = QStringLiteral("L");
            break;
        case RichText::TAlign::alCenter:
            line = QStringLiteral("C");
            break;
        case RichText::TAlign::alRight:
            line = QStringLiteral("R");
            break;
        case RichText::TAlign::alOther:
            line = QStringLiteral("J");
            break;
        }
        // Always two characters after the alignment letter, so the runs start at index 3, where
        // BuildDocument expects them. The star tells that a paragraph is in a list, not in which
        // one.
        line += block.textList() ? QStringLiteral("* ") : QStringLiteral("  ");
        QString last;
        bool empty = true;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().isEmpty())
                continue;
            empty = false;
            const QString format = DescribeFormat(fragment.charFormat(), document);
            // Qt can split text into fragments over properties that the notation does not show.
            // Writing a format only when it changes joins them: two fragments of "<10>" give
            // "<10>ab".
            if (format != last)
                line += format;
            last = format;
            QString text = fragment.text();
            // A line break or tab becomes a visible escape with no space after it, so a paragraph
            // stays on one line.
            text.replace(QChar::LineSeparator, QLatin1String("\\line"));
            text.replace(QLatin1Char('\t'), QLatin1String("\\tab"));
            line += text;
        }
        if (empty)
            line += DescribeFormat(block.charFormat(), document);
        lines << line;
    }
    return lines;
}

// The reverse of DescribeDocument, for building test documents from the same notation.
inline QTextCharFormat ParseFormat(const QString& notation)
{
    // The defaults are set explicitly, so empty notation still gives the base family without bold,
    // italic or underline. The point size stays unset unless a number appears.
    QTextCharFormat format;
    format.setFontFamily(RichText::BaseFontFamily);
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    QStringList family;
    for (const QString& part : notation.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool isNumber = false;
        const double points = part.toDouble(&isNumber);
        if (isNumber) {
            format.setFontPointSize(points);
        } else if (part.startsWith(QLatin1Char('#'))) {
            format.setForeground(QColor(part));
        } else if (part.at(0).isUpper() && part.size() <= 3
                   && part.count(QRegularExpression(QStringLiteral("[BIU]"))) == part.size()) {
            format.setFontWeight(part.contains(QLatin1Char('B')) ? QFont::Bold : QFont::Normal);
            format.setFontItalic(part.contains(QLatin1Char('I')));
            format.setFontUnderline(part.contains(QLatin1Char('U')));
        } else {
            // Collects the words of a name split at its spaces; "Courier New" is joined again
            // below.
            family << part;
        }
    }
    if (!family.isEmpty())
        format.setFontFamily(family.join(QLatin1Char(' ')));
    return format;
}

// Each line needs at least its first two characters, which are read without a length check. Text
// must not contain "<", since that starts a new run.
inline void BuildDocument(QTextDocument* document, const QStringList& lines)
{
    document->clear();
    RichText::PrepareDocument(document);
    QTextCursor cursor(document);
    // The list that the previous line belonged to, or null. Consecutive starred lines share one
    // list, and a line without a star ends it.
    QTextList* list = nullptr;
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines.at(n);
        QTextBlockFormat block;
        switch (line.at(0).toLatin1()) {
        case 'C':
            block.setAlignment(Qt::AlignHCenter);
            break;
        case 'R':
            block.setAlignment(Qt::AlignRight);
            break;
        case 'J':
            block.setAlignment(Qt::AlignJustify);
            break;
        default:
            block.setAlignment(Qt::AlignLeft);
            break;
        }
        // "C* <BIU 10>Text<9 #FF0000>red" gives the runs "BIU 10>Text" and "9 #FF0000>red".
        const QStringList runs = line.mid(3).split(QLatin1Char('<'), Qt::SkipEmptyParts);
        // The first run also formats the paragraph mark, so an empty paragraph such as "L  <10>"
        // keeps its format although no text is inserted.
        QTextCharFormat first = runs.isEmpty() ? ParseFormat(QString())
                                               : ParseFormat(runs.first().section(QLatin1Char('>'), 0, 0));
        // A cleared document already has one block. Inserting another for the first line would
        // leave an empty paragraph at the top.
        if (n == 0) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(first);
        } else {
            cursor.insertBlock(block, first);
        }
        if (line.at(1) == QLatin1Char('*')) {
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(QTextListFormat::ListDisc);
        } else {
            list = nullptr;
        }
        for (const QString& run : runs) {
            // Everything after the first ">", so further ones remain part of the text.
            QString text = run.section(QLatin1Char('>'), 1);
            text.replace(QLatin1String("\\line"), QString(QChar::LineSeparator));
            text.replace(QLatin1String("\\tab"), QLatin1String("\t"));
            if (!text.isEmpty())
                cursor.insertText(text, ParseFormat(run.section(QLatin1Char('>'), 0, 0)));
        }
    }
    document->setModified(false);
}
