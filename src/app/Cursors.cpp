#include "app/Cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <array>
#include <cmath>
#include <map>

namespace tw::app {

namespace {

constexpr int kSize = 32;

// Black shapes get a white halo so they stay visible on dark form images.
const QColor kHalo = Qt::white;
const QColor kInk = Qt::black;

// The pointing arrow, drawn aliased so its edges stay crisp and its tip is pixel (0, 0).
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
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kHalo, 1));
    painter.setBrush(kInk);
    painter.drawPath(arrow);
    painter.restore();
}

// A black stroke of the given width with a one-pixel white halo on both sides.
void strokeWithHalo(QPainter& painter, const QPainterPath& path, qreal width,
                    Qt::PenCapStyle cap = Qt::FlatCap)
{
    painter.strokePath(path, QPen(kHalo, width + 2, Qt::SolidLine, cap, Qt::RoundJoin));
    painter.strokePath(path, QPen(kInk, width, Qt::SolidLine, cap, Qt::RoundJoin));
}

// A filled shape with a black outline and a white halo outside it.
void fillWithOutline(QPainter& painter, const QPainterPath& path, const QColor& fill)
{
    painter.strokePath(path, QPen(kHalo, 3, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.fillPath(path, fill);
    painter.strokePath(path, QPen(kInk, 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
}

QPainterPath line(QPointF from, QPointF to)
{
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(to);
    return path;
}

// A white square with a black plus: the copy marker.
void drawPlusSign(QPainter& painter, QPointF topLeft)
{
    QPainterPath box;
    box.addRect(QRectF(topLeft, QSizeF(9, 9)));
    fillWithOutline(painter, box, Qt::white);
    painter.fillRect(QRectF(topLeft + QPointF(1.5, 3.5), QSizeF(6, 2)), kInk);
    painter.fillRect(QRectF(topLeft + QPointF(3.5, 1.5), QSizeF(2, 6)), kInk);
}

// --- The figure tools: the arrow and a sample of the figure, bottom right. -----------------

const QRectF kSample(15, 15, 14, 14);

void drawSlantedLine(QPainter& painter)
{
    drawArrow(painter);
    strokeWithHalo(painter, line({15, 29}, {29, 15}), 2, Qt::RoundCap);
}

void drawCross(QPainter& painter)
{
    drawArrow(painter);
    QPainterPath cross = line({16, 16}, {28, 28});
    cross.addPath(line({16, 28}, {28, 16}));
    strokeWithHalo(painter, cross, 2, Qt::RoundCap);
}

void drawRoundedEndsBox(QPainter& painter)
{
    drawArrow(painter);
    QPainterPath box;
    box.addRoundedRect(QRectF(14.5, 17.5, 15, 10), 5, 5);
    strokeWithHalo(painter, box, 1.5);
}

void drawBox(QPainter& painter)
{
    drawArrow(painter);
    QPainterPath box;
    box.addRect(kSample.adjusted(0.5, 0.5, -0.5, -0.5));
    strokeWithHalo(painter, box, 1.5);
}

// A white tile with a black frame, filled with the lines of each `angles` entry, `step` apart:
// the fill samples read clearly on light and dark forms alike.
void drawPatternTile(QPainter& painter, std::initializer_list<qreal> angles, qreal step)
{
    QPainterPath frame;
    frame.addRect(kSample.adjusted(0.5, 0.5, -0.5, -0.5));
    fillWithOutline(painter, frame, Qt::white);
    const QPointF centre = kSample.center() + QPointF(0.5, 0.5); // on the pixel grid
    painter.save();
    painter.setClipPath(frame);
    for (qreal angle : angles) {
        QPainterPath lines;
        const QTransform turn = QTransform().translate(centre.x(), centre.y()).rotate(angle);
        for (qreal offset = -3 * step; offset <= 3 * step; offset += step)
            lines.addPath(turn.map(line({-20, offset}, {20, offset})));
        // Slanted one-pixel lines come out grey when antialiased; a little more width keeps
        // them as dark as the straight ones.
        const bool straight = std::fmod(angle, 90) == 0;
        painter.strokePath(lines, QPen(kInk, straight ? 1 : 1.3));
    }
    painter.restore();
    painter.strokePath(frame, QPen(kInk, 1));
}

void drawHorizontalLines(QPainter& painter)
{
    drawArrow(painter);
    drawPatternTile(painter, {0}, 3);
}

void drawVerticalLines(QPainter& painter)
{
    drawArrow(painter);
    drawPatternTile(painter, {90}, 3);
}

void drawRisingLines(QPainter& painter)
{
    drawArrow(painter);
    drawPatternTile(painter, {-45}, 3.5);
}

void drawFallingLines(QPainter& painter)
{
    drawArrow(painter);
    drawPatternTile(painter, {45}, 3.5);
}

void drawGrid(QPainter& painter)
{
    drawArrow(painter);
    drawPatternTile(painter, {0, 90}, 3);
}

void drawDiagonalGrid(QPainter& painter)
{
    drawArrow(painter);
    drawPatternTile(painter, {45, -45}, 4);
}

void drawFilledBox(QPainter& painter)
{
    drawArrow(painter);
    QPainterPath box;
    box.addRect(kSample);
    fillWithOutline(painter, box, kInk);
}

void drawEllipse(QPainter& painter)
{
    drawArrow(painter);
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(14.5, 17, 15, 11));
    strokeWithHalo(painter, ellipse, 1.5);
}

void drawCheckMark(QPainter& painter)
{
    drawArrow(painter);
    QPainterPath check;
    check.moveTo(15, 22);
    check.lineTo(19.5, 27.5);
    check.lineTo(29, 15);
    strokeWithHalo(painter, check, 2.5, Qt::RoundCap);
}

// --- Pens. Each is drawn along +x from its tip at the origin, then turned into place. -------

struct PenLook {
    qreal length;       // tip to end of the body
    qreal halfWidth;    // of the body
    qreal coneLength;   // from the tip to where the body starts
    QColor body;
    QColor cone;
    QColor point;       // the very tip (lead, ink or metal)
    QColor band;        // a ring near the end, transparent for none
};

void drawPen(QPainter& painter, QPointF tip, qreal angle, const PenLook& look)
{
    painter.save();
    painter.translate(tip);
    painter.rotate(angle);
    const qreal w = look.halfWidth;

    QPainterPath outline;
    outline.moveTo(0, 0);
    outline.lineTo(look.coneLength, -w);
    outline.lineTo(look.length, -w);
    outline.lineTo(look.length, w);
    outline.lineTo(look.coneLength, w);
    outline.closeSubpath();
    painter.strokePath(outline, QPen(kHalo, 3, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));

    QPainterPath cone;
    cone.moveTo(0, 0);
    cone.lineTo(look.coneLength, -w);
    cone.lineTo(look.coneLength, w);
    cone.closeSubpath();
    painter.fillPath(cone, look.cone);
    QPainterPath point;
    const qreal pointLength = look.coneLength * 0.4;
    point.moveTo(0, 0);
    point.lineTo(pointLength, -w * 0.4);
    point.lineTo(pointLength, w * 0.4);
    point.closeSubpath();
    painter.fillPath(point, look.point);
    painter.fillRect(QRectF(look.coneLength, -w, look.length - look.coneLength, 2 * w), look.body);
    if (look.band.alpha() > 0)
        painter.fillRect(QRectF(look.length - 5, -w, 2, 2 * w), look.band);

    painter.strokePath(outline, QPen(kInk, 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.strokePath(line({look.coneLength, -w}, {look.coneLength, w}), QPen(kInk, 1));
    painter.restore();
}

const PenLook kFelt{17, 2.5, 5, QColor(40, 40, 40), QColor(200, 200, 200), kInk,
                    QColor(220, 40, 40)};
const PenLook kPencil{34, 3.5, 9, QColor(250, 200, 40), QColor(240, 210, 160), kInk,
                      QColor(230, 120, 150)};
const PenLook kCorrectionPen{36, 5, 8, Qt::white, QColor(170, 170, 180), QColor(90, 90, 100),
                             QColor(40, 90, 200)};

void drawArrowAndPen(QPainter& painter)
{
    drawArrow(painter);
    drawPen(painter, {15, 29}, -45, kFelt);
}

// The correction pen: a white barrel with a metal tip at the hot spot.
void drawCorrectionPen(QPainter& painter)
{
    drawPen(painter, {0.7, 0.7}, 45, kCorrectionPen);
    // "修正" barrel print: a short blue stripe along the barrel.
    painter.save();
    painter.translate(0.7, 0.7);
    painter.rotate(45);
    painter.fillRect(QRectF(14, -1, 10, 2), QColor(40, 90, 200));
    painter.restore();
}

// The handwriting pad's pen: a pencil with its lead at the hot spot.
void drawHandwritingPen(QPainter& painter)
{
    drawPen(painter, {0.7, 0.7}, 45, kPencil);
}

// --- Pictures, seals and hands. -----------------------------------------------------------

void drawTwoPictures(QPainter& painter)
{
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(13.5, 15.5, 11, 9));
    painter.setBrush(QColor(200, 220, 255));
    painter.drawRect(QRectF(17.5, 19.5, 11, 9));
}

void drawMove(QPainter& painter)
{
    drawTwoPictures(painter);
    drawArrow(painter);
}

void drawCopy(QPainter& painter)
{
    drawTwoPictures(painter);
    drawPlusSign(painter, {2.5, 20.5});
    drawArrow(painter); // the arrow's tail stays whole over the sign's halo
}

void drawEraser(QPainter& painter)
{
    drawArrow(painter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(22, 23);
    painter.rotate(-35);
    QPainterPath block;
    block.addRoundedRect(QRectF(-9, -4.5, 18, 9), 1.5, 1.5);
    fillWithOutline(painter, block, QColor(250, 160, 180));
    // The paper sleeve around the eraser's back half.
    QPainterPath sleeve;
    sleeve.addRect(QRectF(0, -4.5, 6, 9));
    painter.fillPath(sleeve, QColor(70, 130, 220));
    painter.strokePath(sleeve, QPen(kInk, 1));
    painter.restore();
}

void drawLandscape(QPainter& painter)
{
    drawArrow(painter);
    const QRectF frame(13.5, 15.5, 16, 13);
    QPainterPath outer;
    outer.addRect(frame);
    fillWithOutline(painter, outer, QColor(150, 100, 50));
    const QRectF view = frame.adjusted(2, 2, -2, -2);
    painter.fillRect(view, QColor(150, 200, 255));
    painter.save();
    painter.setClipRect(view);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 200, 0));
    painter.drawEllipse(QPointF(view.right() - 3, view.top() + 2.5), 1.8, 1.8);
    QPainterPath hills;
    hills.moveTo(view.left(), view.bottom());
    hills.lineTo(view.left() + 4, view.top() + 3);
    hills.lineTo(view.left() + 7, view.top() + 6);
    hills.lineTo(view.left() + 9, view.top() + 4.5);
    hills.lineTo(view.right(), view.bottom());
    hills.closeSubpath();
    painter.fillPath(hills, QColor(40, 140, 60));
    painter.restore();
    painter.strokePath(outer, QPen(kInk, 1));
    QPainterPath inner;
    inner.addRect(view);
    painter.strokePath(inner, QPen(kInk, 1));
}

// The handwriting pad's selection: the arrow and a dashed rectangle.
void drawSelection(QPainter& painter)
{
    drawArrow(painter);
    const QRectF box(14.5, 15.5, 14, 12);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kHalo, 1));
    painter.drawRect(box);
    painter.setPen(QPen(kInk, 1, Qt::DashLine));
    painter.drawRect(box);
    painter.restore();
}

// A seal (hanko): knob, body and a red face.
void drawSealStamp(QPainter& painter)
{
    drawArrow(painter);
    const QColor wood(170, 110, 60);
    QPainterPath handle;
    handle.addEllipse(QRectF(19, 12.5, 7, 5));
    handle.addRect(QRectF(20.5, 16, 4, 4));
    handle.addRoundedRect(QRectF(16.5, 19.5, 12, 7), 2, 2);
    handle = handle.simplified();
    fillWithOutline(painter, handle, wood);
    QPainterPath face;
    face.addRect(QRectF(16.5, 26.5, 12, 3));
    fillWithOutline(painter, face, QColor(220, 30, 30));
}

// Straightening the scanned seal: the arrow and a circling arrow.
void drawRotation(QPainter& painter)
{
    drawArrow(painter);
    const QRectF circle(14, 15, 12, 12);
    QPainterPath arc;
    arc.arcMoveTo(circle, 90);
    arc.arcTo(circle, 90, 270);
    strokeWithHalo(painter, arc, 2);
    // Arrowhead at the arc's end (pointing up at the circle's right side).
    const QPointF end(circle.right(), circle.center().y());
    QPainterPath head;
    head.moveTo(end + QPointF(-3.5, 0.5));
    head.lineTo(end + QPointF(0, -4));
    head.lineTo(end + QPointF(3.5, 0.5));
    head.closeSubpath();
    fillWithOutline(painter, head, kInk);
}

// An open hand with the palm around (9, 12); its fingers end near the top edge.
QPainterPath openHandShape()
{
    const auto part = [](QRectF rect, qreal radius) {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        return path;
    };
    QPainterPath hand = part(QRectF(3.5, 8, 14.8, 12), 4);
    hand = hand.united(part(QRectF(3.5, 1.5, 3.8, 11), 1.9));
    hand = hand.united(part(QRectF(7.3, 0.5, 3.8, 12), 1.9));
    hand = hand.united(part(QRectF(11.1, 1.5, 3.8, 11), 1.9));
    hand = hand.united(part(QRectF(14.9, 4, 3.4, 9), 1.7));
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(0, -1.9, 9.5, 3.8), 1.9, 1.9);
    return hand.united(QTransform().translate(6.5, 16.5).rotate(-130).map(thumb));
}

