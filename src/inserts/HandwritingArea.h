// The handwriting pad's drawing area picMain: shows the drawing and takes the mouse and the pen tablet.
#pragma once

#include <QCursor>
#include <QWidget>

#include <functional>

namespace tw::inserts {

class HandwritingDrawing;

class HandwritingArea : public QWidget {
    Q_OBJECT
public:
    // pointerImage gives the program's pointer image of a resource number.
    HandwritingArea(HandwritingDrawing& drawing, std::function<QCursor(int)> pointerImage,
                    QWidget* parent = nullptr);

    // Repaints these pixels of the area.
    void changed(const QRect& pixels);
    // Shows the pointer image the drawing asks for (pen or selection).
    void syncPointer();
    int shownPointer() const { return m_shownPointer; }

signals:
    // A release was handled: a stroke, a straight line or a rectangle ended.
    void released(bool snapshotTaken, bool snapshotWritten);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Press, move and release of a pen run the same code as the mouse's; the events are
    // accepted, so Qt does not send them again as mouse events.
    void tabletEvent(QTabletEvent* event) override;

private:
    void pressAt(QPointF position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void moveTo(QPointF position);
    void releaseAt(QPointF position);

    HandwritingDrawing& m_drawing;
    std::function<QCursor(int)> m_pointerImage;
    int m_shownPointer = 0;
};

} // namespace tw::inserts
