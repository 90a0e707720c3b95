#include "app/Cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tw::app {

namespace {

void drawArrow(QPainter& painter)
{
    QPainterPath arrow;
    arrow.moveTo(0, 0);
    arrow.lineTo(0, 16);
    arrow.lineTo(4, 12);
    arrow.lineTo(7, 19);
    arrow.lineTo(10, 18);
    arrow.lineTo(7, 11);
    arrow.lineTo(12, 11);
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    painter.drawPath(arrow.translated(0.5, 0.5));
}

// Two overlapping sheets below the arrow's tip: the pictures being moved.
void drawTwoPictures(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(13.5, 15.5, 11, 9));
    painter.setBrush(QColor(200, 220, 255));
    painter.drawRect(QRectF(17.5, 19.5, 11, 9));
}

QCursor moveCursor()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    drawTwoPictures(painter);
    drawArrow(painter);
    return QCursor(picture, 0, 0);
}

} // namespace

QCursor toolCursor(int resourceNumber)
{
    if (resourceNumber == 115) {
        static const QCursor cursor = moveCursor();
        return cursor;
    }
    return QCursor(Qt::ArrowCursor);
}

} // namespace tw::app
