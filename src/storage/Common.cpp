/*
 * Splits, orders, filters and decodes text. Both public ways of splitting run through one loop
 * that hands each piece to a callback, so they differ only in the container and in the cutting of
 * long pieces. Of the two orders, one compares code units directly and the other goes through a
 * shared German collator, the only thing kept between calls. Splitting processes pending events on
 * the way, so other code may run before it returns.
 */
#include "storage/Common.h"

#include "platform/PendingEvents.h"

#include <QCollator>
#include <QLocale>
#include <QTextCodec>

namespace {
constexpr int EventsEveryPieces = 50;
constexpr int MaxPieceLength = 255;

template <typename Add>
void explodeInto(const QString& separator, const QString& text, Add add)
{
    // An empty separator would be found at `start` again and again without moving on, and the loop
    // would not end.
    if (separator.isEmpty() || text.isEmpty())
        return;
    int start = 0;
    for (int pieces = 0;; ++pieces) {
        const int at = text.indexOf(separator, start);
        if (at < 0)
            return;
        // Runs before pieces 0, 50, 100 and so on; `text` and the caller's list are held by
        // reference and must stay alive and unchanged meanwhile.
        if (pieces % EventsEveryPieces == 0)
            PendingEvents::Process();
        add(text.mid(start, at - start));
        // With ";" and "a;;b" the pieces are "a" and "", `start` goes 0, 2, 3, and "b" is left
        // out.
        start = at + separator.size();
    }
}

const QCollator& germanCollator()
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// Hyphens and apostrophes do not count in the platform's word sort ("Datenschutzerklärung"
// comes before "Datenschutz-Folgenabschätzung").
bool hasWordSigns(const QString& text)
{
    return text.contains(QLatin1Char('-')) || text.contains(QLatin1Char('\''));
}

// Must remove the same signs that hasWordSigns looks for, or CompareTextLocale's short path would
// order differently.
QString wordSortKey(QString text)
{
    text.remove(QLatin1Char('-'));
    text.remove(QLatin1Char('\''));
    return text;
}

} // namespace

QString LowerAZ(QString text)
{
    for (QChar& c : text) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(ushort(c.unicode() + 32));
    }
    return text;
}

int CompareTextAZ(const QString& a, const QString& b)
{
    // Folding upwards matters for the characters between "Z" and "a": "_" (95) against "b" taken
    // as "B" (66) sorts after it.
    const auto fold = [](ushort c) { return c >= 'a' && c <= 'z' ? ushort(c - 32) : c; };
    const int n = qMin(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        const ushort ca = fold(a[i].unicode());
        const ushort cb = fold(b[i].unicode());
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareTextLocale(const QString& a, const QString& b)
{
    // Long lists (the evaluation of a large index) sort without copies where no sign is left out.
    if (!hasWordSigns(a) && !hasWordSigns(b))
        return germanCollator().compare(a, b);
    // "Co-op" and "Coop" have the same key, so the full texts decide between them.
    const int byWords = germanCollator().compare(wordSortKey(a), wordSortKey(b));
    return byWords != 0 ? byWords : germanCollator().compare(a, b);
}

void Explode(const QString& separator, const QString& text, QStringList& list)
{
    explodeInto(separator, text, [&list](const QString& piece) { list.append(piece); });
}

QVector<QString> Explode(const QString& separator, const QString& text)
{
    QVector<QString> pieces;
    explodeInto(separator, text, [&pieces](const QString& piece) { pieces.append(piece.left(MaxPieceLength)); });
    return pieces;
}

QString TrimEx(const QString& text, const QString& allowed)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (allowed.contains(c))
            result.append(c);
    }
    return result;
}

QString TrimExBlacklist(const QString& text, const QString& forbidden)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!forbidden.contains(c))
            result.append(c);
    }
    return result;
}

QString TranslateProcessState(const QString& state)
{
    if (state == QLatin1String("active"))
        return QStringLiteral("Aktiv");
    if (state == QLatin1String("idle"))
        return QStringLiteral("Pausiert");
    if (state == QLatin1String("del"))
        return QStringLiteral("Gelöscht");
    return state;
}

QString DecodePlainText(const QByteArray& bytes)
{
    if (QTextCodec* codec = QTextCodec::codecForUtfText(bytes, nullptr))
        return codec->toUnicode(bytes);
    QTextCodec::ConverterState state;
    const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // "für" stored as 66 FC 72 counts an invalid character, since FC starts no UTF-8 sequence, and
    // is read as Windows-1252.
    return state.invalidChars == 0 ? utf8 : QTextCodec::codecForName("windows-1252")->toUnicode(bytes);
}
