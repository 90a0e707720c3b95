// 元に戻す and やり直し: taking back the newest step of the undo history and bringing it again.
#pragma once

namespace tw::document { class Session; }

namespace tw::canvas {

class CanvasHost;

// 元に戻す (Ctrl+Z): reverses the newest step that is done, keeps what redoing it needs in the
// step and gives it its reverse code. A step whose data no longer fits the overlay (an item or
// row that is gone) changes nothing and is dropped from the history. An undo that acts marks
// the overlay unsaved and leaves the page showing the overlay as it now is in the tool mode in
// force. False when nothing was undone.
bool Undo(document::Session& session, CanvasHost& host);

// やり直し (Ctrl+Y, Ctrl+Shift+Z): brings back the step undone last, in the same way.
bool Redo(document::Session& session, CanvasHost& host);

// The tool button 元に戻す: a press takes back the last edit and a second press brings it back.
// It redoes when the history's last move was an undo, and undoes otherwise.
void ToggleUndo(document::Session& session, CanvasHost& host);

} // namespace tw::canvas
