/*
 * Computes the factors that make printed lengths come out at their intended size and rewrites
 * style sheets with them. TPrintScale::Of derives the two factors from zoom and resolution, and
 * PrintCss::Scaled applies them to each absolute length it finds in the CSS before it marks the
 * declarations as important. PaperSize and Length turn paper names and margin texts into points,
 * the unit of the printable area. Both Length and Scaled convert units through cssPixels.
 */
#include "pdf/PrintScale.h"

#include <QPageSize>
#include <QRegularExpression>

// Qt's logical resolution as its painting code and the web engine's printing take it (exported
// by QtGui, used so by QtWebKit).
Q_GUI_EXPORT int qt_defaultDpi();

namespace {

// WebKit's printingMinimumShrinkFactor: a printed page is laid out this much wider than the
// printable area.
constexpr double PrintShrink = 1.25;
// CSS fixes the inch at 96 pixels, whatever the screen has.
constexpr double CssDpi = 96.0;
constexpr double PointsPerInch = 72.0;

// CSS pixels per unit.
double cssPixels(const QString& unit)
{
    if (unit == QLatin1String("px"))
        return 1.0;
    // 96 / 72, so 12pt are 16 pixels.
    if (unit == QLatin1String("pt"))
        return CssDpi / PointsPerInch;
    if (unit == QLatin1String("cm"))
        return CssDpi / 2.54;
    if (unit == QLatin1String("mm"))
        return CssDpi / 25.4;
    if (unit == QLatin1String("in"))
        return CssDpi;
    // An unknown unit counts as zero, which makes Length give 0 for a text such as "2em".
    return 0.0;
}

QString pixelText(double value)
{
    // Two fixed decimals keep exponents out of the CSS. The zeros are cut only as far as the
    // point, so 100.00 becomes "100px" and 12.50 becomes "12.5px"; a tiny negative value ends as
    // "0px" instead of "-0px".
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text + QStringLiteral("px");
}

} // namespace

TPrintScale TPrintScale::Of(int zoomPercent, const QSizeF& printable, int logicalDpi)
{
    const double dpi = logicalDpi > 0 ? logicalDpi : CssDpi;
    TPrintScale scale;
    // At 96 dpi and a zoom of 90 percent, Paper is 1.25 and Zoomed 1.125. A resolution or zoom of
    // zero or less falls back to 96 dpi or 100 percent.
    scale.Paper = PrintShrink * dpi / CssDpi;
    scale.Zoomed = scale.Paper * (zoomPercent > 0 ? zoomPercent : 100) / 100.0;
    scale.Printable = printable;
    return scale;
}

TPrintScale TPrintScale::Of(int zoomPercent, const QSizeF& printable)
{
    return Of(zoomPercent, printable, qt_defaultDpi());
}

QSizeF TPrintScale::PaperSize(const QString& name, bool landscape)
{
    // Stays in force when no name matches below.
    QSizeF size = QPageSize(QPageSize::A4).size(QPageSize::Point);
    const QString wanted = name.trimmed();
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto pageId = static_cast<QPageSize::PageSizeId>(id);
        // Both the short key and the readable name are accepted; the first match wins.
        if (QPageSize::key(pageId).compare(wanted, Qt::CaseInsensitive) == 0
            || QPageSize::name(pageId).compare(wanted, Qt::CaseInsensitive) == 0) {
            size = QPageSize(pageId).size(QPageSize::Point);
            break;
        }
    }
    return landscape ? size.transposed() : size;
}

double TPrintScale::Length(const QString& text)
{
    // No sign is allowed, so "-1cm" gives 0. "2cm" and a bare "20" both give about 56.69 points.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?|\\.\\d+)\\s*([a-z]*)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text.toLower());
    if (!match.hasMatch())
        return 0.0;
    const QString unit = match.captured(2).isEmpty() ? QStringLiteral("mm") : match.captured(2);
    return match.captured(1).toDouble() * cssPixels(unit) * PointsPerInch / CssDpi;
}

namespace PrintCss {

QString Scaled(const QString& css, const TPrintScale& scale)
{
    static const QRegularExpression length(QStringLiteral("(-?(?:\\d+(?:\\.\\d+)?|\\.\\d+))(px|pt|cm|mm|in)\\b"));
    QString out;
    int last = 0;
    QRegularExpressionMatchIterator it = length.globalMatch(css);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString unit = m.captured(2);
        // With the factors 1.125 and 1.25, "12pt" becomes "18px" and "2cm" becomes "94.49px".
        // Relative units such as em and % are not matched and stay as written.
        const double factor = unit == QLatin1String("px") || unit == QLatin1String("pt") ? scale.Zoomed : scale.Paper;
        out += css.mid(last, m.capturedStart() - last);
        out += pixelText(m.captured(1).toDouble() * cssPixels(unit) * factor);
        last = m.capturedEnd();
    }
    out += css.mid(last);

    // Every declaration, also the last one of a rule without its ";".
    static const QRegularExpression declarationEnd(QStringLiteral("([^\\s;{}][^;{}]*?)\\s*(;|(?=\\}))"));
    // The second pass reads the result of the first. "p{color:red}" becomes "p{color:red
    // !important;}": the match stops before the brace, which is copied afterwards. A statement
    // without a colon only gets its semicolon back.
    QString marked;
    last = 0;
    it = declarationEnd.globalMatch(out);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString declaration = m.captured(1);
        marked += out.mid(last, m.capturedStart() - last);
        // Selectors and at-rules end in "{", never in ";" or before "}": only declarations match.
        if (declaration.contains(QLatin1Char(':')) && !declaration.contains(QLatin1String("!important")))
            marked += declaration + QStringLiteral(" !important;");
        else
            marked += declaration + QLatin1Char(';');
        last = m.capturedEnd();
    }
    marked += out.mid(last);
    return marked;
}

} // namespace PrintCss
