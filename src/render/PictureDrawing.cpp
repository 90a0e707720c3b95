#include "render/PictureDrawing.h"

#include "platform/image/ImageSurface.h"
#include "render/FigureRenderer.h"
#include "render/KeyedPixels.h"

#include <QPaintEngine>
#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace tw::render {

namespace {

QImage opaqueOverWhite(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
    p.end();
    return flat;
}

QSize boxSize(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    const qint64 w = std::abs(qint64(x2) - x1);
    const qint64 h = std::abs(qint64(y2) - y1);
    return {int(std::min<qint64>(w, std::numeric_limits<int>::max())),
            int(std::min<qint64>(h, std::numeric_limits<int>::max()))};
}

// The size a picture is reduced to for a box: each side that has more pixels than the box takes
// the box's. Empty unless a side has at least twice the box's pixels: below that taking the nearest
// pixel (as pictures of the screen's resolution always were) shows the picture as well, and costs
// no reduction on the first redraw.
QSize reducedSize(QSize picture, QSize box)
{
    if (qint64(picture.width()) < 2 * qint64(box.width()) && qint64(picture.height()) < 2 * qint64(box.height()))
        return {};
    return {std::min(picture.width(), box.width()), std::min(picture.height(), box.height())};
}

// The mean of two or four 32-bit pixels, channel by channel (premultiplied pixels stay so).
inline QRgb mean2(QRgb a, QRgb b)
{
    return ((((a & 0xFF00FF00u) >> 1) + ((b & 0xFF00FF00u) >> 1)) & 0xFF00FF00u)
           | ((((a & 0x00FF00FFu) + (b & 0x00FF00FFu)) >> 1) & 0x00FF00FFu);
}
inline QRgb mean4(QRgb a, QRgb b, QRgb c, QRgb d) { return mean2(mean2(a, b), mean2(c, d)); }

// Half the pixels on each axis that has at least four times `target`'s: every pixel the mean of
// the two or four it stands for (a last odd row or column is left out). `fetch(line, x)` reads the
// source, so that a keyed picture is made transparent in the same pass.
template <typename Fetch>
QImage halved(const QImage& source, QSize target, QImage::Format format, Fetch fetch)
{
    const bool alongX = source.width() >= 4 * target.width();
    const bool alongY = source.height() >= 4 * target.height();
    QImage out(alongX ? source.width() / 2 : source.width(), alongY ? source.height() / 2 : source.height(), format);
    if (out.isNull())
        return {};
    for (int y = 0; y < out.height(); ++y) {
        const auto* top = reinterpret_cast<const QRgb*>(source.constScanLine(alongY ? 2 * y : y));
        const auto* bottom = reinterpret_cast<const QRgb*>(source.constScanLine(alongY ? 2 * y + 1 : y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (alongX)
                line[x] = mean4(fetch(top, 2 * x), fetch(top, 2 * x + 1), fetch(bottom, 2 * x), fetch(bottom, 2 * x + 1));
            else
                line[x] = mean2(fetch(top, x), fetch(bottom, x));
        }
    }
    return out;
}

// Halved until within four times `size`, then smoothed to it: the mean of the pixels each target
// pixel covers, as Qt's smooth scaling takes it, for a fraction of its work on large reductions.
QImage reduced(QImage image, QSize size)
{
    const auto same = [](const QRgb* line, int x) { return line[x]; };
    while (!image.isNull() && (image.width() >= 4 * size.width() || image.height() >= 4 * size.height()))
        image = halved(image, size, image.format(), same);
    return image.isNull() || image.size() == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage reduceOpaque(const QImage& picture, QSize size)
{
    return reduced(opaqueOverWhite(picture).convertToFormat(QImage::Format_RGB32), size);
}

QImage reduceKeyed(const QImage& picture, quint32 keyColour, QSize size)
{
    const KeyedPixels keyed(picture, keyColour);
    if (keyed.source.width() < 4 * size.width() && keyed.source.height() < 4 * size.height())
        return reduced(keyedTransparent(picture, keyColour), size);
    // The first halving reads the picture itself and leaves its key colour transparent.
    return reduced(halved(keyed.source, size, QImage::Format_ARGB32_Premultiplied, keyed), size);
}

// True for a picture of many colours, a photograph: more than 256 among its pixels (a sample of
// them on large pictures). Seals, hand drawings, logos, line art and scanned text have few.
bool photographic(const QImage& picture)
{
    const QImage rgb = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB32);
    constexpr int kEnough = 256;
    constexpr qint64 kSample = 65536;
    const qint64 pixels = qint64(rgb.width()) * rgb.height();
    const int step = int(std::max<qint64>(1, pixels / kSample));
    QSet<QRgb> colours;
    for (qint64 i = 0; i < pixels; i += step) {
        colours.insert(rgb.pixel(int(i % rgb.width()), int(i / rgb.width())) & 0x00FFFFFFu);
        if (colours.size() > kEnough)
            return true;
    }
    return false;
}

// The whole picture into a PDF or a printer: its own pixels, not smoothed where the device enlarges
// it; kept exactly (no JPEG around lines and letters) unless `lossless` is false, which only a
// photograph gets (JPEG at Qt's quality 94, a fraction of the time and size of a lossless one).
void drawWhole(QPainter& painter, const QImage& picture, qint32 x1, qint32 y1, qint32 x2, qint32 y2,
               bool lossless = true)
{
    painter.save();
    painter.setRenderHint(QPainter::LosslessImageRendering, lossless);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    image::imageOut(painter, picture, x1, y1, x2, y2, false);
    painter.restore();
}

// Where the mask is white the picture shows, where it is black nothing: the mask as alpha.
QImage maskedTransparent(const QImage& picture, const QImage& mask)
{
    QImage colour = opaqueOverWhite(picture).convertToFormat(QImage::Format_ARGB32);
    QImage alpha = opaqueOverWhite(mask).convertToFormat(QImage::Format_RGB32);
    if (alpha.size() != colour.size())
        alpha = alpha.scaled(colour.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < colour.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(colour.scanLine(y));
        const auto* m = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
        for (int x = 0; x < colour.width(); ++x)
            out[x] = (out[x] & 0x00FFFFFFu) | (quint32(qGray(m[x])) << 24);
    }
    return colour;
}

// The mask combined with OR, then the picture with AND, both stretched smoothly (half-tone).
void maskedRasterOps(QPainter& painter, const QImage& picture, const QImage& mask, qint32 x1, qint32 y1,
                     qint32 x2, qint32 y2)
{
    painter.save();
    if (!mask.isNull()) {
        painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        image::imageOut(painter, opaqueOverWhite(mask).convertToFormat(QImage::Format_RGB32), x1, y1, x2, y2,
                        true);
    }
    if (!picture.isNull()) {
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        image::imageOut(painter, opaqueOverWhite(picture).convertToFormat(QImage::Format_RGB32), x1, y1, x2,
                        y2, true);
    }
    painter.restore();
}

} // namespace

template <typename Make>
WholePicture PictureReductions::kept(const Key& key, Make make)
{
    WholePicture picture = remembered(key);
    if (picture.image.isNull()) {
        picture = make();
        remember(key, picture);
    }
    return picture;
}

QImage PictureReductions::opaque(const QImage& picture, QSize size)
{
    return kept({Kind::Opaque, picture.cacheKey(), 0, 0, size},
                [&] { return WholePicture{reduceOpaque(picture, size)}; }).image;
}

QImage PictureReductions::keyed(const QImage& picture, quint32 keyColour, QSize size)
{
    return kept({Kind::Keyed, picture.cacheKey(), 0, keyColour & 0xFFFFFFu, size},
                [&] { return WholePicture{reduceKeyed(picture, keyColour, size)}; }).image;
}

WholePicture PictureReductions::opaqueWhole(const QImage& picture)
{
    return kept({Kind::Opaque, picture.cacheKey(), 0, 0, {}}, [&] { return wholeOpaque(picture); });
}

QImage PictureReductions::keyedWhole(const QImage& picture, quint32 keyColour)
{
    return kept({Kind::Keyed, picture.cacheKey(), 0, keyColour & 0xFFFFFFu, {}},
                [&] { return WholePicture{keyedTransparent(picture, keyColour)}; }).image;
}

WholePicture PictureReductions::maskedWhole(const QImage& picture, const QImage& mask)
{
    return kept({Kind::Masked, picture.cacheKey(), mask.cacheKey(), 0, {}},
                [&] { return wholeMasked(picture, mask); });
}

WholePicture PictureReductions::remembered(const Key& key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return {};
    it->lastUse = ++m_uses;
    return it->picture;
}

void PictureReductions::remember(const Key& key, const WholePicture& picture)
{
    const qint64 size = picture.image.sizeInBytes();
    if (picture.image.isNull() || size > m_maxBytes)
        return;
    while (m_bytes + size > m_maxBytes && !m_entries.isEmpty()) {
        auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        m_bytes -= oldest->picture.image.sizeInBytes();
        m_entries.erase(oldest);
    }
    m_entries.insert(key, {picture, ++m_uses});
    m_bytes += size;
}

bool drawsPixels(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

QImage keyedTransparent(const QImage& picture, quint32 keyColour)
{
    if (picture.isNull())
        return {};
    const KeyedPixels keyed(picture, keyColour);
    QImage out(keyed.source.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return {};
    for (int y = 0; y < out.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(keyed.source.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = keyed(in, x);
    }
    return out;
}

WholePicture wholeOpaque(const QImage& picture)
{
    return {opaqueOverWhite(picture), photographic(picture)};
}

WholePicture wholeMasked(const QImage& picture, const QImage& mask)
{
    return {mask.isNull() ? opaqueOverWhite(picture) : maskedTransparent(picture, mask), photographic(picture)};
}

void drawOpaquePicture(QPainter& painter, const QImage& picture, qint32 x1, qint32 y1, qint32 x2,
                       qint32 y2, PictureReductions* reductions)
{
    if (picture.isNull())
        return;
    if (!drawsPixels(painter)) {
        const WholePicture whole = reductions ? reductions->opaqueWhole(picture) : wholeOpaque(picture);
        drawWhole(painter, whole.image, x1, y1, x2, y2, !whole.photographic);
        return;
    }
    const QSize reduced = reducedSize(picture.size(), boxSize(x1, y1, x2, y2));
    if (reduced.isEmpty()) {
        image::imageOut(painter, opaqueOverWhite(picture), x1, y1, x2, y2, false);
        return;
    }
    const QImage small = reductions ? reductions->opaque(picture, reduced) : reduceOpaque(picture, reduced);
    image::imageOut(painter, small, x1, y1, x2, y2, false);
}

void drawKeyedPicture(QPainter& painter, const QImage& picture, quint32 keyColour, qint32 x1,
                      qint32 y1, qint32 x2, qint32 y2, PictureReductions* reductions)
{
    if (picture.isNull() || x1 == x2 || y1 == y2)
        return;
    if (!drawsPixels(painter)) {
        drawWhole(painter, reductions ? reductions->keyedWhole(picture, keyColour) : keyedTransparent(picture, keyColour),
                  x1, y1, x2, y2);
        return;
    }
    const QSize reduced = reducedSize(picture.size(), boxSize(x1, y1, x2, y2));
    if (reduced.isEmpty()) {
        KeyedStretchCopy(painter, x1, y1, x2 - x1, y2 - y1, picture, keyColour);
        return;
    }
    const QImage small =
        reductions ? reductions->keyed(picture, keyColour, reduced) : reduceKeyed(picture, keyColour, reduced);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    image::imageOut(painter, small, x1, y1, x2, y2, false);
    painter.restore();
}

void drawMaskedPicture(QPainter& painter, const QImage& picture, const QImage& mask, qint32 x1,
                       qint32 y1, qint32 x2, qint32 y2, PictureReductions* reductions)
{
    if (x1 == x2 || y1 == y2)
        return;
    if (!drawsPixels(painter)) {
        if (picture.isNull())
            return;
        const WholePicture whole = reductions ? reductions->maskedWhole(picture, mask) : wholeMasked(picture, mask);
        drawWhole(painter, whole.image, x1, y1, x2, y2, !whole.photographic);
        return;
    }
    const QSize box = boxSize(x1, y1, x2, y2);
    const auto reduce = [&](const QImage& source) {
        const QSize reduced = reducedSize(source.size(), box);
        if (source.isNull() || reduced.isEmpty())
            return source;
        return reductions ? reductions->opaque(source, reduced) : reduceOpaque(source, reduced);
    };
    maskedRasterOps(painter, reduce(picture), reduce(mask), x1, y1, x2, y2);
}

void drawCheckMark(QPainter& painter, const QImage& tick, qint32 x1, qint32 y1, qint32 x2, qint32 y2,
                   quint32 keyColour, PictureReductions* reductions)
{
    if (!drawsPixels(painter)) {
        if (x1 != x2 && y1 != y2)
            drawWhole(painter, reductions ? reductions->keyedWhole(tick, keyColour) : keyedTransparent(tick, keyColour),
                      x1, y1, x2, y2);
        return;
    }
    KeyedStretchCopy(painter, x1, y1, x2 - x1, y2 - y1, tick, keyColour);
}

} // namespace tw::render
