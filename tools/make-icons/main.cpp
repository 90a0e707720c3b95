// Draws the tool bar button pictures with QPainter and writes them as PNG files.
//
// Usage: make-icons OUTPUT_DIR [--sheet OVERVIEW.png]
//   writes OUTPUT_DIR/<key>.png (24 x 24) and OUTPUT_DIR/<key>@2x.png (48 x 48) for every button;
//   --sheet also writes one enlarged overview picture of all of them, for checking by eye.
//
// Every picture is drawn on a 24 x 24 unit grid; the painter is scaled for the 48 px version.
// Thin outlines are 1 unit wide and lie on half units, so they stay sharp at both sizes.
//
// Colours: dark grey outlines, teal for the form image (原稿), blue for the overlay data
// (文字・図形・画像データ) and the editing tools that work on it, red only for deleting.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// ---- palette ---------------------------------------------------------------------------------

const QColor kInk(0x3c, 0x40, 0x43);       // outlines, arrows, neutral marks
const QColor kInkSoft(0x9a, 0xa0, 0xa6);   // text lines on sheets
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kPaperShade(0xe3, 0xe6, 0xe8); // folded corners, shutters
const QColor kForm(0x0f, 0x8a, 0x72);      // form image accent (teal)
const QColor kFormLight(0xc8, 0xec, 0xe3);
const QColor kData(0x1a, 0x66, 0xc9);      // overlay data accent (blue)
const QColor kDataLight(0xd3, 0xe4, 0xfb);
const QColor kRed(0xd9, 0x30, 0x25);       // delete only
const QColor kSun(0xf5, 0xb4, 0x00);       // sun, star
const QColor kFolderBack(0xe0, 0xa8, 0x3a);
const QColor kFolderFront(0xf6, 0xcf, 0x6b);

constexpr double kLine = 1.0; // thin outline width, in grid units