void drawOpenHand(QPainter& painter)
{
    const QPainterPath hand = openHandShape();
    fillWithOutline(painter, hand, Qt::white);
    // The gaps between the fingers.
    QPainterPath gaps = line({7.3, 4}, {7.3, 10});
    gaps.addPath(line({11.1, 4}, {11.1, 10}));
    gaps.addPath(line({14.9, 6}, {14.9, 10.5}));
    painter.strokePath(gaps, QPen(kInk, 1));
}

void drawOpenHandCopy(QPainter& painter)
{
    drawOpenHand(painter);
    drawPlusSign(painter, {20.5, 20.5});
}

// A hand holding a pen, writing a line.
void drawWritingHand(QPainter& painter)
{
    drawArrow(painter);
    QPainterPath scrawl;
    scrawl.moveTo(2.5, 28);
    scrawl.cubicTo(5, 23, 7, 31, 9.5, 27);
    scrawl.cubicTo(11.5, 23.5, 12.5, 30, 14.5, 29);
    strokeWithHalo(painter, scrawl, 1.2, Qt::RoundCap);
    // A plain stroke reads better as a pen than a drawn barrel at this size.
    strokeWithHalo(painter, line({15, 29}, {28, 11}), 2.5, Qt::RoundCap);

    // Back of the hand, the index finger lying along the pen, and the thumb below it.
    const auto part = [](QRectF rect, qreal radius, const QTransform& place) {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        return place.map(path);
    };
    const QTransform alongPen = QTransform().translate(14.5, 29.5).rotate(-55);
    QPainterPath hand = part(QRectF(19, 13, 11, 11), 4, {});
    hand = hand.united(part(QRectF(7, -5.2, 10, 3.6), 1.8, alongPen));
    hand = hand.united(part(QRectF(7.5, 0.8, 7, 3.4), 1.7, alongPen));
    fillWithOutline(painter, hand, QColor(250, 215, 180));
    // Knuckles of the curled fingers.
    QPainterPath knuckles = line({25, 15.5}, {28.5, 18.5});
    knuckles.addPath(line({25.5, 19}, {28.5, 21.5}));
    painter.strokePath(knuckles, QPen(kInk, 1));
}

