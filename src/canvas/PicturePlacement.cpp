#include "canvas/PicturePlacement.h"

#include "canvas/CanvasHost.h"
#include "canvas/FigureTools.h"
#include "canvas/geometry/ToolRows.h"
#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "document/StepNames.h"
#include "document/ToolState.h"
#include "document/UndoRecords.h"
#include "platform/image/ImageFile.h"
#include "platform/image/PenDrawing.h"
#include "platform/image/PictureResolution.h"
#include "platform/image/PictureTransparency.h"
#include "platform/Prompts.h"
#include "platform/Rounding.h"

#include <QFile>

#include <optional>

namespace tw::canvas {

namespace {

namespace Mode = document::Mode;
namespace Kind = overlay::FigureKind;

constexpr qint32 kWhite = 16777215; // the key colour of seals and hand drawings
// The largest qint16. Move mode holds a row as its index plus 1, so the last permitted row, index
// 32766, is held as 32767 and still fits.
constexpr qint32 kLargestCount = 32767;
constexpr float kDrawingScale = 0.25f; // the handwriting pad draws four times enlarged
constexpr float kSealScale = 1.0f;

// The pixels of picture element k (and alpha element a in mode 51).
struct ElementPictures {
    QImage picture;
    QImage alpha;
};

// Checked before scaling or allocating, so that an empty or oversized element fails early instead
// of reaching QImage.
bool placeableSize(int w, int h) { return w > 0 && h > 0 && !image::exceedsDecodeLimit(w, h); }

// The picture as the store keeps it: its own pixels, up to 600 dpi at the box the row gives it
// (reduced smoothly for photographs and masks, to the nearest pixel where a key colour must stay
// exactly that colour), as opaque 32-bit pixels.
QImage toStoredPicture(const QImage& source, QSize boxTwips, bool smooth)
{
    if (source.isNull())
        return {};
    return image::capToBox(source, boxTwips, smooth).convertToFormat(QImage::Format_RGB32);
}

// Where the mask is black the picture turns white, where it is white the picture stays, grey
// lightens it: picture OR (NOT mask), channel by channel.
void applyMask(QImage& picture, const QImage& mask)
{
    // Expects a mask at least as large as the picture. A channel of 0x40 under a mask of 0xF0
    // becomes 0x40 OR 0x0F = 0x4F, a little lighter; the top byte of each pixel is not altered.
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] |= ~m[x] & 0x00FFFFFFu;
    }
}

