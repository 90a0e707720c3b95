/*
 * Edits rows of the figure table in move, copy and delete mode. A press in move mode hit-tests the
 * table and leaves the row found, with the pointer's offsets to its edges, in session.figureMove;
 * drag and release rebuild the box from those offsets, and a double-click resizes the row through
 * the anchor the press left. Moves, resizes and deletions are recorded before the row changes, so
 * that the step holds its old state. The areas touched are then repaired.
 */
#include "canvas/FigureEditing.h"

#include "canvas/CanvasHost.h"
#include "canvas/FigureTools.h"
#include "canvas/geometry/FigureHitTest.h"
#include "canvas/geometry/FigureMove.h"
#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "document/StepNames.h"
#include "document/ToolState.h"
#include "platform/Millimetres.h"

namespace tw::canvas {

namespace {

void repair(document::Session& session, const FigureBox& box)
{
    session.renderer.PartialErase3(box.x1, box.y1, box.x2, box.y2);
}

// Columns 1 to 4 hold the box as left, top, right, bottom. The others, such as the kind in column
// 0, stay as they are.
void setBox(overlay::FigureRow& row, const FigureBox& box)
{
    row[1] = box.x1;
    row[2] = box.y1;
    row[3] = box.x2;
    row[4] = box.y2;
}

// The order is left, right, top, bottom, and must match the one moveModePress stores.
GrabOffsets heldOffsets(const document::Session& session)
{
    const auto& g = session.figureMove.grabOffsets;
    return {g[0], g[1], g[2], g[3]};
}

} // namespace

void moveModePress(document::Session& session, CanvasHost& host, QPointF p, bool rightButton, bool ctrl)
{
    if (rightButton) {
        document::CommandChr(session);
        return;
    }
    const overlay::FigureTable& table = session.overlay.figures();
    const std::optional<int> hit = FigureHitTest(table, p.x(), p.y());
    if (!hit || *hit != table.count() - 1)
        host.raiseFigurePalette(); // rows passed over on the way keep the palette above the window
    session.overlay.setDirty(true);
    // Forgets the previous row, so that a double-click on an empty place finds no figure to
    // resize.
    session.figureMove.anchorRow = -1;
    if (!hit)
        return;
    const int r = *hit;
    const overlay::FigureRow& row = table.row(r);
    showOutline(session, QPointF(row[1], row[2]), QPointF(row[3], row[4]), false);
    const GrabOffsets g = grabOffsets(row, p.x(), p.y());
    session.figureMove.grabOffsets = {g.left, g.right, g.top, g.bottom};
    session.pointer.figureDragActive = true;
    // Counted from 1, so that 0 can mean no row is held, while anchorRow counts from 0 with -1 for
    // none: row 0 gives 1 here and 0 there.
    session.figureMove.movingFigure = qint16(r + 1);
    host.setCanvasPointer(ctrl ? 130 : 129);
    session.figureMove.anchorRow = qint16(r);
    if (!session.figureMove.enteredThroughIdou)
        host.raiseFigurePalette();
}

void moveModeDrag(document::Session& session, QPointF p)
{
    const qint16 moving = session.figureMove.movingFigure;
    if (moving <= 0 || moving > session.overlay.figures().count())
        return;
    const overlay::FigureRow& row = session.overlay.figures().row(moving - 1);
    const GrabOffsets g = heldOffsets(session);
    const FigureBox box = movedBox(g, p.x(), p.y());
    // Only the outline moves during the drag; the row keeps its old box until the release.
    showOutline(session, QPointF(box.x1, box.y1), QPointF(box.x2, box.y2), false);
    const QPointF moved = movedDistance(row, g, p.x(), p.y());
    session.status.moved = platform::FormatPosition(moved.x(), moved.y());
}

void moveModeRelease(document::Session& session, CanvasHost& host, QPointF p)
{
    document::FigureMoveState& state = session.figureMove;
    overlay::FigureTable& table = session.overlay.figures();
    if (state.movingFigure <= 0 || state.movingFigure > table.count()) {
        // canvasRelease turns a Ctrl release into copy mode even when no row is held, so the mode
        // has to go back here too.
        if (session.toolMode == document::Mode::CopyFigure)
            session.toolMode = document::Mode::MoveFigures;
        return;
    }
    const int r = state.movingFigure - 1;
    const FigureBox oldBox = figureBox(table.row(r));
    const FigureBox newBox = movedBox(heldOffsets(session), p.x(), p.y());
    if (session.toolMode == document::Mode::CopyFigure) {
        // A copy by value: it keeps the kind and style of the original and differs only in its
        // box, and the original row is not touched.
        overlay::FigureRow copy = table.row(r);
        setBox(copy, newBox);
        session.overlay.addFigure(copy);
        // Recorded after the row is added, so its index is the last one: copying in a table of 4
        // rows records index 4.
        recordRowStep(session, document::Action::NewFigure, document::StepName::CopyFigure, copy, table.count() - 1);
        session.toolMode = document::Mode::MoveFigures;
        drawFigureOnPage(session, table.row(table.count() - 1));
        repair(session, newBox);
    } else if (!(newBox == oldBox)) {
        // A click that moves nothing is no step.
        recordRowStep(session, document::Action::MoveFigure, document::StepName::movedFigure(table.row(r)[0]),
                      table.row(r), r);
        setBox(table.row(r), newBox);
        // Both areas need it: the old one to show what lay under the figure, the new one to show
        // the figure there.
        repair(session, oldBox);
        repair(session, newBox);
    }
    session.renderer.ForShape();
    // anchorRow is left set on purpose of the double-click, which arrives after this release and
    // reads it.
    state.movingFigure = 0;
    session.status.moved.clear();
    host.setCanvasPointer(115);
    session.scene.changed();
}

void moveModeDoubleClick(document::Session& session, CanvasHost& host)
{
    // The press of the double-click has already hit (and moved by nothing) the row it acts on.
    overlay::FigureTable& table = session.overlay.figures();
    const int r = session.figureMove.anchorRow;
    if (r < 0 || r >= table.count())
        return;
    overlay::FigureRow& row = table.row(r);
    if (!isResizableKind(row[0]))
        return;
    document::FigureMoveState& state = session.figureMove;
    state.resizeBaseWidth = float(row[3] - row[1]);
    state.resizeBaseHeight = float(row[4] - row[2]);
    state.movingFigure = qint16(r + 1);
    session.overlay.setDirty(true);
    showOutline(session, QPointF(row[1], row[2]), QPointF(row[3], row[4]), false);

    // This waits until the dialog closes. row refers into the table, so no row may be added or
    // removed meanwhile.
    const float scale = host.runResizeDialog(state.resizeBaseWidth, state.resizeBaseHeight, QPoint(row[1], row[2]));

    const FigureBox oldBox = figureBox(row);
    const FigureBox newBox = resizedBox(row, scale);
    if (!(newBox == oldBox))
        recordRowStep(session, document::Action::MoveFigure, document::StepName::resizedFigure(row[0]), row, r);
    setBox(row, newBox);
    repair(session, oldBox);
    repair(session, newBox);
    session.renderer.ForShape();
    // With both cleared, the release that ends the double-click finds no held row, and another
    // resize needs a new press.
    state.anchorRow = -1;
    state.movingFigure = 0;
    hideOutline(session);
}

void deleteModePress(document::Session& session, CanvasHost& host, QPointF p, bool rightButton)
{
    if (rightButton) {
        document::CommandChr(session);
        return;
    }
    overlay::FigureTable& table = session.overlay.figures();
    const std::optional<int> hit = FigureHitTest(table, p.x(), p.y());
    session.overlay.setDirty(true);
    if (!hit)
        return;
    const int r = *hit;
    // Taken as a copy, because the row is still needed for the repair after it has left the table.
    const overlay::FigureRow row = table.row(r);
    recordRowStep(session, document::Action::DeleteFigure, document::StepName::deletedFigure(row[0]), row, r);
    table.remove(r);
    // Once neither figures nor texts remain, a present form image only loses its overlay commands;
    // without one the whole document is reset.
    if (table.count() == 0 && session.overlay.textCount() == 0) {
        if (session.formImage.present)
            session.commands.disableOverlayCommands();
        else
            document::mnuReset(session);
        document::ShapeFlag0(session);
    }
    repair(session, figureBox(row));
    session.scene.changed();
}

void moveModeKey(document::Session& session, CanvasHost& host, bool pressed, bool ctrl)
{
    if (session.toolMode != document::Mode::MoveFigures && session.toolMode != document::Mode::CopyFigure)
        return;
    // Ctrl is left out when selectMozi is 2, since the controller then uses Ctrl with the arrows
    // to nudge the selected text. A key pressed without Ctrl changes nothing, and the release of
    // any key restores pointer 115.
    if (pressed && ctrl && session.overlay.selection().selectMozi != 2)
        host.setPointers(116);
    else if (!pressed)
        host.setPointers(115);
}

} // namespace tw::canvas
