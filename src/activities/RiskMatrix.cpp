/*
 * Draws the risk matrix and stamps an activity's ratings on it. RatingPixel is the one mapping
 * from slider values to pixels: valuesAlong inverts it so that fillZones can compare pixels with
 * two border curves in slider units, and gridLines uses it to keep lines off the places where
 * ratings fall. The background, the curves and the grid positions are built on first use and then
 * kept. RenderRiskPicture draws on a fresh copy of the background. The first use of Picture needs
 * a running QGuiApplication, because the texts take its font.
 */
#include "activities/RiskMatrix.h"

#include "activities/Risk.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <vector>

namespace RiskMatrix {
namespace {

const QColor LineColour(0, 0, 128); // a dark blue: its hue rates as no level
const QColor TextColour(0, 0, 0);

// Monotone cubic through the knots (Fritsch-Carlson), straight beyond the ends.
class TMonotoneCurve final
{
public:
    // Needs at least two knots with strictly increasing xs, since the slopes divide by their
    // distances.
    TMonotoneCurve(std::vector<double> xs, std::vector<double> ys)
        : FX(std::move(xs))
        , FY(std::move(ys))
        , FM(FX.size())
    {
        const std::size_t n = FX.size();
        std::vector<double> d(n - 1);
        for (std::size_t k = 0; k + 1 < n; ++k)
            d[k] = (FY[k + 1] - FY[k]) / (FX[k + 1] - FX[k]);
        // The end tangents are the slopes of the outer segments; the straight lines beyond the
        // ends continue with them.
        FM[0] = d[0];
        FM[n - 1] = d[n - 2];
        for (std::size_t k = 1; k + 1 < n; ++k) {
            // Where the slope changes sign or is flat, a zero tangent keeps the curve from
            // overshooting the knot.
            if (d[k - 1] * d[k] <= 0) {
                FM[k] = 0;
                continue;
            }
            const double h0 = FX[k] - FX[k - 1];
            const double h1 = FX[k + 1] - FX[k];
            // A weighted harmonic mean of the two neighbouring slopes, which leans to the flatter
            // one. At the red border's knot 45 the slopes are -2.1 and -1.4 over equal steps,
            // which gives -1.68.
            FM[k] = 3 * (h0 + h1) / ((2 * h1 + h0) / d[k - 1] + (h1 + 2 * h0) / d[k]);
        }
    }

