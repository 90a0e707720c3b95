/*
 * Draws figure outlines either by stroking them or by filling remembered pixel rectangles. draw()
 * lets accepts() check the painter, then looks up the key: an unknown key is stroked and noted,
 * its second drawing goes through capture(), and later ones go straight to fill(). capture()
 * strokes in black on one surface shared by the keys, reads the ink back as rectangles and wipes
 * it, so the surface has to be white between captures.
 */
#include "render/OutlineStamps.h"

#include "platform/image/PenDrawing.h"

#include <QRegion>

#include <algorithm>

namespace tw::render {

namespace {

constexpr QRgb kBlank = 0xFFFFFFFFu; // the capture surface's white
constexpr int kRing = 4;

// Runs of inked pixels in the area, each run merged with the identical run of the row above.
std::vector<QRect> inkedRects(const QImage& surface, const QRect& area)
{
    std::vector<QRect> rects;
    // Holds only rectangles that reach down to the row just above; a blank row empties it, so ink
    // below a gap starts a new rectangle. A run at x 5 to 7 on rows 2, 3 and 4 ends as one
    // rectangle 3 wide and 3 high.
    std::vector<size_t> above; // indices in rects of the previous row's runs, left to right
    std::vector<size_t> here;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(surface.constScanLine(y));
        here.clear();
        size_t a = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            if (line[x] == kBlank)
                continue;
            const int start = x;
            while (x + 1 <= area.right() && line[x + 1] != kBlank)
                ++x;
            const int length = x - start + 1;
            // Runs and entries both go left to right, so a only moves forward within a row.
            while (a < above.size() && rects[above[a]].left() < start)
                ++a;
            if (a < above.size() && rects[above[a]].left() == start
                && rects[above[a]].width() == length) {
                rects[above[a]].setBottom(y);
                here.push_back(above[a]);
            } else {
                rects.emplace_back(start, y, length, 1);
                here.push_back(rects.size() - 1);
            }
        }
        above.swap(here);
    }
    return rects;
}

bool inkOutside(const QImage& surface, const QRect& area, const QRect& inside)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(surface.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            if (line[x] != kBlank && !inside.contains(x, y))
                return true;
    }
    return false;
}

} // namespace

bool OutlineStamps::Key::operator==(const Key& o) const
{
    return shape == o.shape && x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2
           && width == o.width && style == o.style && surface == o.surface && reach == o.reach;
}

size_t OutlineStamps::KeyHash::operator()(const Key& k) const
{
    // reach is left out: keys differing only there share a hash and operator== tells them apart,
    // while equal keys still hash alike.
    size_t h = 0;
    for (qint64 v : {qint64(k.shape), qint64(k.x1), qint64(k.y1), qint64(k.x2), qint64(k.y2),
                     qint64(k.width), qint64(k.style), qint64(k.surface.width()),
                     qint64(k.surface.height())})
        h = h * 1000003u ^ std::hash<qint64>()(v);
    return h;
}

bool OutlineStamps::accepts(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (!painter.isActive() || !device || device->devType() != QInternal::Image)
        return false;
    const auto* image = static_cast<const QImage*>(device);
    if (!image->isDetached() || image->format() != QImage::Format_RGB32
        || image->devicePixelRatio() != 1.0
        || qint64(image->width()) * image->height() > kMaxSurfacePixels)
        return false;
    if (!painter.combinedTransform().isIdentity() || !painter.deviceTransform().isIdentity())
        return false;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || painter.opacity() != 1.0 || painter.backgroundMode() != Qt::TransparentMode)
        return false;
    if (painter.hasClipping()) {
        // clipRegion() answers in logical coordinates, which match the image's pixels only because
        // the transforms were found to be identity above.
        const QRegion clip = painter.clipRegion();
        if (clip.rectCount() != 1 || !clip.boundingRect().contains(image->rect()))
            return false;
    }
    return true;
}

void OutlineStamps::clear()
{
    m_stamps.clear();
    m_surface = QImage();
    m_rectCount = 0;
}

bool OutlineStamps::capture(const QPainter& painter, const Key& key, const Stroke& stroke,
                            Stamp& stamp)
{
    // Reused while the size stays the same. A new surface must be whitened first, because any
    // other value counts as ink.
    if (m_surface.size() != key.surface) {
        m_surface = QImage(key.surface, QImage::Format_RGB32);
        if (m_surface.isNull())
            return false;
        m_surface.fill(kBlank);
    }
    // A ring beyond the reach is looked at too: ink there means the reach cannot be trusted.
    const QRect reach = key.reach.intersected(m_surface.rect());
    const QRect area = key.reach.adjusted(-kRing, -kRing, kRing, kRing).intersected(m_surface.rect());
    if (reach.isEmpty())
        return false;
    {
        // A new painter has default hints of its own, so they are switched off before the target's
        // are copied. The block ends this painter before the pixels are read and another one is
        // opened on the surface.
        QPainter capture(&m_surface);
        capture.setRenderHints(capture.renderHints(), false);
        capture.setRenderHints(painter.renderHints(), true);
        stroke(capture, 0x000000u);
    }
    const bool trusted = !inkOutside(m_surface, area, reach);
    if (trusted)
        stamp.rects = inkedRects(m_surface, reach);
    // Ink in the ring may continue farther out, so the whole surface is wiped then.
    QPainter(&m_surface).fillRect(trusted ? area : m_surface.rect(), QColor::fromRgb(kBlank));
    return trusted;
}

void OutlineStamps::draw(QPainter& painter, const Key& key, quint32 colour, const Stroke& stroke)
{
    if (!accepts(painter)) {
        stroke(painter, colour);
        return;
    }
    auto found = m_stamps.find(key);
    if (found == m_stamps.end()) {
        // Most outlines drawn once are never drawn again (a figure being dragged): stamp the
        // second time only.
        if (m_rectCount > kMaxRects || m_stamps.size() > size_t(kMaxRects / 8))
            clear();
        // Entered after the clear() above, so the new key survives it. The limits are tested only
        // for unknown keys, so m_rectCount can pass kMaxRects in between.
        m_stamps.emplace(key, Stamp{{}, false});
        stroke(painter, colour);
        return;
    }
    Stamp& stamp = found->second;
    if (!stamp.captureTried) {
        // Set before the attempt: after a failure the stamp has this flag and no rectangles, which
        // the branch below takes as the sign to stroke.
        stamp.captureTried = true;
        if (!capture(painter, key, stroke, stamp)) {
            stamp.rects.clear();
            stroke(painter, colour); // not stamped: stroked every time
            return;
        }
        m_rectCount += qint64(stamp.rects.size());
    } else if (stamp.rects.empty()) {
        stroke(painter, colour);
        return;
    }
    fill(painter, stamp.rects, colour);
}

// Nothing is clipped here. The rectangles lie inside key.surface, so that size has to be the size
// of the painted image.
void OutlineStamps::fill(QPainter& painter, const std::vector<QRect>& rects, quint32 colour)
{
    // The raster engine writes straight into the image's pixels too, so writing them here keeps
    // the order of drawing. (accepts() made sure the image does not share them: bits() does not
    // copy them away from the painter.)
    auto* image = static_cast<QImage*>(painter.device());
    const QRgb value = image::colourFromRef(colour).rgba();
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (const QRect& r : rects) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
            // QRect::right() is the last covered pixel and std::fill stops before its end, hence
            // the + 1: left 5 and width 3 give right 7 and end 8.
            std::fill(line + r.left(), line + r.right() + 1, value);
        }
    }
}

} // namespace tw::render
