#include "pdf/PdfJoin.h"

#include "storage/Errors.h"

#include <QFile>

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <memory>
#include <vector>

namespace PdfJoin {

namespace {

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
    QVector<int> starts;
    if (part.FirstChunk == 0)
        starts.append(0);
    for (int i = 0; i < int(pages.size()) && starts.size() <= part.Chunks; ++i) {
        for (int mark = marksOn(pages[size_t(i)], marker); mark > 0; --mark)
            starts.append(i);
    }
    if (starts.size() != part.Chunks || (!starts.isEmpty() && starts.first() != 0))
        starts = QVector<int>(part.Chunks, 0);
    return starts;
}

struct TSources {
    std::vector<std::unique_ptr<QPDF>> Files;
    std::vector<std::vector<QPDFPageObjectHelper>> Pages;
};

TSources open(const TJob& job)
{
    TSources sources;
    for (const TPart& part : job.Parts) {
        auto pdf = std::make_unique<QPDF>();
        pdf->setSuppressWarnings(true);
        try {
            pdf->processFile(QFile::encodeName(part.Pdf).constData());
            sources.Pages.push_back(QPDFPageDocumentHelper(*pdf).getAllPages());
        } catch (const std::exception& e) {
            throw EVelloxError(PdfFinish::UnreadableMessage(part.Pdf, QString::fromLocal8Bit(e.what())));
        }
        sources.Files.push_back(std::move(pdf));
    }
    return sources;
}

QVector<int> chunkPages(const TJob& job, TSources& sources)
{
    QVector<int> pages;
    int offset = 0;
    for (size_t i = 0; i < sources.Pages.size(); ++i) {
        for (int start : startsIn(sources.Pages[i], job.Parts[int(i)], job.Marker))
            pages.append(offset + start);
        offset += int(sources.Pages[i].size());
    }
    return pages;
}

QPDFObjectHandle newItem(QPDF& pdf, const QString& title, QPDFObjectHandle parent, QPDFObjectHandle page)
{
    QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title.toStdString()));
    item.replaceKey("/Parent", parent);
    QPDFObjectHandle dest = QPDFObjectHandle::newArray();
    dest.appendItem(page);
    dest.appendItem(QPDFObjectHandle::newName("/XYZ"));
    for (int i = 0; i < 3; ++i)
        dest.appendItem(QPDFObjectHandle::newNull());
    item.replaceKey("/Dest", dest);
    return item;
}

void link(QPDFObjectHandle parent, std::vector<QPDFObjectHandle>& children, bool open)
{
    if (children.empty())
        return;
    for (size_t i = 0; i < children.size(); ++i) {
        if (i > 0)
            children[i].replaceKey("/Prev", children[i - 1]);
        if (i + 1 < children.size())
            children[i].replaceKey("/Next", children[i + 1]);
    }
    parent.replaceKey("/First", children.front());
    parent.replaceKey("/Last", children.back());
    const long long count = static_cast<long long>(children.size());
    parent.replaceKey("/Count", QPDFObjectHandle::newInteger(open ? count : -count));
}

// Sections open, the activity sheets below one closed: the panel lists the sections first.
void addOutline(QPDF& pdf, const TJob& job, const QVector<int>& chunkPages)
{
    if (job.Outline.isEmpty())
        return;
    std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    QPDFObjectHandle root = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    root.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    std::vector<QPDFObjectHandle> top;
    std::vector<std::vector<QPDFObjectHandle>> below;
    for (const TBookmark& mark : job.Outline) {
        const int index = mark.Chunk >= 0 && mark.Chunk < chunkPages.size() ? chunkPages[mark.Chunk] : 0;
        if (pages.empty() || index >= int(pages.size()))
            continue;
        QPDFObjectHandle page = pages[size_t(index)];
        if (mark.Level > 0 && !top.empty()) {
            below.back().push_back(newItem(pdf, mark.Title, top.back(), page));
        } else {
            top.push_back(newItem(pdf, mark.Title, root, page));
            below.emplace_back();
        }
    }
    for (size_t i = 0; i < top.size(); ++i)
        link(top[i], below[i], false);
    link(root, top, true);
    pdf.getRoot().replaceKey("/Outlines", root);
    pdf.getRoot().replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

} // namespace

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

QVector<int> ChunkPages(const TJob& job)
{
    TSources sources = open(job);
    return chunkPages(job, sources);
}

void Join(const TJob& job, const QString& target)
{
    TSources sources = open(job);
    QPDF out;
    out.setSuppressWarnings(true);
    try {
        out.emptyPDF();
        const QVector<int> pages = chunkPages(job, sources);
        QPDFPageDocumentHelper joined(out);
        for (std::vector<QPDFPageObjectHelper>& part : sources.Pages) {
            for (QPDFPageObjectHelper& page : part)
                joined.addPage(page, false);
        }
        addOutline(out, job, pages);
        PdfFinish::FinishDocument(out, job.Data, job.PageNumbers, target, job.Guard);
    } catch (const EVelloxError&) {
        throw;
    } catch (const std::exception& e) {
        throw EVelloxError(PdfFinish::UnreadableMessage(target, QString::fromLocal8Bit(e.what())));
    }
}

} // namespace PdfJoin
