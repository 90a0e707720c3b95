// The pixels that wide figure outlines cover, kept so that a redraw fills them instead of
// stroking the outline again.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>

#include <functional>
#include <unordered_map>
#include <vector>

namespace tw::render {

// A wide or dashed outline (width above 1) goes through Qt's general stroker: every dash gets
// round caps and every bend a round join, tens of microseconds a figure. Drawn with one opaque
// colour and no antialiasing, the result is that colour on a fixed set of pixels, whatever the
// colour and whatever lay beneath. The set is worked out once, by the same drawing call on a
// surface of the same size, and filled on later redraws; the pixels are the same by construction.
class OutlineStamps {
public:
    // Everything the covered pixels depend on besides the colour.
    struct Key {
        qint32 shape = 0; // the figure kind
        qint32 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        qint32 width = 0;
        qint32 style = 0;
        QSize surface;
        QRect reach; // where the outline can set pixels, in surface pixels
        bool operator==(const Key& other) const;
    };
    // Draws the outline in the given colour (red in the low byte) on a painter.
    using Stroke = std::function<void(QPainter& painter, quint32 colour)>;

    // Draws the outline on the painter: the first time by stroking it, from the second time on
    // (when the painter allows it) by filling the pixels it covers.
    void draw(QPainter& painter, const Key& key, quint32 colour, const Stroke& stroke);
    // Forgets every stamp (and the capture surface).
    void clear();
    int stampCount() const { return int(m_stamps.size()); }

    // Whether a painter's state lets a stamp stand for the stroke: an RGB32 image of at most
    // kMaxSurfacePixels holding its pixels alone, no transform, no clip inside the surface, plain
    // source-over painting at full opacity with a transparent background.
    static bool accepts(const QPainter& painter);
    static constexpr qint64 kMaxSurfacePixels = 4'000'000;

private:
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Stamp {
        std::vector<QRect> rects;   // the covered pixels; when empty the outline is stroked
        bool captureTried = false;  // drawn once before (outlines are stamped when drawn again)
    };

    bool capture(const QPainter& painter, const Key& key, const Stroke& stroke, Stamp& stamp);
    static void fill(QPainter& painter, const std::vector<QRect>& rects, quint32 colour);

    std::unordered_map<Key, Stamp, KeyHash> m_stamps;
    QImage m_surface;  // the capture surface, white outside a capture
    qint64 m_rectCount = 0;
    static constexpr qint64 kMaxRects = 400'000; // about 6 MB of stamps
};

} // namespace tw::render
