/*
 * Writes a PDF front to back while its pages come in, without holding the document in memory.
 * AddPage() copies a page and the objects it refers to under new numbers, and the offset of each
 * object is noted as it is written. Finish() then adds the page tree, the catalog and the
 * cross-reference table made from these offsets, and commits the file. Each source document needs
 * its own BeginSource() before its pages, and an object number taken with Reserve() may be
 * referred to before its object is written.
 */
#include "pdf/PdfStreamWriter.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>

namespace {

// 4 MiB are gathered before they go to the file, which spares a write for each small object.
constexpr int FlushBytes = 4 << 20;
// Fixed numbers, so that each page can name its parent long before the page tree is written.
constexpr int PageTree = 2;
constexpr int Catalog = 1;

// One key from object number and generation. It identifies an object within one source only, and
// direct objects, which have the number 0, would all share a key.
unsigned long long keyOf(const QPDFObjectHandle& object)
{
    return (static_cast<unsigned long long>(object.getObjectID()) << 20)
           ^ static_cast<unsigned>(object.getGeneration());
}

QByteArray ref(int number)
{
    return QByteArray::number(number) + " 0 R";
}

// A name as the file spells it. The keys of libqpdf's dictionaries are kept decoded; only the
// rare ones with characters outside the regular set need its encoding.
void appendName(QByteArray& out, const std::string& name)
{
    // Starts behind the leading slash. A name such as "/A B" has a space and is left to libqpdf,
    // which spells it "/A#20B".
    for (size_t i = 1; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x21 || c > 0x7e || c == '#' || c == '/' || c == '(' || c == ')' || c == '<' || c == '>' || c == '['
            || c == ']' || c == '{' || c == '}' || c == '%') {
            out += QPDFObjectHandle::newName(name).unparse().c_str();
            return;
        }
    }
    out.append(name.data(), int(name.size()));
}

} // namespace

