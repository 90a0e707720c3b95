// The copies rules: which characters the box takes, the count a text stands for, the arrows' range.
#include "print/dialogs/CopiesInput.h"

#include <gtest/gtest.h>

using namespace tw::print;

namespace {

TEST(CopiesBox, TakesDigitsAndBackspaceOnly)
{
    for (QChar c : QStringLiteral("0123456789\b"))
        EXPECT_TRUE(copiesBoxAccepts(c)) << int(c.unicode());
    // The full-width digits matter: QChar::isDigit() accepts them, so a check built on it would
    // fail here. The minus sign and the stop are refused too, so no negative or broken number can
    // be typed.
    for (QChar c : QStringLiteral("a-+.,e ０１\t"))
        EXPECT_FALSE(copiesBoxAccepts(c)) << int(c.unicode());
}

struct CountCase {
    QString text;
    int copies;
};

class CopiesFromText : public ::testing::TestWithParam<CountCase> {};

TEST_P(CopiesFromText, EmptyMeansOneAndTheCountStaysWithin999)
{
    EXPECT_EQ(copiesFromText(GetParam().text), GetParam().copies);
}

// "0" and "000" are raised to 1 and "5000" is lowered to 999. "012" gives 12, so a leading zero
// does not mean octal, which would give 10.
INSTANTIATE_TEST_SUITE_P(Texts, CopiesFromText,
                         ::testing::Values(CountCase{"", 1}, CountCase{"0", 1}, CountCase{"000", 1}, CountCase{"7", 7},
                                           CountCase{"012", 12}, CountCase{"999", 999}, CountCase{"5000", 999}));

TEST(CopiesArrows, StopAtOneAnd999)
{
    // Each end is tried from one step inside and from the limit itself, where the arrow must
    // neither wrap round nor go past.
    EXPECT_EQ(steppedCopies(998, +1), 999);
    EXPECT_EQ(steppedCopies(999, +1), 999);
    EXPECT_EQ(steppedCopies(2, -1), 1);
    EXPECT_EQ(steppedCopies(1, -1), 1);
}

} // namespace
