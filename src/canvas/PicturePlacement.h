// Placing what picture insertion, the seal window or the handwriting pad left pending: the press in modes 12, 51, 54, 55, 101, 102 and 122.
#pragma once

#include <QPointF>

namespace tw::document { class Session; }

namespace tw::canvas {

class CanvasHost;

// A press on the page in a placement mode. Left: the pending picture's top-left corner goes to
// the press point; its own pixels, up to 600 dpi at the placed size, go into the picture store
// (and the mask, of the same pixels, into the alpha store for 51), a row is appended and drawn,
// and undo records the placement (code 8). The row's box is the picture's size on the page at
// 100 % (PictureWidthPx × TwipsPerPixelX …) times the scale, a hand drawing's the same of
// picLabel's box in screen pixels times 0.25; a seal takes picLabel's box in twips as it is.
// When the picture cannot be made, or a 16-bit count is full, nothing is added and the tool
// goes back to the text tool. Right: modes 12, 51 and 122 only bring the texts back; 54, 55,
// 101 and 102 return to the text tool. The release that follows switches to move mode.
void placementPress(document::Session& session, CanvasHost& host, QPointF p, bool rightButton);

} // namespace tw::canvas
