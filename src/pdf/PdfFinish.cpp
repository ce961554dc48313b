/*
 * Puts page numbers and document information into a finished PDF and saves it through the atomic
 * writer. Finish loads a file, while FinishDocument takes a document already in memory; both apply
 * the changes and then write the document out anew. For the numbers, Qt draws a second PDF with
 * one page per page, and libqpdf lays each of its pages over its counterpart. UpdateDocumentData
 * changes the information alone and, where the file's structure allows, copies the file and
 * appends a short update instead of rebuilding it.
 */
#include "pdf/PdfFinish.h"

#include "platform/SettingsStore.h"
#include "storage/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

namespace PdfFinish {

namespace {

// PDF measures in points, 72 to the inch of 2.54 cm, so a centimetre is about 28.35 points.
constexpr double PointsPerCm = 72.0 / 2.54;
// The foot sits in the bottom margin of 2cm, between the side margins of 2cm.
constexpr double FootInset = 2.0 * PointsPerCm;
// Height of the text's baseline above the lower edge, about 34 points.
constexpr double FootBaseline = 1.2 * PointsPerCm;

// Box is in the page's own, unturned coordinates and is used to place the foot; Visible gives the
// size the foot is drawn for.
struct TPageFrame {
    QPDFObjectHandle::Rectangle Box;
    // The page as the reader sees it: width and height exchanged for a page turned by 90 degrees.
    QSizeF Visible;
};

// The writer's output in pieces of about 1 MB: it writes a few bytes at a time. A failed write
// is kept for Rethrow(), not thrown through libqpdf, whose clean-up writes again.
class TFilePipeline final : public Pipeline
{
public:
    // No next pipeline: the bytes end in `file`, which is held by reference and has to outlive
    // this object.
    explicit TFilePipeline(AtomicFile::TWriter& file)
        : Pipeline("PDF", nullptr)
        , FFile(file)
    {
    }
    void write(unsigned char const* data, size_t length) override
    {
        // After a failure the writer may run on to its end, but its output is dropped and the file
        // is left alone.
        if (FFailure)
            return;
        FBuffer.append(reinterpret_cast<const char*>(data), static_cast<int>(length));
        if (FBuffer.size() >= (1 << 20))
            flush();
    }
    // Passes on the rest that did not fill a piece.
    void finish() override { flush(); }
    // To be called once the writer is done and before the file is committed; otherwise a failed
    // write would go unnoticed.
    void Rethrow() const
    {
        if (FFailure)
            std::rethrow_exception(FFailure);
    }

private:
    void flush()
    {
        if (FFailure || FBuffer.isEmpty())
            return;
        try {
            FFile.Append(FBuffer);
        } catch (...) {
            // Kept as the exception it was, so that an EVelloxError comes out of Rethrow() with
            // its type.
            FFailure = std::current_exception();
        }
        FBuffer.clear();
    }
    AtomicFile::TWriter& FFile;
    QByteArray FBuffer;
    std::exception_ptr FFailure;
};

QFont footFont()
{
    QFont font;
    // A real Arial where installed, else its metric twin; the same as the documents' text.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(FootFontSize);
    return font;
}

QPageSize pageSizeOf(const QSizeF& points)
{
    // ExactMatch keeps a size that is merely close to a standard format from being replaced by
    // that format.
    return QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
}

// One page per page of `frames`, of the same size, holding nothing but its foot: the numbers from
// `first` + 1 on, of `count`.
void drawLayer(QIODevice& buffer, const std::vector<TPageFrame>& frames, int first, int count, const QString& title)
{
    QPdfWriter writer(&buffer);
    // One device unit per point.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    // The first page begins with the painter, so its size has to be set before. `frames` must not
    // be empty; StampPages sees to that.
    writer.setPageSize(pageSizeOf(frames.front().Visible));
    QPainter painter(&writer);
    const QFont font = footFont();
    // Measured for the writer and not for the screen, so that widths come in points like the page
    // size.
    const QFontMetricsF metrics(font, &writer);
    for (int i = 0; i < int(frames.size()); ++i) {
        const QSizeF size = frames[i].Visible;
        if (i > 0) {
            // A new size counts from the next page on, so it is set before newPage().
            writer.setPageSize(pageSizeOf(size));
            writer.newPage();
        }
        painter.setFont(font);
        painter.setPen(QColor(0x33, 0x33, 0x33));
        // With `first` 10 the first page drawn here reads "Seite 11".
        const QString number = PageNumberText(first + i + 1, count);
        const double width = size.width() - 2 * FootInset;
        // Qt counts downwards from the top edge, so the baseline's height is taken off the page
        // height.
        const double y = size.height() - FootBaseline;
        // Set flush right: the text starts its own width before the right margin.
        painter.drawText(QPointF(size.width() - FootInset - metrics.horizontalAdvance(number), y), number);
        // The title gets what the number leaves of the line, less a gap of four font sizes. A
        // longer title is shortened with an ellipsis; on a page too narrow for both it is left
        // out.
        const double room = width - metrics.horizontalAdvance(number) - 4 * FootFontSize;
        if (room > 0)
            painter.drawText(QPointF(FootInset, y), metrics.elidedText(title, Qt::ElideRight, room));
    }
    // Completes the PDF; the layer cannot be read before this.
    painter.end();
}

TPageFrame frameOf(QPDFPageObjectHelper& page)
{
    TPageFrame frame{page.getTrimBox().getArrayAsRectangle(), {}};
    const double width = frame.Box.urx - frame.Box.llx;
    const double height = frame.Box.ury - frame.Box.lly;
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    // Brings the angle into 0 to 359, as % keeps the sign: -90 gives 270 and 450 gives 90. Without
    // a whole number in /Rotate the page counts as unturned.
    const long long turn = rotate.isInteger() ? ((rotate.getIntValue() % 360) + 360) % 360 : 0;
    frame.Visible = turn == 90 || turn == 270 ? QSizeF(height, width) : QSizeF(width, height);
    return frame;
}

// A dictionary entry of `holder` that this page may change alone.
QPDFObjectHandle ownDictionary(QPDFObjectHandle holder, const char* key)
{
    QPDFObjectHandle value = holder.getKey(key);
    // An indirect dictionary may be shared with other pages, so it is replaced by a copy, whose
    // entries still refer to the same objects. A direct one already belongs to `holder` and is
    // changed in place.
    if (!value.isDictionary())
        value = QPDFObjectHandle::newDictionary();
    else if (value.isIndirect())
        value = value.shallowCopy();
    holder.replaceKey(key, value);
    return value;
}

void overlay(QPDF& pdf, std::vector<QPDFPageObjectHelper>& pages, QPDF& layer)
{
    std::vector<QPDFPageObjectHelper> feet = QPDFPageDocumentHelper(layer).getAllPages();
    for (size_t i = 0; i < pages.size() && i < feet.size(); ++i) {
        QPDFPageObjectHelper& page = pages[i];
        // The foot becomes a form object in the layer and is then copied over, since a document
        // cannot refer to another one's objects.
        QPDFObjectHandle foot = pdf.copyForeignObject(feet[i].getFormXObjectForPage());
        // Resources may be inherited or shared; `true` asks for a copy of the page's own in that
        // case, so that the new name does not show up on other pages.
        QPDFObjectHandle resources = page.getAttribute("/Resources", true);
        if (!resources.isDictionary()) {
            resources = QPDFObjectHandle::newDictionary();
            page.getObjectHandle().replaceKey("/Resources", resources);
        }
        int suffix = 1;
        // A name the page already uses would replace one of its own drawings.
        const std::string name = resources.getUniqueResourceName("/Fx", suffix);
        ownDictionary(resources, "/XObject").replaceKey(name, foot);
        // Gives the drawing commands that fit the foot into the page's box, with the page's
        // rotation taken into account.
        const std::string placed = page.placeFormXObject(foot, name, frameOf(page).Box);
        // The page's own drawing keeps its graphics state to itself.
        page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n"), true);
        // After the Q the coordinates are the page's original ones again, so a scale left over
        // from the page's drawing does not move the foot. The line break keeps Q apart from the
        // last operator before it.
        page.addPageContents(QPDFObjectHandle::newStream(&pdf, "\nQ\n" + placed), false);
    }
}

// Empty text removes the entry, so that no older value stays behind. The string is passed to
// libqpdf as UTF-8.
void setText(QPDFObjectHandle info, const char* key, const QString& value)
{
    if (value.isEmpty())
        info.removeKey(key);
    else
        info.replaceKey(key, QPDFObjectHandle::newUnicodeString(value.toStdString()));
}

void setDocumentData(QPDF& pdf, const TDocumentData& data)
{
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    // A document without information gets a new dictionary, as an object of its own to which the
    // trailer refers. In an existing one, entries other than the three below stay.
    if (!info.isDictionary()) {
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    setText(info, "/Title", data.Title);
    setText(info, "/Author", data.Author);
    setText(info, "/Creator", data.Creator);
}

QString unreadable(const QString& path, const QString& why)
{
    return QStringLiteral("Die PDF-Datei \"%1\" kann nicht gelesen werden.\r\r%2")
        .arg(QDir::toNativeSeparators(path), why);
}

} // namespace

QString PageNumberText(int page, int count)
{
    return QStringLiteral("Seite %1 von %2").arg(page).arg(count);
}

bool PageNumbersWanted()
{
    // Only "false" in upper or lower case and "0", with blanks around them ignored, turn the
    // numbers off; other text leaves them on.
    const QVariant value = SettingsStore::Read(SettingsStore::Store::Vellox, QStringLiteral("PdfPageNumbers"), true);
    return value.toString().trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) != 0
           && value.toString().trimmed() != QLatin1String("0");
}

void Finish(const QString& path, const TDocumentData& data, bool pageNumbers, const TWriteGuard& guard)
{
    // libqpdf still reads from the source while the result is written, so working in place relies
    // on the atomic writer leaving the old file alone until Commit().
    Finish(path, path, data, pageNumbers, guard);
}

namespace {

// `layer` holds the page numbers' drawing until the document is written.
void apply(QPDF& pdf, QPDF& layer, QTemporaryFile& layerFile, const TDocumentData& data, bool pageNumbers)
{
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    // The whole document is numbered from 1. Without pages there is nothing to draw, but the
    // document data is still set.
    if (pageNumbers && !pages.empty())
        StampPages(pdf, pages, 0, int(pages.size()), data.Title, layer, layerFile);
    setDocumentData(pdf, data);
}

void write(QPDF& pdf, const QString& target, const TWriteGuard& guard)
{
    AtomicFile::TWriter file(target, guard);
    try {
        // Declared before the QPDFWriter and so destroyed after it, because the writer holds a
        // pointer to it.
        TFilePipeline pipeline(file);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&pipeline);
        writer.write();
        // Brings out a failure kept during writing, so that Commit() below is not reached with an
        // incomplete file.
        pipeline.Rethrow();
    } catch (const EVelloxError&) {
        throw;
    } catch (const std::exception& e) {
        // Errors from libqpdf become an EWriteError that names the target; an EVelloxError passes
        // unchanged.
        throw EWriteError(AtomicFile::SaveFailedMessage(target, QString::fromLocal8Bit(e.what())), target,
                          QString::fromLocal8Bit(e.what()));
    }
    file.Commit();
}

} // namespace