QPen outline(const QColor& c = kInk, double w = kLine)
{
    return QPen(c, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

QPen roundPen(const QColor& c, double w)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// ---- building blocks -------------------------------------------------------------------------

// Outline of a sheet of paper whose top-right corner is folded down by `fold` units.
QPainterPath sheetPath(const QRectF& r, double fold)
{
    QPainterPath p;
    p.moveTo(r.left(), r.top());
    p.lineTo(r.right() - fold, r.top());
    p.lineTo(r.right(), r.top() + fold);
    p.lineTo(r.right(), r.bottom());
    p.lineTo(r.left(), r.bottom());
    p.closeSubpath();
    return p;
}

void drawFold(QPainter& p, const QRectF& r, double fold)
{
    if (fold <= 0)
        return;
    QPainterPath f;
    f.moveTo(r.right() - fold, r.top());
    f.lineTo(r.right() - fold, r.top() + fold);
    f.lineTo(r.right(), r.top() + fold);
    f.closeSubpath();
    p.setPen(outline());
    p.setBrush(kPaperShade);
    p.drawPath(f);
}

// A plain white sheet.
void drawSheet(QPainter& p, const QRectF& r, double fold = 4)
{
    p.setPen(outline());
    p.setBrush(kPaper);
    p.drawPath(sheetPath(r, fold));
    drawFold(p, r, fold);
}

// Grey text lines on a sheet, `count` lines starting at `top`, every `step` units.
void drawTextLines(QPainter& p, double left, double right, double top, double step, int count)
{
    p.setPen(outline(kInkSoft));
    for (int i = 0; i < count; ++i) {
        const double y = top + i * step;
        const double end = (i == count - 1) ? left + (right - left) * 0.6 : right;
        p.drawLine(QPointF(left, y), QPointF(end, y));
    }
}

// Sky, sun and two hills filling `area` (clipped to `clip`).
void drawLandscape(QPainter& p, const QPainterPath& clip, const QRectF& area, const QColor& sky,
                   const QColor& hill)
{
    p.save();
    p.setClipPath(clip, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(area);
    const double w = area.width();
    const double h = area.height();
    const double x = area.left();
    const double y = area.top();
    p.setBrush(kSun);
    p.drawEllipse(QPointF(x + w * 0.72, y + h * 0.30), w * 0.11, w * 0.11);
    QPolygonF hills;
    hills << QPointF(x - 1, y + h + 1) << QPointF(x + w * 0.34, y + h * 0.42)
          << QPointF(x + w * 0.58, y + h * 0.72) << QPointF(x + w * 0.74, y + h * 0.56)
          << QPointF(x + w + 1, y + h * 0.92) << QPointF(x + w + 1, y + h + 1);
    p.setBrush(hill);
    p.drawPolygon(hills);
    p.restore();
}

// The form image: a sheet showing a teal picture.
void drawFormSheet(QPainter& p, const QRectF& r, double fold = 4)
{
    const QPainterPath path = sheetPath(r, fold);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawPath(path);
    drawLandscape(p, path, r, kFormLight, kForm);
    p.setPen(outline());
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    drawFold(p, r, fold);
}

// Letter "A" filling `box`, built from straight edges so that it does not depend on installed fonts:
// one outline with the triangular counter cut out of it.
QPainterPath letterA(const QRectF& box)
{
    const double x = box.left();
    const double y = box.top();
    const double w = box.width();
    const double h = box.height();
    const double t = w * 0.25; // horizontal width of each leg
    const double a = w * 0.16; // width of the flat top
    const double cx = x + w / 2;
    const auto leftOuter = [&](double Y) { return x + (cx - a / 2 - x) * (y + h - Y) / h; };
    const auto leftInner = [&](double Y) { return leftOuter(Y) + t; };
    const auto mirror = [&](double X) { return 2 * cx - X; };
    const double barTop = y + h * 0.58;
    const double barBottom = barTop + t * 0.8;
    // the counter's apex: where the two inner edges meet
    const double apexY = y + h - (cx - x - t) * h / (cx - a / 2 - x);

    QPainterPath path; // odd-even fill: the second polygon is a hole
    path.addPolygon(QPolygonF({QPointF(x, y + h), QPointF(cx - a / 2, y), QPointF(cx + a / 2, y),
                               QPointF(x + w, y + h), QPointF(x + w - t, y + h),
                               QPointF(mirror(leftInner(barBottom)), barBottom),
                               QPointF(leftInner(barBottom), barBottom), QPointF(x + t, y + h),
                               QPointF(x, y + h)}));
    path.addPolygon(QPolygonF({QPointF(cx, apexY), QPointF(mirror(leftInner(barTop)), barTop),
                               QPointF(leftInner(barTop), barTop), QPointF(cx, apexY)}));
    return path;
}

void drawLetterA(QPainter& p, const QRectF& box, const QColor& c, bool halo = false)
{
    const QPainterPath a = letterA(box);
    if (halo) {
        p.setPen(QPen(kPaper, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kPaper);
        p.drawPath(a);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(a);
}

// Red "×" centred on `c`, arms reaching `s` units from the centre, with a white edge.
void drawRedCross(QPainter& p, const QPointF& c, double s)
{
    QPainterPath x;
    x.moveTo(c + QPointF(-s, -s));
    x.lineTo(c + QPointF(s, s));
    x.moveTo(c + QPointF(s, -s));
    x.lineTo(c + QPointF(-s, s));
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(kPaper, 5.0));
    p.drawPath(x);
    p.setPen(roundPen(kRed, 2.6));
    p.drawPath(x);
}

// Folder with something (`contents`) sticking out of it.
void drawFolder(QPainter& p, const std::function<void(QPainter&)>& contents)
{
    QPainterPath back;
    back.moveTo(2.5, 21.5);
    back.lineTo(2.5, 4.5);
    back.lineTo(8.5, 4.5);
    back.lineTo(10.5, 6.5);
    back.lineTo(19.5, 6.5);
    back.lineTo(19.5, 21.5);
    back.closeSubpath();
    p.setPen(outline());
    p.setBrush(kFolderBack);
    p.drawPath(back);

    contents(p);

    QPainterPath front;
    front.moveTo(2.5, 21.5);
    front.lineTo(5.5, 12.5);
    front.lineTo(22.5, 12.5);
    front.lineTo(19.5, 21.5);
    front.closeSubpath();
    p.setPen(outline());
    p.setBrush(kFolderFront);
    p.drawPath(front);
}

// Floppy disk in colour `body`, with `label` drawn on its white label (label area 6.5..17.5 x 12.5..20.5).
void drawDisk(QPainter& p, const QColor& body, const std::function<void(QPainter&)>& label)
{
    QPainterPath d;
    d.moveTo(2.5, 2.5);
    d.lineTo(18.5, 2.5);
    d.lineTo(21.5, 5.5);
    d.lineTo(21.5, 21.5);
    d.lineTo(2.5, 21.5);
    d.closeSubpath();
    p.setPen(outline());
    p.setBrush(body);
    p.drawPath(d);
    // shutter
    p.setBrush(kPaperShade);
    p.drawRect(QRectF(6.5, 2.5, 10, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(13, 3.5, 2, 4));
    // label
    p.setPen(outline());
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 11.5, 13, 10));
    label(p);
}

void drawMagnifier(QPainter& p, const QPointF& c, double r)
{
    const double d = r / std::sqrt(2.0);
    p.setPen(roundPen(kInk, 3.0));
    p.drawLine(c + QPointF(d + 0.8, d + 0.8), c + QPointF(d + 5.2, d + 5.2));
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(0xff, 0xff, 0xff, 0xe0));
    p.drawEllipse(c, r, r);
    p.setPen(roundPen(kDataLight, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - r + 1.6, c.y() - r + 1.6, 2 * r - 3.2, 2 * r - 3.2), 100 * 16, 70 * 16);
}

// Arrow from `from` to `to` with a filled head of length `head`.
void drawArrow(QPainter& p, const QPointF& from, const QPointF& to, double width, double head,
               const QColor& c)
{
    const QPointF v = to - from;
    const double len = std::hypot(v.x(), v.y());
    const QPointF u = v / len;
    const QPointF n(-u.y(), u.x());
    const QPointF base = to - u * head;
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, base + u * 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({to, base + n * head * 0.8, base - n * head * 0.8}));
}

void drawFourWay(QPainter& p, const QPointF& c, double reach, double head, const QColor& col)
{
    const double w = 2.0;
    drawArrow(p, c, c + QPointF(reach, 0), w, head, col);
    drawArrow(p, c, c + QPointF(-reach, 0), w, head, col);
    drawArrow(p, c, c + QPointF(0, reach), w, head, col);
    drawArrow(p, c, c + QPointF(0, -reach), w, head, col);
}

// Pen lying along the +x axis of the current painter, tip at the origin.
void drawPen(QPainter& p, const QColor& body, const QColor& band, double length, double width)
{
    const double h = width / 2;
    // nib
    QPolygonF nib({QPointF(0, 0), QPointF(4.5, -h), QPointF(4.5, h)});
    p.setPen(QPen(kInk, kLine, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(kPaper);
    p.drawPolygon(nib);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(1.6, -h * 0.36), QPointF(1.6, h * 0.36)}));
    // body
    p.setPen(outline());
    p.setBrush(body);
    p.drawRect(QRectF(4.5, -h, length - 4.5, width));
    // band at the end
    p.setBrush(band);
    p.drawRect(QRectF(length - 3, -h, 3, width));
}

