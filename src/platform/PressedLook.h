// The sunken look of a small picture button while the mouse holds it down.
#pragma once

class QWidget;

namespace tw::platform {

// Gives the control the pressed look: two black lines along its top and left edges and two
// white ones along its bottom and right, two pixels deep, and moves it one pixel right and one
// down. One control at a time carries the look: while one does, this does nothing. The control
// should not be in a layout, which would move it back.
void PressButtonLook(QWidget& control);

// Takes the look off the control that carries it (lines gone, back to where it was). Does nothing
// when no control, or another one, carries the look.
void ReleaseButtonLook(QWidget& control);

// The control that now carries the pressed look, or null.
QWidget* pressedLookControl();

} // namespace tw::platform
