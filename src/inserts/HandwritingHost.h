// What the handwriting pad needs from the main window: the page's pointer, pointer images, help, its place.
#pragma once

#include <QCursor>
#include <QPoint>

class QWidget;

namespace tw::inserts {

// Where the pad was when it last closed; the main window keeps it for the run.
struct PadPlace {
    bool placed = false;
    QPoint topLeft; // on the screen, pixels
};

class HandwritingHost {
public:
    virtual ~HandwritingHost() = default;
    // Pointer image (101 … 131) on the page canvas; 0 puts back the arrow.
    virtual void setCanvasPointer(int cursorId) = 0;
    // The program's pointer image of a resource number.
    virtual QCursor pointerImage(int cursorId) const = 0;
    // Shows help page `context` in the help window that belongs to `opener`.
    virtual void showHelp(int context, QWidget* opener) = 0;
    // Closes the help window `opener` opened, if any.
    virtual void closeHelp(QWidget* opener) = 0;
    // The window the pad belongs to.
    virtual QWidget* dialogOwner() const = 0;
    virtual PadPlace& handwritingPadPlace() = 0;
};

} // namespace tw::inserts
