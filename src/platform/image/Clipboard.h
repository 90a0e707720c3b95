// The picture on the system clipboard, as an image, with its size checked before it is decoded.
#pragma once

#include <QImage>
#include <QSize>

namespace tw::image {

// The clipboard's picture; a null image when it holds none (or there is no application object).
QImage clipboardImage();

struct ClipboardPicture {
    enum class Status {
        None,     // no picture, or one that cannot be decoded
        TooLarge, // the picture declares a size beyond the decode limit; it was not decoded
        Ok,
    };
    Status status = Status::None;
    QImage image;      // Ok: the picture as decoded (it may have alpha)
    QSize declaredSize; // TooLarge: the size the picture declared
};

// The clipboard's picture. Picture bytes offered by another program (image/png, image/bmp …) are
// checked from their header against the decode limit of ImageFile.h before they are decoded; a
// picture this program put there is taken as it is, when its size is within the limit.
ClipboardPicture clipboardPicture();

} // namespace tw::image
