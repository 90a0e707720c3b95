/*
 * Fills a grey panel and strokes a thick line just inside a given rectangle, while a mask limits
 * the visible part.
 */
#include "app/PageFrame.h"

#include <QPainter>

namespace tw::app {

namespace {
constexpr int kFrameLinePixels = 6;
}

PageFrame::PageFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    setAccessibleName(QStringLiteral("用紙の枠"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(p);
}

void PageFrame::setFrameLine(const QRect& pixels)
{
    m_frameLine = pixels;
    update();
}

// Measured against the current size, so call it again after the frame is resized.
void PageFrame::setViewport(const QRect& pixels)
{
    if (pixels.contains(rect()))
        clearMask();
    else
        setMask(QRegion(pixels & rect()));
}

void PageFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The 6-pixel pen straddles its path: inset by 3, a 100-pixel-wide frame line stays within 0
    // to 100.
    const QRect r = m_frameLine.adjusted(kFrameLinePixels / 2, kFrameLinePixels / 2, -kFrameLinePixels / 2,
                                         -kFrameLinePixels / 2);
    painter.setPen(QPen(QColor(128, 128, 128), kFrameLinePixels));
    painter.drawRect(r);
}

} // namespace tw::app
