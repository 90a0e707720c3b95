// A full redraw must give exactly the pixels of plain, one-call-per-line Qt drawing: the renderer
// may batch and take Qt's faster paths, never change what lands on the page.
#include "overlay/Overlay.h"
#include "render/FigureRenderer.h"
#include "render/PageRenderer.h"
#include "render/PageScene.h"
#include "render/RenderTestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tw::render;
using tw::overlay::FigureRow;

namespace {

// Draws the same figure rows twice, once through the renderer and once with ReferencePainter, and
// demands equal images. Rows are written in pixels and stored as twips; the reference maps them
// back with the same targetX and targetY as declared for the renderer, so these tests judge the
// drawing rather than the mapping. The canvas route runs through Overlay, PageScene and
// PageRenderer, the print route through RenderFigureRow on one shared painter. Rows overlap, so
// their order shows in the pixels: on the canvas white rows come first, in print the rows keep
// their own order.
constexpr int kTpp = 15;
const QSize kPage(560, 420);

// Edges with left ≤ right and top ≤ bottom once they come from ordered(). Fills and outlines stop
// one pixel before right and bottom, while hatching lines run up to them.
struct Box {
    int left, top, right, bottom;
};

// The corners (35, 50) and (6, 6) of the first test row become {6, 6, 35, 50}.
Box ordered(int x1, int y1, int x2, int y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The rows of the test page, in pixels: every drawn kind in every style, width 0 to 3, both
// corner orders, boxes wide and tall, colours white included, some crossing the page's edges.
std::vector<FigureRow> testRows()
{
    std::vector<FigureRow> rows;
    auto add = [&rows](qint32 kind, int x1, int y1, int x2, int y2, qint32 width, qint32 style,
                       qint32 colour) {
        rows.push_back({kind, x1 * kTpp, y1 * kTpp, x2 * kTpp, y2 * kTpp, width, style, colour, 0, 0});
    };
    // Twelve kinds in five styles make 60 rows, laid out 14 to a line.
    const qint32 kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13};
    int n = 0;
    for (qint32 kind : kinds) {
        for (int style = 0; style < 5; ++style) {
            // The last column starts at 6 + 13 × 39 = 513. Its rows have an odd n and are 47 wide,
            // so they end at 560, exactly the page's width.
            const int x = 6 + (n % 14) * 39;
            const int y = 6 + (n / 14) * 42;
            // Wide and tall boxes, corners given in both orders; neighbours overlap a little.
            const int w = n % 2 ? 47 : 29;
            const int h = n % 2 ? 25 : 44;
            // The style equals n % 5 and the width n % 4, so any 20 rows in a run meet every pair
            // of the two. Width 0 must look like width 1.
            const qint32 width = n % 4;
            const qint32 colour = n % 16;
            // Every third row runs from its lower right corner back. As the box shape changes with
            // every second row, both shapes occur in both orders.
            if (n % 3 == 0)
                add(kind, x + w, y + h, x, y, width, style, colour);
            else
                add(kind, x, y, x + w, y + h, width, style, colour);
            ++n;
        }
    }
    // Lines in every direction and steepness, from the centre of a wheel.
    for (int i = 0; i < 16; ++i) {
        static const int ends[16][2] = {{60, 0},  {60, 20}, {60, 60}, {20, 60}, {0, 60},  {-20, 60},
                                        {-60, 60}, {-60, 20}, {-60, 0}, {-60, -20}, {-60, -60},
                                        {-20, -60}, {0, -60}, {20, -60}, {60, -60}, {60, -7}};
        // The longest arm is 60, so the wheel stays on the page: 470 + 60 is below 560 and 350 +
        // 60 below 420.
        add(1, 470, 350, 470 + ends[i][0], 350 + ends[i][1], i % 4, i % 5, i % 15);
    }
    // Rows reaching past the page's edges.
    add(1, -40, 300, 90, 430, 1, 0, 12);
    add(1, 500, -30, 600, 80, 2, 1, 9);
    add(7, -30, 380, 60, 450, 1, 2, 4);
    add(8, 520, 380, 600, 440, 1, 0, 2);
    add(10, -20, -20, 25, 30, 1, 3, 1);
    add(3, 530, 200, 600, 260, 3, 0, 5);
    add(13, -25, 200, 20, 250, 1, 4, 6);
    add(5, 540, 300, 590, 330, 1, 1, 0);
    return rows;
}

// Plain Qt drawing of one row, as the figure kinds are described: one painter call per line,
// no clip, the painter set up afresh for each row.
class ReferencePainter {
public:
    // Keeps a reference to the surface, which must outlive this object. Each primitive opens its
    // own QPainter on it, so no other painter may be active there during draw().
    ReferencePainter(QImage& surface, DrawTarget target) : m_surface(surface), m_target(target) {}

