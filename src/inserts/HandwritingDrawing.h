// What the handwriting pad draws and remembers, without its window: pen, strokes, selection, undo.
#pragma once

#include "inserts/HandwritingSnapshots.h"

#include <QImage>
#include <QLine>
#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>

namespace tw::inserts {

// The pointer images of the drawing area.
inline constexpr int kPadPenPointer = 125;    // drawing
inline constexpr int kPadSelectPointer = 123; // choosing the part to keep

// One entry of the colour list "線の色".
struct PenColourEntry {
    QString key;     // the swatch's key: "Kuro" … "Mizuiro"
    QString text;    // what the list shows: 黒 … 水色
    quint32 colour;  // red in the low byte
};

// The fifteen pen colours, black first; white is not offered (it is transparent on the page).
const QList<PenColourEntry>& penColours();

// The pad's drawing area and its state. Coordinates are pixels of the area as the screen lays it
// out; the drawing itself holds `pixelRatio` pixels for each (the screen's device pixel ratio), so
// that on a high-density screen lines are drawn, shown and handed to the page at its own
// resolution. Every operation returns the area's pixels that changed on screen (the drawing, the
// rubber band or the dotted rectangle), so that only those are repainted.
class HandwritingDrawing {
public:
    static constexpr int MinWidth = 1;
    static constexpr int MaxWidth = 36;
    static constexpr int StartWidth = 6;

    // An empty (white) area of `size` pixels whose snapshots go to `tempFolder`.
    HandwritingDrawing(QSize size, const QString& tempFolder, double pixelRatio = 1.0);

    // The drawing's pixels: the area's size times the pixel ratio.
    const QImage& area() const { return m_area; }
    QRect areaRect() const { return QRect(QPoint(0, 0), m_size); }
    double pixelRatio() const { return m_ratio; }
    HandwritingSnapshots& snapshots() { return m_snapshots; }
    const HandwritingSnapshots& snapshots() const { return m_snapshots; }

    // ---- the pen --------------------------------------------------------------------------
    int penWidth() const { return m_penWidth; }    // PenWidth, 1 … 36
    quint32 penColour() const { return m_penColour; } // PenColour
    // "↑" and "↓": one wider up to 36, one narrower down to 1. False when nothing changed.
    bool widthUp();
    bool widthDown();
    void setPenColour(quint32 colour) { m_penColour = colour; }
    // The width sample picSize: white, with a line at `lineY` across the whole width in the pen.
    QImage widthSample(QSize size, int lineY) const;

    // ---- the pointer on the area ----------------------------------------------------------
    enum class Button { Left, Right };
    QRect press(QPoint p, Button button, bool shift);
    QRect move(QPoint p);
    // A release: SomethingDrawn; a straight line ends, a stroke ends; outside SelectMode a
    // snapshot is written. snapshotWritten tells whether that file could be written.
    struct Released {
        QRect changed;
        bool snapshotTaken = false;
        bool snapshotWritten = false;
    };
    Released release(QPoint p);

    bool penDown() const { return m_penDown; }       // PenDown
    bool lineMode() const { return m_lineMode; }     // LineMode
    bool selectMode() const { return m_selectMode; } // SelectMode
    bool somethingDrawn() const { return m_somethingDrawn; } // SomethingDrawn
    int pointerImage() const { return m_selectMode ? kPadSelectPointer : kPadPenPointer; }

    // The rubber band linBase: shown while a straight line is dragged; (0, 0)–(1, 1) otherwise.
    QLine rubberBand() const { return m_band; }
    bool rubberBandVisible() const { return m_bandVisible; }
    // The dotted rectangle shpSelect: the pixels it encloses, always inside the area.
    QRect selection() const { return m_selection; }
    bool selectionVisible() const { return m_selectionVisible; }

    // ---- the buttons ----------------------------------------------------------------------
    // "選択": only when something was drawn. False (nothing changes) on an empty pad.
    bool enterSelectMode();
    // Leaves SelectMode and hides the rectangle (closing the pad, a right press).
    QRect leaveSelectMode();

    enum class UndoResult {
        Restored,   // the drawing one step back is shown
        Emptied,    // nothing is left: the area is white and SomethingDrawn false
        NotRestored // the step back could not be read: the drawing stays as it was
    };
    // "やり直し": goes one stroke back through the snapshots.
    UndoResult undo();

    // The pixels to keep: under the rectangle when it is shown, else the whole area. Only the
    // drawing's own pixels (at the pixel ratio), never the rectangle or the rubber band.
    QImage keptPixels() const;
    // The size of what is kept in pixels of the area as the screen lays it out.
    QSize keptSize() const;

private:
    QRect segmentBox(QPoint a, QPoint b) const;
    QRect selectionBox() const;
    void drawSegment(QPoint a, QPoint b);
    QRect hideSelection();

    // The drawing's pixels of an area rectangle.
    QRect devicePixels(const QRect& area) const;

    QSize m_size;
    double m_ratio = 1.0;
    QImage m_area;
    HandwritingSnapshots m_snapshots;
    int m_penWidth = StartWidth;
    quint32 m_penColour = 0;
    bool m_penDown = false;
    bool m_lineMode = false;
    bool m_selectMode = false;
    bool m_somethingDrawn = false;
    QPoint m_penAt;
    QLine m_band{0, 0, 1, 1};
    bool m_bandVisible = false;
    QPoint m_selectionAnchor;
    QRect m_selection{0, 0, 1, 1};
    bool m_selectionVisible = false;
    bool m_selecting = false;
};

} // namespace tw::inserts
