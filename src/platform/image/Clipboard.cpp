#include "platform/image/Clipboard.h"

#include "platform/image/ImageFile.h"
#include "platform/image/ImageHeaders.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

namespace tw::image {

namespace {

using Status = ClipboardPicture::Status;

ClipboardPicture tooLarge(QSize size) { return {Status::TooLarge, {}, size}; }

// Decodes picture bytes of a MIME type such as "image/png"; the header's size is checked first.
ClipboardPicture decodeOffered(const QByteArray& bytes, const QString& mimeType)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, mimeType.mid(6).toLatin1());
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QSize declared = reader.size();
    if (declared.isValid() && exceedsDecodeLimit(declared.width(), declared.height()))
        return tooLarge(declared);
    if (sniffImageFormat(bytes) != ImageFormat::Unknown) {
        // PNG, JPEG, BMP and GIF go through our own loader, which checks the whole file.
        auto loaded = loadImageFromData(bytes);
        return loaded ? ClipboardPicture{Status::Ok, std::move(loaded->image), {}} : ClipboardPicture{};
    }
    if (!declared.isValid())
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return {Status::Ok, std::move(image), {}};
}

} // namespace

QImage clipboardImage()
{
    if (!qGuiApp)
        return {};
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->image() : QImage();
}

ClipboardPicture clipboardPicture()
{
    if (!qGuiApp)
        return {};
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime)
        return {};
    // Bytes another program offers: their header tells the size before anything is decoded.
    for (const QString& format : mime->formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        const QByteArray bytes = mime->data(format);
        if (bytes.isEmpty())
            continue;
        ClipboardPicture picture = decodeOffered(bytes, format);
        if (picture.status != Status::None)
            return picture;
    }
    // A picture put there in this process (or converted by the platform) is already an image.
    if (!mime->hasImage())
        return {};
    QImage image = qvariant_cast<QImage>(mime->imageData());
    if (image.isNull())
        return {};
    if (exceedsDecodeLimit(image.width(), image.height()))
        return tooLarge(image.size());
    return {Status::Ok, std::move(image), {}};
}

} // namespace tw::image
