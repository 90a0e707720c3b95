// What the print preview shows: the whole page as it prints, texts included, at every zoom step.
#include "document/SessionFixture.h"

#include "app/FormImageCommands.h"
#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "canvas/RotationCommands.h"
#include "formimage/FormImageState.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QTest>

using namespace tw::app;
using namespace tw::document;

namespace {

// Solid square characters at a large size cover most of their rectangle, which is what the ink
// counts below rely on.
tw::overlay::TextItem blackText(const QString& caption, float left, float top)
{
    tw::overlay::TextItem t;
    t.caption = caption;
    t.fontName = QStringLiteral("ＭＳ ゴシック");
    t.fontSize = 20.0f;
    t.left = left;
    t.top = top;
    return t;
}

bool isInk(QRgb p) { return qRed(p) < 96 && qGreen(p) < 96 && qBlue(p) < 96; }
bool isRed(QRgb p) { return qRed(p) > 160 && qGreen(p) < 96 && qBlue(p) < 96; }
bool isBlue(QRgb p) { return qRed(p) < 96 && qGreen(p) < 96 && qBlue(p) > 160; }

} // namespace

class PreviewPage : public SessionFixture {
protected:
    void SetUp() override
    {
        loadSession(*session);
        session->tempFolder = env.tmp() + "/";
        window = std::make_unique<MainWindow>(*session);
        window->resize(1000, 700);
        window->show();
        // Lets the window finish showing and laying itself out before the page is filled and
        // drawn.
        QCoreApplication::processEvents();
        // A plain text, a turned text and a red box, each well apart from the others.
        session->overlay.addText(blackText(QStringLiteral("■■■■"), 1500, 1500));
        session->overlay.addText(blackText(QStringLiteral("■■■■"), 7000, 1500));
        session->overlay.addFigure({tw::overlay::FigureKind::FilledBox, 1500, 9000, 5000, 11000, 1, 0, 12, 0, 0});
        session->redrawPage();
        // Turns the second text, index 1. Its rectangle is then read from the rotated image, not
        // from its label.
        ASSERT_TRUE(tw::canvas::RotateLeft90(session->renderer, 1));
        plainTwips = session->scene.label(0).rectTwips;
        turnedTwips = session->scene.rotatedImage(1).rectTwips;
        boxTwips = QRect(QPoint(1500, 9000), QPoint(5000, 11000));
    }

    // The part of the preview box's picture where a rectangle of the page lands.
    QRect inPreview(const QRect& twips) const
    {
        // The drawn size is in twips and changes with the zoom, so rectangles must be worked out
        // again after each step. If the page is drawn at half size, x = 1500 becomes 1500 * 0.5 /
        // 15 = pixel 50. The extra pixel on each side absorbs the truncation.
        const QSize drawn = window->preview().drawnSize();
        const double sx = double(drawn.width()) / session->paper.paperWidth;
        const double sy = double(drawn.height()) / session->paper.paperHeight;
        return QRect(QPoint(int(twips.left() * sx / session->twipsPerPixelX), int(twips.top() * sy / session->twipsPerPixelY)),
                     QPoint(int(twips.right() * sx / session->twipsPerPixelX),
                            int(twips.bottom() * sy / session->twipsPerPixelY)))
            .adjusted(-1, -1, 1, 1);
    }

    QImage previewPicture() const
    {
        // If the box is not a label the result is a null image, which expectWholePage reports
        // before counting anything.
        const auto* box = qobject_cast<QLabel*>(window->previewBox());
        return box ? box->pixmap().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }

    static int count(const QImage& image, const QRect& area, bool (*test)(QRgb))
    {
        int n = 0;
        // Clipping keeps pixel() within the image. An area wholly outside gives 0, so a zero count
        // means something only beside the positive counts.
        const QRect r = area.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x)
                n += test(image.pixel(x, y)) ? 1 : 0;
        }
        return n;
    }

    // Ink where the plain text and the turned text lie, red in the box, and no ink between them.
    void expectWholePage(const char* when)
    {
        SCOPED_TRACE(when);
        // A failed ASSERT leaves only this helper, not the calling test; the trace tells which
        // zoom step was being checked.
        const QImage picture = previewPicture();
        ASSERT_FALSE(picture.isNull());
        const QRect plain = inPreview(plainTwips);
        const QRect turned = inPreview(turnedTwips);
        // More than an eighth of the rectangle must be dark, which allows for gaps between
        // characters and the added margin.
        EXPECT_GT(count(picture, plain, isInk), plain.width() * plain.height() / 8);
        EXPECT_GT(count(picture, turned, isInk), turned.width() * turned.height() / 8);
        EXPECT_GT(count(picture, inPreview(boxTwips), isRed), 0);
        // This area lies below the plain text, above the box at 9000 and left of the turned text
        // at 7000, so ink here would be misplaced text.
        const QRect between = inPreview(QRect(QPoint(1500, 5000), QPoint(6000, 8000)));
        EXPECT_EQ(count(picture, between, isInk), 0);
    }

    // Declared in the derived class, so the window is destroyed before the base fixture and the
    // session it was built on.
    std::unique_ptr<MainWindow> window;
    QRect plainTwips;
    QRect turnedTwips;
    QRect boxTwips;
};

