/*
 * Shows ready-made pictures in three widgets and turns mouse input into signals. The arrow and the
 * round button get their pictures once, in the constructor, so painting mostly copies an image; an
 * arrow only reports press and release, and its owner does the timing and counting.
 */
#include "copier/CopierControls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace tw::copier {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background, so the picture has to cover the whole box.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

CounterArrow::CounterArrow(bool up, QWidget* parent) : QWidget(parent), m_up(up), m_picture(arrowPicture(up))
{
    setFixedSize(kArrowSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CounterArrow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

void CounterArrow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_holding)
        return;
    m_holding = true;
    emit held();
}

void CounterArrow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_holding)
        return;
    m_holding = false;
    // Qt sends the release to the widget that got the press, even when the pointer has left it, so
    // the position has to tell the two cases apart.
    emit letGo(rect().contains(event->position().toPoint()));
}

RoundButton::RoundButton(ButtonFace face, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), m_up(buttonPicture(face, false)), m_down(buttonPicture(face, true))
{
    setText(caption);
    setAccessibleName(caption);
    setToolTip(caption);
    setFixedSize(kButtonSize);
    setMask(QRegion(kButtonFace, QRegion::Ellipse));
    // Tab reaches the button, but a click does not give it the focus.
    setFocusPolicy(Qt::TabFocus);
}

void RoundButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, isDown() ? m_down : m_up);
    if (!isEnabled())
        p.fillRect(rect(), QColor(60, 60, 60, 140));
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(kButtonFace).adjusted(4, 4, -4, -4));
    }
}

bool RoundButton::hitButton(const QPoint& pos) const
{
    return QRegion(kButtonFace, QRegion::Ellipse).contains(pos);
}

} // namespace tw::copier
