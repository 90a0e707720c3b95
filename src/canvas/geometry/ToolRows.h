// The figure rows the tools make: a check mark at a click, a placed picture, and a drawn figure's width, style and colour.
#pragma once

#include "overlay/FigureTable.h"

#include <QString>
#include <QtGlobal>

namespace tw::canvas {

// The correction tool: draws a white filled box.
inline constexpr qint16 ModeCorrectionPen = 18;

// A check mark clicked at (x, y): kind 14 over (x − 60, y − 180) – (x + 180, y + 45), rounded,
// width 4, white kept transparent (columns 7, 8, 9 = 255).
overlay::FigureRow checkMarkRow(double x, double y);

// Where a placed picture lies: top-left (x, y) and bottom-right (x + scale × twipsPerPixelX × width,
// y + scale × twipsPerPixelY × height), all rounded, the bottom-right values above 32767 stored as
// 32767. Column 6 holds the picture index, column 7 the second value; columns 5, 8 and 9 are 0.
overlay::FigureRow placedPictureRow(qint32 kind, double x, double y, qint32 widthPx, qint32 heightPx,
                                    double scale, int twipsPerPixelX, int twipsPerPixelY,
                                    qint32 pictureIndex, qint32 secondValue);

// The figure palette's width text as dots: "1.0 Dot" … "6.0 Dot" and "8.0 Dot"; any other text is 1.
int widthFromText(const QString& text);

// Gives a figure just drawn in `toolMode` its width (column 5), style (6) and colour (7) from the
// figure palette's texts. The correction pen is solid white; the hatchings and filled box (modes 7
// to 11) are always solid. A style or colour text the palette does not offer leaves that column as
// the row had it.
void styleFinishedRow(overlay::FigureRow& row, qint16 toolMode, const QString& widthText,
                      const QString& styleText, const QString& colourText);

} // namespace tw::canvas
