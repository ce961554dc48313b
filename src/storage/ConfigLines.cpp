#include "storage/ConfigLines.h"

#include "platform/PendingEvents.h"

#include <QTextCodec>
#include <QtEndian>

#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

constexpr int EventsEveryChars = 100;

// Windows-1252 as tables, taken once from Qt's codec: its 256 bytes and the 256 characters it
// holds map onto each other one to one; every other character it cannot hold.
struct TCodePage {
    std::array<ushort, 256> Chars{};
    std::unique_ptr<std::array<qint16, 65536>> Bytes = std::make_unique<std::array<qint16, 65536>>();

    TCodePage()
    {
        Bytes->fill(-1);
        QTextCodec* codec = QTextCodec::codecForName("Windows-1252");
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString text = codec ? codec->toUnicode(&byte, 1) : QString(QChar(ushort(b)));
            Chars[std::size_t(b)] = text.isEmpty() ? ushort(0xFFFD) : text.at(0).unicode();
            (*Bytes)[Chars[std::size_t(b)]] = qint16(b);
        }
    }
};

const TCodePage& codePage()
{
    static const TCodePage table;
    return table;
}

// Runs `chunk(from, to)` over [0, length) with pending events before the 100th, 200th, ...
// character, as TConfigFile::EnDecodeStrEx has them.
template <typename Chunk>
void inEventChunks(int length, Chunk chunk)
{
    for (int from = 0; from < length;) {
        if ((from + 1) % EventsEveryChars == 0)
            PendingEvents::Process();
        int to = from / EventsEveryChars * EventsEveryChars + EventsEveryChars - 1;
        if (to <= from)
            to += EventsEveryChars;
        to = qMin(to, length);
        chunk(from, to);
        from = to;
    }
}

// `c` as UTF-8 at `out`; a high half of a pair takes the low half after it (`next`, 0 when
// there is none). Returns the end of the bytes written; `pair` tells whether both went.
char* putUtf8(char* out, ushort c, ushort next, bool* pair)
{
    *pair = false;
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (QChar::isHighSurrogate(c) && QChar::isLowSurrogate(next)) {
        const uint u = QChar::surrogateToUcs4(c, next);
        *out++ = char(0xF0 | (u >> 18));
        *out++ = char(0x80 | ((u >> 12) & 0x3F));
        *out++ = char(0x80 | ((u >> 6) & 0x3F));
        *out++ = char(0x80 | (u & 0x3F));
        *pair = true;
    } else if (QChar::isSurrogate(c)) {
        *out++ = '?'; // as QString::toUtf8 writes a lone half of a pair
    } else {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// Decodes UTF-8 at [at, end) to one character; sets *length to its bytes. 0xFFFD for what is no
// UTF-8 (or a character beyond the 16 bits, which no check here needs).
ushort utf8At(const uchar* at, const uchar* end, int* length)
{
    const uchar b = *at;
    *length = 1;
    if (b < 0x80)
        return b;
    const auto cont = [&](int i) { return at + i < end && (at[i] & 0xC0) == 0x80; };
    if (b >= 0xC2 && b < 0xE0 && cont(1)) {
        *length = 2;
        return ushort(((b & 0x1F) << 6) | (at[1] & 0x3F));
    }
    if (b >= 0xE0 && b < 0xF0 && cont(1) && cont(2)) {
        const ushort c = ushort(((b & 0x0F) << 12) | ((at[1] & 0x3F) << 6) | (at[2] & 0x3F));
        if (c >= 0x800 && !QChar::isSurrogate(c)) {
            *length = 3;
            return c;
        }
    }
    return 0xFFFD;
}

} // namespace

// ---- reading ----

void TConfigLines::Read(const QByteArray& bytes)
{
    FText.clear();
    FAdded.clear();
    FSpans.clear();
    FRaw.clear();
    FOffset = 0;
    FKeep = false;
    FReadKey.reset();
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool bigEndian = bytes.startsWith("\xFE\xFF");
        FEncoding = bigEndian ? TEncoding::Utf16BE : TEncoding::Utf16LE;
        const int units = (bytes.size() - 2) / 2;
        FText = QString(units, Qt::Uninitialized);
        const uchar* src = reinterpret_cast<const uchar*>(bytes.constData()) + 2;
        QChar* dst = FText.data();
        for (qptrdiff i = 0; i < units; ++i)
            dst[i] = QChar(bigEndian ? qFromBigEndian<quint16>(src + 2 * i) : qFromLittleEndian<quint16>(src + 2 * i));
        splitText();
        return;
    }
    FEncoding = bytes.startsWith("\xEF\xBB\xBF") ? TEncoding::Utf8 : TEncoding::Ansi;
    FRaw = bytes;
    FOffset = FEncoding == TEncoding::Utf8 ? 3 : 0;
    FKeep = true;
    splitRaw(FOffset);
}

