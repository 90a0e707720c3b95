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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect m_frameLine;
};

} // namespace tw::app
