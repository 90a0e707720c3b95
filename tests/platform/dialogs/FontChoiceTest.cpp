/*
 * Pins the conversions between a font request, in whole points with a bold flag, and a font
 * record, in height with a numeric weight, and then the font question built on them. Value tables
 * fix the rounding in both directions and the rule for bold, and two tests check the copying of
 * the other fields. The last two tests run ShowFontDialog on scripted prompts: an answer queued
 * before the call is taken as confirmation, and an empty queue acts as a cancel.
 */
#include "platform/dialogs/FontChoice.h"

#include "platform/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tw::platform;
using tw::platform::FontRequest;
using tw::platform::ScriptedPrompts;

struct PointsToHeight {
    double points;
    qint32 height;
};

class HeightFromPoints : public ::testing::TestWithParam<PointsToHeight> {};

// Height is points / 0.75, so 12 gives 16 and 10 gives 13.33, which rounds down to 13.
TEST_P(HeightFromPoints, IsSizeOverThreeQuartersHalvesToEven)
{
    EXPECT_EQ(heightFromPoints(GetParam().points), GetParam().height);
}

// The last two sizes are exact ties, as 0.375 and 1.125 have no binary rounding error. Rounding
// halves up would turn 0.5 into 1, and truncating would turn 1.5 into 1, so the pair admits only
// halves to even.
INSTANTIATE_TEST_SUITE_P(Sizes, HeightFromPoints,
                         ::testing::Values(PointsToHeight{12, 16}, PointsToHeight{10.5, 14}, PointsToHeight{9, 12},
                                           PointsToHeight{8, 11},  // 10.67
                                           PointsToHeight{10, 13}, // 13.33
                                           PointsToHeight{1, 1}, PointsToHeight{72, 96}, PointsToHeight{0, 0},
                                           PointsToHeight{0.375, 0},    // 0.5 → 0
                                           PointsToHeight{1.125, 2})); // 1.5 → 2

struct HeightToPoints {
    qint32 height;
    qint32 points;
};

class PointsFromHeight : public ::testing::TestWithParam<HeightToPoints> {};

// The sign of the height is dropped before scaling: -18 and 18 both give 13.5 and so 14. Ties go
// to the even neighbour, so 22 gives 16.5 and then 16, and 30 gives 22.5 and then 22.
TEST_P(PointsFromHeight, IsMagnitudeTimesThreeQuartersHalvesToEven)
{
    EXPECT_EQ(pointsFromHeight(GetParam().height), GetParam().points);
}

// The lowest qint32 has no positive counterpart in that type, so its magnitude must be taken in a
// wider one: 2147483648 * 0.75 = 1610612736, which fits again.
INSTANTIATE_TEST_SUITE_P(Heights, PointsFromHeight,
                         ::testing::Values(HeightToPoints{16, 12}, HeightToPoints{14, 10}, // 10.5 → 10
                                           HeightToPoints{18, 14},                         // 13.5 → 14
                                           HeightToPoints{-14, 10}, HeightToPoints{-18, 14}, HeightToPoints{22, 16},
                                           HeightToPoints{30, 22}, HeightToPoints{0, 0}, HeightToPoints{2, 2},
                                           HeightToPoints{std::numeric_limits<qint32>::min(), 1610612736}));

struct WeightCase {
    qint32 weight;
    bool bold;
};

class BoldFromWeight : public ::testing::TestWithParam<WeightCase> {};

// Weights lighter than 400 count as bold too, so a threshold such as "at least 700" would fail on
// 0, 300 and 401.
TEST_P(BoldFromWeight, IsBoldUnlessTheWeightIsExactly400)
{
    FontRecord record{QStringLiteral("ＭＳ 明朝"), 16, GetParam().weight, false, false, false, 0};
    EXPECT_EQ(fontRequestFrom(record).bold, GetParam().bold);
}

INSTANTIATE_TEST_SUITE_P(Weights, BoldFromWeight,
                         ::testing::Values(WeightCase{400, false}, WeightCase{700, true}, WeightCase{300, true},
                                           WeightCase{0, true}, WeightCase{401, true}, WeightCase{900, true}));