// ---- the buttons -----------------------------------------------------------------------------

void iconNew(QPainter& p)
{
    drawSheet(p, QRectF(4.5, 2.5, 15, 19), 5);
    // four-pointed sparkle
    const QPointF c(17.5, 17.5);
    QPainterPath star;
    const double R = 5.5;
    const double r = 1.6;
    for (int i = 0; i < 8; ++i) {
        const double ang = M_PI / 4 * i - M_PI / 2;
        const double rad = (i % 2 == 0) ? R : r;
        const QPointF pt = c + QPointF(std::cos(ang) * rad, std::sin(ang) * rad);
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(QPen(kInk, kLine, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(kSun);
    p.drawPath(star);
}

void iconOpenForm(QPainter& p)
{
    drawFolder(p, [](QPainter& q) {
        const QRectF r(6.5, 1.5, 13, 14);
        drawFormSheet(q, r, 0);
    });
}

void iconFormAdjust(QPainter& p)
{
    p.save();
    p.translate(11, 11.5);
    p.rotate(-12);
    p.translate(-11, -11.5);
    drawFormSheet(p, QRectF(4, 3, 14, 17), 0);
    p.restore();
    // brightness / contrast badge: half dark, half white disc
    const QPointF c(17, 17);
    const double r = 5.5;
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(c, r + 1, r + 1);
    p.setBrush(kInk);
    p.drawPie(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90 * 16, 180 * 16);
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
}

void iconSaveForm(QPainter& p)
{
    drawDisk(p, kForm, [](QPainter& q) {
        QPainterPath clip;
        clip.addRect(QRectF(7.5, 13.5, 9, 6));
        drawLandscape(q, clip, QRectF(7.5, 13.5, 9, 6), kFormLight, kForm);
    });
}

void iconClearForm(QPainter& p)
{
    drawFormSheet(p, QRectF(3.5, 2.5, 15, 18), 4);
    drawRedCross(p, QPointF(17, 17), 3.6);
}

void iconOpenData(QPainter& p)
{
    drawFolder(p, [](QPainter& q) {
        drawSheet(q, QRectF(6.5, 1.5, 13, 14), 0);
        drawLetterA(q, QRectF(9, 2.8, 8, 8.2), kData);
    });
}

void iconSaveData(QPainter& p)
{
    drawDisk(p, kData, [](QPainter& q) { drawLetterA(q, QRectF(8.5, 12.7, 7, 7.6), kData); });
}

void iconClearData(QPainter& p)
{
    drawLetterA(p, QRectF(2, 2.5, 15, 17), kData);
    drawRedCross(p, QPointF(17, 17), 3.6);
}

void iconPageSetup(QPainter& p)
{
    const QRectF r(4.5, 2.5, 15, 19);
    drawSheet(p, r, 0);
    drawTextLines(p, 8.5, 15.5, 9.5, 2, 3);
    // margin corner marks
    p.setPen(outline(kData));
    p.setBrush(Qt::NoBrush);
    const double l = 6.5, t = 4.5, rr = 17.5, b = 19.5, k = 3.5;
    p.drawPolyline(QPolygonF({QPointF(l, t + k), QPointF(l, t), QPointF(l + k, t)}));
    p.drawPolyline(QPolygonF({QPointF(rr - k, t), QPointF(rr, t), QPointF(rr, t + k)}));
    p.drawPolyline(QPolygonF({QPointF(l, b - k), QPointF(l, b), QPointF(l + k, b)}));
    p.drawPolyline(QPolygonF({QPointF(rr - k, b), QPointF(rr, b), QPointF(rr, b - k)}));
}

void iconPreview(QPainter& p)
{
    drawSheet(p, QRectF(3.5, 2.5, 14, 18), 4);
    drawTextLines(p, 6, 12.5, 8.5, 2.5, 3);
    drawMagnifier(p, QPointF(14, 14), 4.6);
}

void drawBadgeCircle(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kData);
    p.drawEllipse(QPointF(12, 12), 10.5, 10.5);
}

void iconHelp(QPainter& p)
{
    drawBadgeCircle(p);
    QPainterPath q;
    q.moveTo(8.6, 9.4);
    q.cubicTo(8.6, 5.4, 15.4, 5.4, 15.4, 9.2);
    q.cubicTo(15.4, 11.6, 12, 11.6, 12, 14.2);
    p.setPen(QPen(kPaper, 2.6, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(q);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(12, 17.4), 1.55, 1.55);
}

void iconAbout(QPainter& p)
{
    drawBadgeCircle(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(12, 6.9), 1.6, 1.6);
    p.drawRect(QRectF(10.7, 10, 2.6, 7));
    p.drawRect(QRectF(9.5, 10, 2.5, 1.6));
    p.drawRect(QRectF(9.5, 16.4, 5, 1.6));
}

void iconCorrectionPen(QPainter& p)
{
    // a line of text with a white correction patch over its middle
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(2, 19, 3.5, 2));
    p.drawRect(QRectF(15.5, 19, 6.5, 2));
    p.setPen(outline(kInkSoft));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(5.5, 17.5, 10, 5), 1.5, 1.5);
    // the pen, tip on the patch
    p.save();
    p.translate(9.5, 17);
    p.rotate(-50);
    drawPen(p, kPaper, kData, 19, 6);
    p.restore();
}

void iconText(QPainter& p)
{
    drawLetterA(p, QRectF(2, 4, 13, 16), kData);
    // text caret (I-beam)
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(19, 3.5), QPointF(19, 20.5));
    p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(16.5, 3.2), QPointF(21.5, 3.2));
    p.drawLine(QPointF(16.5, 20.8), QPointF(21.5, 20.8));
}

