/*
 * Draws and measures text items for screen surfaces, upright or turned, and builds the picture of
 * a turned item together with its place. Positions arrive in twips, are rounded to screen pixels,
 * and reach the surface's own resolution through the painter's scale. The rotated picture starts
 * from the label's size in twips, works out the turned box and the caption's start in it, and
 * draws through the same angled writer used directly on a surface. Plain captions are drawn line
 * by line, while vertical or boxed ones go through a layout. Measured face proportions are kept in
 * a cache shared by all calls.
 */
#include "render/AngledText.h"

#include "platform/Cp932.h"
#include "platform/Rounding.h"
#include "platform/ScreenPictures.h"
#include "platform/ScreenUnits.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageTransform.h"
#include "platform/image/PenDrawing.h"
#include "render/WritingLayout.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace tw::render {

namespace {

using platform::roundHalfEven;

// Face names are handed over as at most 32 bytes of code page 932, the NUL included.
QString cutFaceName(const QString& name)
{
    // The limit counts bytes, not characters: 16 double-byte characters need 32 bytes and are cut
    // to 15, which need 30. One byte of the 32 is left for the NUL.
    if (platform::cp932::encode(name).size() <= 31)
        return name;
    QString cut = name;
    while (!cut.isEmpty() && platform::cp932::encode(cut).size() > 31)
        cut.chop(1);
    return cut;
}

// Cell height (ascent + descent) per pixel of em size, per face.
double cellRatio(const QFont& base)
{
    // Keyed by the family name alone and kept until the program ends, so a face is measured once.
    static QHash<QString, double> cache;
    const QString key = base.family();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QFont probe = base;
    // Measured at a large size, where the rounding of font metrics hardly affects the ratio. The
    // floor of 0.5 keeps the later division from giving a huge em size when a face reports little
    // or no height.
    probe.setPixelSize(200);
    const double ratio = std::max(0.5, QFontMetricsF(probe).height() / 200.0);
    cache.insert(key, ratio);
    return ratio;
}

int clampInt(double v)
{
    // The clamp comes before the cast because converting a double outside int's range is
    // undefined.
    return int(std::clamp(v, -1.0e9, 1.0e9));
}

// Texts are laid out in screen pixels; a surface of more pixels per screen pixel draws them
// through the painter's scale, so that the glyphs come out at its own resolution.
void scaleToScreenPixels(QPainter& painter, const TargetScale& scale)
{
    if (scale.pixelRatio != 1.0)
        painter.scale(scale.pixelRatio, scale.pixelRatio);
}

// Vertical or boxed text on a screen surface: the surface's font, its line step, pixels per mm.
std::shared_ptr<const WritingLayout> screenWriting(const overlay::TextItem& item, const QFont& font, double lineStep,
                                                   const TargetScale& scale)
{
    // Converts the twips per millimetre to pixels: at 15 twips per pixel, 56.7 / 15 = 3.78 pixels
    // per mm. The two directions are kept apart as a screen may differ in them, and a zero is
    // taken as 1 to avoid dividing by it.
    return layOutWriting(item.caption, item.writing,
                         {font, lineStep, platform::kTwipsPerMm / std::max(1, scale.twipsPerPixelX),
                          platform::kTwipsPerMm / std::max(1, scale.twipsPerPixelY)});
}

} // namespace

double sinDegrees314(double degrees)
{
    // With 3.14 the quarter turns are not exact: 180° gives about 0.0016 instead of 0, which is
    // nearly 5 twips over a width of 3000.
    return std::sin(degrees * kPi314 / 180.0);
}

double cosDegrees314(double degrees)
{
    return std::cos(degrees * kPi314 / 180.0);
}

