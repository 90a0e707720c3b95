// The scale and position of the form image on the page: presets, steps and the texts that show them.
#pragma once

#include <QList>
#include <QString>

namespace tw::formtools {

inline constexpr int kMinFormMagnification = 40;
inline constexpr int kMaxFormMagnification = 210;
inline constexpr double kFormShiftStepMm = 0.5;
// The up and down buttons and the arrows repeat their step this often while held.
inline constexpr int kScaleRepeatMs = 200;

struct ScalePreset {
    QString caption;
    int percent = 100;
};

// The options of the frame "拡大・縮小調整", from top to bottom.
const QList<ScalePreset>& scalePresets();

// The option whose percent equals the value, or -1 when none does.
int presetIndexFor(int percent);

// One step of the up (+1) or down (-1) button, kept within 40..210.
int steppedMagnification(int percent, int delta);

// A shift's amount as the labels and the copier display write it: the usual decimal text of its
// absolute value ("0", "0.5", "12.5").
QString shiftAmountText(double mm);

// "右へ" (0 or more) or "左へ", the amount, "mm".
QString horizontalShiftText(double shiftXmm);
// "下へ" (0 or more) or "上へ", the amount, "mm  移動".
QString verticalShiftText(double shiftYmm);

} // namespace tw::formtools
