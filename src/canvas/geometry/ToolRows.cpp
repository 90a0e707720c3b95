/*
 * Builds and finishes the ten-column rows that the drawing tools store. Check marks and placed
 * pictures come out as complete rows, with the kind in column 0 and the two points in columns 1 to
 * 4. A drawn figure instead arrives with its points set, and styleFinishedRow changes just columns
 * 5 to 7 from the palette texts.
 */
#include "canvas/geometry/ToolRows.h"

#include "platform/Rounding.h"
#include "render/FigureRenderer.h"

#include <algorithm>

namespace tw::canvas {

namespace {

constexpr qint32 kCheckMarkWidth = 4;
constexpr qint32 kCheckMarkTransparent = 255; // red, green and blue of the white that stays clear

} // namespace

overlay::FigureRow checkMarkRow(double x, double y)
{
    using platform::roundHalfEven;
    // A click at (1000, 1000) gives the box (940, 820) – (1180, 1045), so most of the mark lies
    // above and to the right of the click.
    return overlay::FigureRow{overlay::FigureKind::CheckMark,
                              roundHalfEven(x - 60),
                              roundHalfEven(y - 180),
                              roundHalfEven(x + 180),
                              roundHalfEven(y + 45),
                              kCheckMarkWidth,
                              0,
                              kCheckMarkTransparent,
                              kCheckMarkTransparent,
                              kCheckMarkTransparent};
}

overlay::FigureRow placedPictureRow(qint32 kind, double x, double y, qint32 widthPx, qint32 heightPx,
                                    double scale, int twipsPerPixelX, int twipsPerPixelY,
                                    qint32 pictureIndex, qint32 secondValue)
{
    using platform::roundHalfEven;
    constexpr qint32 kLargest = overlay::FigureTable::MaxPictureCoordinate;
    // At x = 1000, a picture 200 pixels wide with scale 0.5 and 15 twips per pixel ends at 1000 +
    // 1500 = 2500. The cap is applied after rounding and leaves the first point alone.
    const qint32 x2 = roundHalfEven(x + scale * twipsPerPixelX * widthPx);
    const qint32 y2 = roundHalfEven(y + scale * twipsPerPixelY * heightPx);
    return overlay::FigureRow{kind,
                              roundHalfEven(x),
                              roundHalfEven(y),
                              std::min(x2, kLargest),
                              std::min(y2, kLargest),
                              0,
                              pictureIndex,
                              secondValue,
                              0,
                              0};
}

int widthFromText(const QString& text)
{
    static const struct {
        const char* text;
        int dots;
    } kWidths[] = {{"1.0 Dot", 1}, {"2.0 Dot", 2}, {"3.0 Dot", 3}, {"4.0 Dot", 4},
                   {"5.0 Dot", 5}, {"6.0 Dot", 6}, {"8.0 Dot", 8}};
    for (const auto& width : kWidths) {
        // The match is exact, including case and spacing, so "2.0 dot" or "7.0 Dot" falls through
        // to 1.
        if (text == QLatin1String(width.text))
            return width.dots;
    }
    return 1;
}

void styleFinishedRow(overlay::FigureRow& row, qint16 toolMode, const QString& widthText,
                      const QString& styleText, const QString& colourText)
{
    row[5] = widthFromText(widthText);
    // The pen still takes its width from the palette, set above; returning here keeps the
    // palette's colour and style from replacing solid white.
    if (toolMode == ModeCorrectionPen) {
        row[6] = 0;
        row[7] = render::ColourCode::White;
        return;
    }
    // The result goes straight into the column, so the colour the caller put there remains when
    // the name is unknown. The row therefore needs a usable colour and style beforehand.
    render::ColourCode::codeFromName(colourText, row[7]);
    // Tool modes are compared with figure kinds here, so the two numberings must agree over this
    // range and the kinds between the two ends must stay contiguous. Mode 9, for example, gets
    // style 0 whatever the style text says.
    if (toolMode >= overlay::FigureKind::HatchRising && toolMode <= overlay::FigureKind::FilledBox)
        row[6] = 0;
    else
        render::LineStyleCode::codeFromText(styleText, row[6]);
}

} // namespace tw::canvas
