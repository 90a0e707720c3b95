/*
 * Paints the entry window's small icons at run time, each on its own transparent square of kSide
 * pixels.
 */
#include "entry/EntryPictures.h"

#include "entry/EntryColours.h"
#include "platform/ScreenPictures.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace tw::entry {

namespace {

constexpr int kSide = 16;

} // namespace

QIcon colourSwatchIcon(quint32 colour)
{
    QPixmap picture = platform::screenPixmap(QSize(kSide, kSide));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(QRect(1, 1, kSide - 2, kSide - 2), toQColor(colour));
    painter.setPen(QColor(64, 64, 64));
    // With a one pixel pen drawRect reaches one pixel past the given size, so 13 covers pixels 1
    // to 14, the outer ring of the fill.
    painter.drawRect(QRect(1, 1, kSide - 3, kSide - 3));
    // The painter has to let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(picture);
}

QIcon styleButtonIcon(StyleButton style)
{
    QPixmap picture = platform::screenPixmap(QSize(kSide, kSide));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("serif"));
    font.setPixelSize(13);
    font.setBold(style == StyleButton::Bold);
    font.setItalic(style == StyleButton::Italic);
    painter.setFont(font);
    painter.setPen(Qt::black);

    // The letter gets rows 0 to 13, which leaves row 14 to the underline.
    const QRect box(0, 0, kSide, kSide - 2);
    // In the order of StyleButton, whose value is the index.
    const char* letters[] = {"B", "I", "S", "U"};
    painter.drawText(box, Qt::AlignCenter, QLatin1String(letters[int(style)]));
    // The lines are drawn rather than taken from the font, so they show at any size.
    if (style == StyleButton::Strikethrough)
        painter.drawLine(2, kSide / 2 - 1, kSide - 3, kSide / 2 - 1);
    else if (style == StyleButton::Underline)
        painter.drawLine(3, kSide - 2, kSide - 4, kSide - 2);
    painter.end();
    return QIcon(picture);
}

} // namespace tw::entry
