/*
 * Changes the rotation, font or writing of one text item through the page renderer and hands the
 * caller a record of the former state; putting that record into the undo history is left to the
 * caller. The fixed angles and the custom angle all end in SetTextAngle, while angle 0 has a path
 * of its own in RemoveRotation. The font dialog, the writing change and the character boxes end in
 * redrawChangedItem, which also sets the unsaved flag. An index without a text item gives nullopt
 * before anything is changed.
 */
#include "canvas/RotationCommands.h"

#include "canvas/AngleDialog.h"
#include "overlay/Overlay.h"
#include "platform/Prompts.h"
#include "platform/Rounding.h"
#include "platform/dialogs/CharacterBoxesDialog.h"
#include "render/PageRenderer.h"

namespace tw::canvas {

namespace {

// Items count from 0, so textCount() itself is already out of range; the commands ask this before
// they look anything up by index.
bool itemExists(render::PageRenderer& renderer, qint16 item)
{
    return item >= 0 && item < renderer.overlay().textCount();
}

// After a font or writing change: the label resizes to its text, a rotated item's picture is
// drawn again, and the unsaved flag is set.
void redrawChangedItem(render::PageRenderer& renderer, qint16 item)
{
    renderer.syncLabel(item);
    renderer.overlay().setDirty(true);
    const qint16 angle = renderer.overlay().rotation(item);
    // Angle 0 means that the label itself shows the text, so there is no picture to rebuild.
    if (angle != 0)
        renderer.RotateText3(item, angle);
    renderer.scene().changed();
}

// The rotation list holds one entry per item; make sure the entry exists before writing it.
void storeRotation(overlay::Overlay& overlay, qint16 item, qint16 angle)
{
    // A list that is too short grows with zeros, which stand for "not rotated": with 2 entries,
    // writing item 4 makes 5, and items 2 and 3 get 0.
    QList<qint16>& rotations = overlay.textRotation();
    if (rotations.size() <= item)
        rotations.resize(item + 1, 0);
    rotations[item] = angle;
}

} // namespace

std::optional<RotationChange> SetTextAngle(render::PageRenderer& renderer, qint16 item, qint16 angle)
{
    // 0 is refused as well, because an upright item needs its label shown and its image hidden,
    // which RemoveRotation does.
    if (!itemExists(renderer, item) || angle < 1 || angle > 359)
        return std::nullopt;
    overlay::Overlay& overlay = renderer.overlay();
    // The former angle has to be read here, before storeRotation overwrites the entry.
    RotationChange change{item, overlay.rotation(item), angle, kLastActionRotation};
    renderer.LoadRotate(item);
    // Picture and key are emptied together, so that nothing made for the former angle is left in
    // the element when RotateText3 runs.
    renderer.scene().rotatedImage(item).picture = QImage();
    renderer.scene().rotatedImage(item).pictureKey.clear();
    // The angle is passed along because the item's list entry still holds the former one at this
    // point.
    renderer.RotateText3(item, angle);
    storeRotation(overlay, item, angle);
    renderer.scene().rotatedImage(item).visible = true;
    renderer.scene().changed();
    return change;
}

// The angle is set, not added: an item at 180 goes to 90, and a second call leaves it there.
std::optional<RotationChange> RotateLeft90(render::PageRenderer& renderer, qint16 item)
{
    return SetTextAngle(renderer, item, 90);
}

std::optional<RotationChange> Rotate180(render::PageRenderer& renderer, qint16 item)
{
    return SetTextAngle(renderer, item, 180);
}

// A right quarter turn is kept as 270, since SetTextAngle takes no negative angles.
std::optional<RotationChange> RotateRight90(render::PageRenderer& renderer, qint16 item)
{
    return SetTextAngle(renderer, item, 270);
}

std::optional<NoRotationResult> RemoveRotation(render::PageRenderer& renderer, qint16 item)
{
    if (!itemExists(renderer, item))
        return std::nullopt;
    overlay::Overlay& overlay = renderer.overlay();
    render::PageScene& scene = renderer.scene();
    NoRotationResult result;
    result.change = {item, overlay.rotation(item), 0, kLastActionRotation};
    renderer.syncLabel(item);
    scene.label(item).visible = true;
    if (scene.hasRotatedImage(item))
        scene.rotatedImage(item).visible = false;
    storeRotation(overlay, item, 0);
    // Item 0 keeps its image element, which is only hidden above.
    if (item > 0)
        scene.destroyRotatedImage(item);
    const overlay::TextItem& text = overlay.text(item);
    result.endPointXTwips = platform::roundHalfEven(text.left);
    // With top 1000 and a 12 point font this gives 1000 + 120 = 1120.
    result.endPointYTwips = platform::roundHalfEven(double(text.top) + double(text.fontSize) * 10.0);
    scene.changed();
    return result;
}

std::optional<RotationChange> CustomRotation(render::PageRenderer& renderer, platform::Prompts& prompts,
                                             qint16 item)
{
    if (!itemExists(renderer, item))
        return std::nullopt;
    AngleDialog dialog;
    prompts.runModal(dialog);
    // A dialog left without an angle changes nothing.
    const std::optional<qint16> angle = dialog.chosenAngle();
    if (!angle)
        return std::nullopt;
    return SetTextAngle(renderer, item, *angle);
}

std::optional<FontChange> ChangeTextFont(render::PageRenderer& renderer, platform::Prompts& prompts,
                                         qint16 item)
{
    if (!itemExists(renderer, item))
        return std::nullopt;
    overlay::Overlay& overlay = renderer.overlay();
    overlay::TextItem& text = overlay.text(item);
    // The record copies the item before the reference `text` is written to; filled any later, it
    // would hold the new font.
    FontChange change{item, text, false, kLastActionFont};

    platform::FontRequest request;
    request.faceName = text.fontName;
    // The dialog works in whole points, and the size it returns is written back: a 12.3 point item
    // is offered as 12 and becomes 12 when confirmed.
    request.sizePoints = platform::roundHalfEven(text.fontSize);
    request.colour = text.color;
    request.bold = text.bold;
    request.italic = text.italic;
    request.strikeOut = text.strikethrough;
    request.underline = text.underline;
    if (prompts.chooseFont(request)) {
        text.fontName = request.faceName;
        text.fontSize = float(request.sizePoints);
        text.bold = request.bold;
        text.italic = request.italic;
        text.strikethrough = request.strikeOut;
        text.underline = request.underline;
        text.color = request.colour;
        change.applied = true;
    }
    redrawChangedItem(renderer, item);
    // A cancelled dialog still returns a record, with applied false, so the caller has to look at
    // that flag and not only for nullopt.
    return change;
}

std::optional<FontChange> ChangeTextWriting(render::PageRenderer& renderer, qint16 item,
                                            const overlay::TextWriting& writing)
{
    if (!itemExists(renderer, item))
        return std::nullopt;
    overlay::Overlay& overlay = renderer.overlay();
    overlay::TextItem& text = overlay.text(item);
    // The comparison has to come before the assignment below; equal writing returns early, without
    // a redraw and without the unsaved flag.
    FontChange change{item, text, text.writing != writing, kLastActionFont};
    if (!change.applied)
        return change;
    text.writing = writing;
    redrawChangedItem(renderer, item);
    return change;
}

std::optional<FontChange> ChooseTextBoxes(render::PageRenderer& renderer, platform::Prompts& prompts, qint16 item,
                                          const std::function<void(int context, QWidget* opener)>& showHelp)
{
    if (!itemExists(renderer, item))
        return std::nullopt;
    // This is a copy, so a cancelled dialog leaves the item alone, and the parts of the writing
    // the dialog does not ask for pass through unchanged.
    overlay::TextWriting writing = renderer.overlay().text(item).writing;
    const std::optional<platform::CharacterBoxes> boxes = platform::askCharacterBoxes(
        prompts, {writing.pitchTenths, writing.boxCount},
        {overlay::TextWriting::kMaxPitchTenths, overlay::TextWriting::kMaxBoxCount}, showHelp);
    if (!boxes)
        return std::nullopt;
    writing.pitchTenths = qint16(boxes->pitchTenths);
    writing.boxCount = qint16(boxes->boxCount);
    return ChangeTextWriting(renderer, item, writing);
}

} // namespace tw::canvas
