// Text items written on the printer page with the printer's own fonts, in twips.
#pragma once

#include "overlay/TextItem.h"

#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>

namespace tw::print {

// The caption's lines: split at each CR LF; a CR LF at the very end adds no line.
QStringList printerTextLines(const QString& caption);

// The printer font: character height (em) = the point size (size × 20 twips), weight 800 when bold,
// the face name resolved through the program's face substitutions.
QFont printerTextFont(const QString& fontName, int sizePoints, bool bold, bool italic,
                      bool strikethrough, bool underline);

// Writes a caption on a painter whose unit is one twip, y downwards. (x, y) is the top-left of the
// first line's cell; the text turns counter-clockwise by `angle` degrees about it, and line k
// starts 20 × size × k twips further along (sin, cos) of the angle (3.14 for π). Angles outside
// 0 … 359 draw nothing. The background is left as it is.
void DrawPrinterText(QPainter& painter, qint32 x, qint32 y, const QString& fontName, int sizePoints,
                     bool bold, bool italic, bool strikethrough, bool underline, quint32 colour,
                     const QString& caption, int angle);

// A vertical or boxed item on the same painter: laid out in the printer font with a line step
// of 20 × size twips, its box's top-left at (x, y), turned by `angle` about it.
void DrawPrinterWriting(QPainter& painter, qint32 x, qint32 y, const overlay::TextItem& item, int angle);

} // namespace tw::print
