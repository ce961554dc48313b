/*
 * Answers which style and alignment the current selection shows, and builds the format that
 * switches one style. Has walks the text fragments under the selection and tests each with
 * hasStyle, while StyleFormat returns a format that a caller can merge into the selection. Nothing
 * here changes the document or the cursor passed in.
 */
#include "commondata/RichTextSelection.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace RichTextSelection {

namespace {

bool hasStyle(const QTextCharFormat& format, TStyle style)
{
    switch (style) {
    case TStyle::stBold:
        return RichText::IsBold(format);
    case TStyle::stItalic:
        return format.fontItalic();
    case TStyle::stUnderline:
        return format.fontUnderline();
    }
    return false;
}

} // namespace

bool Has(const QTextCursor& cursor, TStyle style)
{
    if (!cursor.hasSelection() || !cursor.document())
        return hasStyle(cursor.charFormat(), style);
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    bool anyCharacter = false;
    for (QTextBlock block = cursor.document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            // Clips the fragment to the selection: with 3 to 8 selected, a fragment at 5 of length
            // 10 counts from 5 to 8. An empty overlap must not decide the answer.
            const int from = qMax(start, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            if (from >= to)
                continue;
            anyCharacter = true;
            if (!hasStyle(fragment.charFormat(), style))
                return false;
        }
    }
    if (!anyCharacter) {
        // Works on a copy, as moving the caller's cursor would drop its selection.
        QTextCursor caret(cursor);
        caret.setPosition(start);
        return hasStyle(caret.charFormat(), style);
    }
    return true;
}

QTextCharFormat StyleFormat(TStyle style, bool on)
{
    // Starts empty, so merging it leaves other properties alone.
    QTextCharFormat format;
    switch (style) {
    case TStyle::stBold:
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case TStyle::stItalic:
        format.setFontItalic(on);
        break;
    case TStyle::stUnderline:
        format.setFontUnderline(on);
        break;
    }
    return format;
}

RichText::TAlign Alignment(const QTextCursor& cursor)
{
    if (!cursor.document())
        return RichText::TAlign::alLeft;
    const QTextBlock block = cursor.document()->findBlock(cursor.selectionStart());
    return RichText::Alignment(block.blockFormat().alignment());
}

} // namespace RichTextSelection
