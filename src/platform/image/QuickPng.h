// A fast writer of opaque 24-bit PNG files, for scratch copies written while the user works.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tw::image {

// 24-bit colour PNG bytes of the image (laid over white when it has alpha), its rows unfiltered
// and deflated at zlib's fastest level: several times faster than encodePng, the file somewhat
// larger. No resolution, text or other ancillary chunk. Empty for a null image or one beyond the
// decode limit of ImageFile.h.
QByteArray encodeQuickPng(const QImage& image);

// Writes encodeQuickPng's bytes to a file beside the target and renames it over the target, so a
// failed write never leaves a cut-short file under the target's name. Unlike savePng it does not
// wait for the disk to confirm the write: a scratch file the program can do without is not worth
// that wait. False (the target untouched or gone) on any failure.
bool saveQuickPng(const QString& path, const QImage& image);

} // namespace tw::image
