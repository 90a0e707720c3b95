#include "print/job/PageBitmapMemory.h"

#include "platform/image/LargeImage.h"

namespace tw::print {

QImage allocatePageBitmap(QSize size)
{
    if (size.isEmpty())
        return {};
    QImage image = image::allocateLargeImage(size.width(), size.height(), QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(0xffffffff); // white, with the unused fourth byte set as Qt's fill does
    return image;
}

} // namespace tw::print
