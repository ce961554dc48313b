#pragma once

#include <QString>

class QTextDocument;

// The HTML of a TOM attachment for the printed record: font elements for size and colour,
// b/i/u elements, paragraph elements with their alignment, line breaks and list items, walked
// character by character in the order that printed records have always had.
//
// `generator` goes into the head (the report passes the application title). An absent
// document gives an empty text. Every line of the document counts as one paragraph; a
// paragraph break is written as "\r".
QString rtfToHtml(const QTextDocument* document, const QString& generator);

// The named entity that the printed records write for a German letter ("auml" for "ä"); empty
// for every other character.
QLatin1String LetterEntity(QChar c);
// The letter that one of those entity names stands for; a null character for any other name.
QChar EntityLetter(QStringView name);
