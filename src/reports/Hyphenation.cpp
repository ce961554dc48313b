#include "reports/Hyphenation.h"

#include "commondata/ZelHTML.h"

#include <QFile>
#include <QHash>

#include <hyphen.h>

#include <memory>

namespace Hyphenation {

namespace {

const char* const PatternFile = "/usr/share/hyphen/hyph_de_DE.dic";

struct TDictFree {
    void operator()(HyphenDict* dict) const { hnj_hyphen_free(dict); }
};

// Read once; the library only reads the patterns after that, from any thread.
HyphenDict* dictionary()
{
    static const std::unique_ptr<HyphenDict, TDictFree> dict(
        QFile::exists(QString::fromLatin1(PatternFile)) ? hnj_hyphen_load(PatternFile) : nullptr);
    return dict.get();
}

// The letter that the text at `at` stands for (a character or an entity), and how long its
// source is; a null character when it is no letter.
QChar letterAt(const QString& text, int at, int* length)
{
    const QChar c = text.at(at);
    *length = 1;
    if (c != QLatin1Char('&'))
        return c.isLetter() ? c : QChar();
    const int end = text.indexOf(QLatin1Char(';'), at + 1);
    if (end < 0 || end - at > 10)
        return QChar();
    *length = end - at + 1;
    const QStringRef name = text.midRef(at + 1, end - at - 1);
    QChar letter;
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                    : name.mid(1).toUInt(&ok, 10);
        letter = ok && code > 0 && code < 0xD800 ? QChar(char16_t(code)) : QChar();
    } else {
        letter = EntityLetter(name);
    }
    return letter.isLetter() ? letter : QChar();
}

// Whether the tag at `at` (up to `end`, its ">") is <name ...>; the document writes its tags in
// lower case.
bool isTag(const QString& text, int at, int end, QLatin1String name)
{
    if (end - at < name.size() || QStringRef(&text, at, name.size()) != name)
        return false;
    const QChar next = text.at(at + name.size());
    return next == QLatin1Char('>') || next == QLatin1Char('/') || next.isSpace();
}

// The number of cells of the row whose tag starts at `at`.
int cellsOfRow(const QString& text, int at)
{
    const int end = text.indexOf(QLatin1String("</tr"), at);
    int cells = 0;
    for (int i = text.indexOf(QLatin1String("<td"), at); i >= 0 && (end < 0 || i < end);
         i = text.indexOf(QLatin1String("<td"), i + 3)) {
        const QChar next = i + 3 < text.size() ? text.at(i + 3) : QChar();
        if (next == QLatin1Char('>') || next.isSpace())
            ++cells;
    }
    return cells;
}

} // namespace

bool Available()
{
    return dictionary() != nullptr;
}

QVector<int> Points(const QString& word)
{
    QVector<int> points;
    HyphenDict* dict = dictionary();
    if (!dict || word.size() < 5)
        return points;
    const QString lower = word.toLower();
    for (const QChar c : lower) {
        if (c.unicode() > 0xFF || !c.isLetter())
            return points;
    }
    const QByteArray bytes = lower.toLatin1();
    QByteArray hyphens(bytes.size() + 5, '\0');
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    const int failed = hnj_hyphen_hyphenate2(dict, bytes.constData(), bytes.size(), hyphens.data(), nullptr, &rep, &pos,
                                             &cut);
    int last = 0;
    for (int i = 1; !failed && i < bytes.size(); ++i) {
        // A break the patterns give only with a change of spelling (none in today's German) is
        // left out, as are breaks that would leave a single letter ("so-zi-a-l").
        if (!(hyphens.at(i - 1) & 1) || (rep && rep[i - 1]))
            continue;
        if (i - last >= 2 && bytes.size() - i >= 3) {
            points.append(i);
            last = i;
        }
    }
    if (rep) {
        for (int i = 0; i < bytes.size(); ++i)
            free(rep[i]);
    }
    free(rep);
    free(pos);
    free(cut);
    return points;
}

QByteArray SoftHyphens(const QByteArray& html, const TTooWide& tooWide)
{
    if (!Available() || !tooWide)
        return html;
    const QString text = QString::fromUtf8(html);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    QHash<QString, QVector<int>> seen;
    int cells = 0;
    int rowCells = 0;
    int at = 0;
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('<')) {
            const int end = text.indexOf(QLatin1Char('>'), at);
            if (end < 0) {
                out += text.midRef(at);
                break;
            }
            if (isTag(text, at, end, QLatin1String("<tr")))
                rowCells = cellsOfRow(text, at);
            else if (isTag(text, at, end, QLatin1String("<td")))
                ++cells;
            else if (isTag(text, at, end, QLatin1String("</td")) && cells > 0)
                --cells;
            out += text.midRef(at, end - at + 1);
            at = end + 1;
            continue;
        }
        int length = 1;
        if (cells == 0 || letterAt(text, at, &length).isNull()) {
            out += c;
            at += 1;
            continue;
        }
        // A word: its letters and where each one's source ends.
        QString word;
        QVector<int> ends;
        const int start = at;
        while (at < text.size()) {
            const QChar letter = letterAt(text, at, &length);
            if (letter.isNull())
                break;
            word += letter;
            at += length;
            ends.append(at);
        }
        // The same words come back in row after row of a large record.
        QVector<int> points;
        if (word.size() >= 5) {
            const QString key = QString::number(rowCells) + QLatin1Char(' ') + word;
            auto known = seen.constFind(key);
            if (known == seen.constEnd())
                known = seen.insert(key, tooWide(word, rowCells) ? Points(word) : QVector<int>());
            points = *known;
        }
        int from = start;
        for (const int point : points) {
            out += text.midRef(from, ends[point - 1] - from);
            out += QLatin1String("&shy;");
            from = ends[point - 1];
        }
        out += text.midRef(from, at - from);
    }
    return out.toUtf8();
}

} // namespace Hyphenation
