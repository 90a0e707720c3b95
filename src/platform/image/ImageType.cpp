/*
 * Reduces an image to the few facts that later choices need: depth, size and greyness. For a
 * loaded file the recorded depth counts, for an image in memory the depth follows from its pixel
 * format. The JPEG test judges such a result, and the bitmap header takes its bit count from the
 * in-memory form.
 */
#include "platform/image/ImageType.h"

#include "platform/image/ImageFile.h"

#include <algorithm>

namespace tw::image {

ImageType imageType(const LoadedImage& loaded)
{
    ImageType type;
    type.bitsPerPixel = loaded.bitsPerPixel;
    type.width = loaded.image.width();
    type.height = loaded.image.height();
    // A grey flag at another depth is dropped, so a 16-bit grey file reports grey as false and
    // fails the JPEG test.
    type.grey = loaded.grey && loaded.bitsPerPixel == 8;
    return type;
}

ImageType imageType(const QImage& image)
{
    ImageType type;
    if (image.isNull())
        return type;
    type.width = image.width();
    type.height = image.height();
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        type.bitsPerPixel = 1;
        break;
    case QImage::Format_Indexed8:
        type.bitsPerPixel = 8;
        type.grey = isGreyColourTable(image.colorTable());
        break;
    case QImage::Format_Grayscale8:
        type.bitsPerPixel = 8;
        type.grey = true;
        break;
    default:
        // RGB32 stores 32 bits but one byte carries no colour, so it counts as 24; RGB16 keeps its
        // depth of 16.
        if (!image.hasAlphaChannel() && (image.depth() == 24 || image.depth() == 32))
            type.bitsPerPixel = 24;
        else
            type.bitsPerPixel = image.depth();
        break;
    }
    return type;
}

bool mayBeSavedAsJpeg(const ImageType& type)
{
    return type.bitsPerPixel == 24 || (type.bitsPerPixel == 8 && type.grey);
}

bool isGreyColourTable(const QList<QRgb>& table)
{
    // std::all_of is true for an empty range, hence the separate test for an empty table.
    return !table.isEmpty() && std::all_of(table.cbegin(), table.cend(), [](QRgb c) {
        return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
    });
}

BitmapHeader bitmapHeader(const QImage& image)
{
    BitmapHeader header;
    header.width = image.width();
    header.height = image.height();
    header.bitCount = quint16(imageType(image).bitsPerPixel);
    return header;
}

} // namespace tw::image
