#include "canvas/Undo.h"

#include "canvas/CanvasHost.h"
#include "canvas/FigureTools.h"
#include "canvas/TextItems.h"
#include "canvas/geometry/FigureMove.h"
#include "document/AllMove.h"
#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "document/ToolState.h"
#include "platform/Rounding.h"
#include "render/PageRenderer.h"

#include <QSet>

namespace tw::canvas {

namespace {

namespace Action = document::Action;
using document::Session;
using document::TextSnapshot;
using document::UndoRecords;
using Side = document::UndoHistory::Side;

constexpr int kEraseToolPointer = 117;

// One use of the history on one step: what it touched, so that the page can show it at the end.
struct UndoRun {
    Session& session;
    CanvasHost& host;
    document::UndoStep& step;
    bool startedBurnt = false;  // the texts were burnt into the drawing layer when it began
    bool pageRedrawn = false;   // the step redrew the whole page itself
    QList<QRect> textAreas;     // twips: where touched text elements were and now are
    QSet<int> touchedTexts;

    UndoRecords& records() { return step.records; }
    document::UndoHistory& history() { return session.history; }

    bool validText(int i) const { return i >= 0 && i < session.overlay.textCount(); }
    bool validRow(int r) const { return r >= 0 && r < session.overlay.figures().count(); }

    // Remembers the area of item i's element as it is now.
    void noteText(int i)
    {
        if (!validText(i))
            return;
        session.renderer.syncLabel(i);
        const QRect area = session.renderer.elementRectTwips(i);
        if (!area.isEmpty())
            textAreas << area;
        touchedTexts << i;
    }

