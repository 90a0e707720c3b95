// The size read-out of the scale dialog: millimetre texts and when they turn red.
#pragma once

#include <QString>

namespace tw::inserts {

// Sizes above these show in red: the picture would not fit on an A4 sheet.
constexpr double ScaleWidthLimitMm = 210.0;
constexpr double ScaleHeightLimitMm = 297.0;

// A length in twips at `percent` per cent, as millimetres with at most one decimal.
QString scaledSizeText(double lengthTwips, int percent);

// True when the number a size label shows lies above `limitMm`. The shown (rounded) number is
// compared, so "210" stays black and "210.1" turns red.
bool sizeTextAboveLimit(const QString& shownText, double limitMm);

} // namespace tw::inserts