    double operator()(double x) const
    {
        const std::size_t n = FX.size();
        if (x <= FX.front())
            return FY.front() + FM.front() * (x - FX.front());
        if (x >= FX.back())
            return FY.back() + FM.back() * (x - FX.back());
        std::size_t k = 0;
        // The second condition stops at the last segment, so k + 1 stays a valid index.
        while (x > FX[k + 1] && k + 2 < n)
            ++k;
        const double h = FX[k + 1] - FX[k];
        const double t = (x - FX[k]) / h;
        const double t2 = t * t, t3 = t2 * t;
        // Cubic Hermite form: t runs from 0 to 1 within the segment, and h scales the tangents to
        // that range.
        return (2 * t3 - 3 * t2 + 1) * FY[k] + (t3 - 2 * t2 + t) * h * FM[k] + (-2 * t3 + 3 * t2) * FY[k + 1]
               + (t3 - t2) * h * FM[k + 1];
    }

private:
    // FX must be declared before FM, whose size is taken from it during construction.
    std::vector<double> FX, FY, FM;
};

// The zone borders in slider units (severity -> likelihood). Knots sit half a step beside the
// last green and the first red likelihood of the rated rows, so every rated row keeps its
// values with room to spare; between the rows the borders curve smoothly.
const TMonotoneCurve& greenBorder()
{
    // At severity 0 the border is 37.5: likelihood 37 is green, 38 no longer. Beyond 35 it falls
    // on by 2 per step, so no likelihood of 0 or more is green there.
    static const TMonotoneCurve curve({0, 10, 20, 30, 34, 35}, {37.5, 27.5, 17.5, 5.5, 1.5, -0.5});
    return curve;
}

const TMonotoneCurve& redBorder()
{
    // Starts at 100, above the highest likelihood, so severity 40 and below have no red. At 45 the
    // border is 89.5: 89 is amber, 90 red.
    static const TMonotoneCurve curve({40, 45, 50, 60, 70, 80, 90, 99},
                                      {100.0, 89.5, 82.5, 70.5, 58.5, 48.5, 38.5, 28.5});
    return curve;
}

// A column depends on the likelihood alone, so the severity passed here can be any value.
int centreColumn(int likelihood)
{
    return RatingPixel(RiskCriteria::MinValue, likelihood).x();
}

int centreRow(int severity)
{
    return RatingPixel(severity, RiskCriteria::MinValue).y();
}

// Slider value of every pixel position along an axis: exact where a value's centre falls,
// straight between and beyond. `centre` must be strictly monotone over 0..99.
template <typename Centre>
std::vector<double> valuesAlong(int first, int count, Centre centre)
{
    std::vector<std::pair<int, int>> knots; // pixel, value
    for (int v = RiskCriteria::MinValue; v <= RiskCriteria::MaxValue; ++v)
        knots.emplace_back(centre(v), v);
    // Severity grows upwards while rows count downwards, so centreRow yields falling pixels; the
    // search below needs them rising.
    std::sort(knots.begin(), knots.end());
    std::vector<double> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int pixel = first + i;
        std::size_t k = 0;
        // Stops at the last pair, so pixels past either end extend the nearest segment.
        while (k + 2 < knots.size() && pixel > knots[k + 1].first)
            ++k;
        const auto [p0, v0] = knots[k];
        const auto [p1, v1] = knots[k + 1];
        // If value 10 sits at pixel 100 and 11 at pixel 104, pixel 101 gets 10.25. Two values on
        // the same pixel would divide by zero; a side of PointsArea of 110 or more keeps them
        // apart.
        values[std::size_t(i)] = v0 + double(v1 - v0) * (pixel - p0) / double(p1 - p0);
    }
    return values;
}

// The free pixel nearest to `ideal` that no centre uses.
int freeLine(double ideal, const QVector<int>& used)
{
    const int start = int(std::lround(ideal));
    // Searches outwards, the lower side first: if 150 is taken, 149 is tried, then 151. When
    // nothing within 9 pixels is free, the rounded ideal is returned although a centre uses it.
    for (int offset = 0; offset < 10; ++offset) {
        for (const int candidate : {start - offset, start + offset}) {
            if (!used.contains(candidate))
                return candidate;
        }
    }
    return start;
}

// Three lines quarter the area, each moved off the rating centres if needed. An area starting at
// 100 and 410 wide has its first quarter at 202.5, which rounds to 203; the centres nearby are 201
// and 205, so 203 stays.
QVector<int> gridLines(bool columns)
{
    QVector<int> used;
    for (int v = RiskCriteria::MinValue; v <= RiskCriteria::MaxValue; ++v)
        used.append(columns ? centreColumn(v) : centreRow(v));
    const int first = columns ? PointsArea.left() : PointsArea.top();
    const int size = columns ? PointsArea.width() : PointsArea.height();
    QVector<int> lines;
    for (int k = 1; k < 4; ++k)
        lines.append(freeLine(first + size * k / 4.0, used));
    return lines;
}

// Writes pixels as QRgb, so the image must have a 32-bit format. The borders depend on severity
// alone and are therefore worked out once per row.
void fillZones(QImage& image)
{
    const QRect area = PointsArea;
    const std::vector<double> likelihood = valuesAlong(area.left(), area.width(), centreColumn);
    const std::vector<double> severity = valuesAlong(area.top(), area.height(), centreRow);
    const QRgb green = GetRiskColor(rskLow).rgb();
    const QRgb amber = GetRiskColor(rskMedium).rgb();
    const QRgb red = GetRiskColor(rskHigh).rgb();
    for (int row = 0; row < area.height(); ++row) {
        const double s = severity[std::size_t(row)];
        const double greenUpTo = greenBorder()(s);
        const double redFrom = redBorder()(s);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(area.top() + row));
        for (int col = 0; col < area.width(); ++col) {
            const double p = likelihood[std::size_t(col)];
            // At severity 50 the borders are -30.5 and 82.5: likelihood 82 is amber and 83 red.
            line[area.left() + col] = p <= greenUpTo ? green : (p >= redFrom ? red : amber);
        }
    }
}

