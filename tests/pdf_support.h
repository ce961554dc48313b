#pragma once

// Shared by the PDF suites: a small report page and the poppler tools that read the result.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QTextCodec>
#include <QVector>

namespace PdfSupport {

// The first page's text: umlauts, and the euro sign, whose Windows-1252 byte is a control
// character in Latin-1, so a page read in the wrong code page shows.
inline const QString Umlauts = QStringLiteral("Größe Übermaß Ärger Öl ß €");

// Writes <folder>/<name>, a Windows-1252 page with a forced page break and a relative image
// at img/punkt.png, as the report documents have them.
inline QString WriteReportPage(const QString& folder, const QString& name)
{
    QDir().mkpath(folder + QStringLiteral("/img"));
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(folder + QStringLiteral("/img/punkt.png"));
    const QString html = QStringLiteral("<!DOCTYPE html><html><head>"
                                        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                                        "<title>Verzeichnis</title></head><body>"
                                        "<h1>Verarbeitungstätigkeiten</h1><p>%1</p><img src=\"img/punkt.png\">"
                                        "<div style=\"page-break-after: always\"></div>"
                                        "<h2>Zweite Seite</h2><p>Löschfristen</p></body></html>")
                             .arg(Umlauts);
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QTextCodec::codecForName("Windows-1252")->fromUnicode(html));
    return path;
}

// The standard output of a tool, empty when it could not run.
inline QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int PageCount(const QString& pdf)
{
    const QStringList lines = Run(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

inline QString PageText(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return Run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
}

// The text of every page, read in one run (pdftotext ends each page with a form feed).
inline QStringList PageTexts(const QString& pdf)
{
    QStringList pages = Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// A word as pdftotext places it, in points from the page's top left corner.
struct TWord {
    int Page = 0;
    QRectF Box;
    QString Text;
};

inline QVector<TWord> Words(const QString& pdf)
{
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QVector<TWord> words;
    int page = 0;
    for (const QString& line : Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")})
                                   .split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("<page ")))
            ++page;
        const QRegularExpressionMatch m = word.match(line);
        if (!m.hasMatch())
            continue;
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        // pdftotext writes &amp;, &lt; and &gt; for the characters.
        QString text = m.captured(5);
        text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.append({page, QRectF(topLeft, bottomRight), text});
    }
    return words;
}

} // namespace PdfSupport
