// A small picture of an overlay's page, as file managers show it: the overlay alone, fitted into a square.
#pragma once

#include "print/job/PageExport.h"
#include "print/job/PrintJobInput.h"

#include <QImage>
#include <QString>

namespace tw::print {

// The sizes a thumbnail may be asked for, in pixels on its longer side.
inline constexpr int kMinThumbnailSize = 8;
inline constexpr int kMaxThumbnailSize = 2048;

// The page's size in pixels when its longer side is `size` (the shorter one rounded, at least 1).
QSize thumbnailSize(const PrintJobInput& in, int size);

// The page of the overlay alone (never a form image, whatever `in` says), white under the figures
// and texts, `size` pixels on its longer side. The figures are drawn at screen resolution and
// shrunk with averaging, so thin lines stay visible. Null when the size is out of range or the
// page cannot be made.
QImage renderPageThumbnail(const PrintJobInput& in, int size);

// Writes the thumbnail as a PNG file. The picture is written to a temporary file beside `path`
// and renamed to it only when complete, so a failure leaves no file (and an existing one as it was).
ExportResult writePageThumbnail(const PrintJobInput& in, const QString& path, int size);

} // namespace tw::print
