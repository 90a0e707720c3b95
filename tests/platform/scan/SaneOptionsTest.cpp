// Choosing a device's mode from its own wording, and moving numbers into what an option allows.
#include "platform/scan/SaneOptions.h"

#include <gtest/gtest.h>

using namespace tw::scan;

struct ModeCase {
    const char* name;
    QStringList offered;
    const char* blackWhite;  // "" when none
    const char* grey;
    const char* colour;
};

class ScanModeChoice : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ScanModeChoice, TakesTheModeInTheDevicesOwnWords)
{
    const ModeCase& c = GetParam();
    // A mode the device lacks becomes an empty string, which compares equal to the "" in the
    // table.
    auto text = [&](ScanColourMode m) { return scanModeValue(m, c.offered).value_or(QString()); };
    EXPECT_EQ(text(ScanColourMode::BlackWhite), QString::fromUtf8(c.blackWhite));
    EXPECT_EQ(text(ScanColourMode::Grey), QString::fromUtf8(c.grey));
    EXPECT_EQ(text(ScanColourMode::Colour), QString::fromUtf8(c.colour));
}

// Lists as backends word them (test, pixma, fujitsu, epson2, brother, a halftone-first one).
INSTANTIATE_TEST_SUITE_P(
    Backends, ScanModeChoice,
    ::testing::Values(
        ModeCase{"TestBackend", {"Gray", "Color"}, "", "Gray", "Color"},
        ModeCase{"Standard", {"Color", "Gray", "Lineart"}, "Lineart", "Gray", "Color"},
        ModeCase{"HalftoneFirst", {"Halftone", "Lineart", "Gray", "Color"}, "Lineart", "Gray", "Color"},
        ModeCase{"Binary", {"Binary", "Gray", "Color"}, "Binary", "Gray", "Color"},
        ModeCase{"OwnWords",
                 {"Black & White", "Gray[Error Diffusion]", "True Gray", "24bit Color[Fast]", "24bit Color"},
                 "Black & White", "True Gray", "24bit Color"},
        ModeCase{"ColourOnly", {"Color"}, "", "", "Color"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Builds a descriptor for a single number. Only the pointer to the range is kept, so the range
// must outlive the descriptor; null means no constraint.
SANE_Option_Descriptor numberOption(SANE_Value_Type type, const SANE_Range* range)
{
    SANE_Option_Descriptor d{};
    d.type = type;
    d.size = sizeof(SANE_Word);
    d.constraint_type = range ? SANE_CONSTRAINT_RANGE : SANE_CONSTRAINT_NONE;
    d.constraint.range = range;
    return d;
}

} // namespace

TEST(SaneOptionValues, ARangeClampsAndKeepsToItsStep)
{
    const SANE_Range dpi{1, 1200, 100}; // 1, 101, 201 …
    const auto option = numberOption(SANE_TYPE_INT, &dpi);
    // Steps count from the minimum, not from zero: (300 - 1) / 100 is 2.99, nearest 3, so the
    // result is 1 + 300 = 301.
    EXPECT_EQ(nearestAllowed(option, 300), 301);
    EXPECT_EQ(nearestAllowed(option, 250), 201);
    // 5000 clamps to 1200, but 1 + 12 × 100 = 1201 lies outside, so the result falls back one
    // step.
    EXPECT_EQ(nearestAllowed(option, 5000), 1101) << "the last step inside the range";
    EXPECT_EQ(nearestAllowed(option, -3), 1);

    // A step of 0 leaves the range continuous. Values go in and out as plain millimetres while the
    // range holds 16.16 fixed point, hence the tolerance of 1e-4: one unit is about 1.5e-5.
    const SANE_Range mm{SANE_FIX(0.0), SANE_FIX(215.9), 0};
    const auto fixed = numberOption(SANE_TYPE_FIXED, &mm);
    EXPECT_NEAR(nearestAllowed(fixed, 297.0), 215.9, 1e-4);
    EXPECT_NEAR(nearestAllowed(fixed, 210.0), 210.0, 1e-4);
}

TEST(SaneOptionValues, AWordListTakesTheNearestEntry)
{
    // The first word is the number of entries and not a resolution. Asking for 10 shows it: 4
    // would be nearer than 75 if it were read as an entry.
    const SANE_Word resolutions[] = {4, 75, 150, 300, 600};
    SANE_Option_Descriptor option = numberOption(SANE_TYPE_INT, nullptr);
    option.constraint_type = SANE_CONSTRAINT_WORD_LIST;
    option.constraint.word_list = resolutions;
    EXPECT_EQ(nearestAllowed(option, 300), 300);
    EXPECT_EQ(nearestAllowed(option, 400), 300);
    EXPECT_EQ(nearestAllowed(option, 500), 600);
    EXPECT_EQ(nearestAllowed(option, 10), 75);
}

TEST(SaneOptionValues, ToneSharesRunFromTheNeutralValueToTheEnds)
{
    // A range around 0 (brightness −100 … 100 %): 0 is neutral.
    EXPECT_DOUBLE_EQ(valueInRange(0.0, -100, 100), 0);
    // The share runs from -1 to 1 and is scaled from the neutral value to the end on its side:
    // half of 0 to 100 is 50.
    EXPECT_DOUBLE_EQ(valueInRange(0.5, -100, 100), 50);
    EXPECT_DOUBLE_EQ(valueInRange(-1.0, -100, 100), -100);
    EXPECT_DOUBLE_EQ(valueInRange(3.0, -100, 100), 100) << "clamped";
    // A range of levels (0 … 255): the middle is neutral.
    EXPECT_DOUBLE_EQ(valueInRange(0.0, 0, 255), 127.5);
    EXPECT_DOUBLE_EQ(valueInRange(1.0, 0, 255), 255);
    EXPECT_DOUBLE_EQ(valueInRange(-1.0, 0, 255), 0);
    // An uneven range around 0: each side scales to its own end.
    EXPECT_DOUBLE_EQ(valueInRange(0.5, -50, 200), 100);
    // Half of the way from 0 to -50, untouched by the 200 on the other side.
    EXPECT_DOUBLE_EQ(valueInRange(-0.5, -50, 200), -25);
}
