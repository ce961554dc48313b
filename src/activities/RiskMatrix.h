#pragma once

#include "activities/RiskCriteria.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// The risk matrix picture, drawn in code so that its zones hold exactly the three level colours
// (a compressed picture would blur them), and the picture saved with an activity.
namespace RiskMatrix {

inline constexpr QSize PictureSize(433, 322);
// The box that shows the picture in the editor.
inline constexpr QSize BoxSize(441, 329);
// The points layer over the picture: severity upwards, likelihood to the right.
inline constexpr QRect PointsArea(100, 60, 197, 188);

// The picture (RGB32), drawn once on first use; needs a running Qt GUI application for its texts.
const QImage& Picture();

// The pixel of the picture that rates a point: the point's centre on the points layer moved
// into picture coordinates.
QPoint RatingPixel(int severity, int likelihood);

// The grid lines inside the points area: three columns and three rows. They lie where no
// point's centre can fall, so they never decide a rating.
const QVector<int>& GridColumns();
const QVector<int>& GridRows();

// The picture saved with an activity: the matrix at its own size, 24 bits per pixel, with the
// twelve points A to L drawn in black.
QImage RenderRiskPicture(const RiskCriteria::TRatings& severity, const RiskCriteria::TRatings& likelihood);

// The points layer as shown over the matrix: its white background becomes transparent.
QImage TransparentPoints(const QImage& layer);

} // namespace RiskMatrix
