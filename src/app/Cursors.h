// The program's pointer images, drawn by the program, by their resource numbers.
#pragma once

#include <QCursor>

namespace tw::app {

// Pointer image 115: an arrow with two overlapping pictures (move mode). Numbers without a
// picture of their own yet give the standard arrow.
QCursor toolCursor(int resourceNumber);

} // namespace tw::app