    void draw(const FigureRow& row)
    {
        const int x1 = targetX(row[1], {kTpp, kTpp});
        const int y1 = targetY(row[2], {kTpp, kTpp});
        const int x2 = targetX(row[3], {kTpp, kTpp});
        const int y2 = targetY(row[4], {kTpp, kTpp});
        const Qt::PenStyle style = styles[std::clamp(row[6], 0, 4)];
        // The result is dereferenced unchecked, so every row needs a colour code that has a
        // colour; the test rows use 0 to 15.
        const QColor colour = *ColourCode::colour(row[7]);
        // Straight hatching is spaced 4 on the canvas and 16 in print, which makes 6 and 24 for
        // the diagonals. Only straight hatching gets thicker in print; diagonals stay 1 wide.
        const int step = m_target == DrawTarget::Print ? 16 : 4;
        const int diagonal = step * 3 / 2;
        const int straightWidth = m_target == DrawTarget::Print ? 3 : 1;
        const Box box = ordered(x1, y1, x2, y2);
        switch (row[0]) {
        case 1: line(x1, y1, x2, y2, row[5], style, colour); break;
        case 2:
            line(x1, y1, x2, y2, row[5], style, colour);
            line(x1, y2, x2, y1, row[5], style, colour);
            break;
        case 3: {
            // The shorter side serves as the corner's diameter: a box of 29 by 44 gets a radius of
            // 14.5.
            const int corner = std::min(box.right - box.left, box.bottom - box.top);
            shape(3, box, corner, row[5], style, colour);
            break;
        }
        case 4: shape(4, box, 0, row[5], style, colour); break;
        case 5: horizontal(x1, y1, x2, y2, step, straightWidth, style, colour); break;
        case 6: vertical(x1, y1, x2, y2, step, straightWidth, style, colour); break;
        case 7: rising(box, diagonal, style, colour); break;
        case 8: falling(box, diagonal, style, colour); break;
        case 9:
            horizontal(x1, y1, x2, y2, step, straightWidth, style, colour);
            vertical(x1, y1, x2, y2, step, straightWidth, style, colour);
            break;
        case 10:
            rising(box, diagonal, style, colour);
            falling(box, diagonal, style, colour);
            break;
        case 11:
            if (box.right > box.left && box.bottom > box.top) {
                QPainter p(&m_surface);
                // QRect built from two points includes both, hence the − 1: a box from 6 to 35
                // fills columns 6 to 34.
                p.fillRect(QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)),
                           colour);
            }
            break;
        case 13: shape(13, box, 0, row[5], style, colour); break;
        default: break;
        }
    }

