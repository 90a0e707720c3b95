/*
 * Turns images in one of two ways. rotateHundredths hands multiples of 90 degrees to quarterTurn,
 * which copies each pixel to the place turnedPosition gives; other angles are painted through a
 * rotated QPainter onto a canvas sized by rotatedBoundingSize. Both ways end in the same choice of
 * result format there, whereas quarterTurn called directly keeps the source's format.
 */
#include "platform/image/ImageTransform.h"

#include "platform/image/ImageType.h"

#include <QPainter>

#include <cmath>
#include <cstring>
#include <numbers>

namespace tw::image {

namespace {

constexpr int kFullTurnHundredths = 36000;
constexpr int kQuarterTurnHundredths = 9000;
constexpr double kNoise = 1e-6;

// The cosine of 90 degrees comes out near 6e-17 instead of 0, so a length of 50 can arrive
// slightly above 50; without the subtraction it would round up to 51.
int roundUpPixels(double length)
{
    return std::max(1, int(std::ceil(length - kNoise)));
}

// Where the source pixel (x, y) of a width x height image lands after the turn.
QPoint turnedPosition(int x, int y, int width, int height, int turn)
{
    // For a 4 x 3 image, 90 sends the top-right pixel (3, 0) to (0, 0), and 270 sends the top-left
    // pixel (0, 0) to (2, 0).
    switch (turn) {
    case 90: return {y, width - 1 - x};          // counter-clockwise
    case 180: return {width - 1 - x, height - 1 - y};
    case 270: return {height - 1 - y, x};        // clockwise
    default: return {x, y};
    }
}

bool isGrey8(const QImage& image)
{
    const ImageType type = imageType(image);
    return type.bitsPerPixel == 8 && type.grey;
}

} // namespace

QSize rotatedBoundingSize(QSize size, int hundredthsOfDegree)
{
    if (size.isEmpty())
        return {};
    const double radians = (hundredthsOfDegree % kFullTurnHundredths) / 100.0 * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    return {roundUpPixels(size.width() * c + size.height() * s),
            roundUpPixels(size.width() * s + size.height() * c)};
}

QImage rotateHundredths(const QImage& source, int hundredthsOfDegree, const QColor& fill, bool smooth)
{
    if (source.isNull())
        return {};
    const bool grey = isGrey8(source);
    // A grey source stays grey even with a translucent fill, since its result format has no alpha.
    const bool alpha = !grey && (source.hasAlphaChannel() || fill.alpha() != 255);
    const QImage::Format workFormat = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const int angle = hundredthsOfDegree % kFullTurnHundredths;

    QImage turned;
    if (angle % kQuarterTurnHundredths == 0) {
        // The remainder keeps its sign, so -9000 arrives as -90, which quarterTurn accepts.
        turned = quarterTurn(source, angle / 100);
        // Keep the format rule of the general case below.
        turned = turned.convertToFormat(grey ? QImage::Format_Grayscale8 : workFormat);
        return turned;
    }

    const QSize box = rotatedBoundingSize(source.size(), angle);
    turned = QImage(box, workFormat);
    if (turned.isNull())
        return {};
    turned.setDotsPerMeterX(source.dotsPerMeterX());
    turned.setDotsPerMeterY(source.dotsPerMeterY());
    turned.fill(fill);
    {
        QPainter painter(&turned);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        // Source mode makes translucent source pixels replace the fill instead of blending with
        // it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // The painter applies the last transform first: the source's centre moves to the origin,
        // is turned there, then moves to the middle of the box.
        painter.translate(box.width() / 2.0, box.height() / 2.0);
        // Qt's y axis points down, so a negative angle turns counter-clockwise on screen.
        painter.rotate(-angle / 100.0);
        painter.translate(-source.width() / 2.0, -source.height() / 2.0);
        painter.drawImage(0, 0, source.convertToFormat(workFormat));
    }
    return grey ? turned.convertToFormat(QImage::Format_Grayscale8) : turned;
}

QImage quarterTurn(const QImage& source, int degrees)
{
    if (source.isNull())
        return {};
    // In C++ the remainder of a negative number is not positive: -90 stays -90, plus 360 gives
    // 270.
    const int turn = ((degrees % 360) + 360) % 360;
    if (turn % 90 != 0)
        return {};
    if (turn == 0)
        return source;

    const bool swap = turn != 180;
    const int width = source.width();
    const int height = source.height();
    QImage turned(swap ? QSize(height, width) : source.size(), source.format());
    if (turned.isNull())
        return {};
    // Pixels of indexed images are copied as table indices, so they need the same table to keep
    // their colours.
    turned.setColorTable(source.colorTable());
    turned.setDotsPerMeterX(swap ? source.dotsPerMeterY() : source.dotsPerMeterX());
    turned.setDotsPerMeterY(swap ? source.dotsPerMeterX() : source.dotsPerMeterY());

    const int depth = source.depth();
    if (depth % 8 == 0) {
        const int bytesPerPixel = depth / 8;
        uchar* out = turned.bits();
        // Rows are padded to 4 bytes, so a row can be longer than its pixels: five 24-bit pixels
        // take 15 bytes in a 16-byte row.
        const qsizetype outBytesPerLine = turned.bytesPerLine();
        for (int y = 0; y < height; ++y) {
            const uchar* in = source.constScanLine(y);
            for (int x = 0; x < width; ++x) {
                const QPoint to = turnedPosition(x, y, width, height, turn);
                std::memcpy(out + to.y() * outBytesPerLine + to.x() * bytesPerPixel,
                            in + x * bytesPerPixel, size_t(bytesPerPixel));
            }
        }
    } else { // 1-bit formats
        // Eight pixels share a byte here, so memcpy cannot move one alone; setPixel takes the
        // table index for these formats.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QPoint to = turnedPosition(x, y, width, height, turn);
                turned.setPixel(to, uint(source.pixelIndex(x, y)));
            }
        }
    }
    return turned;
}

} // namespace tw::image
