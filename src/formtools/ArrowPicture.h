// A small picture button with an arrow that reports when it is pressed and let go.
#pragma once

#include <QWidget>

namespace tw::formtools {

enum class ArrowDirection { Up, Left, Down, Right };

// Acts on the press and the release of the left mouse button, or of Space while it has the focus
// (held keys repeat nothing here: the owner's timer repeats).
class ArrowPicture : public QWidget {
    Q_OBJECT
public:
    ArrowPicture(ArrowDirection direction, const QString& accessibleName, QWidget* parent = nullptr);

    ArrowDirection direction() const { return m_direction; }
    bool isHeld() const { return m_held; }
    QSize sizeHint() const override;

signals:
    void pressed();
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void press();
    void release();

    ArrowDirection m_direction;
    bool m_held = false;
};

} // namespace tw::formtools
