// A row's work is cut to the surface: hatch lines off it are not run, lines are cut to it, a magnified picture is filled
// a source pixel at a time, a row off it takes no work; and the pixels on the surface stay exactly as they were.
#include "render/FigureRenderer.h"
#include "render/RowClipping.h"

#include "render/RenderTestSupport.h"

#include <QPaintEngine>
#include <QPainter>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace tw::render;
using tw::overlay::FigureRow;
using tw::test::blankSurface;

namespace {

constexpr int kTpp = 15;
const TargetScale kScale{kTpp, kTpp};

FigureRow pixelRow(qint32 kind, qint64 x1, qint64 y1, qint64 x2, qint64 y2, qint32 width, qint32 style, qint32 colour = 0)
{
    return {kind, qint32(x1 * kTpp), qint32(y1 * kTpp), qint32(x2 * kTpp), qint32(y2 * kTpp), width, style, colour, 0, 0};
}

// Counts what the painter hands over; draws nothing.
class CountingEngine : public QPaintEngine {
public:
    CountingEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++calls; }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        ++calls;
        imagePixels += qint64(r.width() * r.height());
    }
    void drawLines(const QLineF*, int count) override { lines += count, ++calls; }
    void drawLines(const QLine*, int count) override { lines += count, ++calls; }
    void drawPath(const QPainterPath&) override { ++calls; }
    void drawRects(const QRectF*, int count) override { calls += count; }
    void drawRects(const QRect*, int count) override { calls += count; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++calls; }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { ++calls; }
    Type type() const override { return User; }
    qint64 lines = 0;
    qint64 calls = 0;
    qint64 imagePixels = 0;
};

class CountingSurface : public QPaintDevice {
public:
    CountingSurface(int width, int height) : m_width(width), m_height(height) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable CountingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_width;
        case PdmHeight: return m_height;
        case PdmWidthMM: return m_width / 4;
        case PdmHeightMM: return m_height / 4;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return std::numeric_limits<int>::max();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int m_width;
    int m_height;
};

// The lines a hatch draws, in pixels: every step from its box's first edge, as the kit's line
// calls would draw them, without any regard for the surface.
void drawHatchByHand(QPainter& painter, qint32 kind, int left, int top, int right, int bottom, DrawTarget target,
                     int style)
{
    const tw::image::PenRecord pen{target == DrawTarget::Print && kind != 7 && kind != 8 && kind != 10 ? 3 : 1,
                                   quint8(style + 1), 0, false, 0};
    const int step = HatchStep(target, kScale);
    const int spacing = int(std::lround(step * 1.5));
    if (kind == 5 || kind == 9)
        for (int y = top; y <= bottom; y += step)
            tw::image::drawLine(painter, left, y, right, y, pen);
    if (kind == 6 || kind == 9)
        for (int x = left; x <= right; x += step)
            tw::image::drawLine(painter, x, top, x, bottom, pen);
    const int extent = right - left + bottom - top;
    if (extent > 32767)
        return; // the diagonals' 16-bit bound overflows: they draw nothing
    if (kind == 7 || kind == 10)
        for (int d = 0; d <= extent; d += spacing) {
            const int c = left + top + d;
            const int xLow = std::max(left, c - bottom);
            const int xHigh = std::min(right, c - top);
            tw::image::drawLine(painter, xLow, c - xLow, xHigh, c - xHigh, pen);
        }
    if (kind == 8 || kind == 10) {
        const bool wide = right - left > bottom - top;
        for (int d = 0; d <= extent; d += spacing) {
            const int c = wide ? left - bottom + d : right - top - d;
            const int xLow = std::max(left, c + top);
            const int xHigh = std::min(right, c + bottom);
            tw::image::drawLine(painter, xLow, xLow - c, xHigh, xHigh - c, pen);
        }
    }
}

} // namespace

