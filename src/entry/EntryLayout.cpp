/*
 * Splits the inner rectangle into an input area above and a tool bar along the bottom.
 */
#include "entry/EntryLayout.h"

#include <algorithm>

namespace tw::entry {

EntryLayout entryLayout(const QRect& inner, int toolBarHeight)
{
    const int height = inner.height();
    // For height 100, a bar of 30 leaves 70 for input; a bar of 120 leaves the input all 100 and
    // starts at the top.
    const int inputHeight = toolBarHeight < height ? height - toolBarHeight : height;
    const int toolBarTop = inner.top() + std::max(0, height - toolBarHeight);
    return {QRect(inner.left(), inner.top(), inner.width(), inputHeight),
            QRect(inner.left(), toolBarTop, inner.width(), toolBarHeight)};
}

} // namespace tw::entry
