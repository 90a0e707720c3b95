// The copier panel's controls: a picture box, an arrow that reports its press and release, and
// a big round button that shows and reacts only within its elliptic face.
#pragma once

#include "copier/CopierArtwork.h"

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

namespace tw::copier {

// Paints its picture from the top-left corner (picGlass, Denkoh).
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

// picUp and picDown: a picture that tells when the left button goes down on it and when it is
// released again, and whether the release was still over it.
class CounterArrow : public QWidget {
    Q_OBJECT
public:
    CounterArrow(bool up, QWidget* parent = nullptr);
    bool isUp() const { return m_up; }

signals:
    void held();
    void letGo(bool overArrow);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_up;
    bool m_holding = false;
    QImage m_picture;
};

// cmdColor, cmdGray, cmdStop, cmdOwari2, cmdAjust: clipped to the ellipse of kButtonFace, so only
// the face shows and takes the mouse.
class RoundButton : public QAbstractButton {
    Q_OBJECT
public:
    RoundButton(ButtonFace face, const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QImage m_up;
    QImage m_down;
};

} // namespace tw::copier
