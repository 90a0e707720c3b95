/*
 * Makes a control look pressed by laying a line-drawing child over it and shifting it one pixel,
 * then undoes both. One program-wide mark ties the two calls together: a control refused the look
 * is not the marked one, so its release neither shifts it nor clears the mark.
 */
#include "platform/ButtonLook.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace tw::platform {

namespace {

// The lines of the pressed look, drawn over the control by a child that lets the mouse through.
class SunkenEdges : public QWidget {
public:
    explicit SunkenEdges(QWidget* control) : QWidget(control)
    {
        setObjectName(QStringLiteral("pressedLook"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // The size is taken once, at the press; a control resized while held keeps the old lines.
        setGeometry(control->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const int w = width();
        const int h = height();
        QPainter painter(this);
        for (int in = 0; in < 2; ++in) {
            painter.setPen(Qt::black);
            painter.drawLine(in, in, w - 1 - in, in);
            painter.drawLine(in, in, in, h - 1 - in);
            // White comes second and so takes the shared corners.
            painter.setPen(Qt::white);
            painter.drawLine(in, h - 1 - in, w - 1 - in, h - 1 - in);
            painter.drawLine(w - 1 - in, in, w - 1 - in, h - 1 - in);
        }
    }
};

// The one program-wide mark; it clears itself when the control goes away.
QPointer<QWidget>& pressedMark()
{
    static QPointer<QWidget> mark;
    return mark;
}

} // namespace

void PressButtonLook(QWidget* control)
{
    if (!control || pressedMark())
        return;
    auto* edges = new SunkenEdges(control);
    edges->show();
    edges->raise();
    control->move(control->pos() + QPoint(1, 1));
    pressedMark() = control;
}

void ReleaseButtonLook(QWidget* control)
{
    if (!control || pressedMark() != control)
        return;
    // SunkenEdges has no Q_OBJECT, so the search matches it as a QWidget and the object name picks
    // it out. Deleting at once leaves no old child behind for the next press.
    delete control->findChild<SunkenEdges*>(QStringLiteral("pressedLook"), Qt::FindDirectChildrenOnly);
    control->update();
    control->move(control->pos() - QPoint(1, 1));
    pressedMark() = nullptr;
}

QWidget* pressedButtonLook()
{
    return pressedMark();
}

} // namespace tw::platform