TPdfStreamWriter::TPdfStreamWriter(const QString& target, const TWriteGuard& guard)
    : FFile(std::make_unique<AtomicFile::TWriter>(target, guard))
    , FTarget(target)
{
    // Numbers 1 and 2, the catalog and the page tree, come last.
    FOffsets.assign(3, -1);
    // Entry 0 is the head of the free list and no object; any other negative offset means reserved
    // but not written yet. The first Reserve() returns 3.
    FOffsets[0] = 0;
    write(QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
}

TPdfStreamWriter::~TPdfStreamWriter() = default;

// Forgets the previous source, whose object numbers would be mistaken for those of the next one.
// The pages are listed so that a reference to one of them does not pull it in as an ordinary
// object.
void TPdfStreamWriter::BeginSource(const std::vector<QPDFObjectHandle>& pages)
{
    FNumbers.clear();
    FIsPage.clear();
    FPending.clear();
    for (const QPDFObjectHandle& page : pages)
        FIsPage[keyOf(page)] = true;
}

int TPdfStreamWriter::Reserve()
{
    FOffsets.push_back(-1);
    return int(FOffsets.size()) - 1;
}

// The new number of an indirect source object. The first request reserves it and queues the
// object; later ones return the same number, so a shared font is written once and cycles come to
// an end. Pages are not queued, as AddPage() writes them in their turn.
int TPdfStreamWriter::numberOf(QPDFObjectHandle& object)
{
    const unsigned long long key = keyOf(object);
    const auto found = FNumbers.find(key);
    if (found != FNumbers.end())
        return found->second;
    const int number = Reserve();
    FNumbers.emplace(key, number);
    if (FIsPage.find(key) == FIsPage.end())
        FPending.emplace_back(number, object);
    return number;
}

void TPdfStreamWriter::write(const char* data, size_t length)
{
    FBuffer.append(data, int(length));
    // Counts buffered bytes as well, so that FOffset is the position in the finished file whether
    // or not the buffer was flushed.
    FOffset += qint64(length);
    if (FBuffer.size() >= FlushBytes)
        flush();
}

void TPdfStreamWriter::write(const QByteArray& bytes)
{
    write(bytes.constData(), size_t(bytes.size()));
}

void TPdfStreamWriter::flush()
{
    if (FBuffer.isEmpty())
        return;
    FFile->Append(FBuffer);
    FBuffer.clear();
}

// The object itself (also when it is an indirect one); what it refers to as references.
void TPdfStreamWriter::serialize(QPDFObjectHandle object, QByteArray& out, bool skipParent)
{
    switch (object.getTypeCode()) {
    case ::ot_array: {
        out += '[';
        // Nulls stay in an array, where the position of an item matters; in a dictionary they are
        // left out.
        for (QPDFObjectHandle item : object.aitems()) {
            if (item.isIndirect())
                out += ref(numberOf(item));
            else
                serialize(item, out, false);
            out += ' ';
        }
        out += ']';
        break;
    }
    case ::ot_dictionary:
    case ::ot_stream: {
        QPDFObjectHandle dict = object.isStream() ? object.getDict() : object;
        out += "<<";
        for (auto& [key, value] : dict.ditems()) {
            // The old /Parent would drag the source's page tree along, and the old /Length may be
            // a reference to another object; both are written anew.
            if ((skipParent && key == "/Parent") || (object.isStream() && key == "/Length") || value.isNull())
                continue;
            appendName(out, key);
            out += ' ';
            if (value.isIndirect())
                out += ref(numberOf(value));
            else
                serialize(value, out, false);
            out += '\n';
        }
        if (skipParent)
            out += "/Parent " + ref(PageTree) + '\n';
        // A stream's dictionary stays open for its length.
        if (!object.isStream())
            out += ">>";
        break;
    }
    default:
        out += object.unparseResolved().c_str();
    }
}

void TPdfStreamWriter::writeIndirect(int number, QPDFObjectHandle object)
{
    // Noted before any byte of the object is written, as the table must point to its "N 0 obj".
    FOffsets[size_t(number)] = FOffset;
    QByteArray head = QByteArray::number(number) + " 0 obj\n";
    if (object.isStream()) {
        // The data is copied as stored, still compressed, which fits because /Filter and its
        // parameters are kept in the dictionary.
        const std::shared_ptr<Buffer> data = object.getRawStreamData();
        serialize(object, head, false);
        head += "/Length " + QByteArray::number(qulonglong(data->getSize())) + ">>\nstream\n";
        write(head);
        write(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        write(QByteArray("\nendstream\nendobj\n"));
        return;
    }
    const bool page = object.isDictionary() && object.isPageObject();
    serialize(object, head, page);
    head += "\nendobj\n";
    write(head);
}

// Writes the page and everything it leads to except other pages. The queue is empty again on
// return, so nothing of the page has to be fetched from the source later.
int TPdfStreamWriter::AddPage(QPDFObjectHandle page)
{
    const unsigned long long key = keyOf(page);
    FIsPage[key] = true;
    const int number = numberOf(page);
    writeIndirect(number, page);
    while (!FPending.empty()) {
        // Taken off the list before it is written, since writing it can add further objects to the
        // list. The list replaces recursion, so long chains of objects do not deepen the call
        // stack.
        std::pair<int, QPDFObjectHandle> next = std::move(FPending.back());
        FPending.pop_back();
        writeIndirect(next.first, next.second);
    }
    FPages.push_back(number);
    return number;
}

// Puts the frame of an object around a finished body. The number must come from Reserve() or be
// one of the two fixed ones.
void TPdfStreamWriter::WriteObject(int number, const QByteArray& body)
{
    FOffsets[size_t(number)] = FOffset;
    write(QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n");
}

void TPdfStreamWriter::Finish(const QByteArray& catalogEntries, int info)
{
    QByteArray kids;
    kids.reserve(int(FPages.size()) * 10);
    for (int page : FPages)
        kids += ref(page) + ' ';
    WriteObject(PageTree,
                "<</Type /Pages /Count " + QByteArray::number(qulonglong(FPages.size())) + " /Kids [" + kids + "]>>");
    WriteObject(Catalog, "<</Type /Catalog /Pages " + ref(PageTree) + '\n' + catalogEntries + ">>");
    // A reference nothing wrote (to a page of no source's list) reads as null.
    for (size_t i = 1; i < FOffsets.size(); ++i) {
        if (FOffsets[i] < 0)
            WriteObject(int(i), "null");
    }
    // The table starts here, so no object may be written after this point.
    const qint64 table = FOffset;
    QByteArray xref = "xref\n0 " + QByteArray::number(qulonglong(FOffsets.size())) + "\n0000000000 65535 f \n";
    xref.reserve(xref.size() + int(FOffsets.size()) * 20);
    // Every entry must be exactly 20 bytes, because readers compute its place from the object
    // number: offset 1234 becomes "0000001234 00000 n " and a line feed.
    for (size_t i = 1; i < FOffsets.size(); ++i)
        xref += QByteArray::number(FOffsets[i]).rightJustified(10, '0') + " 00000 n \n";
    write(xref);
    // The identifier only has to differ from file to file, hence target, time and length. Both
    // halves are equal, as for a newly made document.
    const QByteArray id = QCryptographicHash::hash(FTarget.toUtf8()
                                                       + QByteArray::number(QDateTime::currentMSecsSinceEpoch())
                                                       + QByteArray::number(FOffset),
                                                   QCryptographicHash::Md5)
                              .toHex();
    QByteArray trailer = "trailer\n<</Size " + QByteArray::number(qulonglong(FOffsets.size())) + " /Root "
                         + ref(Catalog);
    if (info > 0)
        trailer += " /Info " + ref(info);
    trailer += " /ID [<" + id + "> <" + id + ">]>>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    write(trailer);
    // The rest of the buffer must be in the file before the commit puts it in place.
    flush();
    FFile->Commit();
}

// A PDF text string as hexadecimal UTF-16 with its byte order mark, so brackets and backslashes
// need no escaping. "Aä" gives <FEFF004100E4>; a character beyond the basic plane comes out as its
// two surrogates.
QByteArray TPdfStreamWriter::TextString(const QString& text)
{
    QByteArray out = "<FEFF";
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}
