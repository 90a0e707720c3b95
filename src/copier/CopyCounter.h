// The copy counter's rules: its range, one step, and what its three cells show.
#pragma once

#include <array>

namespace tw::copier {

inline constexpr int kMinCopyCount = 1;
inline constexpr int kMaxCopyCount = 999;
// The arrows repeat their step this often while held (tmUp, tmDown).
inline constexpr int kCounterRepeatMs = 200;
// A cell that shows the blank picture Nm.
inline constexpr int kBlankCell = -1;

// One step up (+1) or down (−1), kept within 1..999.
int steppedCopyCount(int count, int delta);

// The printer's copies as the counter takes them: within 1..999.
int copyCountFromCopies(int copies);

// The digits of the hundreds, tens and ones cells, or kBlankCell: a hundreds 0 is blank, a tens 0
// is blank below 100, a ones 0 is blank below 10. 7 shows blank, blank, 7; 105 shows 1, 0, 5.
std::array<int, 3> counterCells(int count);

} // namespace tw::copier
