// The pictures of the figure palette, drawn by the program: tool buttons, close button, list samples.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace tw::palettes {

// The face of tool button 0 … 13 (line, cross, rounded box, box, hatchings, filled box, ellipse,
// check mark, seal); a blank picture for any other number.
QPixmap paletteButtonPicture(int button, const QSize& size);

// The small × of the title band's close button.
QPixmap paletteClosePicture(const QSize& size);

// A move-all arrow button's face: a raised square with an arrow pointing up (0), left (1), down (2)
// or right (3).
QPixmap moveArrowPicture(int direction, const QSize& size);

// A horizontal line sample `dots` pixels thick.
QPixmap widthSamplePicture(int dots, const QSize& size);

// A line sample in the style of style entry 1 … 5 (solid, dashed, dotted, dash-dot, dash-dot-dot).
QPixmap styleSamplePicture(int entry, const QSize& size);

// The colour a colour entry's text stands for; black for a text that is not a figure colour.
QColor paletteColour(const QString& colourText);

// A framed colour swatch.
QPixmap colourSwatchPicture(const QColor& colour, const QSize& size);

} // namespace tw::palettes
