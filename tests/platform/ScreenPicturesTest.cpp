// Device pixels of a size at a pixel ratio, as pictures drawn for the screen are made.
#include "platform/ScreenPictures.h"

#include <gtest/gtest.h>

using tw::platform::devicePixels;

TEST(ScreenPictures, DevicePixelsRoundEachSideUpAndKeepAtLeastOne)
{
    const struct {
        QSize size;
        double ratio;
        QSize expected;
    } cases[] = {
        {{794, 1123}, 1.25, {993, 1404}}, // 992.5 up; 1403.75 up
        {{794, 1123}, 2.0, {1588, 2246}},
        {{800, 600}, 1.25, {1000, 750}},  // a whole number stays one, not one more
        {{50, 30}, 1.1, {55, 33}},        // 55.00000000000001: a hair above from rounding is 55
        {{3, 7}, 1.0, {3, 7}},
        {{1, 1}, 0.5, {1, 1}},            // never below one pixel
        {{0, 5}, 2.0, {0, 5}},            // an empty size stays as it is
        {{}, 1.5, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(devicePixels(c.size, c.ratio), c.expected) << c.size.width() << "x" << c.size.height() << " at " << c.ratio;
}

