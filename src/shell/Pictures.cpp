/*
 * Paints the program's two pictures into QImages of fixed pixel size. Both use drawShield, which
 * scales the emblem to the rectangle it gets; Splash adds a gradient and texts around it,
 * PagePicture leaves the surroundings transparent.
 */
#include "shell/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Pictures {
namespace {
const QColor Navy(23, 54, 93);
const QColor Sky(135, 206, 250);

// The points are fractions of r, so the shape follows its size. The outline is centred on the path
// and reaches outside r by about half its width, 1.9 pixels for a shield 76 wide. The painter's
// pen and brush stay changed afterwards.
void drawShield(QPainter& p, const QRectF& r, const QColor& fill)
{
    QPainterPath shield;
    shield.moveTo(r.center().x(), r.top());
    shield.lineTo(r.right(), r.top() + r.height() * 0.18);
    shield.cubicTo(r.right(), r.top() + r.height() * 0.65, r.center().x() + r.width() * 0.2,
                   r.bottom() - r.height() * 0.08, r.center().x(), r.bottom());
    shield.cubicTo(r.center().x() - r.width() * 0.2, r.bottom() - r.height() * 0.08, r.left(),
                   r.top() + r.height() * 0.65, r.left(), r.top() + r.height() * 0.18);
    shield.closeSubpath();
    p.setPen(QPen(Qt::white, r.width() * 0.05));
    p.setBrush(fill);
    p.drawPath(shield);
    // A tick: the record is kept.
    QPainterPath tick;
    tick.moveTo(r.left() + r.width() * 0.28, r.top() + r.height() * 0.5);
    tick.lineTo(r.left() + r.width() * 0.45, r.top() + r.height() * 0.66);
    tick.lineTo(r.left() + r.width() * 0.74, r.top() + r.height() * 0.34);
    // With a brush set, the open tick would be closed and filled like the shield.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, r.width() * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}
} // namespace

// Drawing text needs an existing QGuiApplication, so this must not be called before one is
// created.
QImage Splash()
{
    QImage image(480, 280, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, image.height());
    bg.setColorAt(0, Navy);
    bg.setColorAt(1, Navy.darker(140));
    p.fillRect(image.rect(), bg);
    drawShield(p, QRectF(36, 60, 120, 150), Sky.darker(120));

    p.setPen(Qt::white);
    QFont title(QStringLiteral("DejaVu Sans"), 34, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(180, 70, 290, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vellox"));
    QFont sub(QStringLiteral("DejaVu Sans"), 12);
    p.setFont(sub);
    p.drawText(QRect(182, 130, 290, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Verzeichnis von Verarbeitungstätigkeiten nach Art. 30 DS-GVO"));
    p.setPen(Sky);
    QFont small(QStringLiteral("DejaVu Sans"), 9);
    p.setFont(small);
    // The rectangle ends 16 pixels before the image does, so the right-aligned text stops at x =
    // 464.
    p.drawText(QRect(0, 240, image.width() - 16, 24), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Norvane"));
    return image;
}

QImage PagePicture(bool processor)
{
    QImage image(96, 110, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, which would otherwise show around the shield.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawShield(p, QRectF(10, 6, 76, 96), processor ? QColor(46, 125, 50) : Navy);
    return image;
}

} // namespace Pictures
