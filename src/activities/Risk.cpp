/*
 * Keeps the colour and label of the risk levels in one table, and places rated points on a matrix
 * picture. GetCirclePos turns a pair of values into a 7 by 7 square; DrawPoint paints a disc
 * there, lets GetTextPos place the label and returns the centre. GetRisk goes the other way and
 * reads a level from the colour of a pixel. The lookups by level go through RiskFromOrdinal, so a
 * stray stored number cannot index past the table.
 */
#include "activities/Risk.h"

#include "activities/ZelColors.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

struct TRiskLevel {
    QRgb colour;
    const char* label;
};

// Indexed by the TRisk ordinal, so the rows must keep the order of the enum.
const TRiskLevel Levels[] = {
    {qRgb(255, 255, 255), ""},
    {qRgb(102, 152, 0), "Geringes Risiko"},
    {qRgb(255, 192, 0), "Risiko"},
    {qRgb(192, 0, 0), "Hohes Risiko"},
};

constexpr quint8 SimilarityTolerance = 50;
constexpr int PointSize = 7;
constexpr int LabelOffsetAbove = 14;
// One string per row, PointSize characters each; '#' marks a painted pixel.
const char* const DiscMask[PointSize] = {
    "..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###..",
};
constexpr int LabelOffsetBelow = 3;

} // namespace

TRisk RiskFromOrdinal(int ordinal)
{
    return (ordinal >= rskNone && ordinal <= rskHigh) ? TRisk(ordinal) : rskNone;
}

QColor GetRiskColor(int risk)
{
    return QColor(Levels[RiskFromOrdinal(risk)].colour);
}

QString GetRiskLabel(int risk)
{
    return QString::fromUtf8(Levels[RiskFromOrdinal(risk)].label);
}

QColor GetRiskTextColor(int risk)
{
    // Perceived brightness (ITU-R BT.601 weights) of the background decides.
    const QColor back = GetRiskColor(risk);
    // The green gives 119 and the red 57, so both get white; amber gives 188 and white 255, so
    // both get black. The limit of 140 lies between the two groups.
    const int brightness = (299 * back.red() + 587 * back.green() + 114 * back.blue()) / 1000;
    return brightness < 140 ? QColor(Qt::white) : QColor(Qt::black);
}

TRisk GetRiskByColor(const QColor& colour)
{
    // The mask drops alpha, so a translucent colour still matches its level.
    const QRgb rgb = colour.rgb() & RGB_MASK;
    for (int i = rskNone; i <= rskHigh; ++i) {
        if ((Levels[i].colour & RGB_MASK) == rgb)
            return TRisk(i);
    }
    return rskNone;
}

QRect GetCirclePos(const QImage& picture, int x, int y, int width, int height, int left, int top)
{
    return GetCirclePos(picture.size(), x, y, width, height, left, top);
}

QRect GetCirclePos(const QSize& picture, int x, int y, int width, int height, int left, int top)
{
    // A size larger than the picture is cut to it, so the point is scaled to what exists.
    const int w = width <= 0 ? picture.width() : std::min(width, picture.width());
    const int h = height <= 0 ? picture.height() : std::min(height, picture.height());
    // Integer division truncates towards zero, as the positions always have.
    const int px = (w - 10) * x / 100;
    // The 10 pixels taken off leave room for the square and its 2-pixel margin. With h = 200, y =
    // 0 gives 190 + 2 = 192, so the square ends at 198; y = 99 gives 1 + 2 = 3, near the top.
    const int py = (h - 10) * (100 - y) / 100;
    return QRect(left + px + 2, top + py + 2, PointSize, PointSize);
}

QPoint GetTextPos(const QRect& circle)
{
    // Expects the square in picture coordinates. A top of 20 puts the label at 6; a top of 3 puts
    // it below, at 3 + 7 + 3 = 13.
    if (circle.top() >= 10)
        return QPoint(circle.left(), circle.top() - LabelOffsetAbove);
    // Bottom edge excluded, as the rectangle is given.
    return QPoint(circle.left(), circle.top() + circle.height() + LabelOffsetBelow);
}

QPoint DrawPoint(QImage& picture, int x, int y, const QString& label, int width, int height, int left, int top,
                 const QColor& fill, const QColor& text)
{
    const QRect circle = GetCirclePos(picture, x, y, width, height, left, top);
    // The disc pixel by pixel: a painter's ellipse of 7 by 7 comes out lopsided.
    for (int row = 0; row < PointSize; ++row) {
        for (int col = 0; col < PointSize; ++col) {
            const QPoint at(circle.left() + col, circle.top() + row);
            // Disc pixels outside the picture are skipped, so a point at the edge is cut off.
            if (DiscMask[row][col] == '#' && picture.rect().contains(at))
                picture.setPixelColor(at, fill);
        }
    }
    if (!label.isEmpty()) {
        QPainter painter(&picture);
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(text);
        painter.setBackgroundMode(Qt::TransparentMode);
        const QPoint at = GetTextPos(circle);
        painter.drawText(QRect(at, QSize(40, 16)), Qt::AlignLeft | Qt::AlignTop, label);
    }
    return QPoint(circle.left() + circle.width() / 2, circle.top() + circle.height() / 2);
}

TRisk GetRisk(const QImage& picture, int x, int y, const QColor& low, const QColor& medium, const QColor& high)
{
    // Comes before pixelColor, which needs a position inside the image.
    if (x < 0 || y < 0 || x > picture.width() - 1 || y > picture.height() - 1)
        return rskNone;
    const QColor pixel = picture.pixelColor(x, y);
    if (IsSimilarColor(pixel, low, SimilarityTolerance))
        return rskLow;
    if (IsSimilarColor(pixel, medium, SimilarityTolerance))
        return rskMedium;
    if (IsSimilarColor(pixel, high, SimilarityTolerance))
        return rskHigh;
    return rskNone;
}
