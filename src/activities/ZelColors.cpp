/*
 * Reduces colours to whole-degree hues in integer arithmetic and matches two colours by hue. The
 * comparison takes the bytes out of both QColors, converts each to HSV and tests one hue against a
 * window around the other.
 */
#include "activities/ZelColors.h"

#include <algorithm>
#include <cstdlib>

namespace {

// num/den (den > 0) rounded to the nearest integer, halves to the even neighbour.
int roundHalfEven(int num, int den)
{
    const bool negative = num < 0;
    const int n = std::abs(num);
    int q = n / den;
    const int twice = 2 * (n % den);
    if (twice > den || (twice == den && (q % 2) != 0))
        ++q;
    return negative ? -q : q;
}

} // namespace

TRGB TColorToRGB(const QColor& colour)
{
    const QRgb rgb = colour.rgb();
    return TRGB{quint8(qRed(rgb)), quint8(qGreen(rgb)), quint8(qBlue(rgb))};
}

THSV RGBtoHSV(quint8 red, quint8 green, quint8 blue)
{
    const int r = red, g = green, b = blue;
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    THSV hsv;
    hsv.Value = quint8(max);
    hsv.Saturation = max == 0 ? 0 : quint8(roundHalfEven((max - min) * 255, max));
    // Only equal components give 0 here, because a difference of 1 still yields at least 255/255,
    // so d below is never zero.
    if (hsv.Saturation == 0)
        return hsv;

    // Hue in sixtieths of a turn as the exact fraction num/d, so that halves round reliably.
    const int d = max - min;
    int num;
    if (r == max)
        num = 60 * (g - b);
    else if (g == max)
        num = 120 * d + 60 * (b - r);
    else
        num = 240 * d + 60 * (r - g);
    int hue = roundHalfEven(num, d);
    // The red branch goes negative when blue exceeds green: (255, 0, 128) gives -7680/255, rounded
    // to -30 and wrapped to 330.
    if (hue < 0)
        hue += 360;
    hsv.Hue = hue;
    return hsv;
}

bool IsSimilarColor(const QColor& a, const QColor& b, quint8 tolerance)
{
    const TRGB ra = TColorToRGB(a);
    const TRGB rb = TColorToRGB(b);
    const int hueA = RGBtoHSV(ra.Red, ra.Green, ra.Blue).Hue;
    const int hueB = RGBtoHSV(rb.Red, rb.Green, rb.Blue).Hue;
    // Integer division: a tolerance of 15 allows 7 degrees either way, so hue 100 accepts 93 to
    // 107.
    const int half = tolerance / 2;
    const int lo = std::max(hueB - half, 0);
    const int hi = std::min(hueB + half, 255);
    return hueA >= lo && hueA <= hi;
}
