/*
 * Finds where a page turns from light to dark or back along one row and one column, and compares
 * those positions with multiples of 10 mm at the given resolution. gridAtItsMillimetres checks the
 * row first, then the column, then the colour at a few square centres, and returns the first
 * mismatch as a gtest failure that names the place. Positions are in pixels throughout;
 * millimetres are converted with the dpi.
 */
#include "GridPage.h"

#include <cmath>

namespace tw::scan::test {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kSquareMm = 10.0;

bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

template <typename At>
QList<int> edges(int length, At at)
{
    // An edge is the index of the first pixel after the change: light, light, dark gives 2.
    QList<int> out;
    for (int i = 1; i < length; ++i)
        if (at(i) != at(i - 1))
            out << i;
    return out;
}

::testing::AssertionResult edgesMatch(const QList<int>& found, int lengthPx, int dpi, double tolerancePx,
                                      const char* axis)
{
    const double squarePx = kSquareMm * dpi / kMmPerInch;
    // Edges within the tolerance of the page's end may fall either side of it.
    auto edgesBefore = [&](double end) { return int(std::ceil(end / squarePx)) - 1; };
    // Counts the multiples of squarePx strictly before the end. For 1240 px at 150 dpi with 1 px
    // of tolerance the squares are 59.06 px, so 1239 gives 20 edges and 1241 gives 21; both pass.
    const int least = edgesBefore(lengthPx - tolerancePx);
    const int most = edgesBefore(lengthPx + tolerancePx);
    if (found.size() < least || found.size() > most)
        return ::testing::AssertionFailure() << axis << ": " << found.size() << " edges, expected " << least
                                             << (most > least ? " or " + std::to_string(most) : std::string());
    for (int k = 0; k < found.size(); ++k) {
        const double want = (k + 1) * squarePx;
        if (std::abs(found[k] - want) > tolerancePx)
            return ::testing::AssertionFailure() << axis << " edge " << k + 1 << " at " << found[k] << " px, expected "
                                                 << want << " ± " << tolerancePx;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

QList<int> edgesAlongRow(const QImage& image, int y)
{
    return edges(image.width(), [&](int x) { return dark(image, x, y); });
}

QList<int> edgesAlongColumn(const QImage& image, int x)
{
    return edges(image.height(), [&](int y) { return dark(image, x, y); });
}

::testing::AssertionResult gridAtItsMillimetres(const QImage& image, int dpi, double tolerancePx, double toleranceYmm)
{
    if (image.isNull() || dpi <= 0)
        return ::testing::AssertionFailure() << "no image";
    const double squarePx = kSquareMm * dpi / kMmPerInch;
    // Half a square in keeps the examined row and column clear of the boundaries beside them.
    const int half = int(squarePx / 2);
    if (auto r = edgesMatch(edgesAlongRow(image, half), image.width(), dpi, tolerancePx, "x"); !r)
        return r;
    if (auto r = edgesMatch(edgesAlongColumn(image, half), image.height(), dpi, toleranceYmm * dpi / kMmPerInch, "y"); !r)
        return r;
    // The squares' colours: a few across the page, including the far corner.
    const int columns = int(image.width() / squarePx);
    const int rows = int(image.height() / squarePx);
    for (auto [i, j] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}, {columns / 2, rows / 2}, {columns - 1, rows - 1}}) {
        const int x = int((i + 0.5) * squarePx);
        const int y = int((j + 0.5) * squarePx);
        // An odd i + j is a black square, since 0,0 is white.
        if (dark(image, x, y) != ((i + j) % 2 == 1))
            return ::testing::AssertionFailure() << "square " << i << "," << j << " has the wrong colour";
    }
    return ::testing::AssertionSuccess();
}

} // namespace tw::scan::test
