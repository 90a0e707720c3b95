// Reading the older text overlay files ("VuviFile", "VuviFile2", "TwlFile", "VuviFile3").
#pragma once

#include "overlay/file/FileResults.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tw::overlay::file {

// The older text format named by the file's first field, or nullopt when the file is binary.
std::optional<OverlayFormat> olderFormatOf(QByteArrayView bytes);

// The picture file of picture number k of an older overlay: the overlay's path without its last
// four characters, "_", k and ".bmp" (forms/order.sht, 2 → forms/order_2.bmp).
QString olderPicturePath(const QString& overlayPath, int k);

// Reads an older text overlay held in memory; `overlayPath` locates its picture files.
// Text items and figure rows are read until the file ends: an item or row cut short keeps its
// missing fields zero or empty, and items or rows the file holds no field of are not made.
// The pictures of kind-12 rows are loaded from their picture files (a missing file leaves the
// entry empty); the picture count is the first kind-12 row's column 7, raised when needed so
// that every picture number used by a row lies within it.
ReadResult readOlderOverlay(QByteArrayView bytes, const QString& overlayPath);

} // namespace tw::overlay::file
