// The pointer state of the page canvas: what a press, a move and a release are in the middle of.
#pragma once

#include "document/UndoRecords.h"

#include <QPoint>
#include <QPointF>
#include <QtGlobal>

#include <array>

namespace tw::document {

// The ToolMode values the canvas dispatches on.
namespace Mode {
constexpr qint16 Text = 0;
constexpr qint16 PlacePicture = 12;
constexpr qint16 CheckMark = 14;
constexpr qint16 MoveFigures = 15;
constexpr qint16 CopyFigure = 16;
constexpr qint16 CorrectionPen = 18;
constexpr qint16 DeleteItems = 20;
constexpr qint16 MoveAll = 30;
constexpr qint16 PlacePngAlpha = 51;
constexpr qint16 PlacePngKeyed = 54;
constexpr qint16 PlaceGif = 55;
constexpr qint16 PlaceDrawing = 101;
constexpr qint16 PlaceSeal = 102;
constexpr qint16 SealScan = 103;
constexpr qint16 PlaceClipboard = 122;
constexpr qint16 ScanPicture = 123;
} // namespace Mode

// Figure tools 1 to 11 and 13 draw a figure of the kind equal to the mode.
constexpr bool isFigureTool(qint16 mode) { return (mode >= 1 && mode <= 11) || mode == 13; }
// Modes whose press starts a row that the pointer drags out.
constexpr bool startsFigure(qint16 mode)
{
    return isFigureTool(mode) || mode == Mode::CorrectionPen || mode == Mode::SealScan || mode == Mode::ScanPicture;
}
// Modes in which a press puts down something pending (a picture, a seal, a hand drawing).
constexpr bool isPlacementMode(qint16 mode)
{
    return mode == Mode::PlacePicture || mode == Mode::PlacePngAlpha || mode == Mode::PlacePngKeyed
        || mode == Mode::PlaceGif || mode == Mode::PlaceDrawing || mode == Mode::PlaceSeal
        || mode == Mode::PlaceClipboard;
}

// Drawing and moving figures, and the flags the open commands and the text tool leave behind.
struct PointerState {
    bool figureDragActive = false; // FigureDragActive
    bool pointerMoved = false;     // PointerMoved
    bool centreCaptured = false;   // CentreCaptured
    QPointF drawCentre;            // DrawCentre
    bool ignoreNextRelease = false; // IgnoreNextRelease
    qint16 editExistingText = 0;   // EditExistingText: 0 new item, 1 existing one
};

// Dragging text elements: one directly, or the selection as a group.
struct TextDragState {
    QPointF grabPoint;            // GrabPoint: the pointer inside the element when a group drag began
    bool singleDragActive = false; // SingleDragActive
    QPointF singleGrabPoint;      // SingleGrabPoint
    QPoint pressPoint;            // PressPoint: page position of the press
    bool groupDragActive = false; // a drag of the selection is under way
    TextSnapshot pressSnapshot;   // the pressed item, `place` where its element lay
    bool pressOnLabel = true;     // the press was on the label, not on the rotated image
};

// Moving, copying and resizing figure rows.
struct FigureMoveState {
    qint16 movingFigure = 0;                 // MovingFigure: 1-based row, 0 for none
    std::array<qint16, 4> grabOffsets{};     // GrabOffsets: left, right, top, bottom
    bool enteredThroughIdou = false;         // move mode chosen with the tool button "Idou"
    qint16 anchorRow = -1;                   // the row the last press hit (0-based), −1 for none;
                                             // a double-click resizes it
    float resizeBaseWidth = 0.0f;            // ResizeBaseWidth
    float resizeBaseHeight = 0.0f;           // ResizeBaseHeight
};

} // namespace tw::document
