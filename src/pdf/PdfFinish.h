#pragma once

#include "storage/AtomicFile.h"

#include <QString>

class QPDF;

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

// Finish on a document in memory (a joined one), written to `target` atomically. Errors of libqpdf
// come as they are thrown by it (std::exception); a failed write as EWriteError.
void FinishDocument(QPDF& pdf, const TDocumentData& data, bool pageNumbers, const QString& target,
                    const TWriteGuard& guard);
// "Die PDF-Datei ... kann nicht gelesen werden." with the reason.
QString UnreadableMessage(const QString& path, const QString& why);

} // namespace PdfFinish
