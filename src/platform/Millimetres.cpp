/*
 * Turns twips into millimetre text by rounding to whole tenths first and then formatting integers,
 * so no stray floating-point digits can appear.
 */
#include "platform/Millimetres.h"

#include "platform/Rounding.h"

#include <cmath>

namespace tw::platform {

QString FormatMillimetres(double twips)
{
    if (!std::isfinite(twips))
        return QStringLiteral("0");
    const qint64 tenths = Int(std::fabs(twips) / 5.67 + 0.5);
    // Tested after rounding so that −2 twips (0 tenths) gives "0", not "-0".
    if (tenths == 0)
        return QStringLiteral("0");
    QString text = QString::number(tenths / 10);
    if (tenths % 10 != 0)
        text += QLatin1Char('.') + QString::number(tenths % 10);
    return twips < 0 ? QLatin1Char('-') + text : text;
}

QString FormatPosition(double xTwips, double yTwips)
{
    return FormatMillimetres(xTwips) + QStringLiteral(":  ") + FormatMillimetres(yTwips);
}

} // namespace tw::platform
