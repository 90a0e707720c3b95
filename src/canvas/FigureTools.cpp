/*
 * Draws new figures by dragging and holds helpers shared with the editing tools. figurePress
 * appends a row of no size, figureDragMove rewrites it as the pointer moves, and finishFigure
 * styles and records it, or removes it if nothing moved; the figure being drawn is therefore the
 * last row of the table throughout. A check mark is complete at its press. canvasRelease takes the
 * releases on the page and chooses by tool mode between finishing a figure, ending a move or copy,
 * and just returning to move mode.
 */
#include "canvas/FigureTools.h"

#include "canvas/CanvasHost.h"
#include "canvas/FigureEditing.h"
#include "canvas/geometry/DrawingDrag.h"
#include "canvas/geometry/EdgeScroll.h"
#include "canvas/geometry/ShiftConstraint.h"
#include "canvas/geometry/ToolRows.h"
#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "document/StepNames.h"
#include "document/ToolState.h"
#include "platform/Millimetres.h"
#include "platform/Rounding.h"
#include "render/FigureRenderer.h"

#include <QPainter>

namespace tw::canvas {

namespace {

using platform::roundHalfEven;

const QColor kOutlineColour(128, 255, 255);

// The start of the row being drawn, which is the last one; an empty table gives (0, 0).
QPointF startPoint(const document::Session& session)
{
    const overlay::FigureTable& table = session.overlay.figures();
    if (table.count() == 0)
        return {};
    const overlay::FigureRow& row = table.row(table.count() - 1);
    return QPointF(row[1], row[2]);
}

ScrollBar toBar(const ScrollBarState& s) { return {s.value, s.maximum}; }

} // namespace


namespace {

// The twips rectangles under the visible outline lines, one per edge: a box's outline covers
// little of its area, so only these strips are painted again.
QList<QRect> outlineStrips(const document::Session& session)
{
    QList<QRect> strips;
    for (int n = 0; n < 4; ++n) {
        const render::LineElement& line = session.scene.outlineLine(n);
        // An edge may run right to left or upwards, so the rectangle is normalized first. The
        // extra twip on the right and bottom keeps the end of the line inside.
        if (line.visible)
            strips << QRect(line.twips.p1(), line.twips.p2()).normalized().adjusted(0, 0, 1, 1);
    }
    return strips;
}

void repaintStrips(document::Session& session, const QList<QRect>& before)
{
    // The strips from before wipe the old outline and the current ones show the new.
    for (const QRect& strip : before + outlineStrips(session))
        session.scene.changedArea(strip);
}

} // namespace

void showOutline(document::Session& session, QPointF a, QPointF b, bool lineOnly)
{
    // Must be read before the lines change, or the old outline would stay on the page.
    const QList<QRect> before = outlineStrips(session);
    const QPoint p1(roundHalfEven(a.x()), roundHalfEven(a.y()));
    const QPoint p2(roundHalfEven(b.x()), roundHalfEven(b.y()));
    // For corners (100, 200) and (400, 300) these are the edges at y = 200, x = 100, x = 400 and y
    // = 300, in that order.
    const QLine edges[4] = {{p1, QPoint(p2.x(), p1.y())},
                            {p1, QPoint(p1.x(), p2.y())},
                            {QPoint(p2.x(), p1.y()), p2},
                            {QPoint(p1.x(), p2.y()), p2}};
    for (int n = 0; n < 4; ++n) {
        render::LineElement& line = session.scene.outlineLine(n);
        line.colour = kOutlineColour;
        line.twips = lineOnly && n == 0 ? QLine(p1, p2) : edges[n];
        line.visible = !lineOnly || n == 0;
    }
    repaintStrips(session, before);
}

void hideOutline(document::Session& session)
{
    const QList<QRect> before = outlineStrips(session);
    for (int n = 0; n < 4; ++n)
        session.scene.outlineLine(n).visible = false;
    // No line is visible by now, so only the strips taken before are painted again.
    repaintStrips(session, before);
}

DragWindow dragWindowOf(const CanvasHost& host)
{
    // A snapshot: callers pass it back to applyScrollBars, which compares the new bars with the
    // ones in it.
    DragWindow window;
    window.canvasOrigin = host.canvasOffsetTwips();
    window.innerSize = host.innerSizeTwips();
    window.bars = {toBar(host.horizontalScroll()), toBar(host.verticalScroll())};
    return window;
}

void applyScrollBars(CanvasHost& host, const DragWindow& before, const ScrollBars& after)
{
    // Setting the values moves the canvas, so unchanged bars are left alone.
    if (!(after == before.bars))
        host.setScrollValues(after.horizontal.value, after.vertical.value);
}

// r must be the row's index in the table. Callers that change or delete a row call this first;
// those that add one call it afterwards.
void recordRowStep(document::Session& session, quint8 code, const QString& name, const overlay::FigureRow& row, int r)
{
    document::UndoStep step;
    step.code = code;
    step.name = name;
    step.records.savedRow = document::savedRowOf(row, r);
    session.history.record(std::move(step));
}

void drawFigureOnPage(document::Session& session, const overlay::FigureRow& row)
{
    QImage& drawing = session.scene.drawing();
    // Without a page image there is nothing to paint on.
    if (drawing.isNull())
        return;
    QPainter painter(&drawing);
    render::RenderFigureRow(painter, render::DrawTarget::Canvas, row, session.renderer.scale(),
                            session.renderer.figureSources());
}

QPointF scrollDuringDrag(document::Session& session, CanvasHost& host, QPointF pointer)
{
    const DragWindow window = dragWindowOf(host);
    const FigureDragScroll result = scrollDuringFigureDrag(pointer, window);
    applyScrollBars(host, window, result.bars);
    return result.pointer;
}

void figurePress(document::Session& session, CanvasHost& host, QPointF p, bool rightButton)
{
    if (rightButton) {
        document::CommandChr(session);
        return;
    }
    overlay::FigureRow row{};
    // The mode number doubles as the figure kind, except that the correction pen is stored as kind
    // 11.
    row[0] = session.toolMode == document::Mode::CorrectionPen ? 11 : session.toolMode;
    row[1] = roundHalfEven(p.x());
    // The end starts equal to the start, so the row has no size until the first move.
    row[2] = roundHalfEven(p.y());
    row[3] = row[1];
    row[4] = row[2];
    // No step is recorded yet: finishFigure does that, so a press that never becomes a drag leaves
    // no trace in the history.
    session.overlay.addFigure(row);
    session.pointer.figureDragActive = true;
    session.commands.enableOverlayCommands();
    if (session.toolMode != document::Mode::CorrectionPen)
        host.showFigurePalette();
    session.overlay.setDirty(true);
}

void checkMarkPress(document::Session& session, CanvasHost& host, QPointF p, bool rightButton)
{
    if (rightButton) {
        document::CommandChr(session);
        return;
    }
    const overlay::FigureRow row = checkMarkRow(p.x(), p.y());
    session.overlay.addFigure(row);
    // There is no drag to wait for, so the step is recorded at the press, after the row is added
    // and its index is known.
    recordRowStep(session, document::Action::NewFigure, document::StepName::drawnFigure(row[0]), row,
                  session.overlay.figures().count() - 1);
    session.commands.enableOverlayCommands();
    drawFigureOnPage(session, row);
    session.renderer.ForShape();
    host.showFigurePalette();
    session.overlay.setDirty(true);
    session.scene.changed();
}

void figureDragMove(document::Session& session, CanvasHost& host, QPointF p, bool shift, bool ctrl)
{
    overlay::FigureTable& table = session.overlay.figures();
    if (table.count() == 0)
        return;
    overlay::FigureRow& row = table.row(table.count() - 1);
    document::PointerState& pointer = session.pointer;
    if (shift)
        p = ShiftConstraint(session.toolMode, startPoint(session), p);
    if (ctrl) {
        // Captured once per figure, because the row's start is overwritten just below and later
        // moves could not read the centre from it.
        if (!pointer.centreCaptured) {
            pointer.drawCentre = startPoint(session);
            pointer.centreCaptured = true;
        }
        const QPoint start = centredStart(pointer.drawCentre, p);
        row[1] = start.x();
        row[2] = start.y();
    }
    // The clamp follows the Shift adjustment, so its result is what the row, the outline and the
    // status text use.
    p = clampToPage(p, session.twipsPerPixelX, session.twipsPerPixelY);
    row[3] = roundHalfEven(p.x());
    row[4] = roundHalfEven(p.y());
    // Mode 1 shows a single line from start to pointer; the other modes show a box.
    showOutline(session, QPointF(row[1], row[2]), p, session.toolMode == 1);
    // Tells finishFigure that this was a real drag and the row is to be kept.
    pointer.pointerMoved = true;
    session.status.pointer = platform::FormatPosition(p.x(), p.y());
}

void finishFigure(document::Session& session, CanvasHost& host)
{
    overlay::FigureTable& table = session.overlay.figures();
    document::PointerState& pointer = session.pointer;
    // A click without a move takes back the row that figurePress added. If that leaves neither
    // figures nor texts, the commands or the document go back as after deleting the last item.
    if (!pointer.pointerMoved) {
        if (table.count() == 0) {
            document::CommandChr(session);
            return;
        }
        table.remove(table.count() - 1);
        if (table.count() == 0 && session.overlay.textCount() == 0) {
            if (session.formImage.present)
                session.commands.disableOverlayCommands();
            else
                document::mnuReset(session);
        }
        return;
    }
    pointer.pointerMoved = false;
    // Left set, it would make the next figure drawn with Ctrl grow from this one's centre.
    pointer.centreCaptured = false;
    const int r = table.count() - 1;
    const PaletteValues palette = host.paletteValues();
    // Styling comes before recording, so that the step holds the finished row. Both calls need the
    // drawing mode, which is why toolMode changes only further down.
    styleFinishedRow(table.row(r), session.toolMode, palette.widthText, palette.styleText, palette.colourText);
    recordRowStep(session, document::Action::NewFigure,
                  document::StepName::drawnFigure(table.row(r)[0], session.toolMode == document::Mode::CorrectionPen),
                  table.row(r), r);
    session.renderer.AfterForm2();
    session.renderer.ForShape();
    host.setPointers(115);
    session.toolMode = document::Mode::MoveFigures;
    session.scene.changed();
}

void canvasRelease(document::Session& session, CanvasHost& host, QPointF p, bool ctrl)
{
    // The flag is not cleared here; the next press on the page does that.
    if (session.pointer.ignoreNextRelease || session.toolMode == document::Mode::Text)
        return;
    // Hidden before the dispatch for every mode, as neither moveModeRelease nor finishFigure
    // removes the outline.
    hideOutline(session);
    session.pointer.figureDragActive = false;
    // Ctrl at the release decides between move and copy, whatever was held at the press. The mode
    // is read after this, so that a copy reaches moveModeRelease as one.
    if (ctrl && session.toolMode == document::Mode::MoveFigures)
        session.toolMode = document::Mode::CopyFigure;
    const qint16 mode = session.toolMode;
    // Tested ahead of the figure branch, so finishFigure, which works on the last row, is not run
    // for these modes.
    if (mode == document::Mode::CheckMark || document::isPlacementMode(mode)) {
        host.setPointers(115);
        session.toolMode = document::Mode::MoveFigures;
    } else if (mode == document::Mode::MoveFigures || mode == document::Mode::CopyFigure) {
        moveModeRelease(session, host, p);
    } else if (document::startsFigure(mode)) {
        finishFigure(session, host);
    }
}

} // namespace tw::canvas
