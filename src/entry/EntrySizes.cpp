/*
 * Supplies the font size list and converts between its texts and numbers, in the C locale so that
 * the decimal sign is a point whatever the user's settings.
 */
#include "entry/EntrySizes.h"

#include "platform/Rounding.h"

#include <QLocale>

namespace tw::entry {

QStringList entrySizeTexts()
{
    return {QStringLiteral(" 8"), QStringLiteral(" 9"), QStringLiteral("10"), QStringLiteral("11"),
            QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
            QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
            QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
}

double entrySizeNumber(const QString& text)
{
    bool ok = false;
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? number : 0.0;
}

int selectEntrySize(QStringList& entries, double sizePoints)
{
    // 10.5 gives 11 and selects the "11" entry; 13.4 gives 13, matches none of the fixed entries
    // and is appended as "13.4".
    const int wanted = platform::Int(sizePoints + 0.5);
    for (int i = 0; i < entries.size(); ++i) {
        if (entrySizeNumber(entries[i]) == wanted)
            return i;
    }
    entries.append(QLocale::c().toString(sizePoints, 'g', QLocale::FloatingPointShortest));
    return int(entries.size()) - 1;
}

} // namespace tw::entry
