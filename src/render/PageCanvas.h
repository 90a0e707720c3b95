// The page canvas widget: paints the page scene at 100 % (one twip of canvas is one twip of paper).
#pragma once

#include <QWidget>

namespace tw::render {

class PageScene;

class PageCanvas : public QWidget {
    Q_OBJECT
public:
    PageCanvas(PageScene& scene, QWidget* parent = nullptr);

    // Sizes the canvas for a page in twips (11907 × 16840 portrait, the reverse for landscape).
    void setPageTwips(const QSize& twips, int twipsPerPixelX, int twipsPerPixelY);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PageScene& m_scene;
};

} // namespace tw::render
