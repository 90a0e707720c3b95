// Reading the binary overlay file: the current layout and the earlier one.
#pragma once

#include "overlay/file/FileResults.h"

#include <QByteArrayView>
#include <QIODevice>

namespace tw::overlay::file {

// Reads a binary overlay file held in memory. A first Int16 of 10000 or more means the current
// layout (TextCount + 10000, ten Int32 columns per figure row, an alpha section); below 10000 the
// earlier layout (eight Int16 columns, columns 8 and 9 read as 0, no alpha section). A section
// whose count is 0 or less has no records. Reading never goes past the data: a record that is
// cut short or does not match its own sizes ends the read, keeping the whole records before it
// (`complete` is then false). After the last section only the character box block is read
// (TextWritingStore.h); any other bytes there are ignored.
ReadResult readBinaryOverlay(QByteArrayView bytes);

// As above, reading at most `size` bytes from the device's current position, piece by piece, so
// the pictures are not held twice in memory. A device that delivers fewer bytes ends the read.
ReadResult readBinaryOverlay(QIODevice& device, qint64 size);

} // namespace tw::overlay::file
