// Millimetres as the status bar and the size labels show them.
#pragma once

#include <QString>

namespace tw::platform {

// Twips as millimetres with at most one decimal: the tenths are floor(|t| / 5.67 + 0.5), the
// sign is the twips' own (halves away from zero), and the number is written in its shortest form
// with a period: 10 → "0.2", −10 → "-0.2", 567 → "10". Zero has no sign. The divisor is 5.67,
// not the exact 5.6693, so that the figures match those users already know.
QString FormatMillimetres(double twips);

// A position text: FormatMillimetres(x) + ":  " + FormatMillimetres(y).
QString FormatPosition(double xTwips, double yTwips);

} // namespace tw::platform
