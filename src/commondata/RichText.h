#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>

// What the TOM editors, the RTF reader and writer and the HTML conversion agree on: the base
// font of the editors and how a character's attributes are read from a document.
namespace RichText {

inline const QString BaseFontFamily = QStringLiteral("Tahoma");
constexpr int BaseFontPointSize = 8;

// Gives an empty document the editors' base font.
inline void PrepareDocument(QTextDocument* document)
{
    QFont font(BaseFontFamily);
    font.setPointSize(BaseFontPointSize);
    document->setDefaultFont(font);
}

inline bool IsBold(const QTextCharFormat& format)
{
    return format.fontWeight() >= QFont::DemiBold;
}

// The size in points; formats without one use the document's default font.
inline qreal PointSize(const QTextCharFormat& format, const QTextDocument& document)
{
    if (format.fontPointSize() > 0)
        return format.fontPointSize();
    const qreal fallback = document.defaultFont().pointSizeF();
    return fallback > 0 ? fallback : BaseFontPointSize;
}

inline QString FontFamily(const QTextCharFormat& format, const QTextDocument& document)
{
    const QString family = format.fontFamily();
    return family.isEmpty() ? document.defaultFont().family() : family;
}

// The text colour, or an invalid colour when the document leaves it automatic.
inline QColor TextColor(const QTextCharFormat& format)
{
    if (!format.hasProperty(QTextFormat::ForegroundBrush) || format.foreground().style() == Qt::NoBrush)
        return QColor();
    return format.foreground().color();
}

enum class TAlign { alLeft, alCenter, alRight, alOther };

inline TAlign Alignment(Qt::Alignment alignment)
{
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter)
        return TAlign::alCenter;
    if (h & Qt::AlignJustify)
        return TAlign::alOther;
    if (h & (Qt::AlignRight | Qt::AlignTrailing))
        return TAlign::alRight;
    return TAlign::alLeft;
}

} // namespace RichText
