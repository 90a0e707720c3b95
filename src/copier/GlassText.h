// What the copier's glass display writes, where, and in which size.
#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>

namespace tw::copier {

// The glass's texts: bold "ＭＳ ゴシック" in this green.
inline const QColor kGlassTextColour(159, 248, 126);
inline const QString kGlassFace = QStringLiteral("ＭＳ ゴシック");

struct GlassLine {
    QPoint topLeft;   // pixels of the glass
    int size = 10;    // the nominal size n; see glassPointSize
    QString text;
};

struct GlassValues {
    QString scannerName;    // "ScannerName"
    QString printerName;    // the current printer's device name
    int magnification = 100;
    double shiftXmm = 0.0;
    double shiftYmm = 0.0;
};

// The point size of a nominal size n: the whole part of TwipsPerPixelX × n / 15, so n on a 96-dpi
// screen.
int glassPointSize(int size, int twipsPerPixelX);

// "【拡大率】", three blanks, the percent, two blanks, "%".
QString magnificationLine(int magnification);
// "【 移動 】", three blanks, "右へ"/"左へ" and the amount, "mm", three blanks, "下へ"/"上へ" and the
// amount, "mm": −1.5 and 2 read "【 移動 】   左へ1.5mm   下へ2mm".
QString shiftLine(double shiftXmm, double shiftYmm);

// ShowSP: scanner, printer, magnification and shift.
QList<GlassLine> glassLines(const GlassValues& values);
// ShowSP_ajust: "調整中･･･" and "設定を完了してください。".
QList<GlassLine> adjustingLines();

} // namespace tw::copier
