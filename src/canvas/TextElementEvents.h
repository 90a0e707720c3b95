// The pointer and the keyboard on text items: single drags, the Ctrl selection, group moves and
// copies, nudging, alignment, double-click editing, deletion and the decoration menu.
#pragma once

#include "canvas/TextItems.h"

#include <QPointF>
#include <Qt>

#include <optional>

namespace tw::app { class Session; }

namespace tw::canvas {

class CanvasHost;

// A press on element e; `inside` is the pointer inside the element (page point − element top-left).
void textElementPress(app::Session& session, CanvasHost& host, const TextElementRef& e, QPointF inside,
                      Qt::MouseButton button, bool ctrl);
// A pointer move while element e holds the pointer (a press on it started it); page twips.
void textElementMove(app::Session& session, CanvasHost& host, const TextElementRef& e, QPointF page,
                     bool leftHeld);
void textElementRelease(app::Session& session, const TextElementRef& e);
void textElementDoubleClick(app::Session& session, CanvasHost& host, const TextElementRef& e);

// A drag of the selection, by the program's own pointer capture: over the page or an element
// (target), and the drop. A drop outside the page moves and copies nothing.
void groupDragOver(app::Session& session, CanvasHost& host, QPointF page,
                   const std::optional<TextElementRef>& target);
void groupDrop(app::Session& session, QPointF page, const std::optional<TextElementRef>& target);
void groupDragCancelled(app::Session& session);

// Ctrl + an arrow key with a Ctrl-built selection: every selected element moves 0.5 mm.
void nudgeSelection(app::Session& session, int stepsX, int stepsY);

void AlignSelectionLeft(app::Session& session);
void AlignSelectionTop(app::Session& session);

} // namespace tw::canvas
