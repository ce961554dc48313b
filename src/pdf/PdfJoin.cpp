/*
 * Joins the PDFs of the parts by passing them one at a time through a TPdfStreamWriter. Join()
 * settles the page total first, because the foot of the first page already names it. Then it opens
 * each part, finds the pages where its pieces start, stamps the pages in batches and hands them to
 * the writer. The start pages gathered on the way become the targets of the outline, which follows
 * the last page together with the document information, when the object numbers of the pages are
 * known.
 */
#include "pdf/PdfJoin.h"

#include "pdf/PdfStreamWriter.h"
#include "storage/Errors.h"

#include <QFile>
#include <QTemporaryFile>

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <memory>
#include <vector>

namespace PdfJoin {

namespace {

// Counts the marker in the page's content, which libqpdf pipes into one buffer even when it is
// split into several streams. The byte array only points into `content`, so it must not outlive
// it.
int marksOn(QPDFPageObjectHelper& page, const QByteArray& marker)
{
    Pl_Buffer buffer("content");
    page.pipeContents(&buffer);
    std::unique_ptr<Buffer> content(buffer.getBuffer());
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(content->getBuffer()),
                                                     static_cast<int>(content->getSize()));
    return bytes.count(marker);
}

// The pages of one part where its pieces start, counted from the part's first page.
QVector<int> startsIn(std::vector<QPDFPageObjectHelper>& pages, const TPart& part, const QByteArray& marker)
{
    // With FirstChunk 0, Chunks 3 and one mark each on pages 4 and 9 the result is {0, 4, 9}: the
    // document's first piece has no mark and is entered by hand.
    QVector<int> starts;
    if (part.FirstChunk == 0)
        starts.append(0);
    // Goes on until there is one start more than expected, so that a surplus mark shows up as a
    // wrong number below.
    for (int i = 0; i < int(pages.size()) && starts.size() <= part.Chunks; ++i) {
        // A page with two marks is entered twice, which keeps one entry for each piece.
        for (int mark = marksOn(pages[size_t(i)], marker); mark > 0; --mark)
            starts.append(i);
    }
    // When the marks do not fit the pieces, every piece points to the part's first page. The list
    // must have exactly `Chunks` entries, or the pieces of the later parts would shift in the
    // joined list.
    if (starts.size() != part.Chunks || (!starts.isEmpty() && starts.first() != 0))
        starts = QVector<int>(part.Chunks, 0);
    return starts;
}

// Pages stamped with one drawing of their layer: the layer's font and its file stay small.
constexpr size_t LayerPages = 400;

// An outline entry while its links are worked out. Number, Parent, Prev, Next, First and Last are
// object numbers in the written file; 0 stands for none and leaves the key out.
struct TBookmarkItem {
    int Number = 0;
    // The object number of the target page, not its index.
    int Page = 0;
    QString Title;
    int Parent = 0;
    int Prev = 0;
    int Next = 0;
    int First = 0;
    int Last = 0;
    // Negative for an entry shown closed: -3 is three entries hidden below it.
    int Count = 0;
};

// Chains the entries named by `children` in their order and reports the ends and the count to the
// parent. Their numbers must be reserved before. Without children the outputs keep their 0.
void linkItems(std::vector<TBookmarkItem>& items, const std::vector<size_t>& children, int* first, int* last,
               int* count, bool open)
{
    for (size_t i = 0; i < children.size(); ++i) {
        TBookmarkItem& item = items[children[i]];
        if (i > 0)
            item.Prev = items[children[i - 1]].Number;
        if (i + 1 < children.size())
            item.Next = items[children[i + 1]].Number;
    }
    if (children.empty())
        return;
    *first = items[children.front()].Number;
    *last = items[children.back()].Number;
    const int n = int(children.size());
    *count = open ? n : -n;
}

// Sections open, the activity sheets below one closed: the panel lists the sections first.
// Returns the catalog's entries for it (empty without outline).
QByteArray writeOutline(TPdfStreamWriter& out, const TJob& job, const QVector<int>& chunkPages)
{
    std::vector<TBookmarkItem> items;
    // Positions in `items` rather than pointers, as the vector moves its entries while it grows.
    std::vector<size_t> top;
    std::vector<std::vector<size_t>> below;
    for (const TBookmark& mark : job.Outline) {
        // A piece outside the list leads to the document's first page.
        const int index = mark.Chunk >= 0 && mark.Chunk < chunkPages.size() ? chunkPages[mark.Chunk] : 0;
        if (index >= out.PageCount())
            continue;
        TBookmarkItem item;
        item.Page = out.PageObject(index);
        item.Title = mark.Title;
        items.push_back(item);
        // An entry of level 1 that comes before any section has no parent to go to and becomes a
        // section itself.
        if (mark.Level > 0 && !top.empty()) {
            below.back().push_back(items.size() - 1);
        } else {
            // Both lists grow together, so that below[i] holds the children of top[i].
            top.push_back(items.size() - 1);
            below.emplace_back();
        }
    }
    if (items.empty())
        return QByteArray();
    // Every number is reserved before the first object is written, since /First and /Next refer to
    // objects further on in the file.
    const int root = out.Reserve();
    for (TBookmarkItem& item : items)
        item.Number = out.Reserve();
    for (size_t i = 0; i < top.size(); ++i) {
        TBookmarkItem& section = items[top[i]];
        section.Parent = root;
        for (size_t child : below[i])
            items[child].Parent = section.Number;
        linkItems(items, below[i], &section.First, &section.Last, &section.Count, false);
    }
    int first = 0;
    int last = 0;
    int count = 0;
    // The sections are closed, so the root counts the sections alone: 3 sections with 5 sheets
    // each give 3, not 18.
    linkItems(items, top, &first, &last, &count, true);
    const auto ref = [](int number) { return QByteArray::number(number) + " 0 R"; };
    out.WriteObject(root, "<</Type /Outlines /First " + ref(first) + " /Last " + ref(last) + " /Count "
                              + QByteArray::number(count) + ">>");
    for (const TBookmarkItem& item : items) {
        QByteArray body = "<</Title " + TPdfStreamWriter::TextString(item.Title) + " /Parent " + ref(item.Parent)
                          + " /Dest [" + ref(item.Page) + " /XYZ null null null]";
        if (item.Prev)
            body += " /Prev " + ref(item.Prev);
        if (item.Next)
            body += " /Next " + ref(item.Next);
        if (item.First)
            body += " /First " + ref(item.First) + " /Last " + ref(item.Last) + " /Count "
                    + QByteArray::number(item.Count);
        out.WriteObject(item.Number, body + ">>");
    }
    return "/Outlines " + ref(root) + " /PageMode /UseOutlines\n";
}

// Writes the document information and returns its object number for the trailer. Empty fields are
// left out.
int writeInfo(TPdfStreamWriter& out, const PdfFinish::TDocumentData& data)
{
    QByteArray body = "<<";
    const std::pair<const char*, QString> fields[] = {{"/Title ", data.Title},
                                                      {"/Author ", data.Author},
                                                      {"/Creator ", data.Creator}};
    for (const auto& [key, value] : fields) {
        if (!value.isEmpty())
            body += key + TPdfStreamWriter::TextString(value) + '\n';
    }
    const int info = out.Reserve();
    out.WriteObject(info, body + ">>");
    return info;
}

// Both the control and its flag may be null; the join then runs to its end.
bool stopped(const TControl* control)
{
    return control && control->Stop && control->Stop->load();
}

} // namespace

