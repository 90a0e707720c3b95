// The page as a scene: background picture, drawing layers and the numbered live elements.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <map>

#include "overlay/TextItem.h"

namespace tw::render {

// What a label's size is measured from: its text, its font and the twips per pixel.
struct LabelSizeSource {
    QString caption;
    QString fontName;
    float fontSize = 0.0f;
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    bool underline = false;
    overlay::TextWriting writing;
    int twipsPerPixelX = 0; // 0: never measured
    int twipsPerPixelY = 0;
    bool operator==(const LabelSizeSource&) const = default;
};

// A text label lblTitle(i): the text item shown live, sized to its text.
struct LabelElement {
    bool visible = false;
    QRect rectTwips;
    QString caption;
    QString fontName;
    float fontSize = 12.0f; // points
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    bool underline = false;
    quint32 color = 0;      // red in the low byte
    float left = 0.0f;      // twips, as the item holds them
    float top = 0.0f;
    overlay::TextWriting writing;
    LabelSizeSource sizeSource; // what rectTwips's size was measured from

    // The label's text and font as a text item at the label's place.
    overlay::TextItem asTextItem() const;
};

// A rotated-text image imgTitle(i): exists only while item i is rotated (element 0 always).
struct RotatedImageElement {
    bool visible = false;
    QRect rectTwips;        // rounded from left and top
    float left = 0.0f;      // twips; an image can be dragged to a fraction of a twip
    float top = 0.0f;
    QImage picture;         // white of the drawn text is transparent
    bool tag = false;       // "1" while the item is selected
    QString pictureKey;     // what the picture was drawn from; equal keys draw equal pictures
};

// The two selection markers of entry k: shpBackColor(k) behind and ShapeT(k) around the element.
struct MarkerElement {
    bool visible = false;
    QRect rectTwips;
};

// One of the outline lines linShape, linShape2, linShape3, linShape4.
struct LineElement {
    bool visible = false;
    QLine twips;
    QColor colour = Qt::black;
};

// The caret imgStart at the start point of the next text.
struct CaretElement {
    bool visible = false;
    QPoint twips;  // the start point
    QImage picture; // drawn centred on the point; a small cross when none is given
};

// The hint label lblBoxShift.
struct HintElement {
    bool visible = false;
    QRect rectTwips;
    QString text;
};

// What a press on the page lies over, topmost first.
struct SceneHit {
    enum class Kind { None, Label, RotatedImage } kind = Kind::None;
    int index = -1;
    bool operator==(const SceneHit&) const = default;
};

class PageScene {
public:
    static const QColor kMarkerFill;    // light cyan behind a selected element
    static const QColor kMarkerOutline;

    PageScene();

    // Page size in screen pixels; the drawing layers follow it, at the pixel ratio.
    void setPageSizePixels(const QSize& size);
    QSize pageSizePixels() const { return m_pageSize; }
    void setTwipsPerPixel(int x, int y);
    int twipsPerPixelX() const { return m_tppX; }
    int twipsPerPixelY() const { return m_tppY; }
    // Device pixels per screen pixel (the screen's device pixel ratio: 1, 1.25, 1.5, 2 …). The
    // drawing layer and the scratch surface hold that many pixels per screen pixel, so that a
    // high-density screen shows the page at its own resolution; positions stay in twips and
    // screen pixels. Changing it makes both layers anew (erased).
    void setPixelRatio(double ratio);
    double pixelRatio() const { return m_pixelRatio; }
    // The layers' size: the page's screen pixels times the pixel ratio, rounded up.
    QSize devicePageSize() const { return m_drawing.size(); }

    // The background picture: the form image while one is shown, null otherwise. Giving it a
    // new picture (or changing it) erases the drawing layer the next time the layer is used.
    QImage& background() { return m_background; }
    const QImage& background() const { return m_background; }
    void setBackground(const QImage& picture);
    // The persistent drawing layer: an opaque copy of the background (white where there is none)
    // with the figures and burnt-in texts drawn over it. Its pixels are device pixels; the
    // background is expected at devicePageSize().
    QImage& drawing();
    // The off-screen copy of the page in the same pixel coordinates.
    QImage& scratch() { return m_scratch; }
    // Restores the background everywhere on the drawing layer.
    void eraseDrawing();
    // The background (over white) of one pixel rectangle, painted onto a surface.
    void paintBackground(QImage& surface, const QRect& pixels) const;

    // Labels 0 … n−1; label 0 always exists.
    int labelCount() const { return int(m_labels.size()); }
    LabelElement& label(int i);
    const LabelElement& label(int i) const { return m_labels.at(i); }
    void destroyLabelsFrom(int first);

    bool hasRotatedImage(int i) const { return m_images.count(i) != 0; }
    RotatedImageElement& rotatedImage(int i) { return m_images[i]; }
    const RotatedImageElement* findRotatedImage(int i) const;
    void destroyRotatedImage(int i);
    QList<int> rotatedImageNumbers() const;

    // Markers 0 … n−1; marker 0 always exists.
    int markerCount() const { return int(m_backMarkers.size()); }
    MarkerElement& backMarker(int k);
    MarkerElement& outlineMarker(int k);
    const MarkerElement& backMarker(int k) const { return m_backMarkers.at(k); }
    const MarkerElement& outlineMarker(int k) const { return m_outlineMarkers.at(k); }
    void destroyMarkersFrom(int first);

    // linShape (0), linShape2 (1), linShape3 (2), linShape4 (3).
    LineElement& outlineLine(int n) { return m_lines.at(n); }
    const LineElement& outlineLine(int n) const { return m_lines.at(n); }
    CaretElement& caret() { return m_caret; }
    const CaretElement& caret() const { return m_caret; }
    HintElement& hint() { return m_hint; }
    const HintElement& hint() const { return m_hint; }

    // The visible text element under a page point (twips): rotated images over labels, higher
    // numbers over lower ones.
    SceneHit hitTest(const QPoint& twips) const;

    // Pixel rectangle of a twips rectangle: each value divided and rounded halves to even.
    QRect pixelRect(const QRect& twips) const;
    // The same on the drawing layer and the scratch surface: each value times the pixel ratio
    // divided by the twips per pixel, halves to even (pixelRect at a ratio of 1).
    QRect devicePixelRect(const QRect& twips) const;

    // Tells the view that something changed; the canvas sets the callback to repaint itself.
    void changed();
    void setChangedCallback(std::function<void()> callback) { m_changed = std::move(callback); }
    // Tells the view that only a rectangle of the page (twips) changed, so that only it is
    // painted again; the view gets the rectangle in pixels, widened by a pixel on each side.
    void changedArea(const QRect& twips);
    void setChangedAreaCallback(std::function<void(const QRect&)> callback) { m_changedArea = std::move(callback); }

private:
    void syncBackground();

    QImage m_background;
    qint64 m_erasedWith = -1; // cache key of the background the drawing layer was erased with
    QImage m_drawing;
    QImage m_scratch;
    QSize m_pageSize;
    double m_pixelRatio = 1.0;
    int m_tppX = 15;
    int m_tppY = 15;
    QList<LabelElement> m_labels;
    std::map<int, RotatedImageElement> m_images;
    QList<MarkerElement> m_backMarkers;
    QList<MarkerElement> m_outlineMarkers;
    std::array<LineElement, 4> m_lines;
    CaretElement m_caret;
    HintElement m_hint;
    std::function<void()> m_changed;
    std::function<void(const QRect&)> m_changedArea;
};

} // namespace tw::render
