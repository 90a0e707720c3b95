/*
 * Routes the page canvas's pointer events and the window's keys to the tool handlers. A press on a
 * text item goes to the text element handlers and holds that item until the release; a press
 * elsewhere is dispatched on the session's tool mode. Moves and releases look first for a group
 * drag, then for a held item, and only then treat the event as one on the page. The controller
 * itself keeps just the held element and the item pressed last; the rest of the state is in the
 * session, shared with the handlers.
 */
#include "canvas/CanvasController.h"

#include "canvas/CanvasHost.h"
#include "canvas/FigureEditing.h"
#include "canvas/FigureTools.h"
#include "canvas/geometry/EdgeScroll.h"
#include "canvas/PicturePlacement.h"
#include "canvas/TextElementEvents.h"
#include "canvas/TextTool.h"
#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "document/ToolState.h"
#include "platform/Millimetres.h"
#include "render/PageCanvas.h"

namespace tw::canvas {

namespace {

// Every button but the right one counts as left, the middle button included.
bool isLeftPress(Qt::MouseButton button) { return button != Qt::RightButton; }

// While the scanner command or the seal window scans, the page takes no presses.
bool scanning(const document::Session& session)
{
    return session.toolMode == document::Mode::ScanPicture || session.toolMode == document::Mode::SealScan;
}

} // namespace

// Session, host and canvas are kept as references and not owned, so they must outlive the
// controller.
CanvasController::CanvasController(document::Session& session, CanvasHost& host, render::PageCanvas& canvas,
                                   QObject* parent)
    : QObject(parent), m_session(session), m_host(host), m_canvas(canvas)
{
    connect(&canvas, &render::PageCanvas::pressed, this, &CanvasController::press);
    connect(&canvas, &render::PageCanvas::moved, this, &CanvasController::move);
    connect(&canvas, &render::PageCanvas::released, this, &CanvasController::release);
    connect(&canvas, &render::PageCanvas::doubleClicked, this, &CanvasController::doubleClick);
}

std::optional<TextElementRef> CanvasController::elementOf(const render::SceneHit& hit) const
{
    // The index is checked against the current count, so a hit on an item since removed gives
    // nothing: with 3 text items only 0 to 2 pass.
    if (hit.kind == render::SceneHit::Kind::None || hit.index < 0 || hit.index >= m_session.overlay.textCount())
        return std::nullopt;
    return TextElementRef{hit.index, hit.kind == render::SceneHit::Kind::Label};
}

bool CanvasController::onPage(QPointF p) const
{
    // The right and bottom edges are outside: on a page 12000 twips wide, x = 11999.5 is on it and
    // x = 12000 is not.
    const QSize page = m_session.paper.pageTwips();
    return p.x() >= 0 && p.y() >= 0 && p.x() < page.width() && p.y() < page.height();
}

void CanvasController::press(const QPoint& twips, const render::SceneHit& hit, Qt::MouseButton button,
                             Qt::KeyboardModifiers modifiers)
{
    if (scanning(m_session))
        return;
    const QPointF p(twips);
    m_held = elementOf(hit);
    if (m_held) {
        // The handler gets the point relative to the element's own corner: a press at (1500, 900)
        // on an element at (1200, 800) becomes (300, 100).
        const QPointF inside = p - elementTopLeft(m_session, *m_held);
        // Counted before the handler runs, because a changed count is how the code below learns
        // that the held index can no longer be used.
        const int before = m_session.overlay.textCount();
        textElementPress(m_session, m_host, *m_held, inside, button, modifiers.testFlag(Qt::ControlModifier));
        if (m_session.overlay.textCount() != before) {
            m_held.reset(); // the press deleted the item: its release reads nothing out
            m_pressed.reset();
        } else {
            // The caption is read after the handler, so it is the one the item has once the press
            // is over; pressedItemStill compares against it.
            m_pressed = PressedItem{m_held->item, before, m_session.overlay.text(m_held->item).caption};
        }
    } else {
        m_pressed.reset();
        pressOnPage(p, button, modifiers);
    }
    m_host.refresh();
}

void CanvasController::pressOnPage(QPointF p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (m_session.overlay.selection().count() > 0)
        document::DeselectAll(m_session);
    if (m_session.toolMode == document::Mode::MoveAll) {
        document::ShapeFlag0(m_session);
        document::ClosePalettes(m_session);
    }
    // canvasRelease returns at once while this is set, so a flag left from an earlier press would
    // swallow the release of this one.
    m_session.pointer.ignoreNextRelease = false;
    const bool right = !isLeftPress(button);
    // Read after the calls above, so the dispatch sees the mode they leave. The first matching
    // branch wins, and a mode that matches none ignores the press.
    const qint16 mode = m_session.toolMode;
    if (mode == document::Mode::Text)
        textToolPress(m_session, m_host, p, right);
    else if (document::startsFigure(mode))
        figurePress(m_session, m_host, p, right);
    else if (mode == document::Mode::CheckMark)
        checkMarkPress(m_session, m_host, p, right);
    else if (mode == document::Mode::MoveFigures || mode == document::Mode::CopyFigure)
        moveModePress(m_session, m_host, p, right, modifiers.testFlag(Qt::ControlModifier));
    else if (mode == document::Mode::DeleteItems)
        deleteModePress(m_session, m_host, p, right);
    else if (document::isPlacementMode(mode))
        placementPress(m_session, m_host, p, right);
}

void CanvasController::move(const QPoint& twips, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    const QPointF p(twips);
    // A group drag comes before the held item, which is still set from the press that began it.
    // The move event carries no hit, so the scene is asked for one here.
    if (m_session.textDrag.groupDragActive) {
        m_session.status.pointer = platform::FormatPosition(p.x(), p.y());
        const std::optional<TextElementRef> target = elementOf(m_session.scene.hitTest(twips));
        groupDragOver(m_session, m_host, p, target);
        scrollForGroupDrag(p, target);
    } else if (m_held && buttons != Qt::NoButton) {
        textElementMove(m_session, m_host, *m_held, p, buttons.testFlag(Qt::LeftButton));
        if (m_held->isLabel)
            scrollForLabel(*m_held);
    } else if (const auto over = elementOf(m_session.scene.hitTest(twips)); over && buttons == Qt::NoButton) {
        // With no button down, the handler is told of the item under the pointer and that the left
        // button is up.
        textElementMove(m_session, m_host, *over, p, false);
        if (over->isLabel)
            scrollForLabel(*over);
    } else {
        // Also reached with a button down over an item that was not pressed, so a figure drag that
        // crosses a text item carries on.
        moveOnPage(p, modifiers);
    }
    // What moved has told the canvas which part of the page to paint again.
    m_host.refreshStatus();
}

void CanvasController::moveOnPage(QPointF p, Qt::KeyboardModifiers modifiers)
{
    m_session.status.pointer = platform::FormatPosition(p.x(), p.y());
    const qint16 mode = m_session.toolMode;
    if (mode == document::Mode::Text || !m_session.pointer.figureDragActive)
        return;
    // Scrolling shifts the canvas under the pointer, so the drag goes on with the position
    // returned here and not with the one from the event.
    p = scrollDuringDrag(m_session, m_host, p);
    if (mode == document::Mode::MoveFigures || mode == document::Mode::CopyFigure)
        moveModeDrag(m_session, p);
    else if (document::startsFigure(mode))
        figureDragMove(m_session, m_host, p, modifiers.testFlag(Qt::ShiftModifier),
                       modifiers.testFlag(Qt::ControlModifier));
}

void CanvasController::scrollForLabel(const TextElementRef& e)
{
    const DragWindow window = dragWindowOf(m_host);
    applyScrollBars(m_host, window, scrollForDraggedLabel(elementBounds(m_session, e), window));
}

void CanvasController::scrollForGroupDrag(QPointF p, const std::optional<TextElementRef>& target)
{
    // Over the bare page the scrolling follows the outline marker of the anchor item, and over a
    // label the pointer itself. Over a text item that is not a label nothing scrolls.
    const DragWindow window = dragWindowOf(m_host);
    if (!target) {
        const overlay::SelectionList& selection = m_session.overlay.selection();
        // Markers are counted from 1, so the anchor is kept within 1 to count: with 3 items
        // selected, 0 becomes 1 and 5 becomes 3.
        const int anchor = qBound(1, int(selection.dragAnchor), int(selection.count()));
        if (selection.count() > 0)
            applyScrollBars(m_host, window, scrollForDraggedLabel(m_session.scene.outlineMarker(anchor).rectTwips, window));
    } else if (target->isLabel) {
        applyScrollBars(m_host, window, scrollForPointerOverLabel(p, window));
    }
}

void CanvasController::release(const QPoint& twips, const render::SceneHit& hit, Qt::MouseButton button,
                               Qt::KeyboardModifiers modifiers)
{
    if (scanning(m_session))
        return;
    const QPointF p(twips);
    if (m_session.textDrag.groupDragActive) {
        // A drop outside the page cancels the group drag instead of placing the items there.
        if (onPage(p))
            groupDrop(m_session, p, elementOf(hit));
        else
            groupDragCancelled(m_session);
        m_held.reset();
    } else if (m_held) {
        // The item may have gone since the press. Its release is then skipped, but the hold is
        // still let go, so later moves do not act on it.
        if (m_held->item < m_session.overlay.textCount())
            textElementRelease(m_session, *m_held);
        m_held.reset();
    } else {
        canvasRelease(m_session, m_host, p, modifiers.testFlag(Qt::ControlModifier));
    }
    m_host.refresh();
}

void CanvasController::doubleClick(const QPoint& twips, const render::SceneHit& hit)
{
    if (scanning(m_session))
        return;
    if (const auto e = elementOf(hit)) {
        textElementDoubleClick(m_session, m_host, *e);
        // Edited, the item is still the one pressed; emptied, it is gone.
        if (m_pressed && m_pressed->item == e->item && e->item < m_session.overlay.textCount()
            && m_pressed->textCount == m_session.overlay.textCount())
            m_pressed->caption = m_session.overlay.text(e->item).caption;
    } else if (m_session.toolMode == document::Mode::MoveFigures) {
        moveModeDoubleClick(m_session, m_host);
    }
    m_host.refresh();
}

std::optional<int> CanvasController::pressedItemStill() const
{
    // Count and caption together stand for identity: an item pressed among 5 is no longer trusted
    // once 4 remain, even if its index is still in range.
    if (!m_pressed || m_pressed->textCount != m_session.overlay.textCount() || m_pressed->item < 0
        || m_pressed->item >= m_session.overlay.textCount()
        || m_session.overlay.text(m_pressed->item).caption != m_pressed->caption)
        return std::nullopt;
    return m_pressed->item;
}

bool CanvasController::keyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad modifier is ignored for the menu key, while F10 needs Shift and nothing else.
    const bool menuKey = (key == Qt::Key_Menu && !(modifiers & ~Qt::KeypadModifier))
                         || (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
    if (menuKey && !scanning(m_session))
        return decorationMenuByKey(m_session, m_host, pressedItemStill());
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    if (ctrl && m_session.overlay.selection().selectMozi == 2) {
        // The canvas takes the focus before the key is looked at, so this happens for keys the
        // switch then declines as well.
        m_canvas.setFocus();
        int sx = 0, sy = 0;
        switch (key) {
        case Qt::Key_Left: sx = -1; break;
        case Qt::Key_Right: sx = 1; break;
        case Qt::Key_Up: sy = -1; break;
        case Qt::Key_Down: sy = 1; break;
        default: return false;
        }
        nudgeSelection(m_session, sx, sy);
        m_host.refresh();
        return true;
    }
    // Only the pointer image may change here. The key is reported as unused so that the window
    // still handles it.
    moveModeKey(m_session, m_host, true, ctrl);
    return false;
}

void CanvasController::keyReleased()
{
    moveModeKey(m_session, m_host, false, false);
}

} // namespace tw::canvas
