// Twips written as millimetres for the status bar and the size labels.
#include "platform/Millimetres.h"

#include <gtest/gtest.h>

#include <limits>

using tw::platform::FormatMillimetres;
using tw::platform::FormatPosition;

// One millimetre is 56.7 twips, so 567 reads 10 and 1194 (21.06 mm) reads 21.1. The pair 2.835 and
// 2.834 brackets 0.05 mm, the point where the first tenth appears; nearer to zero than that, -1
// must read 0 and not -0.
TEST(FormatMillimetres, WritesTenthsInTheShortestFormWithTheTwipsSign)
{
    const struct {
        double twips;
        const char* text;
    } cases[] = {
        {10, "0.2"},     {-10, "-0.2"},    {567, "10"},      {0, "0"},
        {1, "0"},        {-1, "0"},        {2.835, "0.1"},   {2.834, "0"},
        {-2.835, "-0.1"}, {5.67 * 1234, "123.4"}, {11907, "210"}, {16840, "297"},
        {1190.7, "21"},  {-567, "-10"},    {1193, "21"},       {1194, "21.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMillimetres(c.twips), QString::fromLatin1(c.text)) << c.twips;
}

TEST(FormatMillimetres, NonFiniteValuesReadAsZero)
{
    EXPECT_EQ(FormatMillimetres(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0"));
    EXPECT_EQ(FormatMillimetres(std::numeric_limits<double>::infinity()), QStringLiteral("0"));
}

// Both axes take the same millimetre form: 567 gives 10, and -10 gives -0.2.
TEST(FormatPosition, JoinsBothAxesWithAColonAndTwoSpaces)
{
    EXPECT_EQ(FormatPosition(567, -10), QStringLiteral("10:  -0.2"));
}
