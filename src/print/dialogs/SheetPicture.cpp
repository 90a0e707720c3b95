// The picture beside the orientation options: a sheet standing upright (縦) or lying on its side (横).
#include "print/dialogs/SheetPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace tw::print {

SheetPicture::SheetPicture(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("印刷の向き"));
    setAccessibleDescription(QStringLiteral("縦"));
    setFixedSize(sizeHint());
}

void SheetPicture::setLying(bool lying)
{
    if (m_lying == lying)
        return;
    m_lying = lying;
    setAccessibleDescription(lying ? QStringLiteral("横") : QStringLiteral("縦"));
    update();
}

void SheetPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An A-series sheet (1 : 1.41) centred in the picture, its top-right corner folded.
    const qreal longSide = qMin(width(), height()) - 6.0;
    const qreal shortSide = longSide / 1.414;
    const QSizeF size = m_lying ? QSizeF(longSide, shortSide) : QSizeF(shortSide, longSide);
    const QRectF sheet(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    const qreal fold = shortSide / 4;

    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    p.setBrush(Qt::white);
    p.drawPath(outline);

    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    p.setBrush(QColor(210, 210, 210));
    p.drawPath(corner);

    // Lines of text, running along the sheet's width.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    const qreal margin = shortSide / 6;
    for (qreal y = sheet.top() + fold + margin / 2; y < sheet.bottom() - margin; y += margin / 1.5)
        p.drawLine(QPointF(sheet.left() + margin, y), QPointF(sheet.right() - margin, y));
}

} // namespace tw::print
