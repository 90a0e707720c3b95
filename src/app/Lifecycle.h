// Start-up load steps and close-down of the program, apart from the windows that show them.
#pragma once

#include "document/StartupSettings.h"

#include <QRect>

namespace tw::platform {
class Prompts;
class SingleInstanceGuard;
} // namespace tw::platform

namespace tw::document {
class Session;
}

namespace tw::app {


// Takes the per-user lock; when another copy holds it, tells the user and answers false.
bool claimSingleInstance(platform::SingleInstanceGuard& guard, platform::Prompts& prompts);

// The parts of the load step that the first paint needs and that need no window: folders,
// options, entry font, command states, and the paper the page is first laid out for. Neither the
// print system nor the page converter is touched (the start-up does both after the first paint).
void loadSessionForFirstPaint(document::Session& session);
// The whole load step at once, for a session without a window to paint first: the above, the page
// converter copied and the printer asked for on this thread.
void loadSession(document::Session& session);

// The main window as the close-down stores it.
struct WindowSnapshot {
    document::WindowState state = document::WindowState::Normal;
    QRect normalTwips;
};

enum class CloseOutcome { Close, Refuse };

// Runs the close-down: stores the settings (even when the close is then refused), asks about
// an unsaved form image and overlay, and removes the temporary files.
CloseOutcome closeDown(document::Session& session, const WindowSnapshot& window);

// After an accepted close: removes the converter's files and closes help windows.
void unloadSession(document::Session& session);

// How long the end of a session waits for a recovery write under way before writing its own.
inline constexpr int kSessionEndWaitMs = 1500;

// The desktop is about to end the session: stores the settings and writes the unsaved work to the
// recovery folder, leaving the program as it is (the user may still cancel the logout). True when
// the recovery folder holds all unsaved work.
bool prepareForSessionEnd(document::Session& session, const WindowSnapshot& window);

// The desktop ends the session (logout, shutdown) or a signal asks the program to end, and nobody
// is there to answer: stores the settings, writes the unsaved work to the recovery folder (the next
// start offers it back), removes the temporary files and closes the help windows. Asks nothing.
// True when the recovery folder holds all unsaved work (or there is none).
bool endSession(document::Session& session, const WindowSnapshot& window);

} // namespace tw::app