    // Repairs a figure's area of the page (the move-all tool is redrawn whole at the end).
    void repairFigure(const FigureBox& box)
    {
        if (session.toolMode != document::Mode::MoveAll)
            session.renderer.PartialErase3(box.x1, box.y1, box.x2, box.y2);
    }
};

void setRotation(overlay::Overlay& overlay, int i, qint16 angle)
{
    QList<qint16>& rotations = overlay.textRotation();
    if (rotations.size() <= i)
        rotations.resize(i + 1, 0);
    rotations[i] = angle;
}

// Appends an item made from a record, with its rotation; a rotated item gets its picture.
int appendText(UndoRun& run, const TextSnapshot& record)
{
    overlay::Overlay& overlay = run.session.overlay;
    overlay::TextItem item = record.text;
    item.selected = false;
    const int i = overlay.addText(item);
    setRotation(overlay, i, record.rotation);
    run.session.renderer.syncLabel(i);
    if (record.rotation != 0)
        run.session.renderer.RotateText3(qint16(i), record.rotation);
    run.noteText(i);
    return i;
}

// Removes the last text item: the only one leaves element 0 empty, hidden and at (0, 0), and,
// with no figure left either, the overlay commands in their no-data state and the text tool.
void removeLastText(UndoRun& run)
{
    Session& session = run.session;
    overlay::Overlay& overlay = session.overlay;
    render::PageScene& scene = session.scene;
    const int n = overlay.textCount();
    if (n == 0)
        return;
    run.noteText(n - 1);
    run.touchedTexts.remove(n - 1);
    if (n > 1) {
        scene.destroyLabelsFrom(n - 1);
        if (scene.hasRotatedImage(n - 1))
            scene.destroyRotatedImage(n - 1);
        overlay.removeLastTexts(1);
        scene.changed();
        return;
    }
    render::LabelElement& label = scene.label(0);
    label.caption.clear();
    label.left = label.top = 0.0f;
    label.rectTwips.moveTopLeft(QPoint(0, 0));
    label.visible = false;
    render::RotatedImageElement& image = scene.rotatedImage(0);
    image.picture = QImage();
    image.pictureKey.clear();
    image.visible = false;
    overlay.removeLastTexts(1);
    overlay.textRotation().clear();
    if (overlay.figures().count() == 0) {
        noItemsLeft(session);
        document::ShapeFlag0(session);
    }
    scene.changed();
}

// Removes item i: the last one as above, another one with the later items moving down.
void removeText(UndoRun& run, int i)
{
    if (i == run.session.overlay.textCount() - 1) {
        removeLastText(run);
        return;
    }
    run.noteText(i);
    removeTextItem(run.session, i);
    run.touchedTexts.clear();
    for (int k = i; k < run.session.overlay.textCount(); ++k)
        run.noteText(k);
}

// 1 → 11: the new item goes; the status texts from before it come back.
bool undoNewText(UndoRun& run)
{
    Session& session = run.session;
    TextSnapshot& snapshot = run.records().textSnapshot;
    if (!run.validText(snapshot.item))
        return false;
    snapshot = snapshotOf(session, snapshot.item, true);
    removeText(run, snapshot.item);
    run.history().textDropped(run.step, Side::Before, snapshot.item);
    run.history().textParked(run.step, Side::After, snapshot.item);
    const document::ReadoutMemory& memory = run.records().readoutMemory;
    session.status.firstPoint = memory.firstPoint;
    session.status.endPoint = memory.endPoint;
    session.status.startLabel = memory.firstPoint.isEmpty() ? QStringLiteral("始点") : QStringLiteral("････｝の始点");
    run.step.code = Action::NewTextUndone;
    return true;
}

// 11 → 1, 4 → 44, 24 → 144: the item comes back as the last one.
void restoreText(UndoRun& run, quint8 next)
{
    Session& session = run.session;
    const bool hadNone = session.overlay.textCount() == 0;
    const int i = appendText(run, run.records().textSnapshot);
    run.records().textSnapshot.item = qint16(i);
    // Redoing a new text, the later steps wait for it; undoing a deletion, the earlier ones.
    run.history().textBack(run.step, run.step.code == Action::NewTextUndone ? Side::After : Side::Before, i);
    if (hadNone) {
        session.commands.enableOverlayCommands();
        if (run.step.code == Action::DeleteText) {
            session.toolMode = document::Mode::DeleteItems;
            run.host.setPointers(kEraseToolPointer);
        }
    }
    showItemReadout(session, i);
    run.step.code = next;
}

// 44 → 4, 144 → 24: the restored item goes again.
bool removeRestoredText(UndoRun& run, quint8 next)
{
    Session& session = run.session;
    TextSnapshot& snapshot = run.records().textSnapshot;
    if (!run.validText(snapshot.item))
        return false;
    snapshot = snapshotOf(session, snapshot.item, true);
    removeText(run, snapshot.item);
    run.history().textDropped(run.step, Side::After, snapshot.item);
    run.history().textParked(run.step, Side::Before, snapshot.item);
    clearItemReadout(session);
    run.step.code = next;
    return true;
}

// 2: the label goes back to the recorded place, which then holds the place it left.
bool undoLabelMove(UndoRun& run)
{
    Session& session = run.session;
    TextSnapshot& snapshot = run.records().textSnapshot;
    const int i = snapshot.item;
    if (!run.validText(i))
        return false;
    run.noteText(i);
    const overlay::TextItem& t = session.overlay.text(i);
    const QPointF was(t.left, t.top);
    moveLabelTo(session, i, snapshot.place);
    const qint16 angle = session.overlay.rotation(i);
    if (angle != 0)
        session.renderer.RotateText3(qint16(i), angle); // the picture follows its label
    snapshot.place = was;
    run.noteText(i);
    ShowPoint(session, i);
    return true;
}

// 102: the rotated image and its label go back by the same distance.
bool undoRotatedMove(UndoRun& run)
{
    Session& session = run.session;
    TextSnapshot& snapshot = run.records().textSnapshot;
    const int i = snapshot.item;
    if (!run.validText(i) || session.overlay.rotation(i) == 0 || !session.scene.hasRotatedImage(i))
        return false;
    run.noteText(i);
    const render::RotatedImageElement& image = session.scene.rotatedImage(i);
    const QPointF was(image.left, image.top);
    moveElementTo(session, {i, false}, snapshot.place);
    snapshot.place = was;
    run.noteText(i);
    ShowPoint(session, i);
    return true;
}

// 3 → 33 and 33 → 3: the item toggles between the whole item before the change (the step's
// snapshot) and after it: text, font, colour, place and whatever else the item carries.
bool toggleTextChange(UndoRun& run, bool undoing)
{
    Session& session = run.session;
    UndoRecords& records = run.records();
    const int i = records.textSnapshot.item;
    if (!run.validText(i))
        return false;
    run.noteText(i);
    overlay::TextItem& t = session.overlay.text(i);
    if (undoing)
        records.redoText = t;
    t = undoing ? records.textSnapshot.text : records.redoText;
    t.selected = false;
    session.renderer.syncLabel(i);
    const qint16 angle = session.overlay.rotation(i);
    if (angle != 0)
        session.renderer.RotateText3(qint16(i), angle);
    run.noteText(i);
    showItemReadout(session, i);
    run.step.code = undoing ? Action::ChangeTextUndone : Action::ChangeText;
    return true;
}

// 10: the recorded item's old and current angles swap.
bool toggleRotation(UndoRun& run)
{
    Session& session = run.session;
    TextSnapshot& snapshot = run.records().textSnapshot;
    const int i = snapshot.item;
    if (!run.validText(i))
        return false;
    run.noteText(i);
    const qint16 current = session.overlay.rotation(i);
    const qint16 old = snapshot.rotation;
    render::PageScene& scene = session.scene;
    if (old != 0) {
        session.renderer.RotateText3(qint16(i), old);
    } else {
        if (scene.hasRotatedImage(i))
            scene.rotatedImage(i).visible = false;
        if (i > 0)
            scene.destroyRotatedImage(i);
    }
    setRotation(session.overlay, i, old);
    snapshot.rotation = current;
    run.noteText(i);
    return true;
}

// The figure table lost its last row: with no text either, the overlay commands follow the form image.
void afterLastRowGone(Session& session)
{
    if (session.overlay.figures().count() == 0 && session.overlay.textCount() == 0)
        noItemsLeft(session);
}

// 5 and 8 → 55: the row the action added goes (a placed picture stays in the picture store).
bool undoNewFigure(UndoRun& run)
{
    Session& session = run.session;
    document::SavedRow& saved = run.records().savedRow;
    if (!run.validRow(saved.row))
        return false;
    overlay::FigureTable& table = session.overlay.figures();
    const overlay::FigureRow row = table.row(saved.row);
    saved = document::savedRowOf(row, saved.row);
    table.remove(saved.row);
    afterLastRowGone(session);
    run.repairFigure(figureBox(row));
    run.step.code = Action::NewFigureUndone;
    return true;
}

// 55 → 5: the row comes back as the last one and is drawn.
void redoNewFigure(UndoRun& run)
{
    Session& session = run.session;
    document::SavedRow& saved = run.records().savedRow;
    session.overlay.addFigure(rowOf(saved));
    overlay::FigureTable& table = session.overlay.figures();
    saved.row = qint16(table.count() - 1);
    const overlay::FigureRow& row = table.row(saved.row);
    drawFigureOnPage(session, row);
    run.repairFigure(figureBox(row));
    session.commands.enableOverlayCommands();
    run.step.code = Action::NewFigure;
}

// 6 → 66 and 66 → 6: the row's corners swap with the recorded ones.
bool toggleFigureMove(UndoRun& run, quint8 next)
{
    Session& session = run.session;
    document::SavedRow& saved = run.records().savedRow;
    if (!run.validRow(saved.row))
        return false;
    overlay::FigureRow& row = session.overlay.figures().row(saved.row);
    const FigureBox was = figureBox(row);
    row[1] = saved.x1;
    row[2] = saved.y1;
    row[3] = saved.x2;
    row[4] = saved.y2;
    saved.x1 = was.x1;
    saved.y1 = was.y1;
    saved.x2 = was.x2;
    saved.y2 = was.y2;
    run.repairFigure(was);
    run.repairFigure(figureBox(row));
    run.step.code = next;
    return true;
}

// 7 → 77: the deleted row goes back at its number (after the last row when the table is shorter).
void restoreDeletedFigure(UndoRun& run)
{
    Session& session = run.session;
    document::SavedRow& saved = run.records().savedRow;
    overlay::FigureTable& table = session.overlay.figures();
    const int at = std::clamp(int(saved.row), 0, int(table.count()));
    table.insert(at, rowOf(saved));
    saved.row = qint16(at);
    session.overlay.setDirty(true);
    session.commands.enableOverlayCommands();
    run.repairFigure(figureBox(table.row(at)));
    run.step.code = Action::DeleteFigureUndone;
}

// 77 → 7: the row is deleted again as the erase tool deletes it.
bool deleteFigureAgain(UndoRun& run)
{
    Session& session = run.session;
    document::SavedRow& saved = run.records().savedRow;
    if (!run.validRow(saved.row))
        return false;
    overlay::FigureTable& table = session.overlay.figures();
    const overlay::FigureRow row = table.row(saved.row);
    saved = document::savedRowOf(row, saved.row);
    table.remove(saved.row);
    if (table.count() == 0 && session.overlay.textCount() == 0) {
        noItemsLeft(session);
        document::ShapeFlag0(session);
    }
    run.repairFigure(figureBox(row));
    run.step.code = Action::DeleteFigure;
    return true;
}

// 9: every moved element goes back to its recorded place, which then holds the place it left.
bool toggleGroupMove(UndoRun& run)
{
    Session& session = run.session;
    QList<document::ElementPlace>& entries = run.records().groupSnapshot;
    bool moved = false;
    for (document::ElementPlace& entry : entries) {
        const int i = entry.index;
        if (!run.validText(i))
            continue;
        const qint16 angle = session.overlay.rotation(i);
        if (entry.isText != 0) {
            run.noteText(i);
            const overlay::TextItem& t = session.overlay.text(i);
            const QPointF was(t.left, t.top);
            moveLabelTo(session, i, entry.place);
            if (angle != 0)
                session.renderer.RotateText3(qint16(i), angle);
            entry.place = was;
        } else {
            if (angle == 0 || !session.scene.hasRotatedImage(i))
                continue;
            run.noteText(i);
            const render::RotatedImageElement& image = session.scene.rotatedImage(i);
            const QPointF was(image.left, image.top);
            moveElementTo(session, {i, false}, entry.place);
            entry.place = was;
        }
        run.noteText(i);
        moved = true;
    }
    if (!moved)
        return false;
    if (run.validText(entries.first().index))
        showItemReadout(session, entries.first().index);
    return true;
}

// 201 → 211: the copies go, wherever they now stand; their records are taken afresh, so that
// they come back as they were. The last goes first, so that the later steps wait for the first.
bool undoGroupCopy(UndoRun& run)
{
    Session& session = run.session;
    QList<TextSnapshot>& records = run.records().copyRecords;
    const int m = int(records.size());
    if (m == 0 || m > session.overlay.textCount())
        return false;
    QSet<int> items;
    for (const TextSnapshot& record : records) {
        if (!run.validText(record.item))
            return false;
        items << record.item;
    }
    if (items.size() != m)
        return false;
    for (int k = m - 1; k >= 0; --k) {
        const int item = records[k].item;
        records[k] = snapshotOf(session, item, true);
        removeText(run, item);
        for (int j = 0; j < k; ++j) {
            if (records[j].item > item)
                --records[j].item;
        }
        run.history().textDropped(run.step, Side::Before, item);
        run.history().textParked(run.step, Side::After, item);
    }
    run.step.code = Action::GroupCopyUndone;
    return true;
}

// 211 → 201: the copies come back with all their properties.
void redoGroupCopy(UndoRun& run)
{
    for (TextSnapshot& record : run.records().copyRecords) {
        record.item = qint16(appendText(run, record));
        run.history().textBack(run.step, Side::After, record.item);
    }
    run.step.code = Action::GroupCopy;
}

// 30 → 130: the shift is taken back; 130 → 30: the overlay is shifted again. Both redraw the page.
bool toggleAllMove(UndoRun& run, bool undoing)
{
    document::AllMoveRecord& record = run.records().allMove;
    if (undoing) {
        if (!document::takeBackAllMove(run.session, record))
            return false;
    } else {
        std::optional<document::AllMoveRecord> again = document::shiftOverlay(run.session, record.direction);
        if (!again)
            return false;
        record = std::move(*again);
    }
    run.pageRedrawn = true;
    run.step.code = undoing ? Action::AllMoveUndone : Action::AllMove;
    return true;
}

bool act(UndoRun& run)
{
    switch (run.step.code) {
    case Action::NewText: return undoNewText(run);
    case Action::NewTextUndone: restoreText(run, Action::NewText); return true;
    case Action::MoveLabel: return undoLabelMove(run);
    case Action::MoveRotated: return undoRotatedMove(run);
    case Action::ChangeText: return toggleTextChange(run, true);
    case Action::ChangeTextUndone: return toggleTextChange(run, false);
    case Action::DeleteText: restoreText(run, Action::DeleteTextUndone); return true;
    case Action::DeleteOnlyText: restoreText(run, Action::DeleteOnlyTextUndone); return true;
    case Action::DeleteTextUndone: return removeRestoredText(run, Action::DeleteText);
    case Action::DeleteOnlyTextUndone: return removeRestoredText(run, Action::DeleteOnlyText);
    case Action::Rotation: return toggleRotation(run);
    case Action::NewFigure:
    case Action::NewPicture: return undoNewFigure(run);
    case Action::NewFigureUndone: redoNewFigure(run); return true;
    case Action::MoveFigure: return toggleFigureMove(run, Action::MoveFigureUndone);
    case Action::MoveFigureUndone: return toggleFigureMove(run, Action::MoveFigure);
    case Action::DeleteFigure: restoreDeletedFigure(run); return true;
    case Action::DeleteFigureUndone: return deleteFigureAgain(run);
    case Action::GroupMove: return toggleGroupMove(run);
    case Action::GroupCopy: return undoGroupCopy(run);
    case Action::GroupCopyUndone: redoGroupCopy(run); return true;
    case Action::AllMove: return toggleAllMove(run, true);
    case Action::AllMoveUndone: return toggleAllMove(run, false);
    default: return false;
    }
}

// The page shows the overlay as it now is: texts live in the text modes, burnt in elsewhere.
void showOnPage(UndoRun& run)
{
    Session& session = run.session;
    const qint16 mode = session.toolMode;
    if (run.pageRedrawn)
        return;
    if (mode == document::Mode::MoveAll) {
        session.redrawPage();
        return;
    }
    const bool live = render::PageRenderer::textsLive(mode);
    if (live) {
        render::PageScene& scene = session.scene;
        for (int i : run.touchedTexts) {
            if (!run.validText(i))
                continue;
            const bool rotated = session.overlay.rotation(i) != 0;
            scene.label(i).visible = !rotated;
            if (scene.hasRotatedImage(i))
                scene.rotatedImage(i).visible = rotated;
        }
    }
    // Burnt-in texts are drawn again where they changed, or wiped where the texts went live.
    if (!live || run.startedBurnt) {
        for (const QRect& area : run.textAreas)
            session.renderer.PartialErase3(area.left(), area.top(), area.left() + area.width(),
                                           area.top() + area.height());
    }
    session.scene.changed();
}

// Acts on one step; false (and nothing changed) when its records no longer fit the overlay.
bool actOn(Session& session, CanvasHost& host, document::UndoStep& step)
{
    if (session.overlay.selection().count() > 0)
        document::DeselectAll(session);
    UndoRun run{session, host, step, !render::PageRenderer::textsLive(session.toolMode), false, {}, {}};
    if (!act(run))
        return false;
    session.overlay.setDirty(true);
    showOnPage(run);
    return true;
}

// One move of the history over a step: back over the newest done one, or forward over the oldest
// undone one.
bool moveOverStep(document::Session& session, CanvasHost& host, bool back)
{
    document::UndoHistory& history = session.history;
    if (back ? !history.canUndo() : !history.canRedo())
        return false;
    if (!actOn(session, host, back ? history.stepToUndo() : history.stepToRedo())) {
        back ? history.dropStepToUndo() : history.dropStepToRedo();
        return false;
    }
    back ? history.undone() : history.redone();
    return true;
}

} // namespace

bool Undo(document::Session& session, CanvasHost& host)
{
    return moveOverStep(session, host, true);
}

bool Redo(document::Session& session, CanvasHost& host)
{
    return moveOverStep(session, host, false);
}

void ToggleUndo(document::Session& session, CanvasHost& host)
{
    if (session.history.toggleRedoes())
        Redo(session, host);
    else
        Undo(session, host);
}

} // namespace tw::canvas
