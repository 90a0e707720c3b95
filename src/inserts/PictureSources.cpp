/*
 * Turns a picture file, a clipboard image or a scan into a ChosenPicture: its pixels, its size on
 * the page in screen pixels, the tool mode that places it, and its transparency. A file or scan
 * that cannot be used comes back as an empty optional, so the handover is not touched. handOver()
 * copies a good result into the session's handover but leaves out the mode, which the calling
 * command sets itself.
 */
#include "inserts/PictureSources.h"

#include "document/PictureHandover.h"
#include "document/ToolState.h"
#include "inserts/ScaleDialog.h"
#include "platform/image/FileBytes.h"
#include "platform/image/ImageFile.h"
#include "platform/image/PenDrawing.h"
#include "platform/image/PictureResolution.h"
#include "platform/image/PictureTransparency.h"

namespace tw::inserts {

namespace {

using image::TransparencyKind;

enum class NameKind { Png, Gif, Other };

// Goes by the last three characters, not by the content: "photo.PNG" is Png, while "photo.jpeg"
// ends in "peg" and is Other. The answer picks both the size rule and the transparency reader.
NameKind nameKind(const QString& path)
{
    const QString ending = path.right(3);
    if (ending.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0)
        return NameKind::Png;
    if (ending.compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0)
        return NameKind::Gif;
    return NameKind::Other;
}

// The picture's pixels on the page must be decodable too: a narrow, very tall picture of a low
// resolution can grow beyond the decode limit when it is widened.
bool fitsOnPage(const PictureSizePx& size) { return !image::exceedsDecodeLimit(size.width, size.height); }

// Needs chosen.picture already filled, since the mask and the key colour are worked out from its
// pixels. With neither kind of transparency the mode set by the caller stands.
void takeTransparency(ChosenPicture& chosen, const image::PictureTransparency& t, qint16 keyedMode)
{
    if (t.kind == TransparencyKind::AlphaChannel) {
        chosen.mode = document::Mode::PlacePngAlpha;
        chosen.alphaMask = image::alphaChannelMask(chosen.picture);
    } else if (t.kind == TransparencyKind::KeyColour) {
        chosen.mode = keyedMode;
        // What was opaque stays opaque: the transparent part takes a colour no other pixel has.
        chosen.keyColour = image::colourRef(image::keyColourFreeOf(chosen.picture, t.keyColour));
    }
}

} // namespace

std::optional<ChosenPicture> readPictureFile(const QString& path, int twipsPerPixelX, int twipsPerPixelY)
{
    const std::optional<QByteArray> bytes = image::readImageFileBytes(path);
    if (!bytes)
        return std::nullopt;
    const NameKind kind = nameKind(path);
    // One rule for both uses below, before and after decoding, so the two sizes agree. A JPG of
    // 3000 × 2000 pixels at 300 dpi and 15 twips per pixel gives 960 pixels, which is 14400 twips
    // and over the limit, so it becomes 561 × 374.
    const auto sizeOnPage = [&](qint64 width, qint64 height, int dpi) {
        return kind == NameKind::Gif ? plainPictureSize(width, height, twipsPerPixelX)
                                     : filePictureSize(width, height, dpi, twipsPerPixelX, twipsPerPixelY);
    };
    // A picture keeps its pixels up to 600 dpi at its placed size; a photograph finer than that
    // even at the scale dialog's largest magnification is decoded straight to that many pixels.
    std::optional<image::LoadedImage> loaded =
        image::loadImageFromDataAtSize(*bytes, [&](const image::HeaderInfo& header) {
            const PictureSizePx size = sizeOnPage(header.width, header.height, header.dpi.completed().x);
            return image::maxPicturePixels(QSize(size.width * twipsPerPixelX, size.height * twipsPerPixelY)
                                           * (ScaleDialogLargestPercent / 100));
        });
    if (!loaded)
        return std::nullopt;

    ChosenPicture chosen;
    chosen.mode = document::Mode::PlacePicture;
    chosen.picture = std::move(loaded->image);
    // Measured from fileSize, not from the decoded picture, which may have been reduced above.
    // Taking the reduced width with the file's resolution would shrink the picture on the page.
    chosen.size = sizeOnPage(loaded->fileSize.width(), loaded->fileSize.height(), loaded->dpi.x);
    if (kind == NameKind::Gif)
        takeTransparency(chosen, image::gifTransparency(*bytes), document::Mode::PlaceGif);
    else if (kind == NameKind::Png)
        takeTransparency(chosen, image::pngTransparency(*bytes), document::Mode::PlacePngKeyed);
    // A picture in alpha mode without a mask could not be placed as intended, so it is refused
    // like an unreadable file.
    if ((chosen.mode == document::Mode::PlacePngAlpha && chosen.alphaMask.isNull()) || !fitsOnPage(chosen.size))
        return std::nullopt;
    return chosen;
}

ChosenPicture clipboardChoice(const QImage& picture, int twipsPerPixelX)
{
    ChosenPicture chosen;
    chosen.mode = document::Mode::PlaceClipboard;
    // Laying the picture over white settles its transparency here, so the clipboard mode needs
    // neither mask nor key colour.
    chosen.picture = image::laidOverWhite(picture);
    chosen.size = plainPictureSize(chosen.picture.width(), chosen.picture.height(), twipsPerPixelX);
    return chosen;
}

std::optional<ChosenPicture> readScannedPicture(const QString& path, int twipsPerPixelX, int twipsPerPixelY)
{
    std::optional<image::LoadedImage> loaded = image::loadImage(path);
    if (!loaded)
        return std::nullopt;
    ChosenPicture chosen;
    chosen.mode = document::Mode::PlacePicture;
    chosen.picture = std::move(loaded->image);
    // A side of 0 is possible here and is left for InsertPictureFromScanner() to test.
    chosen.size = scanPictureSize(chosen.picture.width(), chosen.picture.height(), loaded->dpi.x, twipsPerPixelX,
                                  twipsPerPixelY);
    if (!fitsOnPage(chosen.size))
        return std::nullopt;
    return chosen;
}

void handOver(const ChosenPicture& chosen, document::PictureHandover& handover)
{
    // Mask and key colour are written even when the picture has none, so those of an earlier
    // picture cannot linger. The scale and the path are not set here.
    handover.pictureWidthPx = chosen.size.width;
    handover.pictureHeightPx = chosen.size.height;
    handover.pictureScaled = chosen.size.scaled;
    handover.pictureKeyColour = chosen.keyColour;
    handover.picture = chosen.picture;
    handover.alphaMask = chosen.alphaMask;
}

} // namespace tw::inserts
