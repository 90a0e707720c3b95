// Geometry of moving, copying and resizing a figure row in move mode.
#pragma once

#include "overlay/FigureTable.h"

#include <QPointF>
#include <QtGlobal>

namespace tw::canvas {

// The distances from the pointer at the press to the row's points, rounded halves to even:
// left = x − x1, right = x2 − x, top = y − y1, bottom = y2 − y. They hold for rows of any
// orientation (x2 may lie left of x1). Values beyond 16 bits are held at the 16-bit limits.
struct GrabOffsets {
    qint16 left = 0;
    qint16 right = 0;
    qint16 top = 0;
    qint16 bottom = 0;
    friend bool operator==(const GrabOffsets&, const GrabOffsets&) = default;
};

// The two points of a row (columns 1 to 4).
struct FigureBox {
    qint32 x1 = 0;
    qint32 y1 = 0;
    qint32 x2 = 0;
    qint32 y2 = 0;
    friend bool operator==(const FigureBox&, const FigureBox&) = default;
};

GrabOffsets grabOffsets(const overlay::FigureRow& row, double x, double y);

FigureBox figureBox(const overlay::FigureRow& row);

// The row's box with the pointer at (x, y): (x − left, y − top) – (x + right, y + bottom), rounded.
// Not kept on the page: a figure may be moved partly off it.
FigureBox movedBox(const GrabOffsets& grab, double x, double y);

// How far the row has moved so far, for the status bar: (x − left − x1, y − top − y1) with the
// row's stored first point.
QPointF movedDistance(const overlay::FigureRow& row, const GrabOffsets& grab, double x, double y);

// Only these kinds open the scale dialog: 1 to 14 (figures, opaque pictures, check marks) and the
// pictures 51, 54, 55 and 101; the old clipboard kind 122 does not.
bool isResizableKind(qint32 kind);

// The row scaled by `scale` from its first point, which stays: x2 = x1 + scale × (x2 − x1) and
// y2 = y1 + scale × (y2 − y1), rounded.
FigureBox resizedBox(const overlay::FigureRow& row, double scale);

} // namespace tw::canvas
