// Where the two points of a figure being drawn go: the Ctrl mirror around the centre and the page bounds.
#pragma once

#include <QPoint>
#include <QPointF>

namespace tw::canvas {

// The page length in twips (297 mm); it bounds both axes of a drawing, portrait or landscape.
inline constexpr int PageLimit = 16840;

// With Ctrl held the figure grows from its centre: the new first point (columns 1 and 2) mirrors
// the pointer around `centre`, the start point seen when Ctrl was first held. Rounded halves to even.
QPoint centredStart(QPointF centre, QPointF pointer);

// The pointer kept on the page: below 0 (or not a number) becomes 0, beyond 16840 becomes
// 16840 less one screen pixel (twips per pixel of that axis).
QPointF clampToPage(QPointF p, int twipsPerPixelX, int twipsPerPixelY);

} // namespace tw::canvas