void FinishDocument(QPDF& pdf, const TDocumentData& data, bool pageNumbers, const QString& target,
                    const TWriteGuard& guard)
{
    // libqpdf fetches the copied feet's data from the layer's file only while writing, so both
    // objects have to live until write() has returned.
    QPDF layer;
    QTemporaryFile layerFile(LayerTemplate());
    apply(pdf, layer, layerFile, data, pageNumbers);
    write(pdf, target, guard);
}

// `first` is the number of pages before these and `count` the total: for pages 11 to 20 of 40 they
// are 10 and 40. The caller keeps `layer` and `layerFile` until `pdf` is written.
void StampPages(QPDF& pdf, std::vector<QPDFPageObjectHelper>& pages, int first, int count, const QString& title,
                QPDF& layer, QTemporaryFile& layerFile)
{
    if (pages.empty())
        return;
    layer.setSuppressWarnings(true);
    std::vector<TPageFrame> frames;
    frames.reserve(pages.size());
    for (QPDFPageObjectHelper& page : pages)
        frames.push_back(frameOf(page));
    // The layer goes into a file of its own, read by libqpdf from there.
    if (!layerFile.open())
        throw EVelloxError(AtomicFile::SaveFailedMessage(layerFile.fileTemplate(), layerFile.errorString()));
    drawLayer(layerFile, frames, first, count, title);
    // Closing writes out what is still buffered; the file itself stays until the QTemporaryFile is
    // destroyed.
    layerFile.close();
    layer.processFile(QFile::encodeName(layerFile.fileName()).constData());
    overlay(pdf, pages, layer);
}

