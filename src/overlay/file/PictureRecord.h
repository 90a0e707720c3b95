// Picture records of the overlay file: sizes in screen pixels and 24-bit top-down BGR rows.
#pragma once

#include "overlay/file/ByteStreams.h"

#include <QImage>

namespace tw::overlay::file {

// Pixels per stored row: the width raised to the next multiple of 4 strictly above it,
// Width + 4 − (Width mod 4); 100 → 104, 101 → 104, 104 → 108.
constexpr qint64 rowWidthFor(qint64 width) { return width + 4 - width % 4; }

// Bytes of the pixel array of a picture: RowWidth × Height × 3.
constexpr qint64 pixelBytesFor(qint64 width, qint64 height) { return rowWidthFor(width) * height * 3; }

// True when a picture of this size fits a record (its pixel array count is a UInt32).
bool fitsPictureRecord(const QImage& picture);

// Writes Width, RowWidth, Height and the pixel array: rows top to bottom, each RowWidth pixels of
// blue, green, red; the pixels right of the picture are written black. A null picture is written
// as an entry without a picture: sizes 0 and an array of 0 dimensions.
void writePictureRecord(ByteWriter& out, const QImage& picture);

// The record of an entry without a picture.
void writeEmptyPictureRecord(ByteWriter& out);

// Reads one record into `picture` (Format_RGB32, or null for an entry without a picture).
// False when the record is cut short or its sizes do not match its bytes: a negative size, a row
// narrower than the picture, or a pixel array of another length than RowWidth × Height × 3.
bool readPictureRecord(ByteReader& in, QImage& picture);

} // namespace tw::overlay::file
