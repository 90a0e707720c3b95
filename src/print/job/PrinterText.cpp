/*
 * Writes text items on a painter measured in twips. Plain captions are split into lines, each
 * drawn and turned about its own start point; vertical or boxed items are laid out as a whole and
 * then drawn in one call. Both paths take their font from the same builder, so face, size and
 * weight agree.
 */
#include "print/job/PrinterText.h"

#include "platform/FontFaces.h"
#include "platform/Rounding.h"
#include "platform/ScreenUnits.h"
#include "platform/image/PenDrawing.h"
#include "render/WritingLayout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace tw::print {

namespace {

constexpr double kPi314 = 3.14; // the program's value of π for text angles

} // namespace

QStringList printerTextLines(const QString& caption)
{
    if (caption.isEmpty())
        return {};
    // A lone LF does not split here and stays within its line. A caption of just one CR LF splits
    // into two empty parts, of which one is kept.
    QStringList lines = caption.split(QStringLiteral("\r\n"));
    if (caption.endsWith(QStringLiteral("\r\n")))
        lines.removeLast();
    return lines;
}

QFont printerTextFont(const QString& fontName, int sizePoints, bool bold, bool italic,
                      bool strikethrough, bool underline)
{
    QFont font;
    const QString resolved = platform::resolveFaceName(fontName);
    QStringList families{resolved};
    // The substitutes come after the resolved face, so Qt turns to them only when that face is not
    // available.
    families += platform::faceSubstitutes(fontName);
    families.removeDuplicates();
    font.setFamilies(families);
    font.setWeight(bold ? QFont::ExtraBold : QFont::Normal); // 800, not 700
    font.setItalic(italic);
    font.setStrikeOut(strikethrough);
    font.setUnderline(underline);
    // One painter unit is one twip: a point is 20 of them.
    font.setPixelSize(std::max(1, sizePoints * 20));
    return font;
}

void DrawPrinterText(QPainter& painter, qint32 x, qint32 y, const QString& fontName, int sizePoints,
                     bool bold, bool italic, bool strikethrough, bool underline, quint32 colour,
                     const QString& caption, int angle)
{
    if (angle < 0 || angle > 359 || !painter.isActive())
        return;
    const QStringList lines = printerTextLines(caption);
    if (lines.isEmpty())
        return;
    const QFont font = printerTextFont(fontName, sizePoints, bold, italic, strikethrough, underline);
    const double ascent = QFontMetricsF(font, painter.device()).ascent();
    const double step = 20.0 * sizePoints;
    const double radians = angle * kPi314 / 180.0;

    painter.save();
    painter.setFont(font);
    painter.setPen(image::colourFromRef(colour));
    for (int k = 0; k < lines.size(); ++k) {
        if (lines[k].isEmpty())
            continue; // an empty line only takes its place in the spacing
        // Each line is measured from the first one, so rounding errors do not add up down the
        // caption.
        const int lx = platform::roundHalfEven(x + step * k * std::sin(radians));
        const int ly = platform::roundHalfEven(y + step * k * std::cos(radians));
        painter.save();
        painter.translate(lx, ly);
        // QPainter turns clockwise for positive angles, hence the minus.
        if (angle != 0)
            painter.rotate(-angle);
        // drawText takes the baseline, so the ascent puts the cell's top at the start point.
        painter.drawText(QPointF(0, ascent), lines[k]);
        painter.restore();
    }
    painter.restore();
}

void DrawPrinterWriting(QPainter& painter, qint32 x, qint32 y, const overlay::TextItem& item, int angle)
{
    if (angle < 0 || angle > 359 || !painter.isActive())
        return;
    const int size = platform::roundHalfEven(item.fontSize);
    const QFont font = printerTextFont(item.fontName, size, item.bold, item.italic, item.strikethrough,
                                       item.underline);
    // One unit is one twip both ways, so millimetres convert by the same factor across and down.
    const auto layout = render::layOutWriting(item.caption, item.writing,
                                              {font, 20.0 * size, platform::kTwipsPerMm, platform::kTwipsPerMm});
    render::drawWriting(painter, *layout, QPointF(x, y), angle, image::colourFromRef(item.color));
}

} // namespace tw::print
