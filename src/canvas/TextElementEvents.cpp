/*
 * Turns presses, moves, releases and keys on text elements, each a label or a rotated image, into
 * drags, copies, nudges, alignments, deletions and menus. A press chooses the path: a single drag
 * goes on through textElementMove and textElementRelease, a drag of the selection through
 * groupDragOver and groupDrop. The two kinds keep separate flags and grab points in
 * session.textDrag. The selection's selectMozi decides what a group drop does: 2, set as Ctrl adds
 * elements, copies, and 1, set by a plain press, moves. Markers share the numbers of the selection
 * entries, from 1, and marker 0 belongs to the single drag.
 */
#include "canvas/TextElementEvents.h"

#include "canvas/CanvasHost.h"
#include "canvas/TextTool.h"
#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "document/StepNames.h"
#include "document/ToolState.h"
#include "platform/Millimetres.h"
#include "platform/Rounding.h"

#include <cmath>

namespace tw::canvas {

namespace {

using platform::FormatPosition;
using platform::Int;
using platform::roundHalfEven;
using platform::toInt16Clamped;

// An inch is 1440 twips or 25.4 mm, so 1 mm is about 56.69 twips and half of it 28.35.
constexpr double kNudgeTwips = 28.35; // 0.5 mm
// In twips, about 3 mm. The distance is tested on each axis by itself, not along the diagonal.
constexpr int kCopyThreshold = 170;   // a copy dropped on an item must go at least this far

// Selection entries and drag offsets are 16-bit; a larger value stops at the limit, 32767 twips or
// about 578 mm, where a plain cast would wrap to the other sign.
qint16 round16(double v) { return toInt16Clamped(roundHalfEven(v)); }

// The mark of a label lies in the text item, that of a rotated image in its scene element, so the
// two are marked independently. An image that does not exist counts as unmarked.
bool isTagged(const document::Session& session, const TextElementRef& e)
{
    if (e.isLabel)
        return session.overlay.text(e.item).selected;
    const render::RotatedImageElement* image = session.scene.findRotatedImage(e.item);
    return image && image->tag;
}

void setTagged(document::Session& session, const TextElementRef& e)
{
    if (e.isLabel)
        session.overlay.text(e.item).selected = true;
    else
        session.scene.rotatedImage(e.item).tag = true;
}

// ctrlPress writes isText as -1 for a label and 0 for an image, hence the test against 0 and not
// 1.
TextElementRef elementOfEntry(const overlay::SelectionEntry& entry)
{
    return {entry.index, entry.isText != 0};
}

// Entry k's two markers over a rectangle (k counts from 1).
void placeMarkers(document::Session& session, int k, const QRect& rect, bool visible)
{
    // k must be the entry's position in the selection list, since the drag and nudge code finds an
    // entry's markers by that number; 0 is the single drag's pair.
    render::MarkerElement& back = session.scene.backMarker(k);
    render::MarkerElement& outline = session.scene.outlineMarker(k);
    back.rectTwips = outline.rectTwips = rect;
    back.visible = outline.visible = visible;
}

// Corner and size are rounded separately, so the size does not depend on the place: left 10.4 and
// width 20.4 give 10 and 20, while rounding the right edge, 30.8, would make the width 21.
QRect roundedRect(const QRectF& r)
{
    return {QPoint(roundHalfEven(r.left()), roundHalfEven(r.top())), r.size().toSize()};
}

// An entry holds only an index, which need not match an item. The loops skip such entries without
// removing them, so the marker numbers of the others still fit.
bool validEntry(const document::Session& session, const overlay::SelectionEntry& entry)
{
    return entry.index >= 0 && entry.index < session.overlay.textCount();
}

// Where every selected element lies now, for the step that moves them.
QList<document::ElementPlace> placesOfSelection(const document::Session& session)
{
    // Callers take this list before they move anything; afterwards it would hold the new places,
    // and the step could not lead back.
    QList<document::ElementPlace> places;
    for (const overlay::SelectionEntry& entry : session.overlay.selection().entries) {
        if (validEntry(session, entry))
            places.append({entry.isText, entry.index, elementTopLeft(session, elementOfEntry(entry))});
    }
    return places;
}

// Files the given places as one step for the whole group. An empty list, from a selection without
// a valid entry, leaves the history alone. Only the nudge passes a joinKey.
void recordGroupMove(document::Session& session, const QList<document::ElementPlace>& before, const QString& name,
                     const QString& joinKey = {})
{
    if (before.isEmpty())
        return;
    document::UndoStep step;
    step.code = document::Action::GroupMove;
    step.name = name;
    step.records.groupSnapshot = before;
    step.joinKey = joinKey;
    session.history.record(std::move(step));
}

// The list position (from 1) of the entry of an element, 0 when it has none.
qint16 entryPosition(const document::Session& session, const TextElementRef& e)
{
    // Label and image of one item are different elements here, so the comparison is on the whole
    // reference and not on the index alone.
    const auto& entries = session.overlay.selection().entries;
    for (int k = 0; k < entries.size(); ++k) {
        if (elementOfEntry(entries[k]) == e)
            return qint16(k + 1);
    }
    return 0;
}

void startGroupDrag(document::Session& session, const TextElementRef& e, QPointF inside)
{
    // `inside` is measured from the pressed element's own corner. It fits dragOffset only together
    // with dragAnchor, which the callers set to that same element.
    document::TextDragState& drag = session.textDrag;
    drag.grabPoint = inside;
    drag.groupDragActive = true;
}

// Ctrl held: the element joins the selection and a drag of the selection starts.
// Returns true when the press is handled completely.
bool ctrlPress(document::Session& session, const TextElementRef& e, QPointF inside, Qt::MouseButton button)
{
    overlay::SelectionList& selection = session.overlay.selection();
    // At 0 no selection has begun, so the read-out shows the first element pressed; later
    // additions leave it as it is.
    if (selection.selectMozi == 0)
        showItemReadout(session, e.item);
    if (!isTagged(session, e)) {
        const QPointF topLeft = elementTopLeft(session, e);
        // The entry has to be appended before the markers are placed, because count() then gives
        // its number: the third element gets markers 3.
        selection.entries.append({qint16(e.isLabel ? -1 : 0), qint16(e.item), round16(topLeft.x()),
                                  round16(topLeft.y())});
        placeMarkers(session, selection.count(), roundedRect(elementBounds(session, e)), true);
        setTagged(session, e);
        // Set only when an element joins; a Ctrl press on a member keeps the mode the selection
        // already has.
        selection.selectMozi = 2;
    }
    // The drag starts with the press itself. If the pointer hardly moves, groupDrop finds a short
    // offset on an element and keeps the selection, which makes a plain Ctrl+click.
    if (button != Qt::RightButton) {
        selection.dragAnchor = entryPosition(session, e);
        startGroupDrag(session, e, inside);
        return true;
    }
    // The right button gives up the selection, including an element added just now, and lets the
    // caller go on with this one element.
    document::DeselectAll(session);
    return false;
}

// Tells textElementPress where to go on: Done ends the press, AtDelete resumes at the test for the
// delete tool, AtMenu passes over that test.
enum class Continue { Done, AtDelete, AtMenu };

// A press without Ctrl on a Ctrl-built selection: a member starts a move of the group.
Continue plainPressOnSelection(document::Session& session, const TextElementRef& e, QPointF inside,
                               Qt::MouseButton button)
{
    overlay::SelectionList& selection = session.overlay.selection();
    // From here on groupDrop reads the selection as one to move, not to copy.
    selection.selectMozi = 1;
    if (button == Qt::RightButton) {
        if (selection.count() > 0)
            document::DeselectAll(session);
        return Continue::AtMenu;
    }
    // A selection of one goes the way of a single drag instead, after it is dissolved below.
    if (isTagged(session, e) && selection.count() > 1) {
        selection.dragAnchor = entryPosition(session, e);
        // An earlier drag that was cancelled, or dropped too near, may have left the markers
        // shifted, so they are laid over their elements again before the new drag.
        for (int k = 1; k <= selection.count(); ++k) {
            const overlay::SelectionEntry& entry = selection.entry(k);
            if (validEntry(session, entry))
                placeMarkers(session, k, roundedRect(elementBounds(session, elementOfEntry(entry))), true);
        }
        startGroupDrag(session, e, inside);
        return Continue::Done;
    }
    document::DeselectAll(session);
    return Continue::AtDelete;
}

// At the pointer for a right-click; a key opens it at a page point.
void decorationMenu(document::Session& session, CanvasHost& host, const TextElementRef& e,
                    std::optional<QPoint> atPageTwips = std::nullopt)
{
    session.currentTextItem = qint16(e.item);
    showItemReadout(session, e.item);
    // Taken before the menu opens, so that it shows the item as it was before any command chosen
    // there.
    session.heldSnapshot = snapshotOf(session, e.item, true);
    host.refresh();
    host.popupTextMenu(!e.isLabel, atPageTwips);
}

// The drag offset: the drop point less the grab point and the anchor element's top-left.
QPoint dragOffset(const document::Session& session, QPointF page)
{
    // The selection must not be empty, or the bounds given to qBound would be 1 and 0. An anchor
    // of 0, entryPosition's "none", becomes entry 1. Example: anchor element at (1000, 500),
    // grabbed at (30, 20), pointer at (1230, 620): the offset is (200, 100). Only markers move
    // during the drag, so this is the whole way from the start, not the way since the last event.
    const overlay::SelectionList& selection = session.overlay.selection();
    const int anchor = qBound(1, int(selection.dragAnchor), int(selection.count()));
    const QPointF r = elementTopLeft(session, elementOfEntry(selection.entry(anchor)));
    const QPointF grab = session.textDrag.grabPoint;
    return {round16(page.x() - grab.x() - r.x()), round16(page.y() - grab.y() - r.y())};
}

void endGroupDrag(document::Session& session)
{
    session.textDrag.groupDragActive = false;
}

void moveSelection(document::Session& session, QPoint by)
{
    const overlay::SelectionList& selection = session.overlay.selection();
    // Collected before the loop, which overwrites the places.
    const QList<document::ElementPlace> before = placesOfSelection(session);
    for (const overlay::SelectionEntry& entry : selection.entries) {
        if (!validEntry(session, entry))
            continue;
        const TextElementRef e = elementOfEntry(entry);
        // The same offset for each element keeps their distances from one another.
        moveElementTo(session, e, elementTopLeft(session, e) + QPointF(by));
    }
    // Read while the selection still stands; DeselectAll follows.
    const int first = selection.entry(1).index;
    document::DeselectAll(session);
    ShowPoint(session, first);
    // A drop at the starting place is no step.
    if (!by.isNull())
        recordGroupMove(session, before, document::StepName::MoveText);
    session.status.moved.clear();
}

void copySelection(document::Session& session, QPoint by)
{
    overlay::Overlay& overlay = session.overlay;
    const QList<overlay::SelectionEntry> entries = overlay.selection().entries;
    // The count before copying is the number of the first copy: with 5 items, 0 to 4, the first
    // copy is 5. ShowPoint uses it below.
    const int n = overlay.textCount();
    QList<document::TextSnapshot> records;
    for (const overlay::SelectionEntry& entry : entries) {
        if (!validEntry(session, entry))
            continue;
        overlay::TextItem copy = overlay.text(entry.index);
        // The original carries the selection mark; a copy that kept it would count as selected
        // without an entry in the list.
        copy.selected = false;
        copy.left += float(by.x());
        copy.top += float(by.y());
        const qint16 angle = overlay.rotation(entry.index);
        const int number = overlay.addText(copy);
        overlay.textRotation()[number] = angle;
        session.renderer.syncLabel(number);
        // An upright copy shows its label; a rotated one hides it and gets a picture of its own,
        // drawn at the original's angle.
        if (angle == 0) {
            session.scene.label(number).visible = true;
        } else {
            session.scene.label(number).visible = false;
            session.renderer.RotateText3(qint16(number), angle);
            session.scene.rotatedImage(number).visible = true;
        }
        // The snapshot comes last, when place, angle and picture of the copy are set.
        records.append(snapshotOf(session, number, true));
    }
    if (records.isEmpty())
        return;
    ShowPoint(session, n);
    document::UndoStep step;
    step.code = document::Action::GroupCopy;
    step.name = document::StepName::CopyTexts;
    // All copies go into one step, so a single undo covers the whole group.
    step.records.copyRecords = records;
    session.history.record(std::move(step));
    document::DeselectAll(session);
    session.status.moved.clear();
}

} // namespace

void textElementPress(document::Session& session, CanvasHost& host, const TextElementRef& e, QPointF inside,
                      Qt::MouseButton button, bool ctrl)
{
    if (e.item < 0 || e.item >= session.overlay.textCount())
        return;
    session.overlay.setDirty(true);
    // A press on a text element ends the move mode first, then the press is handled like any
    // other.
    if (session.toolMode == document::Mode::MoveAll) {
        document::ShapeFlag0(session);
        document::ClosePalettes(session);
    }
    Continue next = Continue::AtDelete;
    if (ctrl) {
        // False comes back only for the right button; `next` is still AtDelete then, so the delete
        // tool is tested before the menu.
        if (ctrlPress(session, e, inside, button))
            return;
    } else if (session.overlay.selection().selectMozi == 2) {
        next = plainPressOnSelection(session, e, inside, button);
        if (next == Continue::Done)
            return;
    }
    if (next == Continue::AtDelete && session.toolMode == document::Mode::DeleteItems) {
        DeleteTextItem(session, e.item, e.isLabel);
        return;
    }
    if (button == Qt::RightButton) {
        decorationMenu(session, host, e);
        return;
    }
    const QRectF bounds = elementBounds(session, e);
    document::TextDragState& drag = session.textDrag;
    // A further press during a running drag, with another button for instance, keeps the first
    // grab point; a new one would make the element jump at the next move.
    if (!drag.singleDragActive) {
        drag.singleDragActive = true;
        drag.singleGrabPoint = inside;
    }
    // Both markers take the element's rectangle, but only the outline is shown in a single drag.
    placeMarkers(session, 0, roundedRect(bounds), false);
    session.scene.outlineMarker(0).visible = true;

    // Where the element lay: the release records the move, if it moved.
    drag.pressSnapshot = snapshotOf(session, e.item, false);
    // The release compares this corner with the element's place to see whether it moved, so it
    // must be the corner of the pressed element, label or image.
    drag.pressSnapshot.place = bounds.topLeft();
    drag.pressOnLabel = e.isLabel;
    showItemReadout(session, e.item);
    // The press in page twips; textElementMove measures the distance shown in the status bar from
    // it.
    drag.pressPoint = QPoint(roundHalfEven(bounds.left() + inside.x()), roundHalfEven(bounds.top() + inside.y()));
    session.scene.changed();
}

void textElementMove(document::Session& session, CanvasHost& host, const TextElementRef& e, QPointF page,
                     bool leftHeld)
{
    // The pointer's position is shown for moves without a drag too, hence before the tests.
    session.status.pointer = FormatPosition(page.x(), page.y());
    const document::TextDragState& drag = session.textDrag;
    if (!leftHeld || !drag.singleDragActive || e.item < 0 || e.item >= session.overlay.textCount())
        return;
    // Taking off the grab point keeps the same spot of the element under the pointer. Corner
    // (1000, 500) grabbed at (30, 20) means a press at (1030, 520); with the pointer at (1230,
    // 620) the corner goes to (1200, 600), and the distance shown is (200, 100).
    const QPointF to = page - drag.singleGrabPoint;
    moveElementTo(session, e, to);
    session.scene.outlineMarker(0).rectTwips.moveTopLeft(QPoint(roundHalfEven(to.x()), roundHalfEven(to.y())));
    // The distance from the press: the element's new place plus the grab, less the press point.
    const QPointF moved = to + drag.singleGrabPoint - QPointF(drag.pressPoint);
    session.status.moved = FormatPosition(moved.x(), moved.y());
    session.scene.changed();
}

void textElementRelease(document::Session& session, const TextElementRef& e)
{
    document::TextDragState& drag = session.textDrag;
    // Kept before the flag is cleared, since the decision about the step comes further down.
    const bool dragged = drag.singleDragActive;
    drag.singleDragActive = false;
    session.scene.outlineMarker(0).visible = false;
    session.scene.backMarker(0).visible = false;
    ShowPoint(session, e.item);
    // A click, or the press of a double-click, moves nothing and is no step.
    const TextElementRef pressed{drag.pressSnapshot.item, drag.pressOnLabel};
    // The step concerns the element of the press, taken from the snapshot and not from `e`. Its
    // index is tested again, because the item list may have become shorter since. An element
    // dragged away and back to its exact place records nothing.
    if (dragged && pressed.item >= 0 && pressed.item < session.overlay.textCount()
        && elementTopLeft(session, pressed) != drag.pressSnapshot.place)
        recordTextStep(session, pressed.isLabel ? document::Action::MoveLabel : document::Action::MoveRotated,
                       document::StepName::MoveText, drag.pressSnapshot);
    session.scene.changed();
}

void textElementDoubleClick(document::Session& session, CanvasHost& host, const TextElementRef& e)
{
    if (e.item < 0 || e.item >= session.overlay.textCount())
        return;
    session.currentTextItem = qint16(e.item);
    const overlay::TextItem& item = session.overlay.text(e.item);
    session.entryFont = {item.fontName, double(item.fontSize), item.bold, item.italic,
                         item.strikethrough, item.underline, item.color, item.writing};
    // Held before the entry window runs, which may change the item.
    session.heldSnapshot = snapshotOf(session, e.item, !e.isLabel);
    session.pointer.editExistingText = 1;
    // A point is 20 twips, so this is the text's lower edge: top 1000 at 12 points gives 1240. The
    // window's place is worked out from it and the item's corner.
    const int below = roundHalfEven(double(item.top) + double(item.fontSize) * 20.0);
    const QRect place = entryWindowPlace(session, host, QPointF(item.left, item.top), below);
    host.runTextEntry(place, item.caption);
    session.overlay.setDirty(true);
    session.scene.changed();
}

bool decorationMenuByKey(document::Session& session, CanvasHost& host, std::optional<int> pressedItem)
{
    if (session.toolMode == document::Mode::DeleteItems)
        return false; // there a press on an item deletes it; it has no menu
    const overlay::SelectionList& selection = session.overlay.selection();
    std::optional<int> item;
    // Runs from the last entry to the first, so the element added most recently wins, and stops at
    // the first valid one; pressedItem counts only when the selection yields none.
    for (int k = selection.count(); k >= 1 && !item; --k) {
        if (validEntry(session, selection.entry(k)))
            item = selection.entry(k).index;
    }
    if (!item && pressedItem && *pressedItem >= 0 && *pressedItem < session.overlay.textCount())
        item = pressedItem;
    if (!item)
        return false;
    // As a right-click on a member of the selection does, the menu acts on the one item.
    if (selection.count() > 0)
        document::DeselectAll(session);
    // A rotated item is addressed through its image, but one whose image does not exist in the
    // scene falls back to its label.
    const TextElementRef e{*item, session.overlay.rotation(*item) == 0 || !session.scene.hasRotatedImage(*item)};
    const QRectF bounds = elementBounds(session, e);
    // A key has no pointer position of its own, so the menu opens at the element's centre.
    decorationMenu(session, host, e, QPoint(roundHalfEven(bounds.center().x()), roundHalfEven(bounds.center().y())));
    return true;
}

void groupDragOver(document::Session& session, CanvasHost& host, QPointF page, const std::optional<TextElementRef>& target)
{
    overlay::SelectionList& selection = session.overlay.selection();
    // The test for an empty selection also protects dragOffset, which needs at least one entry.
    if (!session.textDrag.groupDragActive || selection.count() == 0)
        return;
    const QPoint d = dragOffset(session, page);
    const bool copying = selection.selectMozi == 2;
    if (!target)
        host.setCanvasPointer(copying ? 116 : 115);
    // Over a rotated image the markers of a copy wait until one axis reaches the threshold: an
    // offset of (169, 0) leaves them where they are, (170, 0) moves them.
    if (target && !target->isLabel && copying && std::abs(d.x()) < kCopyThreshold && std::abs(d.y()) < kCopyThreshold)
        return;
    for (int k = 1; k <= selection.count(); ++k) {
        const overlay::SelectionEntry& entry = selection.entry(k);
        if (!validEntry(session, entry))
            continue;
        // The elements stay in place until the drop, so each event sets the markers from the
        // original corner plus the full offset, and no rounding adds up.
        const QRect bounds = roundedRect(elementBounds(session, elementOfEntry(entry)));
        session.scene.backMarker(k).rectTwips.moveTopLeft(bounds.topLeft() + d);
        session.scene.outlineMarker(k).rectTwips.moveTopLeft(bounds.topLeft() + d);
    }
    session.scene.changed();
}

void groupDrop(document::Session& session, QPointF page, const std::optional<TextElementRef>& target)
{
    overlay::SelectionList& selection = session.overlay.selection();
    if (!session.textDrag.groupDragActive || selection.count() == 0) {
        endGroupDrag(session);
        return;
    }
    const QPoint d = dragOffset(session, page);
    endGroupDrag(session);
    // 1 moves the elements themselves and 2 leaves them and adds copies; with any other value the
    // drop changes nothing.
    if (selection.selectMozi == 1) {
        moveSelection(session, d);
    } else if (selection.selectMozi == 2) {
        // The threshold counts only over an element; on the bare page a short copy goes through as
        // well.
        if (target && std::abs(d.x()) < kCopyThreshold && std::abs(d.y()) < kCopyThreshold)
            return; // a Ctrl+click, or a drop too close on an item: the selection stays
        copySelection(session, d);
    }
    session.scene.changed();
}

// Elements are moved only by the drop, so clearing the flag is enough; the selection stays.
void groupDragCancelled(document::Session& session)
{
    endGroupDrag(session);
}

void nudgeSelection(document::Session& session, int stepsX, int stepsY)
{
    overlay::SelectionList& selection = session.overlay.selection();
    if (selection.count() == 0)
        return;
    const QList<document::ElementPlace> before = placesOfSelection(session);
    const double dx = stepsX * kNudgeTwips;
    const double dy = stepsY * kNudgeTwips;
    // Brings each result to a whole twip: 1000 + 28.35 + 0.5 = 1028.85 becomes 1028. The fraction
    // is lost at each call, so two calls of one step lead to 1056, one call of two steps to 1057.
    auto step = [](double value, double by) { return double(Int(value + by + 0.5)); };
    for (int k = 1; k <= selection.count(); ++k) {
        const overlay::SelectionEntry& entry = selection.entry(k);
        if (!validEntry(session, entry))
            continue;
        const int i = entry.index;
        // A rotated item has two places, its image's and its hidden label's; both take the step,
        // so that the label keeps to its image.
        if (session.overlay.rotation(i) != 0 && session.scene.hasRotatedImage(i)) {
            render::RotatedImageElement& image = session.scene.rotatedImage(i);
            image.left = float(step(image.left, dx));
            image.top = float(step(image.top, dy));
            image.rectTwips.moveTopLeft(QPoint(roundHalfEven(image.left), roundHalfEven(image.top)));
        }
        const overlay::TextItem& t = session.overlay.text(i);
        moveLabelTo(session, i, QPointF(step(t.left, dx), step(t.top, dy)));
        // The markers step by the same rule from their own places, because the selection stays
        // after a nudge and the next key press goes on from here.
        for (render::MarkerElement* m : {&session.scene.backMarker(k), &session.scene.outlineMarker(k)})
            m->rectTwips.moveTopLeft(QPoint(int(step(m->rectTwips.left(), dx)), int(step(m->rectTwips.top(), dy))));
    }
    const int first = selection.entry(1).index;
    if (first >= 0 && first < session.overlay.textCount()) {
        const overlay::TextItem& t = session.overlay.text(first);
        session.status.firstPoint = firstPointText(t.caption);
        session.status.startLabel = QStringLiteral("････｝の始点");
        // Ten twips per point is half the font's height: top 1000 at 12 points shows 1120.
        session.status.endPoint = FormatPosition(t.left, double(t.top) + double(t.fontSize) * 10.0);
    }
    // Presses of the keys one after another on the same selection make one step.
    QStringList members;
    // The key names the members in order: the label of item 0 with the image of item 3 gives
    // "nudge -1:0 0:3". Another selection gives another key and so a step of its own.
    for (const overlay::SelectionEntry& entry : selection.entries)
        members << QStringLiteral("%1:%2").arg(entry.isText).arg(entry.index);
    recordGroupMove(session, before, document::StepName::MoveText, QStringLiteral("nudge ") + members.join(u' '));
    session.overlay.setDirty(true);
    session.scene.changed();
}

namespace {

// Puts every selected element's left (or top) at entry 1's, rounded.
void alignSelection(document::Session& session, bool horizontal)
{
    overlay::SelectionList& selection = session.overlay.selection();
    // Entry 1 sets the line for the others, so without a valid one there is nothing to align to.
    if (selection.count() == 0 || !validEntry(session, selection.entry(1)))
        return;
    // `along` reads the coordinate being aligned and `with` replaces it, leaving the other one
    // alone; the code below thus serves both directions.
    auto along = [horizontal](QPointF p) { return horizontal ? p.x() : p.y(); };
    auto with = [horizontal](QPointF p, double v) { return horizontal ? QPointF(v, p.y()) : QPointF(p.x(), v); };
    // Read once before the loop, which moves entry 1 too when it rounds its place.
    const qint16 edge = round16(along(elementTopLeft(session, elementOfEntry(selection.entry(1)))));
    const QList<document::ElementPlace> before = placesOfSelection(session);
    for (const overlay::SelectionEntry& entry : selection.entries) {
        if (!validEntry(session, entry))
            continue;
        const TextElementRef e = elementOfEntry(entry);
        const overlay::TextItem& t = session.overlay.text(e.item);
        if (e.isLabel) {
            moveLabelTo(session, e.item, with(QPointF(t.left, t.top), edge));
            continue;
        }
        render::RotatedImageElement& image = session.scene.rotatedImage(e.item);
        // The image's former place has to be kept before it is overwritten, as the label below is
        // shifted by the same distance.
        const double former = roundHalfEven(along(QPointF(image.left, image.top)));
        const QPointF imageAt = with(QPointF(image.left, image.top), edge);
        image.left = float(imageAt.x());
        image.top = float(imageAt.y());
        image.rectTwips.moveTopLeft(QPoint(roundHalfEven(image.left), roundHalfEven(image.top)));
        const QPointF label(t.left, t.top);
        // The label is not put on the edge itself but follows its image: image at 1500, label at
        // 1400 and edge 1000 put the image at 1000 and the label at 900.
        moveLabelTo(session, e.item, with(label, along(label) + edge - former));
    }
    const int first = selection.entry(1).index;
    // The read-out needs entry 1's index, so it comes before the selection is dissolved.
    showItemReadout(session, first);
    document::DeselectAll(session);
    recordGroupMove(session, before, horizontal ? document::StepName::AlignLeft : document::StepName::AlignTop);
    session.overlay.setDirty(true);
    session.scene.changed();
}

} // namespace

// Left edges line up by changing x, so `horizontal` is true here and false for the tops.
void AlignSelectionLeft(document::Session& session) { alignSelection(session, true); }
void AlignSelectionTop(document::Session& session) { alignSelection(session, false); }

} // namespace tw::canvas
