/*
 * Holds the palette's top-left between showings and the grabbed point during a drag. dragTo works
 * from the point pressBody took and stores nothing; a new place lasts through remember.
 */
#include "palettes/MoveAllPlacement.h"

#include "platform/Rounding.h"

namespace tw::palettes {

using platform::roundHalfEven;

QPoint MoveAllPlacement::showAt(const QSize& screenTwips)
{
    if (!m_placed) {
        // A screen of 15360 by 11520 twips gives (11520, 3840).
        m_topLeft = QPoint(roundHalfEven(screenTwips.width() * 3.0 / 4.0), roundHalfEven(screenTwips.height() / 3.0));
        m_placed = true;
    }
    return m_topLeft;
}

void MoveAllPlacement::remember(const QPoint& topLeftTwips)
{
    m_topLeft = topLeftTwips;
    m_placed = true;
}

void MoveAllPlacement::pressBody(const QPointF& pointer)
{
    // A second press must not shift the grab point, or the window would jump.
    if (m_dragging)
        return;
    m_dragging = true;
    m_grab = pointer;
}

QPoint MoveAllPlacement::dragTo(const QPoint& windowTopLeftTwips, const QPointF& pointer, int tppX, int tppY) const
{
    if (!m_dragging)
        return windowTopLeftTwips;
    const QPointF by = pointer - m_grab;
    return windowTopLeftTwips + QPoint(roundHalfEven(by.x() * tppX), roundHalfEven(by.y() * tppY));
}

} // namespace tw::palettes
