/*
 * Provides the shared groundwork for text items: the status readout, undo snapshots, position and
 * bounds, moving and removal. The overlay item holds caption and position, and its label is
 * brought into line through syncLabel. An item with a non-zero rotation is shown by a rotated
 * image of the same number, which has a position of its own and must move together with the item.
 * Because overlay, labels and images share one numbering, removing an item means rebuilding what
 * is shown for the rest. Undo data has to be captured before the removal.
 */
#include "canvas/TextItems.h"

#include "document/DocumentCommands.h"
#include "document/StepNames.h"
#include "document/Session.h"
#include "platform/Millimetres.h"
#include "platform/Rounding.h"

namespace tw::canvas {

using platform::roundHalfEven;

QString firstPointText(const QString& caption)
{
    // At most five characters of the caption are kept: "ABCDEFG" gives "｛ABCDE". DeleteTextItem
    // compares against this exact form to tell whether the readout belongs to an item.
    return QStringLiteral("｛") + caption.left(5);
}

void ShowPoint(document::Session& session, int item)
{
    if (item < 0 || item >= session.overlay.textCount())
        return;
    const overlay::TextItem& text = session.overlay.text(item);
    session.status.endPoint = platform::FormatPosition(text.left, text.top);
    session.status.moved.clear();
}

void showItemReadout(document::Session& session, int item)
{
    if (item < 0 || item >= session.overlay.textCount())
        return;
    session.status.firstPoint = firstPointText(session.overlay.text(item).caption);
    session.status.startLabel = QStringLiteral("････｝の始点");
    ShowPoint(session, item);
}

void clearItemReadout(document::Session& session)
{
    session.status.firstPoint.clear();
    session.status.endPoint.clear();
    session.status.startLabel = QStringLiteral("始点");
}

document::ReadoutMemory currentReadout(const document::Session& session)
{
    return {session.status.firstPoint, session.status.endPoint};
}

document::TextSnapshot snapshotOf(const document::Session& session, int item, bool withRotation)
{
    document::TextSnapshot s;
    if (item < 0 || item >= session.overlay.textCount())
        return s;
    const overlay::TextItem& t = session.overlay.text(item);
    s.item = qint16(item);
    s.text = t;
    // Selection is left out, so that merely marking an item does not count as a change when
    // snapshots are compared after an edit.
    s.text.selected = false;
    s.place = QPointF(t.left, t.top);
    s.rotation = withRotation ? session.overlay.rotation(item) : qint16(0);
    return s;
}

void recordTextStep(document::Session& session, quint8 code, const QString& name,
                    const document::TextSnapshot& snapshot, const document::ReadoutMemory& readout)
{
    document::UndoStep step;
    step.code = code;
    step.name = name;
    step.records.textSnapshot = snapshot;
    step.records.readoutMemory = readout;
    session.history.record(std::move(step));
}

void recordHeldSnapshot(document::Session& session, quint8 code, const QString& name)
{
    recordTextStep(session, code, name, session.heldSnapshot);
}

TextElementRef shownElement(const document::Session& session, int item)
{
    // Rotation 0 means the label is the element on the page; any other angle means the rotated
    // image.
    return {item, session.overlay.rotation(item) == 0};
}

QPointF elementTopLeft(const document::Session& session, const TextElementRef& e)
{
    if (e.isLabel) {
        const overlay::TextItem& t = session.overlay.text(e.item);
        return {t.left, t.top};
    }
    // An image that is not found gives the point (0, 0), and elementBounds then gives an empty
    // size. The label branch has no index check, so the caller must pass an existing item.
    const render::RotatedImageElement* image = session.scene.findRotatedImage(e.item);
    return image ? QPointF(image->left, image->top) : QPointF();
}

QRectF elementBounds(const document::Session& session, const TextElementRef& e)
{
    const QPointF topLeft = elementTopLeft(session, e);
    if (e.isLabel)
        return {topLeft, QSizeF(session.scene.label(e.item).rectTwips.size())};
    const render::RotatedImageElement* image = session.scene.findRotatedImage(e.item);
    return {topLeft, image ? QSizeF(image->rectTwips.size()) : QSizeF()};
}

void moveLabelTo(document::Session& session, int item, QPointF topLeft)
{
    overlay::TextItem& t = session.overlay.text(item);
    t.left = float(topLeft.x());
    t.top = float(topLeft.y());
    session.renderer.syncLabel(item);
}

void moveElementTo(document::Session& session, const TextElementRef& e, QPointF topLeft)
{
    if (e.item < 0 || e.item >= session.overlay.textCount())
        return;
    if (e.isLabel) {
        moveLabelTo(session, e.item, topLeft);
    } else {
        render::RotatedImageElement& image = session.scene.rotatedImage(e.item);
        // The offset must be taken before image.left and image.top are overwritten. An image going
        // from (1000, 2000) to (1300, 1900) gives (300, −100), so an item at (1100, 2200) lands at
        // (1400, 2100) and keeps its distance from the image.
        const QPointF by = topLeft - QPointF(image.left, image.top);
        image.left = float(topLeft.x());
        image.top = float(topLeft.y());
        image.rectTwips.moveTopLeft(QPoint(roundHalfEven(image.left), roundHalfEven(image.top)));
        const overlay::TextItem& t = session.overlay.text(e.item);
        moveLabelTo(session, e.item, QPointF(t.left, t.top) + by);
    }
    session.scene.changed();
}

void noItemsLeft(document::Session& session)
{
    // Remaining figures keep the overlay in use, so nothing is reset. The text count is not
    // checked here; callers call this only once the last text is gone.
    if (session.overlay.figures().count() != 0)
        return;
    if (session.formImage.present)
        session.commands.disableOverlayCommands();
    else
        document::mnuReset(session);
}

void removeTextItem(document::Session& session, int item)
{
    overlay::Overlay& overlay = session.overlay;
    render::PageScene& scene = session.scene;
    const int n = overlay.textCount();
    if (item < 0 || item >= n)
        return;
    // Label 0 and image 0 are emptied and hidden rather than destroyed. This branch does not mark
    // the overlay dirty; finishExistingItem and DeleteTextItem do so before calling.
    if (n == 1) {
        scene.label(0).caption.clear();
        scene.label(0).visible = false;
        scene.rotatedImage(0).picture = QImage();
        scene.rotatedImage(0).pictureKey.clear();
        scene.rotatedImage(0).visible = false;
        overlay.removeLastTexts(1);
        overlay.textRotation().clear();
        scene.changed();
        return;
    }
    // Images from number 1 up are dropped because the items behind the removed one move down a
    // number. With four items, removing item 1 turns 2 and 3 into 1 and 2; label 3 is then
    // destroyed and the loop below redraws items 0 to 2.
    for (int number : scene.rotatedImageNumbers()) {
        if (number >= 1)
            scene.destroyRotatedImage(number);
    }
    overlay.removeText(item);
    scene.destroyLabelsFrom(n - 1);
    for (int i = 0; i < overlay.textCount(); ++i) {
        session.renderer.syncLabel(i);
        const qint16 angle = overlay.rotation(i);
        if (angle != 0) {
            session.renderer.RotateText3(qint16(i), angle);
            scene.rotatedImage(i).visible = true;
        } else {
            scene.label(i).visible = true;
            // Image 0 survived the clearing above, so it has to be hidden when the item now
            // numbered 0 is not rotated.
            if (i == 0)
                scene.rotatedImage(0).visible = false;
        }
    }
    overlay.setDirty(true);
    scene.changed();
}

void DeleteTextItem(document::Session& session, int item, bool isLabel)
{
    if (item < 0 || item >= session.overlay.textCount())
        return;
    // Recorded first, while the item and the readout still exist. The rotation is stored only when
    // the deletion came through the rotated image; for a label it is 0.
    recordTextStep(session, document::Action::DeleteText, document::StepName::DeleteText,
                   snapshotOf(session, item, !isLabel), currentReadout(session));

    const overlay::TextItem& t = session.overlay.text(item);
    // The readout is cleared only if both caption start and position match this item, so one
    // showing another item stays.
    if (session.status.firstPoint == firstPointText(t.caption)
        && session.status.endPoint == platform::FormatPosition(t.left, t.top)) {
        clearItemReadout(session);
    }
    session.overlay.setDirty(true);
    // With the last text gone the readout is cleared whatever it showed. The commands are reset
    // only if no figures remain either.
    if (session.overlay.textCount() == 1) {
        removeTextItem(session, item);
        clearItemReadout(session);
        if (session.overlay.figures().count() == 0) {
            noItemsLeft(session);
            document::ShapeFlag0(session);
        }
        return;
    }
    removeTextItem(session, item);
}

} // namespace tw::canvas
