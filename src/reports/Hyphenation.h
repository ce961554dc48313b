#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

// German hyphenation for the PDF form of the reports. The web engine breaks a word that is wider
// than its table cell anywhere ("Personalverwalt" over "ung"); with soft hyphens at the word's
// syllables it breaks there and prints the hyphen. The patterns are Debian's hyphen-de; without
// them the words stay as they are.
namespace Hyphenation {

// Whether the patterns could be read.
bool Available();

// The positions after which `word` may break: before position i stand i letters. Every piece
// has at least two letters, the last at least three. Empty for a word the patterns do not cover
// (characters outside Latin-1, or no patterns).
QVector<int> Points(const QString& word);

// Whether a word (in a row of `cells` table cells) would not fit into its cell.
using TTooWide = std::function<bool(const QString& word, int cells)>;

// `html` (UTF-8) with "&shy;" at those points of every word in the text of its table cells that
// `tooWide` says does not fit; words that fit are left whole, so that a reader's search still
// finds them (the soft hyphen stays in the PDF's text as an invisible character). Tags,
// entities and the text outside the cells stay as they are; an entity for a letter counts as
// that letter.
QByteArray SoftHyphens(const QByteArray& html, const TTooWide& tooWide);

} // namespace Hyphenation
