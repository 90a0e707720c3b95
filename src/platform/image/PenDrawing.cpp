/*
 * Draws pen records through QPainter so that whole device pixels are set. The shape calls turn
 * their edges into a pixel box and share drawShape, which fills first and then strokes; lines and
 * plain fills go to the painter directly. Each drawing call opens a PenScope before it changes
 * painter state, so the caller's pen, brush, hints and clip come back when the call ends.
 */
#include "platform/image/PenDrawing.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tw::image {

namespace {

Qt::PenStyle qtPenStyle(quint8 style)
{
    switch (style) {
    case PenDash: return Qt::DashLine;
    case PenDot: return Qt::DotLine;
    case PenDashDot: return Qt::DashDotLine;
    case PenDashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// The pixels left .. right - 1, top .. bottom - 1 of a rectangle put in order; null when empty.
QRect pixelBox(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    // The edges are sorted in 64 bits so that the later subtraction of 1 cannot overflow. With
    // left 10 and right 4, l is 4 and r is 10, which gives the pixels 4 to 9.
    const qint64 l = std::min<qint64>(left, right);
    const qint64 r = std::max<qint64>(left, right);
    const qint64 t = std::min<qint64>(top, bottom);
    const qint64 b = std::max<qint64>(top, bottom);
    if (l == r || t == b)
        return {};
    // QRect holds int coordinates; keep the far edges inside that range.
    static constexpr qint64 kMax = std::numeric_limits<int>::max() / 2;
    // The limit is half the int range because QRect computes its width as right - left + 1: from
    // -1073741823 to 1073741823 that is 2147483647, which still fits an int.
    auto clampInt = [](qint64 v) { return int(std::clamp<qint64>(v, -kMax, kMax)); };
    // QRect's two-point constructor takes the last pixel as part of the rectangle, while r and b
    // lie one past it.
    return QRect(QPoint(clampInt(l), clampInt(t)), QPoint(clampInt(r - 1), clampInt(b - 1)));
}

// Sets up the painter for pixel-exact drawing and restores it afterwards.
class PenScope {
public:
    // The save must come before the hint and the clip are set, otherwise the restore in the
    // destructor would leave both on the caller's painter.
    explicit PenScope(QPainter& painter) : m_painter(painter)
    {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        clipToDevice(m_painter);
    }
    ~PenScope() { m_painter.restore(); }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    QPainter& m_painter;
};

enum class Shape { Rectangle, Ellipse, RoundRect };

// Common path of the three outlined shapes. The box holds the pixels to cover; the corner sizes
// matter only for RoundRect, and the other shapes pass 0.
void drawShape(QPainter& painter, Shape shape, const QRect& box, qint32 cornerWidth,
               qint32 cornerHeight, const PenRecord& pen)
{
    if (box.isNull() || !painter.isActive())
        return;
    PenScope scope(painter);
    // Qt strokes a QRect of w x h pixels through the centres of its edge pixels, w + 1 wide;
    // the box of the outermost pixels is therefore one pixel smaller.
    const QRect outline(box.topLeft(), box.size() - QSize(1, 1));
    // Corner sizes are full ellipse diameters and Qt wants radii: a width of 5 gives 2.5, and a
    // negative one counts as 0, a square corner.
    const qreal rx = std::max<qint64>(0, cornerWidth) / 2.0;
    const qreal ry = std::max<qint64>(0, cornerHeight) / 2.0;

    // The fill uses the full box and no pen, since Qt fills w x h pixels without the extra pixel
    // that a stroke adds. It comes before the outline so that the outline stays on top.
    if (pen.fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colourFromRef(pen.fillColour));
        switch (shape) {
        case Shape::Rectangle: painter.fillRect(box, colourFromRef(pen.fillColour)); break;
        case Shape::Ellipse: painter.drawEllipse(box); break;
        case Shape::RoundRect: painter.drawRoundedRect(box, rx, ry, Qt::AbsoluteSize); break;
        }
    }
    QPen qtPen = penFromRecord(pen);
    // A mitre join keeps the corners of a rectangle square when the pen is wider than one pixel.
    qtPen.setJoinStyle(shape == Shape::Rectangle ? Qt::MiterJoin : Qt::RoundJoin);
    painter.setPen(qtPen);
    // The brush from the fill step, or the caller's own, would otherwise paint the inside again
    // together with the outline.
    painter.setBrush(Qt::NoBrush);
    switch (shape) {
    case Shape::Rectangle: painter.drawRect(outline); break;
    case Shape::Ellipse: painter.drawEllipse(outline); break;
    case Shape::RoundRect: painter.drawRoundedRect(outline, rx, ry, Qt::AbsoluteSize); break;
    }
}

} // namespace

void clipToDevice(QPainter& painter)
{
    // A clip that is already set must stay, because setClipRect would replace it with the larger
    // device area.
    if (!painter.isActive() || painter.hasClipping() || !painter.device())
        return;
    const QTransform t = painter.combinedTransform();
    // Under scaling, rotation or a fractional shift, a rectangle in painter coordinates need not
    // match the device's pixels, so the painter is left as it is.
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx())
        || t.dy() != std::floor(t.dy()))
        return;
    const QPaintDevice* device = painter.device();
    // The clip is given in painter coordinates, so the shift is taken back out: with a shift of
    // (10, 5) on a 200 x 100 device it starts at (-10, -5) and lands on device pixel (0, 0).
    painter.setClipRect(QRect(-int(t.dx()), -int(t.dy()), device->width(), device->height()));
}