void iconAlignLeft(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(3, 2, 2, 20));
    p.setPen(outline(kData));
    p.setBrush(kDataLight);
    p.drawRect(QRectF(6.5, 4.5, 14, 4));
    p.drawRect(QRectF(6.5, 10.5, 9, 4));
    p.drawRect(QRectF(6.5, 16.5, 12, 4));
}

void iconAlignTop(QPainter& p)
{
    p.save();
    p.setTransform(QTransform(0, 1, 1, 0, 0, 0), true); // swap x and y
    iconAlignLeft(p);
    p.restore();
}

void iconHandwriting(QPainter& p)
{
    // squiggle
    QPainterPath s;
    s.moveTo(2.5, 19);
    s.cubicTo(4.5, 13, 6.5, 13, 6.5, 17);
    s.cubicTo(6.5, 21.5, 10, 21.5, 11, 17.5);
    p.setPen(roundPen(kData, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(s);
    p.save();
    p.translate(11.5, 16.5);
    p.rotate(-45);
    drawPen(p, kData, kInk, 15, 4.4);
    p.restore();
}

void iconFigure(QPainter& p)
{
    p.setPen(outline(kData));
    p.setBrush(kDataLight);
    p.drawRect(QRectF(2.5, 2.5, 10, 10));
    p.setPen(QPen(kData, 1.2));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(15.5, 15.5), 6, 6);
    p.setPen(roundPen(kInk, 1.6));
    p.drawLine(QPointF(3, 21), QPointF(9.5, 14.5));
}

void iconPicture(QPainter& p)
{
    const QRectF r(2.5, 4.5, 19, 15);
    QPainterPath clip;
    clip.addRect(r);
    drawLandscape(p, clip, r, kDataLight, kData);
    p.setPen(outline());
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void iconMove(QPainter& p)
{
    // the arrows run under the item, only their ends show around it
    drawFourWay(p, QPointF(12, 12), 11, 3.6, kInk);
    p.setPen(outline(kData));
    p.setBrush(kDataLight);
    p.drawRect(QRectF(7.5, 7.5, 9, 9));
}

void iconEraser(QPainter& p)
{
    // trail
    p.setPen(QPen(kInkSoft, kLine, Qt::DashLine));
    p.drawLine(QPointF(2, 21.5), QPointF(12, 21.5));
    p.save();
    p.translate(12, 13);
    p.rotate(-40);
    const QRectF body(-9, -4.5, 18, 9);
    p.setPen(outline());
    p.setBrush(kPaper);
    p.drawRoundedRect(body, 1.2, 1.2);
    p.setBrush(kData);
    p.drawRect(QRectF(-1, -4.5, 10, 9));
    p.restore();
}

void iconUndo(QPainter& p)
{
    QPainterPath a;
    a.moveTo(8, 8);
    a.lineTo(14, 8);
    a.arcTo(QRectF(8, 8, 12, 12), 90, -180);
    a.lineTo(7, 20);
    p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(a);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({QPointF(2, 8), QPointF(8.5, 2.5), QPointF(8.5, 13.5)}));
}

void iconMoveAll(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kData);
    p.drawRect(QRectF(2, 2, 7, 7));
    p.drawEllipse(QPointF(18.5, 18.5), 3.5, 3.5);
    drawLetterA(p, QRectF(15, 2, 7, 7), kData);
    p.setPen(roundPen(kData, 1.8));
    p.drawLine(QPointF(3, 21), QPointF(8.5, 15.5));
    drawFourWay(p, QPointF(12, 12), 10.5, 3.4, kInk);
}

