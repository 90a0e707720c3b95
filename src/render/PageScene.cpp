#include "render/PageScene.h"

namespace tw::render {

const QColor PageScene::kMarkerFill(192, 255, 255);
const QColor PageScene::kMarkerOutline(128, 255, 255);

PageScene::PageScene()
    : m_labels(1), m_backMarkers(1), m_outlineMarkers(1)
{
    m_images[0] = {};
}

void PageScene::setPageSizePixels(const QSize& size)
{
    if (m_drawing.size() == size)
        return;
    m_drawing = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_drawing.fill(Qt::transparent);
    m_scratch = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_scratch.fill(Qt::white);
}

void PageScene::eraseDrawing()
{
    m_drawing.fill(Qt::transparent);
}

LabelElement& PageScene::label(int i)
{
    if (i >= m_labels.size())
        m_labels.resize(i + 1);
    return m_labels[i];
}

void PageScene::destroyLabelsFrom(int first)
{
    m_labels.resize(qMax(1, first));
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

} // namespace tw::render
