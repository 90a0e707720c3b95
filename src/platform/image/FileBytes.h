// Whole image files in and out: bounded reading, and writing that replaces a file only when complete.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tw::image {

// Files larger than this are not read as pictures (bytes).
inline constexpr qint64 kMaxImageFileBytes = qint64(512) * 1024 * 1024;

// The whole file; nullopt when it is not a regular file (a device, a named pipe), cannot be opened
// or read, or is larger than kMaxImageFileBytes (no more than that is ever read).
std::optional<QByteArray> readImageFileBytes(const QString& path);

// Writes the bytes to a temporary file beside the target and renames it over the target, so a
// failed write leaves an existing file as it was. False for empty bytes or any failure.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace tw::image
