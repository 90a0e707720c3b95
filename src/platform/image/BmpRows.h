// Uncompressed 24-bit BMP files read straight into a large image, a band of rows at a time.
#pragma once

#include "platform/image/ImageFile.h"

#include <QString>

#include <optional>

namespace tw::image {

// The form image store is such a file (tens of megabytes for a scanned page), read for every print
// and page setup. Reading it here holds no second copy of the file's bytes and converts the rows
// in one pass, where Qt's decoder converts pixel by pixel into memory of ordinary pages; the
// image is the one Qt gives (RGB32, opaque, with the file's pixels per metre).
//
// nullopt when the file is not an uncompressed 24-bit BMP (or cannot be opened): the caller reads
// it as any other picture. Otherwise the attempt: the image, or why not (TooLarge, Damaged for a
// file cut short while it was read or an image that cannot be allocated).
std::optional<LoadAttempt> tryLoadRgbBmp(const QString& path);

} // namespace tw::image
