/*
 * Keeps the pad's picture and turns presses, moves and releases into freehand strokes, straight
 * lines or a selection rectangle. press() picks one of the three by the select mode and Shift,
 * move() extends it and release() ends it; outside the select mode, release() also writes a
 * snapshot, which undo() later goes back through. Points and rectangles are in screen-layout
 * pixels, while m_area is larger or smaller by m_ratio, so each access to its pixels has to
 * convert. The rubber band and the selection are state only and are not drawn into m_area.
 */
#include "inserts/HandwritingDrawing.h"

#include "platform/ScreenPictures.h"
#include "platform/image/PenDrawing.h"
#include "render/FigureRenderer.h"
#include "render/PaletteLists.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tw::inserts {

namespace {

const QRgb kWhite = qRgb(255, 255, 255);

// The list's colours are the figure palette's fifteen, in the palette's order.
QList<PenColourEntry> makePenColours()
{
    QList<PenColourEntry> colours;
    for (const render::PaletteEntry& entry : render::colourEntries()) {
        qint32 code = -1;
        render::ColourCode::codeFromName(entry.text, code);
        // A code that has no colour value is listed as 0, which is black.
        colours.append({entry.key, entry.text, render::ColourCode::colourRef(code).value_or(0)});
    }
    return colours;
}

// The result may lie one past the last pixel, because a selection's far edge is exclusive: in an
// area 100 wide, an anchor at 90 dragged to 100 selects pixels 90 to 99.
QPoint clampedTo(const QRect& area, QPoint p)
{
    return {std::clamp(p.x(), area.left(), area.right() + 1), std::clamp(p.y(), area.top(), area.bottom() + 1)};
}

} // namespace

const QList<PenColourEntry>& penColours()
{
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QList<PenColourEntry> colours = makePenColours();
    return colours;
}

// A ratio that is zero, negative or not a number becomes 1.0. m_area is sized from m_ratio, so
// m_ratio has to stay declared before it in the class.
HandwritingDrawing::HandwritingDrawing(QSize size, const QString& tempFolder, double pixelRatio)
    : m_size(size), m_ratio(pixelRatio > 0 ? pixelRatio : 1.0),
      m_area(platform::devicePixels(size, m_ratio), QImage::Format_RGB32),
      m_snapshots(tempFolder)
{
    // A new QImage has undefined pixels until it is filled.
    m_area.fill(kWhite);
}

// Rounds the edges, not the size, so that rectangles that touch still touch after scaling. At
// ratio 1.5, left 1 and width 3 have the edges 1 and 4, which become 2 and 6: width 4, where
// rounding the width itself would give 5.
QRect HandwritingDrawing::devicePixels(const QRect& area) const
{
    if (m_ratio == 1.0)
        return area;
    const auto d = [this](int v) { return int(std::lround(v * m_ratio)); };
    return QRect(QPoint(d(area.left()), d(area.top())), QPoint(d(area.right() + 1) - 1, d(area.bottom() + 1) - 1));
}

// ---- the pen ------------------------------------------------------------------------------------

bool HandwritingDrawing::widthUp()
{
    if (m_penWidth >= MaxWidth)
        return false;
    ++m_penWidth;
    return true;
}

bool HandwritingDrawing::widthDown()
{
    if (m_penWidth <= MinWidth)
        return false;
    --m_penWidth;
    return true;
}

QImage HandwritingDrawing::widthSample(QSize size, int lineY) const
{
    QImage sample(size, QImage::Format_RGB32);
    sample.fill(kWhite);
    QPainter painter(&sample);
    image::drawLine(painter, 0, lineY, size.width(), lineY,
                    image::PenRecord{m_penWidth, image::PenSolid, m_penColour, false, 0});
    return sample;
}

// ---- the pointer --------------------------------------------------------------------------------

QRect HandwritingDrawing::segmentBox(QPoint a, QPoint b) const
{
    // Half the pen's width reaches beyond the line's ends and sides, and two more pixels are
    // spare. With width 6 the margin is 5, so a line from (10, 10) to (20, 10) repaints (5, 5) to
    // (25, 15).
    const int margin = m_penWidth / 2 + 2;
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
        .adjusted(-margin, -margin, margin, margin)
        .intersected(areaRect());
}

QRect HandwritingDrawing::selectionBox() const
{
    // One pixel more on each side, so that the dotted frame along the edge is repainted too.
    return m_selection.adjusted(-1, -1, 1, 1).intersected(areaRect());
}

void HandwritingDrawing::drawSegment(QPoint a, QPoint b)
{
    QPainter painter(&m_area);
    if (m_ratio == 1.0) {
        image::drawLine(painter, a.x(), a.y(), b.x(), b.y(),
                        image::PenRecord{m_penWidth, image::PenSolid, m_penColour, false, 0});
        return;
    }
    // In the drawing's own pixels: the same line with the width times the ratio.
    const auto d = [this](int v) { return int(std::lround(v * m_ratio)); };
    // A thin pen at a ratio below 1 would round to nothing: 1 × 0.4 gives 0, which is raised to 1.
    const int width = std::max(1, int(std::lround(m_penWidth * m_ratio)));
    image::drawLine(painter, d(a.x()), d(a.y()), d(b.x()), d(b.y()),
                    image::PenRecord{width, image::PenSolid, m_penColour, false, 0});
}

QRect HandwritingDrawing::hideSelection()
{
    // Taken before the reset, since selectionBox() reads the m_selection that is about to be lost.
    const QRect changed = m_selectionVisible ? selectionBox() : QRect();
    m_selection = QRect(0, 0, 1, 1);
    m_selectionVisible = false;
    m_selecting = false;
    return changed;
}

