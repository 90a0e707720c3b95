// Text items drawn at an angle: the angled text writer, label geometry and the rotated-text picture.
#pragma once

#include "overlay/TextItem.h"
#include "render/FigureRenderer.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

namespace tw::render {

// The program writes its trigonometry with 3.14 in place of π.
inline constexpr double kPi314 = 3.14;
double sinDegrees314(double degrees);
double cosDegrees314(double degrees);

// The lines of a caption split at CR LF (a lone LF counts too); a break at the very end adds no line.
QStringList captionLines(const QString& caption);

// The font of the angled text writer: cell height size × 20 / twips-per-pixel-y pixels (rounded),
// weight 800 for bold, 400 otherwise; the face name cut to 31 bytes of code page 932.
int angledCellHeight(int sizePoints, int twipsPerPixelY);
QFont angledTextFont(const QString& fontName, int sizePoints, bool bold, bool italic,
                     bool strikethrough, bool underline, int twipsPerPixelY);

// Draws the caption at (x, y) twips turned counter-clockwise by `angle` degrees about that point,
// which is the top-left of the first line's cell; line k starts h·k further along the angle's
// "down" direction (h = the cell height). The background is left as it is.
void DrawAngledText(QPainter& painter, const TargetScale& scale, qint32 x, qint32 y,
                    const QString& fontName, qint16 sizePoints, bool bold, bool italic,
                    bool strikethrough, bool underline, quint32 colour, const QString& caption,
                    qint16 angle);

// DrawAngledText for a text item: its size rounded to a whole point (10.5 → 10).
void drawItemAngled(QPainter& painter, const TargetScale& scale, const overlay::TextItem& item,
                    qint16 angle);

// The label's font: character height size × 20 / twips-per-pixel-y pixels, weight 700 for bold.
QFont labelFont(const overlay::TextItem& item, int twipsPerPixelY);
// The label's size sized to its text, in twips (whole pixels times the twips per pixel).
QSize labelSizeTwips(const overlay::TextItem& item, const TargetScale& scale);
// Writes the label's lines at its Left, Top, each one line height below the previous one.
void drawLabelText(QPainter& painter, const TargetScale& scale, const overlay::TextItem& item);

// The rotated-text picture of an item and where its element goes.
struct RotatedText {
    bool drawn = false;   // false for an angle outside 1 … 359: the picture stays empty, unmoved
    QSize rotationBox;    // pixels: the label's box turned by the angle
    QImage picture;       // ARGB32, white transparent; rotationBox × the pixel ratio, which it carries
    QPoint topLeftTwips;  // the element's Left and Top
    QPoint startTwips;    // where the caption starts on the picture, twips from its top-left
};

// Angle as the kit's rotation takes it: A for A ≤ 180, A − 360 above, in hundredths of a degree.
int rotationHundredths(int angle);
QSize rotationBox(QSize labelTwips, int angle, const TargetScale& scale);
// With withPicture false only the sizes and the placement are worked out.
RotatedText rotatedTextPicture(const overlay::TextItem& item, QSize labelTwips, int angle,
                               const TargetScale& scale, bool withPicture = true);

} // namespace tw::render
