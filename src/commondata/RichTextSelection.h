#pragma once

#include "commondata/RichText.h"

#include <QTextCharFormat>
#include <QTextCursor>

// What the formatting buttons of the TOM editors show and change: the state of a selection.
namespace RichTextSelection {

enum class TStyle { stBold, stItalic, stUnderline };

// True when every character of the selection has the style; without a selection (or one of
// paragraph marks only), the format that typing at the caret would use.
bool Has(const QTextCursor& cursor, TStyle style);
// A format that sets only this style, on or off.
QTextCharFormat StyleFormat(TStyle style, bool on);
// The alignment of the paragraph where the selection starts.
RichText::TAlign Alignment(const QTextCursor& cursor);

} // namespace RichTextSelection
