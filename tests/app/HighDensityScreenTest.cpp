// The main window on a screen at 200 % (QT_SCALE_FACTOR=2, which the test command sets for these): the page drawn in the screen's own pixels, positions in twips as at 100 %.
#include "document/SessionFixture.h"

#include "app/FormImageCommands.h"
#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "render/PageCanvas.h"

#include <QTest>

using namespace tw::app;
using namespace tw::document;

namespace {

// Run by the test command with QT_SCALE_FACTOR=2; without it these have nothing to show.
bool atTwoHundredPercent()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2");
}

bool inked(QRgb p) { return qGray(p) < 128; }

} // namespace

class HighDensityScreen : public SessionFixture {
protected:
    void SetUp() override
    {
        if (!atTwoHundredPercent())
            GTEST_SKIP() << "run with QT_SCALE_FACTOR=2 (the test command does)";
        ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
        loadSession(*session);
        session->tempFolder = env.tmp() + "/";
        window = std::make_unique<MainWindow>(*session);
        window->resize(700, 500);
        window->show();
        QCoreApplication::processEvents();
    }

    // What the canvas shows, in the screen's device pixels.
    QImage shown() const { return window->canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<MainWindow> window;
};

TEST_F(HighDensityScreen, ThePageIsDrawnAtTwiceItsPixelsWithA1DotLineTwoPixelsWide)
{
    EXPECT_EQ(session->twipsPerPixelX, 15); // twips and screen pixels as at 100 %
    EXPECT_EQ(session->scene.pixelRatio(), 2.0);
    EXPECT_EQ(session->scene.devicePageSize(), session->scene.pageSizePixels() * 2);

    // A 1-dot line across at 1500 twips: screen pixel 100, device pixels 199 and 200.
    session->overlay.addFigure({tw::overlay::FigureKind::Line, 600, 1500, 6000, 1500, 1, 0, 0, 0, 0});
    session->redrawPage();
    const QImage page = shown();
    ASSERT_EQ(page.devicePixelRatio(), 2.0);
    int rows = 0;
    for (int y = 190; y < 210; ++y)
        rows += inked(page.pixel(300, y)) ? 1 : 0;
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(inked(page.pixel(300, 199)) && inked(page.pixel(300, 200)));
}

TEST_F(HighDensityScreen, TextsShowDetailFinerThanAScreenPixelWithSharpEdges)
{
    tw::overlay::TextItem text;
    text.caption = QStringLiteral("請求書 ABC");
    text.fontName = QStringLiteral("ＭＳ 明朝");
    text.fontSize = 12.0f;
    text.left = 1500;
    text.top = 1500;
    session->overlay.addText(text);
    session->redrawPage();
    const QImage page = shown();
    const QRect label = session->scene.pixelRect(session->scene.label(0).rectTwips);
    ASSERT_FALSE(label.isEmpty());
    // An enlarged 100 % page would show every screen pixel as a block of 2 × 2 equal pixels.
    int mixedBlocks = 0;
    int greys = 0;
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x) {
            const QRgb a = page.pixel(2 * x, 2 * y), b = page.pixel(2 * x + 1, 2 * y);
            const QRgb c = page.pixel(2 * x, 2 * y + 1), d = page.pixel(2 * x + 1, 2 * y + 1);
            mixedBlocks += (inked(a) != inked(b) || inked(a) != inked(c) || inked(a) != inked(d)) ? 1 : 0;
            for (QRgb p : {a, b, c, d})
                greys += (qGray(p) > 40 && qGray(p) < 215) ? 1 : 0;
        }
    }
    EXPECT_GT(mixedBlocks, 20);
    EXPECT_EQ(greys, 0); // glyphs without smoothing: nothing blurred
}

TEST_F(HighDensityScreen, APressLandsAtTheTwipsOfItsScreenPixel)
{
    tw::render::PageCanvas* canvas = window->canvas();
    QPoint pressedAt(-1, -1);
    QObject::connect(canvas, &tw::render::PageCanvas::pressed, canvas,
                     [&pressedAt](const QPoint& twips, const auto&, Qt::MouseButton, Qt::KeyboardModifiers) {
                         pressedAt = twips;
                     });
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(100, 200));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(100, 200));
    EXPECT_EQ(pressedAt, QPoint(1500, 3000));
}

TEST_F(HighDensityScreen, TheFormImageIsShownFromItsOwnPixelsAtTheScreensResolution)
{
    // Stripes one pixel wide at twice the screen's pixels: a 100 % page could only show them grey.
    QImage form(1588, 2246, QImage::Format_RGB32);
    for (int y = 0; y < form.height(); ++y)
        for (int x = 0; x < form.width(); ++x)
            form.setPixel(x, y, (y / 2) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QString path = env.path() + "/form.png";
    ASSERT_TRUE(form.save(path));
    ASSERT_TRUE(OpenFormImageFile(*session, path));
    const QImage& background = session->scene.background();
    ASSERT_EQ(background.size(), session->scene.devicePageSize());
    int dark = 0, light = 0;
    for (int y = 400; y < 440; ++y) {
        const int g = qGray(background.pixel(300, y));
        dark += g < 64 ? 1 : 0;
        light += g > 192 ? 1 : 0;
    }
    EXPECT_GT(dark, 12);
    EXPECT_GT(light, 12);
}
