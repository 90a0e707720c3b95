// Checks of a scanned "Grid" test picture: black and white squares of 10 mm, the top-left one white.
#pragma once

#include <QImage>
#include <QList>

#include <gtest/gtest.h>

namespace tw::scan::test {

// Where the pixels along a row (or column) turn from light to dark or back.
QList<int> edgesAlongRow(const QImage& image, int y);
QList<int> edgesAlongColumn(const QImage& image, int x);

// The page's squares where they belong at its resolution: each edge along a row and a column
// within `tolerancePx` (horizontal) or `toleranceYmm` (vertical) of its k × 10 mm, no edge missing
// or extra, and the squares' colours alternating from a white top-left. SANE's test backend draws
// its rows of squares alternately a little short and long: over A4 they stray up to 0.26 mm at
// 150, 300 and 600 dpi, but up to 1 mm at 100 or 200 dpi, so vertical checks use those three.
::testing::AssertionResult gridAtItsMillimetres(const QImage& image, int dpi, double tolerancePx = 1.0,
                                                double toleranceYmm = 0.3);

} // namespace tw::scan::test
