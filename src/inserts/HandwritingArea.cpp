/*
 * Puts a HandwritingDrawing on the screen and feeds it the user's input. Mouse and tablet events
 * meet in pressAt, moveTo and releaseAt, which hand a whole-pixel position to the drawing and
 * repaint just the rectangle it reports as changed. The strokes and modes live in the drawing,
 * which is held by reference and has to outlive the widget; the widget itself remembers only which
 * pointer image it shows.
 */
#include "inserts/HandwritingArea.h"

#include "inserts/HandwritingDrawing.h"
#include "platform/image/PenDrawing.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTabletEvent>

namespace tw::inserts {

namespace {

QPoint pixelOf(QPointF position)
{
    // Rounds to the nearest pixel, not down: (10.4, 10.6) becomes (10, 11).
    return position.toPoint();
}

} // namespace

HandwritingArea::HandwritingArea(HandwritingDrawing& drawing, std::function<QCursor(int)> pointerImage,
                                 QWidget* parent)
    : QWidget(parent), m_drawing(drawing), m_pointerImage(std::move(pointerImage))
{
    setObjectName(QStringLiteral("picMain"));
    setAccessibleName(QStringLiteral("手書きの描画領域"));
    setFixedSize(drawing.areaRect().size());
    // Every pixel is painted from the drawing: nothing behind it needs to be drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // m_shownPointer starts at 0, which is neither of the drawing's pointer numbers, so this first
    // call sets the cursor.
    syncPointer();
}

void HandwritingArea::changed(const QRect& pixels)
{
    // Empty rectangles are usual here, for instance at the press that begins a freehand stroke.
    if (!pixels.isEmpty())
        update(pixels);
}

void HandwritingArea::syncPointer()
{
    const int wanted = m_drawing.pointerImage();
    if (wanted == m_shownPointer)
        return;
    // Recorded even when there is no pointerImage function, so shownPointer() still tells what the
    // drawing asked for.
    m_shownPointer = wanted;
    if (m_pointerImage)
        setCursor(m_pointerImage(wanted));
}

void HandwritingArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect box = event->rect();
    const double ratio = m_drawing.pixelRatio();
    if (ratio == 1.0) {
        // Only the exposed box is copied, from the same place in the drawing.
        painter.drawImage(box.topLeft(), m_drawing.area(), box);
    } else {
        // One of the drawing's pixels to each of the screen's.
        painter.drawImage(QRectF(box), m_drawing.area(),
                          QRectF(box.x() * ratio, box.y() * ratio, box.width() * ratio, box.height() * ratio));
    }
    // The band and the rectangle are painted over the copy and never into the drawing, so
    // repainting their old place is enough to remove them.
    if (m_drawing.rubberBandVisible()) {
        const QLine band = m_drawing.rubberBand();
        image::drawLine(painter, band.x1(), band.y1(), band.x2(), band.y2(),
                        image::PenRecord{1, image::PenSolid, m_drawing.penColour(), false, 0});
    }
    if (m_drawing.selectionVisible()) {
        const QRect s = m_drawing.selection();
        // QRect::right() is the last pixel inside, so one is added to pass the edge: left 10 and
        // width 5 give 10 and 15.
        image::drawRectangle(painter, s.left(), s.top(), s.right() + 1, s.bottom() + 1,
                             image::PenRecord{1, image::PenDot, 0, false, 0});
    }
}

void HandwritingArea::pressAt(QPointF position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Any button other than the right one counts as the left.
    const auto which = button == Qt::RightButton ? HandwritingDrawing::Button::Right : HandwritingDrawing::Button::Left;
    changed(m_drawing.press(pixelOf(position), which, modifiers.testFlag(Qt::ShiftModifier)));
    // A right press can end the select mode, which changes the pointer.
    syncPointer();
}

void HandwritingArea::moveTo(QPointF position)
{
    // No syncPointer() here: a move never changes the select mode.
    changed(m_drawing.move(pixelOf(position)));
}

void HandwritingArea::releaseAt(QPointF position)
{
    const HandwritingDrawing::Released r = m_drawing.release(pixelOf(position));
    changed(r.changed);
    // The repaint is requested and the pointer set before the signal, so its receivers find the
    // widget up to date.
    syncPointer();
    emit released(r.snapshotTaken, r.snapshotWritten);
}

void HandwritingArea::mousePressEvent(QMouseEvent* event)
{
    pressAt(event->position(), event->button(), event->modifiers());
}

void HandwritingArea::mouseMoveEvent(QMouseEvent* event)
{
    moveTo(event->position());
}

void HandwritingArea::mouseReleaseEvent(QMouseEvent* event)
{
    releaseAt(event->position());
}

void HandwritingArea::tabletEvent(QTabletEvent* event)
{
    // Pen pressure is not read; the line's width comes from the drawing alone.
    switch (event->type()) {
    case QEvent::TabletPress:
        pressAt(event->position(), event->button(), event->modifiers());
        break;
    case QEvent::TabletMove:
        moveTo(event->position());
        break;
    case QEvent::TabletRelease:
        releaseAt(event->position());
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace tw::inserts
