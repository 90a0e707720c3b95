/*
 * Paints the small pictures for palette buttons, list samples and colour swatches, each call on a
 * new pixmap with nothing kept between calls. The functions share one pattern: take a pixmap,
 * derive an inner box from the size, then draw inside it. All but the move-all arrow start from a
 * transparent ground, so the widget behind shows through. The tool button function picks a shape
 * by number and hands hatchings and the seal to helpers that draw with its painter.
 */
#include "palettes/PalettePictures.h"

#include "platform/ScreenPictures.h"
#include "render/FigureRenderer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tw::palettes {

namespace {

QPixmap transparentPixmap(const QSize& size)
{
    // At least 1 by 1 is asked for, so that an empty size still leaves something to paint on.
    QPixmap pixmap = platform::screenPixmap(size.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void drawHatching(QPainter& p, const QRect& box, int button)
{
    // The spacing follows the width but never drops below 3. A 24 by 24 button has a box from 4 to
    // 18, 15 wide, so the step is 3 and the horizontal lines fall at 7, 10, 13 and 16.
    const int step = std::max(3, box.width() / 4);
    p.save();
    p.setClipRect(box);
    // 8 and 9 each satisfy two of these flags: 8 gives a grid, 9 gives crossed diagonals.
    const bool horizontal = button == 4 || button == 8;
    const bool vertical = button == 5 || button == 8;
    const bool rising = button == 6 || button == 9;
    const bool falling = button == 7 || button == 9;
    for (int y = box.top() + step; horizontal && y < box.bottom(); y += step)
        p.drawLine(box.left(), y, box.right(), y);
    for (int x = box.left() + step; vertical && x < box.right(); x += step)
        p.drawLine(x, box.top(), x, box.bottom());
    // Diagonals start along the top edge and run on past the corner, so d must reach width plus
    // height to fill the far half; the clip cuts off what lies outside the box.
    const int span = box.width() + box.height();
    for (int d = step; d < span; d += step) {
        if (rising)
            p.drawLine(box.left() + d, box.top(), box.left(), box.top() + d);
        if (falling)
            p.drawLine(box.right() - d, box.top(), box.right(), box.top() + d);
    }
    // The clip has to go before the frame is drawn: a one-pixel outline of a QRect lands one pixel
    // beyond right() and bottom(), where the clip would swallow it.
    p.restore();
    p.drawRect(box);
}

void drawSeal(QPainter& p, const QRect& box)
{
    const QColor red(200, 0, 0);
    p.setPen(QPen(red, 1.5));
    p.drawEllipse(box);
    QFont font = p.font();
    // The character takes three fifths of the box height, 9 for a box 15 high, with a floor of 6
    // because a font's pixel size must be positive.
    font.setPixelSize(std::max(6, box.height() * 3 / 5));
    p.setFont(font);
    p.drawText(box, Qt::AlignCenter, QString::fromUtf8("印"));
}

} // namespace

QPixmap paletteButtonPicture(int button, const QSize& size)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, button == 2 || button == 11 || button == 13);
    p.setPen(QPen(Qt::black, 1));
    const int margin = std::max(2, std::min(size.width(), size.height()) / 6);
    // The extra 1 at the right and bottom makes room for the outline's overhang. For 24 by 24 the
    // margin is 4, the outline covers 4 to 19, and four pixels stay clear on every side.
    const QRect box = QRect(QPoint(0, 0), size).adjusted(margin, margin, -margin - 1, -margin - 1);
    const QRect flat = box.adjusted(0, box.height() / 5, 0, -box.height() / 5);

    switch (button) {
    case 0:
        p.drawLine(box.bottomLeft(), box.topRight());
        break;
    case 1:
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.bottomLeft(), box.topRight());
        break;
    case 2:
        p.drawRoundedRect(QRectF(flat), flat.height() / 3.0, flat.height() / 3.0);
        break;
    case 3:
        p.drawRect(box);
        break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        drawHatching(p, box, button);
        break;
    case 10:
        p.fillRect(box, Qt::black);
        break;
    case 11:
        p.drawEllipse(box.adjusted(0, box.height() / 8, 0, -box.height() / 8));
        break;
    case 12: {
        p.setPen(QPen(Qt::black, 2));
        const QPoint points[] = {{box.left(), box.center().y()},
                                 {box.left() + box.width() / 3, box.bottom()},
                                 {box.right(), box.top()}};
        p.drawPolyline(points, 3);
        break;
    }
    case 13:
        drawSeal(p, box);
        break;
    default:
        break;
    }
    return pixmap;
}

