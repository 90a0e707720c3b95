// Placing what picture insertion, the seal window or the handwriting pad left pending: the press in modes 12, 51, 54, 55, 101, 102 and 122.
#pragma once

#include <QPointF>

namespace tw::document { class Session; }

namespace tw::canvas {

class CanvasHost;

// A press on the page in a placement mode. Left: the pending picture's top-left corner goes to
// the press point; its pixels (w × h, whatever the scale) go into the picture store (and the
// alpha store for 51), a row is appended and drawn, and undo records the placement (code 8).
// When the picture cannot be made, or a 16-bit count is full, nothing is added and the tool
// goes back to the text tool. Right: modes 12, 51 and 122 only bring the texts back; 54, 55,
// 101 and 102 return to the text tool. The release that follows switches to move mode.
void placementPress(document::Session& session, CanvasHost& host, QPointF p, bool rightButton);

} // namespace tw::canvas
