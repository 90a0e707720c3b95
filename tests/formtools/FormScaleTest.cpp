/*
 * Checks the plain rules behind the scale dialog without opening it: the preset table, the lookup
 * from a percent to its preset, the limited step and the shift texts. Captions and order matter,
 * as the lookup returns a position in the table.
 */
#include "formtools/FormScale.h"

#include <gtest/gtest.h>

using namespace tw::formtools;

TEST(FormScale, PresetsFromTopToBottomWithTheirPercents)
{
    const QList<std::pair<QString, int>> expected{
        {QStringLiteral("葉書→A４"), 210},  {QStringLiteral("葉書→Ｂ５"), 180}, {QStringLiteral("Ｂ５ → Ａ４"), 115},
        {QStringLiteral("等倍"), 100},       {QStringLiteral("Ａ４ → Ｂ５"), 87}, {QStringLiteral("B５ → 葉書"), 55},
        {QStringLiteral("Ａ４ → 葉書"), 48},
    };
    ASSERT_EQ(scalePresets().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(scalePresets().at(i).caption, expected.at(i).first) << i;
        EXPECT_EQ(scalePresets().at(i).percent, expected.at(i).second) << i;
        // Looking up each percent must lead back to its own row, which also shows that no two
        // presets share a percent.
        EXPECT_EQ(presetIndexFor(expected.at(i).second), i);
    }
}

TEST(FormScale, APercentOfNoPresetSelectsNone)
{
    for (int percent : {101, 99, 40, 211, 0})
        EXPECT_EQ(presetIndexFor(percent), -1) << percent;
}

TEST(FormScale, StepsStayWithin40And210)
{
    const struct {
        // A step at a limit stays put, and 209 and 41 may still reach it: both limits are allowed
        // values.
        int from, delta, to;
    } cases[] = {{100, +1, 101}, {100, -1, 99}, {210, +1, 210}, {209, +1, 210}, {40, -1, 40}, {41, -1, 40}};
    for (const auto& c : cases)
        EXPECT_EQ(steppedMagnification(c.from, c.delta), c.to) << c.from << " " << c.delta;
}

TEST(FormScale, ShiftTextsNameTheDirectionAndTheAmount)
{
    const struct {
        double mm;
        const char* horizontal;
        const char* vertical;
    } cases[] = {
        {0.0, "右へ0mm", "下へ0mm  移動"},
        {0.5, "右へ0.5mm", "下へ0.5mm  移動"},
        {-0.5, "左へ0.5mm", "上へ0.5mm  移動"},
        {12.5, "右へ12.5mm", "下へ12.5mm  移動"},
        {-5.0, "左へ5mm", "上へ5mm  移動"},
        {-0.0, "右へ0mm", "下へ0mm  移動"},
        {123456.5, "右へ123456.5mm", "下へ123456.5mm  移動"},
    };
    // Negative zero must read like zero, with no minus sign and no left or up. 123456.5 has seven
    // significant digits, one more than Qt's default number format keeps.
    for (const auto& c : cases) {
        EXPECT_EQ(horizontalShiftText(c.mm), QString::fromUtf8(c.horizontal)) << c.mm;
        EXPECT_EQ(verticalShiftText(c.mm), QString::fromUtf8(c.vertical)) << c.mm;
    }
}
