// Where the move-all palette opens and how dragging it by its body moves it; kept for the run.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>

namespace tw::palettes {

class MoveAllPlacement {
public:
    // The top-left (screen twips) of the next showing: the place of the last close, or the first
    // time three quarters of the screen width and a third of its height (from then on placed).
    QPoint showAt(const QSize& screenTwips);
    // The palette closed at this top-left (screen twips, whole).
    void remember(const QPoint& topLeftTwips);
    bool placed() const { return m_placed; }
    QPoint rememberedTwips() const { return m_topLeft; }

    // A left press on the body (palette pixels) starts a drag unless one is under way.
    void pressBody(const QPointF& pointer);
    // A move with the left button held: the window's new top-left (screen twips) that keeps the
    // grabbed point under the pointer, the offset in palette pixels turned into twips.
    QPoint dragTo(const QPoint& windowTopLeftTwips, const QPointF& pointer, int tppX, int tppY) const;
    void release() { m_dragging = false; }
    bool dragging() const { return m_dragging; } // PaletteDragging
    QPointF grabPoint() const { return m_grab; }

private:
    bool m_placed = false; // PalettePlaced
    QPoint m_topLeft;
    bool m_dragging = false;
    QPointF m_grab;
};

} // namespace tw::palettes
