// Turning the form image about its centre within its own pixel size, as its skew correction does.
#pragma once

#include <QImage>

namespace tw::formimage {

// The image turned about its centre by the angle (hundredths of a degree; positive turns
// counter-clockwise as seen on screen, so the left turn button's +25 turns the page a quarter
// degree to the left) on a canvas of the same pixel size: what turns past the edges is cut, the
// corners left uncovered are white, pixels are interpolated bilinearly. The result is RGB32 (any
// alpha is laid over white first) with the source's resolution; an angle that is a whole number
// of turns gives the pixels unchanged. Null for a null image.
QImage turnWithinSize(const QImage& image, int skewAngle);

} // namespace tw::formimage
