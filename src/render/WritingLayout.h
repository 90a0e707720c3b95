// Vertical (縦書き) and boxed (文字枠) text laid out as placed glyph runs, for screen, print and export alike.
#pragma once

#include "overlay/TextItem.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

namespace tw::render {

// A surface's measures, all in its own units (screen pixels, twips on the printer).
struct WritingMetrics {
    QFont font;                 // sized in the surface's units (pixel size)
    double lineStep = 0.0;      // from one line (or column) to the next
    double unitsPerMmX = 0.0;   // for the box pitch across
    double unitsPerMmY = 0.0;   // and downwards
};

// Glyphs drawn from one point of the item's box: `origin` is their baseline start, relative to
// the box's top-left; a run on its side is turned 90° clockwise about it (Latin in a column);
// 縦中横 digits are pressed together by scaleX to fit one cell.
struct PlacedGlyphs {
    QGlyphRun run; // positions relative to origin
    QPointF origin;
    bool sideways = false;
    double scaleX = 1.0;
};

// One line of the caption and the box it covers: what the text layer of a PDF writes.
struct WrittenLine {
    QString text;
    QRectF box;
};

struct WritingLayout {
    QList<PlacedGlyphs> glyphs;
    QList<WrittenLine> lines;
    // The underline (下線) and strikethrough (取り消し線) of each line, filled in the text's colour.
    QList<QRectF> rules;
    QSizeF size; // the item's box, rules included
    bool vertical = false;
    QFont font;  // the font it was laid out in
};

// Lays out a caption as its writing asks:
// - 縦書き: each line a column, the first at the right; kanji and kana upright, one em cell
//   each, in the font's vertical forms ('vrt2'/'vert'); where the font has none, brackets, long
//   vowel marks and dashes turn a quarter and 、。，． move to the cell's top right. Runs of Latin
//   letters lie on their side; one or two half-width digits stand upright side by side in one cell.
// - 文字枠: every character (half- or full-width) is centred in its own cell of the pitch, the
//   first cell at the box's start; with a box count the line ends in the last of that many cells.
//   Across lines the boxes are independent. With 縦書き the cells run downwards and every
//   character stands upright.
// - The font's underline and strikethrough become rules over the written stretch of each line
//   (from the first character to the last, or from the first used box to the last): along a
//   column the underline runs beside it on the right, as vertical Japanese is underlined, and the
//   strikethrough down its middle; along a boxed line both lie where a horizontal line has them.
// Layouts are kept for reuse, so a redraw does not lay out the same text again.
std::shared_ptr<const WritingLayout> layOutWriting(const QString& caption, const overlay::TextWriting& writing,
                                                   const WritingMetrics& metrics);

// Draws a layout with its box's top-left at `topLeft`, the whole turned counter-clockwise by
// `angle` degrees about that point. On a PDF (the print job and the export write PDF) the glyphs
// of a vertical layout are drawn as their outlines and each column is written once more as
// invisible text along it, so that text extraction and search read the columns in order and
// with the characters typed, not their vertical forms.
void drawWriting(QPainter& painter, const WritingLayout& layout, QPointF topLeft, double angle, const QColor& colour);

} // namespace tw::render