std::optional<ElementPictures> pendingPictures(const document::PictureHandover& h, qint16 mode, QSize boxTwips)
{
    if (h.picture.isNull() || !placeableSize(h.pictureWidthPx, h.pictureHeightPx))
        return std::nullopt;
    ElementPictures made;
    switch (mode) {
    case Mode::PlacePicture:
    case Mode::PlaceClipboard:
        made.picture = toStoredPicture(image::laidOverWhite(h.picture), boxTwips, true);
        break;
    case Mode::PlacePngAlpha:
        if (h.alphaMask.isNull())
            return std::nullopt;
        made.picture = toStoredPicture(image::colourSamples(h.picture), boxTwips, true);
        // The mask takes exactly the picture's pixels, so that it applies pixel by pixel.
        if (!made.picture.isNull())
            made.alpha = h.alphaMask.scaled(made.picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
        if (made.alpha.isNull())
            return std::nullopt;
        applyMask(made.picture, made.alpha);
        break;
    case Mode::PlacePngKeyed:
    case Mode::PlaceGif:
        made.picture = toStoredPicture(
            image::withKeyColourForTransparent(h.picture, image::colourFromRef(h.pictureKeyColour)), boxTwips, false);
        break;
    default:
        return std::nullopt;
    }
    if (made.picture.isNull())
        return std::nullopt;
    return made;
}

// picLabel's pixels as the store keeps them: a seal or a hand drawing with the pixels it was
// made with (white is its key colour, so a reduction takes the nearest pixel).
QImage stagedPicture(const document::StagingPicture& staging, QSize boxTwips)
{
    if (staging.isEmpty() || !placeableSize(staging.picture.width(), staging.picture.height()))
        return {};
    return toStoredPicture(image::laidOverWhite(staging.picture), boxTwips, false);
}

qint32 rowKind(qint16 mode)
{
    switch (mode) {
    case Mode::PlacePicture:
    case Mode::PlaceClipboard: return Kind::Picture;
    case Mode::PlaceDrawing:
    case Mode::PlaceSeal: return Kind::StampedPicture;
    default: return mode; // 51, 54 and 55 make rows of their own number
    }
}

// What the value means depends on the mode: the number the new mask will get, or the key colour.
// For the mask it has to be read before the mask is added.
qint32 secondValue(const document::Session& session, qint16 mode)
{
    switch (mode) {
    case Mode::PlacePngAlpha: return session.overlay.alphas().count();
    case Mode::PlacePngKeyed:
    case Mode::PlaceGif: return qint32(session.pictureHandover.pictureKeyColour);
    case Mode::PlaceDrawing:
    case Mode::PlaceSeal: return kWhite;
    default: return 0;
    }
}

// The counts are 16-bit: the 32768th row, picture or mask cannot be numbered.
std::optional<QString> fullCount(const document::Session& session, bool needsAlpha)
{
    const overlay::Overlay& o = session.overlay;
    if (o.figures().count() >= kLargestCount)
        return QStringLiteral("図形と画像は合わせて %1 個までしか置けません。").arg(kLargestCount);
    if (o.pictures().count() >= kLargestCount || (needsAlpha && o.alphas().count() >= kLargestCount))
        return QStringLiteral("画像は %1 枚までしか置けません（削除した画像も数に入ります）。")
            .arg(kLargestCount);
    return std::nullopt;
}

// The handover is not released on this path.
void failed(document::Session& session)
{
    document::ShapeFlag0(session);
    session.renderer.ForString2();
}

void recordPlacement(document::Session& session, int r)
{
    const qint16 mode = session.toolMode;
    const QString name = mode == Mode::PlaceSeal      ? document::StepName::PlaceSeal
                         : mode == Mode::PlaceDrawing ? document::StepName::PlaceDrawing
                                                      : document::StepName::PlacePicture;
    recordRowStep(session, document::Action::NewPicture, name, session.overlay.figures().row(r), r);
}

void placeLeft(document::Session& session, CanvasHost& host, QPointF p)
{
    const qint16 mode = session.toolMode;
    document::PictureHandover& handover = session.pictureHandover;
    const bool staged = mode == Mode::PlaceDrawing || mode == Mode::PlaceSeal;
    const QSize box = handover.picLabel.sizeTwips;
    if (staged) {
        handover.pictureWidthPx = platform::roundHalfEven(double(box.width()) / session.twipsPerPixelX);
        handover.pictureHeightPx = platform::roundHalfEven(double(box.height()) / session.twipsPerPixelY);
        handover.pictureScale = mode == Mode::PlaceDrawing ? kDrawingScale : kSealScale;
    }
    // A seal takes its box in twips as its resolution gave it (a 15.24 mm seal stays 15.24 mm),
    // not rounded to the screen's pixels: one twip is one twip.
    const bool seal = mode == Mode::PlaceSeal;
    const overlay::FigureRow row = placedPictureRow(
        rowKind(mode), p.x(), p.y(), seal ? box.width() : handover.pictureWidthPx,
        seal ? box.height() : handover.pictureHeightPx, handover.pictureScale, seal ? 1 : session.twipsPerPixelX,
        seal ? 1 : session.twipsPerPixelY, session.overlay.pictures().count(), secondValue(session, mode));
    const QSize boxTwips(row[3] - row[1], row[4] - row[2]);
    std::optional<ElementPictures> made;
    if (staged) {
        QImage element = stagedPicture(handover.picLabel, boxTwips);
        if (!element.isNull())
            made = ElementPictures{std::move(element), {}};
    } else {
        made = pendingPictures(handover, mode, boxTwips);
    }
    if (!made) {
        failed(session);
        return;
    }
    if (const auto reason = fullCount(session, mode == Mode::PlacePngAlpha)) {
        session.prompts().message({*reason, QStringLiteral("画像の配置"), platform::PromptIcon::Warning,
                                   platform::PromptButtons::Ok});
        failed(session);
        return;
    }

    overlay::Overlay& overlay = session.overlay;
    overlay.pictures().add(made->picture);
    if (mode == Mode::PlacePngAlpha)
        overlay.alphas().add(made->alpha);
    overlay.addFigure(row);
    session.commands.enableOverlayCommands();
    const int r = overlay.figures().count() - 1;
    recordPlacement(session, r);
    drawFigureOnPage(session, overlay.figures().row(r));
    session.renderer.ForShape();
    overlay.setDirty(true);
    handover.releasePicture();

    if ((mode == Mode::PlacePicture || mode == Mode::PlaceClipboard) && !session.tempFolder.isEmpty()) {
        const QString scanFile = session.tempFolder + QStringLiteral("scan.bmp");
        if (QFile::exists(scanFile))
            QFile::remove(scanFile);
    }
    if (mode == Mode::PlaceSeal)
        host.showFigurePalette();
    session.scene.changed();
}

} // namespace

void placementPress(document::Session& session, CanvasHost& host, QPointF p, bool rightButton)
{
    if (!rightButton) {
        placeLeft(session, host, p);
        return;
    }
    const qint16 mode = session.toolMode;
    // A right press adds no row. These three modes go through ForString2 alone, the other
    // placement modes through CommandChr.
    if (mode == Mode::PlacePicture || mode == Mode::PlacePngAlpha || mode == Mode::PlaceClipboard)
        session.renderer.ForString2();
    else
        document::CommandChr(session);
}

} // namespace tw::canvas
