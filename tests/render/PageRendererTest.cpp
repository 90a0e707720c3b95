/*
 * Checks what the PageRenderer's redraw calls leave in the scene. Each test fills the overlay,
 * sets the tool mode and perhaps a form image, makes one or more calls, and then looks at the
 * drawing layer's pixels and at the visibility of labels and rotated images. The tool mode decides
 * whether texts are live elements or are burnt into the drawing layer, so most tests turn on it.
 * The later tests cover PartialErase3, which repairs one rectangle of the layer, and hold its
 * result against a full rebuild by a second renderer on the same overlay.
 */
#include "render/PageRenderer.h"

#include "render/RenderFixture.h"
#include "render/RenderTestSupport.h"

#include <QFontMetrics>
#include <QPainter>

using namespace tw::render;
using tw::test::countColour;
using tw::test::countNot;
using tw::test::countPixels;
using tw::test::isColour;

namespace {

const QColor kGrey(180, 180, 180);

bool isBlackish(QRgb p)
{
    return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
}

QImage greyBackground()
{
    QImage background(200, 200, QImage::Format_RGB32);
    background.fill(kGrey);
    return background;
}

} // namespace

using PageRedraw = tw::test::RenderFixture;

TEST_F(PageRedraw, EmptyOverlayDrawsNothingAndShowsNoElement)
{
    renderer.AfterForm();
    EXPECT_EQ(countNot(scene.drawing(), scene.drawing().rect(), Qt::white), 0);
    EXPECT_FALSE(scene.label(0).visible);
    EXPECT_FALSE(scene.rotatedImage(0).visible);
    // AfterForm resets the pointer once even when there is nothing to draw.
    EXPECT_EQ(pointerResets, 1);
}

TEST_F(PageRedraw, WhiteRowsLieUnderEverythingElse)
{
    addFigure(1, 0, 100, 199, 100, 12);        // a red line …
    addFigure(11, 50, 50, 150, 150, 15);       // … then a white box over it
    // The box covers 50 to 150 both ways and was added last, so drawing in row order would hide
    // the line at (100, 100). White rows go first, whatever their place in the table; (20, 100)
    // lies outside the box and shows that the line is there at all.
    renderer.AfterForm();
    EXPECT_TRUE(isColour(scene.drawing(), 100, 100, Qt::red));
    EXPECT_TRUE(isColour(scene.drawing(), 20, 100, Qt::red));
}

TEST_F(PageRedraw, AfterForm2RedrawsFiguresOnly)
{
    addText(QStringLiteral("漢字"), 20, 20);
    addFigure(4, 10, 10, 60, 60, 9);
    // In this mode AfterForm would burn the text in, so a count of zero shows that AfterForm2
    // leaves texts alone.
    toolMode = 15;
    renderer.AfterForm2();
    EXPECT_TRUE(isColour(scene.drawing(), 10, 30, Qt::blue));
    EXPECT_EQ(countPixels(scene.drawing(), QRect(20, 20, 30, 15), isBlackish), 0);
    EXPECT_FALSE(scene.label(0).visible);
}