TEST(FontRecordConversion, PresetRecordCarriesHeightWeightAndStyles)
{
    // Strike-out is off while underline is on, so exchanging the two in the conversion would show.
    const FontRequest request{QStringLiteral("ＭＳ Ｐゴシック"), 12, true, true, false, true, 0x0000FFu};
    const FontRecord record = fontRecordFor(request);
    EXPECT_EQ(record.faceName, QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(record.height, 16);
    EXPECT_EQ(record.weight, 700);
    EXPECT_TRUE(record.italic);
    EXPECT_FALSE(record.strikeOut);
    EXPECT_TRUE(record.underline);
    EXPECT_EQ(record.colour, 0x0000FFu);
    // The fields left out of the braces take their defaults; only the bold flag matters for the
    // weight.
    EXPECT_EQ(fontRecordFor(FontRequest{"x", 12, false}).weight, 400);
}

TEST(FontRecordConversion, ConfirmedRecordGivesWholePointsAndFlags)
{
    // FontRecord takes its flags in the order italic, underline, strike-out, whereas FontRequest
    // takes bold, italic, strike-out, underline. Mixing up the two orders still compiles.
    const FontRecord record{QStringLiteral("IPAGothic"), -14, 400, false, true, true, 0x00FF00u};
    const FontRequest request = fontRequestFrom(record);
    EXPECT_EQ(request.faceName, QStringLiteral("IPAGothic"));
    EXPECT_EQ(request.sizePoints, 10);
    EXPECT_FALSE(request.bold);
    EXPECT_FALSE(request.italic);
    EXPECT_TRUE(request.underline);
    EXPECT_TRUE(request.strikeOut);
    EXPECT_EQ(request.colour, 0x00FF00u);
}

TEST(ShowFontDialog, PresetsTheDialogAndFillsTheChoiceOnConfirmation)
{
    ScriptedPrompts prompts;
    // Every field of this answer differs from the preset passed below, so a choice filled from the
    // preset instead of the answer would fail.
    prompts.queueFont(FontRequest{QStringLiteral("ＭＳ ゴシック"), 14, true, false, true, false, 0x000080u});
    FontChoice choice;
    // The colour comes before the size here, and the four flags are bold, italic, strike-out and
    // underline.
    ASSERT_TRUE(ShowFontDialog(prompts, QStringLiteral("ＭＳ 明朝"), 0x0000FFu, 12, false, true, false, true, choice));

    // Stops the test when nothing was asked, because the next line reads the first entry.
    ASSERT_EQ(prompts.fontRequests().size(), 1);
    const FontRequest& preset = prompts.fontRequests()[0];
    EXPECT_EQ(preset.faceName, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(preset.sizePoints, 12);
    EXPECT_FALSE(preset.bold);
    EXPECT_TRUE(preset.italic);
    EXPECT_FALSE(preset.strikeOut);
    EXPECT_TRUE(preset.underline);
    EXPECT_EQ(preset.colour, 0x0000FFu);

    EXPECT_EQ(choice.name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(choice.size, 14);
    EXPECT_TRUE(choice.bold);
    EXPECT_FALSE(choice.italic);
    EXPECT_TRUE(choice.strikethrough);
    EXPECT_FALSE(choice.underline);
    EXPECT_EQ(choice.colour, 0x000080u);
}

TEST(ShowFontDialog, CancelLeavesTheLastChoiceUnchanged)
{
    ScriptedPrompts prompts;
    // The old choice differs from the arguments below, so overwriting it with the preset on a
    // cancel would be noticed.
    FontChoice choice{QStringLiteral("ＭＳ Ｐ明朝"), 20, true, true, true, true, 0x123456u};
    EXPECT_FALSE(ShowFontDialog(prompts, QStringLiteral("ＭＳ 明朝"), 0, 12, false, false, false, false, choice));
    EXPECT_EQ(prompts.fontRequests().size(), 1);
    EXPECT_EQ(choice.name, QStringLiteral("ＭＳ Ｐ明朝"));
    EXPECT_EQ(choice.size, 20);
    EXPECT_TRUE(choice.bold && choice.italic && choice.strikethrough && choice.underline);
    EXPECT_EQ(choice.colour, 0x123456u);
}
