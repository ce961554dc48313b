#pragma once

#include <QColor>

// Colour records and the hue comparison by which the risk matrix is read.

struct TRGB {
    quint8 Red = 0;
    quint8 Green = 0;
    quint8 Blue = 0;
};

struct THSV {
    int Hue = 0; // degrees, 0 to 359
    quint8 Saturation = 0;
    quint8 Value = 0;
};

TRGB TColorToRGB(const QColor& colour);

// Hue rounded half to even; red wins ties for the largest component, then green.
THSV RGBtoHSV(quint8 red, quint8 green, quint8 blue);

// True when the hue of `a` lies within tolerance/2 of the hue of `b`, the window cut to 0..255.
// Saturation and value are not compared: white, grey and black (hue 0) match a pure red, and a
// hue above 255 matches nothing.
bool IsSimilarColor(const QColor& a, const QColor& b, quint8 tolerance);
