#include "render/PageCanvas.h"

#include "platform/Rounding.h"
#include "render/PageScene.h"

#include <QPainter>
#include <QPaintEvent>

namespace tw::render {

PageCanvas::PageCanvas(PageScene& scene, QWidget* parent) : QWidget(parent), m_scene(scene)
{
    setAccessibleName(QStringLiteral("ページ"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageCanvas::setPageTwips(const QSize& twips, int twipsPerPixelX, int twipsPerPixelY)
{
    const QSize pixels(platform::roundHalfEven(double(twips.width()) / twipsPerPixelX),
                       platform::roundHalfEven(double(twips.height()) / twipsPerPixelY));
    m_scene.setPageSizePixels(pixels);
    setFixedSize(pixels);
    update();
}

void PageCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (!m_scene.background().isNull())
        painter.drawImage(0, 0, m_scene.background());
    painter.drawImage(0, 0, m_scene.drawing());
}

} // namespace tw::render