TEST(RowClipping, StepsWithinARangeAreTheLoopsOwnValues)
{
    struct Case {
        qint64 from, to, step, low, high, first, last;
    } const cases[] = {
        {0, 100, 10, 25, 61, 3, 6},     // 30 … 60
        {0, 100, 10, -50, 500, 0, 10},  // all of them
        {0, 100, 10, 101, 200, 0, -1},  // none
        {100, 0, -10, 25, 61, 4, 7},    // 60 … 30, counting down
        {-32768, 32767, 4, 0, 99, 8192, 8216},
        {5, 5, 3, 0, 10, 0, 0},         // the start alone
    };
    for (const Case& c : cases) {
        const StepSpan span = stepsWithin(c.from, c.to, c.step, c.low, c.high);
        if (c.last < c.first) {
            EXPECT_TRUE(span.empty()) << c.from << " " << c.to << " " << c.low;
            continue;
        }
        EXPECT_EQ(span.first, c.first) << c.from << " " << c.to << " " << c.low;
        EXPECT_EQ(span.last, c.last) << c.from << " " << c.to << " " << c.low;
    }
    EXPECT_TRUE(stepsWithin(0, 100, -10, 0, 100).empty()) << "a step away from the end runs nothing";
}

TEST(RowClipping, StraightSegmentsAreCutToWholePixelsOnTheSameLine)
{
    const QRect area(0, 0, 100, 50); // 0 … 99, 0 … 49
    struct Case {
        StraightSegment in;
        bool some;
        StraightSegment out;
    } const cases[] = {
        {{-1000, 20, 1000, 20}, true, {0, 20, 99, 20, 1000}},
        {{1000, 20, -1000, 20}, true, {99, 20, 0, 20, 901}},
        {{30, -500, 30, 500}, true, {30, 0, 30, 49, 500}},
        {{-10, -10, 200, 200}, true, {0, 0, 49, 49, 10 * M_SQRT2}},
        {{-1000, 60, 1000, 60}, false, {}},
        {{200, 0, 300, 100}, false, {}},
        {{10, 10, 20, 10}, true, {10, 10, 20, 10, 0}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::optional<StraightSegment> part = straightSegmentWithin(area, c.in);
        ASSERT_EQ(part.has_value(), c.some) << i;
        if (!part)
            continue;
        EXPECT_EQ(part->x1, c.out.x1) << i;
        EXPECT_EQ(part->y1, c.out.y1) << i;
        EXPECT_EQ(part->x2, c.out.x2) << i;
        EXPECT_EQ(part->y2, c.out.y2) << i;
        EXPECT_DOUBLE_EQ(part->cutAtStart, c.out.cutAtStart) << i;
    }
    // Rising at 45° from below the area: it enters at y = 49 (x = 1) and leaves at y = 0 (x = 50).
    const std::optional<StraightSegment> rising = straightSegmentWithin(area, {-10, 60, 80, -30});
    ASSERT_TRUE(rising.has_value());
    EXPECT_EQ(rising->x1, 1);
    EXPECT_EQ(rising->y1, 49);
    EXPECT_EQ(rising->x2, 50);
    EXPECT_EQ(rising->y2, 0);
    // Other slopes are handed back whole, for Qt to cut.
    const std::optional<StraightSegment> sloped = straightSegmentWithin(area, {-1000, 0, 1000, 7});
    ASSERT_TRUE(sloped.has_value());
    EXPECT_EQ(sloped->x1, -1000);
}

// Hatch boxes many times the surface's size, crossing it: exactly the pixels of every line of
// the box drawn whole, for every kind, style and target.
TEST(RowClipping, HatchesCutToTheSurfaceDrawTheSamePixels)
{
    const struct {
        int left, top, right, bottom;
    } boxes[] = {{-3000, -2000, 4000, 3500}, {-3000, 30, 2500, 70}, {40, -3000, 90, 3000}, {-30000, -20, 30000, 9000}};
    for (DrawTarget target : {DrawTarget::Canvas, DrawTarget::Print}) {
        for (qint32 kind : {5, 6, 7, 8, 9, 10}) {
            for (int style : {0, 1, 2, 4}) {
                for (const auto& b : boxes) {
                    QImage drawn = blankSurface(160, 110);
                    {
                        QPainter painter(&drawn);
                        RenderFigureRow(painter, target, pixelRow(kind, b.left, b.top, b.right, b.bottom, 1, style), kScale, {});
                    }
                    QImage expected = blankSurface(160, 110);
                    {
                        QPainter painter(&expected);
                        drawHatchByHand(painter, kind, b.left, b.top, b.right, b.bottom, target, style);
                    }
                    int differ = 0;
                    for (int y = 0; y < drawn.height(); ++y)
                        for (int x = 0; x < drawn.width(); ++x)
                            differ += drawn.pixel(x, y) != expected.pixel(x, y);
                    ASSERT_EQ(differ, 0) << "kind " << kind << " style " << style << " target " << int(target)
                                               << " box " << b.left << "," << b.top;
                }
            }
        }
    }
}

// A 16-bit hatch box round a small surface ran every one of its lines (16,384 on screen); only
// those that cross the surface are drawn now. A row wholly off the surface hands over nothing.
TEST(RowClipping, AHatchRunsOnlyTheLinesThatCrossTheSurface)
{
    const struct {
        FigureRow row;
        qint64 mostLines;
    } cases[] = {
        {pixelRow(5, -32000, -32000, 32000, 32000, 1, 0), 80 / 4 + 3},
        {pixelRow(6, -32000, -32000, 32000, 32000, 1, 0), 100 / 4 + 3},
        {pixelRow(9, -32000, -32000, 32000, 32000, 1, 0), 80 / 4 + 100 / 4 + 6},
        {pixelRow(7, -8000, -8000, 8000, 8000, 1, 0), (100 + 80) / 6 + 4},
        {pixelRow(10, -8000, -8000, 8000, 8000, 1, 0), 2 * ((100 + 80) / 6 + 4)},
    };
    for (const auto& c : cases) {
        CountingSurface surface(100, 80);
        {
            QPainter painter(&surface);
            RenderFigureRow(painter, DrawTarget::Canvas, c.row, kScale, {});
        }
        EXPECT_GT(surface.engine.lines, 0) << c.row[0];
        EXPECT_LE(surface.engine.lines, c.mostLines) << c.row[0];
    }
    const qint32 far = std::numeric_limits<qint32>::max() - 10;
    for (qint32 kind : {1, 2, 3, 4, 5, 9, 11, 13, 14}) {
        CountingSurface surface(100, 80);
        {
            QPainter painter(&surface);
            RenderFigureRow(painter, DrawTarget::Canvas, {kind, far - 900, far - 900, far, far, 5, 1, 0, 0, 0}, kScale, {});
        }
        EXPECT_EQ(surface.engine.calls, 0) << kind;
    }
}

// A picture magnified far past its pixels is filled a source pixel at a time: its pixels are the
// same blocks, the key colour leaves what lay beneath, and a negative size mirrors it.
TEST(RowClipping, AMagnifiedKeyedPictureShowsItsPixelsAsBlocks)
{
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 255, 0)); // the key
    source.setPixel(0, 1, qRgb(0, 0, 255));
    source.setPixel(1, 1, qRgb(0, 0, 0));
    const quint32 key = 0x00FF00u;
    const auto quadrants = [](const QImage& page) {
        return std::array<QRgb, 4>{page.pixel(10, 10), page.pixel(90, 10), page.pixel(10, 90), page.pixel(90, 90)};
    };
    const QRgb yellow = qRgb(255, 255, 0);
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), black = qRgb(0, 0, 0);

    // 200 × 200 from −50, −50: each source pixel covers 100 × 100, meeting at 50, 50.
    QImage page = blankSurface(100, 100, QColor(yellow));
    {
        QPainter painter(&page);
        KeyedStretchCopy(painter, -50, -50, 200, 200, source, key);
    }
    EXPECT_EQ(quadrants(page), (std::array<QRgb, 4>{red, yellow, blue, black}));
    EXPECT_EQ(page.pixel(49, 49), red);
    EXPECT_EQ(page.pixel(50, 49), yellow);
    EXPECT_EQ(page.pixel(49, 50), blue);
    EXPECT_EQ(page.pixel(50, 50), black);

    QImage mirrored = blankSurface(100, 100, QColor(yellow));
    {
        QPainter painter(&mirrored);
        KeyedStretchCopy(painter, 150, -50, -200, 200, source, key);
    }
    EXPECT_EQ(quadrants(mirrored), (std::array<QRgb, 4>{yellow, red, black, blue}));

    // Shown at its own size the same picture is copied pixel by pixel, to the same effect.
    QImage small = blankSurface(4, 4, QColor(yellow));
    {
        QPainter painter(&small);
        KeyedStretchCopy(painter, 1, 1, 2, 2, source, key);
    }
    EXPECT_EQ(small.pixel(1, 1), red);
    EXPECT_EQ(small.pixel(2, 1), yellow);
    EXPECT_EQ(small.pixel(1, 2), blue);
    EXPECT_EQ(small.pixel(2, 2), black);
    EXPECT_EQ(small.pixel(0, 0), yellow);
}