void drawGrid(QImage& image)
{
    const QRect area = PointsArea;
    QPainter painter(&image);
    // Smoothed lines would blend with the zones and leave mixed colours beside them.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(LineColour, 1));
    painter.setBrush(Qt::NoBrush);
    // The frame lies just outside the area, where no centre can fall either.
    painter.drawRect(area.adjusted(-1, -1, 0, 0));
    for (const int x : GridColumns())
        painter.drawLine(x, area.top(), x, area.bottom());
    for (const int y : GridRows())
        painter.drawLine(area.left(), y, area.right(), y);
}

QFont fontOfSize(int pixels, bool bold = false)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The largest font up to `pixels` in which `text` fits into `width`.
QFont fittingFont(const QString& text, int width, int pixels, bool bold = false)
{
    QFont font = fontOfSize(pixels, bold);
    // Shrinks pixel by pixel but not below 6, so a very long text can still be wider than `width`.
    while (pixels > 6 && QFontMetrics(font).horizontalAdvance(text) > width)
        font = fontOfSize(--pixels, bold);
    return font;
}

const QStringList& stepLabels()
{
    static const QStringList steps = {QStringLiteral("Geringfügig"), QStringLiteral("Überschaubar"),
                                      QStringLiteral("Substanziell"), QStringLiteral("Groß")};
    return steps;
}

void drawTexts(QImage& image)
{
    const QRect area = PointsArea;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(TextColour);

    const QString title = QStringLiteral("Risikobewertung");
    painter.setFont(fittingFont(title, 300, 17, true));
    painter.drawText(QRect(area.left() - 60, 6, area.width() + 120, 30), Qt::AlignCenter, title);

    // Vertical axis: label turned upwards, steps from bottom to top.
    const QString severityLabel = QStringLiteral("Schwere des möglichen Schadens");
    // The rotation must not reach the texts that follow, hence save and restore.
    painter.save();
    painter.setFont(fittingFont(severityLabel, area.height() + 40, 11, true));
    // After the turn, x runs upwards and y to the right. The box is centred on the origin, so the
    // label sits in the middle of the axis and fills columns 4 to 19, left of the step names at
    // 22.
    painter.translate(4, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRect(-(area.height() + 40) / 2, 0, area.height() + 40, 16), Qt::AlignCenter, severityLabel);
    painter.restore();

    // Borders of the four steps from top to bottom. QRect's bottom() is the last row inside, so 1
    // is added to get the end.
    const QVector<int> rows = {area.top(), GridRows()[0], GridRows()[1], GridRows()[2], area.bottom() + 1};
    painter.setFont(fittingFont(stepLabels()[1], 74, 10));
    for (int i = 0; i < 4; ++i) {
        // Counted from the end, so step 0 lands in the lowest band, between rows[3] and rows[4].
        const int top = rows[3 - i], bottom = rows[4 - i];
        painter.drawText(QRect(22, top, area.left() - 26, bottom - top), Qt::AlignRight | Qt::AlignVCenter,
                         stepLabels()[i]);
    }

    // Horizontal axis: steps from left to right, every other one a line lower so they do not
    // run into each other, then the label.
    const QVector<int> cols = {area.left(), GridColumns()[0], GridColumns()[1], GridColumns()[2], area.right() + 1};
    painter.setFont(fittingFont(stepLabels()[1], 96, 10));
    for (int i = 0; i < 4; ++i) {
        const int middle = (cols[i] + cols[i + 1]) / 2;
        const int top = area.bottom() + 4 + (i % 2) * 13;
        painter.drawText(QRect(middle - 50, top, 100, 13), Qt::AlignHCenter | Qt::AlignTop, stepLabels()[i]);
    }
    const QString likelihoodLabel = QStringLiteral("Eintrittswahrscheinlichkeit");
    painter.setFont(fittingFont(likelihoodLabel, 300, 11, true));
    painter.drawText(QRect(area.left() - 60, area.bottom() + 34, area.width() + 120, 18), Qt::AlignCenter,
                     likelihoodLabel);

    // Legend: a swatch in each level's exact colour with its label.
    const int swatchLeft = area.right() + 12;
    const int textLeft = swatchLeft + 20;
    const int textWidth = PictureSize.width() - textLeft - 2;
    // Measured on the longest of the three labels, so one size serves them all.
    painter.setFont(fittingFont(GetRiskLabel(rskLow), textWidth, 11));
    int y = area.top() + 50;
    for (const TRisk risk : {rskHigh, rskMedium, rskLow}) {
        painter.fillRect(QRect(swatchLeft, y, 14, 12), GetRiskColor(risk));
        painter.drawText(QRect(textLeft, y - 2, textWidth, 16), Qt::AlignLeft | Qt::AlignVCenter, GetRiskLabel(risk));
        y += 30;
    }
}

