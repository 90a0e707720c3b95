// Where the overlay file keeps vertical writing and character boxes without breaking older readers.
#pragma once

#include "overlay/TextItem.h"
#include "overlay/file/ByteStreams.h"

#include <QList>
#include <QString>

namespace tw::overlay::file {

// Vertical writing rides on the face name, as Windows names its vertical fonts: "@" before the
// face ("@ＭＳ 明朝"). A reader that knows nothing of it still finds a face name it can draw with
// (or falls back to its default face) and shows the text horizontally.
QString storedFaceName(const TextItem& item);
// Splits a stored face name into the face and the vertical flag.
void takeStoredFaceName(const QString& stored, TextItem& item);

// The box pitch and count go in a block after the last section of the file, which every reader
// of the format stops before: the format's readers read sections 1 to 8 and nothing after them
// (an overwritten longer file may leave old bytes there). The block:
//   8 bytes  "TWLBOXES"
//   Int16    TextCount (must equal the file's, or the block belongs to other bytes)
//   Int16    n, then n entries of three Int16: item number (ascending), pitch in 0.1 mm, box count
//   UInt16   CRC-16 (qChecksum) of everything before it in the block
// Only items with a pitch have an entry; with none the block is not written at all, so a file
// without boxes keeps the bytes it always had.
inline constexpr char kBoxBlockSignature[] = "TWLBOXES";

// Appends the block for the texts that have boxes (nothing when none has).
void writeBoxBlock(ByteWriter& out, const QList<TextItem>& texts);
// Reads the block when the bytes after the last section hold a sound one, and sets the pitch and
// count of the texts it names. Anything else there (no block, a damaged or foreign one) is left
// unread, as older readers leave it; entries with values out of range are passed over.
void readBoxBlock(ByteReader& in, QList<TextItem>& texts);

} // namespace tw::overlay::file
