// Picture1: the frame that holds the page canvas and draws the grey frame line around it.
#pragma once

#include <QWidget>

namespace tw::app {

class PageFrame : public QWidget {
    Q_OBJECT
public:
    explicit PageFrame(QWidget* parent = nullptr);
    // shpFrame in frame pixels.
    void setFrameLine(const QRect& pixels);
    // The part of the frame the window leaves open for the page, in frame pixels: the frame reaches
    // up under the tool bars, which paint only their buttons, so the page scrolled up into that part
    // would show between them. Nothing of the frame or the canvas shows, or takes a click, outside it.
    void setViewport(const QRect& pixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect m_frameLine;
};

} // namespace tw::app
