#pragma once

#include <QByteArray>

class QTextDocument;

// Reads Rich Text Format into a rich-text document: paragraphs with their alignment, bold,
// italic, underline, font and size, text colour, and bulleted paragraphs. Tables, pictures,
// headers and other destinations are skipped.
namespace RtfReader {

// True when `bytes` begin, after blanks, with "{\rtf".
bool IsRtf(const QByteArray& bytes);

// Replaces the document's content by what `rtf` holds. Malformed input (unbalanced braces,
// truncated control words, huge numbers, deep nesting) never fails: what could be read is kept.
// The document ends unmodified and without undo steps.
void Read(const QByteArray& rtf, QTextDocument* document);

} // namespace RtfReader
