// Twips per pixel from the screen's DPI and the pixel/twip conversions.
#include "platform/ScreenUnits.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <limits>

using namespace tw::platform;

struct DpiCase {
    double dpi;
    qint16 twipsPerPixel;
};

class TwipsPerPixelTest : public ::testing::TestWithParam<DpiCase> {};

TEST_P(TwipsPerPixelTest, IsRoundedHalfToEven)
{
    EXPECT_EQ(twipsPerPixelFromDpi(GetParam().dpi), GetParam().twipsPerPixel) << GetParam().dpi;
}

// An inch has 1440 twips, so the factor is 1440 / dpi: 100 dpi gives 14.4, hence 14. Zero,
// negative and NaN densities fall back to the 15 of 96 dpi. The result stays within 1 to 32767:
// 1e-6 dpi would overflow 16 bits, and 1e6 dpi or infinity would round to 0, which could not serve
// as a divisor.
INSTANTIATE_TEST_SUITE_P(
    Dpi, TwipsPerPixelTest,
    ::testing::Values(DpiCase{96, 15}, DpiCase{120, 12}, DpiCase{144, 10}, DpiCase{72, 20}, DpiCase{100, 14},
                      DpiCase{192, 8},  // 7.5 → 8
                      DpiCase{320, 4},  // 4.5 → 4
                      DpiCase{576, 2},  // 2.5 → 2
                      DpiCase{0, 15}, DpiCase{-96, 15}, DpiCase{std::numeric_limits<double>::quiet_NaN(), 15},
                      DpiCase{1e-6, 32767}, DpiCase{1e6, 1}, DpiCase{std::numeric_limits<double>::infinity(), 1}));

TEST(ScreenUnits, FactorsComeFromThePrimaryScreen)
{
    // Needs a running QGuiApplication; the assertion ends the test before a null screen is read.
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TwipsPerPixelX(), twipsPerPixelFromDpi(screen->logicalDotsPerInchX()));
    EXPECT_EQ(TwipsPerPixelY(), twipsPerPixelFromDpi(screen->logicalDotsPerInchY()));
    EXPECT_GT(TwipsPerPixelX(), 0);
}

// The same value goes into both conversions, once taken as twips and once as pixels, so a row
// holds two independent results.
struct PixelCase {
    double value;
    int twipsPerPixel;
    qint32 pixelsFromTwips;
    qint32 twipsFromPixels;
};

class PixelConversionTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PixelConversionTest, ConvertsWithHalvesToEven)
{
    const PixelCase c = GetParam();
    EXPECT_EQ(pixelsFromTwips(c.value, c.twipsPerPixel), c.pixelsFromTwips) << c.value << " / " << c.twipsPerPixel;
    EXPECT_EQ(twipsFromPixels(c.value, c.twipsPerPixel), c.twipsFromPixels) << c.value << " * " << c.twipsPerPixel;
}

INSTANTIATE_TEST_SUITE_P(Values, PixelConversionTest,
                         ::testing::Values(PixelCase{1440, 15, 96, 21600}, PixelCase{11907, 15, 794, 178605},
                                           PixelCase{22.5, 15, 2, 338},   // 1.5 → 2; 337.5 → 338
                                           PixelCase{37.5, 15, 2, 562},   // 2.5 → 2; 562.5 → 562
                                           PixelCase{-37.5, 15, -2, -562}, PixelCase{7, 15, 0, 105},
                                           PixelCase{90, 12, 8, 1080},    // 7.5 → 8
                                           PixelCase{30, 0, 2, 450},      // no factor: that of 96 dpi
                                           PixelCase{30, -4, 2, 450}));
