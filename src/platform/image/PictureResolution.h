// How many pixels a placed picture keeps: its own, up to 600 dots per inch at the size it takes on the page.
#pragma once

#include <QImage>
#include <QSize>

namespace tw::image {

// A picture, seal or hand drawing keeps the pixels it came in up to this resolution at its placed
// size; finer pictures are reduced to it (no printer puts more on paper, and the memory stays
// bounded). Pictures beyond the decode limit (ImageFile.h) are never decoded in the first place.
inline constexpr int kMaxPictureDpi = 600;

// The most pixels a picture keeps for a box of `boxTwips`: kMaxPictureDpi on each side, rounded
// up, at least 1.
QSize maxPicturePixels(QSize boxTwips, int dpi = kMaxPictureDpi);

// The picture with at most maxPicturePixels(boxTwips) on either side: a side with more is reduced
// to that many (smoothly, or to the nearest pixel where a key colour must stay exactly itself),
// the other side keeps its pixels. The picture itself, shared, when nothing is to be reduced.
QImage capToBox(const QImage& picture, QSize boxTwips, bool smooth, int dpi = kMaxPictureDpi);

} // namespace tw::image