private:
    // Indexed by the row's style column, so the order is part of the row format.
    static constexpr Qt::PenStyle styles[5] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                               Qt::DashDotLine, Qt::DashDotDotLine};

    static QPen pen(int width, Qt::PenStyle style, const QColor& colour)
    {
        // Width 0 counts as 1. The cap depends on the width after this step: flat at 1, round
        // above it, so thick lines reach beyond their end points.
        width = std::max(1, width);
        QPen p(colour, width, style, width == 1 ? Qt::FlatCap : Qt::RoundCap);
        p.setCosmetic(true);
        return p;
    }

    void line(int x1, int y1, int x2, int y2, int width, Qt::PenStyle style, const QColor& colour)
    {
        // Hatching does arrive here with single points: at d = 0 a rising line is just the top
        // left corner. Nothing may be drawn for it.
        if (x1 == x2 && y1 == y2)
            return;
        QPainter p(&m_surface);
        p.setPen(pen(width, style, colour));
        p.drawLine(QLineF(x1, y1, x2, y2));
    }

    void shape(int kind, const Box& box, int corner, int width, Qt::PenStyle style,
               const QColor& colour)
    {
        // A box without width or height has no outline at all, not even a line.
        if (box.right == box.left || box.bottom == box.top)
            return;
        QPainter p(&m_surface);
        QPen outlinePen = pen(width, style, colour);
        outlinePen.setJoinStyle(kind == 4 ? Qt::MiterJoin : Qt::RoundJoin);
        p.setPen(outlinePen);
        // The outline runs along the outermost pixels left .. right − 1, top .. bottom − 1.
        const QRect outline(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1);
        if (kind == 4)
            p.drawRect(outline);
        else if (kind == 13)
            p.drawEllipse(outline);
        else
            p.drawRoundedRect(outline, corner / 2.0, corner / 2.0, Qt::AbsoluteSize);
    }

    // Steps from y1 towards y2, so the corner order decides where the lines fall. A box 25 high
    // from 6 to 31 with step 4 gets lines at 6, 10 … 30 when started at the top, but at 31, 27 … 7
    // when started at the bottom.
    void horizontal(int x1, int y1, int x2, int y2, int step, int width, Qt::PenStyle style,
                    const QColor& colour)
    {
        const int s = y1 > y2 ? -step : step;
        for (int y = y1; s > 0 ? y <= y2 : y >= y2; y += s)
            line(x1, y, x2, y, width, style, colour);
    }

    // The same walk across x. Each line runs from y1 to y2, so a dash pattern begins at the first
    // corner given.
    void vertical(int x1, int y1, int x2, int y2, int step, int width, Qt::PenStyle style,
                  const QColor& colour)
    {
        const int s = x1 > x2 ? -step : step;
        for (int x = x1; s > 0 ? x <= x2 : x >= x2; x += s)
            line(x, y1, x, y2, width, style, colour);
    }

    // Lines x + y = c from their lower end up to their upper end.
    void rising(const Box& b, int spacing, Qt::PenStyle style, const QColor& colour)
    {
        for (int d = 0; d <= (b.right - b.left) + (b.bottom - b.top); d += spacing) {
            const int c = b.left + b.top + d;
            // Cuts the line to the box. With a box from (0, 0) to (10, 20) and c = 12, x goes from
            // 0 to 10, which is the line from (0, 12) to (10, 2).
            const int xLow = std::max(b.left, c - b.bottom);
            const int xHigh = std::min(b.right, c - b.top);
            line(xLow, c - xLow, xHigh, c - xHigh, 1, style, colour);
        }
    }

    // Lines x − y = c, counted from the bottom-left corner of a wide box, the top-right of a tall one.
    void falling(const Box& b, int spacing, Qt::PenStyle style, const QColor& colour)
    {
        // A square counts as tall. The starting corner matters when width plus height is no
        // multiple of the spacing: 29 + 44 = 73 with spacing 6 would put every line one pixel off
        // if counted from the other corner.
        const bool wide = b.right - b.left > b.bottom - b.top;
        for (int d = 0; d <= (b.right - b.left) + (b.bottom - b.top); d += spacing) {
            const int c = wide ? (b.left - b.bottom) + d : (b.right - b.top) - d;
            // At height y the line has x = c + y, so the top and bottom edges limit x to c + top
            // and c + bottom. Drawing goes from the upper end down, which fixes where dashes
            // start.
            const int xLow = std::max(b.left, c + b.top);
            const int xHigh = std::min(b.right, c + b.bottom);
            line(xLow, xLow - c, xHigh, xHigh - c, 1, style, colour);
        }
    }

    QImage& m_surface;
    DrawTarget m_target;
};

QImage referencePage(const std::vector<FigureRow>& rows, DrawTarget target, bool whiteFirst)
{
    QImage page = tw::test::blankSurface(kPage.width(), kPage.height());
    ReferencePainter reference(page, target);
    // With whiteFirst, pass 0 takes the white rows and pass 1 the others, each in row order.
    // Without it only pass 1 runs and takes every row.
    for (int pass = whiteFirst ? 0 : 1; pass < 2; ++pass)
        for (const FigureRow& row : rows)
            if (!whiteFirst || (row[7] == ColourCode::White) == (pass == 0))
                reference.draw(row);
    return page;
}

