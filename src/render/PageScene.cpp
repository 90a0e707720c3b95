/*
 * Keeps a page as a pixel layer, which holds the background and whatever is drawn over it, plus
 * numbered elements whose geometry stays in twips until pixels are asked for. Erasing repaints the
 * layer from the background and records that picture's cache key. drawing() compares keys before
 * handing the layer out, so edits made through background() show up then and wipe what was drawn.
 * The layer has no pixels until a page size is set. Erasures reach the view through the changed
 * callback.
 */
#include "render/PageScene.h"

#include "overlay/TextItem.h"
#include "platform/ScreenPictures.h"
#include "platform/ScreenUnits.h"
#include "render/FigureRenderer.h"

#include <QPainter>

#include <algorithm>
#include <limits>

namespace tw::render {

const QColor PageScene::kMarkerFill(192, 255, 255);
const QColor PageScene::kMarkerOutline(128, 255, 255);

// Visibility and the measured rectangle are not carried over; the place comes from the fractional
// left and top.
overlay::TextItem LabelElement::asTextItem() const
{
    overlay::TextItem item;
    item.caption = caption;
    item.fontName = fontName;
    item.fontSize = fontSize;
    item.bold = bold;
    item.italic = italic;
    item.strikethrough = strikethrough;
    item.underline = underline;
    item.color = color;
    item.left = left;
    item.top = top;
    item.writing = writing;
    return item;
}

PageScene::PageScene()
    : m_labels(1), m_backMarkers(1), m_outlineMarkers(1)
{
    m_images[0] = {};
}

void PageScene::setPageSizePixels(const QSize& size)
{
    const QSize device = platform::devicePixels(size, m_pixelRatio);
    if (m_pageSize == size && m_drawing.size() == device)
        return;
    m_pageSize = size;
    m_drawing = QImage(device, QImage::Format_RGB32);
    m_scratch = QImage(device, QImage::Format_RGB32);
    // The scratch surface starts white, without the background; only the drawing layer gets that,
    // in eraseDrawing().
    m_scratch.fill(Qt::white);
    eraseDrawing();
}

void PageScene::setPixelRatio(double ratio)
{
    // Zero, negative and NaN ratios all fail this test and count as 1.
    const double r = ratio > 0 ? ratio : 1.0;
    if (r == m_pixelRatio)
        return;
    m_pixelRatio = r;
    const QSize page = m_pageSize;
    // Forgetting the size defeats the early return in setPageSizePixels(), so the layers are
    // rebuilt even if the new ratio rounds to the same device size.
    m_pageSize = {};
    if (!page.isEmpty())
        setPageSizePixels(page);
}

void PageScene::setTwipsPerPixel(int x, int y)
{
    // At least 1, because these values are divisors in the pixel conversions.
    m_tppX = std::max(1, x);
    m_tppY = std::max(1, y);
}

void PageScene::setBackground(const QImage& picture)
{
    m_background = picture;
    eraseDrawing();
}

QImage& PageScene::drawing()
{
    syncBackground();
    return m_drawing;
}

void PageScene::syncBackground()
{
    if (m_background.cacheKey() != m_erasedWith)
        eraseDrawing();
}

void PageScene::eraseDrawing()
{
    // Recorded before changed() runs, so a callback that calls drawing() finds matching keys and
    // does not erase again.
    m_erasedWith = m_background.cacheKey();
    if (m_drawing.isNull())
        return;
    paintBackground(m_drawing, m_drawing.rect());
    changed();
}

void PageScene::paintBackground(QImage& surface, const QRect& pixels) const
{
    if (surface.isNull())
        return;
    const QRect area = pixels.intersected(surface.rect());
    if (area.isEmpty())
        return;
    QPainter painter(&surface);
    // An opaque picture covering the area leaves nothing of the white to show.
    const bool covered = !m_background.isNull() && !m_background.hasAlphaChannel()
                         && m_background.rect().contains(area);
    // Source mode replaces the old pixels instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!covered)
        painter.fillRect(area, Qt::white);
    if (!m_background.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The same rectangle serves as source and target, so the background is never scaled; parts
        // it does not reach stay white.
        painter.drawImage(area.topLeft(), m_background, area);
    }
}

LabelElement& PageScene::label(int i)
{
    // Growing the list can move its elements, so a reference from an earlier call must not be kept
    // across this one.
    if (i >= m_labels.size())
        m_labels.resize(i + 1);
    return m_labels[i];
}

void PageScene::destroyLabelsFrom(int first)
{
    // With first = 0, label 0 stays and keeps its contents, whereas destroyRotatedImage(0) resets
    // its element.
    m_labels.resize(qMax(1, first));
}

// Looks up without inserting, unlike rotatedImage(), which creates a missing element.
const RotatedImageElement* PageScene::findRotatedImage(int i) const
{
    auto it = m_images.find(i);
    return it == m_images.end() ? nullptr : &it->second;
}

void PageScene::destroyRotatedImage(int i)
{
    if (i == 0) {
        m_images[0] = {};
        return;
    }
    m_images.erase(i);
}

QList<int> PageScene::rotatedImageNumbers() const
{
    QList<int> numbers;
    for (const auto& [number, element] : m_images)
        numbers.append(number);
    return numbers;
}

MarkerElement& PageScene::backMarker(int k)
{
    if (k >= m_backMarkers.size()) {
        m_backMarkers.resize(k + 1);
        // Both lists grow together, so one count serves for the pair.
        m_outlineMarkers.resize(k + 1);
    }
    return m_backMarkers[k];
}

MarkerElement& PageScene::outlineMarker(int k)
{
    backMarker(k);
    return m_outlineMarkers[k];
}

void PageScene::destroyMarkersFrom(int first)
{
    const int n = qMax(1, first);
    m_backMarkers.resize(n);
    m_outlineMarkers.resize(n);
}

SceneHit PageScene::hitTest(const QPoint& twips) const
{
    // The map is ordered by number, so walking it backwards meets the highest number first.
    for (auto it = m_images.rbegin(); it != m_images.rend(); ++it) {
        if (it->second.visible && it->second.rectTwips.contains(twips))
            return {SceneHit::Kind::RotatedImage, it->first};
    }
    for (int i = int(m_labels.size()) - 1; i >= 0; --i) {
        if (m_labels[i].visible && m_labels[i].rectTwips.contains(twips))
            return {SceneHit::Kind::Label, i};
    }
    return {};
}

QRect PageScene::pixelRect(const QRect& twips) const
{
    return platform::pixelsFromTwips(twips, m_tppX, m_tppY);
}

QRect PageScene::devicePixelRect(const QRect& twips) const
{
    if (m_pixelRatio == 1.0)
        return pixelRect(twips);
    const auto device = [this](qint64 v, int tpp) {
        // Scaling before the division rounds only once: 100 twips at ratio 1.5 and 15 twips per
        // pixel give 150 / 15 = 10. Clamping to half the int range keeps position plus size from
        // overflowing.
        return std::clamp(platform::pixelsFromTwips(double(v) * m_pixelRatio, tpp), std::numeric_limits<int>::min() / 2,
                          std::numeric_limits<int>::max() / 2);
    };
    return QRect(device(twips.x(), m_tppX), device(twips.y(), m_tppY), device(twips.width(), m_tppX),
                 device(twips.height(), m_tppY));
}

void PageScene::changed()
{
    if (m_changed)
        m_changed();
}

void PageScene::changedArea(const QRect& twips)
{
    // Without an area callback the whole page is reported, even for a null rectangle.
    if (!m_changedArea) {
        changed();
        return;
    }
    if (!twips.isNull())
        m_changedArea(pixelRect(twips).adjusted(-1, -1, 1, 1));
}

} // namespace tw::render
