// Where the program puts its windows: wherever a rule places them, within the screen's available area.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace tw::platform {

// The top-left corner for a window whose outer rectangle (its frame included) is `outer`, moved as
// little as needed to lie within `area`. A window larger than the area keeps its top-left corner in
// it (the title bar and the window's start stay reachable).
QPoint topLeftWithin(const QRect& outer, const QRect& area);

// The frame the window system puts around this window: its own once shown, else that of the
// window it belongs to or of another shown window of the program, none for a frameless window.
QMargins expectedFrameMargins(const QWidget& window);

// Moves a top-level window so that its frame's top-left corner is at `topLeft` (global pixels),
// or as near to it as keeps the whole window, frame included, within the available area (the screen
// less panels and docks) of the screen that holds that point (else the window's own screen).
// A window not shown yet and not resized is laid out first (adjustSize), as showing it would.
void placeWindow(QWidget& window, QPoint topLeft);

// The window's top-left for its frame centred over `over` (global pixels), kept within the area.
void placeWindowCentred(QWidget& window, const QRect& over);

} // namespace tw::platform
