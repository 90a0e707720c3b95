// Operations on text items as elements of the page: read-outs, snapshots, moves, copies, deletion.
#pragma once

#include "document/UndoRecords.h"

#include <QPointF>
#include <QRectF>
#include <QString>

namespace tw::document { class Session; }

namespace tw::canvas {

// "｛" followed by the first five characters of a caption.
QString firstPointText(const QString& caption);

// ShowPoint: lblEnd shows the label's left and top, lblMove is emptied.
void ShowPoint(document::Session& session, int item);
// The read-out for item i: Label2, Label4 "････｝の始点" and ShowPoint.
void showItemReadout(document::Session& session, int item);
// Empties the read-out: Label2 and lblEnd empty, Label4 "始点".
void clearItemReadout(document::Session& session);
// Label2 and lblEnd as they are now, for a step to put back.
document::ReadoutMemory currentReadout(const document::Session& session);

// The whole item as a step keeps it, its place its label's; rotation 0 unless taken from its
// rotated image.
document::TextSnapshot snapshotOf(const document::Session& session, int item, bool withRotation);
// Records a step of a text item: its code, its name and the item as it was.
void recordTextStep(document::Session& session, quint8 code, const QString& name,
                    const document::TextSnapshot& snapshot, const document::ReadoutMemory& readout = {});
// The command the decoration menu or the double-click led to has made its edit: the snapshot
// they held aside becomes a step, under the code and name given.
void recordHeldSnapshot(document::Session& session, quint8 code, const QString& name);

// The element of item i: its label, or its rotated-text image.
struct TextElementRef {
    int item = -1;
    bool isLabel = true;
    bool operator==(const TextElementRef&) const = default;
};
QPointF elementTopLeft(const document::Session& session, const TextElementRef& element);
QRectF elementBounds(const document::Session& session, const TextElementRef& element);
// Moves the element's top-left to a page point. Moving a rotated image moves the item's hidden
// label by the same distance, so the two stay together.
void moveElementTo(document::Session& session, const TextElementRef& element, QPointF topLeft);
// Moves a label alone (the rotated image, if any, stays where it is until it is drawn again).
void moveLabelTo(document::Session& session, int item, QPointF topLeft);
// The element the page shows for the item: the image when the item is rotated.
TextElementRef shownElement(const document::Session& session, int item);

// Removes item i from the overlay and the page; later items move down one number and keep their
// rotations; rotated images are drawn again. The last remaining item leaves the overlay empty.
void removeTextItem(document::Session& session, int item);
// Deleting an item with the erase tool: undo record, read-out, removal, command states.
void DeleteTextItem(document::Session& session, int item, bool isLabel);

// The overlay has no item left: the save and erase commands follow the form image, the text tool.
void noItemsLeft(document::Session& session);

} // namespace tw::canvas