QRect HandwritingDrawing::press(QPoint p, Button button, bool shift)
{
    if (m_selectMode) {
        if (button == Button::Right)
            return leaveSelectMode();
        QRect changed = hideSelection();
        const QRect area = areaRect();
        // Clamped to the last pixel, not one past it as in clampedTo(), so that the first 1 × 1
        // rectangle lies inside the area.
        m_selectionAnchor = {std::clamp(p.x(), area.left(), area.right()),
                             std::clamp(p.y(), area.top(), area.bottom())};
        m_selection = QRect(m_selectionAnchor, QSize(1, 1));
        m_selectionVisible = true;
        m_selecting = true;
        // Joins the old rectangle's place with the new one, so a single repaint removes the first
        // and shows the second.
        return changed | selectionBox();
    }
    if (shift) {
        // The line stays a rubber band until release(), which draws it into m_area once, from the
        // press point to the release point.
        m_lineMode = true;
        m_band = QLine(p, p);
        m_bandVisible = true;
        return segmentBox(p, p);
    }
    // Only the starting point is noted; the first segment is drawn by the next move().
    m_penDown = true;
    m_penAt = p;
    return {};
}

QRect HandwritingDrawing::move(QPoint p)
{
    if (m_selectMode) {
        if (!m_selecting)
            return {};
        const QRect before = selectionBox();
        const QPoint to = clampedTo(areaRect(), p);
        const QPoint a = m_selectionAnchor;
        // The anchor may end up on either side: from anchor (10, 10) to (4, 15) the rectangle
        // starts at (4, 10) and measures 6 × 5. A drag with no distance along one axis still keeps
        // one pixel there.
        m_selection = QRect(QPoint(std::min(a.x(), to.x()), std::min(a.y(), to.y())),
                            QSize(std::max(1, std::abs(to.x() - a.x())), std::max(1, std::abs(to.y() - a.y()))));
        return before | selectionBox();
    }
    if (m_lineMode) {
        // The band's old box is taken before its end moves, otherwise the old line would stay on
        // the screen.
        const QRect before = segmentBox(m_band.p1(), m_band.p2());
        m_band.setP2(p);
        return before | segmentBox(m_band.p1(), m_band.p2());
    }
    if (m_penDown) {
        const QPoint from = m_penAt;
        drawSegment(from, p);
        // Each segment starts where the last one ended, so the stroke has no gaps however far
        // apart the moves are.
        m_penAt = p;
        return segmentBox(from, p);
    }
    return {};
}

HandwritingDrawing::Released HandwritingDrawing::release(QPoint p)
{
    Released released;
    m_somethingDrawn = true;
    if (m_selectMode) {
        // Has to run while m_selecting is still true, because move() ignores the pointer
        // otherwise.
        released.changed = move(p); // the rectangle reaches the release point
        m_selecting = false;
        return released;
    }
    if (m_lineMode) {
        // Covers both the band as last shown and the final line, which may end at a different
        // point.
        released.changed = segmentBox(m_band.p1(), m_band.p2()) | segmentBox(m_band.p1(), p);
        m_bandVisible = false;
        drawSegment(m_band.p1(), p);
        m_band = QLine(0, 0, 1, 1);
        m_lineMode = false;
    } else {
        m_penDown = false;
    }
    released.snapshotTaken = true;
    // Written after the line has been drawn, so the snapshot holds the finished stroke.
    released.snapshotWritten = m_snapshots.write(m_area);
    return released;
}

// ---- the buttons --------------------------------------------------------------------------------

bool HandwritingDrawing::enterSelectMode()
{
    if (!m_somethingDrawn)
        return false;
    m_selectMode = true;
    return true;
}

QRect HandwritingDrawing::leaveSelectMode()
{
    m_selectMode = false;
    return hideSelection();
}

HandwritingDrawing::UndoResult HandwritingDrawing::undo()
{
    // Undo also drops a selection, stroke or straight line in progress, even when the step back
    // then fails. No changed rectangle is returned, so the caller has to repaint the whole area.
    leaveSelectMode();
    m_penDown = false;
    m_lineMode = false;
    m_bandVisible = false;
    m_band = QLine(0, 0, 1, 1);
    const HandwritingSnapshots::Step step = m_snapshots.previous(m_area.size());
    // Returns before stepBack(), so the snapshots keep their position and m_area its pixels.
    if (step.previous == HandwritingSnapshots::Previous::Unreadable)
        return UndoResult::NotRestored;
    m_snapshots.stepBack(step.previous);
    if (step.previous == HandwritingSnapshots::Previous::Found) {
        m_area = step.image;
        return UndoResult::Restored;
    }
    m_area.fill(kWhite);
    // From here enterSelectMode() refuses again until the next release.
    m_somethingDrawn = false;
    return UndoResult::Emptied;
}

QImage HandwritingDrawing::keptPixels() const
{
    // Only the selection is converted, as m_area.copy() already takes every pixel of the drawing.
    return m_selectionVisible ? m_area.copy(devicePixels(m_selection)) : m_area.copy();
}

// Differs from the size of keptPixels() when the ratio is not 1: a 100 × 40 selection at ratio 2
// gives 200 × 80 pixels there and 100 × 40 here.
QSize HandwritingDrawing::keptSize() const
{
    return m_selectionVisible ? m_selection.size() : m_size;
}

} // namespace tw::inserts