QColor colourFromRef(quint32 colour)
{
    // For example 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

quint32 colourRef(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

QPen penFromRecord(const PenRecord& pen)
{
    QPen qtPen(colourFromRef(pen.colour));
    const int width = std::max<qint32>(1, pen.width);
    qtPen.setWidth(width);
    qtPen.setCosmetic(true);
    qtPen.setStyle(qtPenStyle(pen.style));
    // A flat cap does not cover the end point, which lets 1-pixel lines meet without overlap;
    // round caps reach beyond both ends of a wider line.
    qtPen.setCapStyle(width == 1 ? Qt::FlatCap : Qt::RoundCap);
    return qtPen;
}

void drawLine(QPainter& painter, qint32 x1, qint32 y1, qint32 x2, qint32 y2, const PenRecord& pen)
{
    // As the end point is left out, a line of zero length has no pixels to draw.
    if (!painter.isActive() || (x1 == x2 && y1 == y2))
        return;
    PenScope scope(painter);
    painter.setPen(penFromRecord(pen));
    painter.drawLine(QLineF(x1, y1, x2, y2));
}

void drawRectangle(QPainter& painter, qint32 left, qint32 top, qint32 right, qint32 bottom,
                   const PenRecord& pen)
{
    drawShape(painter, Shape::Rectangle, pixelBox(left, top, right, bottom), 0, 0, pen);
}

void drawEllipse(QPainter& painter, qint32 left, qint32 top, qint32 right, qint32 bottom,
                 const PenRecord& pen)
{
    drawShape(painter, Shape::Ellipse, pixelBox(left, top, right, bottom), 0, 0, pen);
}

void drawRoundRect(QPainter& painter, qint32 left, qint32 top, qint32 right, qint32 bottom,
                   qint32 cornerWidth, qint32 cornerHeight, const PenRecord& pen)
{
    drawShape(painter, Shape::RoundRect, pixelBox(left, top, right, bottom), cornerWidth,
              cornerHeight, pen);
}

void fillRectangle(QPainter& painter, qint32 left, qint32 top, qint32 right, qint32 bottom,
                   const PenRecord& pen)
{
    const QRect box = pixelBox(left, top, right, bottom);
    if (box.isNull() || !painter.isActive())
        return;
    PenScope scope(painter);
    // Width and style of the record play no part here, as nothing is stroked.
    painter.fillRect(box, colourFromRef(pen.fill ? pen.fillColour : pen.colour));
}

} // namespace tw::image
