/*
 * Makes a control look pressed by laying a child widget with the edge lines over it and shifting
 * the control by one pixel. A single program-wide pointer remembers which control is pressed;
 * pressing sets it, and releasing that same control undoes both changes and clears it.
 */
#include "platform/PressedLook.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace tw::platform {

namespace {

const char kLinesName[] = "pressedLookLines";

// The program-wide mark: the one control that looks pressed.
QPointer<QWidget>& pressedControl()
{
    // QPointer becomes null when the control is destroyed, so a control deleted while pressed does
    // not block later presses.
    static QPointer<QWidget> control;
    return control;
}

// The four lines of each of the two rings, drawn over the control's own face.
class PressedLookLines : public QWidget {
public:
    explicit PressedLookLines(QWidget& control) : QWidget(&control)
    {
        setObjectName(QLatin1String(kLinesName));
        // Mouse events must reach the control beneath, which is still being held down.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        // The size is taken once; a later resize of the control is not followed.
        setGeometry(control.rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int w = width();
        const int h = height();
        for (int inset = 0; inset < 2; ++inset) {
            // A width of 20 gives right edges at 19 and then 18, the last pixels inside the
            // widget.
            const int left = inset, top = inset, right = w - 1 - inset, bottom = h - 1 - inset;
            painter.setPen(Qt::black);
            painter.drawLine(left, top, right, top);
            painter.drawLine(left, top, left, bottom);
            // White comes second and so takes the corners both colours share, bottom left and top
            // right.
            painter.setPen(Qt::white);
            painter.drawLine(left, bottom, right, bottom);
            painter.drawLine(right, top, right, bottom);
        }
    }
};

} // namespace

void PressButtonLook(QWidget& control)
{
    if (pressedControl())
        return;
    auto* lines = new PressedLookLines(control);
    lines->show();
    lines->raise();
    control.move(control.pos() + QPoint(1, 1));
    pressedControl() = &control;
}

void ReleaseButtonLook(QWidget& control)
{
    if (pressedControl() != &control)
        return;
    delete control.findChild<QWidget*>(QLatin1String(kLinesName), Qt::FindDirectChildrenOnly);
    // The shift is undone relative to the current position, so a move made in between is kept.
    control.move(control.pos() - QPoint(1, 1));
    control.update();
    pressedControl() = nullptr;
}

QWidget* pressedLookControl()
{
    return pressedControl();
}

} // namespace tw::platform
