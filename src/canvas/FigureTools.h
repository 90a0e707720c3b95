// Drawing figures on the page: starting a row, dragging its outline, check marks, finishing it.
#pragma once

#include "canvas/geometry/EdgeScroll.h"
#include "overlay/FigureTable.h"

#include <QPointF>
#include <QString>

namespace tw::document { class Session; }

namespace tw::canvas {

class CanvasHost;

// The outline lines (linShape … linShape4) from a to b: the line alone or the four box edges.
void showOutline(document::Session& session, QPointF a, QPointF b, bool lineOnly);
void hideOutline(document::Session& session);

// The window a drag scrolls: where the canvas sits, the window's inner size, the scroll bars.
DragWindow dragWindowOf(const CanvasHost& host);
// Puts scroll values that differ from the window's back on its scroll bars.
void applyScrollBars(CanvasHost& host, const DragWindow& before, const ScrollBars& after);

// Records a step of the figure table under its code and name, with row r as it is now (for a
// move: as it was before; for a new row: the new last row).
void recordRowStep(document::Session& session, quint8 code, const QString& name, const overlay::FigureRow& row, int r);

// Draws one figure row on the page canvas's drawing layer.
void drawFigureOnPage(document::Session& session, const overlay::FigureRow& row);

// The page scrolls when the pointer comes near the window's edges during a drag; the pointer may
// be put on the page's end when the page cannot scroll further.
QPointF scrollDuringDrag(document::Session& session, CanvasHost& host, QPointF pointer);

// A press in a drawing tool (figure tools, correction pen, scanning modes): a row is started.
void figurePress(document::Session& session, CanvasHost& host, QPointF p, bool rightButton);
// A press in the check mark tool: the mark is put down at once.
void checkMarkPress(document::Session& session, CanvasHost& host, QPointF p, bool rightButton);
// A pointer move while a figure is being drawn: constraint, centring, clamping, outline, read-out.
void figureDragMove(document::Session& session, CanvasHost& host, QPointF p, bool shift, bool ctrl);
// A release on the page outside the text elements.
void canvasRelease(document::Session& session, CanvasHost& host, QPointF p, bool ctrl);
// Ends the figure being drawn: styled from the palette, or removed after a click without a drag.
void finishFigure(document::Session& session, CanvasHost& host);

} // namespace tw::canvas
