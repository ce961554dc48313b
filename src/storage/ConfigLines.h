#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <optional>

// The lines of a config file and its bytes, both ways. The lines read stay ranges of the bytes
// read and are decoded (and unscrambled) when first looked at, into one string: a large index
// of which a save touches a few sections decodes those, not the whole file. The lines written
// since are kept beside it. A save that keeps the file's encoding and scrambling writes the bytes
// of the lines it did not change as they were read.
class TConfigLines
{
public:
    enum class TEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

    // The lines of a file's bytes: by its byte-order mark UTF-8 or UTF-16, else the code page
    // (Windows-1252). CR, LF and CR LF each end a line; text after the last one is a line too.
    void Read(const QByteArray& bytes);
    // The encoding of the bytes read; UTF-8 when nothing was read.
    TEncoding Encoding() const { return FEncoding; }

    int Count() const { return FSpans.size(); }
    bool IsEmpty() const { return FSpans.isEmpty(); }
    // The line; the view stays valid until the next change of the lines.
    QStringView At(int index) const;
    // A copy of the line that leaves a line read undecoded (for the section headers of an
    // index, of which a lookup needs all: decoding them in place would touch all of the text).
    QString Copy(int index) const;
    // At(index) is "[" ... "]", told from its first and last character alone.
    bool IsHeader(int index) const;
    void Replace(int index, const QString& line);
    void Insert(int index, const QString& line);
    void Append(const QString& line);
    void Remove(int first, int count);
    QStringList ToList() const;

    // Every character read is XORed with `key` as TConfigFile::EnDecodeStrEx does it (with its
    // pending events), when its line is decoded; the lines read count as scrambled with it.
    void Unscramble(quint16 key);

    // Writes the file's bytes to `sink`, in pieces: every line, scrambled with `*key` when it has
    // one, followed by CR LF, in `*encoding` with its byte-order mark (none for the code page).
    // A line that would scramble into a line break makes the whole file plain (`*key` is reset);
    // a character that the code page cannot hold makes it UTF-8 (`*encoding` changes).
    template <typename Sink>
    void Write(TEncoding* encoding, std::optional<quint16>* key, Sink sink) const
    {
        write(
            encoding, key,
            [](void* context, const char* data, int size) { (*static_cast<Sink*>(context))(data, size); }, &sink);
    }
    QByteArray Write(TEncoding* encoding, std::optional<quint16>* key) const;

private:
    // A line read: Start is its place in FText (that of its bytes in FRaw, less the byte-order
    // mark), [RawStart, RawEnd) its bytes without the line break, Length -1 until it is decoded.
    // A line written: Start < 0, -(Start + 1) its place in FAdded, RawStart -1.
    struct TSpan {
        int Start;
        int Length;
        int RawStart;
        int RawEnd;
    };
    using TPieceSink = void (*)(void* context, const char* data, int size);

    TSpan added(const QString& line);
    // Decodes a line read to `dst` (room for its bytes), returns its length; false in `*utf8`
    // when its bytes are no UTF-8 (they are then decoded as Qt does it).
    int decodeTo(const TSpan& span, ushort* dst, bool* utf8) const;
    void decode(TSpan& span) const;
    ushort rawChar(int at, bool last) const;
    bool reusable(const TSpan& span, TEncoding encoding, const std::optional<quint16>& key) const;
    void write(TEncoding* encoding, std::optional<quint16>* key, TPieceSink sink, void* context) const;
    void splitRaw(int offset);
    void splitText();

    mutable QString FText;
    QString FAdded;
    mutable QVector<TSpan> FSpans;
    TEncoding FEncoding = TEncoding::Utf8;
    QByteArray FRaw;                 // the bytes read
    int FOffset = 0;                 // the length of their byte-order mark
    bool FKeep = false;              // FRaw stays for the lines that are saved unchanged
    std::optional<quint16> FReadKey; // the key the lines read are scrambled with on disk
};
