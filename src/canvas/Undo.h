// 元に戻す: taking back the last recorded edit of the overlay, and taking the taking back back.
#pragma once

namespace tw::document { class Session; }

namespace tw::canvas {

class CanvasHost;

// Reverses the edit the session's last action code names, keeps what redoing it needs and sets
// the reverse code, so that the next use redoes the edit. Data that no longer fits the overlay
// (an item or row that is gone) is skipped; an action with nothing left to act on keeps its code.
// Any other code, 0 among them, does nothing. An undo that acts marks the overlay unsaved and
// leaves the page showing the overlay as it now is in the tool mode in force.
void Undo(document::Session& session, CanvasHost& host);

} // namespace tw::canvas
