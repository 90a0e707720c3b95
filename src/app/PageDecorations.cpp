/*
 * Paints the grey masks and the dotted red lines on a transparent child widget that covers the
 * canvas. The setters store twips, flags and the twips-per-pixel scale, then request a repaint;
 * paintEvent converts to pixels while drawing. An event filter on the canvas keeps both widgets
 * the same size.
 */
#include "app/PageDecorations.h"

#include "platform/ScreenUnits.h"

#include <QEvent>
#include <QPainter>

namespace tw::app {

PageDecorations::PageDecorations(QWidget* canvas) : QWidget(canvas)
{
    // Clicks pass through to the canvas underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(QStringLiteral("印刷可能域ライン"));
    canvas->installEventFilter(this);
    // The filter sees only later resizes, so the starting size is taken here.
    setGeometry(canvas->rect());
}

bool PageDecorations::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // False lets the canvas still handle its own resize.
    return false;
}

void PageDecorations::setGeometryTwips(const EditLayout& layout, const PaperGeometry& paper, int tppX, int tppY)
{
    m_tppX = tppX;
    m_tppY = tppY;
    m_maskTate = layout.maskTate;
    m_maskYoko = layout.maskYoko;
    m_lines = printableAreaLines(paper);
    update();
}

void PageDecorations::setLinesShown(bool shown)
{
    m_linesShown = shown;
    update();
}

void PageDecorations::setPaperMeasured(bool measured)
{
    m_paperMeasured = measured;
    update();
}

QRect PageDecorations::toPixels(const QRect& t) const
{
    return platform::pixelsFromTwips(t, m_tppX, m_tppY);
}

QLine PageDecorations::toPixels(const QLine& t) const
{
    return platform::pixelsFromTwips(t, m_tppX, m_tppY);
}

void PageDecorations::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor grey(192, 192, 192);
    painter.fillRect(toPixels(m_maskTate), grey);
    painter.fillRect(toPixels(m_maskYoko), grey);
    if (!linesDrawn())
        return;
    // A mask pen: red over white, while black stays black.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    // Over the 192 grey of a mask the red multiplies to (192, 0, 0).
    painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::DotLine));
    for (const QLine& line : {m_lines.left, m_lines.top, m_lines.right, m_lines.bottom})
        painter.drawLine(toPixels(line));
}

} // namespace tw::app
