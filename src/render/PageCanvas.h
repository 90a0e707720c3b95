// The page canvas widget: paints the page scene at 100 % (one twip of canvas is one twip of paper).
#pragma once

#include "render/PageScene.h"

#include <QPainter>
#include <QWidget>

namespace tw::render {

// Paints the scene's drawing layer and its visible elements, bottom to top: selection fills,
// labels, rotated-text images, selection outlines, outline lines, caret, hint.
void paintScene(QPainter& painter, PageScene& scene, const QRect& pixelClip);

class PageCanvas : public QWidget {
    Q_OBJECT
public:
    PageCanvas(PageScene& scene, QWidget* parent = nullptr);
    ~PageCanvas() override;

    // Sizes the canvas for a page in twips (11907 × 16840 portrait, the reverse for landscape).
    void setPageTwips(const QSize& twips, int twipsPerPixelX, int twipsPerPixelY);

    // A widget position (pixels) as page twips, and the element lying there.
    QPoint twipsAt(const QPoint& pixels) const;
    SceneHit elementAt(const QPoint& pixels) const;

signals:
    // Pointer input in page twips with the text element under the pointer.
    void pressed(const QPoint& twips, const tw::render::SceneHit& hit, Qt::MouseButton button,
                 Qt::KeyboardModifiers modifiers);
    void moved(const QPoint& twips, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void released(const QPoint& twips, const tw::render::SceneHit& hit, Qt::MouseButton button,
                  Qt::KeyboardModifiers modifiers);
    void doubleClicked(const QPoint& twips, const tw::render::SceneHit& hit);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    PageScene& m_scene;
};

} // namespace tw::render
