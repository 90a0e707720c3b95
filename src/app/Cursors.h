// The program's pointer images, drawn by the program, by their resource numbers.
#pragma once

#include <QCursor>
#include <QPixmap>
#include <QPoint>

namespace tw::app {

// Pointer image by resource number (101–117, 121–123, 125, 126, 128–131), drawn once and
// cached. Numbers without a picture give the standard arrow.
QCursor toolCursor(int resourceNumber);

// The 32 × 32 picture behind a pointer image, on a transparent background; a null pixmap for
// numbers without a picture.
QPixmap toolCursorPicture(int resourceNumber);

// The hot spot of a pointer image; (0, 0) for numbers without a picture.
QPoint toolCursorHotSpot(int resourceNumber);

} // namespace tw::app
