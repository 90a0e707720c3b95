/*
 * Checks how a PageScene looks and answers once it is shown on a PageCanvas. Figures and texts go
 * into the overlay, the renderer's AfterForm carries them into the scene, and the tests then read
 * pixels, hit results or signals. Two images matter: the drawing layer, which holds burnt-in
 * figures, and the result of paintScene, which adds the live labels, markers, lines, caret and
 * hint. Positions in the scene are twips, and at 15 twips per pixel the 3000 twip page is 200
 * pixels wide.
 */
#include "render/PageCanvas.h"

#include "render/RenderFixture.h"
#include "render/RenderTestSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace tw::render;
using tw::test::countColour;
using tw::test::countPixels;
using tw::test::inkBounds;

namespace {

bool isBlackish(QRgb p)
{
    return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
}

} // namespace

class PageCanvasTest : public tw::test::RenderFixture {
protected:
    // Item i shown turned left by 90°, made with the renderer's own rasteriser.
    void turnLeft(qint16 i)
    {
        renderer.LoadRotate(i);
        renderer.RotateText3(i, 90);
        // The rotation list may be shorter than the item number, so it is grown with zeros,
        // meaning upright, before entry i is written.
        if (overlay.textRotation().size() <= i)
            overlay.textRotation().resize(i + 1, 0);
        overlay.textRotation()[i] = 90;
        scene.rotatedImage(i).visible = true;
        scene.changed();
    }

    PageCanvasTest() : canvas(scene) { canvas.setPageTwips(QSize(3000, 3000), kTpp, kTpp); }

