#include "document/AllMove.h"

#include "document/Session.h"
#include "platform/Rounding.h"

namespace tw::document {

namespace {

using platform::Int;
using platform::roundHalfEven;

} // namespace

void AllMove(Session& session, int direction)
{
    overlay::Overlay& overlay = session.overlay;
    if (overlay.textCount() == 0 && overlay.figures().count() == 0)
        return;
    if (direction < MoveDirection::Up || direction > MoveDirection::Right)
        return;
    const bool vertical = direction == MoveDirection::Up || direction == MoveDirection::Down;
    const double by = direction == MoveDirection::Up || direction == MoveDirection::Left ? -kAllMoveStepTwips
                                                                                          : kAllMoveStepTwips;
    auto step = [by](double value) { return Int(value + by + 0.5); };

    session.scene.eraseDrawing();
    for (int i = 0; i < overlay.textCount(); ++i) {
        overlay::TextItem& t = overlay.text(i);
        float& v = vertical ? t.top : t.left;
        v = float(step(v));
    }
    // Images that exist move by their own rounding; an unrotated item has none to move (but
    // element 0, which always exists).
    for (int number : session.scene.rotatedImageNumbers()) {
        render::RotatedImageElement& image = session.scene.rotatedImage(number);
        float& v = vertical ? image.top : image.left;
        v = float(step(v));
        image.rectTwips.moveTopLeft(QPoint(roundHalfEven(image.left), roundHalfEven(image.top)));
    }
    // Filled boxes, the correction pen's white boxes among them, keep covering their spot of the form.
    overlay::FigureTable& table = overlay.figures();
    for (int r = 0; r < table.count(); ++r) {
        overlay::FigureRow& row = table.row(r);
        if (row[0] == overlay::FigureKind::FilledBox)
            continue;
        const int first = vertical ? 2 : 1;
        row[first] = step(row[first]);
        row[first + 2] = step(row[first + 2]);
    }
    overlay.setDirty(true);
    session.renderer.AfterForm();
}

} // namespace tw::document
