/*
 * Paints the page scene into a widget and turns mouse events into signals in page twips. The scene
 * holds the state; the widget keeps a reference to it and registers callbacks there, so a change
 * in the scene schedules a repaint, which runs paintEvent() and then paintScene(). Mouse handlers
 * go the other way, from widget pixels to twips through twipsAt() and on to the scene's hit test.
 */
#include "render/PageCanvas.h"

#include "overlay/TextItem.h"
#include "platform/Rounding.h"
#include "render/AngledText.h"

#include <QMouseEvent>
#include <QPaintEvent>

namespace tw::render {

namespace {

void paintMarkerFill(QPainter& painter, const PageScene& scene, const MarkerElement& marker)
{
    if (marker.visible)
        painter.fillRect(scene.pixelRect(marker.rectTwips), PageScene::kMarkerFill);
}

void paintMarkerOutline(QPainter& painter, const PageScene& scene, const MarkerElement& marker)
{
    if (!marker.visible)
        return;
    const QRect r = scene.pixelRect(marker.rectTwips);
    if (r.isEmpty())
        return;
    painter.setPen(QPen(PageScene::kMarkerOutline, 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel pen makes drawRect() cover one pixel more than the given width and height, so both
    // are cut by one: a marker 10 pixels wide from x = 5 is drawn with width 9 and covers pixels 5
    // to 14.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}

QPoint pixelPoint(const PageScene& scene, const QPoint& twips)
{
    // Divides as double and rounds, where integer division would cut off: at 15 twips per pixel,
    // 100 twips is 6.67 and gives pixel 7, not 6.
    return {platform::roundHalfEven(double(twips.x()) / scene.twipsPerPixelX()),
            platform::roundHalfEven(double(twips.y()) / scene.twipsPerPixelY())};
}

} // namespace

void paintScene(QPainter& painter, PageScene& scene, const QRect& pixelClip)
{
    painter.save();
    painter.setClipRect(pixelClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QImage& drawing = scene.drawing();
    const double ratio = scene.pixelRatio();
    if (!drawing.isNull() && ratio == 1.0) {
        painter.drawImage(pixelClip.topLeft(), drawing, pixelClip);
    } else if (!drawing.isNull()) {
        // The layer holds `ratio` device pixels per screen pixel: one of its pixels to each of the
        // device's, nothing stretched.
        const QRectF source(pixelClip.x() * ratio, pixelClip.y() * ratio, pixelClip.width() * ratio,
                            pixelClip.height() * ratio);
        // At a ratio of 1.5, a clip at x = 10 and 20 pixels wide reads the layer from x = 15 over
        // 30 pixels.
        painter.drawImage(QRectF(pixelClip), drawing, source);
    }

    const TargetScale scale{scene.twipsPerPixelX(), scene.twipsPerPixelY()};
    for (int k = 0; k < scene.markerCount(); ++k)
        paintMarkerFill(painter, scene, scene.backMarker(k));
    for (int i = 0; i < scene.labelCount(); ++i) {
        const LabelElement& label = scene.label(i);
        if (label.visible && scene.pixelRect(label.rectTwips).intersects(pixelClip))
            drawLabelText(painter, scale, label.asTextItem());
    }
    for (int number : scene.rotatedImageNumbers()) {
        const RotatedImageElement* image = scene.findRotatedImage(number);
        // Only the corner of rectTwips matters here: the picture is drawn at its own size, not
        // fitted to the rectangle.
        if (image && image->visible && !image->picture.isNull())
            painter.drawImage(pixelPoint(scene, image->rectTwips.topLeft()), image->picture);
    }
    for (int k = 0; k < scene.markerCount(); ++k)
        paintMarkerOutline(painter, scene, scene.outlineMarker(k));
    for (int n = 0; n < 4; ++n) {
        const LineElement& line = scene.outlineLine(n);
        if (line.visible) {
            painter.setPen(QPen(line.colour, 1));
            painter.drawLine(pixelPoint(scene, line.twips.p1()), pixelPoint(scene, line.twips.p2()));
        }
    }
    const CaretElement& caret = scene.caret();
    if (caret.visible) {
        const QPoint at = pixelPoint(scene, caret.twips);
        if (!caret.picture.isNull()) {
            // The caret point is the picture's centre, so a 16 by 16 picture starts 8 pixels to
            // the left of it and 8 above.
            painter.drawImage(at - QPoint(caret.picture.width() / 2, caret.picture.height() / 2),
                              caret.picture);
        } else {
            painter.setPen(QPen(Qt::red, 1));
            painter.drawLine(at - QPoint(4, 0), at + QPoint(4, 0));
            painter.drawLine(at - QPoint(0, 4), at + QPoint(0, 4));
        }
    }
    const HintElement& hint = scene.hint();
    if (hint.visible) {
        const QRect r = scene.pixelRect(hint.rectTwips);
        painter.fillRect(r, QColor(255, 255, 225));
        painter.setPen(Qt::black);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.drawText(r, Qt::AlignCenter, hint.text);
    }
    painter.restore();
}

PageCanvas::PageCanvas(PageScene& scene, QWidget* parent) : QWidget(parent), m_scene(scene)
{
    setAccessibleName(QStringLiteral("ページ"));
    // Qt no longer erases the widget before a paint, so paintEvent() has to cover every pixel it
    // is asked for; its white fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scene.setChangedCallback([this] { update(); });
    m_scene.setChangedAreaCallback([this](const QRect& pixels) { update(pixels); });
}

PageCanvas::~PageCanvas()
{
    // Both callbacks capture this widget. The scene is only referenced and may live on, so they
    // are emptied before they could call a destroyed widget; the scene must therefore still exist
    // here.
    m_scene.setChangedCallback({});
    m_scene.setChangedAreaCallback({});
}

void PageCanvas::setPageTwips(const QSize& twips, int twipsPerPixelX, int twipsPerPixelY)
{
    // The scale goes in first because the size below is worked out from the scene's own values. At
    // 15 twips per pixel, 11907 × 16840 twips becomes 794 × 1123 pixels.
    m_scene.setTwipsPerPixel(twipsPerPixelX, twipsPerPixelY);
    const QSize pixels(platform::roundHalfEven(double(twips.width()) / m_scene.twipsPerPixelX()),
                       platform::roundHalfEven(double(twips.height()) / m_scene.twipsPerPixelY()));
    m_scene.setPageSizePixels(pixels);
    setFixedSize(pixels);
    update();
}

QPoint PageCanvas::twipsAt(const QPoint& pixels) const
{
    return {pixels.x() * m_scene.twipsPerPixelX(), pixels.y() * m_scene.twipsPerPixelY()};
}

SceneHit PageCanvas::elementAt(const QPoint& pixels) const
{
    return m_scene.hitTest(twipsAt(pixels));
}

void PageCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    paintScene(painter, m_scene, event->rect());
}

void PageCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // The hit test runs before any slot, so a receiver that changes the scene still gets the
    // element that lay there at the press.
    emit pressed(twipsAt(p), elementAt(p), event->button(), event->modifiers());
}

void PageCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // A move carries all the buttons held down and no hit, which spares a hit test for each
    // pointer step.
    emit moved(twipsAt(event->position().toPoint()), event->buttons(), event->modifiers());
}

void PageCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit released(twipsAt(p), elementAt(p), event->button(), event->modifiers());
}

void PageCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit doubleClicked(twipsAt(p), elementAt(p));
}

} // namespace tw::render