QPixmap paletteClosePicture(const QSize& size)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter p(&pixmap);
    // Needs at least 8 pixels each way; below that the corners change places. A 16-pixel button
    // gives a box from 3 to 11.
    const QRect box = QRect(QPoint(0, 0), size).adjusted(3, 3, -4, -4);
    p.setPen(QPen(Qt::black, 1.5));
    p.setRenderHint(QPainter::Antialiasing);
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.bottomLeft(), box.topRight());
    return pixmap;
}

QPixmap moveArrowPicture(int direction, const QSize& size)
{
    const QSize shown = size.expandedTo(QSize(1, 1));
    QPixmap pixmap = platform::screenPixmap(shown);
    pixmap.fill(QColor(212, 208, 200));
    QPainter p(&pixmap);
    const int w = shown.width();
    const int h = shown.height();
    // A raised edge: light on the top and left, dark on the bottom and right.
    p.setPen(Qt::white);
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    // Drawn after the white lines, so the two corners they share, top right and bottom left, end
    // up dark.
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);

    // The arrow pointing up, turned for the other directions.
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(w / 2.0, h / 2.0);
    // Positive angles turn clockwise in Qt, so the minus sign makes 1 point left and 3 right. The
    // mask wraps other numbers into 0 to 3, for example 5 to 1.
    p.rotate(-90.0 * (direction & 3));
    // The outline is laid out for a 30-pixel button, where the tip is 10 pixels above the centre;
    // the shorter side sets the scale.
    const double s = std::min(w, h) / 30.0;
    QPainterPath arrow;
    arrow.moveTo(0, -10 * s);
    arrow.lineTo(9 * s, 0);
    arrow.lineTo(4 * s, 0);
    arrow.lineTo(4 * s, 9 * s);
    arrow.lineTo(-4 * s, 9 * s);
    arrow.lineTo(-4 * s, 0);
    arrow.lineTo(-9 * s, 0);
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(0, 0, 128));
    return pixmap;
}

QPixmap widthSamplePicture(int dots, const QSize& size)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter p(&pixmap);
    // The inner max keeps the upper bound from falling below 1, which std::clamp requires. With
    // height 16, 3 dots give rows 6 to 8, and 40 dots fill the height.
    const int thickness = std::clamp(dots, 1, std::max(1, size.height()));
    const int top = (size.height() - thickness) / 2;
    p.fillRect(QRect(2, top, size.width() - 4, thickness), Qt::black);
    return pixmap;
}

QPixmap styleSamplePicture(int entry, const QSize& size)
{
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine};
    // Entries outside the range take the nearest style: 0 becomes solid, 9 becomes dash-dot-dot.
    const int index = std::clamp(entry, 1, 5) - 1;
    QPixmap pixmap = transparentPixmap(size);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1, styles[index]));
    const int y = size.height() / 2;
    p.drawLine(2, y, size.width() - 3, y);
    return pixmap;
}

QColor paletteColour(const QString& colourText)
{
    qint32 code = 0;
    render::ColourCode::codeFromName(colourText, code);
    // Black steps in when the lookup yields no colour for the code.
    return render::ColourCode::colour(code).value_or(QColor(Qt::black));
}

QPixmap colourSwatchPicture(const QColor& colour, const QSize& size)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter p(&pixmap);
    // With the frame's overhang, this leaves one clear pixel on every side.
    const QRect box = QRect(QPoint(0, 0), size).adjusted(1, 1, -2, -2);
    p.fillRect(box, colour);
    p.setPen(Qt::black);
    p.drawRect(box);
    return pixmap;
}

} // namespace tw::palettes
