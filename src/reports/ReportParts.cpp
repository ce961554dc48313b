#include "reports/ReportParts.h"

#include <QDir>
#include <QTextDocumentFragment>
#include <QUrl>

namespace ReportParts {

namespace {

// The page break of the report frame as the document file holds it.
const QByteArray BreakLine = QByteArrayLiteral("<div class=\"pagebreak\"></div>");
const QByteArray BreakRest = QByteArrayLiteral("<div class=\"printhidden\">\r\n--- NEUE SEITE ---\r\n</div>\r\n");
const QByteArray PartStartLine = QByteArrayLiteral("<div class=\"pagebreak partstart\"></div>");
const QByteArray BodyLine = QByteArrayLiteral("<body>\r\n");
const QByteArray HeadLine = QByteArrayLiteral("<head>\r\n");
const QByteArray DocumentEnd = QByteArrayLiteral("</body>\r\n</html>\r\n");
const QByteArray CommentStart = QByteArrayLiteral("<!-- BEGINN ");

// The sheets' comments and the sections they open, in the captions of the report dialog.
struct TSection {
    const char* Comment;
    const char* Title;
};
const TSection Sections[] = {
    {"MANTELBOGEN ", "Vorblatt"},
    {"VERZEICHNISUEBERSICHT ", "Verzeichnisübersicht"},
    {"VERARBEITUNGSTAETIGKEIT ", "Verarbeitungstätigkeiten"},
    {"TOM ANLAGEN", "TOM Anlagen"},
    {"EVALUIERUNG", "Evaluierungsverzeichnis"},
    {"PROFILINGVERZEICHNIS", "Profilingverzeichnis"},
    {"SCORINGVERZEICHNIS", "Scoringverzeichnis"},
    {"RISIKOVERZEICHNIS", "Risikoverzeichnis"},
    {"SOFTWAREVERZEICHNIS", "Softwareverzeichnis"},
    {"ABTEILUNGSVERZEICHNIS", "Abteilungsverzeichnis"},
    {"SUBUNTERNEHMER", "Verzeichnis der Subunternehmer"},
};
constexpr int OverviewSection = 1;
constexpr int SheetSection = 2;
constexpr int TomSection = 3;

// The signature block right after a sheet's end (its attachment box and footnote) goes to the next
// page together with that end when it does not fit, rather than standing there alone.
QByteArray keepSignatureWithSheet(const QByteArray& chunk)
{
    static const QByteArray sign = QByteArrayLiteral("<!-- BEGINN UNTERSCHRIFTENBLOCK ");
    static const QByteArray signEnd = QByteArrayLiteral("<!-- ENDE UNTERSCHRIFTENBLOCK ");
    static const QByteArray sheetEnd = QByteArrayLiteral("<div class=\"sheetend\">");
    const int at = chunk.indexOf(sign);
    const int end = at < 0 ? -1 : chunk.indexOf(signEnd, at);
    const int from = at < 0 ? -1 : chunk.lastIndexOf(sheetEnd, at);
    const int close = end < 0 ? -1 : chunk.indexOf('\n', end);
    if (from < 0 || close < 0)
        return chunk;
    // Only the sheet's end, whole, and comments between the two.
    const QByteArray between = chunk.mid(from, at - from);
    if (between.count("<div") != between.count("</div>"))
        return chunk;
    return chunk.left(from) + "<div class=\"keepwithsheet\">\r\n" + chunk.mid(from, close + 1 - from) + "</div>\r\n"
           + chunk.mid(close + 1);
}

int chunkEnd(const TPlan& plan, int chunk)
{
    return chunk + 1 < plan.ChunkStarts.size() ? plan.ChunkStarts[chunk + 1] : plan.Html.size();
}

// The section whose sheet opens the chunk: its first comment that is not a signature block's.
int sectionOf(const QByteArray& html, int from, int to, int* commentEnd)
{
    for (int at = html.indexOf(CommentStart, from); at >= 0 && at < to; at = html.indexOf(CommentStart, at + 1)) {
        const int name = at + CommentStart.size();
        if (html.mid(name, 20).startsWith("UNTERSCHRIFTENBLOCK"))
            continue;
        for (int i = 0; i < int(sizeof Sections / sizeof Sections[0]); ++i) {
            if (html.mid(name, 40).startsWith(Sections[i].Comment)) {
                *commentEnd = name;
                return i;
            }
        }
        return -1;
    }
    // The attachments' section when there is none: its note alone, without a sheet.
    static const QByteArray noAttachments = QByteArrayLiteral(
        "Es sind keine Anlagen technischer und organisatorischer");
    const int note = html.indexOf(noAttachments, from);
    if (note >= 0 && note < to) {
        *commentEnd = note;
        return TomSection;
    }
    return -1;
}

QString plainText(const QByteArray& html)
{
    return QTextDocumentFragment::fromHtml(QString::fromUtf8(html)).toPlainText().simplified();
}

// "Nr. – Name" from the head of an activity sheet: its two cells, each a caption in bold, a line
// break and the value.
QString sheetTitle(const QByteArray& html, int from, int to)
{
    static const QByteArray cell = QByteArrayLiteral("</b><br />");
    const int name = html.indexOf(cell, from);
    const int nameEnd = name < 0 ? -1 : html.indexOf("</div>", name);
    const int number = nameEnd < 0 ? -1 : html.indexOf(cell, nameEnd);
    const int numberEnd = number < 0 ? -1 : html.indexOf("</div>", number);
    if (numberEnd < 0 || numberEnd > to)
        return QString();
    const QString nameText = plainText(html.mid(name + cell.size(), nameEnd - name - cell.size()));
    const QString numberText = plainText(html.mid(number + cell.size(), numberEnd - number - cell.size()));
    return numberText + QStringLiteral(" – ") + nameText;
}

void addOutline(TPlan& plan)
{
    int previous = -1;
    for (int chunk = 0; chunk < plan.ChunkCount(); ++chunk) {
        const int from = plan.ChunkStarts[chunk];
        const int to = chunkEnd(plan, chunk);
        int commentEnd = 0;
        const int section = sectionOf(plan.Html, from, to, &commentEnd);
        if (section < 0)
            continue;
        if (section == OverviewSection)
            plan.Overviews.append(chunk);
        // A register of several pages (the software register) opens with its first one only.
        const bool sheet = section == SheetSection;
        if (section != previous || sheet) {
            if (section != previous)
                plan.Outline.append({chunk, 0, QString::fromUtf8(Sections[section].Title)});
            if (sheet)
                plan.Outline.append({chunk, 1, sheetTitle(plan.Html, commentEnd, to)});
        }
        previous = section;
    }
}

} // namespace

int TPlan::ChunkSize(int chunk) const
{
    return chunkEnd(*this, chunk) - ChunkStarts[chunk];
}

TPlan Plan(const QByteArray& html)
{
    TPlan plan;
    plan.Html = html;
    const int body = html.indexOf(BodyLine);
    if (body < 0 || !html.endsWith(DocumentEnd)) {
        plan.ChunkStarts = {0};
        return plan;
    }
    plan.BodyStart = body + BodyLine.size();
    plan.ChunkStarts = {plan.BodyStart};
    for (int at = html.indexOf(BreakLine, plan.BodyStart); at >= 0; at = html.indexOf(BreakLine, at + 1)) {
        // Only the frame's own page break on a line of its own, never text that looks like it.
        const int rest = at + BreakLine.size();
        if (html.at(at - 1) != '\n' || html.mid(rest, 2) != "\r\n" || html.mid(rest + 2, BreakRest.size()) != BreakRest)
            continue;
        plan.ChunkStarts.append(at);
    }
    addOutline(plan);
    return plan;
}

QVector<TRange> Group(const TPlan& plan, int targetBytes)
{
    QVector<TRange> ranges;
    int first = 0;
    qint64 size = 0;
    for (int chunk = 0; chunk < plan.ChunkCount(); ++chunk) {
        const int bytes = plan.ChunkSize(chunk);
        if (chunk > first && size + bytes > targetBytes) {
            ranges.append({first, chunk - 1});
            first = chunk;
            size = 0;
        }
        size += bytes;
    }
    ranges.append({first, plan.ChunkCount() - 1});
    return ranges;
}

QByteArray PartHtml(const TPlan& plan, const TRange& range, const QString& baseFolder,
                    const Hyphenation::TTooWide& tooWide)
{
    const int from = plan.ChunkStarts[range.First];
    const int to = chunkEnd(plan, range.Last);
    if (plan.BodyStart == 0)
        return plan.Html;
    QByteArray part;
    part.reserve(plan.BodyStart + (to - from) + DocumentEnd.size() + 16);
    const QByteArray head = plan.Html.left(plan.BodyStart);
    const int headLine = head.indexOf(HeadLine);
    const QByteArray base = "<base href=\""
                            + QUrl::fromLocalFile(QDir(baseFolder).absolutePath() + QLatin1Char('/')).toEncoded()
                            + "\" />\r\n";
    if (headLine < 0) {
        part += head;
    } else {
        part += head.left(headLine + HeadLine.size());
        part += base;
        part += head.mid(headLine + HeadLine.size());
    }
    for (int chunk = range.First; chunk <= range.Last; ++chunk) {
        QByteArray bytes = plan.Html.mid(plan.ChunkStarts[chunk], plan.ChunkSize(chunk));
        if (tooWide && plan.Overviews.contains(chunk))
            bytes = Hyphenation::SoftHyphens(bytes, tooWide);
        bytes = keepSignatureWithSheet(bytes);
        if (chunk == range.First && range.First > 0) {
            part += PartStartLine;
            part += bytes.mid(BreakLine.size());
        } else {
            part += bytes;
        }
    }
    if (to < plan.Html.size())
        part += DocumentEnd;
    return part;
}

QString PrintRules()
{
    return QStringLiteral(".pagebreak { background-color: #fefefd; }\n"
                          ".pagebreak.partstart { page-break-before: auto; }\n"
                          ".keepwithsheet { page-break-inside: avoid; }");
}

QByteArray MarkerOperator()
{
    // 254/255, 254/255 and 253/255, the last digit left out: it is cut, not rounded.
    return QByteArrayLiteral("0.996078431 0.996078431 0.99215686");
}

} // namespace ReportParts
