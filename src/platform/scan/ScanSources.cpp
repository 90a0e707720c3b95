/*
 * Turns the attached scanners' names into one line of comma-ended pieces and reads such a line
 * back; both directions must keep the same separator and the same rule that an empty piece ends
 * the list.
 */
#include "platform/scan/ScanSources.h"

#include "platform/scan/SaneSession.h"

namespace tw::scan {

namespace {
constexpr std::chrono::milliseconds kWaitForRunningScan{3000};
const QChar kComma = QLatin1Char(',');
} // namespace

QStringList listScanSources()
{
    SaneSession session(kWaitForRunningScan);
    if (!session.ok())
        return {};
    return session.deviceNames();
}

QString scanSourceListText(const QStringList& names)
{
    QStringList usable;
    for (const QString& n : names)
        if (!n.isEmpty() && !n.contains(kComma))
            usable << n;
    if (usable.isEmpty())
        return {};
    // The first usable name goes in twice, as default and as list entry: "A", "B" give "A,A,B,".
    QString text = usable.first() + kComma;
    for (const QString& n : usable)
        text += n + kComma;
    return text;
}

QString scanSourceListText() { return scanSourceListText(listScanSources()); }

ScanSourceChoice parseScanSourceList(const QString& text)
{
    ScanSourceChoice choice;
    const qsizetype first = text.indexOf(kComma);
    if (first < 0)
        return choice;
    choice.defaultSource = text.left(first);
    qsizetype from = first + 1;
    for (;;) {
        const qsizetype comma = text.indexOf(kComma, from);
        // "A,A,B" yields the default A and the single source A, as B has no closing comma.
        if (comma < 0 || comma == from)
            break; // no comma after it, or an empty piece
        choice.sources << text.mid(from, comma - from);
        from = comma + 1;
    }
    return choice;
}

} // namespace tw::scan
