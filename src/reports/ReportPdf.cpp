/*
 * Ties the report to the PDF conversion: it hands the converter the print style sheet beforehand,
 * and afterwards has the document data and page numbers put into the converted file. Prepare()
 * must therefore run before the conversion and Finish() after it. HtmlTitle() stands apart and
 * reads the title from an HTML file.
 */
#include "reports/ReportPdf.h"

#include "pdf/HtmlToPDF.h"
#include "reports/ReportFrame.h"
#include "storage/DataFolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTextDocumentFragment>

namespace ReportPdf {

void Prepare(THtmlToPDF& pdf)
{
    // Hands over the function, not a finished style sheet; no sheet is built here.
    pdf.PrintStyleSheet = &ReportFrame::PrintStyleSheet;
}

PdfFinish::TDocumentData DocumentData(const QString& title, const QString& author, const QString& application,
                                      const QString& version)
{
    // Trimming drops the joining space when the version is empty.
    return {title, author, (application + QLatin1Char(' ') + version).trimmed()};
}

void Finish(const QString& pdf, const PdfFinish::TDocumentData& data, const TWriteGuard& guard)
{
    PdfFinish::Finish(pdf, data, PdfFinish::PageNumbersWanted(), guard);
}

void Finish(const QString& source, const QString& target, const PdfFinish::TDocumentData& data,
            const TWriteGuard& guard)
{
    PdfFinish::Finish(source, target, data, PdfFinish::PageNumbersWanted(), guard);
}

QString HtmlTitle(const QString& htmlFile)
{
    QFile file(htmlFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // A title whose end tag lies beyond this limit does not match and counts as missing.
    const QByteArray head = file.read(qint64(64) * 1024);
    // Reports of earlier versions are Windows-1252, today's UTF-8; the head says which.
    const QTextCodec* codec = QTextCodec::codecForHtml(head, QTextCodec::codecForName("Windows-1252"));
    // The lazy group stops at the first end tag, and the title may run over several lines.
    static const QRegularExpression title(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = title.match(codec->toUnicode(head));
    if (!match.hasMatch())
        return QString();
    // Parsing as HTML resolves the entities, then line breaks and runs of spaces shrink to one
    // space: "A &amp;\n B" becomes "A & B".
    return QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText().simplified();
}

} // namespace ReportPdf
