// The sunken look of small picture buttons (arrows) while the mouse holds them down.
#pragma once

class QWidget;

namespace tw::platform {

// Gives the control the pressed look: black lines along its top and left edges and white ones
// along its bottom and right, and the same again one pixel further in; the control moves one pixel
// right and down. One control in the program carries the look at a time: while one does, the call
// does nothing.
void PressButtonLook(QWidget* control);

// Takes the look off the control when it carries it: the lines go and it moves back one pixel
// left and up. Any other control is left alone.
void ReleaseButtonLook(QWidget* control);

// The control that carries the pressed look, or null.
QWidget* pressedButtonLook();

} // namespace tw::platform