TEST_F(PreviewPage, ShowsTheTextsAndFiguresAtTheFitStepTheZoomStepsAndAfterAClickZoom)
{
    window->action("mnuPreview")->trigger();
    ASSERT_TRUE(session->previewActive);
    expectWholePage("fit");

    window->action("mnuZoomIn")->trigger();
    ASSERT_EQ(window->preview().zoomStep(), 2);
    expectWholePage("step 2");

    // The point is computed at step 2, in the pixels of the picture being clicked, and has to be
    // taken before the click changes the scale.
    const QPoint onText = inPreview(plainTwips).center();
    QTest::mouseClick(window->previewBox(), Qt::LeftButton, {}, onText);
    ASSERT_EQ(window->preview().zoomStep(), 3);
    expectWholePage("click zoom");

    // Two steps out lead from 3 back to 1, the step the preview opened with.
    window->action("mnuZoomOut")->trigger();
    window->action("mnuZoomOut")->trigger();
    ASSERT_EQ(window->preview().zoomStep(), 1);
    expectWholePage("back to fit");
}

TEST_F(PreviewPage, ReturnBringsTheLiveTextsBackOnTheCanvas)
{
    const QImage before = session->scene.drawing().copy();
    window->action("mnuPreview")->trigger();
    // The preview draws the page from the overlay: the canvas behind it is left as it was.
    EXPECT_EQ(session->scene.drawing(), before);
    window->action("mnuReturn")->trigger();
    EXPECT_FALSE(session->previewActive);
    EXPECT_TRUE(session->scene.label(0).visible);
    EXPECT_TRUE(session->scene.rotatedImage(1).visible);
    // The texts are live labels again, not burnt into the drawing twice.
    const QRect plain = session->scene.pixelRect(plainTwips);
    EXPECT_EQ(count(session->scene.drawing(), plain, isInk), 0);
}

TEST_F(PreviewPage, InAFigureToolTheTextsAlreadyBurntInAreShownOnce)
{
    session->toolMode = 3; // the box tool
    // Redrawing with this tool active paints the texts into the drawing, so they are already there
    // when the preview starts.
    session->redrawPage();
    const QImage before = session->scene.drawing().copy();
    window->action("mnuPreview")->trigger();
    expectWholePage("figure tool");
    // Ink counts cannot tell one copy of a text from two painted over each other; an unchanged
    // drawing shows that nothing was added.
    EXPECT_EQ(session->scene.drawing(), before);
}

// The form image is read when the preview opens and drawn from memory at every zoom after it.
TEST_F(PreviewPage, TheFormImageReadWhenThePreviewOpensIsDrawnAtEveryZoom)
{
    QImage form(200, 280, QImage::Format_RGB32);
    form.fill(Qt::blue);
    const QString path = env.path() + QStringLiteral("/blue.png");
    ASSERT_TRUE(form.save(path, "PNG"));
    ASSERT_TRUE(OpenFormImageFile(*session, path));
    const QRect between = QRect(QPoint(1500, 5000), QPoint(6000, 8000));

    window->action("mnuPreview")->trigger();
    QRect area = inPreview(between);
    EXPECT_EQ(count(previewPicture(), area, isBlue), area.width() * area.height());

    // Its store goes (as a file taken away behind the program's back): the zoom still has it.
    ASSERT_TRUE(QFile::remove(tw::formimage::storeFilePath(session->tempFolder)));
    window->action("mnuZoomIn")->trigger();
    ASSERT_EQ(window->preview().zoomStep(), 2);
    area = inPreview(between);
    EXPECT_EQ(count(previewPicture(), area, isBlue), area.width() * area.height());
    expectWholePage("zoomed over the form image");
}
