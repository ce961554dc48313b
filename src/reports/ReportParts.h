#pragma once

#include "reports/Hyphenation.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// A report document cut at its own forced page breaks into pieces that convert separately: every
// piece starts on a new page in the whole document too, so the pieces' pages joined one after the
// other are the pages of the whole. Also what the document's outline holds and where.
namespace ReportParts {

struct TOutlineEntry {
    // The piece (chunk) whose first page the entry points at.
    int Chunk = 0;
    // 0 for a section, 1 for an activity sheet below it.
    int Level = 0;
    QString Title;
};

struct TPlan {
    QByteArray Html;
    // Where the body's content starts: everything before is the head every part repeats.
    int BodyStart = 0;
    // Offsets of the chunks in Html; chunk i runs to the next start or the end. Every chunk but
    // the first starts with a page break of the document.
    QVector<int> ChunkStarts;
    QVector<TOutlineEntry> Outline;
    // The chunks of the overview, whose narrow columns get soft hyphens in the parts.
    QVector<int> Overviews;

    int ChunkCount() const { return ChunkStarts.size(); }
    int ChunkSize(int chunk) const;
};

// A run of chunks converted as one file.
struct TRange {
    int First = 0;
    int Last = 0;
};

// A document that is not of this program's making (no body line, no page break of its frame)
// comes back as one chunk without outline.
TPlan Plan(const QByteArray& html);

// Consecutive chunks grouped into runs of about `targetBytes` each (a larger chunk stands alone).
QVector<TRange> Group(const TPlan& plan, int targetBytes);

// The HTML of one run of chunks: the head, the chunks and the end of the document. The page break
// that starts the run stays in the layout but breaks no page: the file starts on a new page anyway.
// `baseFolder` is the document's folder, against which the part's relative addresses (pictures)
// resolve wherever the part is. The words of the overview's cells that `tooWide` names get soft
// hyphens, and a signature block is kept with the end of the sheet before it.
QByteArray PartHtml(const TPlan& plan, const TRange& range, const QString& baseFolder,
                    const Hyphenation::TTooWide& tooWide = {});

// The style rules that go with PartHtml (part of the print style sheet): a page break that starts
// a file breaks nothing, every page break is drawn in a colour that the joining step finds on the
// page it starts (near white, no reader sees it), and a sheet's end keeps its signature block.
QString PrintRules();
// That colour's fill as the library writes it into a page's content.
QByteArray MarkerOperator();

} // namespace ReportParts
