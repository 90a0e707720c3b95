/*
 * Formats a scaled length as millimetre text and judges such text against a limit; text that is
 * not a number counts as within it.
 */
#include "inserts/ScaleLabels.h"

#include "platform/Millimetres.h"

namespace tw::inserts {

QString scaledSizeText(double lengthTwips, int percent)
{
    return platform::FormatMillimetres(lengthTwips * percent / 100.0);
}

bool sizeTextAboveLimit(const QString& shownText, double limitMm)
{
    bool ok = false;
    const double shown = shownText.toDouble(&ok);
    return ok && shown > limitMm;
}

} // namespace tw::inserts