QImage drawPicture()
{
    QImage image(PictureSize, QImage::Format_RGB32);
    // The zones cover just PointsArea, and a new QImage holds undefined pixels, so the margin
    // needs its white first. The grid follows the zones, which would otherwise paint over it.
    image.fill(Qt::white);
    fillZones(image);
    drawGrid(image);
    drawTexts(image);
    return image;
}

} // namespace

const QImage& Picture()
{
    static const QImage picture = drawPicture();
    return picture;
}

QPoint RatingPixel(int severity, int likelihood)
{
    // GetCirclePos takes the horizontal value first, so likelihood goes before severity, the
    // reverse of this function's own order. The 0 sizes select the full size of the area.
    const QRect circle = GetCirclePos(PointsArea.size(), likelihood, severity, 0, 0, 0, 0);
    return PointsArea.topLeft() + QPoint(circle.left() + circle.width() / 2, circle.top() + circle.height() / 2);
}

const QVector<int>& GridColumns()
{
    static const QVector<int> columns = gridLines(true);
    return columns;
}

const QVector<int>& GridRows()
{
    static const QVector<int> rows = gridLines(false);
    return rows;
}

QImage RenderRiskPicture(const RiskCriteria::TRatings& severity, const RiskCriteria::TRatings& likelihood)
{
    QImage image(PictureSize, QImage::Format_RGB32);
    {
        // The block ends this painter before DrawPoint opens its own, as an image can have one
        // active painter at a time.
        QPainter painter(&image);
        painter.drawImage(0, 0, Picture());
    }
    for (int i = 0; i < RiskCriteria::Count; ++i) {
        // Uses the same scaling as RatingPixel, so a disc is centred on the pixel whose zone was
        // computed for its values. Where points overlap, the later letter is drawn on top.
        DrawPoint(image, likelihood[std::size_t(i)], severity[std::size_t(i)], QString(RiskCriteria::Letter(i)),
                  PointsArea.width(), PointsArea.height(), PointsArea.left(), PointsArea.top(), Qt::black, Qt::black);
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

QImage TransparentPoints(const QImage& layer)
{
    // The caller's layer stays unchanged: scanLine detaches `shown` if the two still share their
    // pixels.
    QImage shown = layer.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            // Alpha is left out of the comparison, and just pure white matches; a nearly white
            // pixel of a smoothed letter stays visible.
            if ((line[x] & 0x00FFFFFF) == 0x00FFFFFF)
                line[x] = qRgba(255, 255, 255, 0);
        }
    }
    return shown;
}

} // namespace RiskMatrix
