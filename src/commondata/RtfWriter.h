#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a rich-text document as Rich Text Format that word processors open: paragraphs with
// their alignment, bold, italic, underline, font and size, text colour, bulleted paragraphs.
// Text is written in code page 1252, other characters as \uN with "?" as fallback.
namespace RtfWriter {

QByteArray Write(const QTextDocument& document);

} // namespace RtfWriter
