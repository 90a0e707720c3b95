// Writing the drawn page as an opaque 24-bit PNG with its resolution, quickly.
#pragma once

#include <QImage>
#include <QString>

namespace tw::toimg2 {

// Writes the image (RGB32 or ARGB32; any alpha is ignored) as 8-bit RGB with a pHYs chunk of
// the resolution to the path, replacing nothing: the caller renames it into place. Rows are
// stored unfiltered with fast compression: a page of line art at 300 dpi is written in about
// a third of the time Qt's writer takes and decodes as fast. False on any failure.
bool writePagePng(const QString& path, const QImage& image, int dpi);

} // namespace tw::toimg2
