// Writing the binary overlay file (current layout, sections 1 to 8).
#pragma once

#include "overlay/file/FileResults.h"

#include <QByteArray>
#include <QIODevice>

#include <optional>

namespace tw::overlay::file {

// Largest text count the file can carry: section 1 holds it plus 10000 in an Int16.
inline constexpr int kMaxTextCount = 32767 - 10000;

// Why the data cannot be written at all (a count beyond its field, a picture beyond a record),
// as a Japanese message; nullopt when it can. Values that merely exceed their field (a position
// beyond the Int16 range) do not stop a save: they are clamped.
std::optional<QString> reasonNotWritable(const OverlayData& data);

// Writes sections 1 to 8 to the device. Picture and alpha entries that no figure row refers to
// are written without their picture. False when the data is not writable or the device fails.
bool writeOverlay(QIODevice& device, const OverlayData& data);

// The bytes writeOverlay would write; empty when the data is not writable.
QByteArray encodeOverlay(const OverlayData& data);

// Saves to `path` through a new file in the same folder that then replaces the old one, so a
// failed or interrupted save leaves the previous file as it was. Shows nothing; the result says
// whether it worked and which texts were written with "?".
SaveResult saveOverlayFile(const QString& path, const OverlayData& data);

} // namespace tw::overlay::file
