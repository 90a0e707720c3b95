// The size a picture takes on the page at 100 %: resolution rule, width limit, scans without a resolution.
#include "inserts/PictureSize.h"

#include <gtest/gtest.h>

using namespace tw::inserts;

namespace {

// Selects which of the three size functions a row exercises. File and Scan both take a resolution
// but differ without one: a file then counts one pixel for one pixel, while a scan counts as 300
// dpi.
enum class Source { File, Scan, Plain };

// One row of the table. A dpi of 0 stands for a picture that carries no resolution, and tpp is
// twips per pixel: 15 means 1440 / 15 = 96 pixels to the inch.
struct SizeCase {
    const char* name;
    Source source;
    qint64 width;
    qint64 height;
    int dpi;
    int tpp;
    PictureSizePx expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SizeCase. A failing row is then reported by its name instead of a byte dump.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class PictureSizeRules : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSizeRules, GiveThePixelSizeOnThePage)
{
    const SizeCase& c = GetParam();
    PictureSizePx size;
    switch (c.source) {
    // The same tpp goes in for both axes, so these rows cover square pixels only.
    case Source::File: size = filePictureSize(c.width, c.height, c.dpi, c.tpp, c.tpp); break;
    case Source::Scan: size = scanPictureSize(c.width, c.height, c.dpi, c.tpp, c.tpp); break;
    // The plain rule takes no resolution, so the dpi of such a row has no effect.
    case Source::Plain: size = plainPictureSize(c.width, c.height, c.tpp); break;
    }
    EXPECT_EQ(size.width, c.expected.width);
    EXPECT_EQ(size.height, c.expected.height);
    // The flag can't be derived by comparing sizes. A file with a resolution reports true even
    // when 96 dpi leaves it at 200 × 100, a small scan reports false although it shrinks to 192 ×
    // 96, and a cut to the width limit reports true for each source.
    EXPECT_EQ(size.scaled, c.expected.scaled);
}

// The limit of 8420 twips is rounded to whole pixels: 8420 / 15 = 561.3 gives 561, and 8420 / 12 =
// 701.7 gives 702. Row names become test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, PictureSizeRules,
    ::testing::Values(
        // 2480 × 1440 / (300 × 15) = 794 pixels, 11910 twips: above 8420, cut to 561 × 794.
        SizeCase{"A4ScanAt300DpiIsCutTo561", Source::Scan, 2480, 3508, 300, 15, {561, 794, true}},
        SizeCase{"A4ScanWithoutResolutionCountsAs300Dpi", Source::Scan, 2480, 3508, 0, 15, {561, 794, true}},
        // A small scan stays at its resolution's size; its height comes from its own resolution.
        SizeCase{"SmallScanAt300Dpi", Source::Scan, 600, 300, 300, 15, {192, 96, false}},
        SizeCase{"ScanTooSmallForAPixel", Source::Scan, 1, 1, 300, 15, {0, 0, false}},
        SizeCase{"FileAtScreenResolutionKeepsItsPixels", Source::File, 200, 100, 96, 15, {200, 100, true}},
        SizeCase{"FileAt300DpiShrinks", Source::File, 600, 300, 300, 15, {192, 96, true}},
        SizeCase{"FileWithoutResolutionIsItsPixelSize", Source::File, 200, 100, 0, 15, {200, 100, false}},
        // 720 × 1440 / (72 × 15) = 960, cut to 561; 561 × 360 / 720 = 280.5 rounds to even 280.
        SizeCase{"FileAt72DpiIsCutAndRoundsHalvesToEven", Source::File, 720, 360, 72, 15, {561, 280, true}},
        SizeCase{"WidestFileThatFits", Source::File, 561, 100, 0, 15, {561, 100, false}},
        SizeCase{"OnePixelTooWide", Source::File, 562, 100, 0, 15, {561, 100, true}},
        SizeCase{"TinyFileAtHighResolutionStaysOnePixel", Source::File, 1, 1, 600, 15, {1, 1, true}},
        SizeCase{"OtherScreenResolution", Source::File, 1200, 600, 0, 12, {702, 351, true}},
        SizeCase{"GifOrClipboardIgnoreResolution", Source::Plain, 400, 200, 0, 15, {400, 200, false}},
        SizeCase{"WideClipboardPictureIsCut", Source::Plain, 1000, 500, 0, 15, {561, 280, true}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
