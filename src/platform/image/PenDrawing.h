// Lines, boxes and ellipses drawn with a figure pen record, pixel-exact on raster surfaces.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPen>

namespace tw::image {

// Line style numbers in a pen record (the figure's line style code + 1).
enum PenStyleNumber : quint8 {
    PenSolid = 1,
    PenDash = 2,
    PenDot = 3,
    PenDashDot = 4,
    PenDashDotDot = 5,
};

// The pen handed with every drawing call.
struct PenRecord {
    qint32 width = 1;        // device pixels; 0 or less draws 1 pixel wide
    quint8 style = PenSolid; // 1..5 (PenStyleNumber); any other value draws solid
    quint32 colour = 0;      // red in the low byte, then green, then blue; the top byte is ignored
    bool fill = false;       // fill the shape's inside with fillColour
    quint32 fillColour = 0;  // same layout as colour
};

// Colour conversions between the 32-bit layout (red in the low byte) and QColor; alpha is
// dropped on the way in and opaque on the way out.
QColor colourFromRef(quint32 colour);
quint32 colourRef(const QColor& colour);

// The Qt pen for a record: cosmetic (width in device pixels whatever the painter's transform),
// flat ends at width 1 and round ends above, the record's dash style.
QPen penFromRecord(const PenRecord& pen);

// Gives a painter that has no clip and no transform beyond a whole-pixel shift the clip of its
// whole device, until the painter's state is restored. No pixel changes, but Qt's raster engine
// writes 1-pixel lines straight into the pixels only under a rectangular clip; without one it
// sends every pixel through its clipping blend, one call per pixel for a line drawn upwards.
void clipToDevice(QPainter& painter);

// Coordinates are device pixels in the painter's coordinate system. Antialiasing is off while
// drawing, so a 1-pixel pen sets whole pixels. The painter's own pen, brush and hints are kept.
//
// A line runs from (x1, y1) towards (x2, y2); the end point itself is not drawn (so lines
// drawn end to end do not overlap).
void drawLine(QPainter& painter, qint32 x1, qint32 y1, qint32 x2, qint32 y2, const PenRecord& pen);

// Shapes take the rectangle left, top, right, bottom and cover the pixels left .. right - 1 and
// top .. bottom - 1 (a reversed rectangle is put in order first; an empty one draws nothing).
// A 1-pixel outline runs along those outermost pixels; a wider pen is centred on that line.
// With the record's fill flag the inside is filled with fillColour before the outline is drawn.
void drawRectangle(QPainter& painter, qint32 left, qint32 top, qint32 right, qint32 bottom,
                   const PenRecord& pen);
void drawEllipse(QPainter& painter, qint32 left, qint32 top, qint32 right, qint32 bottom,
                 const PenRecord& pen);
// cornerWidth and cornerHeight are the width and height of the ellipse that rounds each corner.
void drawRoundRect(QPainter& painter, qint32 left, qint32 top, qint32 right, qint32 bottom,
                   qint32 cornerWidth, qint32 cornerHeight, const PenRecord& pen);

// Fills the rectangle's pixels without an outline: with fillColour when the record's fill flag
// is set, otherwise with its colour.
void fillRectangle(QPainter& painter, qint32 left, qint32 top, qint32 right, qint32 bottom,
                   const PenRecord& pen);

} // namespace tw::image
