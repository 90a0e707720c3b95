/*
 * Composes the glass's lines as text with a position and a nominal size; nothing is drawn here.
 */
#include "copier/GlassText.h"

#include "formtools/FormScale.h"

namespace tw::copier {

namespace {
const QString kThreeBlanks = QStringLiteral("   ");
} // namespace

int glassPointSize(int size, int twipsPerPixelX)
{
    // The product comes before the division to keep small sizes: 12 twips and size 10 give 120 /
    // 15 = 8, whereas 10 / 15 taken first would give 0.
    return twipsPerPixelX * size / 15;
}

QString magnificationLine(int magnification)
{
    return QStringLiteral("【拡大率】") + kThreeBlanks + QString::number(magnification) + QStringLiteral("  %");
}

QString shiftLine(double shiftXmm, double shiftYmm)
{
    // The sign picks the direction word, and a shift of 0 counts as downward.
    const QString y = (shiftYmm >= 0 ? QStringLiteral("下へ") : QStringLiteral("上へ"))
        + formtools::shiftAmountText(shiftYmm) + QStringLiteral("mm");
    return QStringLiteral("【 移動 】") + kThreeBlanks + formtools::horizontalShiftText(shiftXmm) + kThreeBlanks + y;
}

QList<GlassLine> glassLines(const GlassValues& v)
{
    return {
        {{10, 8}, 10, QStringLiteral("スキャナ")},
        {{18, 22}, 12, v.scannerName},
        {{10, 41}, 10, QStringLiteral("プリンタ")},
        {{18, 53}, 12, v.printerName},
        {{10, 80}, 10, magnificationLine(v.magnification)},
        {{10, 98}, 10, shiftLine(v.shiftXmm, v.shiftYmm)},
    };
}

QList<GlassLine> adjustingLines()
{
    return {
        {{10, 8}, 18, QStringLiteral("調整中･･･")},
        {{30, 80}, 10, QStringLiteral("設定を完了してください。")},
    };
}

} // namespace tw::copier
