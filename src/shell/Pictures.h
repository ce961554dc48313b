#pragma once

#include <QImage>

// The program's own pictures, drawn instead of shipped.
namespace Pictures {

QImage Splash();
// The picture at the left of an activity page: responsible party or processor.
QImage PagePicture(bool processor);

} // namespace Pictures
