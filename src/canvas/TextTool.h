// The text tool: a click on the page starts a new text item and opens the text entry window.
#pragma once

#include <QPointF>
#include <QRect>

namespace tw::document { class Session; }

namespace tw::canvas {

class CanvasHost;

// A press on the empty page in the text tool (right button: deselect only).
void textToolPress(document::Session& session, CanvasHost& host, QPointF pointTwips, bool rightButton);

// Where the entry window opens (screen twips): with "文字入力場所に合わせる" its left is 45 twips
// left of the point and its top at `belowTwips` (page twips) on the screen; otherwise the stored
// place. The size is the stored one.
QRect entryWindowPlace(const document::Session& session, const CanvasHost& host, QPointF point, int belowTwips);

// The caret imgStart: a 30-twip red bar with its top at `top` and the given height.
void placeCaret(document::Session& session, double left, double top, double heightTwips);

} // namespace tw::canvas
