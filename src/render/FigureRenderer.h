// Drawing one figure row of the overlay on any raster surface: lines, boxes, hatching, pictures.
#pragma once

#include "overlay/FigureTable.h"
#include "platform/image/PenDrawing.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace tw::overlay {
class PictureStore;
}

namespace tw::render {

// How page twips become surface units, the hatch spacing, and what is refreshed after drawing.
enum class DrawTarget : int {
    Scratch = 1, // the redraw's off-screen copy of the page
    Canvas = 2,  // the page canvas's drawing layer
    Print = 3,   // the print bitmap (hatch lines wider and farther apart)
};

// The 16 figure colours (column 7 of a figure row).
namespace ColourCode {
constexpr int Count = 16;
constexpr int White = 15;
// Red, green and blue of a code 0 … 15; nullopt for any other value.
std::optional<QColor> colour(qint32 code);
// The 32-bit colour (red in the low byte) of a code; nullopt outside 0 … 15.
std::optional<quint32> colourRef(qint32 code);
// The palette's name of a code ("黒" … "白"); empty outside 0 … 15.
QString name(qint32 code);
QStringList names();
// The code of a palette colour name; the text of any other name leaves `code` unchanged.
void codeFromName(const QString& text, qint32& code);
} // namespace ColourCode

// The five line styles (column 6 of a figure row) with the palette's texts (each starts with a blank).
namespace LineStyleCode {
constexpr int Count = 5;
QString text(qint32 code);
QStringList texts();
// The code of a style text; any other text leaves `code` unchanged.
void codeFromText(const QString& text, qint32& code);
} // namespace LineStyleCode

// The sizes a row is drawn with on a target: the screen's twips per pixel, and how many device
// pixels of the surface one of those pixels is. A target unit is one device pixel: positions,
// line widths in dots, hatch spacing and hatch lines are all multiplied by pixelRatio, so that a
// surface of twice the pixels (a high-density screen, a finer print) draws the same figures with
// twice the detail, a 1-dot line two pixels wide. Texts are laid out in screen pixels and drawn
// through the painter scaled by pixelRatio, so that they break lines and measure as at 1.
struct TargetScale {
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;
    double pixelRatio = 1.0;
};

// Page twips to target units (twips × pixelRatio / twips per pixel), halves to even.
qint32 targetX(qint32 twips, const TargetScale& scale);
qint32 targetY(qint32 twips, const TargetScale& scale);
// The base spacing of hatch lines in target units: 60 twips on screen targets, 240 on print
// (whose rows come four times enlarged), times the pixel ratio.
qint16 HatchStep(DrawTarget target, const TargetScale& scale);
// A line width in dots as target units: times the pixel ratio, at least 1; 0 or less stays.
qint32 targetWidth(qint32 dots, const TargetScale& scale);

class OutlineStamps;
class PictureReductions;

// The pictures a row may refer to, where wide outlines may be stamped instead of stroked, and
// where the reductions of large pictures to their size on the surface are kept between redraws.
struct FigureSources {
    const overlay::PictureStore* pictures = nullptr;
    const overlay::PictureStore* alphas = nullptr;
    OutlineStamps* stamps = nullptr;
    PictureReductions* reductions = nullptr;
};

// The check-mark picture: a black tick on white, 42 × 41 pixels.
const QImage& checkMarkPicture();

// Draws one figure row. Returns true when the target is to be refreshed (every row except a
// picture row whose box has no width or height, which draws nothing). Pictures are stretched
// whole into the row's box: on a raster surface a picture with more pixels than its box is first
// reduced smoothly to the box's size (kept in sources.reductions when given), one with fewer is
// enlarged pixel by pixel; on any other surface (a PDF, a printer) the whole picture goes in at
// its own resolution, its transparent parts as transparency.
bool RenderFigureRow(QPainter& painter, DrawTarget target, const overlay::FigureRow& row,
                     const TargetScale& scale, const FigureSources& sources);

// The area in target units a row can touch, widened for the pen; empty when it draws nothing.
// Used to skip rows that cannot reach a clipped area.
QRect figureRowBounds(DrawTarget target, const overlay::FigureRow& row, const TargetScale& scale);

// Diagonal hatching of the box (x1, y1)–(x2, y2) in target units; 16-bit counters and bounds.
// The lines are `width` pixels wide (1 on a surface of screen resolution).
void HatchRising(QPainter& painter, qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint16 spacing,
                 quint32 colour, quint8 style = image::PenSolid, quint8 width = 1);
void HatchFalling(QPainter& painter, qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint16 spacing,
                  quint32 colour, quint8 style = image::PenSolid, quint8 width = 1);

// Copies the whole source stretched into x, y, w, h (a negative size mirrors), leaving every
// destination pixel unchanged where the source pixel has the key colour (or is fully transparent).
void KeyedStretchCopy(QPainter& painter, qint32 x, qint32 y, qint32 w, qint32 h,
                      const QImage& source, quint32 keyColour);

} // namespace tw::render