// Where two pages differ, for the failure message.
QString firstDifference(const QImage& a, const QImage& b)
{
    // The scan is bounded by a alone, so b must be at least as large. A report of 0 pixels for
    // unequal images points to a different size or format.
    int count = 0;
    QString first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (tw::test::rgbAt(a, x, y) != tw::test::rgbAt(b, x, y)) {
                if (count++ == 0)
                    first = QStringLiteral("(%1, %2): %3 instead of %4")
                                .arg(x).arg(y).arg(tw::test::rgbAt(a, x, y), 6, 16)
                                .arg(tw::test::rgbAt(b, x, y), 6, 16);
            }
    return QStringLiteral("%1 pixels differ, first at %2").arg(count).arg(first);
}

} // namespace

TEST(RedrawPixels, FullRedrawEqualsPlainDrawingOfEveryRow)
{
    tw::overlay::Overlay overlay;
    PageScene scene;
    scene.setTwipsPerPixel(kTpp, kTpp);
    scene.setPageSizePixels(kPage);
    qint16 toolMode = 0;
    bool formImagePresent = false;
    int tpp = kTpp;
    PageRenderer renderer(overlay, scene, {toolMode, formImagePresent, tpp, tpp});
    const std::vector<FigureRow> rows = testRows();
    for (const FigureRow& row : rows)
        overlay.addFigure(row);

    const QImage expected = referencePage(rows, DrawTarget::Canvas, true);
    // Two blank pages would also be equal; this makes sure there is something to compare.
    ASSERT_GT(tw::test::countNot(expected, expected.rect(), Qt::white), 10000);
    // Later redraws of the same rows may take other paths than the first: all must agree.
    for (int redraw = 1; redraw <= 3; ++redraw) {
        scene.eraseDrawing();
        renderer.AfterForm2();
        EXPECT_TRUE(scene.drawing() == expected)
            << "redraw " << redraw << ": " << firstDifference(scene.drawing(), expected).toStdString();
    }
}

TEST(RedrawPixels, ErasingShowsTheFormImageOverWhite)
{
    PageScene scene;
    scene.setTwipsPerPixel(kTpp, kTpp);
    scene.setPageSizePixels({60, 40});
    struct Case {
        QImage::Format format;
        QSize size;
    };
    // The three cases are a form that covers the page, one that leaves a white border to the right
    // and below, and one with alpha that must blend with white.
    for (const Case& c : {Case{QImage::Format_RGB32, {60, 40}}, Case{QImage::Format_RGB32, {35, 30}},
                          Case{QImage::Format_ARGB32, {60, 40}}}) {
        QImage form(c.size, c.format);
        form.fill(QColor(40, 90, 200, 128));
        scene.setBackground(form);
        // Red left anywhere after the erasing would show. The temporary painter ends with this
        // statement, so none is active when the drawing is erased.
        QPainter(&scene.drawing()).fillRect(0, 0, 60, 40, Qt::red);
        scene.eraseDrawing();
        QImage expected = tw::test::blankSurface(60, 40);
        QPainter(&expected).drawImage(0, 0, form);
        EXPECT_TRUE(scene.drawing() == expected) << c.size.width() << " " << c.format;
    }
}

TEST(RedrawPixels, PrintTargetEqualsPlainDrawingOfEveryRow)
{
    const std::vector<FigureRow> rows = testRows();
    QImage page = tw::test::blankSurface(kPage.width(), kPage.height());
    {
        // One painter serves all rows, unlike in the reference, so a pen or clip left behind by
        // one row would show in the next. The enclosing braces end it before the page is compared.
        QPainter painter(&page);
        for (const FigureRow& row : rows)
            RenderFigureRow(painter, DrawTarget::Print, row, {kTpp, kTpp}, {});
    }
    // No white-first pass here: a white row covers what earlier rows drew.
    const QImage expected = referencePage(rows, DrawTarget::Print, false);
    EXPECT_TRUE(page == expected) << firstDifference(page, expected).toStdString();
}
