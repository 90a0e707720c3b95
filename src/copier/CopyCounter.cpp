/*
 * Clamps the copy count and splits it into digits for three cells.
 */
#include "copier/CopyCounter.h"

#include <algorithm>

namespace tw::copier {

int steppedCopyCount(int count, int delta)
{
    return std::clamp(count + delta, kMinCopyCount, kMaxCopyCount);
}

int copyCountFromCopies(int copies)
{
    return std::clamp(copies, kMinCopyCount, kMaxCopyCount);
}

std::array<int, 3> counterCells(int count)
{
    const int hundreds = (count / 100) % 10;
    const int tens = (count / 10) % 10;
    const int ones = count % 10;
    // Only leading zeros go blank: 40 gives blank, 4, 0, while 0 itself would give three blanks.
    return {hundreds == 0 ? kBlankCell : hundreds, tens == 0 && count < 100 ? kBlankCell : tens,
            ones == 0 && count < 10 ? kBlankCell : ones};
}

} // namespace tw::copier