struct Picture {
    int number;
    QPoint hotSpot;
    void (*draw)(QPainter&);
};

const std::array kPictures{
    Picture{101, {0, 0}, drawSlantedLine},
    Picture{102, {0, 0}, drawCross},
    Picture{103, {0, 0}, drawRoundedEndsBox},
    Picture{104, {0, 0}, drawBox},
    Picture{105, {0, 0}, drawHorizontalLines},
    Picture{106, {0, 0}, drawVerticalLines},
    Picture{107, {0, 0}, drawRisingLines},
    Picture{108, {0, 0}, drawFallingLines},
    Picture{109, {0, 0}, drawGrid},
    Picture{110, {0, 0}, drawDiagonalGrid},
    Picture{111, {0, 0}, drawFilledBox},
    Picture{112, {0, 0}, drawEllipse},
    Picture{113, {0, 0}, drawCheckMark},
    Picture{114, {0, 0}, drawArrowAndPen},
    Picture{115, {0, 0}, drawMove},
    Picture{116, {0, 0}, drawCopy},
    Picture{117, {0, 0}, drawEraser},
    Picture{121, {0, 0}, drawLandscape},
    Picture{122, {0, 0}, drawCorrectionPen},
    Picture{123, {0, 0}, drawSelection},
    Picture{125, {0, 0}, drawHandwritingPen},
    Picture{126, {0, 0}, drawSealStamp},
    Picture{128, {0, 0}, drawRotation},
    Picture{129, {7, 7}, drawOpenHand},
    Picture{130, {7, 7}, drawOpenHandCopy},
    Picture{131, {0, 0}, drawWritingHand},
};

const Picture* findPicture(int number)
{
    for (const Picture& picture : kPictures)
        if (picture.number == number)
            return &picture;
    return nullptr;
}

} // namespace

QPixmap toolCursorPicture(int resourceNumber)
{
    const Picture* entry = findPicture(resourceNumber);
    if (!entry)
        return {};
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    entry->draw(painter);
    return picture;
}

QPoint toolCursorHotSpot(int resourceNumber)
{
    const Picture* entry = findPicture(resourceNumber);
    return entry ? entry->hotSpot : QPoint(0, 0);
}

QCursor toolCursor(int resourceNumber)
{
    const Picture* entry = findPicture(resourceNumber);
    if (!entry)
        return QCursor(Qt::ArrowCursor);
    static std::map<int, QCursor> cache;
    auto it = cache.find(resourceNumber);
    if (it == cache.end()) {
        const QPoint hotSpot = entry->hotSpot;
        it = cache.emplace(resourceNumber,
                           QCursor(toolCursorPicture(resourceNumber), hotSpot.x(), hotSpot.y()))
                 .first;
    }
    return it->second;
}

} // namespace tw::app
