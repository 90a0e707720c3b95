// The pointer and the keyboard on text items: single drags, the Ctrl selection, group moves and
// copies, nudging, alignment, double-click editing, deletion and the decoration menu.
#pragma once

#include "canvas/TextItems.h"

#include <QPointF>
#include <Qt>

#include <optional>

namespace tw::document { class Session; }

namespace tw::canvas {

class CanvasHost;

// A press on element e; `inside` is the pointer inside the element (page point − element top-left).
void textElementPress(document::Session& session, CanvasHost& host, const TextElementRef& e, QPointF inside,
                      Qt::MouseButton button, bool ctrl);
// A pointer move while element e holds the pointer (a press on it started it); page twips.
void textElementMove(document::Session& session, CanvasHost& host, const TextElementRef& e, QPointF page,
                     bool leftHeld);
void textElementRelease(document::Session& session, const TextElementRef& e);
void textElementDoubleClick(document::Session& session, CanvasHost& host, const TextElementRef& e);

// The context-menu key or Shift+F10: the decoration menu 文字の修飾, opened on the selected text
// item: the member of the Ctrl selection marked last, else pressedItem (the item pressed last, when
// the caller knows it still to be that item). False when there is none, or in the delete mode.
bool decorationMenuByKey(document::Session& session, CanvasHost& host, std::optional<int> pressedItem);

// A drag of the selection, by the program's own pointer capture: over the page or an element
// (target), and the drop. A drop outside the page moves and copies nothing.
void groupDragOver(document::Session& session, CanvasHost& host, QPointF page,
                   const std::optional<TextElementRef>& target);
void groupDrop(document::Session& session, QPointF page, const std::optional<TextElementRef>& target);
void groupDragCancelled(document::Session& session);

// Ctrl + an arrow key with a Ctrl-built selection: every selected element moves 0.5 mm.
void nudgeSelection(document::Session& session, int stepsX, int stepsY);

void AlignSelectionLeft(document::Session& session);
void AlignSelectionTop(document::Session& session);

} // namespace tw::canvas
