#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QImage;

// Risk levels, stored as their ordinal ("risk_total").
enum TRisk { rskNone = 0, rskLow = 1, rskMedium = 2, rskHigh = 3 };

// The colour of a level (white for rskNone); an ordinal outside 0..3 counts as rskNone.
QColor GetRiskColor(int risk);
// "Geringes Risiko", "Risiko", "Hohes Risiko", or empty for rskNone.
QString GetRiskLabel(int risk);
// The colour of a label on a level's colour: white on the dark green and dark red, black on
// white and amber.
QColor GetRiskTextColor(int risk);
// The level whose colour equals `colour` exactly; rskNone for any other colour.
TRisk GetRiskByColor(const QColor& colour);
// A stored ordinal as a level; anything outside 0..3 is rskNone.
TRisk RiskFromOrdinal(int ordinal);

// ---- points on the risk matrix ----
// X (0..99) runs along the width, Y (0..99) upwards. A width or height of 0 or less means the
// picture's own size.

// The 7x7 rectangle of a point.
QRect GetCirclePos(const QImage& picture, int x, int y, int width, int height, int left, int top);
// The same for a picture of the given size.
QRect GetCirclePos(const QSize& picture, int x, int y, int width, int height, int left, int top);
// Where a point's label goes: above the point, or below it when there is no room above.
QPoint GetTextPos(const QRect& circle);
// Draws the point (and its label, when not empty) and returns its centre.
QPoint DrawPoint(QImage& picture, int x, int y, const QString& label, int width, int height, int left, int top,
                 const QColor& fill, const QColor& text);
// The level whose colour (by hue) the pixel shows: low, medium, high tested in this order;
// rskNone for another hue or a pixel outside the picture.
TRisk GetRisk(const QImage& picture, int x, int y, const QColor& low, const QColor& medium, const QColor& high);
