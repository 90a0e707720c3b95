#include "inserts/PictureSources.h"

#include "document/PictureHandover.h"
#include "document/ToolState.h"
#include "platform/image/FileBytes.h"
#include "platform/image/ImageFile.h"
#include "platform/image/PenDrawing.h"
#include "platform/image/PictureTransparency.h"

namespace tw::inserts {

namespace {

using image::TransparencyKind;

enum class NameKind { Png, Gif, Other };

NameKind nameKind(const QString& path)
{
    const QString ending = path.right(3);
    if (ending.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0)
        return NameKind::Png;
    if (ending.compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0)
        return NameKind::Gif;
    return NameKind::Other;
}

void takeTransparency(ChosenPicture& chosen, const image::PictureTransparency& t, qint16 keyedMode)
{
    if (t.kind == TransparencyKind::AlphaChannel) {
        chosen.mode = document::Mode::PlacePngAlpha;
        chosen.alphaMask = image::alphaChannelMask(chosen.picture);
    } else if (t.kind == TransparencyKind::KeyColour) {
        chosen.mode = keyedMode;
        chosen.keyColour = image::colourRef(t.keyColour);
    }
}

} // namespace

std::optional<ChosenPicture> readPictureFile(const QString& path, int twipsPerPixelX, int twipsPerPixelY)
{
    const std::optional<QByteArray> bytes = image::readImageFileBytes(path);
    if (!bytes)
        return std::nullopt;
    std::optional<image::LoadedImage> loaded = image::loadImageFromData(*bytes);
    if (!loaded)
        return std::nullopt;

    ChosenPicture chosen;
    chosen.mode = document::Mode::PlacePicture;
    chosen.picture = std::move(loaded->image);
    const qint64 width = chosen.picture.width();
    const qint64 height = chosen.picture.height();
    switch (nameKind(path)) {
    case NameKind::Gif:
        takeTransparency(chosen, image::gifTransparency(*bytes), document::Mode::PlaceGif);
        chosen.size = plainPictureSize(width, height, twipsPerPixelX);
        break;
    case NameKind::Png:
        takeTransparency(chosen, image::pngTransparency(*bytes), document::Mode::PlacePngKeyed);
        chosen.size = filePictureSize(width, height, loaded->dpi.x, twipsPerPixelX, twipsPerPixelY);
        break;
    case NameKind::Other:
        chosen.size = filePictureSize(width, height, loaded->dpi.x, twipsPerPixelX, twipsPerPixelY);
        break;
    }
    if (chosen.mode == document::Mode::PlacePngAlpha && chosen.alphaMask.isNull())
        return std::nullopt;
    return chosen;
}

ChosenPicture clipboardChoice(const QImage& picture, int twipsPerPixelX)
{
    ChosenPicture chosen;
    chosen.mode = document::Mode::PlaceClipboard;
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
    chosen.size = scanPictureSize(chosen.picture.width(), chosen.picture.height(), loaded->dpi.x, twipsPerPixelX,
                                  twipsPerPixelY);
    return chosen;
}

void handOver(const ChosenPicture& chosen, document::PictureHandover& handover)
{
    handover.pictureWidthPx = chosen.size.width;
    handover.pictureHeightPx = chosen.size.height;
    handover.pictureScaled = chosen.size.scaled;
    handover.pictureKeyColour = chosen.keyColour;
    handover.picture = chosen.picture;
    handover.alphaMask = chosen.alphaMask;
}

} // namespace tw::inserts