struct Icon {
    const char* key;
    void (*draw)(QPainter&);
};

const std::vector<Icon> kIcons = {
    {"New", iconNew},
    {"Open_F", iconOpenForm},
    {"FormAjust", iconFormAdjust},
    {"Close_F", iconSaveForm},
    {"Del_F", iconClearForm},
    {"Open_C", iconOpenData},
    {"Close_C", iconSaveData},
    {"Del_C", iconClearData},
    {"Limit", iconPageSetup},
    {"Preview", iconPreview},
    {"Help", iconHelp},
    {"About", iconAbout},
    {"Erase", iconCorrectionPen},
    {"Text", iconText},
    {"LeftAjust", iconAlignLeft},
    {"TopAjust", iconAlignTop},
    {"Manual", iconHandwriting},
    {"Figure", iconFigure},
    {"Picture", iconPicture},
    {"Idou", iconMove},
    {"Erease", iconEraser},
    {"Return", iconUndo},
    {"AllMove", iconMoveAll},
};

QImage render(const Icon& icon, int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    icon.draw(p);
    p.end();
    return img;
}

// One picture showing every icon at real size and enlarged, on light and dark backgrounds.
QImage overview(const std::vector<QImage>& small, const std::vector<QImage>& large)
{
    const int cols = 4;
    const int cellW = 420;
    const int cellH = 176;
    const int rows = int((kIcons.size() + cols - 1) / cols);
    QImage sheet(cols * cellW, rows * cellH, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xf4, 0xf4, 0xf4));
    QPainter p(&sheet);
    QFont f = p.font();
    f.setPixelSize(13);
    p.setFont(f);
    for (size_t i = 0; i < kIcons.size(); ++i) {
        const int x = int(i % cols) * cellW;
        const int y = int(i / cols) * cellH;
        p.setPen(Qt::black);
        p.drawText(x + 6, y + 16, QString::fromLatin1(kIcons[i].key));
        // enlarged 24 px (pixels visible) and 48 px
        p.drawImage(QRect(x + 6, y + 24, 144, 144), small[i]);
        p.drawImage(QRect(x + 156, y + 24, 144, 144), large[i]);
        // real size, light and dark backgrounds
        p.drawImage(x + 314, y + 28, small[i]);
        p.drawImage(x + 344, y + 28, large[i]);
        p.fillRect(QRect(x + 310, y + 90, 88, 54), QColor(0x30, 0x30, 0x30));
        p.drawImage(x + 314, y + 94, small[i]);
        p.drawImage(x + 344, y + 94, large[i]);
    }
    p.end();
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && !(args.size() == 4 && args[2] == QLatin1String("--sheet"))) {
        std::fprintf(stderr, "usage: make-icons OUTPUT_DIR [--sheet OVERVIEW.png]\n");
        return 2;
    }
    const QDir dir(args[1]);
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir.path()));
        return 1;
    }
    std::vector<QImage> small;
    std::vector<QImage> large;
    for (const Icon& icon : kIcons) {
        small.push_back(render(icon, 24));
        large.push_back(render(icon, 48));
        const QString key = QString::fromLatin1(icon.key);
        const QString p1 = dir.filePath(key + QStringLiteral(".png"));
        const QString p2 = dir.filePath(key + QStringLiteral("@2x.png"));
        if (!small.back().save(p1) || !large.back().save(p2)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(p1));
            return 1;
        }
    }
    if (args.size() == 4 && !overview(small, large).save(args[3])) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    std::printf("wrote %zu icons to %s\n", kIcons.size(), qPrintable(dir.path()));
    return 0;
}