QStringList captionLines(const QString& caption)
{
    if (caption.isEmpty())
        return {};
    QString text = caption;
    // CR LF becomes LF first, so that a pair counts as one break and not two. "A", CR LF, "B", LF
    // gives two lines; a caption of one LF gives a single empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

int angledCellHeight(int sizePoints, int twipsPerPixelY)
{
    // 12 points at 15 twips per pixel give 240 / 15 = 16 pixels; 10 points give 13.33 and so 13.
    return roundHalfEven(double(sizePoints) * 20.0 / std::max(1, twipsPerPixelY));
}

QFont angledTextFont(const QString& fontName, int sizePoints, bool bold, bool italic,
                     bool strikethrough, bool underline, int twipsPerPixelY)
{
    QFont font(cutFaceName(fontName));
    font.setWeight(bold ? QFont::ExtraBold : QFont::Normal); // 800, not 700
    font.setItalic(italic);
    font.setStrikeOut(strikethrough);
    font.setUnderline(underline);
    // Hard glyph edges matter to rotatedTextPicture, which makes only pure white transparent:
    // smoothed edges would leave near-white pixels around the letters.
    font.setStyleStrategy(QFont::NoAntialias);
    // With a cell of 16 pixels and a ratio of 1.25, the em size set below is 16 / 1.25 = 12.8,
    // rounded to 13. It is never below 1, as QFont does not accept a pixel size of 0.
    const int cell = angledCellHeight(sizePoints, twipsPerPixelY);
    // The height is a cell height: the em size is what fits ascent + descent into it.
    font.setPixelSize(std::max(1, roundHalfEven(std::abs(cell) / cellRatio(font))));
    return font;
}

void DrawAngledText(QPainter& painter, const TargetScale& scale, qint32 x, qint32 y,
                    const QString& fontName, qint16 sizePoints, bool bold, bool italic,
                    bool strikethrough, bool underline, quint32 colour, const QString& caption,
                    qint16 angle)
{
    const QStringList lines = captionLines(caption);
    if (lines.isEmpty() || !painter.isActive())
        return;
    const QFont font = angledTextFont(fontName, sizePoints, bold, italic, strikethrough, underline,
                                      scale.twipsPerPixelY);
    const int h = angledCellHeight(sizePoints, scale.twipsPerPixelY);
    // The start is rounded to a whole screen pixel before any line step is added, so the first
    // line begins exactly there at every angle.
    const double x0 = roundHalfEven(double(x) / std::max(1, scale.twipsPerPixelX));
    const double y0 = roundHalfEven(double(y) / std::max(1, scale.twipsPerPixelY));
    const double s = sinDegrees314(angle);
    const double c = cosDegrees314(angle);

    painter.save();
    scaleToScreenPixels(painter, scale);
    painter.setFont(font);
    painter.setPen(image::colourFromRef(colour));
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    const int ascent = QFontMetrics(font).ascent();
    for (int k = 0; k < lines.size(); ++k) {
        if (lines[k].isEmpty())
            continue; // an empty line only takes its place in the spacing
        const int lx = roundHalfEven(x0 + double(h) * k * s);
        const int ly = roundHalfEven(y0 + double(h) * k * c);
        painter.save();
        painter.translate(lx, ly);
        // No range is checked here: a multiple of 360 is drawn upright. QPainter turns clockwise
        // for positive angles, hence the minus.
        if (angle % 360 != 0)
            painter.rotate(-double(angle));
        // drawText takes the baseline, so the ascent moves the text down until its cell's top
        // meets the start point.
        painter.drawText(QPoint(0, ascent), lines[k]);
        painter.restore();
    }
    painter.restore();
}

void drawItemAngled(QPainter& painter, const TargetScale& scale, const overlay::TextItem& item,
                    qint16 angle)
{
    if (!item.writing.plain()) {
        const int size = platform::toInt16Clamped(roundHalfEven(item.fontSize));
        const QFont font = angledTextFont(item.fontName, size, item.bold, item.italic, item.strikethrough,
                                          item.underline, scale.twipsPerPixelY);
        // Rounds to whole twips and then to pixels, as the plain path does through
        // DrawAngledText's integer arguments, so both kinds of item start on the same pixel. A
        // Left of 22.5 becomes 22 and then 22 / 15 = 1.47, so 1; dividing at once would give 1.5,
        // so 2.
        const QPointF at(roundHalfEven(double(roundHalfEven(item.left)) / std::max(1, scale.twipsPerPixelX)),
                         roundHalfEven(double(roundHalfEven(item.top)) / std::max(1, scale.twipsPerPixelY)));
        painter.save();
        scaleToScreenPixels(painter, scale);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        drawWriting(painter, *screenWriting(item, font, angledCellHeight(size, scale.twipsPerPixelY), scale), at,
                    angle, image::colourFromRef(item.color));
        painter.restore();
        return;
    }
    DrawAngledText(painter, scale, roundHalfEven(item.left), roundHalfEven(item.top), item.fontName,
                   platform::toInt16Clamped(roundHalfEven(item.fontSize)), item.bold, item.italic,
                   item.strikethrough, item.underline, item.color, item.caption, angle);
}

// Unlike angledTextFont, the height here is the em size and not the cell, and fractions of a point
// count: 10.5 points at 15 twips per pixel give 14 pixels, where the angled writer rounds to 10
// points and a cell of 13. The face name is passed uncut.
QFont labelFont(const overlay::TextItem& item, int twipsPerPixelY)
{
    QFont font(item.fontName);
    font.setWeight(item.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(item.italic);
    font.setStrikeOut(item.strikethrough);
    font.setUnderline(item.underline);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize(
        std::max(1, roundHalfEven(double(item.fontSize) * 20.0 / std::max(1, twipsPerPixelY))));
    return font;
}

QSize labelSizeTwips(const overlay::TextItem& item, const TargetScale& scale)
{
    const QFont font = labelFont(item, scale.twipsPerPixelY);
    const QFontMetrics metrics(font);
    if (!item.writing.plain()) {
        const QSizeF size = screenWriting(item, font, metrics.height(), scale)->size;
        // Part pixels count as whole ones so that nothing is cut off, but the small allowance
        // keeps floating-point noise from adding a pixel: 40.0000001 stays 40.
        return {int(std::ceil(size.width() - 1e-6)) * scale.twipsPerPixelX,
                int(std::ceil(size.height() - 1e-6)) * scale.twipsPerPixelY};
    }
    const QStringList lines = captionLines(item.caption);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // An empty caption keeps the height of one line, with width 0.
    const int height = metrics.height() * int(std::max<qsizetype>(1, lines.size()));
    return {width * scale.twipsPerPixelX, height * scale.twipsPerPixelY};
}

void drawLabelText(QPainter& painter, const TargetScale& scale, const overlay::TextItem& item)
{
    const QStringList lines = captionLines(item.caption);
    if (lines.isEmpty() || !painter.isActive())
        return;
    const QFont font = labelFont(item, scale.twipsPerPixelY);
    const QFontMetrics metrics(font);
    // The division comes before the only rounding here, so a Left of 22.5 at 15 twips per pixel
    // gives 1.5 and so pixel 2.
    const int x = roundHalfEven(item.left / std::max(1, scale.twipsPerPixelX));
    int y = roundHalfEven(item.top / std::max(1, scale.twipsPerPixelY));
    if (!item.writing.plain()) {
        painter.save();
        scaleToScreenPixels(painter, scale);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        drawWriting(painter, *screenWriting(item, font, metrics.height(), scale), QPointF(x, y), 0.0,
                    image::colourFromRef(item.color));
        painter.restore();
        return;
    }
    painter.save();
    scaleToScreenPixels(painter, scale);
    painter.setFont(font);
    painter.setPen(image::colourFromRef(item.color));
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    for (const QString& line : lines) {
        // An empty line draws nothing but still moves y down by a full line height, matching the
        // height that labelSizeTwips counts.
        if (!line.isEmpty())
            painter.drawText(QPoint(x, y + metrics.ascent()), line);
        y += metrics.height();
    }
    painter.restore();
}

int rotationHundredths(int angle)
{
    // Gives the shorter way round: 270 becomes −90 and so −9000, while 180 stays 18000.
    return (angle <= 180 ? angle : angle - 360) * 100;
}

QSize rotationBox(QSize labelTwips, int angle, const TargetScale& scale)
{
    // The label's size goes back to pixels before it is turned, so the box is measured in the unit
    // the picture is made in.
    const QSize pixels(roundHalfEven(double(labelTwips.width()) / std::max(1, scale.twipsPerPixelX)),
                       roundHalfEven(double(labelTwips.height()) / std::max(1, scale.twipsPerPixelY)));
    return image::rotatedBoundingSize(pixels, rotationHundredths(angle));
}

RotatedText rotatedTextPicture(const overlay::TextItem& item, QSize labelTwips, int angle,
                               const TargetScale& scale, bool withPicture)
{
    RotatedText result;
    // An unturned item, angle 0, also leaves here with drawn false; the caller gets no box and no
    // position for it.
    if (angle < 1 || angle > 359)
        return result;
    const double w = labelTwips.width();
    const double h = labelTwips.height();
    const double a = angle;
    result.drawn = true;
    result.rotationBox = rotationBox(labelTwips, angle, scale);
    const int boxWidthTwips = result.rotationBox.width() * scale.twipsPerPixelX;
    const int boxHeightTwips = result.rotationBox.height() * scale.twipsPerPixelY;

    // Where the caption starts on the staging surface, so that it turns about that point.
    QPoint start;
    // The start is where the label's top-left corner comes to lie in the turned box: on the left
    // edge up to 90°, the bottom edge up to 180°, the right edge up to 270° and the top edge
    // beyond. A label 1500 twips wide at 30° starts at 0, 1500 × 0.4998 = 750.
    if (angle <= 90)
        start = {0, roundHalfEven(w * sinDegrees314(a))};
    else if (angle <= 180)
        start = {roundHalfEven(w * cosDegrees314(180 - a)), boxHeightTwips};
    else if (angle <= 270)
        start = {boxWidthTwips, roundHalfEven(h * cosDegrees314(a - 180))};
    else
        start = {roundHalfEven(h * cosDegrees314(a - 270)), 0};
    result.startTwips = start;

    // A picture too large to hold is left empty; the element is still placed.
    const QSize staged = platform::devicePixels(result.rotationBox, scale.pixelRatio);
    if (withPicture && !result.rotationBox.isEmpty()
        && !image::exceedsDecodeLimit(staged.width(), staged.height())) {
        // The surface is opaque white and of device pixels, while the box and the start stay in
        // screen units; drawItemAngled scales between them.
        QImage staging(staged, QImage::Format_RGB32);
        staging.fill(Qt::white);
        QPainter painter(&staging);
        drawItemAngled(painter, scale,
                       [&] {
                           // A copy is moved to the start point, so the caller's item keeps its
                           // own Left and Top, which are needed below for the placement.
                           overlay::TextItem at = item;
                           at.left = float(start.x());
                           at.top = float(start.y());
                           return at;
                       }(),
                       qint16(angle));
        painter.end();
        // White stays transparent in the element's picture.
        QImage picture = staging.convertToFormat(QImage::Format_ARGB32);
        for (int row = 0; row < picture.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
            for (int col = 0; col < picture.width(); ++col) {
                // The mask leaves alpha out of the comparison, and writing 0 clears colour and
                // alpha together. A pixel of FEFEFE is not matched and stays opaque.
                if ((line[col] & 0x00FFFFFFu) == 0x00FFFFFFu)
                    line[col] = 0;
            }
        }
        // Drawn at the surface's pixel ratio, shown at the rotation box's size in screen pixels.
        picture.setDevicePixelRatio(scale.pixelRatio);
        result.picture = picture;
    }

    // Places the picture so that the caption's start falls on the item's Left and Top: each branch
    // takes off the distance from the box's corner to that start. With Left 2000, Top 3000, width
    // 1500 and 30°, the top is 3000 − 1500 × 0.5005 = 2249. The start lies 750 below it, at 2999,
    // within a twip of Top because 3.14 makes sin 30° and cos 60° differ slightly.
    const double left = item.left;
    const double top = item.top;
    double imageLeft = 0;
    double imageTop = 0;
    if (angle <= 90) {
        imageLeft = left;
        imageTop = top - w * cosDegrees314(90 - a);
    } else if (angle <= 180) {
        imageLeft = left - w * cosDegrees314(180 - a);
        imageTop = top - boxHeightTwips;
    } else if (angle <= 270) {
        imageLeft = left - boxWidthTwips;
        imageTop = top - h * cosDegrees314(a + 180);
    } else {
        imageLeft = left - h * sinDegrees314(-a);
        imageTop = top;
    }
    result.topLeftTwips = {clampInt(roundHalfEven(imageLeft)), clampInt(roundHalfEven(imageTop))};
    return result;
}

} // namespace tw::render
