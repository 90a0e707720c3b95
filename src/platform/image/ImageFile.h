// Loading picture files (PNG, JPEG, BMP, GIF) together with the resolution and depth the file carries.
#pragma once

#include "platform/image/ImageHeaders.h"
#include "platform/image/Resolution.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace tw::image {

// Images whose decoded pixels would take more than this many bytes are refused.
inline constexpr qint64 kMaxDecodedBytes = qint64(256) * 1024 * 1024;
// The same limit in pixels, at 4 bytes a pixel.
inline constexpr qint64 kMaxDecodedPixels = kMaxDecodedBytes / 4;

// True when a width x height image at 4 bytes per pixel would exceed kMaxDecodedBytes.
bool exceedsDecodeLimit(qint64 width, qint64 height);

struct LoadedImage {
    QImage image;          // as Qt decodes it (often wider than the file: 24-bit files become RGB32)
    QSize fileSize;        // the picture's size in the file; the image is smaller when decoded at a size
    Dpi dpi;               // the resolution the file itself carries; {0, 0} when it carries none
    int bitsPerPixel = 0;  // the file's own depth: 1, 4, 8, 16, 24, 32, 48, 64
    bool grey = false;     // 8-bit grey: grey samples, or an 8-bit colour table of grey entries only
    QByteArray format;     // "png", "jpeg", "bmp" or "gif", from the file's signature
};

// Why a picture file was not loaded.
enum class LoadFailure {
    Unreadable,   // the file cannot be opened or read
    NotAFile,     // the path names a device, a named pipe or a folder
    FileTooLarge, // the file holds more than kMaxImageFileBytes
    NotAPicture,  // not a PNG, JPEG, BMP or GIF file
    Damaged,      // cut short, or its header or pixel data are invalid
    TooLarge,     // the size its header declares would exceed kMaxDecodedBytes
};

struct LoadAttempt {
    std::optional<LoadedImage> loaded;
    LoadFailure failure = LoadFailure::Unreadable; // why, when nothing was loaded
    qint64 declaredWidth = 0;  // the size the file's header declares; 0 when it was not read
    qint64 declaredHeight = 0;
};

// As loadImage, with the reason for a refusal.
LoadAttempt tryLoadImage(const QString& path);
LoadAttempt tryLoadImageFromData(const QByteArray& bytes);

// Loads a PNG, JPEG, BMP or GIF file (the format is taken from the content, not the name).
// nullopt when the file cannot be read, is of another format, is truncated or corrupt (see
// readHeaderInfo), would exceed kMaxDecodedBytes, or Qt cannot decode it. The EXIF orientation
// is not applied. Only the first frame of a GIF is read.
std::optional<LoadedImage> loadImage(const QString& path);

// As loadImage, from the bytes of a file held in memory.
std::optional<LoadedImage> loadImageFromData(const QByteArray& bytes);

// As loadImageFromData, for a picture that is shown smaller than the file: `sizeFor` tells from
// the file's header the size it will be shown at. A JPEG at least twice that size on both sides is
// decoded straight to that size through the decoder's own downscaling, which is several times
// faster than decoding every pixel; other files (and JPEGs shown nearly at full size) decode whole.
std::optional<LoadedImage> loadImageFromDataAtSize(const QByteArray& bytes,
                                                   const std::function<QSize(const HeaderInfo&)>& sizeFor);

// Sets the resolution saved with the image; axes of 0 or less mean "none". Positive values are
// also set on the QImage (dots per metre), so painting and printing code sees them.
void setDpi(LoadedImage& loaded, Dpi dpi);

} // namespace tw::image