    QImage painted()
    {
        QImage image(scene.pageSizePixels(), QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the ground is set to white before the scene is
        // painted and colours are counted.
        image.fill(Qt::white);
        QPainter painter(&image);
        paintScene(painter, scene, image.rect());
        return image;
    }

    PageCanvas canvas;
};

TEST_F(PageCanvasTest, PageTwipsSizeTheCanvasAndTheLayers)
{
    EXPECT_EQ(canvas.size(), QSize(200, 200));
    EXPECT_EQ(scene.drawing().size(), QSize(200, 200));
    EXPECT_EQ(scene.scratch().size(), QSize(200, 200));
    canvas.setPageTwips(QSize(11907, 16840), 15, 15);
    // 11907 / 15 is 793.8 and 16840 / 15 is 1122.7, so a part of a pixel at the edge still gets a
    // whole one; cutting down would give 793 by 1122.
    EXPECT_EQ(canvas.size(), QSize(794, 1123));
    EXPECT_EQ(canvas.accessibleName(), QStringLiteral("ページ"));
}

TEST_F(PageCanvasTest, NewBackgroundErasesTheDrawingLayer)
{
    addFigure(11, 10, 10, 50, 50, 12);
    renderer.AfterForm();
    EXPECT_TRUE(tw::test::isColour(scene.drawing(), 20, 20, Qt::red));
    QImage form(200, 200, QImage::Format_RGB32);
    form.fill(QColor(10, 200, 30));
    scene.background() = form; // assigning the picture, as the document commands do
    EXPECT_TRUE(tw::test::isColour(scene.drawing(), 20, 20, QColor(10, 200, 30)));
    // A null picture counts as no background, and the layer goes back to white. Neither assignment
    // is followed by a redraw call, so the assignment itself must wipe the red box.
    scene.background() = QImage();
    EXPECT_TRUE(tw::test::isColour(scene.drawing(), 20, 20, Qt::white));
}

TEST_F(PageCanvasTest, LiveLabelsAndMarkersArePainted)
{
    addText(QStringLiteral("漢字テキスト"), 20, 20);
    renderer.AfterForm();
    const QRect label = labelPixels(0);
    EXPECT_GT(countPixels(painted(), label, isBlackish), 20);
    EXPECT_EQ(countPixels(scene.drawing(), label, isBlackish), 0); // live, not burnt in

    scene.backMarker(0).visible = true;
    scene.backMarker(0).rectTwips = scene.label(0).rectTwips;
    scene.outlineMarker(0).visible = true;
    // 30 twips are two pixels, which puts the outline's left edge at label.left() - 2, the column
    // probed below.
    scene.outlineMarker(0).rectTwips = scene.label(0).rectTwips.adjusted(-30, -30, 30, 30);
    const QImage withMarkers = painted();
    EXPECT_GT(countColour(withMarkers, label, PageScene::kMarkerFill), 10);
    EXPECT_GT(countPixels(withMarkers, label, isBlackish), 20); // the fill lies behind the text
    EXPECT_TRUE(tw::test::isColour(withMarkers, label.left() - 2, label.top() + 3, PageScene::kMarkerOutline));

    scene.label(0).visible = false;
    scene.backMarker(0).visible = false;
    scene.outlineMarker(0).visible = false;
    // With label and markers hidden nothing dark remains, because the text was never written into
    // the drawing layer.
    EXPECT_EQ(countPixels(painted(), label, isBlackish), 0);
}

TEST_F(PageCanvasTest, OutlineLinesCaretAndHintArePaintedWhenVisible)
{
    scene.outlineLine(2).visible = true;
    // In pixels the line runs from (10, 100) to (190, 100), the caret stands at (20, 20) and the
    // hint box starts at (100, 160). The probe at (101, 161) therefore hits the hint's ground just
    // inside its corner.
    scene.outlineLine(2).twips = QLine(150, 1500, 2850, 1500);
    scene.caret().visible = true;
    scene.caret().twips = QPoint(300, 300);
    scene.hint().visible = true;
    scene.hint().rectTwips = QRect(1500, 2400, 1200, 300);
    scene.hint().text = QStringLiteral("ずらす");
    const QImage image = painted();
    EXPECT_TRUE(tw::test::isColour(image, 100, 100, Qt::black));
    EXPECT_TRUE(tw::test::isColour(image, 20, 20, Qt::red));
    EXPECT_TRUE(tw::test::isColour(image, 101, 161, QColor(255, 255, 225)));
    scene.outlineLine(2).visible = false;
    // Hiding the line is enough to bring back white, since it is painted over the layers at each
    // call and leaves nothing in them.
    EXPECT_TRUE(tw::test::isColour(painted(), 100, 100, Qt::white));
}

TEST_F(PageCanvasTest, RotatedImageShowsTheTurnedTextOverTheDrawing)
{
    // On a silver page, white pixels from the turned picture would stand out, and ink can be told
    // apart as whatever is not silver.
    addFigure(11, 0, 0, 200, 200, 7); // silver page
    addText(QStringLiteral("漢字テキスト"), 40, 150);
    renderer.AfterForm();
    turnLeft(0);
    const QImage image = painted();
    const QRect ink = inkBounds(image, image.rect(), QColor(192, 192, 192));
    ASSERT_FALSE(ink.isNull());
    // Reading upwards from (40, 150): the ink stands right of x 40 and above y 150, taller than wide.
    EXPECT_GE(ink.left(), 40);
    EXPECT_LE(ink.bottom(), 150);
    EXPECT_GT(ink.height(), ink.width());
    EXPECT_EQ(countColour(image, image.rect(), Qt::white), 0); // the picture's white is transparent
}

TEST_F(PageCanvasTest, HitTestFindsTheTopmostVisibleTextElement)
{
    addText(QStringLiteral("漢字テキスト"), 20, 20);
    addText(QStringLiteral("回転"), 100, 150);
    renderer.AfterForm();
    const QPoint inLabel = scene.label(0).rectTwips.center();
    EXPECT_EQ(scene.hitTest(inLabel), (SceneHit{SceneHit::Kind::Label, 0}));
    // A default SceneHit means that nothing lies at the point, here pixel (193, 6), far from both
    // texts.
    EXPECT_EQ(scene.hitTest(QPoint(2900, 100)), SceneHit{});
    turnLeft(1);
    const QPoint inImage = scene.rotatedImage(1).rectTwips.center();
    EXPECT_EQ(scene.hitTest(inImage), (SceneHit{SceneHit::Kind::RotatedImage, 1}));
    // Hiding a label keeps its rectangle, so the same point tests that hitTest looks at visibility
    // and not only at geometry.
    scene.label(0).visible = false;
    EXPECT_EQ(scene.hitTest(inLabel), SceneHit{});
}

TEST_F(PageCanvasTest, PressesAreReportedInPageTwipsWithTheElementBeneath)
{
    addText(QStringLiteral("漢字テキスト"), 20, 20);
    renderer.AfterForm();
    canvas.show();
    QSignalSpy spy(&canvas, &PageCanvas::pressed);
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    // This must stop the test on failure, because the lines below index the first recorded signal.
    ASSERT_EQ(spy.size(), 1);
    // 25 pixels times 15 twips gives 375.
    EXPECT_EQ(spy[0][0].toPoint(), QPoint(375, 375));
    EXPECT_EQ(spy[0][1].value<SceneHit>(), (SceneHit{SceneHit::Kind::Label, 0}));
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
}

TEST_F(PageCanvasTest, CanvasGrabShowsTheScene)
{
    addFigure(4, 10, 10, 100, 100, 12);
    renderer.AfterForm();
    // A grab may come back in the screen's own format, so it is brought to the format the colour
    // checks work on.
    const QImage grabbed = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Kind 4 is an unfilled rectangle: (10, 50) lies on its left edge and (50, 50) inside it,
    // where the page shows through.
    EXPECT_TRUE(tw::test::isColour(grabbed, 10, 50, Qt::red));
    EXPECT_TRUE(tw::test::isColour(grabbed, 50, 50, Qt::white));
}