// Lines of FText by its line breaks, decoded already.
void TConfigLines::splitText()
{
    const QChar* data = FText.constData();
    const int n = FText.size();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const ushort c = data[i].unicode();
        if (c == '\r' || c == '\n') {
            FSpans.append({start, i - start, -1, -1});
            if (c == '\r' && i + 1 < n && data[i + 1].unicode() == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        FSpans.append({start, n - start, -1, -1});
}

// Lines of FRaw after `offset` by its line break bytes, which neither UTF-8 nor the code page use
// for anything else. A line's characters take at most as many places as its bytes, so each gets
// the place of its bytes in FText, which is only made, not filled.
void TConfigLines::splitRaw(int offset)
{
    const char* data = FRaw.constData();
    const int n = FRaw.size();
    FText = QString(n - offset, Qt::Uninitialized);
    const auto add = [&](int from, int to) { FSpans.append({from - offset, -1, from, to}); };
    int from = offset;
    while (from < n) {
        const char* lf = static_cast<const char*>(memchr(data + from, '\n', size_t(n - from)));
        const int end = lf ? int(lf - data) : n;
        // Every CR before the LF ends a line too, unless it is the CR of CR LF.
        for (;;) {
            const char* cr = static_cast<const char*>(memchr(data + from, '\r', size_t(end - from)));
            if (!cr)
                break;
            add(from, int(cr - data));
            from = int(cr - data) + 1;
            if (lf && from == end) { // CR LF
                ++from;
                break;
            }
        }
        if (from > end)
            continue;
        if (lf) {
            add(from, end);
            from = end + 1;
        } else {
            if (from < n)
                add(from, n);
            break;
        }
    }
}

int TConfigLines::decodeTo(const TSpan& span, ushort* dst, bool* utf8) const
{
    const uchar* src = reinterpret_cast<const uchar*>(FRaw.constData());
    int length = 0;
    *utf8 = true;
    if (FEncoding == TEncoding::Ansi) {
        const std::array<ushort, 256>& chars = codePage().Chars;
        for (int i = span.RawStart; i < span.RawEnd; ++i)
            dst[length++] = chars[src[i]];
    } else {
        const uchar* end = src + span.RawEnd;
        for (const uchar* at = src + span.RawStart; at < end;) {
            const uchar b = *at;
            // Most characters of a data file take one byte, most of a scrambled one two.
            if (b < 0x80) {
                dst[length++] = b;
                ++at;
                continue;
            }
            if (b >= 0xC2 && b < 0xE0 && at + 1 < end && (at[1] & 0xC0) == 0x80) {
                dst[length++] = ushort(((b & 0x1F) << 6) | (at[1] & 0x3F));
                at += 2;
                continue;
            }
            if (b >= 0xF0 && b < 0xF5 && end - at >= 4 && (at[1] & 0xC0) == 0x80 && (at[2] & 0xC0) == 0x80
                && (at[3] & 0xC0) == 0x80) {
                const uint u = (uint(b & 0x07) << 18) | (uint(at[1] & 0x3F) << 12) | (uint(at[2] & 0x3F) << 6)
                               | uint(at[3] & 0x3F);
                if (u >= 0x10000 && u <= 0x10FFFF) {
                    dst[length++] = QChar::highSurrogate(u);
                    dst[length++] = QChar::lowSurrogate(u);
                    at += 4;
                    continue;
                }
            }
            int bytes = 1;
            const ushort c = utf8At(at, end, &bytes);
            if (c == 0xFFFD && bytes == 1) {
                // Not UTF-8: decoded as Qt decodes it (never more characters than bytes).
                const QString text = QString::fromUtf8(FRaw.constData() + span.RawStart, span.RawEnd - span.RawStart);
                memcpy(dst, text.constData(), size_t(text.size()) * sizeof(ushort));
                *utf8 = false;
                length = text.size();
                break;
            }
            dst[length++] = c;
            at += bytes;
        }
    }
    if (FReadKey) {
        const ushort key = *FReadKey;
        inEventChunks(length, [&](int from, int to) {
            for (int i = from; i < to; ++i)
                dst[i] = ushort(dst[i] ^ key);
        });
    }
    return length;
}

void TConfigLines::decode(TSpan& span) const
{
    bool utf8 = true;
    span.Length = decodeTo(span, reinterpret_cast<ushort*>(FText.data()) + span.Start, &utf8);
    if (!utf8)
        span.RawStart = -1; // written anew, as it reads now
}

QString TConfigLines::Copy(int index) const
{
    const TSpan& span = FSpans.at(index);
    if (span.Start < 0 || span.Length >= 0)
        return At(index).toString();
    QString text(span.RawEnd - span.RawStart, Qt::Uninitialized);
    bool utf8 = true;
    text.truncate(decodeTo(span, reinterpret_cast<ushort*>(text.data()), &utf8));
    return text;
}

// The first (or, with `last`, the last) character of the line read whose bytes are at `at` (or
// end at `at`), unscrambled.
ushort TConfigLines::rawChar(int at, bool last) const
{
    const uchar* src = reinterpret_cast<const uchar*>(FRaw.constData());
    const ushort key = FReadKey ? *FReadKey : 0;
    if (FEncoding == TEncoding::Ansi)
        return ushort(codePage().Chars[src[last ? at - 1 : at]] ^ key);
    int start = last ? at - 1 : at;
    if (last) {
        // Back over at most three continuation bytes to the first byte of the character.
        for (int back = 0; back < 3 && start > FOffset && (src[start] & 0xC0) == 0x80; ++back)
            --start;
    }
    int length = 0;
    const ushort c = utf8At(src + start, src + FRaw.size(), &length);
    if (last && start + length != at)
        return 0xFFFD;
    return c == 0xFFFD ? c : ushort(c ^ key);
}

// ---- the lines ----

QStringView TConfigLines::At(int index) const
{
    TSpan& span = FSpans[index];
    if (span.Start < 0)
        return QStringView(FAdded).mid(-(span.Start + 1), span.Length);
    if (span.Length < 0)
        decode(span);
    return QStringView(FText).mid(span.Start, span.Length);
}

bool TConfigLines::IsHeader(int index) const
{
    const TSpan& span = FSpans.at(index);
    if (span.Start >= 0 && span.Length < 0 && span.RawStart >= 0) {
        return span.RawEnd - span.RawStart >= 2 && rawChar(span.RawStart, false) == '['
               && rawChar(span.RawEnd, true) == ']';
    }
    const QStringView line = At(index);
    return line.size() >= 2 && line.front() == QLatin1Char('[') && line.back() == QLatin1Char(']');
}

TConfigLines::TSpan TConfigLines::added(const QString& line)
{
    const TSpan span{-(FAdded.size() + 1), line.size(), -1, -1};
    FAdded += line;
    return span;
}

void TConfigLines::Replace(int index, const QString& line)
{
    FSpans[index] = added(line);
}

void TConfigLines::Insert(int index, const QString& line)
{
    FSpans.insert(index, added(line));
}

void TConfigLines::Append(const QString& line)
{
    FSpans.append(added(line));
}

void TConfigLines::Remove(int first, int count)
{
    FSpans.remove(first, count);
}

QStringList TConfigLines::ToList() const
{
    QStringList lines;
    lines.reserve(FSpans.size());
    for (int i = 0; i < FSpans.size(); ++i)
        lines.append(At(i).toString());
    return lines;
}

void TConfigLines::Unscramble(quint16 key)
{
    // Lines decoded before the key was known (the marker line) are unscrambled now, the others
    // when they are decoded.
    for (TSpan& span : FSpans) {
        if (span.Start < 0 || span.Length < 0)
            continue;
        ushort* line = reinterpret_cast<ushort*>(FText.data()) + span.Start;
        inEventChunks(span.Length, [&](int from, int to) {
            for (int i = from; i < to; ++i)
                line[i] = ushort(line[i] ^ key);
        });
    }
    FReadKey = key;
}

// ---- writing ----

// Whether a line goes out as the bytes it was read with: unchanged, read with CR LF after it,
// and the file is written in the encoding and with the scrambling it was read with.
bool TConfigLines::reusable(const TSpan& span, TEncoding encoding, const std::optional<quint16>& key) const
{
    return span.RawStart >= 0 && FKeep && encoding == FEncoding && key == FReadKey && span.RawEnd + 1 < FRaw.size()
           && FRaw.at(span.RawEnd) == '\r' && FRaw.at(span.RawEnd + 1) == '\n';
}

QByteArray TConfigLines::Write(TEncoding* encoding, std::optional<quint16>* key) const
{
    QByteArray bytes;
    Write(encoding, key, [&](const char* data, int size) { bytes.append(data, size); });
    return bytes;
}

void TConfigLines::write(TEncoding* encoding, std::optional<quint16>* key, TPieceSink sink, void* context) const
{
    // A scrambled line break would split its line when read back, and the rest of the value
    // and of the section would be lost: such a file is written plain. A line read with the same
    // key holds none: it was read as one line.
    if (*key) {
        const ushort k = **key;
        for (int i = 0; i < FSpans.size() && *key; ++i) {
            const TSpan& span = FSpans.at(i);
            if (span.RawStart >= 0 && *key == FReadKey)
                continue;
            const QStringView line = At(i);
            inEventChunks(int(line.size()), [&](int from, int to) {
                for (int c = from; c < to && *key; ++c) {
                    const ushort scrambled = line[c].unicode() ^ k;
                    if (scrambled == '\r' || scrambled == '\n')
                        key->reset();
                }
            });
        }
    }
    const ushort k = *key ? **key : 0;
    const std::array<qint16, 65536>& bytes = *codePage().Bytes;
    // The code page would lose characters: the file moves to UTF-8. A line read from it with
    // the same key holds none.
    if (*encoding == TEncoding::Ansi) {
        for (int i = 0; i < FSpans.size() && *encoding == TEncoding::Ansi; ++i) {
            const TSpan& span = FSpans.at(i);
            if (span.RawStart >= 0 && FEncoding == TEncoding::Ansi && *key == FReadKey)
                continue;
            for (const QChar c : At(i)) {
                if (bytes[ushort(c.unicode() ^ k)] < 0) {
                    *encoding = TEncoding::Utf8;
                    break;
                }
            }
        }
    }

    // Encoded lines are collected in a buffer; lines read one after the other go out as one
    // run of the bytes read.
    constexpr int BufferSize = 1 << 20;
    QByteArray buffer(BufferSize + 16, Qt::Uninitialized);
    char* const base = buffer.data();
    char* p = base;
    const auto flushBuffer = [&] {
        if (p > base)
            sink(context, base, int(p - base));
        p = base;
    };
    // Room for `units` more characters (at most three bytes each) and a line break.
    const auto room = [&](int units) {
        if ((p - base) + 3 * qptrdiff(units) + 4 > BufferSize)
            flushBuffer();
    };
    const bool bigEndian = *encoding == TEncoding::Utf16BE;
    const auto putUnit = [&](ushort unit) {
        if (bigEndian)
            qToBigEndian<quint16>(unit, p);
        else
            qToLittleEndian<quint16>(unit, p);
        p += 2;
    };
    switch (*encoding) {
    case TEncoding::Ansi:
        break;
    case TEncoding::Utf8:
        memcpy(p, "\xEF\xBB\xBF", 3); // NOLINT(bugprone-not-null-terminated-result): the byte order mark, no string
        p += 3;
        break;
    case TEncoding::Utf16LE:
    case TEncoding::Utf16BE:
        putUnit(0xFEFF);
        break;
    }
    int runStart = -1;
    int runEnd = -1;
    const auto flushRun = [&] {
        if (runStart >= 0)
            sink(context, FRaw.constData() + runStart, runEnd - runStart);
        runStart = runEnd = -1;
    };
    for (int i = 0; i < FSpans.size(); ++i) {
        const TSpan& span = FSpans.at(i);
        if (reusable(span, *encoding, *key)) {
            if (runStart >= 0 && span.RawStart == runEnd) {
                runEnd = span.RawEnd + 2;
                continue;
            }
            flushRun();
            flushBuffer();
            runStart = span.RawStart;
            runEnd = span.RawEnd + 2;
            continue;
        }
        flushRun();
        const QStringView line = At(i);
        const ushort* c = reinterpret_cast<const ushort*>(line.data());
        const ushort* const end = c + line.size();
        // A line longer than the buffer goes in pieces.
        while (c < end) {
            const ushort* const stop = c + qMin<qptrdiff>(end - c, BufferSize / 4);
            room(int(stop - c));
            switch (*encoding) {
            case TEncoding::Ansi:
                for (; c < stop; ++c)
                    *p++ = char(bytes[ushort(*c ^ k)]);
                break;
            case TEncoding::Utf8:
                while (c < stop) {
                    bool pair = false;
                    p = putUtf8(p, ushort(*c ^ k), c + 1 < end ? ushort(c[1] ^ k) : ushort(0), &pair);
                    c += pair ? 2 : 1;
                }
                break;
            case TEncoding::Utf16LE:
            case TEncoding::Utf16BE:
                for (; c < stop; ++c)
                    putUnit(ushort(*c ^ k));
                break;
            }
        }
        room(0);
        if (*encoding == TEncoding::Utf16LE || *encoding == TEncoding::Utf16BE) {
            putUnit('\r');
            putUnit('\n');
        } else {
            *p++ = '\r';
            *p++ = '\n';
        }
    }
    flushRun();
    flushBuffer();
}
