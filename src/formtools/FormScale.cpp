/*
 * Holds the preset table, the clamped percent step and the shift texts as functions without
 * changing state, so the dialog's controls and labels work from one set of rules.
 */
#include "formtools/FormScale.h"

#include <algorithm>
#include <cmath>

namespace tw::formtools {

const QList<ScalePreset>& scalePresets()
{
    // The position in this list is the index presetIndexFor returns, so the order matters to
    // callers.
    static const QList<ScalePreset> presets{
        {QStringLiteral("葉書→A４"), 210},
        {QStringLiteral("葉書→Ｂ５"), 180},
        {QStringLiteral("Ｂ５ → Ａ４"), 115},
        {QStringLiteral("等倍"), 100},
        {QStringLiteral("Ａ４ → Ｂ５"), 87},
        {QStringLiteral("B５ → 葉書"), 55},
        {QStringLiteral("Ａ４ → 葉書"), 48},
    };
    return presets;
}

int presetIndexFor(int percent)
{
    const QList<ScalePreset>& presets = scalePresets();
    for (qsizetype i = 0; i < presets.size(); ++i) {
        if (presets.at(i).percent == percent)
            return int(i);
    }
    return -1;
}

int steppedMagnification(int percent, int delta)
{
    // 209 stepped by +1 gives 210, and a further +1 stays at 210.
    return std::clamp(percent + delta, kMinFormMagnification, kMaxFormMagnification);
}

QString shiftAmountText(double mm)
{
    // Shifts are whole halves of a millimetre: fifteen digits write any of them without an exponent.
    return QString::number(std::abs(mm), 'g', 15);
}

QString horizontalShiftText(double shiftXmm)
{
    // The word carries the sign, so the amount is written without it: -0.5 reads "左へ0.5mm" and 0
    // reads "右へ0mm".
    return (shiftXmm >= 0 ? QStringLiteral("右へ") : QStringLiteral("左へ")) + shiftAmountText(shiftXmm)
        + QStringLiteral("mm");
}

QString verticalShiftText(double shiftYmm)
{
    return (shiftYmm >= 0 ? QStringLiteral("下へ") : QStringLiteral("上へ")) + shiftAmountText(shiftYmm)
        + QStringLiteral("mm  移動");
}

} // namespace tw::formtools
