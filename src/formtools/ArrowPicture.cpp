/*
 * Draws an arrow button and turns mouse, Space and focus events into pairs of pressed() and
 * released(). The event handlers only filter; press() and release() share m_held and emit a signal
 * just when that state changes, so overlapping inputs cannot report a second press or release.
 */
#include "formtools/ArrowPicture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

namespace tw::formtools {

namespace {

constexpr int kSide = 24;

} // namespace

ArrowPicture::ArrowPicture(ArrowDirection direction, const QString& accessibleName, QWidget* parent)
    : QWidget(parent), m_direction(direction)
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    // Reached with Tab only: a mouse click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    resize(sizeHint());
}

QSize ArrowPicture::sizeHint() const
{
    return {kSide, kSide};
}

void ArrowPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so both are
    // reduced to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
    // A triangle pointing the arrow's way, in the middle half of the face.
    const QRectF r = QRectF(rect()).adjusted(width() * 0.28, height() * 0.28, -width() * 0.28, -height() * 0.28);
    QPolygonF arrow;
    switch (m_direction) {
    case ArrowDirection::Up: arrow << QPointF(r.center().x(), r.top()) << r.bottomRight() << r.bottomLeft(); break;
    case ArrowDirection::Down: arrow << r.topLeft() << r.topRight() << QPointF(r.center().x(), r.bottom()); break;
    case ArrowDirection::Left: arrow << QPointF(r.left(), r.center().y()) << r.topRight() << r.bottomRight(); break;
    case ArrowDirection::Right: arrow << r.topLeft() << QPointF(r.right(), r.center().y()) << r.bottomLeft(); break;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Mid));
    painter.drawPolygon(arrow);
}

void ArrowPicture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        press();
}

void ArrowPicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        release();
}

void ArrowPicture::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Key repeat sends release and press pairs while Space is down; both handlers drop them, or a
    // held key would look like many short presses.
    if (!event->isAutoRepeat())
        press();
}

void ArrowPicture::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        release();
}

// A button held by the keyboard is let go when the focus leaves it.
void ArrowPicture::focusOutEvent(QFocusEvent* event)
{
    release();
    QWidget::focusOutEvent(event);
}

// With mouse and Space down together, the first to be let go ends the hold. The flag changes
// before the signal, so a slot that asks isHeld() sees the new state.
void ArrowPicture::press()
{
    if (m_held)
        return;
    m_held = true;
    emit pressed();
}

void ArrowPicture::release()
{
    if (!m_held)
        return;
    m_held = false;
    emit released();
}

} // namespace tw::formtools
