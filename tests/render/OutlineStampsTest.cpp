/*
 * Checks that outlines drawn through OutlineStamps match directly stroked ones pixel for pixel.
 * Some checks send the same figure rows through RenderFigureRow with and without stamps and
 * compare the two pages. Others call draw with a stroke that counts its own calls, which shows
 * when a stored stamp takes the place of stroking and when the painter's state rules that out.
 */
#include "render/OutlineStamps.h"

#include "overlay/FigureTable.h"
#include "render/FigureRenderer.h"
#include "render/RenderTestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <vector>

using namespace tw::render;
using tw::overlay::FigureRow;
using tw::test::blankSurface;

namespace {

constexpr int kTpp = 15;
const TargetScale kScale{kTpp, kTpp};

FigureRow pixelRow(qint32 kind, int x1, int y1, int x2, int y2, qint32 width, qint32 style,
                   qint32 colour)
{
    return {kind, x1 * kTpp, y1 * kTpp, x2 * kTpp, y2 * kTpp, width, style, colour, 0, 0};
}

// Wide outlines of every kind that can be stamped, in every style, some past the edges.
std::vector<FigureRow> wideRows()
{
    // The loops give 25 rows, six across in steps of 26 by 24 pixels, so outlines 30 wide overlap
    // their neighbours. An odd n swaps the two y ends: n = 7 starts at (30, 48) and ends at (60,
    // 28).
    std::vector<FigureRow> rows;
    int n = 0;
    for (qint32 kind : {1, 2, 3, 4, 13})
        for (qint32 style = 0; style < 5; ++style) {
            const int x = 4 + (n % 6) * 26;
            const int y = 4 + (n / 6) * 24;
            rows.push_back(pixelRow(kind, x, y + (n % 2) * 20, x + 30, y + 20 - (n % 2) * 20,
                                    2 + n % 3, style, n % 16));
            ++n;
        }
    rows.push_back(pixelRow(1, -20, 50, 60, 190, 3, 1, 12));
    rows.push_back(pixelRow(13, 140, -10, 190, 40, 2, 0, 9));
    rows.push_back(pixelRow(3, 150, 130, 220, 170, 4, 2, 4));
    return rows;
}

// A page that is not plain white, so that pixels left alone show.
QImage patterned()
{
    QImage page = blankSurface(170, 150);
    QPainter p(&page);
    for (int y = 0; y < page.height(); y += 7)
        p.fillRect(0, y, page.width(), 3, QColor(200, 230, 250));
    return page;
}

QImage drawRows(const QImage& start, const std::vector<FigureRow>& rows, OutlineStamps* stamps)
{
    QImage page = start;
    QPainter painter(&page);
    for (const FigureRow& row : rows)
        RenderFigureRow(painter, DrawTarget::Canvas, row, kScale, {nullptr, nullptr, stamps});
    return page;
}

// A counted stroke of a dashed wide rectangle.
struct CountedStroke {
    int calls = 0;
    // The returned function holds a pointer to this object, so the object must outlive each use of
    // it.
    OutlineStamps::Stroke stroke()
    {
        return [this](QPainter& p, quint32 colour) {
            ++calls;
            // Red sits in the lowest byte: 0x0000FF unpacks to red 255, green 0, blue 0.
            QPen pen(QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int(colour >> 16)), 3,
                     Qt::DashLine, Qt::RoundCap);
            pen.setCosmetic(true);
            p.setPen(pen);
            p.drawRect(QRect(10, 12, 40, 30));
        };
    }
};

OutlineStamps::Key rectangleKey(QSize surface)
{
    // The outline runs from (10, 12) to (50, 42), and the last rectangle leaves five pixels around
    // it, 5 to 55 by 7 to 47, which holds the wide pen. Colour is no part of the key; draw takes
    // it separately.
    return {4, 10, 12, 50, 42, 3, 2, surface, QRect(5, 7, 51, 41)};
}

} // namespace

TEST(OutlineStamps, RepeatedRedrawsGiveTheStrokedPixels)
{
    const std::vector<FigureRow> rows = wideRows();
    OutlineStamps stamps;
    // An outline is stroked the first time and captured when it comes again, so three passes over
    // the same stamps also reach the case where it is only filled.
    for (const QImage& start : {blankSurface(170, 150), patterned(), patterned()}) {
        const QImage expected = drawRows(start, rows, nullptr);
        EXPECT_EQ(drawRows(start, rows, &stamps), expected);
    }
    EXPECT_GT(stamps.stampCount(), 20);
    // The same outlines in other colours fill the same pixels in those colours.
    std::vector<FigureRow> recoloured = rows;
    for (FigureRow& row : recoloured)
        row[7] = (row[7] + 5) % 16;
    EXPECT_EQ(drawRows(patterned(), recoloured, &stamps), drawRows(patterned(), recoloured, nullptr));
}

TEST(OutlineStamps, StrokedTwiceThenFilled)
{
    QImage page = patterned();
    QImage expected = patterned();
    {
        QPainter p(&expected);
        CountedStroke direct;
        direct.stroke()(p, 0x0000FFu);
    }
    OutlineStamps stamps;
    CountedStroke counted;
    QPainter painter(&page);
    for (int i = 0; i < 4; ++i)
        stamps.draw(painter, rectangleKey(page.size()), 0x0000FFu, counted.stroke());
    // The painter must let go of the page before its pixels are compared.
    painter.end();
    // Once on the page, once on the capture surface, then only filled.
    EXPECT_EQ(counted.calls, 2);
    EXPECT_EQ(page, expected);
}

TEST(OutlineStamps, ClippedOrTransformedPaintersAreStrokedEveryTime)
{
    OutlineStamps stamps;
    CountedStroke counted;
    QImage page = patterned();
    {
        QPainter painter(&page);
        // Three draws bring the stamp into being, so strokes counted after this come from the
        // painter's state and not from a key met for the first time.
        for (int i = 0; i < 3; ++i)
            stamps.draw(painter, rectangleKey(page.size()), 0x000000u, counted.stroke());
    }
    const int before = counted.calls;

    QImage clipped = patterned();
    {
        QPainter painter(&clipped);
        painter.setClipRect(QRect(0, 0, 30, 150));
        stamps.draw(painter, rectangleKey(clipped.size()), 0x000000u, counted.stroke());
    }
    EXPECT_EQ(counted.calls, before + 1);
    EXPECT_EQ(clipped.copy(30, 0, 140, 150), patterned().copy(30, 0, 140, 150));

    QImage shifted = patterned();
    {
        QPainter painter(&shifted);
        painter.translate(1, 0);
        stamps.draw(painter, rectangleKey(shifted.size()), 0x000000u, counted.stroke());
        // Undoing the shift leaves the opaque background as the one unusual setting, so each of
        // the two accounts for one extra stroke.
        painter.resetTransform();
        painter.setBackgroundMode(Qt::OpaqueMode);
        stamps.draw(painter, rectangleKey(shifted.size()), 0x000000u, counted.stroke());
    }
    EXPECT_EQ(counted.calls, before + 3);
}