// Runs one check per tool mode, with the mode as the parameter.
class ToolModeRedraw : public tw::test::RenderFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ToolModeRedraw, TextsAreLiveOnlyInTheTextModes)
{
    toolMode = qint16(GetParam());
    addText(QStringLiteral("漢字テキスト"), 20, 20);
    renderer.AfterForm();
    // A text must appear in one place only. In modes 0, 20 and 30 its label is visible and the
    // drawing layer stays clean beneath it; in the other modes tested the label is hidden and the
    // layer holds the ink. Both at once would paint the text twice.
    const bool live = toolMode == 0 || toolMode == 20 || toolMode == 30;
    EXPECT_EQ(scene.label(0).visible, live);
    const int ink = countPixels(scene.drawing(), labelPixels(0), isBlackish);
    if (live)
        EXPECT_EQ(ink, 0);
    else
        EXPECT_GT(ink, 20);
    // Of the modes tested, only mode 0 resets the pointer, although 20 and 30 show live labels
    // too.
    EXPECT_EQ(pointerResets, toolMode == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(PageRedraw, ToolModeRedraw, ::testing::Values(0, 1, 5, 12, 14, 15, 20, 30));

TEST_F(PageRedraw, RotatedItemIsShownByItsImageInTheTextMode)
{
    addText(QStringLiteral("漢字"), 50, 100);
    overlay.textRotation()[0] = 90;
    renderer.AfterForm();
    EXPECT_FALSE(scene.label(0).visible);
    ASSERT_TRUE(scene.hasRotatedImage(0));
    EXPECT_TRUE(scene.rotatedImage(0).visible);
    EXPECT_FALSE(scene.rotatedImage(0).picture.isNull());
    // QRect's bottom is the last row inside it, so one is added to reach the edge. That corner is
    // the item's own position: 50 × 15 = 750 and 100 × 15 = 1500.
    EXPECT_EQ(scene.rotatedImage(0).rectTwips.bottomLeft() + QPoint(0, 1), QPoint(750, 1500));
}

// A redraw measures a label again only when what its size depends on has changed.
TEST_F(PageRedraw, LabelSizeFollowsTextFontAndScale)
{
    addText(QStringLiteral("ABC"), 20, 30, 10.0f);
    renderer.AfterForm();
    const QSize first = scene.label(0).rectTwips.size();
    ASSERT_FALSE(first.isEmpty());
    // The changes pile up on one item, so each redraw starts from the size the previous one left
    // behind. A property that failed to trigger a new measurement would leave that old size in
    // place.
    const std::function<void(tw::overlay::TextItem&)> changes[] = {
        [](auto& t) { t.caption = QStringLiteral("ABCDEFGH"); },
        [](auto& t) { t.caption = QStringLiteral("ABCDEFGH\r\n2"); },
        [](auto& t) { t.fontSize = 20.0f; },
        [](auto& t) { t.fontName = QStringLiteral("ＭＳ 明朝"); },
        [](auto& t) { t.bold = true; },
        [](auto& t) { t.italic = true; },
        [](auto& t) { t.underline = true; },
        [](auto& t) { t.strikethrough = true; },
    };
    for (const auto& change : changes) {
        change(overlay.text(0));
        renderer.AfterForm();
        // The expected size is measured afresh each time, without going through the scene.
        EXPECT_EQ(scene.label(0).rectTwips.size(), labelSizeTwips(overlay.text(0), renderer.scale()));
    }
    // Guards against a measurement that never changes, which would satisfy the loop above.
    EXPECT_NE(scene.label(0).rectTwips.size(), first);
    const QSize atFifteen = scene.label(0).rectTwips.size();
    // The text stays the same here; a different number of twips per pixel must by itself cause a
    // new measurement.
    tppX = 10;
    tppY = 10;
    renderer.AfterForm();
    EXPECT_EQ(scene.label(0).rectTwips.size(), labelSizeTwips(overlay.text(0), renderer.scale()));
    EXPECT_NE(scene.label(0).rectTwips.size(), atFifteen);
}

TEST_F(PageRedraw, ForShapeBurnsTwoLinesOneLineHeightApart)
{
    addText(QStringLiteral("漢字\r\n漢字"), 20, 20);
    toolMode = 15;
    renderer.ForShape();
    EXPECT_FALSE(scene.label(0).visible);
    // The second line is expected exactly one font line height below the first. Both lines hold
    // the same characters, so two strips of that height cut at y 20 and y 20 + lineHeight must be
    // identical.
    const int lineHeight = QFontMetrics(labelFont(overlay.text(0), kTpp)).height();
    const QImage& drawing = scene.drawing();
    const QImage first = drawing.copy(20, 20, 60, lineHeight);
    // Two blank strips would be equal as well, so the first must be seen to hold ink.
    EXPECT_GT(countNot(first, first.rect(), Qt::white), 20);
    EXPECT_EQ(drawing.copy(20, 20 + lineHeight, 60, lineHeight), first);
}

TEST_F(PageRedraw, ForShapeBurnsRotatedItemsAndHidesTheirImages)
{
    addText(QStringLiteral("漢字"), 50, 100);
    overlay.textRotation()[0] = 90;
    // This first call makes the rotated image visible, so that ForShape has something to hide.
    renderer.AfterForm();
    toolMode = 15;
    renderer.ForShape();
    EXPECT_FALSE(scene.rotatedImage(0).visible);
    // Reading upwards from (50, 100).
    EXPECT_GT(countPixels(scene.drawing(), QRect(50, 60, 17, 41), isBlackish), 20);
    // Turned by 90, the text rises from its position, so the area below row 100 must stay empty;
    // upright text would land there.
    EXPECT_EQ(countPixels(scene.drawing(), QRect(50, 101, 40, 40), isBlackish), 0);
}

TEST_F(PageRedraw, ForString2WithoutFormImageRepairsUnderTheLabels)
{
    addFigure(11, 10, 10, 120, 60, 9); // a blue box under the text
    addText(QStringLiteral("漢字テキスト"), 20, 20);
    toolMode = 15;
    renderer.AfterForm(); // texts burnt in
    // The repair proves nothing unless ink was there before it, hence the hard stop.
    ASSERT_GT(countPixels(scene.drawing(), labelPixels(0), isBlackish), 20);
    toolMode = 20;
    renderer.ForString2();
    EXPECT_TRUE(scene.label(0).visible);
    EXPECT_EQ(countPixels(scene.drawing(), labelPixels(0), isBlackish), 0);
    // The box covers 110 by 50 pixels, 5500 in all. Every one must be blue again, so the repair
    // has to redraw the figure under the label and not merely wipe the text to white.
    EXPECT_EQ(countColour(scene.drawing(), QRect(10, 10, 110, 50), Qt::blue), 110 * 50);
}

TEST_F(PageRedraw, ForString2WithFormImageRestoresTheFormImage)
{
    scene.setBackground(greyBackground());
    formImagePresent = true;
    addText(QStringLiteral("漢字テキスト"), 20, 20);
    overlay.textRotation()[0] = 0;
    toolMode = 15;
    renderer.AfterForm();
    ASSERT_GT(countPixels(scene.drawing(), labelPixels(0), isBlackish), 20);
    toolMode = 0;
    renderer.ForString2();
    const QRect label = labelPixels(0);
    // The whole label area must be grey: the repair brings back the form image, where a wipe to
    // white would leave a hole in it.
    EXPECT_EQ(countColour(scene.drawing(), label, kGrey), label.width() * label.height());
    // AfterForm ran in mode 15 and did not reset the pointer, so the single reset comes from
    // ForString2 in mode 0.
    EXPECT_EQ(pointerResets, 1);
}

TEST_F(PageRedraw, MoveAllModeBurnsTextsThroughAfterChangeAndShowsThemAgainAfterAfterForm)
{
    addText(QStringLiteral("漢字テキスト"), 20, 20);
    toolMode = 30;
    // Mode 30 treats the two calls differently: ForString2 burns the text in and hides its label,
    // while AfterForm shows the label and keeps the layer free of text.
    renderer.ForString2();
    EXPECT_FALSE(scene.label(0).visible);
    EXPECT_GT(countPixels(scene.drawing(), labelPixels(0), isBlackish), 20);
    // Wipes the burnt text, so that the zero count below is taken on a layer that started blank.
    scene.eraseDrawing();
    renderer.AfterForm();
    EXPECT_TRUE(scene.label(0).visible);
    EXPECT_EQ(countPixels(scene.drawing(), labelPixels(0), isBlackish), 0);
}

TEST_F(PageRedraw, PartialEraseLeavesNoTraceOfADeletedLine)
{
    addFigure(1, 100, 20, 100, 100, 12);
    addFigure(1, 20, 50, 180, 50, 2); // crosses the area and stays
    renderer.AfterForm();
    ASSERT_GT(countColour(scene.drawing(), scene.drawing().rect(), Qt::red), 0);
    // The row has to leave the table before the erase, because the repair redraws the area from
    // the rows that remain.
    overlay.figures().remove(0);
    // These are the ends of the deleted line, (100, 20) and (100, 100) in pixels. The span has no
    // width of its own; the margin added around it makes it an area.
    renderer.PartialErase3(1500, 300, 1500, 1500);
    EXPECT_EQ(countColour(scene.drawing(), scene.drawing().rect(), Qt::red), 0);
    // The green line runs through the repaired area, so an unbroken row of 160 pixels shows that
    // the piece inside was drawn again and joins the rest.
    EXPECT_EQ(countColour(scene.drawing(), QRect(20, 50, 160, 1), QColor(0, 128, 0)), 160);
}

TEST_F(PageRedraw, PartialEraseTakesCornersInAnyOrder)
{
    const QRect expected = renderer.partialEraseRect(900, 600, 1800, 1500);
    // A margin of 60 twips, four pixels, goes on each side: 900 - 60 = 840 and 840 / 15 = 56; the
    // side is 900 + 120 = 1020 twips, or 68 pixels.
    EXPECT_EQ(expected, QRect(56, 36, 68, 68)); // (840, 540) 1020 × 1020 twips
    EXPECT_EQ(renderer.partialEraseRect(1800, 1500, 900, 600), expected);
    EXPECT_EQ(renderer.partialEraseRect(900, 1500, 1800, 600), expected);
    EXPECT_EQ(renderer.partialEraseRect(1800, 600, 900, 1500), expected);
}

TEST_F(PageRedraw, PartialEraseCopiesBackOnlyInsideTheRectangle)
{
    addFigure(1, 10, 100, 190, 100, 12);
    renderer.AfterForm();
    overlay.figures().remove(0);
    renderer.PartialErase3(1500, 1500, 1500, 1500); // 8 px around (100, 100)
    const QRect area = renderer.partialEraseRect(1500, 1500, 1500, 1500);
    EXPECT_EQ(countColour(scene.drawing(), area, Qt::red), 0);
    // The line has left the table, yet its pixels outside the area are still there. The margin
    // alone gives a width of eight, so 180 - 8 = 172 red pixels remain.
    EXPECT_EQ(countColour(scene.drawing(), QRect(10, 100, 180, 1), Qt::red), 180 - area.width());
}

TEST_F(PageRedraw, PartialEraseWithFormImageShowsTheFormImageAgain)
{
    QImage background(200, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            background.setPixel(x, y, qRgb(x, y, 200));
    scene.setBackground(background);
    formImagePresent = true;
    addFigure(11, 40, 40, 80, 80, 12);
    addFigure(1, 0, 60, 199, 60, 9); // crosses the area and stays
    renderer.AfterForm();
    overlay.figures().remove(0);
    renderer.PartialErase3(600, 600, 1200, 1200);
    const QImage& drawing = scene.drawing();
    // 600 and 1200 twips are pixels 40 and 80, and the margin of four widens this to 36 up to, not
    // including, 84.
    for (int y = 36; y < 84; ++y)
        for (int x = 36; x < 84; ++x) {
            const QRgb expected = y == 60 ? qRgb(0, 0, 255) : background.pixel(x, y);
            // The top byte of an RGB32 pixel carries no colour, so it is set on both sides before
            // comparing.
            ASSERT_EQ(drawing.pixel(x, y) | 0xFF000000u, expected | 0xFF000000u) << x << "," << y;
        }
}

TEST_F(PageRedraw, PartialEraseInMoveFiguresModeShowsBurntTexts)
{
    addText(QStringLiteral("漢字テキスト"), 30, 30);
    toolMode = 15;
    // The drawing layer without the texts, as after a figure was drawn over a fresh page.
    renderer.PartialErase3(300, 300, 1500, 600);
    EXPECT_GT(countPixels(scene.drawing(), QRect(26, 26, 90, 30), isBlackish), 20);

    // With live texts the same repair must leave the ink out, or it would lie under the visible
    // label.
    toolMode = 0;
    scene.eraseDrawing();
    renderer.PartialErase3(300, 300, 1500, 600);
    EXPECT_EQ(countPixels(scene.drawing(), QRect(26, 26, 90, 30), isBlackish), 0);
}

TEST_F(PageRedraw, ClippedRepairGivesTheSamePixelsAsAFullRebuild)
{
    // The picture's pixels all differ, so one drawn out of place by clipping would not match.
    overlay.pictures().add([] {
        QImage p(7, 5, QImage::Format_RGB32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                p.setPixel(x, y, qRgb(x * 30, y * 50, 255 - x * 30));
        return p;
    }());
    // The kinds step down the diagonal with varied width, style and colour, so that many figures
    // cross the edges of the repaired area. Kind 3 runs from (36, 18) to (106, 68).
    for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}) {
        const int o = kind * 12;
        overlay.addFigure({kind, o * kTpp, (o / 2) * kTpp, (o + 70) * kTpp, (o / 2 + 50) * kTpp,
                           1 + kind % 3, kind % 5, kind % 16, 0, 0});
    }
    overlay.addFigure({12, 30 * kTpp, 120 * kTpp, 90 * kTpp, 170 * kTpp, 0, 0, 0, 0, 0});
    overlay.addFigure({14, 60 * kTpp, 60 * kTpp, 76 * kTpp, 75 * kTpp, 4, 0, 255, 255, 255});
    addText(QStringLiteral("漢字\r\nテキスト"), 40, 40);
    addText(QStringLiteral("回転"), 90, 120);
    overlay.textRotation()[1] = 45;
    toolMode = 15;

    // 700 twips are 46.67 pixels, so these corners do not fall on whole pixels. The layer is still
    // blank here, which means everything in the area comes from the repair.
    renderer.PartialErase3(700, 500, 1900, 1700);
    const QRect area = renderer.partialEraseRect(700, 500, 1900, 1700);

    tw::render::PageScene reference;
    reference.setTwipsPerPixel(kTpp, kTpp);
    reference.setPageSizePixels({200, 200});
    // The second renderer reads the same overlay but writes to its own scene, so the two results
    // cannot touch each other.
    tw::render::PageRenderer full(overlay, reference, {toolMode, formImagePresent, tppX, tppY});
    full.AfterChange();
    // AfterChange leaves its result in the scratch layer, so that is the one to compare. Only the
    // repaired area is checked, as the rest of the drawing layer was never drawn.
    EXPECT_EQ(scene.drawing().copy(area), reference.scratch().copy(area));
    // Two blank areas would match too, so a minimum of ink is asked for.
    EXPECT_GT(countNot(scene.drawing(), area, Qt::white), 100);
}

// A small repair leaves out the texts that cannot reach it, and draws those that can, however
// they are turned: its pixels are those of a full rebuild.
TEST_F(PageRedraw, ClippedRepairDrawsEveryTextThatReachesTheArea)
{
    addText(QStringLiteral("縦に長く伸びる回転した見出しの文字列"), 60, 170, 14.0f); // turned 90°: reaches up
    overlay.textRotation()[0] = 90;
    addText(QStringLiteral("左へ伸びる文字列"), 150, 60); // turned 180°: reaches left into the area
    overlay.textRotation()[1] = 180;
    addText(QStringLiteral("遠くの文字"), 150, 180);      // far from the area
    // Starts at x 30, left of the area, and its size carries it in; leaving out texts by their
    // start point alone would lose it.
    addText(QStringLiteral("太字の斜体"), 30, 85, 18.0f);
    overlay.text(3).bold = overlay.text(3).italic = true;
    toolMode = 15;

    renderer.PartialErase3(900, 900, 1800, 1500); // pixels 56 … 124, 56 … 104
    const QRect area = renderer.partialEraseRect(900, 900, 1800, 1500);

    tw::render::PageScene reference;
    reference.setTwipsPerPixel(kTpp, kTpp);
    reference.setPageSizePixels({200, 200});
    tw::render::PageRenderer full(overlay, reference, {toolMode, formImagePresent, tppX, tppY});
    full.AfterChange();
    // A text wrongly judged out of reach would be missing on the left side only, since the full
    // rebuild does no such selection by area.
    EXPECT_EQ(scene.drawing().copy(area), reference.scratch().copy(area));
    EXPECT_GT(countNot(scene.drawing(), area, Qt::white), 50);
}

TEST_F(PageRedraw, CanvasAndOffscreenSurfaceGetTheSamePixels)
{
    overlay.pictures().add([] {
        QImage p(5, 4, QImage::Format_RGB32);
        p.fill(Qt::white);
        // The picture has two marked pixels, and the second image below is white at the first of
        // them only, so the two spots are not treated alike in both images.
        p.setPixel(1, 1, qRgb(10, 20, 30));
        p.setPixel(3, 2, qRgb(200, 20, 30));
        return p;
    }());
    overlay.alphas().add([] {
        QImage m(5, 4, QImage::Format_RGB32);
        m.fill(Qt::black);
        m.setPixel(1, 1, qRgb(255, 255, 255));
        return m;
    }());
    // These 20 kinds fill a grid of five by four, in steps of 38 by 45 pixels. The last cell
    // starts at (157, 140) and ends at (187, 176), so every figure's corners lie on the 200 pixel
    // page.
    const qint32 kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 51, 54, 55, 101, 122, 52};
    int n = 0;
    for (qint32 kind : kinds) {
        const int x = 5 + (n % 5) * 38;
        const int y = 5 + (n / 5) * 45;
        ++n;
        // n has already moved on by one, so the first figure gets width 2. For kinds below 14 the
        // colour n % 15 stops at 14 and never reaches 15, the white that would vanish on this
        // page.
        overlay.addFigure({kind, x * kTpp, y * kTpp, (x + 30) * kTpp, (y + 36) * kTpp, 1 + n % 3,
                           kind < 12 ? n % 5 : 0, kind < 14 ? n % 15 : (kind == 14 ? 255 : 0xFFFFFF),
                           kind == 14 ? 255 : 0, kind == 14 ? 255 : 0});
    }
    renderer.AfterForm2();

    QImage offscreen = tw::test::blankSurface(200, 200);
    {
        QPainter painter(&offscreen);
        const FigureSources sources{&overlay.pictures(), &overlay.alphas()};
        // Repeats the renderer's order by hand: pass 0 takes the rows of colour 15 and pass 1 all
        // the others, each in table order. A single pass would put white rows over earlier
        // figures.
        for (int pass = 0; pass < 2; ++pass)
            for (int r = 0; r < overlay.figures().count(); ++r) {
                const auto& row = overlay.figures().row(r);
                if ((row[7] == 15) == (pass == 0))
                    RenderFigureRow(painter, DrawTarget::Scratch, row, {kTpp, kTpp}, sources);
            }
    }
    // The comparison covers the whole surface, so drawing for the canvas and drawing for the
    // scratch target may not differ in a single pixel.
    EXPECT_EQ(scene.drawing(), offscreen);
    EXPECT_GT(countNot(offscreen, offscreen.rect(), Qt::white), 2000);
}
