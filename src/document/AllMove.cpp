/*
 * Shifts texts, rotated images and figure rows of the overlay by one fixed step, and takes such a
 * shift back. shiftOverlay saves the old coordinate of each text and image before changing it and
 * returns these values as a record; AllMove puts that record on the undo history, and
 * takeBackAllMove consumes it. Figure rows are not recorded, because the opposite step restores
 * their whole numbers. Both directions wipe the drawing first, then change the values, mark the
 * overlay unsaved and have the renderer draw again.
 */
#include "document/AllMove.h"

#include "document/Session.h"
#include "document/StepNames.h"
#include "platform/Rounding.h"

namespace tw::document {

namespace {

using platform::Int;
using platform::roundHalfEven;

bool isVertical(int direction) { return direction == MoveDirection::Up || direction == MoveDirection::Down; }

// Up and Left give the negative step. Other values count as Right or Down here, so callers check
// the range of the direction first.
double stepTwips(int direction)
{
    return direction == MoveDirection::Up || direction == MoveDirection::Left ? -kAllMoveStepTwips : kAllMoveStepTwips;
}

// Filled boxes, the correction pen's white boxes among them, keep covering their spot of the form.
void shiftRows(overlay::FigureTable& table, bool vertical, double by)
{
    for (int r = 0; r < table.count(); ++r) {
        overlay::FigureRow& row = table.row(r);
        if (row[0] == overlay::FigureKind::FilledBox)
            continue;
        const int first = vertical ? 2 : 1;
        // The two columns lie two apart and round separately, so whole numbers keep their
        // distance: 100 and 300 moved right become 128 (from 128.85) and 328 (from 328.85).
        row[first] = Int(row[first] + by + 0.5);
        row[first + 2] = Int(row[first + 2] + by + 0.5);
    }
}

void placeImage(render::RotatedImageElement& image, bool vertical, float value)
{
    (vertical ? image.top : image.left) = value;
    // The image keeps its position as a float, while the rectangle takes the half-even rounding of
    // it. moveTopLeft leaves the size alone.
    image.rectTwips.moveTopLeft(QPoint(roundHalfEven(image.left), roundHalfEven(image.top)));
}

} // namespace

std::optional<AllMoveRecord> shiftOverlay(Session& session, int direction)
{
    overlay::Overlay& overlay = session.overlay;
    if (overlay.textCount() == 0 && overlay.figures().count() == 0)
        return std::nullopt;
    // Both refusals come before the drawing is erased, so a shift that does nothing leaves the
    // page as it was.
    if (direction < MoveDirection::Up || direction > MoveDirection::Right)
        return std::nullopt;
    const bool vertical = isVertical(direction);
    const double by = stepTwips(direction);
    // A fraction is lost here: 100.5 moved right gives 129.35, hence 129, and the opposite step
    // would give 101, not 100.5. That is why texts and images are recorded rather than stepped
    // back.
    auto step = [by](double value) { return float(Int(value + by + 0.5)); };

    AllMoveRecord record;
    record.direction = direction;
    session.scene.eraseDrawing();
    for (int i = 0; i < overlay.textCount(); ++i) {
        overlay::TextItem& t = overlay.text(i);
        float& v = vertical ? t.top : t.left;
        record.textValues.append(v);
        v = step(v);
    }
    // Images that exist move by their own rounding; an unrotated item has none to move (but
    // element 0, which always exists).
    for (int number : session.scene.rotatedImageNumbers()) {
        render::RotatedImageElement& image = session.scene.rotatedImage(number);
        const float value = vertical ? image.top : image.left;
        // The number is stored with the value, since the existing images need not be numbered
        // without gaps.
        record.imageValues.append({number, value});
        placeImage(image, vertical, step(value));
    }
    shiftRows(overlay.figures(), vertical, by);
    overlay.setDirty(true);
    session.renderer.AfterForm();
    return record;
}

void AllMove(Session& session, int direction)
{
    std::optional<AllMoveRecord> record = shiftOverlay(session, direction);
    // No record means nothing moved, so the history gets no empty step.
    if (!record)
        return;
    UndoStep step;
    step.code = Action::AllMove;
    step.name = StepName::AllMove;
    step.records.allMove = std::move(*record);
    session.history.record(std::move(step));
}

bool takeBackAllMove(Session& session, const AllMoveRecord& record)
{
    overlay::Overlay& overlay = session.overlay;
    if (record.direction < MoveDirection::Up || record.direction > MoveDirection::Right
        || record.textValues.size() != overlay.textCount())
        return false;
    if (!record.textNumbers.isEmpty() && record.textNumbers.size() != record.textValues.size())
        return false;
    // Item numbers are all checked before the first value is written, so a record that does not
    // fit leaves the overlay untouched rather than half restored.
    for (qsizetype i = 0; i < record.textValues.size(); ++i) {
        const int item = record.textNumber(i);
        if (item < 0 || item >= overlay.textCount())
            return false;
    }
    const bool vertical = isVertical(record.direction);
    session.scene.eraseDrawing();
    for (qsizetype i = 0; i < record.textValues.size(); ++i) {
        overlay::TextItem& t = overlay.text(record.textNumber(i));
        (vertical ? t.top : t.left) = record.textValues.at(i);
    }
    for (const auto& [number, value] : record.imageValues) {
        // An image that has gone since the shift is skipped; it does not make the step fail.
        if (session.scene.hasRotatedImage(number))
            placeImage(session.scene.rotatedImage(number), vertical, value);
    }
    // A whole number v moved by ±28.35 lands on v ± 28, and the opposite step brings it back.
    shiftRows(overlay.figures(), vertical, -stepTwips(record.direction));
    overlay.setDirty(true);
    session.renderer.AfterForm();
    return true;
}

} // namespace tw::document
