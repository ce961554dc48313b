#pragma once

#include "storage/AtomicFile.h"

#include <QString>

#include <atomic>
#include <vector>

class QPDF;
class QPDFPageObjectHelper;
class QTemporaryFile;

// What a PDF of the program carries besides the converted pages: its document data and the page
// numbers in every page's foot. Done on the finished file, so that it also serves a PDF joined
// from parts.
namespace PdfFinish {

struct TDocumentData {
    QString Title;
    QString Author;
    QString Creator;
};

// The point size of the foot's text.
inline constexpr double FootFontSize = 9.0;

// "Seite n von N".
QString PageNumberText(int page, int count);

// Whether the program's PDFs carry page numbers: the value "PdfPageNumbers" of the program's
// settings (~/.config/Norvane/Vellox.conf), on unless it is false.
bool PageNumbersWanted();

// Rewrites the PDF at `path`: title, author and creator in its document information; with
// `pageNumbers` a layer on every page with the title on the left and "Seite n von N" on the
// right of its foot, drawn by Qt's PDF writer and laid over the page with libqpdf. The file is
// replaced atomically. Throws EVelloxError when the file cannot be read as a PDF and EWriteError
// when it cannot be written; the file is unchanged then. Needs a QGuiApplication for the font.
void Finish(const QString& path, const TDocumentData& data, bool pageNumbers, const TWriteGuard& guard);
// The same, read from `source` and written to `target` (atomically; `source` stays).
void Finish(const QString& source, const QString& target, const TDocumentData& data, bool pageNumbers,
            const TWriteGuard& guard);

// Title, author and creator of the PDF at `path` set as Finish() does, without reading the whole
// document: the file is copied and an update of its document information added at its end (a
// file with a cross-reference stream is rewritten by Finish()). Touches no widget; a `stop` that
// turns true ends it with the file unchanged and false. Throws as Finish().
bool UpdateDocumentData(const QString& path, const TDocumentData& data, const TWriteGuard& guard,
                        const std::atomic<bool>* stop = nullptr);

// Finish on a document in memory (a joined one), written to `target` atomically. Errors of libqpdf
// come as they are thrown by it (std::exception); a failed write as EWriteError.
void FinishDocument(QPDF& pdf, const TDocumentData& data, bool pageNumbers, const QString& target,
                    const TWriteGuard& guard);
// The foot of `pages` of `pdf`, numbered from `first` + 1 on, of `count`: a layer drawn for these
// pages alone into `layerFile` and read into `layer`, which must stay until `pdf` is written.
// Throws as libqpdf does, EVelloxError when the layer's file cannot be made.
void StampPages(QPDF& pdf, std::vector<QPDFPageObjectHelper>& pages, int first, int count, const QString& title,
                QPDF& layer, QTemporaryFile& layerFile);
// The name pattern of the layers' temporary files.
QString LayerTemplate();

// "Die PDF-Datei ... kann nicht gelesen werden." with the reason.
QString UnreadableMessage(const QString& path, const QString& why);

} // namespace PdfFinish