namespace {

// The offset the file's last "startxref" names, -1 when there is none.
qint64 lastCrossReference(QFile& file)
{
    // The entry stands near the end, so the last 4096 bytes are searched, or the whole of a
    // smaller file.
    const qint64 tail = std::min<qint64>(file.size(), 4096);
    file.seek(file.size() - tail);
    const QByteArray end = file.read(tail);
    // The last one counts, since each appended update brings its own.
    const int at = end.lastIndexOf("startxref");
    if (at < 0)
        return -1;
    bool ok = false;
    // Skips the 9 letters of the word and takes the next line: "startxref\n18734\n%%EOF" gives
    // 18734. The inner trimmed() removes a carriage return.
    const qint64 offset = end.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    return ok && offset > 0 && offset < file.size() ? offset : -1;
}

} // namespace

// The old bytes are kept and an incremental update goes behind them: a new information object, a
// cross-reference table for it and a trailer pointing to the previous table. False means stopped,
// with nothing committed.
bool UpdateDocumentData(const QString& path, const TDocumentData& data, const TWriteGuard& guard,
                        const std::atomic<bool>* stop)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        throw EVelloxError(unreadable(path, source.errorString()));
    const qint64 previous = lastCrossReference(source);
    source.seek(std::max<qint64>(previous, 0));
    // A plain cross-reference table begins with "xref". If something else stands there, as with a
    // cross-reference stream, or no offset was found, Finish rewrites the document whole.
    if (previous < 0 || !source.read(4).startsWith("xref")) {
        source.close();
        Finish(path, data, false, guard);
        return true;
    }
    // libqpdf reads the cross references and the trailer; of the objects only the information.
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    QByteArray update;
    QByteArray tail;
    qint64 size = 0;
    try {
        pdf.processFile(QFile::encodeName(path).constData());
        QPDFObjectHandle trailer = pdf.getTrailer();
        // /Size is one more than the highest object number and so the first free number: with 120
        // the new object becomes 120 and the new size 121.
        size = trailer.getKey("/Size").isInteger() ? trailer.getKey("/Size").getIntValue() : 0;
        QPDFObjectHandle old = trailer.getKey("/Info");
        // The copy carries over entries that are not set here, such as dates.
        QPDFObjectHandle info = old.isDictionary() ? old.shallowCopy() : QPDFObjectHandle::newDictionary();
        setText(info, "/Title", data.Title);
        setText(info, "/Author", data.Author);
        setText(info, "/Creator", data.Creator);
        // Without a size and a reference to the root no valid trailer can be built; the handler
        // below turns this into the message for an unreadable file.
        if (size <= 0 || !trailer.getKey("/Root").isIndirect())
            throw std::runtime_error("trailer");
        // The leading line break sets the object apart, as the old file may end without one.
        update = "\n" + QByteArray::number(size) + " 0 obj\n" + QByteArray(info.unparse().c_str()) + "\nendobj\n";
        // /Prev leads readers to the older table, where they find the unchanged objects. The
        // dictionary stays open here and is closed when the update is appended.
        tail = "trailer\n<</Size " + QByteArray::number(size + 1) + " /Root "
               + QByteArray(trailer.getKey("/Root").unparse().c_str()) + " /Info " + QByteArray::number(size)
               + " 0 R /Prev " + QByteArray::number(previous);
        if (trailer.getKey("/ID").isArray())
            tail += " /ID " + QByteArray(trailer.getKey("/ID").unparseResolved().c_str());
    } catch (const std::exception& e) {
        throw EVelloxError(unreadable(path, QString::fromLocal8Bit(e.what())));
    }
    AtomicFile::TWriter file(path, guard);
    source.seek(0);
    qint64 offset = 0;
    while (!source.atEnd()) {
        // Asked before each piece of up to 4 MB; leaving here skips Commit(). With a null `stop`
        // the copy runs through.
        if (stop && stop->load())
            return false;
        const QByteArray piece = source.read(4 << 20);
        // Nothing read before the end means a read error; without this the loop would not end.
        if (piece.isEmpty())
            throw EVelloxError(unreadable(path, source.errorString()));
        file.Append(piece);
        offset += piece.size();
    }
    // The new object's offset: after the line break that opens the update.
    const qint64 object = offset + 1;
    // After 5000 copied bytes and an update of 180, the object starts at 5001 and the table at
    // 5180.
    const qint64 table = offset + update.size();
    // One table entry has to be exactly 20 bytes long, hence the offset padded to ten digits, such
    // as 0000005001, and the blank before the line break.
    file.Append(update + "xref\n" + QByteArray::number(size) + " 1\n"
                + QByteArray::number(object).rightJustified(10, '0') + " 00000 n \n" + tail + ">>\nstartxref\n"
                + QByteArray::number(table) + "\n%%EOF\n");
    file.Commit();
    return true;
}

QString LayerTemplate()
{
    // QTemporaryFile replaces the XXXXXX with characters that make the name unique.
    return QDir::tempPath() + QStringLiteral("/vellox-seitenzahlen-XXXXXX.pdf");
}

QString UnreadableMessage(const QString& path, const QString& why)
{
    return unreadable(path, why);
}

void Finish(const QString& source, const QString& target, const TDocumentData& data, bool pageNumbers,
            const TWriteGuard& guard)
{
    QPDF pdf;
    QPDF layer;
    QTemporaryFile layerFile(LayerTemplate());
    pdf.setSuppressWarnings(true);
    try {
        pdf.processFile(QFile::encodeName(source).constData());
        apply(pdf, layer, layerFile, data, pageNumbers);
    } catch (const EVelloxError&) {
        throw;
    } catch (const std::exception& e) {
        throw EVelloxError(unreadable(source, QString::fromLocal8Bit(e.what())));
    }
    // Outside the try block, so that a failed save is not reported as an unreadable source.
    write(pdf, target, guard);
}

} // namespace PdfFinish
