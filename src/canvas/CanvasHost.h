// What the canvas tools need from the window around the page: pointers, scroll bars, geometry, modal windows.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace tw::canvas {

struct ScrollBarState {
    int value = 0;
    int maximum = 0;
};

// The palette's current width, style and colour texts.
struct PaletteValues {
    QString widthText = QStringLiteral("1.0 Dot");
    QString styleText = QStringLiteral(" 実線");
    QString colourText = QStringLiteral("黒");
};

class CanvasHost {
public:
    virtual ~CanvasHost() = default;

    // Pointer image (101 … 131) on the main window and the canvas; 0 puts back the arrow.
    virtual void setPointers(int cursorId) = 0;
    virtual void setCanvasPointer(int cursorId) = 0;

    virtual ScrollBarState horizontalScroll() const = 0;
    virtual ScrollBarState verticalScroll() const = 0;
    // Changing a value moves the canvas inside the margin area.
    virtual void setScrollValues(int horizontal, int vertical) = 0;
    // The canvas's top-left within the margin area, and the margin area's within the window's
    // inner area, in twips.
    virtual QPoint canvasOffsetTwips() const = 0;
    virtual QPoint marginAreaOffsetTwips() const = 0;
    // The main window's inner size and its top-left on the screen, in twips.
    virtual QSize innerSizeTwips() const = 0;
    virtual QPoint windowTopLeftTwips() const = 0;
    // Outer height − inner height − side border width of the main window, twips.
    virtual int frameHeightTerm() const = 0;
    virtual int screenHeightTwips() const = 0;

    // The text entry window, shown modally at a place and size on the screen (twips), its box
    // holding the text (the entry font is the session's).
    virtual void runTextEntry(const QRect& screenTwips, const QString& text) = 0;
    // The decoration menu 文字の修飾 at the pointer, or (opened by a key) at a page point in twips,
    // kept within the page's view; 回転なし shown only for a rotated item.
    virtual void popupTextMenu(bool rotated, std::optional<QPoint> atPageTwips) = 0;

    // Shows the figure palette; above other windows, or (from the tool button) among them.
    virtual void showFigurePalette(bool topmost = true) = 0;
    virtual void raiseFigurePalette() = 0;
    virtual PaletteValues paletteValues() const = 0;

    // The scale dialog for a resize, placed at half the main window's inner size. Returns the
    // chosen scale, 1 when cancelled; the outline follows the slider through the callback.
    virtual float runResizeDialog(float baseWidthTwips, float baseHeightTwips, QPoint firstPointTwips) = 0;

    // Repaint the page and refresh the status bar.
    virtual void refresh() = 0;
    // Refresh the status bar only (the page repaints what the scene reports changed).
    virtual void refreshStatus() = 0;
};

} // namespace tw::canvas
