// The page as a scene: background picture, drawing layers and the numbered live elements.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <map>

namespace tw::render {

// A text label lblTitle(i): the text item shown live, sized to its text.
struct LabelElement {
    bool visible = false;
    QRect rectTwips;
    QString caption;
};

// A rotated-text image imgTitle(i): exists only while item i is rotated (element 0 always).
struct RotatedImageElement {
    bool visible = false;
    QRect rectTwips;
    QImage picture;
    bool tag = false; // "1" while the item is selected
};

// The two selection markers of entry k: shpBackColor(k) behind and ShapeT(k) around the element.
struct MarkerElement {
    bool visible = false;
    QRect rectTwips;
};

class PageScene {
public:
    static const QColor kMarkerFill;    // light cyan behind a selected element
    static const QColor kMarkerOutline;

    PageScene();

    // Page size in screen pixels; the drawing layers follow it.
    void setPageSizePixels(const QSize& size);
    QSize pageSizePixels() const { return m_drawing.size(); }

    QImage& background() { return m_background; }
    QImage& drawing() { return m_drawing; }
    QImage& scratch() { return m_scratch; }
    // Wipes the persistent drawing layer to transparent; the background picture stays.
    void eraseDrawing();

    // Labels 0 … n−1; label 0 always exists.
    int labelCount() const { return int(m_labels.size()); }
    LabelElement& label(int i);
    const LabelElement& label(int i) const { return m_labels.at(i); }
    void destroyLabelsFrom(int first);

    bool hasRotatedImage(int i) const { return m_images.count(i) != 0; }
    RotatedImageElement& rotatedImage(int i) { return m_images[i]; }
    void destroyRotatedImage(int i);
    QList<int> rotatedImageNumbers() const;

    // Markers 0 … n−1; marker 0 always exists.
    int markerCount() const { return int(m_backMarkers.size()); }
    MarkerElement& backMarker(int k);
    MarkerElement& outlineMarker(int k);
    void destroyMarkersFrom(int first);

private:
    QImage m_background;
    QImage m_drawing;
    QImage m_scratch;
    QList<LabelElement> m_labels;
    std::map<int, RotatedImageElement> m_images;
    QList<MarkerElement> m_backMarkers;
    QList<MarkerElement> m_outlineMarkers;
};

} // namespace tw::render
