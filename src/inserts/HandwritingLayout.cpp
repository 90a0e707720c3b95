/*
 * Turns the pad's twip constants into the drawable lines and numbers of two rulers, one below the
 * drawing area and one to its left. Nothing is cached or painted here; the caller converts the
 * twips to pixels and must take baseLines in the order bottom, then left.
 */
#include "inserts/HandwritingLayout.h"

namespace tw::inserts::padlayout {

namespace {

constexpr int kBottomTicks = 70;
constexpr int kLeftTicks = 30;
constexpr int kStep = TwipsPerPageMillimetre;

} // namespace

Rulers rulers()
{
    Rulers r;
    const int left = DrawingArea.left();
    const int top = DrawingArea.top();
    const int bottom = top + DrawingArea.height(); // 6930
    // Tick 70 falls at 70 × 227 + 720 = 16610 twips, just short of the area's right edge at 16635.
    for (int i = 1; i <= kBottomTicks; ++i) {
        const int x = i * kStep + left;
        r.ticks.append(QLine(x, bottom, x, i % 5 == 0 ? 7290 : 7170));
        if (i % 10 == 0)
            r.labels.append({QPoint(i * kStep + 675, 7260), QString::number(i / 10)});
    }
    // The left ruler counts downwards from the area's top; tick 30 lands at 30 × 227 + 120 = 6930,
    // exactly on the bottom edge.
    for (int i = 1; i <= kLeftTicks; ++i) {
        const int y = i * kStep + top;
        r.ticks.append(QLine(i % 5 == 0 ? 360 : 480, y, left, y));
        if (i % 10 == 0)
            r.labels.append({QPoint(180, i * kStep), QString::number(i / 10)});
    }
    r.baseLines.append(QLine(left, bottom, 16612, bottom));
    r.baseLines.append(QLine(left, top, left, 6932));
    r.labels.append({QPoint(60, 7300), QStringLiteral("(cm)")});
    return r;
}

} // namespace tw::inserts::padlayout
