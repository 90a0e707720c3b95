// Move mode and delete mode: picking up, moving, copying, resizing and deleting figure rows.
#pragma once

#include <QPointF>

namespace tw::document { class Session; }

namespace tw::canvas {

class CanvasHost;

void moveModePress(document::Session& session, CanvasHost& host, QPointF p, bool rightButton, bool ctrl);
// The pointer moves while a row is held: the outline follows, the distance is shown.
void moveModeDrag(document::Session& session, QPointF p);
// The release in mode 15 (move) or 16 (copy).
void moveModeRelease(document::Session& session, CanvasHost& host, QPointF p);
// A double-click in move mode resizes the row its press hit, through the scale dialog.
void moveModeDoubleClick(document::Session& session, CanvasHost& host);
void deleteModePress(document::Session& session, CanvasHost& host, QPointF p, bool rightButton);
// Keys in move mode: Ctrl shows the copy pointer, a released key the move pointer.
void moveModeKey(document::Session& session, CanvasHost& host, bool pressed, bool ctrl);

} // namespace tw::canvas
