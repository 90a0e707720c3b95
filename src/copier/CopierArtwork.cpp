/*
 * Paints each part of the copier panel with QPainter gradients, lines and polygons and returns it
 * as a QImage. Each picture function starts from a new screenImage and keeps nothing between
 * calls, so it can be called again whenever a part must look different. The panel takes the place
 * of the glass from its caller but holds the place of the counter's plate itself. A digit joins
 * two tables, the segment shapes and the bits that light them, and both must keep the order a to
 * g.
 */
#include "copier/CopierArtwork.h"

#include "platform/ScreenPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <array>

namespace tw::copier {

namespace {

const QColor kBodyTop(86, 101, 122);
const QColor kBodyBottom(52, 62, 78);
const QColor kGlassDark(8, 30, 18);
const QColor kGlassLight(22, 56, 34);
const QColor kLit(255, 48, 32);
const QColor kUnlit(48, 6, 4);

QImage transparentImage(QSize size)
{
    // The format carries alpha and the fill clears the whole area, so what lies outside a button's
    // ellipse stays see-through.
    QImage image = platform::screenImage(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A sunken well around a rectangle: dark above and left, light below and right.
void drawWell(QPainter& p, const QRect& r, int depth)
{
    // Each ring lies one pixel further out and is 30 fainter in alpha: the dark edges go 170, 140,
    // 110 for depth 3. The light edges start at 140 and would fall below 0 at depth 6, so depth
    // must stay at 5 or less. The dark lines of ring 1 lie just outside r, while its light lines
    // cover r's own last row and column.
    for (int i = 1; i <= depth; ++i) {
        const QRect w = r.adjusted(-i, -i, i - 1, i - 1);
        p.setPen(QColor(20, 24, 30, 200 - i * 30));
        p.drawLine(w.topLeft(), w.topRight());
        p.drawLine(w.topLeft(), w.bottomLeft());
        p.setPen(QColor(200, 210, 225, 170 - i * 30));
        p.drawLine(w.bottomLeft(), w.bottomRight());
        p.drawLine(w.topRight(), w.bottomRight());
    }
}

struct FaceColours {
    QColor light;
    QColor dark;
};

FaceColours faceColours(ButtonFace face)
{
    switch (face) {
    case ButtonFace::Colour: return {QColor(255, 214, 120), QColor(196, 64, 40)};
    case ButtonFace::Grey: return {QColor(236, 236, 236), QColor(104, 104, 110)};
    case ButtonFace::Print: return {QColor(150, 240, 140), QColor(20, 128, 48)};
    case ButtonFace::Exit: return {QColor(255, 150, 140), QColor(170, 24, 24)};
    case ButtonFace::Adjust: return {QColor(150, 200, 255), QColor(32, 80, 170)};
    }
    // Reached only by a value outside the enumeration; each named face returns above.
    return {Qt::white, Qt::gray};
}

// Seven segments in a 15 × 27 cell: a top, b upper right, c lower right, d bottom, e lower left,
// f upper left, g middle.
std::array<QPolygonF, 7> segments()
{
    // Left and right centre lines, the top, middle and bottom ones, and the stroke width. A
    // segment is a hexagon whose tips stop 1 short of the corner: the top one runs from (4, 2) to
    // (11, 2) and the upper right one starts at (12, 3), which leaves a gap between them.
    const double l = 3, r = 12, t = 2, m = 13.5, b = 25, w = 2;
    auto horizontal = [&](double y) {
        return QPolygonF({QPointF(l + 1, y), QPointF(l + w, y - w / 2), QPointF(r - w, y - w / 2), QPointF(r - 1, y),
                          QPointF(r - w, y + w / 2), QPointF(l + w, y + w / 2)});
    };
    auto vertical = [&](double x, double y0, double y1) {
        return QPolygonF({QPointF(x, y0 + 1), QPointF(x + w / 2, y0 + w), QPointF(x + w / 2, y1 - w), QPointF(x, y1 - 1),
                          QPointF(x - w / 2, y1 - w), QPointF(x - w / 2, y0 + w)});
    };
    // The position in this array is the bit number in kDigitSegments, so reordering one without
    // the other lights the wrong segments.
    return {horizontal(t), vertical(r, t, m), vertical(r, m, b), horizontal(b), vertical(l, m, b), vertical(l, t, m),
            horizontal(m)};
}

// Which segments each digit lights, a to g in the low bits.
constexpr std::array<int, 10> kDigitSegments{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

} // namespace

QImage panelPicture(const QRect& glass)
{
    QImage image = platform::screenImage(kPanelSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, kPanelSize.height());
    body.setColorAt(0, kBodyTop);
    body.setColorAt(1, kBodyBottom);
    p.fillRect(QRect(QPoint(0, 0), kPanelSize), body);
    // A raised rim around the whole panel.
    p.setPen(QPen(QColor(160, 175, 196), 2));
    p.drawRoundedRect(QRectF(2, 2, kPanelSize.width() - 4, kPanelSize.height() - 4), 10, 10);
    p.setPen(QPen(QColor(30, 36, 46), 2));
    p.drawRoundedRect(QRectF(5, 5, kPanelSize.width() - 10, kPanelSize.height() - 10), 8, 8);
    // The bezel of the glass.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The bezel reaches 8 pixels beyond the glass on each side and moves with it. Smoothing is off
    // from here on, so the one-pixel lines of the wells stay sharp.
    p.fillRect(glass.adjusted(-8, -8, 8, 8), QColor(24, 28, 36));
    drawWell(p, glass.adjusted(-8, -8, 8, 8), 3);
    drawWell(p, glass, 2);
    // The counter's plate between its arrows.
    const QRect plate(84, 180, 65, 106);
    p.fillRect(plate, QColor(40, 48, 60));
    drawWell(p, plate, 2);
    // A thin line that separates the keys from the display.
    p.setPen(QColor(120, 134, 156));
    p.drawLine(20, 164, kPanelSize.width() - 20, 164);
    return image;
}

// The light runs from the top left corner to the bottom right one for whatever size is asked.
QImage glassPicture(QSize size)
{
    QImage image = platform::screenImage(size);
    QPainter p(&image);
    QLinearGradient glass(0, 0, size.width(), size.height());
    glass.setColorAt(0, kGlassLight);
    glass.setColorAt(1, kGlassDark);
    p.fillRect(QRect(QPoint(0, 0), size), glass);
    return image;
}

QImage buttonPicture(ButtonFace face, bool down)
{
    QImage image = transparentImage(kButtonSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const FaceColours c = faceColours(face);
    const QRectF ellipse(kButtonFace);
    // The rim, then the face a little inside it, lit from the top left (from below when held).
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(18, 22, 28));
    p.drawEllipse(ellipse);
    // The face is 46 × 47 inside the rim. When held it moves by (1, 1) while the rim stays, and
    // the colours below darken, which together make it look pushed in.
    const QRectF inner = ellipse.adjusted(3, 3, -3, -3).translated(down ? 1 : 0, down ? 1 : 0);
    QRadialGradient shine(inner.center() + (down ? QPointF(6, 8) : QPointF(-8, -9)), inner.width() * 0.75);
    shine.setColorAt(0, down ? c.dark.lighter(115) : c.light);
    shine.setColorAt(1, down ? c.dark.darker(140) : c.dark);
    p.setBrush(shine);
    p.drawEllipse(inner);
    if (face == ButtonFace::Colour) {
        // Three dots in red, green and blue mark the colour copy.
        const QPointF centre = inner.center() + QPointF(0, -6);
        const std::array<QColor, 3> dots{QColor(230, 30, 30), QColor(30, 180, 40), QColor(40, 70, 230)};
        // The dots are 8 wide at steps of 9, so 1 pixel stays free between them. They are placed
        // from the centre of the inner face and so move with it when the button is held.
        for (int i = 0; i < 3; ++i) {
            p.setBrush(dots[i]);
            p.drawEllipse(centre + QPointF((i - 1) * 9, 0), 4, 4);
        }
    }
    return image;
}

QImage arrowPicture(bool up)
{
    QImage image = platform::screenImage(kArrowSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient key(0, 0, 0, kArrowSize.height());
    key.setColorAt(0, QColor(214, 220, 230));
    key.setColorAt(1, QColor(150, 158, 172));
    p.fillRect(QRect(QPoint(0, 0), kArrowSize), key);
    p.setPen(QColor(250, 252, 255));
    p.drawLine(0, 0, kArrowSize.width() - 1, 0);
    p.drawLine(0, 0, 0, kArrowSize.height() - 1);
    // The dark edges are drawn after the light ones and so take the two corners they share, bottom
    // left and top right.
    p.setPen(QColor(80, 86, 96));
    p.drawLine(0, kArrowSize.height() - 1, kArrowSize.width() - 1, kArrowSize.height() - 1);
    p.drawLine(kArrowSize.width() - 1, 0, kArrowSize.width() - 1, kArrowSize.height() - 1);
    const double cx = kArrowSize.width() / 2.0;
    // The two triangles mirror each other in the 30-pixel height: 7 and 21 for up become 23 and 9
    // for down.
    const QPolygonF triangle = up ? QPolygonF({QPointF(cx, 7), QPointF(cx + 9, 21), QPointF(cx - 9, 21)})
                                  : QPolygonF({QPointF(cx, 23), QPointF(cx + 9, 9), QPointF(cx - 9, 9)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(36, 42, 54));
    p.drawPolygon(triangle);
    return image;
}

QImage digitPicture(int digit)
{
    QImage image = platform::screenImage(kDigitSize);
    image.fill(kCounterGround);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The range test keeps values such as kBlankCell (−1) from indexing the table; they light
    // nothing.
    const int lit = digit >= 0 && digit <= 9 ? kDigitSegments[size_t(digit)] : 0;
    const std::array<QPolygonF, 7> parts = segments();
    for (int i = 0; i < 7; ++i) {
        // Unlit segments are drawn too, in dark red, so a blank cell still shows the faint shape
        // of a figure. Digit 1 is 0x06, which lights only parts 1 and 2, the two on the right.
        p.setBrush((lit >> i) & 1 ? kLit : kUnlit);
        p.drawPolygon(parts[size_t(i)]);
    }
    return image;
}

} // namespace tw::copier
