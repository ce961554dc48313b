#pragma once

#include "pdf/PdfFinish.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <atomic>

// One PDF from the PDFs of a document's parts, converted separately: their pages one after the
// other, an outline, the document data and the page numbers, written once.
namespace PdfJoin {

struct TPart {
    QString Pdf;
    // The pieces of the document the part holds; each starts on a new page. Every piece but the
    // document's very first begins with a mark drawn on its first page (`TJob::Marker`).
    int FirstChunk = 0;
    int Chunks = 1;
    // Its pages as its converter reported them; -1: counted from the file.
    int Pages = -1;
};

struct TBookmark {
    int Chunk = 0;
    // 0 at the top; 1 below the last entry of level 0.
    int Level = 0;
    QString Title;
};

struct TJob {
    QVector<TPart> Parts;
    QVector<TBookmark> Outline;
    // The content operator that marks the first page of a piece.
    QByteArray Marker;
    PdfFinish::TDocumentData Data;
    bool PageNumbers = true;
    // The guard of the joined file's write.
    TWriteGuard Guard;
};

// What a join running in another thread shares with the one that waits for it.
struct TControl {
    // Set by the waiting thread: the join ends at its next page and writes nothing.
    const std::atomic<bool>* Stop = nullptr;
    std::atomic<int> PagesDone{0};
    std::atomic<int> PagesTotal{0};
};

// The pages of a PDF file. Throws EVelloxError when it cannot be read.
int PageCount(const QString& pdf);

// Writes `target` atomically, part after part: each is read, stamped in batches of pages and
// written out before the next is opened, so that neither the parts nor the joined document stand
// in memory. Touches no widget and may run in any thread. False when `control` asked it to stop
// (nothing written then). Throws EVelloxError when a part cannot be read (the message names it)
// and EWriteError when the target cannot be written; the target is untouched then.
bool Join(const TJob& job, const QString& target, TControl* control = nullptr);

} // namespace PdfJoin
