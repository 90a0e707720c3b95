// The roundings: halves to even, halves away from zero, floor, 16-bit wrap and clamp.
#include "platform/Rounding.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tw::platform;

// Usable where a constant is needed.
static_assert(roundHalfEven(2.5) == 2 && roundHalfAway(2.5) == 3 && Int(-2.5) == -3 && wrap16(32768) == -32768);

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr qint32 kMax = std::numeric_limits<qint32>::max();
constexpr qint32 kMin = std::numeric_limits<qint32>::min();

// One input with the result expected from each of the three rules; -2.5, for example, gives -2, -3
// and -3.
struct RoundCase {
    double x;
    qint32 halfEven;
    qint32 halfAway;
    qint32 floor;
};

} // namespace

class RoundingTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundingTest, RoundsAsEachRuleSays)
{
    const RoundCase c = GetParam();
    EXPECT_EQ(roundHalfEven(c.x), c.halfEven) << c.x;
    EXPECT_EQ(roundHalfAway(c.x), c.halfAway) << c.x;
    EXPECT_EQ(Int(c.x), c.floor) << c.x;
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundingTest,
    ::testing::Values(RoundCase{0.0, 0, 0, 0}, RoundCase{0.5, 0, 1, 0}, RoundCase{1.5, 2, 2, 1},
                      RoundCase{2.5, 2, 3, 2}, RoundCase{3.5, 4, 4, 3}, RoundCase{-0.5, 0, -1, -1},
                      RoundCase{-1.5, -2, -2, -2}, RoundCase{-2.5, -2, -3, -3}, RoundCase{-3.5, -4, -4, -4},
                      RoundCase{2.4999999, 2, 2, 2}, RoundCase{2.5000001, 3, 3, 2}, RoundCase{-2.5000001, -3, -3, -3},
                      RoundCase{-0.1, 0, 0, -1}, RoundCase{-3.0, -3, -3, -3}, RoundCase{7.0, 7, 7, 7},
                      RoundCase{11906.5, 11906, 11907, 11906}, RoundCase{2147483646.5, 2147483646, kMax, 2147483646},
                      // Outside the 32-bit range: clamped; NaN: 0.
                      RoundCase{1e12, kMax, kMax, kMax}, RoundCase{-1e12, kMin, kMin, kMin},
                      RoundCase{kInf, kMax, kMax, kMax}, RoundCase{-kInf, kMin, kMin, kMin},
                      RoundCase{-2147483648.4, kMin, kMin, kMin}, RoundCase{kNaN, 0, 0, 0}));

// A 32-bit value brought to 16 bits in two ways: wrapped modulo 65536, or held at the nearer
// limit.
struct Int16Case {
    qint32 v;
    qint16 wrapped;
    qint16 clamped;
};

class Int16Test : public ::testing::TestWithParam<Int16Case> {};

TEST_P(Int16Test, WrapsAndClampsTo16Bits)
{
    EXPECT_EQ(wrap16(GetParam().v), GetParam().wrapped) << GetParam().v;
    EXPECT_EQ(toInt16Clamped(GetParam().v), GetParam().clamped) << GetParam().v;
}

// 32768 wraps to 32768 - 65536 = -32768 but clamps to 32767, and -32769 wraps the other way to
// 32767. The 32-bit extremes keep just their low 16 bits when wrapped: all ones for the maximum,
// which read as -1, and all zeros for the minimum.
INSTANTIATE_TEST_SUITE_P(Values, Int16Test,
                         ::testing::Values(Int16Case{0, 0, 0}, Int16Case{32767, 32767, 32767},
                                           Int16Case{32768, -32768, 32767}, Int16Case{65535, -1, 32767},
                                           Int16Case{65536, 0, 32767}, Int16Case{-32768, -32768, -32768},
                                           Int16Case{-32769, 32767, -32768}, Int16Case{kMax, -1, 32767},
                                           Int16Case{kMin, 0, -32768}));
