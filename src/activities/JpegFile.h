#pragma once

#include "storage/AtomicFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG through libjpeg: the saved risk pictures and reading them back.
namespace JpegFile {

inline constexpr int RiskPictureQuality = 90;

// Encodes 24-bit colour; an empty result when libjpeg refuses.
QByteArray Encode(const QImage& image, int quality);

// A colour picture decodes to Format_RGB888, a grey one to Format_Grayscale8; a null image
// when the data is no JPEG.
QImage Decode(const QByteArray& data);

// Encodes and writes atomically (AtomicFile); on failure returns false with the reason in German.
bool Write(const QString& fileName, const QImage& image, int quality, const TWriteGuard& guard, QString* error);

} // namespace JpegFile