// Opens the file just for its page tree; whatever libqpdf throws becomes an EVelloxError that
// names the file.
int PageCount(const QString& pdf)
{
    QPDF file;
    file.setSuppressWarnings(true);
    try {
        file.processFile(QFile::encodeName(pdf).constData());
        return int(QPDFPageDocumentHelper(file).getAllPages().size());
    } catch (const std::exception& e) {
        throw EVelloxError(PdfFinish::UnreadableMessage(pdf, QString::fromLocal8Bit(e.what())));
    }
}

bool Join(const TJob& job, const QString& target, TControl* control)
{
    // Only parts without a reported count are opened here, and once more when they are joined.
    QVector<int> counts;
    int total = 0;
    for (const TPart& part : job.Parts) {
        counts.append(part.Pages >= 0 ? part.Pages : PageCount(part.Pdf));
        total += counts.last();
    }
    if (control)
        control->PagesTotal = total;
    TPdfStreamWriter out(target, job.Guard);
    QVector<int> chunkPages;
    try {
        for (int i = 0; i < job.Parts.size(); ++i) {
            const TPart& part = job.Parts[i];
            // The layers first: they go after the part, whose copies of their objects read from them.
            std::vector<std::unique_ptr<QPDF>> layers;
            std::vector<std::unique_ptr<QTemporaryFile>> layerFiles;
            QPDF pdf;
            pdf.setSuppressWarnings(true);
            std::vector<QPDFPageObjectHelper> pages;
            try {
                pdf.processFile(QFile::encodeName(part.Pdf).constData());
                // Each page carries what it inherits, as it leaves its page tree behind.
                pdf.pushInheritedAttributesToPage();
                pages = QPDFPageDocumentHelper(pdf).getAllPages();
            } catch (const std::exception& e) {
                throw EVelloxError(PdfFinish::UnreadableMessage(part.Pdf, QString::fromLocal8Bit(e.what())));
            }
            // The total rests on these counts and stands in the feet of pages already written, so
            // a part with another number of pages ends the join.
            if (int(pages.size()) != counts[i])
                throw EVelloxError(PdfFinish::UnreadableMessage(
                    part.Pdf, QStringLiteral("%1 Seiten statt %2").arg(pages.size()).arg(counts[i])));
            // Turns pages of the part into pages of the document. Parts of 5 and 4 pages with
            // starts {0, 3} and {0} give {0, 3, 5}; a bookmark's piece is the index into this
            // list, so the parts must come in the order of their pieces.
            for (int start : startsIn(pages, part, job.Marker))
                chunkPages.append(out.PageCount() + start);
            std::vector<QPDFObjectHandle> objects;
            objects.reserve(pages.size());
            for (QPDFPageObjectHelper& page : pages)
                objects.push_back(page.getObjectHandle());
            // The writer must know the part's pages before the first is added, so that a link to a
            // later page gets that page's number.
            out.BeginSource(objects);
            for (size_t from = 0; from < pages.size(); from += LayerPages) {
                std::vector<QPDFPageObjectHelper> batch(
                    pages.begin() + long(from), pages.begin() + long(std::min(pages.size(), from + LayerPages)));
                if (job.PageNumbers) {
                    layers.push_back(std::make_unique<QPDF>());
                    layerFiles.push_back(std::make_unique<QTemporaryFile>(PdfFinish::LayerTemplate()));
                    // The page count of the writer at this point is the number of pages before the
                    // batch. For a first part of 500 pages the second batch starts from 400, and
                    // its first foot reads 401.
                    PdfFinish::StampPages(pdf, batch, out.PageCount(), total, job.Data.Title, *layers.back(),
                                          *layerFiles.back());
                }
                for (QPDFPageObjectHelper& page : batch) {
                    // Leaving here destroys the writer without its Finish(), so nothing is
                    // committed to the target.
                    if (stopped(control))
                        return false;
                    out.AddPage(page.getObjectHandle());
                    if (control)
                        ++control->PagesDone;
                }
            }
            // Drops the object numbers of this part before its QPDF goes.
            out.BeginSource({});
        }
        const QByteArray outline = writeOutline(out, job, chunkPages);
        // Outline and information are objects of their own and must be written before Finish()
        // closes the file with its table.
        out.Finish(outline, writeInfo(out, job.Data));
    } catch (const EVelloxError&) {
        // Passes on an error that already names its part, which the handler below would replace by
        // a message about the target.
        throw;
    } catch (const std::exception& e) {
        throw EVelloxError(PdfFinish::UnreadableMessage(target, QString::fromLocal8Bit(e.what())));
    }
    return true;
}

} // namespace PdfJoin
