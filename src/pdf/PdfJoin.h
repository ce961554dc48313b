#pragma once

#include "pdf/PdfFinish.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// One PDF from the PDFs of a document's parts, converted separately: their pages one after the
// other, an outline, the document data and the page numbers, written once.
namespace PdfJoin {

struct TPart {
    QString Pdf;
    // The pieces of the document the part holds; each starts on a new page. Every piece but the
    // document's very first begins with a mark drawn on its first page (`TJob::Marker`).
    int FirstChunk = 0;
    int Chunks = 1;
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

// The first page (from 0) of every piece of the parts, as their marks show. A part whose marks do
// not add up puts all its pieces on its first page.
QVector<int> ChunkPages(const TJob& job);

// The pages of a PDF file. Throws EVelloxError when it cannot be read.
int PageCount(const QString& pdf);

// Writes `target` atomically. Throws EVelloxError when a part cannot be read (the message names
// it) and EWriteError when the target cannot be written; the target is untouched then.
void Join(const TJob& job, const QString& target);

} // namespace PdfJoin
