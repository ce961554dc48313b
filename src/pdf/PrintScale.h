#pragma once

#include <QSizeF>
#include <QString>

// How the conversion library maps a document's lengths onto the paper. Built on Debian's Qt it
// ignores its own zoom setting: WebKit lays a printed page out 1.25 times as wide as the
// printable area, taking the area at the screen's logical resolution, and scales that down to
// the paper. So 12px printed at 7pt and a 17cm box at 13cm. A document printed as meant
// multiplies its lengths by these factors instead.
struct TPrintScale {
    // Layout pixels per CSS pixel for lengths that follow the zoom (px, pt: text, spacing,
    // lines): the zoom times the layout factor.
    double Zoomed = 1.0;
    // Layout pixels per CSS pixel for lengths on the paper (cm, mm, in): the layout factor alone.
    double Paper = 1.0;
    // The paper less the margins, in points.
    QSizeF Printable;

    // zoomPercent as the dialog gives it; `printable` the paper less the margins, in points.
    // `logicalDpi` is the screen's logical resolution the library lays out at (qt_defaultDpi).
    static TPrintScale Of(int zoomPercent, const QSizeF& printable, int logicalDpi);
    // The same with the logical resolution of this process's primary screen.
    static TPrintScale Of(int zoomPercent, const QSizeF& printable);

    // "A4", "Letter", ... as the library takes them (case ignored); A4 for names it does not know.
    static QSizeF PaperSize(const QString& name, bool landscape);
    // A margin text such as "2cm", "20mm", "1in" or "12pt" in points; a bare number counts in
    // millimetres as the library reads it; 0 when it is no length.
    static double Length(const QString& text);
};

namespace PrintCss {

// `css` with every absolute length (px, pt, cm, mm, in) turned into layout pixels (px and pt by
// `Zoomed`, cm, mm and in by `Paper`) and every declaration marked "!important", so that as a
// user style sheet it overrides the document's own rules.
QString Scaled(const QString& css, const TPrintScale& scale);

} // namespace PrintCss
